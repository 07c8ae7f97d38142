// "Ouvrir", "Enregistrer" and "Goog. Earth" in the main window, through the
// real file dialog.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "shell/main_window.h"
#include "file_dialog_driver.h"
#include "memory_store.h"
#include "support/qt_print.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include "browser/gx_grid.h"
#include "controls/gx_frame.h"
#include <gtest/gtest.h>

namespace {
// One named track of two points, reused by every test that needs a readable GPX.
const char kGpx[] = "<?xml version=\"1.0\"?>\n"
                    "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                    "<trk><name>2012-05-07 08:03:09</name><trkseg>\n"
                    "<trkpt lat=\"45.79108\" lon=\"-3.41880\"><ele>120</ele></trkpt>\n"
                    "<trkpt lat=\"45.79208\" lon=\"-3.41780\"><ele>125</ele></trkpt>\n"
                    "</trkseg></trk></gpx>\n";
} // namespace

TEST(MainWindowFiles, OuvrirListsTheFileAndEnregistrerWritesTheSelectedOne) {
    QTemporaryDir dir;
    const QString in = dir.filePath("sortie.gpx");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kGpx);
    }
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);

    whenFileDialogShown([&](QFileDialog& d) {
        // Index 3 of the open dialog's filters is GPX, as listed above the ouvrir helper.
        d.selectNameFilter(d.nameFilters().value(3)); // GPX
        d.selectFile(in);
        static_cast<QDialog&>(d).accept();
    });
    w.cmdOuvrir_Click();
    ASSERT_TRUE(messages.empty()) << messages.texts().toStdString();
    ASSERT_EQ(w.tabPerf.size(), 1u);
    EXPECT_EQ(w.tabPerf[0].NbPoints, 2);
    EXPECT_EQ(w.GxGridGPS->NombreLigne(), 1);
    // Opening a file remembers its folder, with a trailing slash, as the next import path.
    EXPECT_EQ(w.reglages().CheminImport, dir.path() + "/");

    // Selecting the row makes it PerfCourante, the performance that Enregistrer writes.
    w.GxGridGPS->setRowSel(1);
    ASSERT_EQ(w.PerfCourante.NbPoints, 2);
    const QString out = dir.filePath("copie.csv");
    whenFileDialogShown([&](QFileDialog& d) {
        d.selectNameFilter(d.nameFilters().value(3)); // CSV
        d.selectFile(out);
        static_cast<QDialog&>(d).accept();
    });
    w.cmdEnregistrer_Click();
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    // Both the first latitude and the second longitude must be written with their five decimals.
    EXPECT_TRUE(csv.contains("45.79108")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("-3.41780")) << csv.toStdString();
}

TEST(MainWindowFiles, NothingShownCannotBeHandedToTheViewer) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.cmdGoogleEarth_Click();
    ASSERT_EQ(messages.count(), 1);
    // With no performance shown, the command stops at this message and writes no temp.kml.
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.030 Il faut afficher un trajet"));
    EXPECT_FALSE(QFile::exists(CheminDonnees("temp.kml")));
}

// Without a viewer command the track goes to the desktop's default program
// for KML (QDesktopServices); when there is none, as offscreen, the message
// says what to install.
TEST(MainWindowFiles, GoogleEarthWithoutAnyKmlViewerSaysWhatToInstall) {
    if (QGuiApplication::platformName() != "offscreen")
        GTEST_SKIP() << "a real desktop would open the file";
    QTemporaryDir dir;
    const QString gpx = dir.filePath("sortie.gpx");
    {
        QFile f(gpx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kGpx);
    }
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    // No configured viewer command, so the track goes through the desktop's default program as the
    // comment above the test describes.
    ASSERT_TRUE(w.reglages().VisionneuseKML.isEmpty());
    whenFileDialogShown([&](QFileDialog& d) {
        d.selectNameFilter(d.nameFilters().value(3)); // GPX
        d.selectFile(gpx);
        static_cast<QDialog&>(d).accept();
    });
    w.cmdOuvrir_Click();
    w.GxGridGPS->setRowSel(1);
    ASSERT_EQ(w.PerfCourante.NbPoints, 2);

    // No google-earth-pro on the PATH, nor xdg-open.
    const QByteArray pathAvant = qgetenv("PATH");
    // PATH points at the empty temporary folder, so no program is found. It is restored before any
    // assertion, so that a failing check cannot leave PATH changed for later tests.
    qputenv("PATH", dir.path().toLocal8Bit());
    w.cmdGoogleEarth_Click();
    qputenv("PATH", pathAvant);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              "ERR-001.031 53 (Aucun programme ne sait ouvrir les fichiers KML : installez une "
              "visionneuse KML, comme Google Earth Pro ou Marble, et le paquet xdg-utils) dans "
              "la fonction GoogleEarth de la Feuille frmMain (ligne 30)");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    EXPECT_TRUE(QFile::exists(CheminDonnees("temp.kml"))) << "written before the hand-off";
}

