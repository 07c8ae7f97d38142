// « Importer un dossier… » in the main window, and the device's sport offered
// by the qualifying dialog: on a real database file of the data folder, the
// folder chosen in the real file dialog, the qualifying dialog scripted.
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_frame.h"
#include "file_dialog_driver.h"
#include "memory_store.h"
#include "shell/frm_import.h"
#include "shell/main_window.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct FenetreDossier : ::testing::Test {
    MemoryStore store;
    MessagesRecorder messages;
    std::unique_ptr<frmMain> w;

    void SetUp() override {
        // Deletes the database file that the store settings below select, so that each test starts
        // on a new base; TearDown deletes it again.
        QFile::remove(CheminDonnees("StrivonDossier.db"));
        // BDDSel picks the base named "Dossier" from the strBDD list, and the window opens the
        // file StrivonDossier.db that SetUp and TearDown remove.
        store.values["BDDSel"] = "Dossier";
        store.values["strBDD"] = "Base;Dossier;";
        w = std::make_unique<frmMain>(store, messages);
        ASSERT_TRUE(w->Db());
        // Two sports and one place are enough: Vélo can match the device's "cycling", Course
        // cannot match "running", and Lyon is the only place a scripted dialog has to choose.
        w->Db()->execute("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course')");
        w->Db()->execute("INSERT INTO LIEU VALUES(1,'Lyon')");
        w->ChargeListe();
    }
    void TearDown() override {
        w.reset();
        QFile::remove(CheminDonnees("StrivonDossier.db"));
    }
    QString valeur(const QString& sql) { return w->Db()->scalar(sql).toString(); }
    // Returns column 1 of the selected sport row. The result is empty when RowSel lies outside
    // 1..NombreLigne, which is how a dialog that offers no sport shows.
    static QString sportChoisi(frmImport& f) {
        GxGrid* g = f.GxGridSport();
        return g->RowSel() >= 1 && g->RowSel() <= g->NombreLigne() ? g->Rows(g->RowSel()).Texte(1)
                                                                   : QString();
    }
    // Rows are numbered from 1. The first row whose column 1 equals nom is selected, and false is
    // returned when there is none, so the callers' ASSERT fails instead of validating with no
    // place.
    static bool choisitLigne(GxGrid* g, const QString& nom) {
        for (int i = 1; i <= g->NombreLigne(); ++i)
            if (g->Rows(i).Texte(1) == nom) {
                g->setRowSel(i);
                return true;
            }
        return false;
    }
};

// A minimal outing: one GPS point, fixed time and distance, and the device's sport as given. The
// day keeps each outing's date distinct.
Performance sortieDe(const char* sport, int jour) {
    Performance p;
    p.DatePerf = DateHeure(2024, 1, jour, 10, 30, 0);
    p.Temps = 6000;
    p.Distance = 2000;
    p.SportAppareil = QLatin1String(sport);
    p.tabGPS.setRows(1);
    p.tabGPS.setValue(1, 1, 4518765);
    p.tabGPS.setValue(2, 1, 572412);
    p.NbPoints = 1;
    return p;
}
} // namespace

// "Importer" offers the device's sport: the row of its French name when the
// base has one (any case), else a new one, taken away again on "Annuler".
TEST_F(FenetreDossier, ImporterOffersTheDevicesSport) {
    // Written in capitals so that the first check shows the match with the device's sport ignores
    // case.
    w->Db()->execute("UPDATE SPORT SET P_SPORT = 'VÉLO' WHERE P_PRIMAIRE = 1");
    // Three outings: one whose sport exists in the base, one whose sport must be created, and one
    // with no device sport at all.
    w->tabPerf = {sortieDe("cycling", 20), sortieDe("running", 21), sortieDe("", 22)};
    w->AddGridGPS(w->tabPerf);
    // Selects GPS row n and installs the script as the dialog hook before clicking Importer. The
    // script runs on the import dialog and decides how it closes.
    const auto importe = [&](int n, const std::function<void(frmImport&)>& script) {
        w->GxGridGPS->SelectRowItem(QString::number(n), 0);
        w->MontreDialogueImport = script;
        w->cmdImporter_Click();
    };
    QString propose;
    importe(1, [&](frmImport& f) {
        propose = sportChoisi(f);
        f.Annuler();
    });
    EXPECT_EQ(propose, "VÉLO");
    importe(2, [&](frmImport& f) {
        propose = sportChoisi(f);
        // While the dialog is open, the created sport is already a row of SPORT, so the count
        // rises from 2 to 3.
        EXPECT_EQ(valeur("SELECT COUNT(*) FROM SPORT"), "3");
        f.Annuler();
    });
    EXPECT_EQ(propose, QStringLiteral("Course à pied"));
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM SPORT"), "2") << "not taken: taken away again";
    importe(3, [&](frmImport& f) {
        propose = sportChoisi(f);
        f.Annuler();
    });
    EXPECT_EQ(propose, "") << "no device's sport, none offered";

    // The same outing is imported this time. The sport created for it must stay and be the one the
    // stored performance points to.
    importe(2, [&](frmImport& f) {
        ASSERT_TRUE(choisitLigne(f.GxGridLieu(), "Lyon"));
        EXPECT_TRUE(f.Valider());
    });
    EXPECT_EQ(valeur("SELECT P_SPORT FROM SPORT JOIN STRIVON ON K_KEY_SPORT = P_PRIMAIRE"),
              QStringLiteral("Course à pied"));
}

