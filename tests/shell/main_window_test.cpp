/*
 * Drives the main window without a watch, using an in-memory store and a message recorder. The
 * tests cover captions and status panels, the button style and shape carried into each control and
 * the pixel layout they give, and the busy state with its exceptions. They also cover the wait
 * panel's stop button, the database combo's list and the order of the settings written on
 * quitting. Geometry checks run only after show(), which lays out the window. A separate test
 * checks that a second holder of the same lock file is refused.
 */
#include "common/messages_recorder.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "controls/souris.h"
#include "memory_store.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "trackview/gx_trajet.h"

#include "browser/gx_grid.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A store in memory that records the order of writes.

QList<GxButton*> commandes(const frmMain& w) {
    // The eight commands in bar order; the layout tests take only the first six, since Recevoir is
    // only required to lie to the right of Options.
    return {w.cmdOuvrir,  w.cmdEnregistrer, w.cmdImporter, w.cmdGoogleEarth,
            w.cmdConvAlt, w.cmdOptions,     w.cmdRecevoir, w.cmdQuitter};
}
} // namespace

TEST(MainWindow, CaptionBarAndStatusPanels) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    EXPECT_EQ(w.windowTitle(), "Strivon 300 V1.0.15");
    QStringList captions;
    for (GxButton* b : commandes(w))
        captions << b->Caption();
    EXPECT_EQ(captions, QStringList({"Ouvrir", "Enregistrer", "Importer", "Goog. Earth",
                                     "Conv. Alt", "Options", "Recevoir", "Quitter"}));
    EXPECT_EQ(w.chkRecevoirWayPoints->Caption(), "WayPoints");
    // Even with an empty store the label gets its "Port : " prefix.
    EXPECT_TRUE(w.lblPort->Caption().startsWith("Port : ")) << "the port search ran at start-up";
    EXPECT_EQ(w.lblBDD->Caption(), "Base de données");
    EXPECT_EQ(w.cboBDD->Text(), "Base");
    // The items are joined with a trailing ';', the same form as strBDD.
    EXPECT_EQ(w.cboBDD->CboToString(), "Base;");
    ASSERT_EQ(w.GxStatusBar1->PanelCount(), 5);
    EXPECT_FALSE(w.GxGridWP->isVisibleTo(&w)) << "the waypoint list starts hidden";
    EXPECT_FALSE(w.GxAttente1->isVisibleTo(&w)) << "the wait panel starts hidden";
    // The grid given as the wait panel's support is the one the panel is later centred over.
    EXPECT_EQ(w.GxAttente1->Support(), static_cast<QWidget*>(w.GxGrid1));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();

    w.show();
    EXPECT_EQ(w.GxStatusBar1->width(), w.centralWidget()->width());
    // bottom() is y + height − 1, so the status bar ends on the central widget's last row of
    // pixels.
    EXPECT_EQ(w.GxStatusBar1->geometry().bottom(), w.centralWidget()->height() - 1);
    EXPECT_EQ(w.cmdQuitter->geometry().right(), w.fraButtonBar->width() - 5);
}

TEST(MainWindow, ButtonStyleAndNormalShapeReachTheControls) {
    MemoryStore store;
    // ButtonStyle "2" reaches every command, the check box and the combo's arrow.
    store.values["ButtonStyle"] = "2";
    MessagesRecorder messages;
    frmMain w(store, messages);
    for (GxButton* b : commandes(w)) {
        EXPECT_EQ(b->ButtonTheme(), 2) << b->objectName().toStdString();
        EXPECT_EQ(b->ButtonForm(), 0) << b->objectName().toStdString();
    }
    EXPECT_EQ(w.chkRecevoirWayPoints->ButtonStyle(), 2);
    EXPECT_EQ(w.cboBDD->fleche()->ButtonTheme(), 2);
    // Shape Normal: 975 twips wide, each 45 twips after the previous one.
    const QList<GxButton*> six = commandes(w).mid(0, 6);
    for (int i = 0; i < 6; ++i) {
        // At 15 twips a pixel, 975 twips is 65 pixels and 45 twips is 3 pixels.
        EXPECT_EQ(six[i]->width(), 65);
        if (i > 0) {
            // right() is x + 64, so each button starts 68 pixels after the previous one, for
            // example at 10, then 78, then 146.
            EXPECT_EQ(six[i]->x(), six[i - 1]->geometry().right() + 1 + 3);
        }
    }
    EXPECT_GT(w.cmdRecevoir->x(), w.cmdOptions->geometry().right());
}

