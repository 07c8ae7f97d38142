/*
 * These tests draw on small in-memory RGB32 images filled with a known background, call one
 * drawing helper, then check single pixels or the full set of painted pixels. Expected colours are
 * worked out by hand from linear blends, with half-to-even rounding and an alpha byte forced to
 * 0xff. Line, octagon, gradient, picture and label helpers are covered, along with off-screen
 * surfaces, message reporting, and input that is empty, negative or far outside the image.
 */
#include "common/messages_recorder.h"
#include "controls/graphics.h"

#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr QRgb kBlanc = RGB(255, 255, 255);
constexpr QRgb kNoir = RGB(0, 0, 0);
constexpr QRgb kBleu = RGB(0, 0, 255);

// Format_RGB32 plus an explicit fill gives a known background, which peints subtracts to find
// exactly what a helper painted.
QImage surface(int w, int h, QRgb fond = kBlanc) {
    QImage s(w, h, QImage::Format_RGB32);
    s.fill(fond);
    return s;
}

QRgb px(const QImage& s, int x, int y) {
    // Forcing the top byte to 0xff lets a read compare equal to an RGB constant whatever the image
    // keeps in that byte.
    return s.pixel(x, y) | 0xff000000u;
}

// Every pixel that is not the background colour.
std::vector<QPoint> peints(const QImage& s, QRgb fond) {
    // Scanning row by row then column by column yields points sorted by y then x, so a test can
    // compare against an ordered vector, as the diagonal check does.
    std::vector<QPoint> r;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (px(s, x, y) != fond)
                r.emplace_back(x, y);
    return r;
}

// Spelling the colour as "r,g,b" makes a failed comparison print readable components instead of
// one packed number.
std::string nom(QRgb c) {
    return std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," +
           std::to_string(qBlue(c));
}
} // namespace

TEST(Graphics, ColoursAsStoredNumbersAndHalfEvenRounding) {
    // The stored number keeps red in the low byte: 255 + 128·256 + 1·65536 unpacks to red 255,
    // green 128, blue 1.
    EXPECT_EQ(CouleurDepuisLong(255 + 128 * 256 + 1 * 65536), RGB(255, 128, 1));
    EXPECT_EQ(LongDepuisCouleur(RGB(53, 101, 164)), 53 + 101 * 256 + 164 * 65536);
    // Halves go to the even neighbour (2.5 → 2, 3.5 → 4, −0.5 → 0), and values beyond int range
    // clamp to 2147483647.
    EXPECT_EQ(Arrondi(2.5), 2);
    EXPECT_EQ(Arrondi(3.5), 4);
    EXPECT_EQ(Arrondi(-0.5), 0);
    EXPECT_EQ(Arrondi(1e300), 2147483647);
    EXPECT_EQ(TexteFlags::CentreComplet, 262181);
    EXPECT_EQ(TexteFlags::GaucheComplet, 262180);
}

TEST(Graphics, AALineBetweenEqualPointsPaintsThatPixelOnly) {
    QImage s = surface(5, 5);
    // A zero-length line still paints its one point in the full colour, with no blended
    // neighbours.
    DrawAALine(s, 2, 2, 2, 2, kBleu);
    const auto p = peints(s, kBlanc);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], QPoint(2, 2));
    EXPECT_EQ(px(s, 2, 2), kBleu);
}

TEST(Graphics, AALineAlongAnAxisUsesTheBackgroundSampledOnce) {
    // Row 1 is grey except (1, 1), which is green: the whole row under the line
    // takes the colour sampled there before the walk.
    QImage s = surface(12, 3);
    FillBox(s, 0, 1, 12, 1, RGB(128, 128, 128));
    SetPixel(s, 1, 1, RGB(0, 255, 0));
    DrawAALine(s, 0, 0, 10, 0, kBleu);
    EXPECT_EQ(px(s, 0, 0), kBleu);
    EXPECT_EQ(px(s, 10, 0), kBleu);
    for (int x = 1; x <= 9; ++x) {
        EXPECT_EQ(px(s, x, 0), kBleu) << x;
        EXPECT_EQ(px(s, x, 1), RGB(0, 255, 0)) << x;
    }
    // Only the inner columns 1 to 9 blend into row 1; the end columns 0 and 10 leave it grey.
    EXPECT_EQ(px(s, 0, 1), RGB(128, 128, 128));
    EXPECT_EQ(px(s, 10, 1), RGB(128, 128, 128));
    EXPECT_EQ(px(s, 11, 0), kBlanc);
}

