// "Ouvrir", "Enregistrer" and "Goog. Earth" in the main window, through the
// real file dialog.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "shell/main_window.h"
#include "file_dialog_driver.h"
#include "memory_store.h"
#include "support/qt_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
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
        d.selectNameFilter(d.nameFilters().value(2)); // GPX
        d.selectFile(in);
        static_cast<QDialog&>(d).accept();
    });
    w.cmdOuvrir_Click();
    ASSERT_TRUE(messages.empty()) << messages.texts().toStdString();
    ASSERT_EQ(w.tabPerf.size(), 1u);
    EXPECT_EQ(w.tabPerf[0].NbPoints, 2);
    EXPECT_EQ(w.GxGridGPS->topLevelItemCount(), 1);
    EXPECT_EQ(w.reglages().CheminImport, dir.path() + "/");

    w.GxGridGPS->setCurrentItem(w.GxGridGPS->topLevelItem(0));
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
    EXPECT_TRUE(csv.contains("45.79108")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("-3.41780")) << csv.toStdString();
}

TEST(MainWindowFiles, NothingShownCannotBeHandedToTheViewer) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.cmdGoogleEarth_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.030 Il faut afficher un trajet"));
    EXPECT_FALSE(QFile::exists(CheminDonnees("temp.kml")));
}
