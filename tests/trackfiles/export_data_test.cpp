/*
 * Tests that ExportData turns a performance, or the rows of a grid, into text in four formats:
 * format 1 is a sectioned TXT, 2 is KML, 3 is GPX and 4 is CSV. The result is returned when the
 * path is empty, written to the path when one is given, or written where the save dialog points
 * when the second argument is true. The fixture points env at its own performance, import folder
 * and message recorder, and fixes the export moment so the output can be compared byte for byte.
 * Grid exports use env.grille and the last two flags; a final test checks NomPreformate, which
 * builds the dialog's default file name.
 */
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "trackfiles/export_data.h"
#include "trackfiles/preformat_name.h"

#include "scripted_dialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
// 17 May 2008 10:20:30, 00:19:45 6', 5 km, 45.67 km/h at most; a point at
// 45.12345 N 5.5 E 210 m and one at 0.5 S 5.0001 W 3 m below the sea; waypoint
// number 12, value 7.
Performance exempleExport() {
    Performance p;
    p.DatePerf = DateHeure(2008, 5, 17, 10, 20, 30);
    // Tenths of a second: 19 min 45.6 s is 1185.6 s, which is 11856.
    p.Temps = 11856;
    p.Distance = 5000;
    // Hundredths of km/h, so 45.67 km/h; the TXT export prints it raw as SPEED=4567.
    p.VitMax = Currency::fromInt(4567);
    p.tabGPS.setRows(2);
    // Each row is latitude, longitude and altitude, with degrees in hundred-thousandths: 4512345
    // is 45.12345 and -500010 is -5.00010.
    const int32_t points[2][3] = {{4512345, 550000, 210}, {-50000, -500010, -3}};
    for (int i = 1; i <= 2; ++i)
        for (int c = 1; c <= 3; ++c)
            p.tabGPS.setValue(c, i, points[i - 1][c - 1]);
    p.NbPoints = 2;
    p.tabWP.setRows(1);
    // Waypoint columns: 1 latitude, 2 longitude, 3 value, 5 number. The TXT export pads the number
    // to three digits, "012".
    p.tabWP.setValue(1, 1, 4520000);
    p.tabWP.setValue(2, 1, 560000);
    p.tabWP.setValue(3, 1, 7);
    p.tabWP.setValue(5, 1, 12);
    p.NbWayPoints = 1;
    // One name per waypoint, kept in step with NbWayPoints.
    p.NomsWP = {QString()};
    return p;
}

// Ends every line with CRLF, the last one included, because each export ends its final line that
// way.
QByteArray lignes(std::initializer_list<const char*> texte) {
    QByteArray out;
    for (const char* l : texte)
        out += QByteArray(l) + "\r\n";
    return out;
}

struct Export : ::testing::Test {
    MessagesRecorder messages;
    // Declared after messages because env takes a reference to it in its initialiser.
    ExportEnv env{messages};
    Performance perf = exempleExport();
    QString cheminImport = QStringLiteral("/nulle/part/");
    QTemporaryDir dossier;

    void SetUp() override {
        // env holds pointers into the fixture, so perf and cheminImport must outlive every
        // ExportData call in a test.
        env.perfCourante = &perf;
        env.cheminImport = &cheminImport;
        // Fixed so that the [Date] line reads 2009-01-02-03:04:05 in every run.
        env.moment = DateHeure(2009, 1, 2, 3, 4, 5);
    }
    QByteArray texte(int format) {
        // No dialog and an empty path: the text is returned and no file is touched.
        const auto t = ExportData(format, false, {}, false, false, env);
        EXPECT_TRUE(t.has_value()) << messages.texts().toStdString();
        // An empty result makes the comparison that follows fail visibly, instead of the test
        // crashing on value().
        return t.value_or(QByteArray());
    }
    QByteArray lire(const QString& chemin) {
        QFile f(chemin);
        // A marker that tells a missing file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
};
} // namespace

