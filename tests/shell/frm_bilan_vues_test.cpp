// The Bilan dialog's « Calendrier » and « Année contre année » views over the
// rows of a main list loaded from a real database (the records' base): the
// view choice and what each view shows, the month turned, a click on an
// outing that shows it in the main window, the climbs read from the tracks,
// the picture saved, and the pictures at the main window's presets 1 and 5.
#include "browser/gx_annee_contre_annee.h"
#include "browser/gx_bilan.h"
#include "browser/gx_calendrier.h"
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_status_bar.h"
#include "database/gestion_db.h"
#include "database/main_list.h"
#include "listing/main_list_columns.h"
#include "listing/records_fixture.h"
#include "memory_store.h"
#include "shell/frm_bilan.h"
#include "shell/main_window.h"
#include "trackfiles/file_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class DialogueImageVue : public DialogueFichier {
public:
    QString reponse;
    QString nomPropose;
    bool ShowSave() override {
        nomPropose = FileName;
        FileName = reponse;
        FilterIndex = 1;
        return true;
    }
    bool ShowOpen() override { return false; }
    bool ShowDossier() override { return false; }
};

class BilanVues : public ::testing::Test {
protected:
    void SetUp() override {
        db = GestionDB("Base", dossier.path(), messages, progress);
        ASSERT_TRUE(db);
        RemplitBaseRecords(*db);
        liste.resize(1000, 300);
        AjouteColonnesListePrincipale(liste.donnees(), Reglages(), 1000);
        liste.setDb(db);
        liste.setRequete(RequetePrincipale());
        ASSERT_EQ(liste.NombreLigne(), 6);
        owner.resize(772, 576);
    }
    static void choisit(GxCombo* c, int item) {
        c->setItem(item);
        emit c->Change();
    }
    static void clic(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(pos), QPointF(w->mapToGlobal(pos)), b,
                          t == QEvent::MouseButtonPress ? b : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    }
    QTemporaryDir dossier;
    MessagesRecorder messages;
    ProgressRecorder progress;
    DatabasePtr db;
    GxGrid liste;
    QWidget owner;
    DialogueImageVue fichiers;
};

