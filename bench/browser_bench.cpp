// The main performance list in its grid: 10 000 performances of 1 000 points
// each, loaded (statement, rows, totals, filter values, layout), painted, and
// scrolled through.
#include "bench/bench_support.h"

#include "browser/gx_grid.h"
#include "common/messages_recorder.h"
#include "controls/gx_scroll_bar.h"
#include "database/gestion_db.h"
#include "database/main_list.h"
#include "listing/main_list_columns.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
// Resident memory now, in kB.
long residentKb() {
    // Reads the VmRSS line and returns its first number in kB. mid(6) drops the six characters of
    // "VmRSS:", so "VmRSS:   51234 kB" gives 51234. Returns 0 when the file can't be opened or has
    // no such line.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The database is built on the first call only. The static folder and pointer last to the end of
// the process, and every later call returns the same database, so each Liste of the three
// benchmarks shares one load.
DatabasePtr grandeBase() {
    static QTemporaryDir dir;
    static DatabasePtr db;
    if (db)
        return db;
    MessagesRecorder messages;
    NullProgress progress;
    db = GestionDB(QStringLiteral("Base"), dir.path(), messages, progress);
    // The reference rows go in first. The outings below use sport, sous-lieu and type keys 1 + i %
    // 2 (1 or 2) and lieu key 1 + i % 3 (1 to 3), all of which exist here.
    db->execute(QStringLiteral("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course à pied')"));
    db->execute(QStringLiteral("INSERT INTO LIEU VALUES(1,'Lyon'),(2,'Annecy'),(3,'Paris')"));
    db->execute(QStringLiteral("INSERT INTO SOUS_LIEU VALUES(1,1,'Parc'),(2,2,'Lac')"));
    db->execute(QStringLiteral("INSERT INTO TYPE VALUES(1,'Sortie',0),(2,'Course',255)"));
    // One track of 1 000 "lat,lon,alt;" points, stored unchanged in every outing.
    QString gps;
    for (int p = 0; p < 1000; ++p)
        gps += QString::number(4512345 + p * 7) + ',' + QString::number(512345 + p * 5) + ',' +
               QString::number(200 + p % 50) + ';';
    // All 10 000 inserts go into one transaction, committed once at the end.
    Database::Transaction t(*db);
    // Dates spread over 2010 to 2024. For i = 1 the date is "2011-02-02 08:01:00".
    for (int i = 1; i <= 10000; ++i)
        db->execute(QStringLiteral("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,"
                                   "K_KEY_SOUSLIEU,K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,"
                                   "K_DATE_PERF,K_GPS,K_KEY_TYPE,K_WAYPOINT,K_FCMOY,K_KCAL) "
                                   "VALUES(?,?,?,?,?,?,?,?,?,?,?,'',?,?)"),
                    {i, 1 + i % 2, 1 + i % 3, 1 + i % 2, 18000 + i, 20000 + i * 3,
                     18.5 + (i % 40) * 0.25, 3000 + i % 900,
                     QStringLiteral("20%1-%2-%3 08:%4:00")
                         .arg(10 + i % 15)
                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0')),
                     gps, 1 + i % 2, 120 + i % 40, 300 + i % 500});
    t.commit();
    return db;
}

// A main-list grid of the usual size on that database.
struct Liste {
    GxGrid grid;
    MessagesRecorder messages;
    Liste() {
        grid.resize(1000, 400);
        grid.setMessages(&messages);
        grid.setDb(grandeBase());
        grid.setBtnTotal(true);
        grid.setTotal(true);
        grid.setSizable(true);
        grid.setGridHeightMax(800);
        grid.setColorColumn(ColonneCouleurListe);
        // This is the sort used when state.range(0) is 1. Range 0 clears it before loading.
        grid.setRequeteOrder(QStringLiteral("7 DESC"));
        Reglages r;
        r.GrilleCardio = true;
        // Columns are added last and are given grid.width(), which the resize above has made 1000.
        AjouteColonnesListePrincipale(grid.donnees(), r, grid.width());
    }
};

// state.range(0): 1 sorted by date (the usual list), 0 in key order.
void BM_GridLoad_10000Performances(benchmark::State& state) {
    Liste l;
    if (state.range(0) == 0)
        l.grid.setRequeteOrder(QString());
    // Memory is read after the grid is built, so the growth counter covers the loads of all five
    // iterations and not the setup.
    const long avant = residentKb();
    for (auto _ : state)
        l.grid.setRequete(RequetePrincipale());
    // The run is marked as an error unless all 10 000 rows came in and no message was recorded.
    if (l.grid.NombreLigne() != 10000 || l.messages.count() > 0)
        state.SkipWithError("load failed");
    state.counters["rows"] = l.grid.NombreLigne();
    state.counters["RSS_growth_MB"] = double(residentKb() - avant) / 1024.0;
    // What the picture costs: the widget's surface plus the rows in view.
    state.counters["picture_MB"] = double(l.grid.surface().sizeInBytes() * 2) / 1e6;
}
BENCHMARK(BM_GridLoad_10000Performances)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_GridRepaint_10000Performances(benchmark::State& state) {
    Liste l;
    // Loading, refreshing and selecting row 5000, in the middle of the list, happen outside the
    // loop, so only the repaint is timed.
    l.grid.setRequete(RequetePrincipale());
    l.grid.RefreshGrid();
    l.grid.setRowSel(5000);
    for (auto _ : state)
        l.grid.Repeindre();
}
BENCHMARK(BM_GridRepaint_10000Performances)->Unit(benchmark::kMillisecond);

// One step down the list and its repaint, through the whole list.
void BM_GridScrollStep_10000Performances(benchmark::State& state) {
    Liste l;
    l.grid.setRequete(RequetePrincipale());
    l.grid.RefreshGrid();
    GxScrollBar* barre = l.grid.BarreVerticale();
    int pas = 0;
    for (auto _ : state) {
        // Steps run 1, 2, … 9999, then back to 0, so a long run wraps round the list.
        pas = (pas + 1) % 10000;
        barre->MoveScrollBar(GxScrollBar::VersPas, pas);
        l.grid.Repeindre();
    }
}
BENCHMARK(BM_GridScrollStep_10000Performances)->Unit(benchmark::kMillisecond);
} // namespace

// Runs under the offscreen platform unless QT_QPA_PLATFORM is already set.
int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