TEST_F(Export, TxtOfTheShownPerformance) {
    // TXT layout: [Date] holds the export moment, [TP] lists performance dates up to NONE, then
    // each date has its own section with time, distance, optional SPEED, points without altitude,
    // and an optional [Location] block.
    EXPECT_EQ(
        texte(1),
        lignes({"[Date]", "1=2009-01-02-03:04:05", "[TP]", "1=2008-05-17:10:20:30", "2=NONE",
                "[2008-05-17:10:20:30]", "Location=2008-05-17:10:20:30,11856,5000,", "SPEED=4567",
                "1=4512345,550000", "2=-50000,-500010", "[Location]", "1=012,0,7,4520000,560000"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Export, TxtWithoutSpeedOrWaypointsHasNeitherLine) {
    // A zero Currency drops the SPEED line, and zero waypoint rows drop the [Location] block.
    perf.VitMax = Currency();
    perf.tabWP.setRows(0);
    perf.NbWayPoints = 0;
    const QByteArray t = texte(1);
    EXPECT_FALSE(t.contains("SPEED"));
    EXPECT_FALSE(t.contains("[Location]"));
    EXPECT_TRUE(t.endsWith("2=-50000,-500010\r\n"));
}

TEST_F(Export, KmlGpxAndCsvLayoutsWithPointsWhateverTheLocale) {
    // Decimals always use a dot. KML writes longitude, latitude, altitude with five decimals, each
    // point on a line of its own.
    EXPECT_EQ(
        texte(2),
        lignes({"<kml xmlns=\"http://earth.google.com/kml/2.0\">",
                "   <Folder>",
                "      <name>2008-05-17:10:20:30</name>",
                "      <open>1</open>",
                "      <Placemark>",
                "         <description>2008-05-17:10:20:30</description>",
                "         <name>2008-05-17:10:20:30</name>",
                "         <styleUrl>root://styleMaps#default+nicon=0x467+hicon=0x477</styleUrl>",
                "         <Style>",
                "            <LineStyle id=\"khLineStyle989\">",
                "               <color>7f0000ff</color>",
                "               <width>3</width>",
                "            </LineStyle>",
                "         </Style>",
                "         <LineString>",
                "            <tessellate>1</tessellate>",
                "            <coordinates>",
                "5.50000,45.12345,210",
                "-5.00010,-0.50000,-3",
                "            </coordinates>",
                "         </LineString>",
                "      </Placemark>",
                "   </Folder>",
                "</kml>"}));
    // GPX puts the longitude attribute's value followed by a space, and the altitude in ele.
    EXPECT_EQ(texte(3),
              lignes({"<?xml version=\"1.0\"?>",
                      "<gpx version=\"1.0\" creator=\"VELA Software\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/0\" "
                      "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 "
                      "http://www.topografix.com/GPX/1/0/gpx.xsd\">",
                      "<trk>", "<name>2008-05-17:10:20:30</name>", "<trkseg>",
                      "<trkpt lat=\"45.12345\" lon=\"5.50000 \">", "<ele>210</ele></trkpt>",
                      "<trkpt lat=\"-0.50000\" lon=\"-5.00010 \">", "<ele>-3</ele></trkpt>",
                      "</trkseg>", "</trk>", "</gpx>"}));
    // CSV keeps longitude and latitude only, each followed by a comma.
    EXPECT_EQ(texte(4),
              lignes({" Longtitude, Latitude,", "5.50000, 45.12345,", "-5.00010, -0.50000,"}));
}

TEST_F(Export, WritingAddsOneCrLfAndSetsTheImportFolder) {
    const QString chemin = dossier.filePath("trace.csv");
    // A written file gets one more CRLF than the returned text, which is the empty last entry
    // here.
    ASSERT_TRUE(ExportData(4, false, chemin, false, false, env));
    EXPECT_EQ(lire(chemin),
              lignes({" Longtitude, Latitude,", "5.50000, 45.12345,", "-5.00010, -0.50000,", ""}));
    // After a write, the import folder becomes the file's folder with a trailing slash.
    EXPECT_EQ(cheminImport, dossier.path() + '/');

    // An existing file is replaced.
    ASSERT_TRUE(ExportData(4, false, chemin, false, false, env));
    EXPECT_TRUE(lire(chemin).startsWith(" Longtitude"));
    // A single header shows the file was replaced, not appended to.
    EXPECT_EQ(lire(chemin).count("Longtitude"), 1);
}

TEST_F(Export, SaveDialogOfTheFormatThenWriteOrCancel) {
    DialogueScripte dialogue;
    env.dialogue = &dialogue;
    // Only a performance from the main list gets a default name from nomPreformate.
    env.perfDepuisListe = true;
    env.nomPreformate = [] { return QStringLiteral("2008-05-17_Velo"); };
    dialogue.reponse = dossier.filePath("sortie.gpx");
    ASSERT_TRUE(ExportData(3, true, {}, false, false, env));
    EXPECT_TRUE(dialogue.enregistrement);
    // The filter follows the format, in "label|pattern|" form; the flags value is checked as the
    // code passes it.
    EXPECT_EQ(dialogue.vuFilter, "Fichier GPX (*.gpx)|*.gpx|");
    EXPECT_EQ(dialogue.vuFlags, 2);
    // The dialog opens in the current import folder.
    EXPECT_EQ(dialogue.vuInitDir, "/nulle/part/");
    EXPECT_EQ(dialogue.vuFileName, "2008-05-17_Velo");
    EXPECT_TRUE(lire(dialogue.reponse).startsWith("<?xml version=\"1.0\"?>\r\n"));
    EXPECT_EQ(cheminImport, dossier.path() + '/');

    // Not from the main list: no default name. Cancelled: nothing written.
    env.perfDepuisListe = false;
    dialogue.confirmer = false;
    dialogue.reponse = dossier.filePath("annule.kml");
    // Cancelling returns no value, writes nothing and raises no message.
    EXPECT_FALSE(ExportData(2, true, {}, false, false, env));
    EXPECT_EQ(dialogue.vuFileName, "");
    EXPECT_EQ(dialogue.vuFilter, "Fichier KML (*.kml)|*.kml|");
    EXPECT_FALSE(QFile::exists(dialogue.reponse));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Export, UnknownFormatAndUnwritableFilesAreReported) {
    const QString chemin = dossier.filePath("trace.txt");
    // Format 5 matches no format: one warning and no file.
    EXPECT_FALSE(ExportData(5, false, chemin, false, false, env));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "ERR-001.117 Type d'export [5]introuvable");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_FALSE(QFile::exists(chemin));

    messages.clear();
    // A missing parent folder makes opening fail: one critical message, and cheminImport stays
    // unchanged.
    EXPECT_FALSE(ExportData(1, false, dossier.filePath("absent/trace.txt"), false, false, env));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              "ERR-001.110 (75) Erreur d'accès au chemin/fichier dans Feuille "
              "frmMain.ExportData (ligne 40)");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    EXPECT_EQ(cheminImport, "/nulle/part/") << "the import folder changes only after a write";

    // A read-only file keeps its content (root may write anywhere: not checked then).
    if (geteuid() == 0)
        return;
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ancien");
    }
    // Owner read only, so the export cannot open it for writing.
    QFile::setPermissions(chemin, QFile::ReadOwner);
    messages.clear();
    EXPECT_FALSE(ExportData(1, false, chemin, false, false, env));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(lire(chemin), "ancien");
}

