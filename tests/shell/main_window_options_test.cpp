// "Options" from the main window, driven as a hand would (window-system
// clicks in the real dialog and in its combos' lists): the size chosen, the
// window centred and kept on its screen, the dialogs on the screen, and the
// settings written as soon as "Valider" closes the dialog.
#include "browser/gx_grid.h"
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "large_screen.h"
#include "memory_store.h"
#include "shell/frm_import.h"
#include "shell/frm_options.h"
#include "shell/main_window.h"
#include "trackview/gx_trajet.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A click of the window system's mouse in the middle of a control (or at a
// point of it).
void cliqueSur(QWidget* w, QPoint pos = QPoint(-1, -1)) {
    if (pos == QPoint(-1, -1))
        pos = w->rect().center();
    QWidget* fenetre = w->window();
    ASSERT_TRUE(fenetre->windowHandle());
    QTest::mouseClick(fenetre->windowHandle(), Qt::LeftButton, {}, w->mapTo(fenetre, pos));
}

// Opens a combo of the dialog by a click on it, then clicks where its item
// is drawn in the open list.
void choisitALaSouris(GxCombo* c, int item) {
    cliqueSur(c, {20, c->height() / 2});
    ASSERT_TRUE(c->isOpen());
    QWidget* liste = c->liste();
    ASSERT_TRUE(liste->isVisible() && liste->windowHandle());
    const int r = c->hauteurLigne();
    QTest::mouseClick(liste->windowHandle(), Qt::LeftButton, {},
                      QPoint(40, (item - 1) * r + r / 2));
    EXPECT_FALSE(c->isOpen());
}

QRect ecranDisponible(QWidget* w) {
    return w->screen()->availableGeometry();
}

// A performance of two points shown from the GPS list.
void montrePerformanceGPS(frmMain& w) {
    Performance p;
    p.DatePerf = DateHeure(2024, 1, 1, 9, 0, 0);
    p.tabGPS.setRows(2);
    p.tabGPS.setValue(1, 1, 4500000);
    p.tabGPS.setValue(1, 2, 4500100);
    p.NbPoints = 2;
    w.tabPerf = {p};
    w.AddGridGPS(w.tabPerf);
    w.GxGridGPS->setRowSel(1);
}
} // namespace

// Over the smallest window, wherever it stands, the dialogs stay on the
// screen's available area, title bar included.
TEST(WindowOptions, DialogsStayOnTheScreen) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    const QRect dispo = ecranDisponible(&w);
    for (const QPoint coin : {dispo.topLeft(), QPoint(dispo.right() - 300, dispo.bottom() - 200),
                              QPoint(dispo.left() - 200, dispo.top() + 100)}) {
        w.move(coin);
        int vus = 0;
        w.MontreDialogueOptions = [&](frmOptions& f) {
            f.show();
            EXPECT_TRUE(dispo.contains(f.frameGeometry()))
                << coin.x() << "," << coin.y() << " " << f.frameGeometry().x() << ","
                << f.frameGeometry().y() << " " << f.frameGeometry().width() << "x"
                << f.frameGeometry().height();
            ++vus;
            f.Annuler();
        };
        w.cmdOptions_Click();
        frmImport import(OptionsImport{w.Db(), true, true, true, 1}, messages, &w);
        import.show();
        EXPECT_TRUE(dispo.contains(import.frameGeometry())) << coin.x() << "," << coin.y();
        EXPECT_EQ(vus, 1);
    }
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

// A remembered place is moved so that the whole window is on the screen.
TEST(WindowOptions, ARememberedPlaceKeepsTheWindowOnTheScreen) {
    MemoryStore store;
    store.values["WindowsLeft"] = QString::number(500 * 15);
    store.values["WindowsTop"] = QString::number(400 * 15);
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    const QRect dispo = ecranDisponible(&w);
    EXPECT_TRUE(dispo.contains(w.frameGeometry()));
    EXPECT_EQ(w.frameGeometry().bottomRight(), dispo.bottomRight());
}

