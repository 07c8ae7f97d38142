/*
 * Checks that clsCommonDialog turns a "label|patterns|…" filter text into Qt name filters and
 * extensions. It also checks that ShowSave and ShowOpen carry FileName, FilterIndex, InitDir,
 * Flags and Titre into a real QFileDialog and back. Each dialog test registers a callback with
 * whenFileDialogShown before calling Show, inspects the live dialog in it, and closes it by
 * accepting, rejecting or typing Return. FilterIndex behaves as 1-based here, 0 showing the first
 * filter: 2 is KML, 3 GPX, 4 CSV.
 */
#include "file_dialog_driver.h"
#include "shell/common_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {
// Four label/pattern pairs with no trailing separator.
const char kFiltre[] = "Fichiers txt (*.txt)|*.txt|Fichiers KML (*.kml)|*.kml|Fichiers GPX "
                       "(*.gpx)|*.gpx|Fichiers CSV (*.csv)|*.csv";
} // namespace

TEST(clsCommonDialog, FilterTextBecomesNameFilters) {
    EXPECT_EQ(clsCommonDialog::FiltresQt(kFiltre),
              (QStringList{"Fichiers txt (*.txt)", "Fichiers KML (*.kml)", "Fichiers GPX (*.gpx)",
                           "Fichiers CSV (*.csv)"}));
    EXPECT_EQ(clsCommonDialog::FiltresQt("Fichier GPX (*.gpx)|*.gpx|"),
              QStringList{"Fichier GPX (*.gpx)"});
    // A trailing "|" adds no filter. Several patterns joined by ";" become a space-separated list
    // in parentheses after the label.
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
        // FilterIndex 0 preselects the first filter, like 1.
        EXPECT_EQ(f.selectedNameFilter(), "Fichiers txt (*.txt)") << "index 0 shows the first";
        EXPECT_EQ(f.directory().absolutePath(), dossier.path());
        EXPECT_FALSE(f.testOption(QFileDialog::DontConfirmOverwrite));
        f.selectNameFilter("Fichiers GPX (*.gpx)");
        f.selectFile(choisi);
        static_cast<QDialog&>(f).accept(); // public in QDialog
    });
    ASSERT_TRUE(d.ShowSave());
    // FileName comes back as the full chosen path, and GPX, fourth in the list, comes back as 3.
    EXPECT_EQ(d.FileName, choisi);
    EXPECT_EQ(d.FilterIndex, 3);

    // The next Show preselects the filter chosen last time. Rejecting makes ShowSave return false
    // and leaves both fields untouched.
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
        // kFichierExistant opens the dialog in ExistingFile mode.
        EXPECT_EQ(dlg.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dlg.windowTitle(), "Ouvrir une trace");
        dlg.selectFile(existant);
        static_cast<QDialog&>(dlg).accept();
    });
    ASSERT_TRUE(d.ShowOpen());
    EXPECT_EQ(d.FileName, existant);
    EXPECT_EQ(d.FilterIndex, 2);
}

