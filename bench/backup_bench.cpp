// Speed of a backup: a 200 MB base of 10 000 performances copied with the
// online backup API into sauvegardes/, beside a plain copy of the same file
// (what cp does: read and write, then put on disk). The backup should stay
// under twice the plain copy.
#include "common/messages_recorder.h"
#include "common/progress.h"
#include "database/backups.h"
#include "database/copie_sqlite.h"
#include "database/gestion_db.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
struct GrandeBase {
    QTemporaryDir dir;
    DatabasePtr db;
    GrandeBase() {
        MessagesRecorder messages;
        NullProgress progress;
        db = GestionDB("Base", dir.path(), messages, progress);
        // 10 000 outings of about 20 kB of track each: 200 MB.
        const QString trace = QString("4579108,-341880,1234;").repeated(20 * 1024 / 21);
        Database::Transaction t(*db);
        for (int i = 0; i < 10000; ++i)
            db->execute("INSERT INTO STRIVON(K_DATE_PERF,K_GPS) VALUES(?,?)",
                        {QString("2020-01-01 10:00:%1").arg(i % 60, 2, 10, QChar('0')), trace});
        t.commit();
    }
};

GrandeBase& grandeBase() {
    static GrandeBase b;
    return b;
}

void BM_Sauvegarde_200Mo(benchmark::State& state) {
    GrandeBase& b = grandeBase();
    const QString dossier = DossierSauvegardes(b.dir.path());
    int jour = 0;
    for (auto _ : state) {
        const QString copie = SauvegardeBase(*b.db, "Base", b.dir.path(), QDate(2030, 1, 1).addDays(jour++));
        state.PauseTiming();
        QDir(dossier).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["octets"] = double(QFile(b.db->path()).size());
}
BENCHMARK(BM_Sauvegarde_200Mo)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the file read and written whole, then put on disk.
void BM_CopieSimple_200Mo(benchmark::State& state) {
    GrandeBase& b = grandeBase();
    const QString copie = b.dir.filePath("copie.db");
    for (auto _ : state) {
        QFile::copy(b.db->path(), copie);
        SurDisque(copie);
        state.PauseTiming();
        QFile::remove(copie);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopieSimple_200Mo)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
