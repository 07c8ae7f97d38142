// The « Records » dialog over the rows of a main list loaded from a real
// database: its choices and grid, a double click that shows the outing, and
// the main list's menu item that opens it and selects the outing's row.
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "database/gestion_db.h"
#include "database/main_list.h"
#include "listing/main_list_columns.h"
#include "listing/records_fixture.h"
#include "memory_store.h"
#include "shell/frm_records.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Each test gets its own temporary folder and database. SetUp asserts the six rows the main query
// returns, so every later expectation about records rests on that count.
class Records_ : public ::testing::Test {
protected:
    void SetUp() override {
        db = GestionDB("Base", dossier.path(), messages, progress);
        // Stops the test before RemplitBaseRecords dereferences a database that failed to open.
        ASSERT_TRUE(db);
        RemplitBaseRecords(*db);
        liste.resize(1000, 300);
        AjouteColonnesListePrincipale(liste.donnees(), Reglages(), 1000);
        liste.setDb(db);
        liste.setRequete(RequetePrincipale());
        ASSERT_EQ(liste.NombreLigne(), 6);
        // owner is the parent of each dialog; 772 × 576 is also the size PicturesWhenAsked uses
        // for preset 1.
        owner.resize(772, 576);
    }
    // Walks the rows from 1 to NombreLigne inclusive, the way the grid numbers them, so an empty
    // grid gives an empty list.
    static QStringList colonne(GxGrid& g, int c) {
        QStringList t;
        for (int i = 1; i <= g.NombreLigne(); ++i)
            t << g.Rows(i).Texte(c);
        return t;
    }
    QTemporaryDir dossier;
    MessagesRecorder messages;
    ProgressRecorder progress;
    DatabasePtr db;
    GxGrid liste;
    QWidget owner;
};

