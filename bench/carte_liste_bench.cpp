// The map of the main list, whole process: strivon-cli render --all on a
// database of 1 000 and 10 000 outings of 1 000 points each, their tracks on
// fifty ways about a town (so that ways overlap, as a training log's do).
// Timed from the parent, with the child's peak memory: the map must take
// under a second and under 200 MB for 10 000 outings.
#include "bench/bench_support.h"
#include "common/messages_recorder.h"
#include "database/database.h"
#include "database/gestion_db.h"
#include "database/track_text.h"
#include "trackview/carte_liste.h"
#include "trackview/vue_carte.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <map>
#include <memory>

namespace {
// A track of n points: a loop of about 12 km about one of fifty places
// around a town, a little apart from the other outings about that place.
QString traceSurUnChemin(int points, int chemin, int decalage) {
    QString t;
    t.reserve(points * 22);
    const int lat0 = 4570000 + (chemin % 10) * 2000 + decalage % 7;
    const int lon0 = 480000 + (chemin / 10) * 3000 + decalage % 5;
    const double rLat = 1500 + (chemin * 37) % 800, rLon = 2200 + (chemin * 53) % 900;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * i / points, w = 1 + 0.15 * std::sin(5 * a + chemin);
        t += QStringLiteral("%1,%2,%3;")
                 .arg(lat0 + int(rLat * w * std::sin(a)))
                 .arg(lon0 + int(rLon * w * std::cos(a)))
                 .arg(200 + (i % 400));
    }
    return t;
}

// A data folder whose database "Base" holds n outings, made once per size.
QString dossier(int n) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> dossiers;
    std::unique_ptr<QTemporaryDir>& d = dossiers[n];
    if (d)
        return d->path();
    d = std::make_unique<QTemporaryDir>();
    MessagesRecorder messages;
    NullProgress progress;
    QDir(d->path()).mkpath(QStringLiteral("strivon"));
    const DatabasePtr db =
        GestionDB(QStringLiteral("Base"), d->path() + QStringLiteral("/strivon"), messages, progress);
    db->execute(QStringLiteral("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course')"));
    db->execute(QStringLiteral("INSERT INTO LIEU VALUES(1,'Lyon')"));
    db->execute(QStringLiteral("BEGIN"));
    for (int i = 1; i <= n; ++i)
        db->execute(QStringLiteral("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,"
                                   "K_TEMPS,K_DISTANCE,K_VITMOY,K_DATE_PERF,K_GPS) "
                                   "VALUES(?,?,1,?,?,12.5,?,?)"),
                    {i, 1 + i % 2, 36000 + i, 10000 + i,
                     QStringLiteral("2024-01-01 08:00:00")
                         .replace(0, 4, QString::number(1990 + i % 30)),
                     traceSurUnChemin(1000, i % 50, i)});
    db->execute(QStringLiteral("COMMIT"));
    return d->path();
}

// One run of strivon-cli: wall time, and its peak resident memory (kB).
bool lancer(const QString& donnees, double& secondes, long& memoireKo) {
    const QByteArray d = donnees.toLocal8Bit();
    const QByteArray sortie = (donnees + QStringLiteral("/carte.png")).toLocal8Bit();
    return MesureProcessus(
        [&] {
            setenv("XDG_DATA_HOME", d.constData(), 1);
            setenv("XDG_CONFIG_HOME", d.constData(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execl(STRIVON_CLI, STRIVON_CLI, "render", "--db", "Base", "--all", "--size",
                  "1000x800", sortie.constData(), static_cast<char*>(nullptr));
        },
        secondes, memoireKo);
}

void BM_CarteDeLaListe(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString donnees = dossier(n);
    long memoire = 0;
    for (auto _ : state) {
        double secondes = 0;
        if (!lancer(donnees, secondes, memoire)) {
            state.SkipWithError("strivon-cli render --all failed");
            return;
        }
        state.SetIterationTime(secondes);
    }
    state.counters["memoire_Mo"] = double(memoire) / 1024.0;
    state.counters["sorties"] = n;
}
BENCHMARK(BM_CarteDeLaListe)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The parts in-process: reading the positions of one stored track text of
// 1 000 points, and drawing 10 000 tracks already read.
void BM_LirePositions(benchmark::State& state) {
    const std::string texte = traceSurUnChemin(1000, 7, 3).toStdString();
    std::vector<PositionGPS> positions;
    for (auto _ : state) {
        LirePositionsGPS(texte, positions);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(texte.size()));
}
BENCHMARK(BM_LirePositions);

void BM_DessineDixMilleTraces(benchmark::State& state) {
    std::vector<std::vector<PositionGPS>> chemins(50);
    for (int c = 0; c < 50; ++c)
        LirePositionsGPS(traceSurUnChemin(1000, c, c).toStdString(), chemins[size_t(c)]);
    Bornes tout{480000, 480000 + 5 * 3000 + 3200, 4570000 - 2000, 4570000 + 10 * 2000 + 2000};
    int64_t points = 0;
    for (auto _ : state) {
        CarteListe carte(BornesAvecMarge(tout), QSize(1000, 800), 1);
        for (int i = 0; i < 10000; ++i)
            carte.DessineTrace(chemins[size_t(i % 50)], 0xffff0000u, i);
        points = carte.pointsGardes();
    }
    state.counters["points_dessines"] = double(points);
}
BENCHMARK(BM_DessineDixMilleTraces)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