namespace {
// Opens the file with "Ouvrir", its filter chosen in the dialog (0 every track
// file, by content; 1 TXT, 2 KML, 3 GPX, 4 CSV, 5 FIT, 6 TCX).
void ouvrir(frmMain& w, const QString& chemin, int filtre, const QByteArray& contenu) {
    // ASSERT here returns from this helper only. The caller goes on and fails on its own checks.
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    f.close();
    whenFileDialogShown([&](QFileDialog& d) {
        d.selectNameFilter(d.nameFilters().value(filtre));
        d.selectFile(chemin);
        static_cast<QDialog&>(d).accept();
    });
    w.cmdOuvrir_Click();
}
} // namespace

TEST(MainWindowFiles, AnOpenedOutingShowsItsTimesClimbAndNoInventedDate) {
    // 25 points climbing 1 m each (the climb of 24 m), a minute apart, 1111 m
    // apart; then a file without date nor altitude.
    QByteArray gpx = "<gpx><trk><trkseg>";
    // Point i sits at latitude 45+0.01·i at altitude i+1, at minute i. For example, i=24 gives
    // 45.24, 25 m and 08:24.
    for (int i = 0; i < 25; ++i)
        gpx += QStringLiteral("<trkpt lat='%1' lon='5'><ele>%2</ele><time>2020-06-01T08:%3:00Z"
                              "</time></trkpt>")
                   .arg(45 + i * 0.01, 0, 'f', 2)
                   .arg(i + 1)
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    gpx += "</trkseg></trk></gpx>";
    QTemporaryDir dir;
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    ouvrir(w, dir.filePath("montee.gpx"), 3, gpx);
    ASSERT_TRUE(messages.empty()) << messages.texts().toStdString();
    w.GxGridGPS->setRowSel(1);
    // 24 steps of 1111 m give 26.664 km in 24 minutes, so 26.664/0.4 h = 66.66 km/h both on
    // average and at most. The altitudes run 1 to 25 m, for a climb of 24 m. The first point's
    // 08:00 UTC is shown two hours later.
    EXPECT_EQ(w.fraDetails->Text(), QStringLiteral("Départ : 01/06/2020 10:00:00\r\n"
                                                   "Temps : 00:24:00 0'\r\n"
                                                   "Distance : 26,664 km\r\n"
                                                   "Vit(moy,max) : 66,66 , 66,66 km/h\r\n"
                                                   "Alt(max,min) : 25 m , 1 m\r\n"
                                                   "Cumul : (+) 24 m (-) 0 m"));

    // No time and no elevation: the details keep a blank start, zero time and speed, one 0.01°
    // step of 1.111 km, and no altitude lines.
    ouvrir(w, dir.filePath("plan.gpx"), 3,
           "<gpx><trk><name>Tour</name><trkseg><trkpt lat='45' lon='5'/>"
           "<trkpt lat='45.01' lon='5'/></trkseg></trk></gpx>");
    ASSERT_EQ(w.GxGridGPS->NombreLigne(), 1);
    EXPECT_EQ(w.GxGridGPS->Rows(1).Texte(1), "") << "no date, not today's";
    w.GxGridGPS->setRowSel(1);
    EXPECT_EQ(w.fraDetails->Text(), QStringLiteral("Départ : \r\n"
                                                   "Temps : 00:00:00 0'\r\n"
                                                   "Distance : 1,111 km\r\n"
                                                   "Vit(moy,max) : 0 , 0 km/h\r\n"));
}

