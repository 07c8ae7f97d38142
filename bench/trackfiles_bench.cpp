// Reading and writing track files of 100 000 points (GPX, KML, TXT), through
// the routines the commands use: DecodeData from the file, ExportData to it;
// the time and memory of reading a KML of 200 MB and a TCX of 100 MB; and,
// beside each GPX, the
// same file through the bare XML reader the GPX reader uses (its floor) and a
// bare expat parse read the same way (the floor of any XML reader, what xmlwf
// does).
#include "bench/bench_support.h"
#include "common/messages_recorder.h"
#include "common/pause.h"
#include "common/progress.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/export_data.h"
#include "trackfiles/track_format.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <ctime>

#include <expat.h>

namespace {
constexpr int kPoints = 100000;
constexpr int kSorties = 50000;

// A ride around Grenoble: small steps north-east, the altitude going up and down.
const Performance& trace() {
    static const Performance perf = [] {
        Performance p;
        p.DatePerf = QDateTime(QDate(2008, 5, 17), QTime(10, 20, 30), Qt::UTC);
        p.Temps = 360000;
        p.Distance = 150000;
        p.VitMax = Currency::fromInt(5230);
        p.tabGPS.setRows(kPoints);
        for (int i = 1; i <= kPoints; ++i) {
            p.tabGPS.setValue(1, i, 4518765 + i * 3 + (i % 7));
            p.tabGPS.setValue(2, i, 572412 + i * 2 - (i % 5));
            p.tabGPS.setValue(3, i, 210 + (i % 900));
        }
        p.NbPoints = kPoints;
        return p;
    }();
    return perf;
}

QTemporaryDir& dossier() {
    static QTemporaryDir d;
    return d;
}

QString fichier(int format) {
    static const char* noms[] = {"", "trace.txt", "trace.kml", "trace.gpx", "trace.csv"};
    return dossier().filePath(QLatin1String(noms[format]));
}

void ecrire(int format) {
    MessagesRecorder messages;
    ExportEnv env(messages);
    env.perfCourante = &trace();
    if (!ExportData(format, false, fichier(format), false, false, env))
        std::abort();
}

// The shape of a GPX 1.1 file from a GPS maker: times and an extension per point.
QString fichierGarmin() {
    const QString chemin = dossier().filePath("garmin.gpx");
    if (QFile::exists(chemin))
        return chemin;
    QByteArray gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
                     "xmlns=\"http://www.topografix.com/GPX/1/1\" xmlns:gpxtpx=\"http://www."
                     "garmin.com/xmlschemas/TrackPointExtension/v1\">\n<trk><name>Sortie</name>"
                     "<trkseg>\n";
    const QDateTime debut = QDateTime(QDate(2008, 5, 17), QTime(8, 0, 0), Qt::UTC);
    for (int i = 0; i < kPoints; ++i)
        gpx += "<trkpt lat=\"" + QByteArray::number(45.18765 + i * 0.00003, 'f', 7) + "\" lon=\"" +
               QByteArray::number(5.72412 + i * 0.00002, 'f', 7) + "\"><ele>" +
               QByteArray::number(210.4 + i % 900, 'f', 1) + "</ele><time>" +
               debut.addSecs(i).toString(Qt::ISODate).toLatin1() +
               "</time><extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>" +
               QByteArray::number(120 + i % 40) +
               "</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions></trkpt>\n";
    gpx += "</trkseg></trk></gpx>\n";
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write(gpx);
    return chemin;
}

// Many short tracks, each followed by its heart-rate track, as a training log
// exported whole.
QString fichierJournal() {
    const QString chemin = dossier().filePath("journal.gpx");
    if (QFile::exists(chemin))
        return chemin;
    QByteArray gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns:st=\"urn:st\">\n";
    for (int i = 0; i < kSorties; ++i)
        gpx += "<trk><trkseg><trkpt lat=\"45.1\" lon=\"5.7\"/><trkpt lat=\"45.2\" "
               "lon=\"5.7\"/></trkseg></trk><extensions><st:heartRateTrack><st:heartRate "
               "time=\"2008-05-17T08:00:00Z\" bpm=\"100\"/><st:heartRate "
               "time=\"2008-05-17T09:00:00Z\" bpm=\"120\"/></st:heartRateTrack></extensions>\n";
    gpx += "</gpx>\n";
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write(gpx);
    return chemin;
}

// A KML of about 200 MB in the program's own layout: one placemark, one
// "longitude,latitude,altitude" line per point, written a piece at a time.
constexpr int kPointsGrandKML = 9000000;

QString grandKML() {
    const QString chemin = dossier().filePath("grand.kml");
    if (QFile::exists(chemin))
        return chemin;
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write("<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n   <Folder>\r\n      "
            "<name>2008-05-17:10:20:30</name>\r\n      <Placemark>\r\n         "
            "<name>2008-05-17:10:20:30</name>\r\n         <LineString>\r\n            "
            "<coordinates>\r\n");
    QByteArray morceau;
    for (int i = 0; i < kPointsGrandKML; ++i) {
        const int lat = 4518765 + i / 3, lon = 572412 + i / 2;
        morceau += QByteArray::number(lon / 100000) + '.' +
                   QByteArray::number(lon % 100000).rightJustified(5, '0') + ',' +
                   QByteArray::number(lat / 100000) + '.' +
                   QByteArray::number(lat % 100000).rightJustified(5, '0') + ',' +
                   QByteArray::number(210 + i % 900) + "\r\n";
        if (morceau.size() > (1 << 20)) {
            f.write(morceau);
            morceau.clear();
        }
    }
    f.write(morceau);
    f.write("            </coordinates>\r\n         </LineString>\r\n      </Placemark>\r\n   "
            "</Folder>\r\n</kml>\r\n");
    return chemin;
}

// Time and memory of reading a KML of 200 MB: "pic_Mo" is how far the
// resident size rose above what it was before the reading (peak resident
// size from /proc/self/status, reset through /proc/self/clear_refs),
// "pic/taille" that rise over the file's size.
void BM_LireKML_200Mo(benchmark::State& state) {
    const QString chemin = grandKML();
    const double taille = double(QFile(chemin).size());
    MessagesRecorder messages;
    NullProgress progress;
    ImportEnv env(messages, progress);
    double pic = 0;
    for (auto _ : state) {
        PerformanceList liste;
        remettrePic();
        const double avant = statusKo("VmRSS:");
        if (!DecodeData(2, chemin, liste, env) || liste.front().NbPoints != kPointsGrandKML)
            state.SkipWithError("lecture impossible");
        pic = std::max(pic, statusKo("VmHWM:") - avant);
        benchmark::DoNotOptimize(liste);
    }
    state.counters["taille_Mo"] = taille / (1 << 20);
    state.counters["pic_Mo"] = pic / 1024;
    state.counters["pic/taille"] = pic * 1024 / taille;
}

// A TCX of about 100 MB as a device's site writes it: one activity of one
// lap, each Trackpoint with its time, position, altitude, distance, heart
// rate and a speed extension, indented, written a piece at a time.
constexpr int kPointsGrandTCX = 165000;

QString grandTCX() {
    const QString chemin = dossier().filePath("grand.tcx");
    if (QFile::exists(chemin))
        return chemin;
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TrainingCenterDatabase xmlns=\"http://"
        "www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\" xmlns:ns3=\"http://www.garmin."
        "com/xmlschemas/ActivityExtension/v2\">\n  <Activities>\n    <Activity Sport=\"Biking\">"
        "\n      <Id>2024-05-17T08:00:00Z</Id>\n      <Lap StartTime=\"2024-05-17T08:00:00Z\">\n"
        "        <TotalTimeSeconds>165000</TotalTimeSeconds>\n        <DistanceMeters>577500"
        "</DistanceMeters>\n        <Calories>9000</Calories>\n        <Track>\n");
    const QDateTime debut(QDate(2024, 5, 17), QTime(8, 0), Qt::UTC);
    QByteArray morceau;
    for (int i = 0; i < kPointsGrandTCX; ++i) {
        morceau += "          <Trackpoint>\n            <Time>" +
                   debut.addSecs(i).toString(Qt::ISODate).toLatin1() +
                   "</Time>\n            <Position>\n              <LatitudeDegrees>" +
                   QByteArray::number(45.18765 + i * 0.00003, 'f', 14) +
                   "</LatitudeDegrees>\n              <LongitudeDegrees>" +
                   QByteArray::number(5.72412 + i * 0.00002, 'f', 14) +
                   "</LongitudeDegrees>\n            </Position>\n            <AltitudeMeters>" +
                   QByteArray::number(210.4 + i % 900, 'f', 13) +
                   "</AltitudeMeters>\n            <DistanceMeters>" +
                   QByteArray::number(i * 3.5, 'f', 1) +
                   "</DistanceMeters>\n            <HeartRateBpm>\n              <Value>" +
                   QByteArray::number(120 + i % 40) +
                   "</Value>\n            </HeartRateBpm>\n            <Extensions>\n"
                   "              <ns3:TPX>\n                <ns3:Speed>3.5</ns3:Speed>\n"
                   "              </ns3:TPX>\n            </Extensions>\n          </Trackpoint>\n";
        if (morceau.size() > (1 << 20)) {
            f.write(morceau);
            morceau.clear();
        }
    }
    f.write(morceau);
    f.write("        </Track>\n      </Lap>\n    </Activity>\n  </Activities>\n"
            "</TrainingCenterDatabase>\n");
    return chemin;
}

