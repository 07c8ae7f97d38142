/*
 * Draws the status bar's icons, each on a fresh 16 × 16 canvas filled with the background colour.
 * The drawing uses the graphics helpers and, for the globe, a QPainter. IconeStatusBar maps an
 * index to its drawing function and draws the image anew on every call, keeping nothing between
 * calls.
 */
#include "controls/status_icons.h"

#include "controls/graphics.h"

#include <QPainter>

namespace {
constexpr QRgb kFond = RGB(255, 0, 0); // transparent

QImage toile() {
    QImage i(16, 16, QImage::Format_RGB32);
    i.fill(kFond);
    return i;
}

// A list: a sheet with a header and three rows.
QImage liste() {
    QImage i = toile();
    FillBox(i, 1, 2, 14, 12, RGB(255, 255, 255));
    FillBox(i, 1, 2, 14, 3, RGB(107, 130, 239));
    for (int y : {7, 9, 11})
        DrawLine(i, 3, y, 13, y, RGB(120, 120, 120));
    DrawPolygon(i, QPolygon({{1, 2}, {14, 2}, {14, 13}, {1, 13}}), RGB(0, 60, 115));
    return i;
}

// A globe with its parallels (latitude) or its meridians (longitude).
QImage globe(bool parallels) {
    QImage i = toile();
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixel helpers below draw over it.
        QPainter p(&i);
        // With antialiasing off there are no blended edge pixels, so each pixel is either the
        // background colour or a drawing colour.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 191, 255));
        p.drawEllipse(QRect(1, 1, 14, 14));
        p.setPen(QColor(0, 60, 115));
        p.setBrush(Qt::NoBrush);
        // A pen's outline reaches one pixel past the rect's right and bottom edges, so a 13-pixel
        // rect outlines the 14-pixel disc drawn above.
        p.drawEllipse(QRect(1, 1, 13, 13));
        if (!parallels)
            p.drawEllipse(QRect(5, 1, 5, 13));
    }
    if (parallels) {
        for (int y : {4, 8, 11})
            DrawLine(i, 3, y, 13, y, RGB(0, 60, 115));
    } else {
        DrawLine(i, 8, 2, 8, 14, RGB(0, 60, 115));
    }
    DrawLine(i, 3, 8, 13, 8, parallels ? RGB(255, 255, 0) : RGB(0, 60, 115));
    return i;
}

// A mountain with a snow cap.
QImage montagne() {
    QImage i = toile();
    for (int y = 3; y <= 13; ++y) {
        // The slope widens by two pixels a row: row 3 spans x 8 to 9 and row 13 spans -2 to 19.
        // Rows 3 to 5 take the cap colour.
        const int demi = y - 3;
        DrawLine(i, 8 - demi, y, 9 + demi, y, y < 6 ? RGB(255, 255, 255) : RGB(128, 96, 64));
    }
    DrawLine(i, 0, 14, 16, 14, RGB(0, 128, 0));
    return i;
}

// A ruler with its marks.
QImage regle() {
    QImage i = toile();
    FillBox(i, 0, 5, 16, 7, RGB(255, 195, 33));
    DrawPolygon(i, QPolygon({{0, 5}, {15, 5}, {15, 11}, {0, 11}}), RGB(128, 96, 0));
    // The marks fall at x 2, 5, 8, 11 and 14. The odd ones, 5 and 11, reach down to row 9, and the
    // even ones stop at row 8.
    for (int x = 2; x < 15; x += 3)
        DrawLine(i, x, 6, x, x % 2 ? 9 : 8, RGB(64, 48, 0));
    return i;
}
} // namespace

QImage IconeStatusBar(int index) {
    switch (index) {
    case 1:
        return liste();
    case 2:
        return globe(true);
    case 3:
        return globe(false);
    case 4:
        return montagne();
    case 5:
        return regle();
    default:
        // Any other index gives a null image.
        return {};
    }
}