TEST(MainWindow, TriangleShapeInterlocksTheTabs) {
    MemoryStore store;
    store.values["ButtonForm"] = "2";
    MessagesRecorder messages;
    frmMain w(store, messages);
    const QList<GxButton*> six = commandes(w).mid(0, 6);
    const int formes[] = {2, 3, 3, 3, 3, 1};
    const int largeurs[] = {88, 114, 114, 114, 114, 88}; // 1320 and 1710 twips
    for (int i = 0; i < 6; ++i) {
        // The first tab has shape 2, the four middle ones 3 and the last one 1; at 15 twips a
        // pixel the widths are 1320/15 = 88 and 1710/15 = 114.
        EXPECT_EQ(six[i]->ButtonForm(), formes[i]) << i;
        EXPECT_EQ(six[i]->width(), largeurs[i]) << i;
        if (i > 0) { // previous left + width − height − 30 twips
            // Worked example: a first tab at x = 0 and 88 wide puts the second at 0 + 88 − 27 =
            // 61, and the second's 114 puts the third at 61 + 87 = 148.
            EXPECT_EQ(six[i]->x(), six[i - 1]->x() + six[i - 1]->width() - 25 - 2) << i;
        }
    }
}

TEST(MainWindow, BusyStateKeepsQuitterAndTheExceptions) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    // The second argument picks the exception: 0 keeps none beyond Quitter and the check box, 1
    // keeps Conv. Alt, 2 keeps Options, and each call replaces the previous exception.
    w.Occupe(true, 0);
    for (QWidget* c : {static_cast<QWidget*>(w.cmdOuvrir), static_cast<QWidget*>(w.cmdRecevoir),
                       static_cast<QWidget*>(w.cmdConvAlt), static_cast<QWidget*>(w.cmdOptions),
                       static_cast<QWidget*>(w.cboBDD), static_cast<QWidget*>(w.GxGridGPS),
                       static_cast<QWidget*>(w.GxGrid1), static_cast<QWidget*>(w.GxTrajet1)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w.cmdQuitter->isEnabled());
    EXPECT_TRUE(w.chkRecevoirWayPoints->isEnabled());
    w.Occupe(true, 1);
    EXPECT_TRUE(w.cmdConvAlt->isEnabled());
    EXPECT_FALSE(w.cmdOptions->isEnabled());
    w.Occupe(true, 2);
    EXPECT_TRUE(w.cmdOptions->isEnabled());
    EXPECT_FALSE(w.cmdConvAlt->isEnabled());
    // Leaving the busy state enables the commands again, Conv. Alt included.
    w.Occupe(false, 0);
    EXPECT_TRUE(w.cmdOuvrir->isEnabled());
    EXPECT_TRUE(w.cmdConvAlt->isEnabled());
}

TEST(MainWindow, StopOnTheWaitPanelEndsTheBusyState) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    // The pending layout events are processed so that the grid's geometry is final before the
    // centres are compared.
    QApplication::processEvents(); // the layout settles
    w.Occupe(true, 0);
    Progress& attente = *w.GxAttente1;
    attente.setTexteAttente(QStringLiteral("Réception des informations de performance"));
    attente.MAJProgressBar(0);
    EXPECT_TRUE(w.GxAttente1->isVisible());
    // Centred over the main list.
    const QPoint centreListe = w.GxGrid1->geometry().center();
    const QPoint centrePanneau = w.GxAttente1->geometry().center();
    // A tolerance of one pixel, since QRect::center rounds to whole pixels.
    EXPECT_LE(std::abs(centreListe.x() - centrePanneau.x()), 1);
    EXPECT_LE(std::abs(centreListe.y() - centrePanneau.y()), 1);
    // The click on Stop sets stopAsked, hides the panel and ends the busy state, so Ouvrir and the
    // combo are enabled again.
    clique(w.GxAttente1->boutonStop(), {40, 10});
    EXPECT_TRUE(attente.stopAsked());
    EXPECT_FALSE(w.GxAttente1->isVisible());
    EXPECT_TRUE(w.cmdOuvrir->isEnabled());
    EXPECT_TRUE(w.cboBDD->isEnabled());
}