// Time and memory of reading a TCX of 100 MB, as for the KML above: read as
// it goes, a reading holds its points, far below the file's size.
void BM_LireTCX_100Mo(benchmark::State& state) {
    const QString chemin = grandTCX();
    const double taille = double(QFile(chemin).size());
    MessagesRecorder messages;
    NullProgress progress;
    ImportEnv env(messages, progress);
    double pic = 0;
    for (auto _ : state) {
        PerformanceList liste;
        remettrePic();
        const double avant = statusKo("VmRSS:");
        if (!DecodeData(FormatTCX, chemin, liste, env) || liste.front().NbPoints != kPointsGrandTCX)
            state.SkipWithError("lecture impossible");
        pic = std::max(pic, statusKo("VmHWM:") - avant);
        benchmark::DoNotOptimize(liste);
    }
    state.counters["taille_Mo"] = taille / (1 << 20);
    state.counters["pic_Mo"] = pic / 1024;
    state.counters["pic/taille"] = pic * 1024 / taille;
    state.counters["octets/s"] =
        benchmark::Counter(taille * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The file's bytes read per second, over the benchmark's iterations.
void debit(benchmark::State& state, const QString& chemin) {
    state.counters["octets/s"] = benchmark::Counter(
        double(QFile(chemin).size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

template <typename ProgressType>
void lire(benchmark::State& state, int format, const QString& chemin) {
    MessagesRecorder messages;
    ProgressType progress;
    ImportEnv env(messages, progress);
    for (auto _ : state) {
        PerformanceList liste;
        if (!DecodeData(format, chemin, liste, env) || liste.front().NbPoints != kPoints)
            state.SkipWithError("lecture impossible");
        benchmark::DoNotOptimize(liste);
    }
    debit(state, chemin);
}

void BM_LireGPX(benchmark::State& state) {
    ecrire(3);
    lire<NullProgress>(state, 3, fichier(3));
}
void BM_LireGPX_ServedProgress(benchmark::State& state) {
    ecrire(3);
    lire<ServingProgress>(state, 3, fichier(3));
}
void BM_LireGPX_Garmin(benchmark::State& state) {
    lire<NullProgress>(state, 3, fichierGarmin());
}
void BM_LireGPX_Journal(benchmark::State& state) {
    MessagesRecorder messages;
    NullProgress progress;
    ImportEnv env(messages, progress);
    const QString chemin = fichierJournal();
    for (auto _ : state) {
        PerformanceList liste;
        if (!DecodeData(3, chemin, liste, env) || int(liste.size()) != kSorties ||
            liste.back().Temps != 36000)
            state.SkipWithError("lecture impossible");
        benchmark::DoNotOptimize(liste);
    }
}
// The file read through QXmlStreamReader, as the GPX reader sets it up when
// expat gives up, its events taken and nothing else done: what the reader
// cost when it stood on it alone.
void xmlSeul(benchmark::State& state, const QString& chemin) {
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
void BM_XmlSeulGPX(benchmark::State& state) {
    ecrire(3);
    xmlSeul(state, fichier(3));
}
void BM_XmlSeulGPX_Garmin(benchmark::State& state) {
    xmlSeul(state, fichierGarmin());
}
// The file read whole and parsed by expat with no handler: well-formedness only.
bool analyseExpat(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray octets = f.readAll();
    XML_Parser p = XML_ParserCreate(nullptr);
    const bool bien = XML_Parse(p, octets.constData(), int(octets.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    return bien;
}
// The same parse on blocks of 64 KiB as the file is read, as the GPX reader
// gives them to expat: no whole file in memory, but expat counts the lines
// and columns of each block it is not told is the last.
bool analyseExpatParBlocs(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    XML_Parser p = XML_ParserCreate(nullptr);
    bool bien = true;
    for (;;) {
        void* bloc = XML_GetBuffer(p, 1 << 16);
        const qint64 lu = bloc ? f.read(static_cast<char*>(bloc), 1 << 16) : -1;
        if (lu < 0 || XML_ParseBuffer(p, int(lu), lu == 0) != XML_STATUS_OK) {
            bien = false;
            break;
        }
        if (lu == 0)
            break;
    }
    XML_ParserFree(p);
    return bien;
}
void expat(benchmark::State& state, const QString& chemin) {
    for (auto _ : state)
        if (!analyseExpat(chemin))
            state.SkipWithError("XML mal formé");
    debit(state, chemin);
}

// The processor time of this thread, in milliseconds: the machine's other
// work does not count.
double msProcesseur() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The GPX reader and the bare expat parses of the same file side by side, one
// after the other in each iteration: their processor times and the reader's
// over each ("fois_expat" over the file parsed whole, the aim is 2 at most;
// "fois_expat_blocs" over the file parsed block by block).
void contreExpat(benchmark::State& state, const QString& chemin) {
    MessagesRecorder messages;
    NullProgress progress;
    ImportEnv env(messages, progress);
    double lecteur = 0, nu = 0, parBlocs = 0;
    for (auto _ : state) {
        PerformanceList liste;
        const double t0 = msProcesseur();
        if (!DecodeData(3, chemin, liste, env) || liste.front().NbPoints != kPoints)
            state.SkipWithError("lecture impossible");
        const double t1 = msProcesseur();
        if (!analyseExpat(chemin))
            state.SkipWithError("XML mal formé");
        const double t2 = msProcesseur();
        if (!analyseExpatParBlocs(chemin))
            state.SkipWithError("XML mal formé");
        parBlocs += msProcesseur() - t2;
        nu += t2 - t1;
        lecteur += t1 - t0;
        benchmark::DoNotOptimize(liste);
    }
    const double n = double(state.iterations());
    state.counters["lecteur_ms"] = lecteur / n;
    state.counters["expat_ms"] = nu / n;
    state.counters["expat_blocs_ms"] = parBlocs / n;
    state.counters["fois_expat"] = nu > 0 ? lecteur / nu : 0;
    state.counters["fois_expat_blocs"] = parBlocs > 0 ? lecteur / parBlocs : 0;
}
void BM_GPXContreExpat(benchmark::State& state) {
    ecrire(3);
    contreExpat(state, fichier(3));
}
void BM_GPXContreExpat_Garmin(benchmark::State& state) {
    contreExpat(state, fichierGarmin());
}
void BM_ExpatGPX(benchmark::State& state) {
    ecrire(3);
    expat(state, fichier(3));
}
void BM_ExpatGPX_Garmin(benchmark::State& state) {
    expat(state, fichierGarmin());
}

void BM_LireKML(benchmark::State& state) {
    ecrire(2);
    lire<NullProgress>(state, 2, fichier(2));
}
void BM_LireTXT(benchmark::State& state) {
    ecrire(1);
    lire<NullProgress>(state, 1, fichier(1));
}

void BM_Ecrire(benchmark::State& state) {
    const int format = int(state.range(0));
    for (auto _ : state)
        ecrire(format);
}

BENCHMARK(BM_LireGPX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireGPX_ServedProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireGPX_Garmin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlSeulGPX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlSeulGPX_Garmin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatGPX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatGPX_Garmin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GPXContreExpat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GPXContreExpat_Garmin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireGPX_Journal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireKML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireKML_200Mo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LireTCX_100Mo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LireTXT)->Unit(benchmark::kMillisecond);
// 3 GPX, 2 KML, 1 TXT
BENCHMARK(BM_Ecrire)->Arg(3)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}