TEST(WindowOptions, SettingsAreWrittenWhenValiderClosesTheDialog) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    w.MontreDialogueOptions = [](frmOptions& f) {
        f.chkTrajetEchelle->setValue(true);
        f.Annuler();
    };
    w.cmdOptions_Click();
    EXPECT_TRUE(store.writes.isEmpty()) << "nothing after Annuler";
    w.MontreDialogueOptions = [](frmOptions& f) {
        f.chkTrajetEchelle->setValue(true);
        f.cboButtonStyle->setItem(3);
        f.Valider();
    };
    w.cmdOptions_Click();
    EXPECT_EQ(store.values["TrajetEchelle"], "True");
    EXPECT_EQ(store.values["ButtonStyle"], "3");
    EXPECT_EQ(store.values["WindowState"], "0");
    EXPECT_EQ(store.writes.count("DimLogiciel"), 1);
    // And still at the end.
    store.writes.clear();
    w.Unload();
    EXPECT_EQ(store.writes.count("ButtonStyle"), 1);
    EXPECT_EQ(store.values["ButtonStyle"], "3");
}

// The size chosen with the mouse in the real dialog: the window takes it,
// centred on the screen, the track view cleared, the setting written.
TEST(LargeScreen, SizeChosenWithTheMouseInOptions) {
    SKIP_UNLESS_LARGE_SCREEN();
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    w.move(40, 30);
    montrePerformanceGPS(w);
    ASSERT_EQ(w.GxTrajet1->tabGPS().rows(), 2);
    w.MontreDialogueOptions = [&](frmOptions& f) {
        f.show();
        choisitALaSouris(f.cboDimension, 2);
        EXPECT_EQ(f.cboDimension->Text(), "Moyen");
        cliqueSur(f.cmdValider);
        EXPECT_FALSE(f.isVisible());
    };
    w.cmdOptions_Click();
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(w.reglages().DimLogiciel, 2);
    EXPECT_EQ(w.frameGeometry().size(), QSize(1024, 768));
    const QRect dispo = ecranDisponible(&w);
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(dispo.x() + (dispo.width() - 1024) / 2,
                                                  dispo.y() + (dispo.height() - 768) / 2));
    EXPECT_EQ(w.GxTrajet1->tabGPS().rows(), 0) << "the track view is cleared";
    EXPECT_EQ(store.values["DimLogiciel"], "2");
}

// Every list of the dialog opens whole and takes a choice from the mouse.
TEST(LargeScreen, EveryComboOfOptionsTakesAMouseChoice) {
    SKIP_UNLESS_LARGE_SCREEN();
    MessagesRecorder messages;
    OptionsCopies copies;
    frmOptions f(copies, nullptr, QString(), messages);
    f.show();
    struct Cas {
        GxCombo* combo;
        int item;
        QString texte;
    };
    const Cas cas[] = {{f.cboDimension, 5, "Format 16/9"},
                       {f.cboListeFormatage, 4, "Date AAAA-MM-JJ"},
                       {f.cboTrajetPlan, 3, "Rue (cache)"},
                       {f.cboButtonStyle, 3, "MacOS"},
                       {f.cboButtonForm, 2, "Triangle"}};
    for (const Cas& k : cas) {
        choisitALaSouris(k.combo, k.item);
        EXPECT_EQ(k.combo->Text(), k.texte);
    }
    EXPECT_EQ(f.txtPreformatage->text(), "{Date AAAA-MM-JJ}");
    ASSERT_TRUE(f.Valider());
    EXPECT_EQ(f.Resultat().oDimLogiciel, 5);
    EXPECT_EQ(f.Resultat().reglages.TrajetMap, 3);
    EXPECT_EQ(f.Resultat().reglages.ButtonStyle, 3);
    EXPECT_EQ(f.Resultat().reglages.ButtonForm, 2);
}

// "Grand" remembered at (120, 60) on a 1280 × 1024 screen: moved up so that
// "Quitter" and the status bar are on the screen.
TEST(LargeScreen, ARememberedCornerIsMovedSoTheLargeWindowFits) {
    SKIP_UNLESS_LARGE_SCREEN();
    MemoryStore store;
    store.values["DimLogiciel"] = "3";
    store.values["WindowsLeft"] = QString::number(120 * 15);
    store.values["WindowsTop"] = QString::number(60 * 15);
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    const QRect dispo = ecranDisponible(&w);
    EXPECT_EQ(w.frameGeometry().size(), QSize(1280, 992));
    EXPECT_TRUE(dispo.contains(w.frameGeometry()));
    EXPECT_TRUE(dispo.contains(w.cmdQuitter->mapToGlobal(w.cmdQuitter->rect().bottomRight())));
}