TEST_F(Export, APerformanceWithoutDateHasAnEmptyNameOrADashInTxt) {
    // Read from a file that gave no date: KML and GPX name it with nothing,
    // TXT with "-" (its [TP] list ends at the first entry that is no date
    // but "-"); all read back as no date.
    perf.DatePerf = QDateTime();
    const std::optional<QByteArray> kml = ExportData(2, false, {}, false, false, env);
    ASSERT_TRUE(kml);
    EXPECT_TRUE(kml->contains("      <name></name>\r\n")) << kml->toStdString();
    const std::optional<QByteArray> gpx = ExportData(3, false, {}, false, false, env);
    ASSERT_TRUE(gpx);
    EXPECT_TRUE(gpx->contains("<trk>\r\n<name></name>\r\n")) << gpx->toStdString();
    const std::optional<QByteArray> txt = ExportData(1, false, {}, false, false, env);
    ASSERT_TRUE(txt);
    // The dash is both the [TP] entry and the section name, so the list still ends with NONE as
    // its second entry.
    EXPECT_TRUE(txt->contains("[TP]\r\n1=-\r\n2=NONE\r\n[-]\r\nLocation=-,")) << txt->toStdString();
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

// --- Exports of the main list's rows ---

namespace {
// Builds a grid row as stored text: date, time, distance, max speed, points, waypoints.
LigneGrille ligne(QDateTime date, const char* temps, const char* distance, const char* vitMax,
                  const char* gps, const char* waypoint = "") {
    return {std::move(date),
            QString::fromLatin1(temps),
            QString::fromLatin1(distance),
            QString::fromLatin1(vitMax),
            QString::fromLatin1(gps),
            QString::fromLatin1(waypoint)};
}
} // namespace

TEST_F(Export, GridRowsTxtEachRowItsOwnPerformance) {
    // Points are separated by ';' and fields by ','. The second row's "3,4,5" loses its altitude,
    // and its max speed "0" gives no SPEED line.
    VecteurLignes grille({ligne(DateHeure(2008, 5, 17, 10, 20, 30), "11856", "5000", "4567",
                                "4512345,550000,210;4512350,550010,212;", "4520000,560000,7,,12;"),
                          ligne(DateHeure(2008, 5, 18, 9, 0, 0), "600", "100", "0", "1,2;3,4,5;")});
    env.grille = &grille;
    // Fourth flag true: each row becomes its own dated section, listed in [TP].
    const auto t = ExportData(1, false, {}, true, true, env);
    ASSERT_TRUE(t);
    // The empty fourth waypoint field comes out as 0 in "012,0,7,...".
    EXPECT_EQ(*t, lignes({"[Date]", "1=2009-01-02-03:04:05", "[TP]", "1=2008-05-17:10:20:30",
                          "2=2008-05-18:09:00:00", "3=NONE", "[2008-05-17:10:20:30]",
                          "Location=2008-05-17:10:20:30,11856,5000,", "SPEED=4567",
                          "1=4512345,550000", "2=4512350,550010", "[Location]",
                          "1=012,0,7,4520000,560000", "[2008-05-18:09:00:00]",
                          "Location=2008-05-18:09:00:00,600,100,", "1=1,2", "2=3,4"}));
}

TEST_F(Export, AssembledTxtNumbersAllPointsInOneSectionWithTheSums) {
    VecteurLignes grille(
        {ligne(DateHeure(2008, 5, 17, 10, 0, 0), "100", "1000", "50", "1,2,3;4,5,6;7,8,9;", "10,20,1,,3;"),
         ligne(DateHeure(2008, 5, 18, 10, 0, 0), "200", "2000", "60", "11,12;13,14;",
               "30,40,2,,5,Sommet;")});
    env.grille = &grille;
    // Fourth flag false: one section dated at the export moment, with time 100+200=300 and
    // distance 1000+2000=3000.
    const auto t = ExportData(1, false, {}, false, true, env);
    ASSERT_TRUE(t);
    // Points are numbered 1 to 5 across rows, and waypoints 1 and 2. No SPEED line is written, and
    // the name "Sommet" does not appear.
    EXPECT_EQ(*t,
              lignes({"[Date]", "1=2009-01-02-03:04:05", "[TP]", "1=2009-01-02:03:04:05", "2=NONE",
                      "[2009-01-02:03:04:05]", "Location=2009-01-02:03:04:05,300,3000,", "1=1,2",
                      "2=4,5", "3=7,8", "4=11,12", "5=13,14", "[Location]", "1=003,0,1,10,20",
                      "2=005,0,2,30,40"}));
}

TEST_F(Export, GridTracksJoinAllRowsPointsDatedNow) {
    // The second row has no altitude, so KML shows 0, and its -200000 longitude becomes -2.00000.
    VecteurLignes grille({ligne(DateHeure(2008, 5, 17, 10, 0, 0), "1", "1", "", "4512345,550000,210;"),
                          ligne(DateHeure(2008, 5, 18, 10, 0, 0), "1", "1", "", "100000,-200000;")});
    env.grille = &grille;
    const auto kml = ExportData(2, false, {}, true, true, env);
    ASSERT_TRUE(kml);
    // The joined track is named after the export moment, not after either row.
    EXPECT_TRUE(kml->contains("      <name>2009-01-02:03:04:05</name>\r\n"));
    EXPECT_TRUE(kml->contains("<coordinates>\r\n5.50000,45.12345,210\r\n-2.00000,1.00000,0\r\n "));
    const auto csv = ExportData(4, false, {}, true, true, env);
    ASSERT_TRUE(csv);
    EXPECT_EQ(*csv, lignes({" Longtitude, Latitude,", "5.50000, 45.12345,", "-2.00000, 1.00000,"}));
}

TEST_F(Export, MoreThanTenGridRowsAskFirst) {
    std::vector<LigneGrille> dix(10, ligne(DateHeure(2008, 5, 17, 10, 0, 0), "1", "1", "", "1,2,3;"));
    VecteurLignes grille10(dix);
    env.grille = &grille10;
    // Ten rows export without a question.
    EXPECT_TRUE(ExportData(4, false, {}, true, true, env));
    EXPECT_TRUE(messages.empty());

    dix.push_back(dix.front());
    VecteurLignes grille11(dix);
    env.grille = &grille11;
    // The recorder answers "no" to the next question, so nothing is written.
    messages.answerNext(false);
    const QString chemin = dossier.filePath("onze.csv");
    EXPECT_FALSE(ExportData(4, false, chemin, true, true, env));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(
        messages.last().text,
        "Le tableau contient plus de 10 enregistrements, êtes-vous sûr de vouloir exporter ?");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Question);
    EXPECT_FALSE(QFile::exists(chemin));

    messages.answerNext(true);
    EXPECT_TRUE(ExportData(4, false, chemin, true, true, env));
    // One header line, eleven points and the extra CRLF of a written file: 13.
    EXPECT_EQ(lire(chemin).count("\r\n"), 1 + 11 + 1);
}

