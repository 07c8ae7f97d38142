// The Bilan dialog over the rows of a main list loaded from a real database:
// its choices, table and totals, the pointer's status line, the right click's
// menu and files, its place on the screen, and the main list's menu item.
#include "browser/bilan_tableau.h"
#include "browser/gx_bilan.h"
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
#include "memory_store.h"
#include "shell/frm_bilan.h"
#include "shell/main_window.h"
#include "trackfiles/file_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// January 2024: a ride (1 h, 30 km, 600 kcal) and a run (30 min, 10 km);
// April: a ride of 20 km without time; and a swim at Annecy in March.
void remplit(Database& db) {
    db.execute("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course'),(3,'Natation')");
    db.execute("INSERT INTO LIEU VALUES(1,'Lyon'),(2,'Annecy')");
    db.execute("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,"
               "K_VITMOY,K_DATE_PERF,K_KCAL,K_GPS) VALUES "
               "(1,1,1,36000,30000,30,'2024-01-15 08:00:00',600,''),"
               "(2,2,1,18000,10000,20,'2024-01-20 18:30:00',NULL,''),"
               "(3,1,1,NULL,20000,0,'2024-04-02 09:00:00',300,''),"
               "(4,3,2,9000,1500,6,'2024-03-10 10:00:00',200,'')");
}

class DialogueEnregistrement : public DialogueFichier {
public:
    bool confirmer = true;
    QString reponse;
    int indexReponse = 1;
    QString vuFilter;
    bool ShowSave() override {
        vuFilter = Filter;
        if (!confirmer)
            return false;
        FileName = reponse;
        FilterIndex = indexReponse;
        return true;
    }
    bool ShowOpen() override { return false; }
    bool ShowDossier() override { return false; }
};

class Bilan_ : public ::testing::Test {
protected:
    void SetUp() override {
        db = GestionDB("Base", dossier.path(), messages, progress);
        ASSERT_TRUE(db);
        remplit(*db);
        liste.resize(1000, 300);
        AjouteColonnesListePrincipale(liste.donnees(), Reglages(), 1000);
        liste.setDb(db);
        liste.setTotal(true);
        liste.setRequete(RequetePrincipale());
        liste.FiltreDonnee(2, "Lyon"); // the list shows Lyon's three rows
        ASSERT_EQ(liste.NombreLigne(), 3);
        owner.resize(772, 576);
    }
    void souris(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton b = Qt::NoButton) {
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), b, b, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    QTemporaryDir dossier;
    MessagesRecorder messages;
    ProgressRecorder progress;
    DatabasePtr db;
    GxGrid liste;
    QWidget owner;
    DialogueEnregistrement fichiers;
};