TEST(Graphics, AALineBlendsByTheDistanceToTheExactLine) {
    // Black on white from (0, 0) to (4, 1): slope 0.25, so the pixels above
    // and below the exact line get 1/4, 1/2, 3/4 of white.
    for (bool reverse : {false, true}) {
        QImage s = surface(6, 3);
        if (reverse)
            DrawAALine(s, 4, 1, 0, 0, kNoir);
        else
            DrawAALine(s, 0, 0, 4, 1, kNoir);
        auto gris = [](int v) { return RGB(v, v, v); };
        EXPECT_EQ(px(s, 0, 0), kNoir);
        EXPECT_EQ(px(s, 4, 1), kNoir);
        EXPECT_EQ(nom(px(s, 1, 0)), nom(gris(64)));  // 0.25 × 255 = 63.75
        EXPECT_EQ(nom(px(s, 1, 1)), nom(gris(191))); // 0.75 × 255 = 191.25
        EXPECT_EQ(nom(px(s, 2, 0)), nom(gris(128))); // 127.5, half to even
        EXPECT_EQ(nom(px(s, 2, 1)), nom(gris(128)));
        EXPECT_EQ(nom(px(s, 3, 0)), nom(gris(191)));
        EXPECT_EQ(nom(px(s, 3, 1)), nom(gris(64)));
        EXPECT_EQ(px(s, 4, 0), kBlanc);
        EXPECT_EQ(px(s, 0, 1), kBlanc);
    }
    // The same line walked along y.
    QImage v = surface(3, 6);
    DrawAALine(v, 0, 0, 1, 4, kNoir);
    // Walking along y, the exact line at y = 1 is at x = 0.25, so (0, 1) sits 0.25 away and gets
    // 64, while (1, 1) sits 0.75 away and gets 191.
    EXPECT_EQ(nom(px(v, 0, 1)), nom(RGB(64, 64, 64)));
    EXPECT_EQ(nom(px(v, 1, 1)), nom(RGB(191, 191, 191)));
    EXPECT_EQ(nom(px(v, 0, 3)), nom(RGB(191, 191, 191)));
    EXPECT_EQ(nom(px(v, 1, 3)), nom(RGB(64, 64, 64)));
}

