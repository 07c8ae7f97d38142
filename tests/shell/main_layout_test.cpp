#include "browser/gx_grid.h"
#include "common/messages_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_frame.h"
#include "memory_store.h"
#include "shell/main_window.h"
#include "trackview/gx_trajet.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

TEST(MainLayout, TooLargeAPresetFallsBackWithAMessage) {
    // The offscreen screen is 800 pixels wide: presets 2, 3 and 5 do not fit.
    ASSERT_LT(QGuiApplication::primaryScreen()->size().width(), 1024);
    for (const char* preset : {"2", "3", "5"}) {
        MemoryStore store;
        store.values["DimLogiciel"] = preset;
        MessagesRecorder messages;
        frmMain w(store, messages);
        ASSERT_EQ(messages.count(), 1) << preset;
        EXPECT_EQ(messages.last().text, "Dimension du logiciel supérieur à la taille de l'écran, "
                                        "forçage de la taille inférieure");
        EXPECT_EQ(w.frameGeometry().size(), QSize(772, 576)) << preset;
        EXPECT_EQ(w.reglages().DimLogiciel, QString(preset).toInt()) << "the setting is kept";
    }
}

TEST(MainLayout, LowerColumnAndTrackViewAroundTheMainList) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    QApplication::processEvents();
    // 576 pixels high, the inner frame 40 below the top: 288 - 40 = 248,
    // 240 in whole rows of 20, plus 10.
    ASSERT_EQ(w.height(), 576);
    ASSERT_EQ(w.fraPrincipal->y(), 40);
    EXPECT_EQ(w.GxGrid1->height(), 250);
    EXPECT_EQ(w.GxGrid1->width(), w.fraPrincipal->width());
    EXPECT_EQ(w.GxTrajet1->y(), 250);
    EXPECT_EQ(w.fraCommentaire->y(), 250);
    EXPECT_EQ(w.fraCommentaire->width(), 213);
    EXPECT_EQ(w.GxTrajet1->geometry().right(), w.fraPrincipal->width() - 1);
    EXPECT_EQ(w.GxTrajet1->geometry().bottom(), w.fraPrincipal->height() - 1);
    EXPECT_EQ(w.GxGridGPS->geometry().bottom(), w.fraPrincipal->height() - 1);
    EXPECT_EQ(w.cmdSizeDetail->geometry().bottom() + 1, w.GxGridGPS->y());
    EXPECT_EQ(w.cmdSizeCom->geometry().bottom() + 1, w.fraDetails->y());
    EXPECT_LT(w.fraCommentaire->geometry().bottom(), w.cmdSizeCom->y());
    EXPECT_EQ(w.cmdQuitter->geometry().right(), w.fraButtonBar->width() - 1 - 4);
}

TEST(MainLayout, LowerSplitterMovesTheGpsListByWholeRows) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    QApplication::processEvents();
    const int topGPS = w.GxGridGPS->y();
    const int hauteur = w.GxGridGPS->height();
    emit w.cmdSizeDetail->MouseDown(1, 0, 0, 0);
    // Upwards by 7 pixels: no whole row, nothing moves; by 15: one row.
    emit w.cmdSizeDetail->MouseMove(1, 0, 0, -7);
    EXPECT_EQ(w.GxGridGPS->y(), topGPS);
    emit w.cmdSizeDetail->MouseMove(1, 0, 0, -15);
    EXPECT_EQ(w.GxGridGPS->y(), topGPS - 15);
    EXPECT_EQ(w.GxGridGPS->height(), hauteur + 15);
    EXPECT_EQ(w.GxGridWP->y(), w.GxGridGPS->y());
    EXPECT_EQ(w.cmdSizeDetail->geometry().bottom() + 1, w.GxGridGPS->y());
    emit w.cmdSizeDetail->MouseUp(1, 0, 0, 0);
    emit w.cmdSizeDetail->MouseMove(1, 0, 0, -15);
    EXPECT_EQ(w.GxGridGPS->y(), topGPS - 15) << "no drag once released";

    // The upper splitter stops 400 twips (26 pixels) below the comment's top.
    emit w.cmdSizeCom->MouseDown(1, 0, 0, 0);
    const int comTop = w.fraCommentaire->y();
    emit w.cmdSizeCom->MouseMove(1, 0, 0, comTop + 10 - w.cmdSizeCom->y());
    EXPECT_GE(w.fraCommentaire->height(), 26);
    emit w.cmdSizeCom->MouseMove(1, 0, 0, comTop + 40 - w.cmdSizeCom->y());
    EXPECT_EQ(w.fraCommentaire->height(), 40);
    EXPECT_EQ(w.cmdSizeCom->y(), comTop + 40);
    EXPECT_EQ(w.fraDetails->y(), w.cmdSizeCom->geometry().bottom() + 1);
    emit w.cmdSizeCom->MouseUp(1, 0, 0, 0);
}
