/*
 * Tests the Ouvrir and Enregistrer commands through DialogueScripte, which records how each
 * command set up the dialog before it was "shown" and then answers with a scripted file and
 * filter. Ouvrir reads the picked file into the performance list and stores its folder in
 * cheminImport. Enregistrer first checks that the current performance has points, proposes a
 * preformatted name in the last folder, writes the chosen format and updates that folder. Each
 * test gets a fresh temporary folder and recorders for messages and progress, so the presence or
 * absence of messages can be checked.
 */
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "trackfiles/track_commands.h"

#include "scripted_dialog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// This is the write filter: pairs of label and pattern separated by '|'. Filter indexes 1 to 4
// pick txt, kml, gpx and csv.
const char kFiltre[] = "Fichiers txt (*.txt)|*.txt|Fichiers KML (*.kml)|*.kml|Fichiers GPX "
                       "(*.gpx)|*.gpx|Fichiers CSV (*.csv)|*.csv";
// "Ouvrir" offers every track file first (read by content), and also reads
// the files of other sports devices.
const QString kFiltreOuvrir = "Tous les fichiers de trace (*.txt *.kml *.gpx *.csv *.fit *.tcx)|"
                              "*.txt;*.kml;*.gpx;*.csv;*.fit;*.tcx|" +
                              QString(kFiltre) +
                              "|Fichiers FIT (*.fit)|*.fit|Fichiers TCX (*.tcx)|*.tcx";

struct Commandes : ::testing::Test {
    MessagesRecorder messages;
    ProgressRecorder progress;
    DialogueScripte dialogue;
    // This starting folder does not exist. The tests check that it is replaced by the picked
    // file's folder, with a trailing slash.
    QString cheminImport = QStringLiteral("/dernier/dossier/");
    QTemporaryDir dossier;
};
} // namespace

TEST_F(Commandes, OuvrirReadsByContentOrWithTheChosenFilterAndRemembersTheFolder) {
    // GPX content in a file named .txt: the content decides, not the extension.
    const QString chemin = dossier.filePath("trace.txt");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<gpx><trk><name>2008-05-17:10:20:30</name><trkseg><trkpt lat='1' lon='2'/>"
            "</trkseg></trk></gpx>");
    f.close();
    dialogue.FileName = "ancien";
    // Both stale values are overwritten before showing: the checks below see an empty FileName and
    // filter index 1.
    dialogue.FilterIndex = 5; // left by another dialog
    dialogue.reponse = chemin;
    ImportEnv env(messages, progress);
    PerformanceList tabPerf;
    // « Tous les fichiers de trace », then the filters of TXT (refused by
    // the TXT reader, read as the GPX it is) and GPX.
    for (const int filtre : {1, 2, 4}) {
        SCOPED_TRACE(filtre);
        tabPerf.clear();
        // In reading, filter 2 is TXT and filter 4 is GPX, because « Tous les fichiers de trace »
        // takes index 1.
        dialogue.indexReponse = filtre;
        EXPECT_TRUE(Ouvrir(dialogue, cheminImport, tabPerf, env));
        EXPECT_FALSE(dialogue.enregistrement);
        EXPECT_EQ(dialogue.vuFilter, kFiltreOuvrir);
        EXPECT_EQ(dialogue.vuFilterIndex, 1) << "always shown on every track file";
        EXPECT_EQ(dialogue.vuFlags, 4096);
        EXPECT_EQ(dialogue.vuFileName, "");
        ASSERT_EQ(tabPerf.size(), 1u);
        // Latitude 1 is stored in hundred-thousandths of a degree: 1 × 100000.
        EXPECT_EQ(tabPerf[0].tabGPS.value(1, 1), 100000);
    }
    // The last call opened in the folder remembered from the earlier picks, not in
    // "/dernier/dossier/".
    EXPECT_EQ(dialogue.vuInitDir, dossier.path() + '/');
    EXPECT_EQ(cheminImport, dossier.path() + '/');

    dialogue.confirmer = false;
    // A cancelled dialog returns false and leaves the list as the last loop pass filled it.
    EXPECT_FALSE(Ouvrir(dialogue, cheminImport, tabPerf, env));
    EXPECT_EQ(tabPerf.size(), 1u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Commandes, EnregistrerRefusesAPerformanceWithoutPoints) {
    Performance vide;
    ExportEnv env(messages);
    env.perfCourante = &vide;
    Enregistrer(dialogue, env);
    // The check comes before any dialog: no opening is recorded, only the warning below.
    EXPECT_EQ(dialogue.ouvertures, 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "ERR-001.053 Il faut sélectionner au moins une performance "
                                    "pour pouvoir l'enregistrer");
    EXPECT_EQ(messages.last().title, "Importation impossible");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
}

TEST_F(Commandes, EnregistrerWritesTheChosenFormat) {
    Performance perf;
    perf.DatePerf = QDateTime(QDate(2008, 5, 17), QTime(10, 20, 30), Qt::UTC);
    perf.tabGPS.setRows(1);
    perf.tabGPS.setValue(1, 1, 4512345);
    perf.tabGPS.setValue(2, 1, 550000);
    ExportEnv env(messages);
    env.perfCourante = &perf;
    env.cheminImport = &cheminImport;
    env.nomPreformate = [] { return QStringLiteral("2008-05-17_Velo"); };
    // This stale index is not kept; the dialog is shown with filter index 0.
    dialogue.FilterIndex = 3;
    dialogue.reponse = dossier.filePath("sortie");
    // Index 4 of the write filter is CSV, which accounts for the text checked below.
    dialogue.indexReponse = 4;
    Enregistrer(dialogue, env);
    EXPECT_TRUE(dialogue.enregistrement);
    EXPECT_EQ(dialogue.vuFilter, kFiltre);
    EXPECT_EQ(dialogue.vuFlags, 2);
    EXPECT_EQ(dialogue.vuFilterIndex, 0);
    EXPECT_EQ(dialogue.vuFileName, "2008-05-17_Velo");
    EXPECT_EQ(dialogue.vuInitDir, "/dernier/dossier/");
    QFile f(dialogue.reponse);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header is written word for word. The values are longitude then latitude, at five
    // decimals: 550000 gives 5.50000 and 4512345 gives 45.12345. Each line ends in CRLF, followed
    // by a final empty line.
    EXPECT_EQ(f.readAll(), " Longtitude, Latitude,\r\n5.50000, 45.12345,\r\n\r\n");
    EXPECT_EQ(cheminImport, dossier.path() + '/');

    // A name confirmed without a filter writes nothing.
    dialogue.reponse = dossier.filePath("sans_filtre");
    // Index 0 picks no format, so the confirmed name produces no file and no message.
    dialogue.indexReponse = 0;
    Enregistrer(dialogue, env);
    EXPECT_FALSE(QFileInfo::exists(dialogue.reponse));
    EXPECT_TRUE(messages.empty());
}