TEST_F(BilanVues, TheViewChoiceShowsEachViewsControls) {
    frmBilan f(liste.donnees(), false, 1, &fichiers, messages, &owner);
    f.setBase(db.get());
    f.show();
    EXPECT_EQ(f.cboVue->CboToString(), "Bilan;Calendrier;Année contre année;");
    EXPECT_EQ(f.vue(), frmBilan::Vue::Bilan);
    EXPECT_TRUE(f.GxBilan1->isVisible());
    EXPECT_FALSE(f.GxCalendrier1->isVisible());
    EXPECT_FALSE(f.cmdMoisSuivant->isVisible());
    EXPECT_FALSE(f.cboCumul->isVisible());
    // The first row keeps its controls in their order, after the view's.
    EXPECT_LT(f.cboVue->geometry().right(), f.cboPeriode->x());
    EXPECT_LT(f.cboMesure->geometry().right(), f.chkParSport->x());
    EXPECT_LT(f.chkParSport->geometry().right(), f.cmdFermer->x());

    choisit(f.cboVue, 2);
    EXPECT_EQ(f.vue(), frmBilan::Vue::Calendrier);
    for (QWidget* w : std::initializer_list<QWidget*>{f.GxBilan1, f.GxGridBilan, f.cboPeriode,
                                                      f.cboMesure, f.chkParSport, f.cboCumul})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(f.cmdMoisPrecedent->isVisible());
    EXPECT_TRUE(f.cmdMoisSuivant->isVisible());
    ASSERT_TRUE(f.GxCalendrier1->isVisible());
    // The calendar takes the chart's and the table's room.
    EXPECT_EQ(f.GxCalendrier1->y(), f.GxBilan1->y());
    EXPECT_GT(f.GxCalendrier1->height(), f.GxBilan1->height() + f.GxGridBilan->height());
    EXPECT_EQ(f.GxStatusBar1->PanelText(1), "Clic sur une sortie : l'afficher dans la liste");
    // June 2024, the latest outings: Saturday the 1st and Sunday the 2nd, in week 22.
    EXPECT_EQ(f.GxCalendrier1->miseEnPage().texteTitre, "juin 2024");
    EXPECT_EQ(f.GxCalendrier1->miseEnPage().semaines[0].texte, "S22");
    EXPECT_TRUE(f.GxCalendrier1->miseEnPage().totaux[0].texte.startsWith("2 sorties\n"));
    clic(f.cmdMoisPrecedent, QPoint(5, 5));
    clic(f.cmdMoisPrecedent, QPoint(5, 5));
    clic(f.cmdMoisPrecedent, QPoint(5, 5));
    EXPECT_EQ(f.GxCalendrier1->miseEnPage().texteTitre, "mars 2024");
    // Its first week begins on Monday the 26th of February: the ride of the
    // 29th and the swim of the 1st.
    EXPECT_EQ(f.GxCalendrier1->miseEnPage().marques.size(), 2u);
    clic(f.cmdMoisSuivant, QPoint(5, 5));
    EXPECT_EQ(f.GxCalendrier1->miseEnPage().texteTitre, "avril 2024");

    choisit(f.cboVue, 3);
    EXPECT_EQ(f.vue(), frmBilan::Vue::Annees);
    EXPECT_FALSE(f.GxCalendrier1->isVisible());
    EXPECT_TRUE(f.GxAnnees1->isVisible());
    EXPECT_EQ(f.cboCumul->CboToString(), "Distance;Temps;Montée;");
    ASSERT_EQ(f.GxAnnees1->courbes().size(), 2u);
    EXPECT_EQ(f.GxAnnees1->courbes()[0].total(), 30000);
    EXPECT_EQ(f.GxAnnees1->courbes()[1].total(), 105010);
    choisit(f.cboCumul, 2);
    EXPECT_EQ(f.GxAnnees1->courbes()[1].total(), 72000 + 2999 + 36000 + 36000);
    // The climbs of the stored tracks: 24 m in 2023, 10 + 10 m in 2024 (an
    // empty, a missing and a damaged track climb nothing).
    choisit(f.cboCumul, 3);
    EXPECT_EQ(f.GxAnnees1->options().mesure, MesureCumul::Montee);
    EXPECT_EQ(f.GxAnnees1->courbes()[0].total(), 24);
    EXPECT_EQ(f.GxAnnees1->courbes()[1].total(), 20);
    EXPECT_TRUE(f.GxAnnees1->miseEnPage().graduations.back().texte.endsWith(" m"));

    // Back to the Bilan: as it was.
    choisit(f.cboVue, 1);
    EXPECT_TRUE(f.GxBilan1->isVisible());
    EXPECT_TRUE(f.GxGridBilan->isVisible());
    EXPECT_FALSE(f.GxAnnees1->isVisible());
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

TEST_F(BilanVues, WithoutTheDatabaseTheClimbsCountNothing) {
    frmBilan f(liste.donnees(), false, 1, &fichiers, messages, &owner);
    choisit(f.cboVue, 3);
    choisit(f.cboCumul, 3);
    ASSERT_EQ(f.GxAnnees1->courbes().size(), 2u);
    EXPECT_EQ(f.GxAnnees1->courbes()[1].total(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(BilanVues, AClickOnAnOutingShowsItAndCloses) {
    frmBilan f(liste.donnees(), false, 1, &fichiers, messages, &owner);
    f.show();
    qint64 vue = 0;
    QObject::connect(&f, &frmBilan::AfficheSortie, [&](qint64 cle) { vue = cle; });
    choisit(f.cboVue, 2);
    const auto& marques = f.GxCalendrier1->miseEnPage().marques;
    ASSERT_EQ(marques.size(), 2u);
    // Sunday the 2nd of June: outing 5.
    const MarqueCalendrier& dimanche = marques[1];
    EXPECT_EQ(f.GxCalendrier1->sorties()[dimanche.sortie].cle, 5);
    clic(f.GxCalendrier1, dimanche.rect.center());
    EXPECT_EQ(vue, 5);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(BilanVues, TheMenuSavesTheViewsPicture) {
    frmBilan f(liste.donnees(), false, 1, &fichiers, messages, &owner);
    f.show();
    choisit(f.cboVue, 2);
    clic(f.GxCalendrier1, QPoint(3, 3), Qt::RightButton);
    ASSERT_TRUE(f.mnuBilan->isVisible());
    EXPECT_TRUE(f.mnuEnregistrerImage->isVisible());
    EXPECT_FALSE(f.mnuExporterCsv->isVisible()) << "the table is the Bilan's";
    f.mnuBilan->close();
    QTemporaryDir sortie;
    fichiers.reponse = sortie.filePath("mois.png");
    f.mnuEnregistrerImage->trigger();
    EXPECT_EQ(fichiers.nomPropose, "Calendrier 2024-06.png");
    const QImage image(sortie.filePath("mois.png"));
    EXPECT_EQ(image.size(), f.GxCalendrier1->size());
    // The picture of the month shown: the swatch of Saturday's outing in its
    // type's colour (none: black).
    const MarqueCalendrier& m = f.GxCalendrier1->miseEnPage().marques[0];
    EXPECT_EQ(image.pixel(m.pastille.center()) | 0xff000000u, m.couleur | 0xff000000u);

    choisit(f.cboVue, 3);
    fichiers.reponse = sortie.filePath("annees.png");
    f.mnuEnregistrerImage->trigger();
    EXPECT_EQ(fichiers.nomPropose, "Année contre année.png");
    EXPECT_EQ(QImage(sortie.filePath("annees.png")).size(), f.GxAnnees1->size());
}

// Pictures of the three views for the main window's presets 1 and 5, for a
// look by eye (STRIVON_SHOTS=folder), and at a device ratio of 2.
TEST_F(BilanVues, PicturesWhenAsked) {
    const QString dossierImages = qEnvironmentVariable("STRIVON_SHOTS");
    if (dossierImages.isEmpty())
        GTEST_SKIP();
    for (const auto& [preset, taille] : {std::pair{1, QSize(772, 576)}, {5, QSize(1280, 1000)}}) {
        owner.resize(taille);
        frmBilan f(liste.donnees(), false, preset == 1 ? 1 : 3, &fichiers, messages, &owner);
        f.setBase(db.get());
        for (int v = 1; v <= 3; ++v) {
            choisit(f.cboVue, v);
            if (v == 3)
                choisit(f.cboCumul, 3);
            f.grab().save(dossierImages +
                          QStringLiteral("/frm_bilan_vue%1_%2.png").arg(v).arg(preset));
        }
    }
    const std::vector<SortieRecord> sorties = SortiesDeLaGrille(liste.donnees());
    ImageCalendrier(sorties, 2024, 6, false, QSize(740, 480), 2)
        .save(dossierImages + "/calendrier_ratio2.png");
}

// The calendar of "Bilan de la liste…" selects the outing clicked in the main list.
TEST(BilanVuesMenu, ACalendarClickSelectsTheOutingsRow) {
    QFile::remove(CheminDonnees("StrivonCalendrier.db"));
    MemoryStore store;
    store.values["BDDSel"] = "Calendrier";
    store.values["strBDD"] = "Calendrier;";
    MessagesRecorder messages;
    {
        frmMain w(store, messages);
        w.show();
        ASSERT_TRUE(w.Db());
        RemplitBaseRecords(*w.Db());
        w.ChargeListe();
        ASSERT_EQ(w.GxGrid1->NombreLigne(), 6);
        int vus = 0;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<frmBilan*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            ++vus;
            f->cboVue->setItem(2);
            emit f->cboVue->Change();
            const auto& marques = f->GxCalendrier1->miseEnPage().marques;
            ASSERT_EQ(marques.size(), 2u);
            emit f->GxCalendrier1->ChoixSortie(f->GxCalendrier1->sorties()[marques[0].sortie].cle);
        });
        w.mnuBilan->trigger();
        EXPECT_EQ(vus, 1);
        const int ligne = w.GxGrid1->RowSel();
        ASSERT_GE(ligne, 1);
        EXPECT_EQ(w.GxGrid1->Rows(ligne).Texte(0), "4");
        EXPECT_EQ(w.PerfCourante.Primaire, 4);
        EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    }
    QFile::remove(CheminDonnees("StrivonCalendrier.db"));
}
} // namespace