TEST_F(Bilan_, ChoicesRebuildTheTableAndTheChart) {
    frmBilan f(liste.donnees(), false, 2, &fichiers, messages, &owner);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Bilan de la liste");
    EXPECT_EQ(f.size(), QSize(740, 536)) << "the main window's size, less a margin";
    EXPECT_EQ(f.cboPeriode->Text(), "Mois");
    EXPECT_EQ(f.cboMesure->Text(), "Distance");
    EXPECT_FALSE(f.chkParSport->Value());
    EXPECT_EQ(f.cboPeriode->CboToString(), "Semaine;Mois;Année;");
    EXPECT_EQ(f.cboMesure->CboToString(), "Distance;Temps;Sorties;Calories;");
    // Four months of Lyon's rows, the sport column hidden, the totals line
    // as the main list's band reads.
    GxGrid& t = *f.GxGridBilan;
    ASSERT_EQ(t.NombreLigne(), 4);
    EXPECT_EQ(t.Rows(1).Texte(ColonneBilan::Periode), "janv. 2024");
    EXPECT_EQ(t.Rows(3).Texte(ColonneBilan::Sorties), "0") << "March: the swim is at Annecy";
    EXPECT_FALSE(t.Columns(ColonneBilan::Sport).Visible);
    EXPECT_TRUE(t.Total());
    for (const auto& [bilan, colonneListe] : {std::pair{ColonneBilan::Temps, 7},
                                              {ColonneBilan::Distance, 8},
                                              {ColonneBilan::Calories, 18}})
        EXPECT_EQ(t.donnees().TexteTotalColonne(bilan),
                  liste.donnees().TexteTotalColonne(colonneListe));
    EXPECT_EQ(t.donnees().TexteTotalColonne(ColonneBilan::Sorties), "3");
    ASSERT_EQ(f.GxBilan1->miseEnPage().colonnes.size(), size_t(4));
    EXPECT_EQ(f.GxBilan1->miseEnPage().segments.size(), size_t(2));

    // « Semaine »: from January 15th's week to April 1st's.
    f.cboPeriode->setItem(1);
    emit f.cboPeriode->Change();
    EXPECT_EQ(t.NombreLigne(), 12);
    EXPECT_EQ(t.Rows(1).Texte(ColonneBilan::Periode), "S03 2024");
    EXPECT_EQ(f.bilan().periodes.size(), size_t(12));
    // « Par sport », as a click on the box does.
    souris(f.chkParSport, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    souris(f.chkParSport, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    ASSERT_TRUE(f.chkParSport->Value());
    EXPECT_TRUE(t.Columns(ColonneBilan::Sport).Visible);
    EXPECT_EQ(t.Rows(1).Texte(ColonneBilan::Sport), "Course"); // both on Saturday 20th's week
    EXPECT_EQ(t.Rows(2).Texte(ColonneBilan::Sport), "Vélo");
    EXPECT_EQ(f.GxBilan1->miseEnPage().legende.size(), size_t(2));
    // « Année », « Temps »: one bar, the axis in hours; the table keeps its lines.
    f.cboPeriode->setItem(3);
    emit f.cboPeriode->Change();
    f.cboMesure->setItem(2);
    emit f.cboMesure->Change();
    EXPECT_EQ(t.NombreLigne(), 2) << "2024: Course and Vélo";
    EXPECT_EQ(f.GxBilan1->options().mesure, MesureBilan::Temps);
    EXPECT_TRUE(f.GxBilan1->miseEnPage().graduations.back().texte.endsWith(" h"));
    for (const char* mesure : {"Sorties", "Calories"}) {
        f.cboMesure->setText(mesure);
        emit f.cboMesure->Change();
    }
    EXPECT_EQ(f.GxBilan1->options().mesure, MesureBilan::Calories);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    // Nothing was written to the database.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STRIVON").toInt(), 4);
}

TEST_F(Bilan_, PointerShowsTheBarInTheStatusLine) {
    frmBilan f(liste.donnees(), false, 1, &fichiers, messages, &owner);
    f.show();
    const MiseEnPageBilan& page = f.GxBilan1->miseEnPage();
    ASSERT_EQ(page.segments.size(), size_t(2));
    souris(f.GxBilan1, QEvent::MouseMove, page.segments[0].rect.center());
    EXPECT_EQ(f.GxStatusBar1->PanelText(1), "janv. 2024 : 40 km");
    souris(f.GxBilan1, QEvent::MouseMove, page.colonnes[1].center());
    EXPECT_EQ(f.GxStatusBar1->PanelText(1), "févr. 2024 : 0 km");
    souris(f.GxBilan1, QEvent::MouseMove, QPoint(1, 1));
    EXPECT_EQ(f.GxStatusBar1->PanelText(1), "");
}

TEST_F(Bilan_, RightClickSavesThePictureAndTheTable) {
    frmBilan f(liste.donnees(), false, 1, &fichiers, messages, &owner);
    f.show();
    souris(f.GxBilan1, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton);
    ASSERT_TRUE(f.mnuBilan->isVisible());
    QStringList actions;
    for (QAction* a : f.mnuBilan->actions())
        actions << a->text();
    EXPECT_EQ(actions, (QStringList{"Enregistrer l'image", "Exporter le tableau CSV"}));
    f.mnuBilan->close();
    // The table offers the same menu.
    emit f.GxGridBilan->MouseRight(1, 1);
    EXPECT_TRUE(f.mnuBilan->isVisible());
    f.mnuBilan->close();

    QTemporaryDir sortie;
    auto debut = [](const QString& chemin) {
        QFile fichier(chemin);
        return fichier.open(QIODevice::ReadOnly) ? fichier.read(8) : QByteArray();
    };
    // PNG by default; the second filter writes a BMP; a name without its
    // ending gets the filter's.
    fichiers.reponse = sortie.filePath("bilan.png");
    f.mnuEnregistrerImage->trigger();
    EXPECT_EQ(fichiers.vuFilter, "Image PNG (*.png)|*.png|Image BMP (*.bmp)|*.bmp|");
    EXPECT_EQ(debut(sortie.filePath("bilan.png")), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(QImage(sortie.filePath("bilan.png")).size(), f.GxBilan1->size());
    fichiers.reponse = sortie.filePath("bilan");
    fichiers.indexReponse = 2;
    f.mnuEnregistrerImage->trigger();
    EXPECT_TRUE(debut(sortie.filePath("bilan.bmp")).startsWith("BM"));

    fichiers.reponse = sortie.filePath("bilan.csv");
    fichiers.indexReponse = 1;
    f.mnuExporterCsv->trigger();
    QFile csv(sortie.filePath("bilan.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray texte = csv.readAll();
    EXPECT_TRUE(texte.startsWith("\xEF\xBB\xBFPériode;Sorties;Temps;"));
    EXPECT_TRUE(texte.contains("\r\nTotal;3;01:30:00 0';60 km;"));
    EXPECT_EQ(QString::fromUtf8(texte.mid(3)), TexteCsvBilan(f.bilan(), false));

    // Given up: nothing written; a file that cannot be written: a warning.
    fichiers.confirmer = false;
    fichiers.reponse = sortie.filePath("rien.csv");
    EXPECT_FALSE(f.ExporterCsv());
    EXPECT_FALSE(QFile::exists(sortie.filePath("rien.csv")));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(f.EcrireCsv(sortie.filePath("absent/bilan.csv")));
    EXPECT_FALSE(f.EcrireImage(sortie.filePath("absent/bilan.png")));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.texts().contains("Impossible d'écrire le fichier"));
}

TEST_F(Bilan_, StaysWithinTheScreen) {
    const QRect dispo = QGuiApplication::primaryScreen()->availableGeometry();
    // A main window partly off the screen, and one larger than it.
    for (const QRect& cadre : {QRect(dispo.right() - 300, dispo.bottom() - 200, 772, 576),
                               QRect(dispo.topLeft(), dispo.size() + QSize(300, 300))}) {
        owner.setGeometry(cadre);
        frmBilan f(liste.donnees(), false, 1, &fichiers, messages, &owner);
        f.show();
        EXPECT_TRUE(dispo.contains(f.frameGeometry()))
            << f.frameGeometry().x() << "," << f.frameGeometry().y() << " "
            << f.frameGeometry().width() << "x" << f.frameGeometry().height();
        EXPECT_GE(f.width(), 600);
    }
}

// Pictures of the dialog for the main window's presets 1 and 2, for a look
// by eye (STRIVON_SHOTS=folder).
TEST_F(Bilan_, PicturesWhenAsked) {
    const QString dossierImages = qEnvironmentVariable("STRIVON_SHOTS");
    if (dossierImages.isEmpty())
        GTEST_SKIP();
    liste.FiltreDonnee(2, QString());
    for (const auto& [preset, taille] : {std::pair{1, QSize(772, 576)}, {2, QSize(1024, 768)}}) {
        owner.resize(taille);
        frmBilan f(liste.donnees(), false, 1, &fichiers, messages, &owner);
        f.chkParSport->setValue(true);
        emit f.chkParSport->Click();
        // Not shown: the test screen is smaller than preset 2.
        f.grab().save(dossierImages + QStringLiteral("/frm_bilan_%1.png").arg(preset));
    }
}

// "Bilan de la liste…" in the main list's pop-up menu opens the dialog over
// the rows the list shows.
TEST(BilanMenu, TheMainListsMenuOpensIt) {
    QFile::remove(CheminDonnees("StrivonBilan.db"));
    MemoryStore store;
    store.values["BDDSel"] = "Bilan";
    store.values["strBDD"] = "Bilan;";
    MessagesRecorder messages;
    {
        frmMain w(store, messages);
        w.show();
        ASSERT_TRUE(w.Db());
        remplit(*w.Db());
        w.ChargeListe();
        w.GxGrid1->FiltreDonnee(1, "Vélo");
        ASSERT_EQ(w.GxGrid1->NombreLigne(), 2);
        emit w.GxGrid1->MouseRight(1, 1);
        ASSERT_TRUE(w.mnuBilan->isVisible());
        EXPECT_EQ(w.mnuBilan->text(), "Bilan de la liste…");
        w.mnuPopup->close();
        emit w.GxGridGPS->MouseRight(1, 1);
        EXPECT_FALSE(w.mnuBilan->isVisible()) << "not for the GPS list";
        w.mnuPopup->close();

        int vus = 0;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<frmBilan*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            ++vus;
            EXPECT_EQ(f->bilan().total.sorties, 2) << "the list's filter applies";
            EXPECT_EQ(f->bilan().total.distance, 50000);
            EXPECT_EQ(f->parentWidget(), &w);
            emit f->cmdFermer->Click();
        });
        w.mnuBilan->trigger();
        EXPECT_EQ(vus, 1);
        EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    }
    QFile::remove(CheminDonnees("StrivonBilan.db"));
}
} // namespace