TEST(MainWindowFiles, AFileWithoutPerformanceLeavesTheListsAsTheyWere) {
    QTemporaryDir dir;
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    ouvrir(w, dir.filePath("sortie.gpx"), 3, kGpx);
    ASSERT_EQ(w.tabPerf.size(), 1u);

    // A KML without a line holds no performance.
    ouvrir(w, dir.filePath("point.kml"), 2,
           "<kml><Placemark><Point><coordinates>5,45</coordinates></Point></Placemark></kml>");
    ASSERT_EQ(messages.count(), 1);
    // The KML yields no performance, so the list and tabPerf read before stay as they were, still
    // under the "Performances" caption.
    EXPECT_EQ(messages.last().text, "Aucune performance dans ce fichier");
    EXPECT_EQ(w.tabPerf.size(), 1u);
    ASSERT_EQ(w.GxGridGPS->NombreLigne(), 1);
    EXPECT_EQ(w.GxGridGPS->Columns(1).Caption, "Performances");
}

TEST(MainWindowFiles, AGpxOfWaypointsListsThemAsAWaypointTransferDoes) {
    QTemporaryDir dir;
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    ouvrir(w, dir.filePath("sortie.gpx"), 3, kGpx);
    ouvrir(w, dir.filePath("points.gpx"), 3,
           "<gpx><wpt lat='45.2' lon='5.6'><name>Col</name></wpt><wpt lat='1' lon='2'/></gpx>");
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(w.tabPerf.size(), 1u) << "the performances read before stay";
    ASSERT_EQ(w.tabWPMontre.rows(), 2);
    // Coordinates are kept scaled by 100000: latitude 45.2 becomes 4520000 in column 1 and
    // longitude 5.6 becomes 560000 in column 2.
    EXPECT_EQ(w.tabWPMontre.value(1, 1), 4520000);
    EXPECT_EQ(w.tabWPMontre.value(2, 1), 560000);
    EXPECT_EQ(w.tabWPMontre.value(5, 2), 2);
    EXPECT_EQ(w.GxGridGPS->Columns(1).Caption, "WayPoints");
    ASSERT_EQ(w.GxGridGPS->NombreLigne(), 2);
    // The grid row shows the zero-padded number and the name, then the longitude before the
    // latitude.
    const clsRows& premier = w.GxGridGPS->Rows(1);
    EXPECT_EQ(premier.Texte(1), "001");
    EXPECT_EQ(premier.Texte(2), "Col");
    EXPECT_EQ(premier.Texte(3), "560000");
    EXPECT_EQ(premier.Texte(4), "4520000");
}

// « Tous les fichiers de trace » comes first and is the one shown; a file is
// read by its content there, and under another format's filter when that
// format's reader refuses it (a GPX under the TXT filter).
TEST(MainWindowFiles, EveryTrackFileFirstAndAFileReadAsTheFormatItIs) {
    QTemporaryDir dir;
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    QString montre;
    const QString fit = dir.filePath("ACTIVITE.FIT");
    ASSERT_TRUE(QFile::copy(STRIVON_TEST_FIXTURES "/trackfiles/fit/course.fit", fit));
    whenFileDialogShown([&](QFileDialog& d) {
        montre = d.selectedNameFilter();
        d.selectFile(fit);
        static_cast<QDialog&>(d).accept();
    });
    w.cmdOuvrir_Click();
    // The filter the dialog shows first is the one for every track file. There the FIT is
    // recognised by its content, not by its upper-case extension.
    EXPECT_EQ(montre, "Tous les fichiers de trace (*.txt *.kml *.gpx *.csv *.fit *.tcx)");
    ASSERT_TRUE(messages.empty()) << messages.texts().toStdString();
    ASSERT_EQ(w.tabPerf.size(), 1u);
    EXPECT_EQ(w.tabPerf[0].NbPoints, 9);

    // Filter 1 is TXT. The TXT reader refuses the GPX, so the file is read as the GPX it is, and
    // its track name fills the date column.
    ouvrir(w, dir.filePath("sortie.gpx"), 1, kGpx);
    ASSERT_TRUE(messages.empty()) << messages.texts().toStdString();
    ASSERT_EQ(w.tabPerf.size(), 1u);
    EXPECT_EQ(w.tabPerf[0].NbPoints, 2);
    EXPECT_EQ(w.GxGridGPS->Rows(1).Texte(1), "2012-05-07 08:03:09");
}