TEST_F(Export, EmptyGridGivesTheFixedLinesOnly) {
    // An empty grid still yields the fixed header lines; TXT ends its [TP] list at once with NONE.
    VecteurLignes vide;
    env.grille = &vide;
    EXPECT_EQ(ExportData(1, false, {}, true, true, env).value_or("?"),
              lignes({"[Date]", "1=2009-01-02-03:04:05", "[TP]", "1=NONE"}));
    EXPECT_EQ(ExportData(4, false, {}, true, true, env).value_or("?"),
              lignes({" Longtitude, Latitude,"}));
}

TEST_F(Export, BadStoredTextsAndOverflowingSumsAreReported) {
    // "45x" is not a number: a type error and no output.
    VecteurLignes mauvais({ligne(DateHeure(2008, 5, 17, 10, 0, 0), "1", "1", "", "45x,5;")});
    env.grille = &mauvais;
    EXPECT_FALSE(ExportData(2, false, {}, true, true, env));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.110 (13) Type incompatible"));

    // Assembling adds 2147483647 and 1, which overflows a 32-bit time, so an overflow error is
    // reported.
    VecteurLignes enorme({ligne(DateHeure(2008, 5, 17, 10, 0, 0), "2147483647", "1", "", ""),
                          ligne(DateHeure(2008, 5, 18, 10, 0, 0), "1", "1", "", "")});
    env.grille = &enorme;
    messages.clear();
    EXPECT_FALSE(ExportData(1, false, {}, false, true, env));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.110 (6) Dépassement de capacité"));
}

