/*
 * Tests of DecodeData, which reads a TXT, KML, GPX or CSV file (formats 1 to 4, plus FIT, TCX and
 * a choice by content) into a PerformanceList through an ImportEnv built on a message recorder and
 * a progress recorder. Each test writes its input with ecrire or takes a fixture, calls lire, then
 * compares point and waypoint tables row by row through rangs. Several tests first export a
 * Performance or a grid with ExportData, then read the file back. Failure tests fill the list with
 * listePrecedente before reading and check it with listeInchangee afterwards, since a failed,
 * stopped or empty import must leave the caller's list as it was and report exactly one message.
 */
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/export_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Joins the fixture directory given at build time by STRIVON_TEST_FIXTURES, its trackfiles
// subdirectory and the file name.
QString fixtureFichier(const char* nom) {
    return QStringLiteral(STRIVON_TEST_FIXTURES "/trackfiles/") + QLatin1String(nom);
}

// The rows of a point table, each as {column 1, column 2, ...}.
std::vector<std::vector<int32_t>> rangs(const IntTable& t) {
    std::vector<std::vector<int32_t>> out;
    // IntTable rows and columns are 1-based and value takes the column first, so both loops run
    // from 1 to their count inclusive.
    for (int r = 1; r <= t.rows(); ++r) {
        std::vector<int32_t> rang;
        for (int c = 1; c <= t.columns(); ++c)
            rang.push_back(t.value(c, r));
        out.push_back(rang);
    }
    return out;
}

using Rangs = std::vector<std::vector<int32_t>>;

// One fixture per test: env is built from the two recorders, which the tests read after each lire
// to see what DecodeData reported, and tabPerf is the list that each reading fills or must leave
// alone.
struct Import : ::testing::Test {
    MessagesRecorder messages;
    ProgressRecorder progress;
    ImportEnv env{messages, progress};
    PerformanceList tabPerf;
    // The temporary directory and every file written into it are removed when the fixture is
    // destroyed.
    QTemporaryDir dossier;
    // A fixed current moment, put into env by SetUp, so that any reading which consults it sees
    // the same value on every run.
    const QDateTime maintenant = DateHeure(2011, 11, 11, 11, 11, 11);

    void SetUp() override { env.maintenant = maintenant; }

    // The QFile closes when ecrire returns, so the bytes are on disk before lire opens the path.
    // WriteOnly truncates, so writing a reused name such as "mauvais" replaces the earlier
    // content. A failed open is only an EXPECT, so the test carries on and the reading then fails
    // on its own.
    QString ecrire(const char* nom, const QByteArray& contenu) {
        const QString chemin = dossier.filePath(QLatin1String(nom));
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }
    // The same tabPerf is passed each time. The tests rely on a successful reading replacing its
    // contents, since a list prepared by listePrecedente ends with exactly the new performances.
    bool lire(int format, const QString& chemin) {
        return DecodeData(format, chemin, tabPerf, env);
    }
    // A list that a failed or stopped import must leave as it was.
    void listePrecedente() {
        // One default performance marked "avant" in its Comment. listeInchangee checks both the
        // size and that marker, so a reading that appended to the list, cleared it or replaced it
        // would be caught.
        tabPerf.assign(1, Performance());
        tabPerf[0].Comment = QStringLiteral("avant");
    }
    bool listeInchangee() const { return tabPerf.size() == 1 && tabPerf[0].Comment == "avant"; }
};
} // namespace

// --- Files written by the exports read back ---

namespace {
// Three points, the last at negative coordinates and altitude, and one waypoint with its fourth
// column left unset. VitMoy is never assigned here, so any VitMoy read back was worked out by the
// reader.
Performance exemple() {
    Performance p;
    p.DatePerf = DateHeure(2008, 5, 17, 10, 20, 30);
    p.Temps = 11856;
    p.Distance = 5000;
    p.VitMax = Currency::fromInt(4567);
    // setRows comes before setValue, and rows are addressed 1 to 3 while the points array is
    // 0-based, hence the i - 1 and c - 1.
    p.tabGPS.setRows(3);
    const int32_t points[3][3] = {
        {4500000, 550000, 210}, {4501000, 550000, 212}, {-4502000, -550000, -3}};
    for (int i = 1; i <= 3; ++i)
        for (int c = 1; c <= 3; ++c)
            p.tabGPS.setValue(c, i, points[i - 1][c - 1]);
    p.NbPoints = 3;
    p.tabWP.setRows(1);
    p.tabWP.setValue(1, 1, 4520000);
    p.tabWP.setValue(2, 1, 560000);
    p.tabWP.setValue(3, 1, 7);
    p.tabWP.setValue(5, 1, 12);
    p.NbWayPoints = 1;
    // One empty name, so NomsWP keeps one entry per waypoint row.
    p.NomsWP = {QString()};
    return p;
}
} // namespace

