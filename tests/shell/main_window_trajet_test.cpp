// The track view in the main window: the GPS list's selection draws the
// performance, the pointer over the profile fills the status bar; by
// keyboard, the view shows its focus and opens its menu.
#include "common/messages_recorder.h"
#include "controls/gx_status_bar.h"
#include "file_dialog_driver.h"
#include "memory_store.h"
#include "shell/main_window.h"
#include "trackview/gx_trajet.h"

#include "browser/gx_grid.h"
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
Performance troisPoints() {
    Performance p;
    p.tabGPS.setRows(3);
    for (int i = 1; i <= 3; ++i) {
        p.tabGPS.setValue(1, i, 4550000 + 100 * (i - 1));
        p.tabGPS.setValue(2, i, -25000 - 100 * (i - 1));
        p.tabGPS.setValue(3, i, 50 + 50 * i);
        p.tabGPS.setValue(4, i, 500 * (i - 1));
    }
    p.NbPoints = 3;
    return p;
}

TEST(MainWindowTrajet, GpsSelectionDrawsAndThePointerFillsTheStatusBar) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    QApplication::processEvents();
    GxTrajet* vue = w.GxTrajet1;
    ASSERT_TRUE(vue);
    EXPECT_FALSE(vue->Dessine());

    w.tabPerf = {troisPoints()};
    w.AddGridGPS(w.tabPerf);
    w.GxGridGPS->setRowSel(1);
    ASSERT_TRUE(vue->Dessine());
    EXPECT_EQ(vue->pixelsPoints().size(), 3u);
    EXPECT_EQ(w.PerfCourante.MaxAlt, 200);
    EXPECT_EQ(w.PerfCourante.MinLat, 4550000);

    // The pointer over column 2 of the profile: point 2.
    const QRect za = vue->zoneProfil();
    ASSERT_GT(za.width(), 3);
    const QPointF pos(za.left() + 2, za.top() + 10);
    QMouseEvent ev(QEvent::MouseMove, pos, vue->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(vue, &ev);
    EXPECT_EQ(w.GxStatusBar1->PanelText(2), "45.50100 N");
    EXPECT_EQ(w.GxStatusBar1->PanelText(3), "0.25100 O");
    EXPECT_EQ(w.GxStatusBar1->PanelText(4), "150 m");
    EXPECT_EQ(w.GxStatusBar1->PanelText(5), "500 m");
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();

    // A double-click on the plane changes the background setting.
    vue->ChangeFond();
    EXPECT_EQ(w.TrajetPlan(), 2);
}

TEST(MainWindowTrajet, ByKeyboardTheViewShowsItsFocusAndOpensItsMenu) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    GxTrajet* vue = w.GxTrajet1;
    // Without a drawn track there is nothing to save: no menu.
    QTest::keyClick(vue, Qt::Key_Menu);
    EXPECT_FALSE(vue->menu()->isVisible());
    w.tabPerf = {troisPoints()};
    w.AddGridGPS(w.tabPerf);
    w.GxGridGPS->setRowSel(1);
    ASSERT_TRUE(vue->Dessine());

    // Reached by Tab from the main list's last button; the dotted frame
    // (in the text colour, 2 pixels in) shows only while it has the focus.
    const QImage sansFocus = vue->grab().toImage();
    w.GxGrid1->BoutonTotal()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), vue);
    const QImage avecFocus = vue->grab().toImage();
    const QRgb texte = vue->palette().color(QPalette::Active, QPalette::WindowText).rgb();
    int marque = 0, ailleurs = 0;
    for (int y = 0; y < avecFocus.height(); ++y)
        for (int x = 0; x < avecFocus.width(); ++x) {
            if (avecFocus.pixel(x, y) == sansFocus.pixel(x, y))
                continue;
            const bool bord = x == 2 || y == 2 || x == vue->width() - 3 || y == vue->height() - 3;
            (bord && avecFocus.pixel(x, y) == texte ? marque : ailleurs)++;
        }
    EXPECT_GT(marque, vue->width() / 2);
    EXPECT_EQ(ailleurs, 0);

    // The Menu key opens the menu over the plane; Shift+F10 as well.
    QTest::keyClick(vue, Qt::Key_Menu);
    QMenu* menu = vue->menu();
    ASSERT_TRUE(menu->isVisible());
    const QRect vueEcran(vue->mapToGlobal(QPoint(0, 0)), vue->size());
    EXPECT_TRUE(vueEcran.contains(menu->pos())) << menu->x() << "," << menu->y();
    menu->hide();
    QTest::keyClick(vue, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu->isVisible());

    // The menu is worked by keyboard: Down points « Enregistrer l'image »,
    // Enter asks for the file and writes the picture.
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), "Enregistrer l'image");
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("trace.png");
    whenFileDialogShown([&](QFileDialog& d) {
        d.selectFile(chemin);
        static_cast<QDialog&>(d).accept();
    });
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(QFileInfo(chemin).size() > 0) << messages.texts().toStdString();
}
} // namespace