// --- The pre-formatted file name ---

TEST(NomPreformate, TagsOfTheSelectedRow) {
    MessagesRecorder messages;
    // Sport, place, sub-place and date of the selected row.
    const LignePreformatage l{"Velo", "Alpes", "  Col du Lautaret ", DateHeure(2008, 5, 17, 10, 20, 30)};
    EXPECT_EQ(NomPreformate("{Date AAAA-MM-JJ}_{Sport}", true, l, messages), "2008-05-17_Velo");
    EXPECT_EQ(NomPreformate("{Date AAAAMMJJ}-{Lieu}-{Sous-lieu}", true, l, messages),
              "20080517-Alpes-Col du Lautaret");
    EXPECT_EQ(NomPreformate("sans tag", true, l, messages), "sans tag");
    // An unknown tag vanishes, and so does a brace left open with the text after it.
    EXPECT_EQ(NomPreformate("a{Inconnu}b{Sport", true, l, messages), "ab");
    EXPECT_EQ(NomPreformate("{Sport}", false, l, messages), "") << "not from the main list";
    const LignePreformatage barre{"VTT/Route", "", "", {}};
    // A slash in a value becomes a dash.
    EXPECT_EQ(NomPreformate("{Sport}", true, barre, messages), "VTT-Route");
    EXPECT_TRUE(messages.empty());

    // With no date, the text stops before the date tag ("_x" is lost) and one type error is
    // reported.
    EXPECT_EQ(NomPreformate("{Sport}_{Date AAAAMMJJ}_x", true, barre, messages), "VTT-Route_");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              "ERR-001.121 (13) Type incompatible dans Feuille frmMain.VerifOption (ligne 20)");
}