TEST_F(Import, RoundTripOfTheFourFormats) {
    const Performance perf = exemple();
    ExportEnv ex(messages);
    ex.perfCourante = &perf;
    const char* noms[] = {"a.txt", "a.kml", "a.gpx", "a.csv"};
    // Formats 1 to 4 are TXT, KML, GPX and CSV, as the file names in noms show. The same
    // performance is exported with each number and read back with that same number.
    for (int format = 1; format <= 4; ++format) {
        const QString chemin = dossier.filePath(QLatin1String(noms[format - 1]));
        ASSERT_TRUE(ExportData(format, false, chemin, false, false, ex));
        ASSERT_TRUE(lire(format, chemin)) << messages.texts().toStdString();
        ASSERT_EQ(tabPerf.size(), 1u) << format;
        const Performance& p = tabPerf[0];
        EXPECT_EQ(p.NbPoints, 3);
        // Every reader gives four point columns, whatever the format wrote. The fourth column
        // holds the running distance for KML and GPX and stays 0 for TXT and CSV.
        EXPECT_EQ(p.tabGPS.columns(), 4);
        switch (format) {
        case 1: // TXT: dates, figures, points without altitude, waypoints
            EXPECT_EQ(p.DatePerf, perf.DatePerf);
            EXPECT_EQ(p.Temps, 11856);
            EXPECT_EQ(p.Distance, 5000);
            // The example never sets VitMoy, so raw 151800 is what the reader derives from Temps
            // 11856 and Distance 5000.
            EXPECT_EQ(p.VitMoy, Currency::fromRaw(151800));
            EXPECT_EQ(p.VitMax, Currency::fromInt(4567));
            // TXT keeps only two coordinates per point, so the altitudes 210, 212 and -3 come back
            // as 0.
            EXPECT_EQ(rangs(p.tabGPS), (Rangs{{4500000, 550000, 0, 0},
                                              {4501000, 550000, 0, 0},
                                              {-4502000, -550000, 0, 0}}));
            EXPECT_EQ(rangs(p.tabWP), (Rangs{{4520000, 560000, 7, 0, 12}}));
            EXPECT_EQ(p.NbWayPoints, 1);
            EXPECT_EQ(p.NomsWP, QStringList{QString()});
            break;
        case 2: // KML and GPX: the date, points with altitudes, distances along the track
        case 3:
            EXPECT_EQ(p.DatePerf, perf.DatePerf);
            // The KML and GPX files carry no times for these points, so there is no duration to
            // read and Temps is 0.
            EXPECT_EQ(p.Temps, 0);
            EXPECT_EQ(rangs(p.tabGPS).front(), (std::vector<int32_t>{4500000, 550000, 210, 0}));
            // The second point lies 1000 latitude units from the first, which gives a running
            // distance of 1111.
            EXPECT_EQ(rangs(p.tabGPS)[1], (std::vector<int32_t>{4501000, 550000, 212, 1111}));
            EXPECT_EQ(p.tabGPS.value(1, 3), -4502000);
            EXPECT_EQ(p.tabGPS.value(2, 3), -550000);
            EXPECT_EQ(p.tabGPS.value(3, 3), -3);
            // The performance's Distance is the last row's running total. The third point has
            // coordinates of the opposite sign, so the total passes 10000000.
            EXPECT_EQ(p.Distance, p.tabGPS.value(4, 3));
            EXPECT_GT(p.Distance, 10000000);
            // The example's waypoint does not come back through KML or GPX here.
            EXPECT_EQ(p.NbWayPoints, 0);
            break;
        default: // CSV: coordinates only, no date
            EXPECT_FALSE(p.DatePerf.isValid());
            EXPECT_EQ(rangs(p.tabGPS), (Rangs{{4500000, 550000, 0, 0},
                                              {4501000, 550000, 0, 0},
                                              {-4502000, -550000, 0, 0}}));
            EXPECT_EQ(p.Distance, 0);
        }
    }
    // None of the four exports or readings reported anything.
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

// A performance whose file gave no date is written with "-" for its date in
// TXT (empty names in KML and GPX) and reads back without a date, its figures,
// points and waypoints kept.
TEST_F(Import, AnUndatedPerformanceIsWrittenAndReadBackWithoutADate) {
    Performance perf = exemple();
    // A default QDateTime is invalid, which is the undated case each writer must handle.
    perf.DatePerf = QDateTime();
    ExportEnv ex(messages);
    ex.perfCourante = &perf;
    for (int format = 1; format <= 4; ++format) {
        SCOPED_TRACE(format);
        // Names end in the format number rather than an extension. The format 1 file is reopened
        // below as TXT.
        const QString chemin = dossier.filePath("sans_date." + QString::number(format));
        ASSERT_TRUE(ExportData(format, false, chemin, false, false, ex))
            << messages.texts().toStdString();
        ASSERT_TRUE(lire(format, chemin)) << messages.texts().toStdString();
        ASSERT_EQ(tabPerf.size(), 1u);
        EXPECT_FALSE(tabPerf[0].DatePerf.isValid());
        EXPECT_EQ(tabPerf[0].NbPoints, 3);
    }
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();

    QFile txt(dossier.filePath("sans_date.1"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QByteArray texte = txt.readAll();
    // The index lists "-" as entry 1 and NONE as entry 2, the section header is "[-]", and the
    // Location line starts with "-" followed by Temps and Distance as written, with CRLF line
    // ends.
    EXPECT_TRUE(texte.contains("[TP]\r\n1=-\r\n2=NONE\r\n[-]\r\nLocation=-,11856,5000,\r\n"
                               "SPEED=4567\r\n1=4500000,550000\r\n"))
        << texte.toStdString();
    ASSERT_TRUE(lire(1, txt.fileName()));
    const Performance& p = tabPerf[0];
    EXPECT_EQ(p.Temps, 11856);
    EXPECT_EQ(p.Distance, 5000);
    EXPECT_EQ(p.VitMax, Currency::fromInt(4567));
    EXPECT_EQ(rangs(p.tabWP), (Rangs{{4520000, 560000, 7, 0, 12}}));

    // A date after an undated one is still read; "NONE" still ends the list.
    ASSERT_TRUE(lire(1, ecrire("deux.txt", "[TP]\r\n1=-\r\n2=2008-05-17:10:20:30\r\n3=NONE\r\n"
                                           "4=2009-01-01:00:00:00\r\n[-]\r\nLocation=-,10,20,\r\n"
                                           "1=1,2\r\n[2008-05-17:10:20:30]\r\n"
                                           "Location=2008-05-17:10:20:30,30,40,\r\n1=3,4\r\n")));
    // Entry 4 comes after NONE and is never looked up, so only the "[-]" section and the dated
    // section give performances: 2, not 3.
    ASSERT_EQ(tabPerf.size(), 2u);
    EXPECT_FALSE(tabPerf[0].DatePerf.isValid());
    // Each performance takes Temps and Distance from its own section's Location line: 10 for the
    // undated one, 40 for the dated one.
    EXPECT_EQ(tabPerf[0].Temps, 10);
    EXPECT_EQ(tabPerf[1].DatePerf, DateHeure(2008, 5, 17, 10, 20, 30));
    EXPECT_EQ(tabPerf[1].Distance, 40);
}

TEST_F(Import, AssembledTxtWaypointsReadBack) {
    VecteurLignes grille(
        {{DateHeure(2008, 5, 17, 10, 0, 0), "100", "1000", "50", "1,2,3;4,5,6;7,8,9;", "10,20,1,,3;"},
         {DateHeure(2008, 5, 18, 10, 0, 0), "200", "2000", "60", "11,12;13,14;", "30,40,2,,5,Sommet;"}});
    ExportEnv ex(messages);
    ex.grille = &grille;
    ex.moment = DateHeure(2009, 1, 2, 3, 4, 5);
    const QString chemin = dossier.filePath("assemble.txt");
    // With the fourth argument false, the grid rows are joined into one performance dated by
    // ex.moment. Temps is 100 + 200 = 300, Distance is 1000 + 2000 = 3000, and points come in row
    // order.
    ASSERT_TRUE(ExportData(1, false, chemin, false, true, ex));
    ASSERT_TRUE(lire(1, chemin));
    ASSERT_EQ(tabPerf.size(), 1u);
    const Performance& p = tabPerf[0];
    EXPECT_EQ(p.DatePerf, DateHeure(2009, 1, 2, 3, 4, 5));
    EXPECT_EQ(p.Temps, 300);
    EXPECT_EQ(p.Distance, 3000);
    // The third value given to first-row points in the grid does not come back, since TXT points
    // keep two coordinates.
    EXPECT_EQ(rangs(p.tabGPS),
              (Rangs{{1, 2, 0, 0}, {4, 5, 0, 0}, {7, 8, 0, 0}, {11, 12, 0, 0}, {13, 14, 0, 0}}));
    // An empty fourth field in a grid waypoint reads back as 0 in column 4.
    EXPECT_EQ(rangs(p.tabWP), (Rangs{{10, 20, 1, 0, 3}, {30, 40, 2, 0, 5}}));
}

TEST_F(Import, GridRowsTxtKeepsEachRowsWaypointsWithItsPerformance) {
    VecteurLignes grille(
        {{DateHeure(2008, 5, 17, 10, 0, 0), "100", "1000", "0", "1,2;", "10,20,1,,3;"},
         {DateHeure(2008, 5, 18, 10, 0, 0), "200", "2000", "60", "11,12;", ""},
         {DateHeure(2008, 5, 19, 10, 0, 0), "300", "3000", "0", "21,22;", "30,40,2,,5;"}});
    ExportEnv ex(messages);
    ex.grille = &grille;
    const QString chemin = dossier.filePath("grille.txt");
    // With the fourth argument true, each grid row becomes its own performance, 3 in all.
    ASSERT_TRUE(ExportData(1, false, chemin, true, true, ex));
    ASSERT_TRUE(lire(1, chemin));
    ASSERT_EQ(tabPerf.size(), 3u);
    EXPECT_EQ(tabPerf[1].DatePerf, DateHeure(2008, 5, 18, 10, 0, 0));
    // Row 2 gave "60" as its fourth grid value, read back as VitMax 60.
    EXPECT_EQ(tabPerf[1].VitMax, Currency::fromInt(60));
    EXPECT_EQ(rangs(tabPerf[1].tabGPS), (Rangs{{11, 12, 0, 0}}));
    EXPECT_EQ(rangs(tabPerf[0].tabWP), (Rangs{{10, 20, 1, 0, 3}}));
    // Row 2 had an empty waypoint field, so it has no waypoints, and row 3's waypoint stays with
    // row 3 rather than moving up to row 2.
    EXPECT_EQ(tabPerf[1].NbWayPoints, 0);
    EXPECT_EQ(rangs(tabPerf[2].tabWP), (Rangs{{30, 40, 2, 0, 5}}));
}

// --- Files of other programs ---

TEST_F(Import, GarminGpx11WithMarkExtensionsAndSegments) {
    ASSERT_TRUE(lire(3, fixtureFichier("garmin_gpx11.gpx"))) << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 1u);
    const Performance& p = tabPerf[0];
    // No track name: dated by its first point, 08:20:30 UTC being 10:20:30 in Paris.
    EXPECT_EQ(p.DatePerf, DateHeure(2008, 5, 17, 10, 20, 30));
    EXPECT_EQ(rangs(p.tabGPS), (Rangs{{4500000, 550000, 210, 0},
                                      {4501000, 550000, 215, 1111},
                                      {4502000, 550000, -2, 2222}}));
    // Two steps of 1111 make the running total 2222, which is also the performance's Distance. The
    // altitude -2 is kept negative.
    EXPECT_EQ(p.Distance, 2222);
    EXPECT_EQ(p.Temps, 6000) << "ten minutes from the first to the last point";
    // VitMoy is derived from Distance 2222 over Temps 6000.
    EXPECT_EQ(p.VitMoy, Currency::fromRaw(133300));
    EXPECT_EQ(p.NbWayPoints, 0);
}

TEST_F(Import, PrefixedGpxWithRouteAndWaypoints) {
    ASSERT_TRUE(lire(3, fixtureFichier("prefixed_route.gpx"))) << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 1u);
    const Performance& p = tabPerf[0];
    EXPECT_EQ(p.DatePerf, DateHeure(2010, 7, 14, 9, 0, 0));
    // The first point has no <ele>: it takes its neighbour's.
    EXPECT_EQ(rangs(p.tabGPS), (Rangs{{-50000, -500010, 12, 0}, {-51000, -500010, 12, 1111}}));
    // Waypoints come in file order, column 5 numbering them 1, 2 and 3 and column 3 left at 0. An
    // unnamed waypoint keeps its place in NomsWP as an empty string.
    EXPECT_EQ(rangs(p.tabWP), (Rangs{{4520000, 560000, 0, 0, 1},
                                     {4530000, 570000, 0, 0, 2},
                                     {4540000, 580000, 0, 0, 3}}));
    EXPECT_EQ(p.NomsWP, (QStringList{QString::fromUtf8("Col de l’Épée"), "", "Refuge"}));
    EXPECT_EQ(p.NbWayPoints, 3);
    EXPECT_TRUE(messages.empty()) << "a last <name> belonging to a waypoint is no error";
}

TEST_F(Import, HeartRateTrackGivesTheDuration) {
    ASSERT_TRUE(lire(3, fixtureFichier("heartrate.gpx")));
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(tabPerf[0].DatePerf, DateHeure(2008, 5, 17, 10, 20, 30));
    // Temps counts tenths of a second (6000 stood for ten minutes above). Here it comes from the
    // heart-rate track's span of 2115 seconds, not from the points.
    EXPECT_EQ(tabPerf[0].Temps, 21150) << "08:20:30 to 08:55:45";
    EXPECT_EQ(tabPerf[0].Distance, 1111);
    EXPECT_EQ(tabPerf[0].VitMoy, Currency::fromRaw(18900));
}

TEST_F(Import, EachGpxTrackTakesTheHeartRateTrackThatFollowsIt) {
    // A track of two points at the same place whose only difference is their times.
    const auto trace = [](const char* debut, const char* fin) {
        return QByteArray("<trk><trkseg><trkpt lat='1' lon='2'><time>") + debut +
               "</time></trkpt><trkpt lat='1' lon='2'><time>" + fin +
               "</time></trkpt></trkseg></trk>\n";
    };
    // A heart-rate extension whose two samples give the span that sets a track's duration.
    const auto fc = [](const char* debut, const char* fin) {
        return QByteArray("<extensions><st:heartRateTrack><st:heartRate time='") + debut +
               "' bpm='100'/><st:heartRate time='" + fin +
               "' bpm='120'/></st:heartRateTrack></extensions>\n";
    };
    // Worked through: track 1 (10 s) has its own 60 s heart-rate track, giving 600. Track 2 (10 s)
    // has none before track 3, so it takes the next one in the file, 2 minutes, giving 1200. Track
    // 3 takes that same one. The 5-minute heart-rate track that follows is not given to track 4,
    // which comes after it, so track 4 keeps the 30 s of its points, giving 300.
    const QByteArray gpx = "<gpx xmlns:st='urn:st'>\n" +
                           trace("2008-05-17T08:00:00Z", "2008-05-17T08:00:10Z") +
                           fc("2008-05-17T08:00:00Z", "2008-05-17T08:01:00Z") +
                           trace("2008-05-18T08:00:00Z", "2008-05-18T08:00:10Z") +
                           trace("2008-05-19T08:00:00Z", "2008-05-19T08:00:20Z") +
                           fc("2008-05-19T08:00:00Z", "2008-05-19T08:02:00Z") +
                           fc("2008-05-19T09:00:00Z", "2008-05-19T09:05:00Z") +
                           trace("2008-05-20T08:00:00Z", "2008-05-20T08:00:30Z") + "</gpx>";
    ASSERT_TRUE(lire(3, ecrire("fc.gpx", gpx))) << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 4u);
    EXPECT_EQ(tabPerf[0].Temps, 600) << "its own heart-rate track";
    EXPECT_EQ(tabPerf[1].Temps, 1200) << "the next heart-rate track in the file";
    EXPECT_EQ(tabPerf[2].Temps, 1200);
    EXPECT_EQ(tabPerf[3].Temps, 300) << "none after it: its points' times";
}

