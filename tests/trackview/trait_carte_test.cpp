// The strokes of the list's map drawn straight into the pixels: the band of
// the line's width blended by the share of each pixel it covers, each pixel
// once where two segments meet, the parts off the picture left out; runs
// along a straight line reduced to their ends; the record of where a track
// lies.
#include "trackview/trait_carte.h"

#include <gtest/gtest.h>

namespace {
constexpr QRgb kGris = 0xff808080u;

QImage grise(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kGris);
    return image;
}

int rougeDe(const QImage& image, int x, int y) {
    return qRed(image.pixel(x, y));
}

TEST(TraitCarte, TheBandOfTheWidthBlendedByTheShareItCovers) {
    // A horizontal line of width 1 through the centres of row 5: that row
    // wholly, at the opacity; of width 2, half of rows 4 and 6 as well.
    QImage image = grise(20, 11);
    TraitTransparent(image, {{2, 5}, {17, 5}}, 0xffff0000u, 0.5, 1);
    EXPECT_EQ(rougeDe(image, 10, 5), 128 + (255 - 128) / 2);
    EXPECT_EQ(image.pixel(10, 4), kGris);
    EXPECT_EQ(image.pixel(10, 6), kGris);
    EXPECT_EQ(image.pixel(1, 5), kGris) << "nothing before the first point";
    EXPECT_EQ(image.pixel(18, 5), kGris) << "nor after the last";
    QImage large = grise(20, 11);
    TraitTransparent(large, {{2, 5}, {17, 5}}, 0xffff0000u, 0.5, 2);
    EXPECT_EQ(rougeDe(large, 10, 5), 191);
    EXPECT_NEAR(rougeDe(large, 10, 4), 128 + (255 - 128) / 4, 1);
    EXPECT_NEAR(rougeDe(large, 10, 6), 128 + (255 - 128) / 4, 1);

    // A vertical line the same, along the other axis.
    QImage verticale = grise(11, 20);
    TraitTransparent(verticale, {{5, 17}, {5, 2}}, 0xffff0000u, 0.5, 1);
    EXPECT_EQ(rougeDe(verticale, 5, 10), 191);
    EXPECT_EQ(verticale.pixel(4, 10), kGris);
}

TEST(TraitCarte, WhereSegmentsMeetAPixelIsBlendedOnce) {
    // An L: the corner pixel is the end of one segment and the start of the
    // next, and reads as the others.
    QImage image = grise(20, 20);
    TraitTransparent(image, {{2, 5}, {10, 5}, {10, 15}}, 0xffff0000u, 0.5, 1);
    EXPECT_EQ(rougeDe(image, 10, 5), rougeDe(image, 6, 5));
    EXPECT_EQ(rougeDe(image, 10, 5), rougeDe(image, 10, 10));
    // Two strokes over the same pixels: twice the share.
    TraitTransparent(image, {{2, 5}, {10, 5}}, 0xffff0000u, 0.5, 1);
    EXPECT_EQ(rougeDe(image, 6, 5), 191 + (255 - 191 + 1) / 2);
    // One point: a dot.
    QImage point = grise(5, 5);
    TraitTransparent(point, {{2, 2}}, 0xff0000ffu, 1, 1);
    EXPECT_EQ(point.pixel(2, 2), 0xff0000ffu);
    EXPECT_EQ(point.pixel(1, 2), kGris);
}

TEST(TraitCarte, PartsOffThePictureAreLeftOut) {
    // A line from far left to far right draws its picture's part only, and
    // returns at once (no walk over its billion pixels).
    QImage image = grise(30, 10);
    TraitTransparent(image, {{-(1 << 28), 4}, {1 << 28, 4}}, 0xffff0000u, 1, 1);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(image.pixel(x, 4), 0xffff0000u) << x;
    TraitRepere(image, {{-(1 << 28), 6}, {1 << 28, 6}}, 0xff000007u);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(image.pixel(x, 6), 0xff000007u) << x;
    // Wholly outside: nothing.
    QImage vide = grise(30, 10);
    TraitTransparent(vide, {{-50, -50}, {-10, -60}}, 0xffff0000u, 1, 3);
    TraitRepere(vide, {{100, 100}, {200, 300}}, 0xff000001u);
    EXPECT_EQ(vide, grise(30, 10));
}

TEST(TraitCarte, RunsAlongAStraightLineKeepTheirEnds) {
    struct Cas {
        std::vector<QPoint> points, gardes;
    };
    const Cas cas[] = {
        // Along a line, even with a step aside under the tolerance.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{0, 0}, {4, 0}}},
        {{{0, 0}, {10, 1}, {20, 2}, {30, 3}}, {{0, 0}, {30, 3}}},
        // A turn is kept.
        {{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        // An out and back along the same line keeps its far end.
        {{{0, 0}, {5, 0}, {10, 0}, {5, 0}, {0, 0}}, {{0, 0}, {10, 0}, {0, 0}}},
        // Too short to leave anything out.
        {{{0, 0}, {3, 3}}, {{0, 0}, {3, 3}}},
    };
    for (const Cas& c : cas) {
        std::vector<QPoint> p = c.points;
        RedresseTrait(p, 0.35);
        EXPECT_EQ(p, c.gardes) << c.points.size();
    }
}
} // namespace
