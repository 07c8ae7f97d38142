// The main window as a screen reader reads it, through the interfaces Qt
// hands out for the real window: every control named, the main list a table
// of the shown rows, the track view described, the database combo with its
// label, the status bar's panels, and the events a move of the selection
// raises.
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "memory_store.h"
#include "shell/main_window.h"
#include "support/espion_accessible.h"
#include "trackview/gx_trajet.h"

#include <QAccessible>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct LecteurEcran : ::testing::Test {
    MemoryStore store;
    MessagesRecorder messages;
    std::unique_ptr<frmMain> w;

    void SetUp() override {
        QFile::remove(CheminDonnees("StrivonLecteur.db"));
        store.values["BDDSel"] = "Lecteur";
        store.values["strBDD"] = "Lecteur;";
        w = std::make_unique<frmMain>(store, messages);
        ASSERT_TRUE(w->Db());
        Database& db = *w->Db();
        db.execute("INSERT INTO SPORT VALUES(1,'Natation')");
        db.execute("INSERT INTO LIEU VALUES(1,'Grenoble')");
        // Two outings: 10.5 km climbing from 120 to 180 m, and one of 2 km.
        QString trace;
        for (int k = 0; k <= 6; ++k)
            trace += QString("%1,500000,%2;").arg(4500000 + 1000 * k).arg(120 + 10 * k);
        db.execute("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,"
                   "K_VITMOY,K_VITMAX,K_DATE_PERF,K_GPS,K_WAYPOINT) VALUES "
                   "(1,1,1,36000,10500,10.5,0,'2009-01-01 00:00:00',?,''),"
                   "(2,1,1,6000,2000,12,0,'2009-01-02 08:00:00','4500000,500000,100;"
                   "4500100,500000,110;','')",
                   {trace});
        w->ChargeListe();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override {
        w.reset();
        QFile::remove(CheminDonnees("StrivonLecteur.db"));
    }
    static QAccessibleInterface* iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
    // The shown interfaces of the tree under i whose role is one of a
    // control's, without a name.
    static void sansNom(QAccessibleInterface* i, QStringList& trouves, int profondeur = 0) {
        if (!i || profondeur > 12 || i->state().invisible)
            return;
        static const QList<QAccessible::Role> controles{
            QAccessible::PushButton, QAccessible::CheckBox,  QAccessible::ComboBox,
            QAccessible::Table,      QAccessible::Graphic,   QAccessible::StaticText,
            QAccessible::Grouping,   QAccessible::StatusBar, QAccessible::Separator};
        if (controles.contains(i->role()) && i->text(QAccessible::Name).isEmpty() &&
            !(i->role() == QAccessible::StaticText && i->parent() &&
              i->parent()->role() == QAccessible::StatusBar)) {
            QString nom = i->object() ? i->object()->objectName() : QString("?");
            trouves << QString("%1 (%2)").arg(nom).arg(int(i->role()));
        }
        // A table's cells are read from the table; its first row is enough here.
        const int n = i->role() == QAccessible::Table ? std::min(i->childCount(), 40)
                                                      : i->childCount();
        for (int k = 0; k < n; ++k)
            sansNom(i->child(k), trouves, profondeur + 1);
    }
};
} // namespace

TEST_F(LecteurEcran, EveryShownControlOfTheWindowHasANameAndItsRole) {
    QStringList trouves;
    sansNom(iface(w.get()), trouves);
    EXPECT_TRUE(trouves.isEmpty()) << trouves.join(", ").toStdString();
    struct Cas {
        QObject* objet;
        QAccessible::Role role;
        const char* nom;
    };
    const Cas cas[] = {
        {w->cmdOuvrir, QAccessible::PushButton, "Ouvrir"},
        {w->cmdEnregistrer, QAccessible::PushButton, "Enregistrer"},
        {w->cmdQuitter, QAccessible::PushButton, "Quitter"},
        {w->chkRecevoirWayPoints, QAccessible::CheckBox, "WayPoints"},
        {w->lblBDD, QAccessible::StaticText, "Base de données"},
        {w->cboBDD, QAccessible::ComboBox, "Lecteur"},
        {w->GxGrid1, QAccessible::Table, "Liste des performances"},
        {w->GxGridGPS, QAccessible::Table, "Liste GPS"},
        {w->GxTrajet1, QAccessible::Graphic, "Tracé"},
        {w->GxStatusBar1, QAccessible::StatusBar, "Barre d'état"},
        // The splitter bars are separators named by what they size.
        {w->cmdSizeCom, QAccessible::Separator, "Hauteur du commentaire"},
        {w->cmdSizeDetail, QAccessible::Separator, "Hauteur de la liste GPS"},
        {w->GxGrid1->Poignee(), QAccessible::Separator, "Hauteur de la liste"},
    };
    for (const Cas& c : cas) {
        QAccessibleInterface* i = iface(c.objet);
        ASSERT_NE(i, nullptr) << c.nom;
        EXPECT_EQ(i->role(), c.role) << c.nom;
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(c.nom));
    }
    // Nothing to press on a splitter bar, which the pointer drags.
    for (QObject* barre : {w->cmdSizeCom, w->cmdSizeDetail})
        EXPECT_TRUE(iface(barre)->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(iface(w->cmdOuvrir)->text(QAccessible::Accelerator), "Alt+O");
    const auto libelle = iface(w->cboBDD)->relations(QAccessible::Label);
    ASSERT_EQ(libelle.size(), 1);
    EXPECT_EQ(libelle[0].first, iface(w->lblBDD));
    EXPECT_EQ(iface(w->GxStatusBar1)->childCount(), 5);
}

TEST_F(LecteurEcran, TheMainListReadsItsRowsAndTheTrackViewDescribesTheOuting) {
    QAccessibleTableInterface* table = iface(w->GxGrid1)->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnDescription(0), w->GxGrid1->Columns(1).Caption);
    QStringList ligne;
    for (int c = 0; c < 3; ++c)
        ligne << table->cellAt(0, c)->text(QAccessible::Name);
    EXPECT_EQ(ligne.mid(0, 2), (QStringList{"Natation", "Grenoble"}));

    EspionAccessible espion;
    w->GxGrid1->setFocus(Qt::TabFocusReason);
    // The 10.5 km outing, whatever the list's order.
    QTest::keyClick(w->GxGrid1, Qt::Key_Home);
    if (w->GxGrid1->Rows(w->GxGrid1->RowSel()).Texte(0) != "1")
        QTest::keyClick(w->GxGrid1, Qt::Key_Down);
    const int r = w->GxGrid1->RowSel();
    ASSERT_EQ(w->GxGrid1->Rows(r).Texte(0), "1");
    const auto focus = EspionAccessible::de(w->GxGrid1, QAccessible::Focus);
    ASSERT_FALSE(focus.isEmpty());
    EXPECT_EQ(iface(w->GxGrid1)->child(focus.last().enfant), table->cellAt(r - 1, 0));
    EXPECT_EQ(table->selectedRows(), QList<int>{r - 1});

    QAccessibleInterface* trace = iface(w->GxTrajet1);
    EXPECT_EQ(trace->text(QAccessible::Description),
              "10,5 km de Grenoble, altitude 120 à 180 m, montée 60 m");
    EXPECT_FALSE(EspionAccessible::de(w->GxTrajet1, QAccessible::DescriptionChanged).isEmpty());
}