TEST_F(Import, GpxTracksOneEachWithTheirDates) {
    const QString chemin = ecrire("deux.gpx", R"(<gpx><trk><name>2008-05-17:10:20:30</name>
<trkseg><trkpt lat="1.5" lon="2.25"/><trkpt lat="1.5" lon="2.25"/></trkseg></trk>
<trk><trkseg><trkpt lat="1" lon="2"></trkpt></trkseg></trk>
<trk><name>vide</name><trkseg></trkseg></trk></gpx>)");
    // The third track, named "vide", has an empty trkseg and yields nothing.
    ASSERT_TRUE(lire(3, chemin));
    ASSERT_EQ(tabPerf.size(), 2u) << "a track without points gives no performance";
    // Degrees scale by 100000, so 1.5 and 2.25 give 150000 and 225000. Both points lie at the same
    // place, so the running distance stays 0.
    EXPECT_EQ(rangs(tabPerf[0].tabGPS), (Rangs{{150000, 225000, 0, 0}, {150000, 225000, 0, 0}}));
    EXPECT_EQ(tabPerf[0].DatePerf, DateHeure(2008, 5, 17, 10, 20, 30));
    EXPECT_FALSE(tabPerf[1].DatePerf.isValid()) << "no name, no time: no date";
}

TEST_F(Import, GpxInWindows1252OrUtf16) {
    const QByteArray corps = "<gpx><trk><trkseg><trkpt lat='1' lon='2'/></trkseg></trk>"
                             "<wpt lat='3' lon='4'><name>Cr\xEAte \x80</name></wpt></gpx>";
    // The encoding declared in the prolog decides how the name's two high bytes are read. Read as
    // windows-1252, they give the letters expected below.
    ASSERT_TRUE(
        lire(3, ecrire("ansi.gpx", "<?xml version='1.0' encoding='windows-1252'?>" + corps)));
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(tabPerf[0].NomsWP, QStringList{QString::fromUtf8("Crête €")});

    const QString texte =
        QString::fromUtf8("<?xml version='1.0' encoding='UTF-16'?><gpx><trk><trkseg>"
                          "<trkpt lat='1' lon='2'/></trkseg></trk><wpt lat='3' "
                          "lon='4'><name>Crête</name></wpt></gpx>");
    // A little-endian byte-order mark, then the text's UTF-16 code units copied as they lie in
    // memory. The length is size() * 2 because each unit takes two bytes.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(texte.utf16()), texte.size() * 2);
    ASSERT_TRUE(lire(3, ecrire("utf16.gpx", utf16))) << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(tabPerf[0].NomsWP, QStringList{QString::fromUtf8("Crête")});
}