TEST(Graphics, LineExcludesItsEndAndThicknessTwoAddsTheShiftedLine) {
    QImage s = surface(14, 4);
    // Thickness 1 from x = 0 to 10 paints 10 pixels, because the end point at x = 10 is left out.
    DrawLine(s, 0, 0, 10, 0, kBleu, 1);
    auto p = peints(s, kBlanc);
    ASSERT_EQ(p.size(), 10u);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(px(s, x, 0), kBleu);
    EXPECT_EQ(px(s, 10, 0), kBlanc);

    QImage t = surface(14, 4);
    // Thickness 2 repeats the same 10-pixel run shifted by (1, 1), so row 1 holds x = 1 to 10, for
    // 20 pixels in all.
    DrawLine(t, 0, 0, 10, 0, kBleu, 2);
    p = peints(t, kBlanc);
    EXPECT_EQ(p.size(), 20u);
    for (int x = 1; x <= 10; ++x)
        EXPECT_EQ(px(t, x, 1), kBleu) << x;
    EXPECT_EQ(px(t, 0, 1), kBlanc);
    EXPECT_EQ(px(t, 11, 1), kBlanc);

    // A diagonal runs pixel by pixel and also leaves its end out.
    QImage d = surface(6, 6);
    DrawLine(d, 0, 0, 4, 4, kBleu);
    EXPECT_EQ(peints(d, kBlanc), (std::vector<QPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

TEST(Graphics, OctagonOfATenByTenBoxAndItsWindowShape) {
    QImage s = surface(10, 10);
    // In a 10 × 10 box the corners are cut two pixels deep, giving vertices at 2 and 7 on each
    // side, which are also the outline's drawn points.
    DrawOctagone(s, 0, 0, 10, 10, kBleu);
    const std::vector<QPoint> sommets{{2, 0}, {7, 0}, {9, 2}, {9, 7},
                                      {7, 9}, {2, 9}, {0, 7}, {0, 2}};
    EXPECT_EQ(OctagonePoints(0, 0, 10, 10),
              QPolygon(QList<QPoint>(sommets.begin(), sommets.end())));
    for (const QPoint& p : sommets)
        EXPECT_EQ(px(s, p.x(), p.y()), kBleu) << p.x() << "," << p.y();
    // The cut corners, the inside and the edges' middle.
    for (QPoint c : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(9, 9), QPoint(8, 9),
                     QPoint(9, 0), QPoint(0, 9), QPoint(5, 5)})
        EXPECT_EQ(px(s, c.x(), c.y()), kBlanc) << c.x() << "," << c.y();
    EXPECT_EQ(px(s, 1, 1), kBleu);
    EXPECT_EQ(px(s, 8, 8), kBleu);
    EXPECT_EQ(peints(s, kBlanc).size(), 28u);

    // The window region includes the vertices and the inside but not the cut corners, so (9, 2) is
    // inside while (9, 1) is not, and column 10 lies past the width.
    const QRegion forme = RegionOctagone(10, 10);
    for (const QPoint& p : sommets)
        EXPECT_TRUE(forme.contains(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(forme.contains(QPoint(5, 5)));
    for (QPoint c : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(8, 0), QPoint(9, 1),
                     QPoint(9, 8), QPoint(8, 9), QPoint(0, 8), QPoint(1, 9), QPoint(10, 5)})
        EXPECT_FALSE(forme.contains(c)) << c.x() << "," << c.y();
}

TEST(Graphics, GradientRunsFromTheFirstEdgeToTheSecond) {
    QImage s = surface(4, 3);
    // With the vertical flag the top row is black and the bottom white; the middle of three rows
    // is t = 0.5, giving 127.5, which rounds to 128.
    GradientRect(s, 0, 0, 4, 3, kNoir, kBlanc, true);
    EXPECT_EQ(px(s, 3, 0), kNoir);
    EXPECT_EQ(nom(px(s, 0, 1)), nom(RGB(128, 128, 128)));
    EXPECT_EQ(px(s, 2, 2), kBlanc);

    QImage h = surface(3, 2);
    // Without the flag the blend runs across columns: column 1 of 3 is halfway, giving red 100 and
    // blue 50.
    GradientRect(h, 0, 0, 3, 2, RGB(0, 0, 100), RGB(200, 0, 0), false);
    EXPECT_EQ(px(h, 0, 1), RGB(0, 0, 100));
    EXPECT_EQ(px(h, 1, 0), RGB(100, 0, 50));
    EXPECT_EQ(px(h, 2, 1), RGB(200, 0, 0));
}

TEST(Graphics, PicturesSkipTheirTransparentColourAndStretch) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, RGB(255, 0, 0));
    image.setPixel(1, 0, kBleu);
    image.setPixel(0, 1, kNoir);
    image.setPixel(1, 1, RGB(255, 0, 0));
    QImage s = surface(4, 4, RGB(9, 9, 9));
    // The 2 × 2 image lands with its top-left at (1, 1), and pixels equal to the red transparent
    // colour leave the 9,9,9 background showing.
    DrawTransparentPicture(s, image, 2, 2, 1, 1, RGB(255, 0, 0));
    EXPECT_EQ(px(s, 1, 1), RGB(9, 9, 9));
    EXPECT_EQ(px(s, 2, 1), kBleu);
    EXPECT_EQ(px(s, 1, 2), kNoir);
    EXPECT_EQ(px(s, 2, 2), RGB(9, 9, 9));

    // Stretched to 4 × 4, of which the top-left 3 × 2 is copied.
    QImage t = surface(5, 5, RGB(9, 9, 9));
    DrawStretchedPicture(t, image, 1, 1, 4, 4, 3, 2);
    EXPECT_EQ(px(t, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(px(t, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(px(t, 3, 1), kBleu);
    EXPECT_EQ(px(t, 3, 2), kBleu);
    EXPECT_EQ(px(t, 4, 1), RGB(9, 9, 9));
    EXPECT_EQ(px(t, 1, 3), RGB(9, 9, 9));
}

TEST(Graphics, LabelStaysInsideItsBox) {
    QImage s = surface(60, 30);
    const QFont f = PoliceControles();
    // The text is far too long for the 30 × 15 box, so the checks below require every painted
    // pixel to stay within x 10–39 and y 5–19.
    DrawLabel(s, f, QStringLiteral("Un texte bien trop long pour sa boîte"), 10, 5, 30, 15,
              TexteFlags::CentreComplet, kNoir);
    const auto p = peints(s, kBlanc);
    EXPECT_FALSE(p.empty());
    for (const QPoint& q : p) {
        EXPECT_GE(q.x(), 10);
        EXPECT_LT(q.x(), 40);
        EXPECT_GE(q.y(), 5);
        EXPECT_LT(q.y(), 20);
    }
    // A vertically centred line sits in the middle of a tall box.
    QImage c = surface(60, 60);
    DrawLabel(c, f, QStringLiteral("Mot"), 0, 0, 60, 60, TexteFlags::CentreComplet, kNoir);
    // The extremes start at opposite ends so that the first painted row sets both of them.
    int haut = 60, bas = 0;
    for (const QPoint& q : peints(c, kBlanc)) {
        haut = std::min(haut, q.y());
        bas = std::max(bas, q.y());
    }
    EXPECT_GT(haut, 15);
    EXPECT_LT(bas, 45);
}

TEST(Graphics, SurfacesFollowTheFontRuleAndReportWhatCannotBeMade) {
    QImage reference(1, 1, QImage::Format_RGB32);
    // 144 dpi is 144 / 0.0254 ≈ 5669.3 dots per metre, truncated after adding 0.5 to 5669.
    reference.setDotsPerMeterY(int(144 / 0.0254 + 0.5)); // 144 dpi
    const QFont tahoma = PolicePoints(QStringLiteral("Tahoma"), 8.25);
    EXPECT_EQ(tahoma.pixelSize(), 11); // 8.25 × 96 ÷ 72
    auto dc = CreateVirtualDC(&reference, 30, 20, &tahoma);
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->image.size(), QSize(30, 20));
    EXPECT_TRUE(dc->hasFont);
    EXPECT_EQ(dc->font.pixelSize(), 11) << "a pixel-sized font is kept";
    QFont points(QStringLiteral("DejaVu Sans"));
    points.setPointSizeF(8.25);
    dc = CreateVirtualDC(&reference, 30, 20, &points);
    EXPECT_EQ(dc->font.pixelSize(), 16); // 8.25 × 144 ÷ 72 = 16.5, half to even
    DestroyVirtualDC(dc);
    EXPECT_FALSE(dc);

    // A zero or negative size still returns a surface, with a null image; the drawing calls that
    // follow must accept it.
    auto vide = CreateVirtualDC(nullptr, 0, -3);
    ASSERT_TRUE(vide);
    EXPECT_TRUE(vide->image.isNull());
    FillBox(vide->image, 0, 0, 5, 5, kNoir); // draws nothing, no crash
    DrawAALine(vide->image, 0, 0, 5, 5, kNoir);

    MessagesRecorder messages;
    // The recorder lives on the stack, so the hook is reset to nullptr right after the call so
    // that later code cannot report into it.
    setMessagesGraphiques(&messages);
    // A 100000 × 100000 surface cannot be allocated: the call returns nothing and raises exactly
    // one Critical message.
    EXPECT_FALSE(CreateVirtualDC(nullptr, 100000, 100000));
    setMessagesGraphiques(nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    EXPECT_EQ(messages.last().text, "Error 7 (Mémoire insuffisante) dans la fonction "
                                    "CreateVirtualDC de la Module modGraphique (ligne 20)");
}

TEST(Graphics, BadSizesAndFarCoordinatesDrawNothingOutside) {
    QImage s = surface(8, 8);
    FillBox(s, 2, 2, -5, 3, kNoir);
    FillBox(s, 2, 2, 0, 0, kNoir);
    GradientRect(s, 0, 0, -1, 4, kNoir, kNoir, true);
    DrawOctagone(s, 0, 0, 0, 0, kNoir);
    DrawLabel(s, PoliceControles(), QString(), 0, 0, 8, 8, TexteFlags::CentreComplet, kNoir);
    EXPECT_TRUE(peints(s, kBlanc).empty());
    // Spans such as −2000000000 to 2000000000 cover 4,000,000,000, more than an int can hold, yet
    // each line must still cross the whole visible row or column.
    DrawAALine(s, -2000000000, 1, 2000000000, 1, kNoir);
    DrawAALine(s, 5, -2000000000, 5, 2000000000, kNoir);
    DrawLine(s, -2000000000, 6, 2000000000, 6, kNoir);
    EXPECT_EQ(px(s, 0, 1), kNoir);
    EXPECT_EQ(px(s, 7, 1), kNoir);
    EXPECT_EQ(px(s, 5, 0), kNoir);
    EXPECT_EQ(px(s, 0, 6), kNoir);
    EXPECT_EQ(px(s, 7, 6), kNoir);
    // Only rows 1 and 6 and column 5 are drawn, so a pixel off all three stays white.
    EXPECT_EQ(px(s, 0, 5), kBlanc);
}

TEST(Graphics, HighDensitySurfacesPaintWholeLogicalPixels) {
    QImage s(8, 8, QImage::Format_RGB32);
    s.fill(kBlanc);
    // At ratio 2 each logical pixel is 2 × 2 device pixels: logical x 0 to 2 (the end 3 excluded)
    // fills device x 0 to 5 on rows 0 and 1.
    s.setDevicePixelRatio(2);
    DrawLine(s, 0, 0, 3, 0, kBleu);
    EXPECT_EQ(px(s, 0, 0), kBleu);
    EXPECT_EQ(px(s, 5, 1), kBleu);
    EXPECT_EQ(px(s, 6, 0), kBlanc);
    // GetPixel reads in logical coordinates, and past the 4-pixel logical width it returns white.
    EXPECT_EQ(GetPixel(s, 2, 0), kBleu);
    EXPECT_EQ(GetPixel(s, 3, 0), kBlanc);
    EXPECT_EQ(GetPixel(s, 4, 0), kBlanc) << "outside reads as white";
}