TEST(MainWindow, DatabaseComboOpensItsWholeListOverTheMainList) {
    MemoryStore store;
    store.values["strBDD"] = "Base;Velo;Course;";
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    // The list is opened by a click on the combo's arrow.
    clique(w.cboBDD->fleche(), {3, 3});
    EXPECT_TRUE(w.cboBDD->isOpen());
    QWidget* liste = w.cboBDD->liste();
    ASSERT_TRUE(liste->isVisible());
    // Three rows plus one pixel: all three bases show at once.
    EXPECT_EQ(liste->height(), 3 * w.cboBDD->hauteurLigne() + 1);
    // The list's top lies 21 pixels below the combo's top, which is the combo frame's height.
    EXPECT_EQ(liste->geometry().top(), w.cboBDD->mapToGlobal(QPoint(0, 21)).y());
    // The list reaches past the top of the main grid, so it covers the grid instead of being cut
    // off at the frame.
    EXPECT_GT(liste->geometry().bottom(), w.GxGrid1->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_EQ(w.fraCboBDD->height(), 21) << "the combo itself keeps its place";
    // Hiding the list is enough to close the combo.
    liste->hide();
    EXPECT_FALSE(w.cboBDD->isOpen());
}

TEST(MainWindow, QuitterSavesEverySettingInOrderOnce) {
    MemoryStore store;
    store.values["strBDD"] = "Base;Velo;";
    store.values["BDDSel"] = "Velo";
    store.values["WindowsLeft"] = "1500";
    store.values["WindowsTop"] = "750";
    MessagesRecorder messages;
    frmMain w(store, messages);
    // "Base;Velo;" gives two items, and BDDSel selects Velo.
    EXPECT_EQ(w.cboBDD->ItemCount(), 2);
    EXPECT_EQ(w.cboBDD->Text(), "Velo");
    w.show();
    clique(w.cmdQuitter, {30, 12});
    // The exact 33 keys in this order, each written once.
    EXPECT_EQ(store.writes, QStringList({"CheminImport",
                                         "RequeteOrder",
                                         "DimLogiciel",
                                         "WindowState",
                                         "ChainePreformatage",
                                         "WindowsTop",
                                         "WindowsLeft",
                                         "IconeStart",
                                         "IconeAltMax",
                                         "IconeAltMin",
                                         "TrajetMap",
                                         "TrajetEchelle",
                                         "TrajetCol",
                                         "BDDSel",
                                         "strBDD",
                                         "GrilleType",
                                         "GrillePedalage",
                                         "GrilleCardio",
                                         "UniteNautique",
                                         "ButtonStyle",
                                         "ButtonForm",
                                         "FixAltitude",
                                         "Forcage500",
                                         "PortStrivon",
                                         "VisionneuseKML",
                                         "CarteRue",
                                         "CarteRelief",
                                         "CarteSatellite",
                                         "CarteAttributionRue",
                                         "CarteAttributionRelief",
                                         "CarteAttributionSatellite",
                                         "ServiceAltitude",
                                         "DossierMNT"}));
    EXPECT_EQ(store.values["BDDSel"], "Velo");
    EXPECT_EQ(store.values["strBDD"], "Base;Velo;");
    EXPECT_EQ(store.values["WindowState"], "0");
    // Closing after Quitter writes nothing more.
    w.close();
    EXPECT_EQ(store.writes.size(), 33) << "unloading happens once";
}

TEST(SingleInstance, SecondCopyIsRefused) {
    QTemporaryDir dir;
    // Both instances use the same lock file in a temporary folder: the first to acquire it holds
    // it, and the second is refused.
    SingleInstance first(dir.path() + "/strivon.lock");
    SingleInstance second(dir.path() + "/strivon.lock");
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(SingleInstance::refusalText(), "Logiciel déjà lancé");
}
