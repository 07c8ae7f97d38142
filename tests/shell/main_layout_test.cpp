#include "browser/gx_grid.h"
#include "common/messages_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_frame.h"
#include "large_screen.h"
#include "memory_store.h"
#include "shell/main_window.h"
#include "trackview/gx_trajet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Drags a control with the window system's mouse, as a hand would: a press in
// its middle, moves of `pas` pixels (the last one shorter), a release.
void glisse(QWidget* poignee, int dy, int pas = 1) {
    QWindow* fenetre = poignee->window()->windowHandle();
    ASSERT_TRUE(fenetre);
    const QPoint depart = poignee->mapTo(poignee->window(), poignee->rect().center());
    QTest::mousePress(fenetre, Qt::LeftButton, {}, depart);
    const int sens = dy < 0 ? -1 : 1;
    for (int fait = 0; fait < std::abs(dy);) {
        fait = std::min(std::abs(dy), fait + pas);
        QTest::mouseMove(fenetre, depart + QPoint(0, sens * fait));
    }
    QTest::mouseRelease(fenetre, Qt::LeftButton, {}, depart + QPoint(0, dy));
}

// A window of that preset, just shown, is laid out on its real size: the main
// list can be made taller and shorter with its handle, its place columns
// follow the width rule, the GPS list's column fills the list.
void verifiePreset(int preset, QSize taille) {
    SCOPED_TRACE(preset);
    MemoryStore store;
    store.values["DimLogiciel"] = QString::number(preset);
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.show();
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(w.frameGeometry().size(), taille);
    GxGrid* liste = w.GxGrid1;
    // The list spans the client area less 4 pixels; the fixed columns take
    // 390 pixels and 60 are left over.
    EXPECT_EQ(liste->width(), w.width() - 4);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(liste->Columns(c).Width, (liste->width() - 390 - 60) / 3) << c;
    EXPECT_EQ(w.GxGridGPS->Columns(1).Width, w.GxGridGPS->width());

    // The list can be made taller from its first height, up to 30 pixels
    // above "Détails", in whole rows of 20.
    const int h = liste->height();
    EXPECT_GT(liste->GridHeightMax(), h);
    // However fast the pointer goes, the list follows it by whole rows,
    // both ways, and comes back to where it was.
    for (const int pas : {1, 7, 18, 40}) {
        SCOPED_TRACE(pas);
        glisse(liste->Poignee(), -40, pas);
        EXPECT_EQ(liste->height(), h - 40);
        EXPECT_EQ(w.GxTrajet1->y(), h - 40);
        glisse(liste->Poignee(), 40, pas);
        EXPECT_EQ(liste->height(), h);
        EXPECT_EQ(w.GxTrajet1->y(), h);
    }
    // A quick drag of two moves, up then down.
    glisse(liste->Poignee(), -37, 18);
    EXPECT_EQ(liste->height(), h - 40);
    glisse(liste->Poignee(), 37, 19);
    EXPECT_EQ(liste->height(), h);
    glisse(liste->Poignee(), 400);
    EXPECT_EQ(liste->height(), liste->GridHeightMax());
    const int bas = liste->y() + liste->height();
    EXPECT_LE(bas, w.fraDetails->y() - 30);
    EXPECT_GT(bas, w.fraDetails->y() - 30 - 20);
    glisse(liste->Poignee(), -liste->height());
    EXPECT_EQ(liste->height(), liste->HauteurMin());
    EXPECT_EQ(w.GxTrajet1->y(), liste->HauteurMin());
}
} // namespace

TEST(MainLayout, FirstShowLaysOutOnTheRealSize) {
    verifiePreset(1, {772, 576});
}

TEST(LargeScreen, EveryPresetIsLaidOutOnItsRealSize) {
    SKIP_UNLESS_LARGE_SCREEN();
    verifiePreset(2, {1024, 768});
    verifiePreset(3, {1280, 992});
    verifiePreset(5, {1280, 720});
}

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
    // 576 pixels high with its frame (572 inside here): 286 less the inner
    // frame's top (40) is 246, 240 in whole rows of 20, plus 10.
    ASSERT_EQ(w.frameGeometry().height(), 576);
    ASSERT_EQ(w.height(), 572);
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