TEST_F(FenetreDossier, ImporterUnDossierStoresEveryFileAfterOneQuestion) {
    QTemporaryDir dossier;
    ASSERT_TRUE(QFile::copy(STRIVON_TEST_FIXTURES "/trackfiles/fit/course.fit",
                            dossier.filePath("course.fit")));
    QFile gpx(dossier.filePath("velo.gpx"));
    ASSERT_TRUE(gpx.open(QIODevice::WriteOnly));
    gpx.write("<gpx><trk><name>2012-05-07 08:03:09</name><trkseg><trkpt lat='45' lon='5'>"
              "<ele>120</ele></trkpt></trkseg></trk></gpx>");
    gpx.close();
    QFile abime(dossier.filePath("abime.fit"));
    ASSERT_TRUE(abime.open(QIODevice::WriteOnly));
    // These bytes make a file the import cannot read, so it is the single unreadable file reported
    // by name in the summary.
    abime.write(QByteArray("\x0E\x10\x43\x08\x00\x00\x00\x00.FIT\x00\x00", 14));
    abime.close();

    QString titre;
    // Checks that the dialog asks for a folder, then accepts the temporary folder, so both track
    // files and the unreadable one are offered to the import.
    whenFileDialogShown([&](QFileDialog& d) {
        titre = d.windowTitle();
        EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
        d.setDirectory(dossier.path());
        d.selectFile(dossier.path());
        static_cast<QDialog&>(d).accept();
    });
    int questions = 0;
    QString propose;
    // Called once for the whole folder. The place and comment chosen here go to every stored
    // outing, which the count of 'Archives' rows checks.
    w->MontreDialogueImport = [&](frmImport& f) {
        ++questions;
        propose = sportChoisi(f);
        // The average heart-rate field is hidden because each outing keeps its own figures, not
        // one typed for all.
        EXPECT_FALSE(f.txtFCMoy()->isVisibleTo(&f)) << "each outing's own figures";
        ASSERT_TRUE(choisitLigne(f.GxGridLieu(), "Lyon"));
        f.fraCommentaire()->setText("Archives");
        EXPECT_TRUE(f.Valider());
    };
    w->mnuImporterDossier_Click();
    EXPECT_EQ(titre, "Importer un dossier");
    EXPECT_EQ(questions, 1);
    // The FIT file comes first and brings "running", so the created "Course à pied" is offered.
    // The GPX carries no sport.
    EXPECT_EQ(propose, QStringLiteral("Course à pied")) << "the first outing's sport: the FIT's";
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().text,
              "2 sorties rangées, 0 déjà présente, 1 fichier illisible : abime.fit");
    EXPECT_EQ(messages.last().title, "Importer un dossier");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Information);
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM STRIVON WHERE K_COMMENT = 'Archives'"), "2");
    EXPECT_EQ(w->GxGrid1->NombreLigne(), 2);
    // The chosen folder is remembered with a trailing slash for the next dialog.
    EXPECT_EQ(w->reglages().CheminImport, dossier.path() + '/');
    EXPECT_TRUE(w->cmdOuvrir->isEnabled()) << "no longer busy";

    // Again: everything is there, nothing asked.
    whenFileDialogShown([&](QFileDialog& d) {
        d.setDirectory(dossier.path());
        d.selectFile(dossier.path());
        static_cast<QDialog&>(d).accept();
    });
    // A second run over the same folder finds both outings already stored, so the dialog hook is
    // not called again. The unreadable file is still named.
    w->mnuImporterDossier_Click();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(messages.last().text,
              "0 sortie rangée, 2 déjà présentes, 1 fichier illisible : abime.fit");
}

// The command needs no row: a right click below the rows, an empty list
// too, offers it alone.
TEST_F(FenetreDossier, ARightClickBelowTheRowsOffersIt) {
    // The window is sized and shown so the grid has a real height, and the click 30 px above its
    // bottom lands in the empty rows area.
    w->resize(1000, 700);
    w->show();
    ASSERT_EQ(w->GxGrid1->NombreLigne(), 0);
    const QPointF bas(20, w->GxGrid1->height() - 30);
    QMouseEvent clic(QEvent::MouseButtonPress, bas, w->GxGrid1->mapToGlobal(bas), Qt::RightButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w->GxGrid1, &clic);
    ASSERT_TRUE(w->mnuPopup->isVisible());
    // Each popup action is visible only if it is the folder import, because no row is under the
    // click.
    for (QAction* a : w->mnuPopup->actions())
        EXPECT_EQ(a->isVisible(), a == w->mnuImporterDossier) << a->text().toStdString();
    EXPECT_EQ(w->mnuImporterDossier->text(), "Importer un dossier…");
    w->mnuPopup->hide();
}
