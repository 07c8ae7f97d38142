#include "shell/common_dialog.h"
#include "file_dialog_driver.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const char kFiltre[] = "Fichiers txt (*.txt)|*.txt|Fichiers KML (*.kml)|*.kml|Fichiers GPX "
                       "(*.gpx)|*.gpx|Fichiers CSV (*.csv)|*.csv";
} // namespace

TEST(clsCommonDialog, FilterTextBecomesNameFilters) {
    EXPECT_EQ(clsCommonDialog::FiltresQt(kFiltre),
              (QStringList{"Fichiers txt (*.txt)", "Fichiers KML (*.kml)", "Fichiers GPX (*.gpx)",
                           "Fichiers CSV (*.csv)"}));
    EXPECT_EQ(clsCommonDialog::FiltresQt("Fichier GPX (*.gpx)|*.gpx|"),
              QStringList{"Fichier GPX (*.gpx)"});
    EXPECT_EQ(clsCommonDialog::FiltresQt("Images|*.bmp;*.png|"),
              QStringList{"Images (*.bmp *.png)"});
    EXPECT_TRUE(clsCommonDialog::FiltresQt("").isEmpty());
}

TEST(clsCommonDialog, SaveGivesTheFileAndTheChosenFilter) {
    QTemporaryDir dossier;
    clsCommonDialog d;
    d.Filter = kFiltre;
    d.FilterIndex = 0;
    d.InitDir = dossier.path();
    d.FileName = "2008-05-17_Velo";
    d.Flags = DialogueFichier::kDemanderEcrasement;
    const QString choisi = dossier.filePath("trace.gpx");
    whenFileDialogShown([&](QFileDialog& f) {
        EXPECT_EQ(f.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(f.selectedNameFilter(), "Fichiers txt (*.txt)") << "index 0 shows the first";
        EXPECT_EQ(f.directory().absolutePath(), dossier.path());
        EXPECT_FALSE(f.testOption(QFileDialog::DontConfirmOverwrite));
        f.selectNameFilter("Fichiers GPX (*.gpx)");
        f.selectFile(choisi);
        static_cast<QDialog&>(f).accept(); // public in QDialog
    });
    ASSERT_TRUE(d.ShowSave());
    EXPECT_EQ(d.FileName, choisi);
    EXPECT_EQ(d.FilterIndex, 3);

    whenFileDialogShown([](QFileDialog& f) {
        EXPECT_EQ(f.selectedNameFilter(), "Fichiers GPX (*.gpx)");
        f.reject();
    });
    EXPECT_FALSE(d.ShowSave());
    EXPECT_EQ(d.FileName, choisi) << "unchanged when cancelled";
    EXPECT_EQ(d.FilterIndex, 3);
}

TEST(clsCommonDialog, OpenAsksForAnExistingFile) {
    QTemporaryDir dossier;
    const QString existant = dossier.filePath("trace.kml");
    QFile f(existant);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    clsCommonDialog d;
    d.Filter = kFiltre;
    d.FilterIndex = 2;
    d.InitDir = dossier.path();
    d.Flags = DialogueFichier::kFichierExistant;
    d.Titre = "Ouvrir une trace";
    whenFileDialogShown([&](QFileDialog& dlg) {
        EXPECT_EQ(dlg.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dlg.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dlg.windowTitle(), "Ouvrir une trace");
        dlg.selectFile(existant);
        static_cast<QDialog&>(dlg).accept();
    });
    ASSERT_TRUE(d.ShowOpen());
    EXPECT_EQ(d.FileName, existant);
    EXPECT_EQ(d.FilterIndex, 2);
}
