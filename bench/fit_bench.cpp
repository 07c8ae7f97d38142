// Reading a FIT of about 10 MB (150 000 records) through the FIT reader, as
// the format table calls it: the time, and the memory over the file's size;
// and a TCX of the same records.
#include "bench/bench_support.h"
#include "tools/fit_writer/ecrivain_fit.h"
#include "trackfiles/fit_reader.h"
#include "trackfiles/tcx_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

#include <malloc.h>

namespace {
QTemporaryDir& dossier() {
    static QTemporaryDir d;
    return d;
}

// The file's bytes read per second, over the benchmark's iterations.
void debit(benchmark::State& state, const QString& chemin) {
    state.counters["octets/s"] = benchmark::Counter(
        double(QFile(chemin).size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// A FIT of about 10 MB: 150 000 records of one a second (time, position,
// altitude, heart rate, distance, speed, cadence, power, temperature and
// 36 bytes of a developer's fields, as a power meter adds), then the lap and
// the session, written a message at a time.
constexpr int kEnregistrementsFIT = 150000;

QString grandFIT() {
    const QString chemin = dossier().filePath("grand.fit");
    if (QFile::exists(chemin))
        return chemin;
    EcrivainFIT e;
    e.definir(0, 20,
              {{253, 4, TypeFIT::Uint32},
               {0, 4, TypeFIT::Sint32},
               {1, 4, TypeFIT::Sint32},
               {78, 4, TypeFIT::Uint32},
               {3, 1, TypeFIT::Uint8},
               {5, 4, TypeFIT::Uint32},
               {73, 4, TypeFIT::Uint32},
               {4, 1, TypeFIT::Uint8},
               {7, 2, TypeFIT::Uint16},
               {13, 1, TypeFIT::Uint8}},
              false, {16, 12, 8});
    const uint32_t debut = HeureFIT(1715932800); // 2024-05-17 08:00:00 UTC
    for (int i = 0; i < kEnregistrementsFIT; ++i)
        e.donnees(0, {debut + uint32_t(i), uint32_t(Semicercles(45.18765 + i * 0.00003)),
                      uint32_t(Semicercles(5.72412 + i * 0.00002)),
                      uint64_t((210 + i % 900 + 500) * 5), uint64_t(120 + i % 40),
                      uint64_t(i) * 350, 3500, 85, 230, 18});
    e.definir(1, 18,
              {{253, 4, TypeFIT::Uint32},
               {2, 4, TypeFIT::Uint32},
               {8, 4, TypeFIT::Uint32},
               {9, 4, TypeFIT::Uint32},
               {5, 1, TypeFIT::Enum}});
    e.donnees(1, {debut + kEnregistrementsFIT, debut, uint64_t(kEnregistrementsFIT) * 1000,
                  uint64_t(kEnregistrementsFIT) * 350, 2});
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write(e.fichier());
    return chemin;
}

// The same records as a TCX, in one lap.
QString grandTCX() {
    const QString chemin = dossier().filePath("grand.tcx");
    if (QFile::exists(chemin))
        return chemin;
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrainingCenterDatabase xmlns=\"http://"
            "www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\"><Activities><Activity "
            "Sport=\"Biking\"><Id>2024-05-17T08:00:00Z</Id><Lap StartTime=\"2024-05-17T08:00:00Z\">"
            "<TotalTimeSeconds>150000</TotalTimeSeconds><DistanceMeters>52500</DistanceMeters>"
            "<Calories>3000</Calories><Track>\n");
    const QDateTime debut(QDate(2024, 5, 17), QTime(8, 0), Qt::UTC);
    QByteArray morceau;
    for (int i = 0; i < kEnregistrementsFIT; ++i) {
        morceau += "<Trackpoint><Time>" + debut.addSecs(i).toString(Qt::ISODate).toLatin1() +
                   "</Time><Position><LatitudeDegrees>" +
                   QByteArray::number(45.18765 + i * 0.00003, 'f', 7) +
                   "</LatitudeDegrees><LongitudeDegrees>" +
                   QByteArray::number(5.72412 + i * 0.00002, 'f', 7) +
                   "</LongitudeDegrees></Position><AltitudeMeters>" +
                   QByteArray::number(210.4 + i % 900, 'f', 1) +
                   "</AltitudeMeters><DistanceMeters>" + QByteArray::number(i * 3.5, 'f', 1) +
                   "</DistanceMeters><HeartRateBpm><Value>" + QByteArray::number(120 + i % 40) +
                   "</Value></HeartRateBpm></Trackpoint>\n";
        if (morceau.size() > (1 << 20)) {
            f.write(morceau);
            morceau.clear();
        }
    }
    f.write(morceau);
    f.write("</Track></Lap></Activity></Activities></TrainingCenterDatabase>\n");
    return chemin;
}

using Lecteur = std::optional<PerformanceList> (*)(const QString&, qint64, LectureEnv&);

// Time and memory of a reading: "pic_Mo" is how far the resident size rose
// above what it was before the reading, "pic/taille" that rise over the
// file's size. The memory freed before (the file's writing, the previous
// reading) is given back to the system first, so that the reading cannot
// hide in it.
void lire(benchmark::State& state, const QString& chemin, Lecteur lecteur, qint64 tailleMax) {
    const double taille = double(QFile(chemin).size());
    ServingProgress progress;
    LectureEnv env(progress, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
    double pic = 0;
    for (auto _ : state) {
        malloc_trim(0);
        remettrePic();
        const double avant = statusKo("VmRSS:");
        std::optional<PerformanceList> liste = lecteur(chemin, tailleMax, env);
        if (!liste || liste->size() != 1 || liste->front().NbPoints != kEnregistrementsFIT)
            state.SkipWithError("lecture impossible");
        pic = std::max(pic, statusKo("VmHWM:") - avant);
        benchmark::DoNotOptimize(liste);
    }
    state.counters["taille_Mo"] = taille / (1 << 20);
    state.counters["pic_Mo"] = pic / 1024;
    state.counters["pic/taille"] = pic * 1024 / taille;
    debit(state, chemin);
}

// The TCX read through the XML reader alone, set up as the TCX reader sets
// it up, its events taken and nothing else done: the floor of any reader on it.
void BM_XmlSeulTCX(benchmark::State& state) {
    const QString chemin = grandTCX();
    for (auto _ : state) {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        QXmlStreamReader xml(&f);
        xml.setNamespaceProcessing(false);
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            state.SkipWithError("XML mal formé");
    }
    debit(state, chemin);
}

void BM_LireFIT_10Mo(benchmark::State& state) {
    lire(state, grandFIT(), LireFichierFIT, kTailleMaxFIT);
}
void BM_LireTCX_MemesPoints(benchmark::State& state) {
    lire(state, grandTCX(), LireFichierTCX, kTailleMaxTCX);
}
} // namespace

BENCHMARK(BM_LireFIT_10Mo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireTCX_MemesPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlSeulTCX)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
