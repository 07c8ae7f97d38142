#pragma once
// Tests of the window at its larger sizes need a screen of at least
// 1280 × 1024; the usual offscreen screen is 800 × 600. Such tests belong to
// the suite LargeScreen and skip on a small screen; CTest runs them on a
// 1280 × 1024 offscreen screen (tests/CMakeLists.txt).
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

inline bool EcranAuMoins(int largeur, int hauteur) {
    const QScreen* ecran = QGuiApplication::primaryScreen();
    return ecran && ecran->size().width() >= largeur && ecran->size().height() >= hauteur;
}

#define SKIP_UNLESS_LARGE_SCREEN()                                                                 \
    if (!EcranAuMoins(1280, 1024))                                                                 \
    GTEST_SKIP() << "needs a 1280 x 1024 screen: run them through ctest"
