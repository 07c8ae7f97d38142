// The main window without a mouse: Tab in reading order, the top bar's
// mnemonics, the desktop's shortcuts, Enter on the main list for
// « Modifier », and the list's pop-up menu opened under the selected row.
#include "browser/gx_grid.h"
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "memory_store.h"
#include "shell/frm_import.h"
#include "shell/frm_options.h"
#include "shell/main_window.h"
#include "trackview/gx_trajet.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Each test runs on its own base file, removed before and after. It holds three stored
// performances, each with a sport, a place and two GPS points, and the window is shown and active
// so that focus and keys reach it.
struct ClavierFenetre : ::testing::Test {
    MemoryStore store;
    MessagesRecorder messages;
    std::unique_ptr<frmMain> w;

    void SetUp() override {
        QFile::remove(CheminDonnees("StrivonClavier.db"));
        store.values["BDDSel"] = "Clavier";
        store.values["strBDD"] = "Clavier;";
        w = std::make_unique<frmMain>(store, messages);
        ASSERT_TRUE(w->Db());
        Database& db = *w->Db();
        db.execute("INSERT INTO SPORT VALUES(1,'Vélo')");
        db.execute("INSERT INTO LIEU VALUES(1,'Lyon')");
        // i runs from 1 to 3, so one digit fits after "2024-05-0".
        for (int i = 1; i <= 3; ++i)
            db.execute("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,"
                       "K_VITMOY,K_VITMAX,K_DATE_PERF,K_GPS,K_WAYPOINT) VALUES (?,1,1,600,222,"
                       "1.33,0,?,'4500000,500000,100;4500100,500000,120;','')",
                       {i, QString("2024-05-0%1 08:30:00").arg(i)});
        w->ChargeListe();
        w->show();
        w->activateWindow();
        // Key clicks and focus changes need the active window; the test stops if it never becomes
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override {
        w.reset();
        QFile::remove(CheminDonnees("StrivonClavier.db"));
    }
};
} // namespace

TEST_F(ClavierFenetre, TabWalksTheWindowInReadingOrder) {
    w->cmdOuvrir->setFocus(Qt::TabFocusReason);
    QList<QWidget*> vus{QApplication::focusWidget()};
    // 17 Tabs from "Ouvrir" give 18 widgets, one for each entry in attendus.
    for (int i = 0; i < 17; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        vus << QApplication::focusWidget();
    }
    // The main list's own "−", pencil and "Total" buttons follow the list.
    const QList<QWidget*> attendus{
        w->cmdOuvrir,  w->cmdEnregistrer, w->cmdImporter, w->cmdGoogleEarth,
        w->cmdConvAlt, w->cmdOptions,     w->cmdRecevoir, w->chkRecevoirWayPoints,
        w->cboBDD,     w->cmdQuitter,     w->GxGrid1,     w->GxGrid1->cmdSuppression(),
        w->GxGrid1->cmdModification(),    w->GxGrid1->BoutonTotal(),
        w->GxTrajet1,  w->fraCommentaire->zoneTexte(), w->fraDetails->zoneTexte(),
        w->GxGridGPS};
    ASSERT_EQ(vus.size(), attendus.size());
    for (int i = 0; i < vus.size(); ++i)
        EXPECT_EQ(vus[i], attendus[i]) << i << " " << vus[i]->metaObject()->className() << " "
                                       << vus[i]->objectName().toStdString();
    // Past the GPS list's own buttons, Tab comes back to the first command.
    for (int i = 0; i < 5 && QApplication::focusWidget() != w->cmdOuvrir; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        EXPECT_TRUE(f == w->cmdOuvrir || w->GxGridGPS->isAncestorOf(f))
            << f->metaObject()->className();
    }
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOuvrir);
    // Shift+Tab goes back: from "Enregistrer" to "Ouvrir".
    w->cmdEnregistrer->setFocus(Qt::TabFocusReason);
    // Key_Backtab is Shift+Tab.
    QTest::keyClick(w->cmdEnregistrer, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOuvrir);
}

TEST_F(ClavierFenetre, TopBarMnemonicsAreDistinctLettersOfTheCaptions) {
    QSet<QChar> lettres;
    for (GxButton* b : {w->cmdOuvrir, w->cmdEnregistrer, w->cmdImporter, w->cmdGoogleEarth,
                        w->cmdConvAlt, w->cmdOptions, w->cmdRecevoir, w->cmdQuitter}) {
        // Each top-bar mnemonic, upper-cased, must be a letter of its own caption and must not be
        // used by another button; lettres collects the letters seen so far.
        const QChar l = b->Mnemonique().toUpper();
        EXPECT_FALSE(l.isNull()) << b->Caption().toStdString();
        EXPECT_TRUE(b->Caption().contains(l, Qt::CaseInsensitive)) << b->Caption().toStdString();
        EXPECT_FALSE(lettres.contains(l)) << b->Caption().toStdString();
        lettres.insert(l);
    }
    // Alt+P is "Options": the dialog shows.
    int options = 0;
    // The hook stands in for showing the options dialog and counts its calls.
    w->MontreDialogueOptions = [&](frmOptions&) { ++options; };
    QTest::keyClick(w.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(options, 1);
}

TEST_F(ClavierFenetre, DesktopShortcutsPressTheirButtons) {
    // Ctrl+S with nothing shown: the command's own warning.
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_GE(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-001.053")) << messages.texts().toStdString();
    // F1: the "A propos" text.
    QTest::keyClick(w.get(), Qt::Key_F1);
    EXPECT_EQ(messages.last().title, "A propos");
    EXPECT_EQ(messages.last().text, TexteAPropos());
    // Busy: the shortcuts of disabled buttons do nothing.
    w->Occupe(true, 0);
    const int avant = messages.count();
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(messages.count(), avant);
    w->Occupe(false, 0);
    // Ctrl+Q quits.
    QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ClavierFenetre, KeysOnTheMainListShowModifyAndOpenTheMenuAtTheRow) {
    w->GxGrid1->setFocus(Qt::TabFocusReason);
    // With no row selected, Down selects row 1 and shows it as a click would; ClePerfListe takes
    // the key in column 0.
    QTest::keyClick(w->GxGrid1, Qt::Key_Down);
    ASSERT_EQ(w->GxGrid1->RowSel(), 1);
    // The selection shows the outing, as a click.
    EXPECT_TRUE(w->PerfDepuisListe);
    EXPECT_EQ(w->ClePerfListe, w->GxGrid1->Rows(1).Texte(0));
    QTest::keyClick(w->GxGrid1, Qt::Key_Down);
    EXPECT_EQ(w->ClePerfListe, w->GxGrid1->Rows(2).Texte(0));

    int modifie = 0;
    // Return on the list opens the import dialog as "Modifier"; the hook counts the call and
    // cancels.
    w->MontreDialogueImport = [&](frmImport& f) {
        ++modifie;
        f.Annuler();
    };
    QTest::keyClick(w->GxGrid1, Qt::Key_Return);
    EXPECT_EQ(modifie, 1);

    // The menu key opens the pop-up under the selected row 2: its top must be within 3 pixels of
    // the row's bottom in screen coordinates.
    QTest::keyClick(w->GxGrid1, Qt::Key_Menu);
    ASSERT_TRUE(w->mnuPopup->isVisible());
    const QRect ligne = w->GxGrid1->RectLigne(2);
    const QPoint sous = w->GxGrid1->mapToGlobal(ligne.bottomLeft());
    EXPECT_NEAR(w->mnuPopup->y(), sous.y(), 3);
    EXPECT_TRUE(w->mnuModifier->isVisible());
    w->mnuPopup->hide();
}
