// The window up, whole process: a fresh process starts the application, opens
// the database, loads the main list and shows the window offscreen, then
// exits. Timed from the parent, with the child's peak memory, on an empty
// database and on 10 000 and 100 000 performances of 1 000 points each.
//
// The child is this executable run again with --fenetre DATA_FOLDER ROWS.
#include "bench/bench_support.h"
#include "browser/gx_grid.h"
#include "common/messages_recorder.h"
#include "database/database.h"
#include "database/gestion_db.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {
// This executable, run again as the child.
const char* const programme = "/proc/self/exe";

// The program's first base, at the medium size.
struct Store : MemorySettings {
    Store() { values = {{"BDDSel", "Base"}, {"strBDD", "Base;"}, {"DimLogiciel", "2"}}; }
};

// A data folder whose database "Base" holds n performances of 1 000 points,
// made once per size for the whole run.
QString dossier(int n) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> dossiers;
    std::unique_ptr<QTemporaryDir>& d = dossiers[n];
    if (d)
        return d->path();
    d = std::make_unique<QTemporaryDir>();
    MessagesRecorder messages;
    NullProgress progress;
    // Where the program looks: $XDG_DATA_HOME/strivon.
    QDir(d->path()).mkpath(QStringLiteral("strivon"));
    const DatabasePtr db =
        GestionDB(QStringLiteral("Base"), d->path() + QStringLiteral("/strivon"), messages, progress);
    db->execute(QStringLiteral("INSERT INTO SPORT VALUES(1,'Vélo')"));
    db->execute(QStringLiteral("INSERT INTO LIEU VALUES(1,'Lyon')"));
    db->execute(QStringLiteral("BEGIN"));
    const QString gps = TexteTrace(1000);
    for (int i = 1; i <= n; ++i)
        db->execute(QStringLiteral("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,"
                                   "K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,K_DATE_PERF,K_GPS,"
                                   "K_FCMOY,K_FCMAX,K_KCAL) "
                                   "VALUES(?,1,1,?,?,12.5,3000,?,?,140,175,650)"),
                    {i, 36000 + i, 10000 + i,
                     QStringLiteral("2024-01-01 08:00:00")
                         .replace(0, 4, QString::number(1990 + i % 30)),
                     gps});
    db->execute(QStringLiteral("COMMIT"));
    return d->path();
}

// The child: the window on that data folder, up and drawn with its n rows,
// then the end.
int fenetre(int argc, char** argv, const char* donnees, int n) {
    setenv("XDG_DATA_HOME", donnees, 1);
    setenv("XDG_CONFIG_HOME", donnees, 1);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PreparerApplication();
    Store store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    QApplication::processEvents();
    return w.GxGrid1->NombreLigne() == n ? 0 : 1;
}

// One run of the child: wall time, and its peak resident memory (kB).
bool lancer(const QString& donnees, int n, double& secondes, long& memoireKo) {
    const QByteArray d = donnees.toLocal8Bit();
    const QByteArray lignes = QByteArray::number(n);
    return MesureProcessus(
        [&] {
            execl(programme, programme, "--fenetre", d.constData(), lignes.constData(),
                  static_cast<char*>(nullptr));
        },
        secondes, memoireKo);
}

void BM_FenetreDemarree(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString donnees = dossier(n);
    long memoire = 0;
    for (auto _ : state) {
        double secondes = 0;
        if (!lancer(donnees, n, secondes, memoire)) {
            state.SkipWithError("the window did not start");
            return;
        }
        state.SetIterationTime(secondes);
    }
    state.counters["memoire_Mo"] = double(memoire) / 1024.0;
}
BENCHMARK(BM_FenetreDemarree)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--fenetre") == 0)
        return fenetre(argc, argv, argv[2], std::atoi(argv[3]));
    return RunBenchmarks(argc, argv);
}