TEST_F(Records_, YearAndSportChoicesRebuildTheGrid) {
    frmRecords f(liste.donnees(), db.get(), false, 1, messages, &owner);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Records");
    // CboToString ends every item with ';': "all years" first, then each year present, newest
    // first.
    EXPECT_EQ(f.cboAnnee->CboToString(), "Toutes les années;2024;2023;");
    EXPECT_EQ(f.cboAnnee->Text(), "Toutes les années");
    GxGrid& g = *f.GxGridRecords;
    // With no year or sport chosen there is one row per kind of record, six in all, in a fixed
    // order; Cle holds the key of the outing that holds each record.
    EXPECT_EQ(colonne(g, ColonneRecords::Titre),
              (QStringList{"Plus longue distance", "Plus longue durée",
                           "Vitesse moyenne la plus élevée", "Plus grande montée",
                           "Fréquence cardiaque la plus haute", "Plus de calories"}));
    EXPECT_EQ(colonne(g, ColonneRecords::Cle), (QStringList{"2", "2", "2", "1", "3", "1"}));
    EXPECT_EQ(colonne(g, ColonneRecords::Lieu),
              (QStringList{"Annecy", "Annecy", "Annecy", "Lyon", "Lyon", "Lyon"}));
    EXPECT_EQ(g.Rows(1).Texte(ColonneRecords::Date), "2024-02-29 09:00:00");
    // Distance and duration are compared with TexteAfficheRecord's own output; speed, climb, heart
    // rate and calories are compared with literal text.
    EXPECT_EQ(colonne(g, ColonneRecords::Valeur),
              (QStringList{TexteAfficheRecord(GenreRecord::Distance, 80000, false),
                           TexteAfficheRecord(GenreRecord::Temps, 72000, false), "40,00 km/h",
                           "24 m", "185 pul/min", "900 kcal"}));
    // Both columns stay hidden until records are split by sport.
    EXPECT_FALSE(g.Columns(ColonneRecords::Sport).Visible);
    EXPECT_FALSE(g.Columns(ColonneRecords::Cle).Visible);

    // The test emits Click by hand after setting the value, the way a user's click would reach the
    // dialog.
    f.chkParSport->setValue(true);
    emit f.chkParSport->Click();
    EXPECT_TRUE(g.Columns(ColonneRecords::Sport).Visible);
    // Split by sport the grid holds 12 rows: six for Course, then six for Vélo starting at row 7.
    ASSERT_EQ(g.NombreLigne(), 12);
    EXPECT_EQ(g.Rows(1).Texte(ColonneRecords::Sport), "Course");
    EXPECT_EQ(g.Rows(3).Texte(ColonneRecords::Valeur), "10,01 km/h");
    EXPECT_EQ(g.Rows(7).Texte(ColonneRecords::Sport), "Vélo");

    // The combo's items count from 1 here, so item 3 is 2023; Change is emitted by hand. In that
    // year every record belongs to outing 1.
    f.cboAnnee->setItem(3); // 2023: the ride of the 31st of December
    emit f.cboAnnee->Change();
    EXPECT_EQ(colonne(g, ColonneRecords::Cle), QStringList(6, "1"));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

TEST_F(Records_, ADoubleClickShowsTheOutingAndCloses) {
    frmRecords f(liste.donnees(), db.get(), false, 1, messages, &owner);
    f.show();
    qint64 vue = 0;
    QObject::connect(&f, &frmRecords::AfficheSortie, [&](qint64 cle) { vue = cle; });
    GxGrid& g = *f.GxGridRecords;
    // The fourth line, the climb: outing 1.
    const QPoint p(40, g.HeaderHeight() + 3 * g.HauteurLigne() + g.HauteurLigne() / 2);
    // Press, release, double click, release is the order a real double click delivers; each
    // release carries no pressed button.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(p), QPointF(g.mapToGlobal(p)), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&g, &e);
    }
    // The double click selects row 4, emits AfficheSortie with that row's key and closes the
    // dialog as accepted.
    EXPECT_EQ(g.RowSel(), 4);
    EXPECT_EQ(vue, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(Records_, AnEmptyListHasNoRecord) {
    // Column 1 of the main list is the sport; none of the remaining rows holds a record value
    // other than zero.
    liste.FiltreDonnee(1, "Natation"); // zeros only
    frmRecords f(liste.donnees(), db.get(), false, 1, messages, &owner);
    EXPECT_EQ(f.GxGridRecords->NombreLigne(), 0);
    EXPECT_EQ(f.GxGridRecords->TexteVide(), "Aucun record pour ces sorties");
    // The year choice is still built from the filtered rows, so only 2024 is listed.
    EXPECT_EQ(f.cboAnnee->CboToString(), "Toutes les années;2024;");
    // With no rows there is nothing to show, so the dialog is never accepted and result() stays 0.
    f.AfficheLigne(1); // nothing to show
    EXPECT_EQ(f.result(), 0);
}

TEST_F(Records_, PicturesWhenAsked) {
    // Pictures are written only when STRIVON_SHOTS names a folder; otherwise the test is skipped.
    const QString dossierImages = qEnvironmentVariable("STRIVON_SHOTS");
    if (dossierImages.isEmpty())
        GTEST_SKIP();
    for (const auto& [preset, taille] : {std::pair{1, QSize(772, 576)}, {5, QSize(1280, 1000)}}) {
        owner.resize(taille);
        frmRecords f(liste.donnees(), db.get(), false, preset == 1 ? 1 : 3, messages, &owner);
        f.chkParSport->setValue(true);
        emit f.chkParSport->Click();
        // The file name ends with the preset number, giving frm_records_1.png and
        // frm_records_5.png.
        f.grab().save(dossierImages + QStringLiteral("/frm_records_%1.png").arg(preset));
    }
}

// "Records…" in the main list's pop-up menu opens the dialog over the rows
// the list shows; a record's double click selects its outing's row.
TEST(RecordsMenu, TheMainListsMenuOpensItAndSelectsTheOuting) {
    // The file is removed before and after the test, so frmMain opens the "Records" database on an
    // empty file and nothing is left behind.
    QFile::remove(CheminDonnees("StrivonRecords.db"));
    MemoryStore store;
    store.values["BDDSel"] = "Records";
    store.values["strBDD"] = "Records;";
    MessagesRecorder messages;
    {
        frmMain w(store, messages);
        w.show();
        ASSERT_TRUE(w.Db());
        RemplitBaseRecords(*w.Db());
        w.ChargeListe();
        w.GxGrid1->FiltreDonnee(1, "Vélo");
        ASSERT_EQ(w.GxGrid1->NombreLigne(), 2);
        // MouseRight takes the column, then the row; the menu item is shown for the main list.
        emit w.GxGrid1->MouseRight(1, 1);
        ASSERT_TRUE(w.mnuRecords->isVisible());
        EXPECT_EQ(w.mnuRecords->text(), "Records…");
        w.mnuPopup->close();
        // The same right click on the GPS list hides the item.
        emit w.GxGridGPS->MouseRight(1, 1);
        EXPECT_FALSE(w.mnuRecords->isVisible()) << "not for the GPS list";
        w.mnuPopup->close();

        int vus = 0;
        // trigger() returns only once the modal dialog is closed, so this zero-delay timer runs
        // inside the dialog's event loop. It checks the dialog and closes it through
        // AfficheLigne(4).
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<frmRecords*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            ++vus;
            // Six records are built over the two Vélo rows; row 4 is the climb, held by outing 1.
            EXPECT_EQ(f->GxGridRecords->NombreLigne(), 6) << "the rides only";
            EXPECT_EQ(f->GxGridRecords->Rows(4).Texte(ColonneRecords::Cle), "1");
            f->AfficheLigne(4);
        });
        w.mnuRecords->trigger();
        // A count of 1 proves the timer found the dialog and ran once.
        EXPECT_EQ(vus, 1);
        // Showing the outing selects its row in the main list (key 1 in column 0) and makes it the
        // current performance.
        const int ligne = w.GxGrid1->RowSel();
        ASSERT_GE(ligne, 1);
        EXPECT_EQ(w.GxGrid1->Rows(ligne).Texte(0), "1");
        EXPECT_EQ(w.PerfCourante.Primaire, 1);
        EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    }
    QFile::remove(CheminDonnees("StrivonRecords.db"));
}
} // namespace