TEST_F(Import, GpxTextsSplitByCommentsCdataEntitiesAndChildElements) {
    // The text of <name>, <ele> and <time> is all the text inside them, child
    // elements included: an element inside one is no element of the track.
    ASSERT_TRUE(lire(3, ecrire("textes.gpx", R"(<gpx><trk>
<name>2008-05-17<!-- c -->:10:<![CDATA[20]]>:30</name><trkseg>
<trkpt lat="1" lon="2"><ele>2<b>1</b>0</ele><time>2008-05-17T08:20:30Z</time>
<name>x<trkpt lat="9" lon="9"/></name></trkpt>
<trkpt lat="1.01" lon="2"><ele> <![CDATA[215]]>.7</ele>
<time>2008-05-17T08:<!---->30&#x3A;30Z</time></trkpt></trkseg></trk>
<wpt lat="3" lon="4"><name> Col &amp; <i>refuge</i> </name></wpt></gpx>)")))
        << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 1u);
    const Performance& p = tabPerf[0];
    EXPECT_EQ(p.DatePerf, DateHeure(2008, 5, 17, 10, 20, 30));
    // Worked through: "2<b>1</b>0" gives 210. " <![CDATA[215]]>.7" gives 215, with the leading
    // blank and the decimal part dropped. The trkpt at 9,9 inside <name> adds no point. The
    // character reference completes the second time, and 08:20:30 to 08:30:30 gives 6000.
    EXPECT_EQ(rangs(p.tabGPS), (Rangs{{100000, 200000, 210, 0}, {101000, 200000, 215, 1111}}));
    EXPECT_EQ(p.Temps, 6000);
    // The waypoint name has its outer blanks trimmed, "&amp;" becomes "&", and the text of <i> is
    // kept.
    EXPECT_EQ(p.NomsWP, QStringList{"Col & refuge"});
}

TEST_F(Import, GpxNamesAndCoordinatesInAnyCaseOrderOrPrefix) {
    // The first "lat" and "lon" attributes, whatever their case or prefix.
    ASSERT_TRUE(lire(3, ecrire("casse.gpx", R"(<gpx><TRK><Name>2008-05-17:10:20:30</Name>
<TrkSeg><TrkPt LON="2" x:Lat="1"><Ele>12</Ele><TIME>2008-05-17T08:20:30Z</TIME></TrkPt>
<trkpt lat="1.01" LAT="9" lon="2" Lon="9"><ELE>14</ELE><x:time>2008-05-17T08:30:30Z</x:time>
</trkpt></TrkSeg></TRK><WPT lOn="4" lAt="3"><NAME>Col</NAME></WPT></gpx>)")))
        << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 1u);
    const Performance& p = tabPerf[0];
    EXPECT_EQ(p.DatePerf, DateHeure(2008, 5, 17, 10, 20, 30));
    // The first point puts LON before a prefixed Lat. The second point has lat="1.01" then
    // LAT="9"; the first one is taken, giving 101000 and not 900000.
    EXPECT_EQ(rangs(p.tabGPS), (Rangs{{100000, 200000, 12, 0}, {101000, 200000, 14, 1111}}));
    EXPECT_EQ(p.Temps, 6000);
    EXPECT_EQ(rangs(p.tabWP), (Rangs{{300000, 400000, 0, 0, 1}}));
    EXPECT_EQ(p.NomsWP, QStringList{"Col"});
}

TEST_F(Import, Kml22WithGxTrackAndPointPlacemarks) {
    ASSERT_TRUE(lire(2, fixtureFichier("gx_track.kml"))) << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 1u);
    const Performance& p = tabPerf[0];
    EXPECT_EQ(p.DatePerf, DateHeure(2008, 5, 17, 10, 20, 30));
    EXPECT_EQ(rangs(p.tabGPS), (Rangs{{4500000, 550000, 210, 0}, {4501000, 550000, 212, 1111}}));
    // The single Point placemark becomes waypoint 1 with altitude 0.
    EXPECT_EQ(rangs(p.tabWP), (Rangs{{4520000, 560000, 0, 0, 1}}));
    EXPECT_EQ(p.NomsWP, QStringList{QString::fromUtf8("Départ")});
}

TEST_F(Import, KmlPointBesideATrackInOnePlacemarkIsNoWaypoint) {
    ASSERT_TRUE(
        lire(2, ecrire("mixte.kml", "<kml><Placemark><name>Sortie</name><MultiGeometry>"
                                    "<Point><coordinates>5.6,45.2</coordinates></Point>"
                                    "<LineString><coordinates>5.5,45\n5.5,45.01</coordinates>"
                                    "</LineString></MultiGeometry></Placemark>"
                                    "<Placemark><name>Col</name><Point><coordinates>5.7,45.3"
                                    "</coordinates></Point></Placemark></kml>")))
        << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 1u);
    // KML tuples give the longitude first, so "5.5,45" is stored as 4500000 then 550000. The Point
    // that shares a MultiGeometry with the LineString is not counted, so only "Col" becomes a
    // waypoint.
    EXPECT_EQ(rangs(tabPerf[0].tabGPS),
              (Rangs{{4500000, 550000, 0, 0}, {4501000, 550000, 0, 1111}}));
    EXPECT_EQ(rangs(tabPerf[0].tabWP), (Rangs{{4530000, 570000, 0, 0, 1}}));
    EXPECT_EQ(tabPerf[0].NomsWP, QStringList{"Col"});
    EXPECT_EQ(tabPerf[0].NbWayPoints, 1);
}

