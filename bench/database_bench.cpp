// Speed of the performance database: storing one long performance, loading
// the main list over a large database, copying a legacy Jet file.
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/progress.h"
#include "database/gestion_db.h"
#include "database/main_list.h"
#include "database/performance_store.h"
#include "database/track_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {
Performance longPerformance(int points, int second = 0) {
    Performance p;
    p.DatePerf = DateHeure(2012, 5, 7, 8, 3, second % 60).addDays(second / 60);
    p.Temps = 36000;
    p.Distance = 42195;
    p.VitMoy = Currency::fromRaw(421950);
    p.VitMax = Currency::fromInt(2100);
    p.tabGPS.reserveRows(points);
    for (int i = 0; i < points; ++i) {
        const int row = p.tabGPS.addRow();
        p.tabGPS.setValue(1, row, 4579108 + i * 3);
        p.tabGPS.setValue(2, row, -341880 + i * 2);
        p.tabGPS.setValue(3, row, 120 + i % 300);
    }
    p.NbPoints = points;
    return p;
}

Qualification qualification() {
    Qualification q;
    q.KeySport = 1;
    q.KeyLieu = 1;
    q.Commentaire = "Sortie d'été";
    q.FCMoy = "140";
    return q;
}

long maxResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// ImportBDD of 50 000 points: the track text is longer than the limit, so the
// halving question is answered Yes and 25 000 points are stored.
void BM_ImportBDD_50000Points(benchmark::State& state) {
    QTemporaryDir dir;
    MessagesRecorder messages;
    NullProgress progress;
    const DatabasePtr db = GestionDB("Base", dir.path(), messages, progress);
    const Performance p = longPerformance(50000);
    const Qualification q = qualification();
    for (auto _ : state) {
        messages.clear();
        benchmark::DoNotOptimize(ImportBDD(*db, p, q, messages));
    }
}
BENCHMARK(BM_ImportBDD_50000Points)->Unit(benchmark::kMillisecond);

// The whole write of a 50 000-point track (its text and one INSERT), as the
// altitude correction rewrites a stored track.
void BM_StoreWholeTrack_50000Points(benchmark::State& state) {
    QTemporaryDir dir;
    MessagesRecorder messages;
    NullProgress progress;
    const DatabasePtr db = GestionDB("Base", dir.path(), messages, progress);
    const Performance p = longPerformance(50000);
    for (auto _ : state) {
        const QString text = TexteGPS(p.tabGPS);
        db->execute("INSERT INTO STRIVON(K_KEY_SPORT,K_GPS) VALUES(1,?)", {text});
    }
}
BENCHMARK(BM_StoreWholeTrack_50000Points)->Unit(benchmark::kMillisecond);

// Reading a 50 000-point track text back into its table.
void BM_LireTexteGPS_50000Points(benchmark::State& state) {
    const QString text = TexteGPS(longPerformance(50000).tabGPS);
    for (auto _ : state)
        benchmark::DoNotOptimize(LireTexteGPS(text));
}
BENCHMARK(BM_LireTexteGPS_50000Points)->Unit(benchmark::kMillisecond);

// The main list statement over 10 000 performances of 1 000 points each,
// every field of every row read as the list reads it.
void BM_MainList_10000Performances(benchmark::State& state) {
    static QTemporaryDir dir;
    static DatabasePtr db;
    if (!db) {
        MessagesRecorder messages;
        NullProgress progress;
        db = GestionDB("Base", dir.path(), messages, progress);
        db->execute("INSERT INTO SPORT VALUES(1, 'Vélo')");
        db->execute("INSERT INTO LIEU VALUES(1, 'Lyon')");
        db->execute("INSERT INTO TYPE VALUES(1, 'Sortie', 255)");
        Database::Transaction transaction(*db);
        for (int i = 0; i < 10000; ++i) {
            messages.clear();
            ImportBDD(*db, longPerformance(1000, i), qualification(), messages);
        }
        transaction.commit();
    }
    const long before = maxResidentKb();
    int64_t rows = 0;
    for (auto _ : state) {
        Recordset rs = db->query(RequetePrincipale());
        for (; !rs.eof(); rs.moveNext()) {
            for (int f = 0; f < NombreChampsListe; ++f)
                benchmark::DoNotOptimize(rs.value(f));
            ++rows;
        }
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    state.counters["file_MB"] = double(QFileInfo(db->path()).size()) / 1e6;
    // Rows are read one at a time: reading the list adds nothing to the peak
    // memory that building the database (one performance at a time) reached.
    state.counters["peak_RSS_MB"] = double(maxResidentKb()) / 1024.0;
    state.counters["peak_RSS_growth_MB"] = double(maxResidentKb() - before) / 1024.0;
}
BENCHMARK(BM_MainList_10000Performances)->Unit(benchmark::kMillisecond);

// Copy of the legacy fixture into a new SQLite file.
void BM_MigrationJet(benchmark::State& state) {
    const QString fixture = QFileInfo(QStringLiteral(__FILE__))
                                .dir()
                                .filePath(QStringLiteral("../tests/fixtures/database/Strivon.mdb"));
    QTemporaryDir dir;
    QFile::copy(fixture, dir.filePath("Strivon.mdb"));
    MessagesRecorder messages;
    NullProgress progress;
    for (auto _ : state) {
        QFile::remove(dir.filePath("Strivon.db"));
        benchmark::DoNotOptimize(GestionDB("Base", dir.path(), messages, progress));
    }
    if (!messages.empty())
        state.SkipWithError(messages.texts().toStdString().c_str());
}
BENCHMARK(BM_MigrationJet)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
