// The main window: selecting a row whose track has 50 000 points (start-up
// is timed as a whole process by startup_bench).
#include "bench/bench_support.h"
#include "browser/gx_grid.h"
#include "common/messages_recorder.h"
#include "database/database.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {
using Store = MemorySettings;

// A data folder whose database "Base" holds n performances of 100 points and
// one (the first row) of 50 000 points.
struct Donnees {
    QTemporaryDir dir;
    Store store;
    MessagesRecorder messages;

    // Setting XDG_DATA_HOME and XDG_CONFIG_HOME to the temporary folder before any window is built
    // makes this window and the one the benchmark builds later use the same database there.
    explicit Donnees(int n) {
        setenv("XDG_DATA_HOME", qPrintable(dir.path()), 1);
        setenv("XDG_CONFIG_HOME", qPrintable(dir.path()), 1);
        store.values["BDDSel"] = "Base";
        store.values["strBDD"] = "Base;";
        store.values["DimLogiciel"] = "2";
        // This window only serves to open the database "Base" for filling and is destroyed when
        // the constructor ends.
        frmMain w(store, messages);
        Database& db = *w.Db();
        db.execute(QStringLiteral("INSERT INTO SPORT VALUES(1,'Vélo')"));
        db.execute(QStringLiteral("INSERT INTO LIEU VALUES(1,'Lyon')"));
        // The inserts share one transaction, so 200 rows cost one commit, not 200.
        db.execute(QStringLiteral("BEGIN"));
        const QString court = TexteTrace(100);
        // Row 1 gets the 50 000-point track and all others 100 points; the year is 1990 + i % 30,
        // so row 1 is dated 1991.
        for (int i = 1; i <= n; ++i)
            db.execute(QStringLiteral("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,"
                                      "K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,K_DATE_PERF,K_GPS) "
                                      "VALUES(?,1,1,?,?,12.5,3000,?,?)"),
                       {i, 36000 + i, 10000 + i,
                        QStringLiteral("2024-01-01 08:00:00")
                            .replace(0, 4, QString::number(1990 + i % 30)),
                        i == 1 ? TexteTrace(50000) : court});
        db.execute(QStringLiteral("COMMIT"));
    }
};

void BM_SelectRow_50000Points(benchmark::State& state) {
    Donnees d(200);
    frmMain w(d.store, d.messages);
    w.show();
    QApplication::processEvents();
    // The row of key "1", the performance with 50 000 points.
    const int ligne = w.GxGrid1->donnees().ChercheLigne(QStringLiteral("1"), 0);
    for (auto _ : state) {
        // Each iteration selects the same row again, and processEvents keeps the drawing inside
        // the timed part.
        w.GxGrid_RowColChange(ligne);
        QApplication::processEvents();
        if (w.PerfCourante.NbPoints != 50000)
            state.SkipWithError("track not shown");
    }
}
BENCHMARK(BM_SelectRow_50000Points)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