TEST_F(Import, KmlCoordinatesOnOneLineSeparatedByBlanks) {
    ASSERT_TRUE(lire(2, fixtureFichier("one_line.kml")));
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(tabPerf[0].DatePerf, DateHeure(2009, 6, 1, 7, 0, 0));
    // The last tuple has no altitude: it takes its neighbour's.
    EXPECT_EQ(rangs(tabPerf[0].tabGPS), (Rangs{{4500000, 550000, 210, 0},
                                               {4501000, 550000, 212, 1111},
                                               {4502000, 550000, 214, 2222},
                                               {4503000, 550000, 214, 3333}}));
    // Three steps of 1111 give the final running total 3333, which is the performance's Distance.
    EXPECT_EQ(tabPerf[0].Distance, 3333);
}

TEST_F(Import, KmlDatesFromNameOrDescription) {
    ASSERT_TRUE(lire(2, ecrire("d.kml", "<kml><Placemark><name>Trace</name><description>"
                                        "2008-05-17:10:20:30</description><LineString>"
                                        "<coordinates>1,2</coordinates></LineString>"
                                        "</Placemark></kml>")));
    ASSERT_EQ(tabPerf.size(), 1u);
    // The name "Trace" is no date, so the date is taken from the description.
    EXPECT_EQ(tabPerf[0].DatePerf, DateHeure(2008, 5, 17, 10, 20, 30));
    ASSERT_TRUE(lire(2, ecrire("n.kml", "<kml><Placemark><LineString><coordinates>1,2 3,4"
                                        "</coordinates></LineString></Placemark></kml>")));
    EXPECT_FALSE(tabPerf[0].DatePerf.isValid());
    // "1,2 3,4" holds two tuples split by a blank, each stored latitude first. 314086 is the
    // running distance the reader computes for that single step.
    EXPECT_EQ(rangs(tabPerf[0].tabGPS),
              (Rangs{{200000, 100000, 0, 0}, {400000, 300000, 0, 314086}}));
}

TEST_F(Import, Windows1252TxtWithNamedAndNoneWaypoints) {
    ASSERT_TRUE(lire(1, fixtureFichier("windows1252.txt")));
    ASSERT_EQ(tabPerf.size(), 1u);
    const Performance& p = tabPerf[0];
    // The fixture's VitMax comes back as raw 455000, and a waypoint named NONE gets an empty name.
    EXPECT_EQ(p.VitMax, Currency::fromRaw(455000));
    EXPECT_EQ(rangs(p.tabWP), (Rangs{{4520000, 560000, 3, 0, 2}, {4530000, 570000, 9, 0, 7}}));
    EXPECT_EQ(p.NomsWP, (QStringList{QString::fromUtf8("Sommet été"), ""}));
}

TEST_F(Import, TxtEntriesOfTheSameDateReadTheirOwnSections) {
    ASSERT_TRUE(lire(1, ecrire("memes.txt", "[TP]\r\n1=2008-05-17:10:20:30\r\n"
                                            "2=2008-05-17:10:20:30\r\n"
                                            "[2008-05-17:10:20:30]\r\n"
                                            "Location=2008-05-17:10:20:30,100,1000,\r\n1=1,2\r\n"
                                            "[2008-05-17:10:20:30]\r\n"
                                            "Location=2008-05-17:10:20:30,200,3000,\r\n"
                                            "1=3,4\r\n2=5,6\r\n")));
    // Both index entries name the same date. Each takes the next section with that header in order
    // rather than the first one twice: 100 and 1000 with one point, then 200 and 3000 with two
    // points.
    ASSERT_EQ(tabPerf.size(), 2u);
    EXPECT_EQ(tabPerf[0].Temps, 100);
    EXPECT_EQ(rangs(tabPerf[0].tabGPS), (Rangs{{1, 2, 0, 0}}));
    EXPECT_EQ(tabPerf[1].Temps, 200);
    EXPECT_EQ(tabPerf[1].Distance, 3000);
    EXPECT_EQ(rangs(tabPerf[1].tabGPS), (Rangs{{3, 4, 0, 0}, {5, 6, 0, 0}}));
}

TEST_F(Import, TxtWithALetterWhoseCapitalIsLonger) {
    // "Straße" in Windows-1252: upper-casing the whole text would lengthen it.
    ASSERT_TRUE(lire(1, ecrire("strasse.txt", "[TP]\r\n1=2008-05-17:10:20:30\r\n"
                                              "[2008-05-17:10:20:30]\r\n"
                                              "Location=2008-05-17:10:20:30,11856,5000,\r\n"
                                              "SPEED=45\r\n1=4512345,550000\r\n"
                                              "[Location]\r\n1=Stra\xDF"
                                              "e,0,3,4520000,560000\r\n")));
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(tabPerf[0].Temps, 11856);
    EXPECT_EQ(tabPerf[0].Distance, 5000);
    EXPECT_EQ(tabPerf[0].VitMax, Currency::fromInt(45));
    EXPECT_EQ(rangs(tabPerf[0].tabGPS), (Rangs{{4512345, 550000, 0, 0}}));
    // The waypoint line gives its name, 0, then 3 into column 3, then the two coordinates, and is
    // numbered 1.
    EXPECT_EQ(rangs(tabPerf[0].tabWP), (Rangs{{4520000, 560000, 3, 0, 1}}));
    EXPECT_EQ(tabPerf[0].NomsWP, QStringList{QString::fromUtf8("Straße")});
}

TEST_F(Import, CsvOfOtherShapes) {
    // Header in any case, blank lines, LF alone, ";" between elements, no final comma.
    ASSERT_TRUE(lire(4, ecrire("a.csv", "longtitude, latitude,\n5.5, 45.1,\n\n\n-1,-2,;3,4")));
    // In each element the first value is the longitude: "5.5, 45.1" gives {4510000, 550000} and
    // "-1,-2" gives {-200000, -100000}.
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(rangs(tabPerf[0].tabGPS),
              (Rangs{{4510000, 550000, 0, 0}, {-200000, -100000, 0, 0}, {400000, 300000, 0, 0}}));
}

// --- Wait panel and Stop ---

TEST_F(Import, KmlProgressThenStopLeavesTheListAsItWas) {
    const QString chemin = fixtureFichier("one_line.kml");
    ASSERT_TRUE(lire(2, chemin));
    EXPECT_EQ(progress.titles(), QStringList{"Décodage du fichier KML"});
    // One info per point, counted against the four points of the file.
    EXPECT_EQ(progress.infos(), (QStringList{"1/4", "2/4", "3/4", "4/4"}));
    // The values run 0, then 1 to 4 one per point, then -1, and max is the point count.
    EXPECT_EQ(progress.values(), (std::vector<int32_t>{0, 1, 2, 3, 4, -1}));
    EXPECT_EQ(progress.max(), 4);

    listePrecedente();
    // The recorder's step count carries on from the first reading, hence the 4 added.
    progress.pressStopAtStep(4 + 2); // the second point of this second reading
    EXPECT_FALSE(lire(2, chemin));
    // A stopped reading returns false, leaves the list as it was, closes the panel and shows no
    // message: Stop is not an error.
    EXPECT_TRUE(listeInchangee());
    EXPECT_FALSE(progress.open());
    EXPECT_TRUE(messages.empty());
}

