// The track view in the main window: the GPS list's selection draws the
// performance, the pointer over the profile fills the status bar.
#include "common/messages_recorder.h"
#include "controls/gx_status_bar.h"
#include "memory_store.h"
#include "shell/main_window.h"
#include "trackview/gx_trajet.h"

#include "browser/gx_grid.h"
#include <QApplication>
#include <QMouseEvent>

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
} // namespace
