#pragma once
// The status bar's five 16 × 16 icons (pure red is their transparent colour):
// 1 list rows, 2 latitude, 3 longitude, 4 altitude, 5 distance.
#include <QImage>

QImage IconeStatusBar(int index);