TEST_F(Import, GpxStopInTheSecondTrackEndsTheWholeImport) {
    const QString chemin = ecrire("s.gpx", "<gpx><trk><trkseg><trkpt lat='1' lon='2'/>"
                                           "<trkpt lat='1' lon='3'/></trkseg></trk><trk><trkseg>"
                                           "<trkpt lat='1' lon='2'/><trkpt lat='1' lon='3'/>"
                                           "</trkseg></trk></gpx>");
    listePrecedente();
    // Each track holds two points, so step 3 falls in the second track. Stopping there also drops
    // the first track's performance, which was already read.
    progress.pressStopAtStep(3);
    EXPECT_FALSE(lire(3, chemin));
    EXPECT_TRUE(listeInchangee());
    // One wait panel is opened for each track.
    EXPECT_EQ(progress.titles(),
              (QStringList{"Décodage du fichier GPX", "Décodage du fichier GPX"}));
    EXPECT_FALSE(progress.open());
}

// --- Bad input ---

TEST_F(Import, FailuresShowTheMessageAndKeepTheList) {
    const struct {
        int format;
        QByteArray contenu;
        const char* message;
    } cas[] = {
        {3, "<gpx><trk><name>x</name><trkseg><trkpt lat='1' lon='2'/>",
         "ERR-001.109 (5) Fichier XML incorrect ou incomplet à la ligne 1, colonne 56 dans "
         "Feuille frmMain.DecodeData (ligne 20)"},
        {3, "<gpx><trk><trkseg><trkpt lat='95000' lon='2'/></trkseg></trk></gpx>",
         "ERR-001.109 (6) Dépassement de capacité dans Feuille frmMain.DecodeData (ligne 30)"},
        {3, "<gpx><trk><trkseg><trkpt lat='abc' lon='2'/></trkseg></trk></gpx>",
         "ERR-001.109 (13) Type incompatible dans Feuille frmMain.DecodeData (ligne 30)"},
        {3, "<gpx><trk><trkseg><trkpt lon='2'/></trkseg></trk></gpx>",
         "ERR-001.109 (13) Type incompatible dans Feuille frmMain.DecodeData (ligne 30)"},
        // A file broken off inside <ele>: the altitude read before the break
        // is refused before the file is.
        {3, "<gpx><trk><trkseg><trkpt lat='1' lon='2'><ele>haut<!-- coup",
         "ERR-001.109 (13) Type incompatible dans Feuille frmMain.DecodeData (ligne 30)"},
        {3, "<gpx><trk><trkseg><trkpt lat='1' lon='2'><ele>12<!-- coup",
         "ERR-001.109 (5) Fichier XML incorrect ou incomplet à la ligne 1, colonne 57 dans "
         "Feuille frmMain.DecodeData (ligne 20)"},
        // Broken off inside an element within <time>: the position is the one
        // the XML reader gives once the elements open in <time> have each
        // given up in turn.
        {3, "<gpx><trk><trkseg><trkpt lat='1' lon='2'><time><b>x<!-- coup\n<",
         "ERR-001.109 (5) Fichier XML incorrect ou incomplet à la ligne 1, colonne 0 dans "
         "Feuille frmMain.DecodeData (ligne 20)"},
        {2, "<kml><Placemark><LineString><coordinates>1,2 x,y</coordinates>",
         "ERR-001.109 (13) Type incompatible dans Feuille frmMain.DecodeData (ligne 30)"},
        {4, "5.5, 45.1,\nbonjour\n",
         "ERR-001.109 (13) Type incompatible dans Feuille frmMain.DecodeData (ligne 20)"},
        {1, "[TP]\n1=2008-05-17:10:20:30\n[2008-05-17:10:20:30]\n1=45,6\n2=47\n",
         "ERR-001.109 (13) Type incompatible dans Feuille frmMain.DecodeData (ligne 50)"},
        {1, "[TP]\n1=2008-05-17:10:20:30\n[2008-05-17:10:20:30]\nSPEED=vite\n",
         "ERR-001.109 (13) Type incompatible dans Feuille frmMain.DecodeData (ligne 40)"},
        {3, "", nullptr},
        {2, QByteArray("\x00\x01\xFF\xFE\x89PNG\r\n", 10), nullptr},
    };
    // Each case restores the list and clears the recorder first, so the one message counted
    // belongs to this reading. ecrire reuses the name "mauvais" and replaces its content.
    for (const auto& c : cas) {
        listePrecedente();
        messages.clear();
        EXPECT_FALSE(lire(c.format, ecrire("mauvais", c.contenu))) << c.contenu.toStdString();
        EXPECT_TRUE(listeInchangee());
        ASSERT_EQ(messages.count(), 1) << c.contenu.toStdString();
        EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
        // For the empty and the binary inputs only the start of the XML error is checked, not its
        // position.
        if (c.message)
            EXPECT_EQ(messages.last().text.toStdString(), c.message);
        else
            EXPECT_TRUE(messages.last().text.startsWith("ERR-001.109 (5) Fichier XML incorrect"));
        // The panel is closed even when the reading fails.
        EXPECT_FALSE(progress.open());
    }
}

TEST_F(Import, MissingFileAndUnknownFormat) {
    listePrecedente();
    // A missing file gives a Critical error message.
    EXPECT_FALSE(lire(1, dossier.filePath("absent.txt")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              "ERR-001.109 (53) Fichier introuvable dans Feuille frmMain.DecodeData (ligne 10)");
    // An unknown format number gives a Warning with another code instead, and the list is still
    // untouched after both readings.
    EXPECT_FALSE(lire(7, fixtureFichier("one_line.kml")));
    EXPECT_EQ(messages.last().text, "ERR-001.118 Type d'import [7]introuvable");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_TRUE(listeInchangee());
}

TEST_F(Import, OnlyPlainFilesAreOpened) {
    const QString fifo = dossier.filePath("fifo.gpx");
    // mkfifo comes from sys/stat.h, so this test needs a POSIX system. Mode 0600 lets only the
    // owner read and write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString lien = dossier.filePath("lien.kml");
    ASSERT_TRUE(QFile::link(fixtureFichier("one_line.kml"), lien));
    const QString dossierGpx = dossier.filePath("dossier.gpx");
    ASSERT_TRUE(QDir().mkdir(dossierGpx));
    const struct {
        QString chemin;
        const char* message; // nullptr: read
    } cas[] = {
        {fifo,
         "ERR-001.109 (75) %1 n'est pas un fichier dans Feuille frmMain.DecodeData (ligne 10)"},
        {"/dev/zero",
         "ERR-001.109 (75) %1 n'est pas un fichier dans Feuille frmMain.DecodeData (ligne 10)"},
        {dossierGpx,
         "ERR-001.109 (75) %1 n'est pas un fichier dans Feuille frmMain.DecodeData (ligne 10)"},
        {lien, nullptr},
    };
    for (int format : {1, 2, 3, 4}) {
        for (const auto& c : cas) {
            listePrecedente();
            messages.clear();
            // The link points at a KML fixture, so it is always read as format 2. The FIFO,
            // /dev/zero and the directory named ".gpx" are tried under every format and give the
            // same message, with their path filling %1.
            const bool lu = lire(format == 2 || !c.message ? 2 : format, c.chemin);
            if (!c.message) {
                EXPECT_TRUE(lu) << messages.texts().toStdString();
                ASSERT_EQ(tabPerf.size(), 1u);
                // Following the link reads the four points of one_line.kml.
                EXPECT_EQ(tabPerf[0].NbPoints, 4);
                continue;
            }
            EXPECT_FALSE(lu);
            EXPECT_TRUE(listeInchangee());
            ASSERT_EQ(messages.count(), 1) << c.chemin.toStdString();
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message).arg(c.chemin));
            EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
        }
    }
}