// A name typed without extension takes that of the filter chosen in the
// dialog, so that "Ouvrir" then lists the file; a typed extension stays.
TEST(clsCommonDialog, SaveAddsTheChosenFiltersExtension) {
    struct Cas {
        int filterIndex;  // preselected by the program
        int flechesBas;   // the user then moves down the type list
        const char* tape; // and types this name
        const char* fichier;
        int indexFinal;
    };
    const Cas cas[] = {
        {0, 2, "trace", "trace.gpx", 3}, // GPX chosen in the list
        {2, 0, "trace", "trace.kml", 2}, // the preselected filter
        {4, 0, "sortie 1", "sortie 1.csv", 4},
        {1, 2, "trace.txt", "trace.txt", 3}, // an extension of its own stays
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tape);
        QTemporaryDir dossier;
        clsCommonDialog d;
        d.Filter = kFiltre;
        d.FilterIndex = c.filterIndex;
        d.InitDir = dossier.path();
        whenFileDialogShown([&](QFileDialog& f) {
            auto* types = f.findChild<QComboBox*>("fileTypeCombo");
            auto* nom = f.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(types && nom);
            types->setFocus();
            for (int i = 0; i < c.flechesBas; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            nom->setFocus();
            nom->clear();
            QTest::keyClicks(nom, QString::fromUtf8(c.tape));
            QTest::keyClick(nom, Qt::Key_Return);
        });
        ASSERT_TRUE(d.ShowSave());
        EXPECT_EQ(d.FileName, dossier.filePath(QString::fromUtf8(c.fichier)));
        EXPECT_EQ(d.FilterIndex, c.indexFinal);
    }
    // One extension per filter is kept, taken from its first pattern: "*.bmp;*.png" gives "bmp"
    // and "*.*" gives an empty suffix.
    EXPECT_EQ(clsCommonDialog::SuffixesQt(kFiltre), (QStringList{"txt", "kml", "gpx", "csv"}));
    EXPECT_EQ(clsCommonDialog::SuffixesQt("Images|*.bmp;*.png|Tout|*.*|"),
              (QStringList{"bmp", ""}));
}

// The list's sizes and dates are written in French, whatever the system's
// language: "2,0 Kio", "17/05/2008 10:20", not "2.0 KiB", "5/17/08 10:20 AM".
TEST(clsCommonDialog, SizesAndDatesOfTheListInFrench) {
    QTemporaryDir dossier;
    QFile f(dossier.filePath("trace.gpx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A 2048-byte file with a fixed modification time gives known values to read in the list.
    f.write(QByteArray(2048, 'x'));
    f.flush();
    const QDateTime quand(QDate(2008, 5, 17), QTime(10, 20));
    ASSERT_TRUE(f.setFileTime(quand, QFileDevice::FileModificationTime));
    f.close();
    const QLocale francais(QLocale::French, QLocale::France);
    // The expected strings come from this same French QLocale, so the test checks which locale is
    // used, not how Qt formats.
    QLocale::setDefault(francais);
    clsCommonDialog d;
    d.Filter = kFiltre;
    d.FilterIndex = 3;
    d.InitDir = dossier.path();
    QStringList lue;
    whenFileDialogShown([&](QFileDialog& dlg) {
        auto* vue = dlg.findChild<QTreeView*>("treeView");
        ASSERT_NE(vue, nullptr);
        const QAbstractItemModel* liste = vue->model();
        QModelIndex ligne;
        // The list fills after the dialog appears, so the test polls until the "trace.gpx" row
        // exists.
        const bool listee = QTest::qWaitFor([&] {
            ligne = liste
                        ->match(liste->index(0, 0, vue->rootIndex()), Qt::DisplayRole, "trace.gpx",
                                1, Qt::MatchExactly)
                        .value(0);
            return ligne.isValid();
        });
        ASSERT_TRUE(listee);
        lue = {ligne.siblingAtColumn(1).data().toString(),
               ligne.siblingAtColumn(3).data().toString()};
        // Drawn whole, the header « Dernière modification » too.
        const QString titre = liste->headerData(3, Qt::Horizontal).toString();
        EXPECT_TRUE(titre.startsWith("Derni")) << titre.toStdString();
        // Column 3 must be wide enough for both the date text and its header title, so neither is
        // cut short.
        EXPECT_GE(vue->header()->sectionSize(3),
                  std::max(vue->fontMetrics().horizontalAdvance(lue[1]),
                           vue->header()->fontMetrics().horizontalAdvance(titre)));
        dlg.reject();
    });
    EXPECT_FALSE(d.ShowOpen());
    EXPECT_EQ(lue, (QStringList{francais.formattedDataSize(2048),
                                francais.toString(quand, QLocale::ShortFormat)}));
    // Day before month, four-digit year, whatever the system's own format.
    EXPECT_EQ(lue.value(1).left(10), "17/05/2008");
}