TEST_F(Import, FilesLargerThanTheLimitAreRefusedUnread) {
    // Sparse files: their size is past the limit, their blocks take no room.
    constexpr qint64 Mo = 1024 * 1024;
    const struct {
        int format;
        qint64 taille;
        const char* limite;
    } cas[] = {{1, 128 * Mo + 1, "128"},
               {2, 256 * Mo + 1, "256"},
               {3, 512 * Mo + 1, "512"},
               {4, 256 * Mo + 1, "256"},
               {3, 2048 * Mo, "512"}};
    // The limits per format are TXT 128, KML 256, GPX 512 and CSV 256 Mo. One byte past each limit
    // is refused, as is a 2048 Mo GPX, and the message names the limit.
    for (const auto& c : cas) {
        const QString chemin = dossier.filePath("enorme");
        {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Growing the file with resize writes no data.
            ASSERT_TRUE(f.resize(c.taille));
        }
        listePrecedente();
        messages.clear();
        EXPECT_FALSE(lire(c.format, chemin));
        EXPECT_TRUE(listeInchangee());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, "ERR-001.109 (7) " + chemin +
                                            " : fichier trop volumineux (plus de " + c.limite +
                                            " Mo) dans Feuille frmMain.DecodeData (ligne 10)");
    }
}

TEST_F(Import, XmlReadInBlocksWhateverItsEncoding) {
    // Past the first blocks: a Windows-1252 name, and a UTF-8 letter whose
    // bytes are cut between two blocks.
    const QByteArray remplissage = "<!--" + QByteArray(70000, ' ') + "-->";
    const QByteArray corps = "<gpx>" + remplissage +
                             "<trk><trkseg><trkpt lat='1' lon='2'/>"
                             "</trkseg></trk><wpt lat='3' lon='4'><name>Cr\xEAte \x80</name>"
                             "</wpt></gpx>";
    ASSERT_TRUE(
        lire(3, ecrire("ansi.gpx", "<?xml version='1.0' encoding='windows-1252'?>\n" + corps)));
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(tabPerf[0].NomsWP, QStringList{QString::fromUtf8("Crête €")});

    // Shortening the padding by 0 to 3 bytes slides the name, so each cut inside its first
    // multibyte sequence is tried in turn.
    for (int decalage = 0; decalage < 4; ++decalage) {
        // No encoding declaration here, so the bytes are read as UTF-8.
        QByteArray utf8 = "<gpx><!--" + QByteArray(65496 - decalage, ' ') +
                          "--><wpt lat='3' "
                          "lon='4'><name>\xF0\x9F\x9A\xB2\xC3\xA9</name></wpt>"
                          "<trk><trkseg><trkpt lat='1' lon='2'/></trkseg></trk></gpx>";
        ASSERT_TRUE(lire(3, ecrire("utf8.gpx", utf8))) << messages.texts().toStdString();
        ASSERT_EQ(tabPerf.size(), 1u);
        EXPECT_EQ(tabPerf[0].NomsWP, QStringList{QString::fromUtf8("\xF0\x9F\x9A\xB2\xC3\xA9")})
            << decalage;
    }

    // UTF-8 with its mark but a stray byte: read as UTF-8, the stray byte replaced.
    ASSERT_TRUE(lire(3, ecrire("marque.gpx", "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>"
                                             "<gpx><trk><trkseg><trkpt lat='1' lon='2'/></trkseg>"
                                             "</trk><wpt lat='3' lon='4'><name>\xC3\xA9t\xE9"
                                             "</name></wpt></gpx>")))
        << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 1u);
    // The valid two-byte sequence decodes normally, and only the lone high byte becomes the
    // replacement character instead of the whole file being read as windows-1252.
    EXPECT_EQ(tabPerf[0].NomsWP, QStringList{QString::fromUtf8("\xC3\xA9t\xEF\xBF\xBD")});
}

TEST_F(Import, KmlCoordinatesSplitByCommentsAndCdata) {
    // One comment splits "45.01". A CDATA section holds "5.5,45.02" and the ",120" after it
    // completes the same tuple; the pieces join into one tuple each.
    ASSERT_TRUE(lire(2, ecrire("coupe.kml", "<kml><Placemark><LineString><coordinates>\n"
                                            "5.5,45 5.5,<!-- deux -->45.01\n"
                                            "<![CDATA[5.5,45.02]]>,120\n5.5,<!---->45.03"
                                            "</coordinates></LineString></Placemark></kml>")))
        << messages.texts().toStdString();
    ASSERT_EQ(tabPerf.size(), 1u);
    // One tuple has an altitude: the others, without, take it.
    EXPECT_EQ(rangs(tabPerf[0].tabGPS), (Rangs{{4500000, 550000, 120, 0},
                                               {4501000, 550000, 120, 1111},
                                               {4502000, 550000, 120, 2222},
                                               {4503000, 550000, 120, 3333}}));
}

TEST_F(Import, FilesWithoutPerformanceAreReportedAndKeepTheList) {
    const struct {
        int format;
        QByteArray contenu;
    } cas[] = {
        {1, ""},
        {1, QByteArray("\x00\x01[\xFF]\n=\x80", 9)},
        {1, "[Location]\n1=Col,0,3,4520000,560000\n"}, // waypoints without their [TP]
        {2, "<kml><Placemark><name>Col</name><Point><coordinates>5.5,45</coordinates></Point>"
            "</Placemark></kml>"},
        {3, "<gpx><trk><name>vide</name><trkseg></trkseg></trk></gpx>"},
        // Of another format by their content, with none there either.
        {2, "<gpx><trk><name>vide</name><trkseg></trkseg></trk></gpx>"},
        {FormatAuto, "<gpx><trk><name>vide</name><trkseg></trkseg></trk></gpx>"},
        {4, ""},
        {4, " Longtitude, Latitude,\r\n\r\n"},
    };
    // Every case gives the single Warning "Aucune performance dans ce fichier". No waypoints are
    // left in env, even for the KML whose only placemark is a Point.
    for (const auto& c : cas) {
        listePrecedente();
        messages.clear();
        EXPECT_FALSE(lire(c.format, ecrire("vide", c.contenu))) << c.contenu.toStdString();
        EXPECT_TRUE(listeInchangee());
        ASSERT_EQ(messages.count(), 1) << c.contenu.toStdString();
        EXPECT_EQ(messages.last().text, "Aucune performance dans ce fichier");
        EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        EXPECT_EQ(env.waypoints.rows(), 0);
    }
}

// A file refused by the chosen format's reader is read as the format its
// content shows (a GPX chosen as TXT gave « Aucune performance dans ce
// fichier »); FormatAuto reads every file by its content alone.
TEST_F(Import, AFileOfAnotherFormatIsReadAsTheFormatItIs) {
    QFile fit(QStringLiteral(STRIVON_TEST_FIXTURES "/trackfiles/fit/course.fit"));
    ASSERT_TRUE(fit.open(QIODevice::ReadOnly));
    const QByteArray octetsFit = fit.readAll();
    QFile tcx(QStringLiteral(STRIVON_TEST_FIXTURES "/trackfiles/tcx/deux_tours.tcx"));
    ASSERT_TRUE(tcx.open(QIODevice::ReadOnly));
    const QByteArray octetsTcx = tcx.readAll();
    const QByteArray gpx = "<gpx><trk><trkseg><trkpt lat='1' lon='2'/><trkpt lat='1' lon='3'/>"
                           "</trkseg></trk></gpx>";
    const QByteArray kml = "<kml><Placemark><LineString><coordinates>2,1\n3,1\n4,1"
                           "</coordinates></LineString></Placemark></kml>";
    const QByteArray txt = "[TP]\r\n1=2008-05-17:10:20:30\r\n2=NONE\r\n"
                           "[2008-05-17:10:20:30]\r\nLocation=2008-05-17:10:20:30,1,2,\r\n"
                           "1=100000,200000\r\n";
    const QByteArray csv = "2.0, 1.0,\n3.0, 1.0,\n4.0, 1.0,\n5.0, 1.0,\n";
    const struct {
        int choisi;
        QByteArray contenu;
        int points; // those of the format the content is
    } cas[] = {
        {FormatTXT, gpx, 2},       {FormatKML, gpx, 2},        {FormatCSV, gpx, 2},
        {FormatGPX, kml, 3},       {FormatTCX, kml, 3},        {FormatGPX, txt, 1},
        {FormatCSV, txt, 1},       {FormatTXT, csv, 4},        {FormatGPX, octetsFit, 9},
        {FormatTXT, octetsFit, 9}, {FormatKML, octetsTcx, 3},  {FormatFIT, octetsTcx, 3},
        {FormatAuto, gpx, 2},      {FormatAuto, kml, 3},       {FormatAuto, txt, 1},
        {FormatAuto, csv, 4},      {FormatAuto, octetsFit, 9}, {FormatAuto, octetsTcx, 3},
    };
    // Every content is written under the same ".dat" name, so the extension decides nothing. When
    // the chosen reader refuses a file, it is read as the format its content shows, with no
    // message left behind.
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.choisi) + ' ' + c.contenu.left(30).toStdString());
        listePrecedente();
        messages.clear();
        ASSERT_TRUE(lire(c.choisi, ecrire("fichier.dat", c.contenu)))
            << messages.texts().toStdString();
        ASSERT_EQ(tabPerf.size(), 1u);
        EXPECT_EQ(tabPerf[0].NbPoints, c.points);
        EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    }

    // Refused by both: a file of no format keeps the chosen reader's reason,
    // a damaged FIT that of the FIT reader.
    listePrecedente();
    messages.clear();
    // A file that is no format at all keeps the chosen TXT reader's message.
    EXPECT_FALSE(lire(FormatTXT, ecrire("rien.txt", "bonjour\n")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Aucune performance dans ce fichier");
    QByteArray abime = octetsFit;
    // XOR flips bits in one byte of the FIT data. Chosen as GPX, the file is still handled as FIT,
    // and the FIT reader's damage message is the one reported.
    abime[20] = char(abime[20] ^ 0x55);
    messages.clear();
    EXPECT_FALSE(lire(FormatGPX, ecrire("abime.gpx", abime)));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.060 Fichier FIT endommagé"))
        << messages.texts().toStdString();
    EXPECT_TRUE(listeInchangee());

    // A missing file, by content: the readers' message.
    messages.clear();
    // A missing file read by content gives the same message as a missing file read as TXT.
    EXPECT_FALSE(lire(FormatAuto, dossier.filePath("absent")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              "ERR-001.109 (53) Fichier introuvable dans Feuille frmMain.DecodeData (ligne 10)");
}

TEST_F(Import, GpxOfWaypointsOnlyGivesItsWaypoints) {
    listePrecedente();
    // A GPX with waypoints and no track returns false without any message. Its waypoints stay in
    // env.waypoints, numbered 1 and 2 with -3.5 stored as -350000, and their trimmed names stay in
    // env.nomsWaypoints.
    EXPECT_FALSE(lire(3, ecrire("wp.gpx", "<gpx version=\"1.1\"><wpt lat=\"1\" lon=\"2\"/>"
                                          "<wpt lat=\"-3.5\" lon=\"4\"><name> Col </name></wpt>"
                                          "</gpx>")));
    EXPECT_TRUE(listeInchangee());
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(rangs(env.waypoints), (Rangs{{100000, 200000, 0, 0, 1}, {-350000, 400000, 0, 0, 2}}));
    EXPECT_EQ(env.nomsWaypoints, (QStringList{"", "Col"}));

    // The next reading starts without them.
    ASSERT_TRUE(lire(2, fixtureFichier("one_line.kml")));
    // The next reading starts with no waypoints and no names left in env.
    EXPECT_EQ(env.waypoints.rows(), 0);
    EXPECT_TRUE(env.nomsWaypoints.isEmpty());
}

TEST_F(Import, HugeLinesAreRefusedWithoutHarm) {
    listePrecedente();
    // Ten million digits make one number, which gives the overflow message and leaves the list as
    // it was.
    EXPECT_FALSE(lire(4, ecrire("long.csv", QByteArray(10 * 1024 * 1024, '7') + ", 1,")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.109 (6) Dépassement de capacité"));
    EXPECT_TRUE(listeInchangee());

    // A 10 MB value in a TXT file is cut, then refused as not a number.
    messages.clear();
    EXPECT_FALSE(
        lire(1, ecrire("long.txt", "[TP]\n1=2008-05-17:10:20:30\n[2008-05-17:10:20:30]\n1=" +
                                       QByteArray(10 * 1024 * 1024, '7') + "\n")));
    // Exactly one message, though its text is not fixed here.
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(Import, AMillionPointKml) {
    QByteArray kml = "<kml><Placemark><name>2008-05-17:10:20:30</name><LineString><coordinates>\n";
    const int n = 1000000;
    // Each line such as "5.5,45.00,100\n" takes 14 bytes, so 24 per point leaves room and the
    // million appends need no regrowth.
    kml.reserve(n * 24 + 200);
    for (int i = 0; i < n; ++i)
        kml += "5.5," + QByteArray::number(45 + (i % 2) * 0.01, 'f', 2) + ",100\n";
    kml += "</coordinates></LineString></Placemark></kml>";
    ASSERT_TRUE(lire(2, ecrire("grand.kml", kml)));
    ASSERT_EQ(tabPerf.size(), 1u);
    EXPECT_EQ(tabPerf[0].NbPoints, n);
    EXPECT_EQ(tabPerf[0].Distance, 1111 * (n - 1));
    EXPECT_LE(progress.steps(), 1000) << "the wait panel is not redrawn for every point";
    // The last info still shows the full count, even though the intermediate updates are thinned
    // out.
    EXPECT_EQ(progress.lastInfo(), "1000000/1000000");
}
