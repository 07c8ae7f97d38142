// The track view's geometry against values worked out by hand.
#include "trackview/trajet_geometrie.h"

#include "controls/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
// Around 60 degrees north, where the cosine of the mid-latitude is 0.5:
// 2000 units north-south and east-west.
constexpr Bornes kSoixante{0, 2000, 5999000, 6001000};

TEST(Projection, NorthSouthGovernsAndEastWestIsCentred) {
    // sx = 2000 / 200 x 0.5 = 5, sy = 2000 / 100 = 20: s = 20, my = 0,
    // mx = (200 - 2000 / 20 x 0.5) / 2 = 75.
    const Projection p = CalculeProjection(kSoixante, 200, 100);
    ASSERT_TRUE(p.valide());
    EXPECT_DOUBLE_EQ(p.s, 20);
    EXPECT_EQ(p.mx, 75);
    EXPECT_EQ(p.my, 0);
    EXPECT_EQ(p.pixel(6000000, 1000), QPoint(100, 50));
    EXPECT_EQ(p.pixel(5999000, 0), QPoint(75, 100));
    EXPECT_EQ(p.pixel(6001000, 2000), QPoint(125, 0));
}

TEST(Projection, MarginHalvesGoToTheEvenNeighbour) {
    // mx = (203 - 50) / 2 = 76.5 -> 76; (201 - 50) / 2 = 75.5 -> 76.
    EXPECT_EQ(CalculeProjection(kSoixante, 203, 100).mx, 76);
    EXPECT_EQ(CalculeProjection(kSoixante, 201, 100).mx, 76);
}

TEST(Projection, EastWestGovernsAndNorthSouthIsCentred) {
    // Centred on the equator r = 1: sx = 2000 / 100 = 20 > sy = 500 / 100 = 5.
    // my = (100 - 500 / 20) / 2 = 37.5 -> 38.
    const Projection p = CalculeProjection({0, 2000, -250, 250}, 100, 100);
    EXPECT_DOUBLE_EQ(p.s, 20);
    EXPECT_EQ(p.mx, 0);
    EXPECT_EQ(p.my, 38);
    EXPECT_EQ(p.pixel(-250, 0), QPoint(0, 62));
    EXPECT_EQ(p.pixel(250, 2000), QPoint(100, 37));
}

TEST(Projection, NothingToDrawWithoutAreaOrExtent) {
    EXPECT_FALSE(CalculeProjection(kSoixante, 0, 100).valide());
    EXPECT_FALSE(CalculeProjection(kSoixante, 100, 0).valide());
    EXPECT_FALSE(CalculeProjection({5, 5, 7, 7}, 100, 100).valide());
}

TEST(Bornes, OnePointIsWidenedAndAltitudesComeWithThreeColumns) {
    GpsTable t(4);
    t.addRow();
    t.setValue(1, 1, 4500000);
    t.setValue(2, 1, 100);
    t.setValue(3, 1, 250);
    auto b = CalculBornes(t);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->minLong, -400);
    EXPECT_EQ(b->maxLong, 600);
    EXPECT_EQ(b->minLat, 4499500);
    EXPECT_EQ(b->maxLat, 4500500);
    EXPECT_FALSE(b->minAlt);

    t.addRow();
    t.setValue(1, 2, 4400000);
    t.setValue(2, 2, 300);
    t.setValue(3, 2, -20);
    b = CalculBornes(t);
    EXPECT_EQ(b->minLat, 4400000);
    EXPECT_EQ(b->maxLong, 300);
    EXPECT_EQ(*b->minAlt, -20);
    EXPECT_EQ(*b->maxAlt, 250);
    EXPECT_FALSE(CalculBornes(GpsTable(4)));
}

TEST(CouleurSegment, FadesToBlackWithHalvesToEven) {
    const QRgb rouge = RGB(255, 0, 0);
    // 255 - 100 x 255 / 200 = 127.5 -> 128.
    EXPECT_EQ(CouleurSegment(rouge, 200, 100, 300), RGB(128, 0, 0));
    EXPECT_EQ(CouleurSegment(rouge, 100, 100, 300), rouge);
    EXPECT_EQ(CouleurSegment(rouge, 300, 100, 300), RGB(0, 0, 0));
    EXPECT_EQ(CouleurSegment(RGB(255, 255, 255), 150, 100, 300), RGB(191, 191, 191));
    // Below sea level the track fades the same way.
    EXPECT_EQ(CouleurSegment(rouge, 0, -10, 0), RGB(0, 0, 0));
    EXPECT_EQ(CouleurSegment(rouge, -10, -10, 0), rouge);
    // Without a range: the plain colour.
    EXPECT_EQ(CouleurSegment(rouge, 50, 50, 50), rouge);
}

TEST(Profil, FixedPointScaleAndHeights) {
    // 100 / 300 = 0.3333 in four decimals; 100 - 150 x 0.3333 = 50.005 -> 50.
    EXPECT_EQ(EchelleProfil(100, 300, 600), 3333);
    EXPECT_EQ(HauteurProfil(100, 450, 300, 3333), 50);
    // FixAltitude 1000: a flat track at 200 m sits one fifth up.
    EXPECT_EQ(HauteurProfil(100, 200, 0, EchelleProfil(100, 0, 1000)), 80);
    EXPECT_EQ(EchelleProfil(100, 200, 200), 0);
    EXPECT_EQ(EchelleProfil(0, 0, 10), 0);
    // Below sea level: -50 ... 0 m on 100 rows, -25 m half way.
    EXPECT_EQ(EchelleProfil(100, -50, 0), 20000);
    EXPECT_EQ(HauteurProfil(100, -25, -50, 20000), 50);
}

TEST(Profil, WhichTracksCarryAltitudes) {
    EXPECT_TRUE(AltitudesPresentes(-46, -40));
    EXPECT_TRUE(AltitudesPresentes(250, 250)); // flat
    EXPECT_TRUE(AltitudesPresentes(0, 10));
    EXPECT_FALSE(AltitudesPresentes(0, 0));     // a source without altitudes
    EXPECT_FALSE(AltitudesPresentes(10000, 0)); // nothing known (one point)
}

TEST(Profil, PointerIndexStaysOnTheTrack) {
    struct Cas {
        double x;
        int n, wa, index;
    };
    const Cas cas[] = {
        {0.4, 150, 300, 1},                         // rounded to 0
        {150, 150, 300, 150},   {2.5, 150, 300, 2}, // halves to even
        {0.01, 5000, 300, 1},                       // squeezed, rounded to 0
        {150, 5000, 300, 2500}, {299.99, 5000, 300, 5000},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(IndexPointeur(c.x, c.n, c.wa), c.index) << c.x << " " << c.n;
    EXPECT_DOUBLE_EQ(PositionPointeur(30, 5000, 300), 500);
    EXPECT_DOUBLE_EQ(PositionPointeur(30, 150, 300), 30);
}

TEST(Echelle, TicksFromFourKilometres) {
    EXPECT_TRUE(GraduationsPlan(3.9, 100, false).empty());
    EXPECT_EQ(GraduationsPlan(4.0, 100, false), (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(GraduationsPlan(4.0, 100, true), (std::vector<int>{75, 50, 25, 0}));
    // 25 km: every 3 km up to 24, at point positions of 250 columns.
    EXPECT_EQ(GraduationsProfil(25, 250), (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240}));
    EXPECT_TRUE(GraduationsProfil(3.9, 250).empty());
    // One degree of longitude on the equator: 111 125.1 m -> 111.125 km.
    EXPECT_DOUBLE_EQ(KilometresEchelle({0, 100000, 0, 0}), 111.125);
    // East-west extents are measured at the track's latitude: 0.248 degrees
    // at 70 N are 9.5 km (27.6 along the equator), 0.0095 degrees at 46 N
    // 0.73 km; a north-south extent is the same everywhere.
    EXPECT_EQ(TexteKilometres(KilometresEchelle({2000000, 2024800, 7000000, 7000000})), "9,4");
    EXPECT_EQ(TexteKilometres(KilometresEchelle({600000, 600950, 4600000, 4600000})), "0,7");
    EXPECT_DOUBLE_EQ(KilometresEchelle({0, 0, 4000000, 4100000}),
                     KilometresEchelle({0, 0, 0, 100000}));
}

TEST(GeometrieCarte, ZoomLevels) {
    // One point at 45 N widened by 500: 1111 m north-south, log2(4e7 / 1111).
    const Bornes point{-500, 500, 4499500, 4500500};
    EXPECT_NEAR(ZoomLevel(point, 256, 256, 256), 15.1359, 1e-3);
    EXPECT_EQ(ZoomLevel({7, 7, 9, 9}, 256, 256, 256), 18);
    auto rue = CalculeMosaique(FondCarte::Rue, point);
    ASSERT_TRUE(rue);
    EXPECT_EQ(rue->niveau, 15);
    EXPECT_EQ(rue->inverse, 2);
    EXPECT_EQ(rue->noms[0], "lo16383la11786z2.png");
    EXPECT_EQ(rue->noms[4], "lo16384la11787z2.png");
    EXPECT_EQ(rue->noms[8], "lo16385la11788z2.png");
    auto terrain = CalculeMosaique(FondCarte::Terrain, point);
    EXPECT_EQ(terrain->noms[1], "tlo16384la11786z2.png");
    auto sat = CalculeMosaique(FondCarte::Satellite, point);
    ASSERT_TRUE(sat);
    EXPECT_EQ(sat->cles[0].size(), 16); // "t" and depth 14 + 1 letters
    EXPECT_TRUE(sat->noms[0].startsWith("adt"));
    // No extent: every background is skipped.
    EXPECT_FALSE(CalculeMosaique(FondCarte::Rue, {7, 7, 9, 9}));
    EXPECT_FALSE(CalculeMosaique(FondCarte::Satellite, {7, 7, 9, 9}));
    EXPECT_FALSE(CalculeCarteStatique({7, 7, 9, 9}, 300, 300));
}

TEST(GeometrieCarte, TileNumbersAndBounds) {
    // A corner on a tile boundary belongs to the tile east and south of it.
    const Tuile t = NumeroTuile(0, 0, 1);
    EXPECT_EQ(t.colonne, 1);
    EXPECT_EQ(t.ligne, 1);
    // Paris at level 10 is tile 518 / 352.
    const Tuile paris = NumeroTuile(235220, 4885660, 10);
    EXPECT_EQ(paris.colonne, 518);
    EXPECT_EQ(paris.ligne, 352);
    const BornesTuile b = BornesDeTuile(t);
    EXPECT_EQ(b.ouest, 0);
    EXPECT_EQ(b.est, 18000000);
    EXPECT_EQ(b.nord, 0);
    EXPECT_EQ(b.sud, -8505113);
    // Poles and the date line stay within the world's tiles.
    const Tuile pole = NumeroTuile(18000000, 9000000, 3);
    EXPECT_EQ(pole.colonne, 7);
    EXPECT_EQ(pole.ligne, 0);
    EXPECT_EQ(NumeroTuile(0, -9000000, 3).ligne, 7);
}

TEST(GeometrieCarte, QuadrantKeys) {
    EXPECT_EQ(QuadKey(0, 0, 0), "ts");
    // 90 W, 45 N: x = 0.25, y = 0.5 - asinh(1) / 2 pi = 0.3597.
    EXPECT_EQ(QuadKey(-9000000, 4500000, 1), "tqs");
    const BornesTuile b = BornesDeCle("ts");
    EXPECT_EQ(b.ouest, 0);
    EXPECT_EQ(b.est, 18000000);
    EXPECT_EQ(b.nord, 0);
    EXPECT_EQ(b.sud, -8505113);
}

TEST(GeometrieCarte, StaticMapEnlargement) {
    // At the equator, 1000 units east-west on 300 pixels:
    // d = 1111 m, N = log2(4e7 x 300 / 360 / 1111) = 14.873.
    const auto c = CalculeCarteStatique({0, 1000, 0, 10}, 300, 300);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->zoomEntier, 14);
    EXPECT_EQ(c->agrandi, Arrondi(300 * (c->zoom - 14)));
    EXPECT_NEAR(c->zoom, std::log2(4e7 * 300 / 360 / 1111), 1e-9);
    EXPECT_EQ(c->latCentre, 5);
    EXPECT_EQ(c->longCentre, 500);
}

TEST(GeometrieCarte, MosaicPlacementCentresTheTrack) {
    // The tile level-1 (1, 1) spans 0 ... 180 E, 0 ... 85.05 S; a track of
    // 1000 x 1000 units at its north-west corner on a 100 x 100 plane.
    const Bornes b{0, 1000, -1000, 0};
    const BornesTuile t = BornesDeTuile(Tuile{1, 1, 1});
    const auto pl = PlaceMosaique(b, t, 98, 98, 100, 100);
    ASSERT_TRUE(pl);
    // North-south governs: uu = 1000 / 100 = 10; oy = (0 - 0) / 10 = 0.
    EXPECT_EQ(pl->oy, 0);
    // t = (8505113 / 256) / 10; q = rounded(256 t - 1).
    const double tt = (8505113.0 / 256) / 10;
    EXPECT_EQ(pl->q, Arrondi(256 * tt - 1));
    // East-west, the track's middle (500 units east of the tile's west edge,
    // 70 312.5 units per tile pixel) lands in the middle of the plane.
    EXPECT_NEAR(pl->ox + 500 / 70312.5 * tt, 50, 1);
}

TEST(GeometrieCarte, SmallTracksGetTheFinestLevel) {
    // 90 units (100 m) each way: zoom 18. Street and terrain tiles of level
    // 17 (reverse level 0), satellite keys of depth 16, a static map of zoom
    // 17 enlarged.
    const Bornes petit{300000, 300090, 4560000, 4560090};
    EXPECT_EQ(ZoomLevel(petit, 256, 256, 256), 18);
    for (const FondCarte f : {FondCarte::Rue, FondCarte::Terrain, FondCarte::Satellite}) {
        const auto m = CalculeMosaique(f, petit);
        ASSERT_TRUE(m) << int(f);
        EXPECT_EQ(m->niveau, 17);
    }
    EXPECT_TRUE(CalculeMosaique(FondCarte::Rue, petit)->noms[0].endsWith("z0.png"));
    EXPECT_EQ(CalculeMosaique(FondCarte::Satellite, petit)->cles[0].size(), 18);
    const auto s = CalculeCarteStatique(petit, 200, 200);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->zoomEntier, 17);
    EXPECT_GT(s->agrandi, 0);
    // 500 m (zoom 16.3): level 16 as before; the satellite keys agree.
    const Bornes moyen{300000, 300450, 4560000, 4560450};
    EXPECT_EQ(CalculeMosaique(FondCarte::Rue, moyen)->niveau, 16);
    EXPECT_EQ(CalculeMosaique(FondCarte::Satellite, moyen)->niveau, 16);
}

TEST(GeometrieCarte, SatelliteKeysAreThoseOfTheTiles) {
    // The nine keys of the neighbour walk are the 3 x 3 tiles from the
    // north-west corner's, at level depth + 1.
    const Bornes point{-500, 500, 4499500, 4500500};
    const auto sat = CalculeMosaique(FondCarte::Satellite, point);
    ASSERT_TRUE(sat);
    const int depth = sat->niveau - 1;
    EXPECT_EQ(sat->cles[0], QuadKey(point.minLong, point.maxLat, depth));
    const BornesTuile b1 = BornesDeCle(sat->cles[0]);
    EXPECT_EQ(sat->cles[1], QuadKey(b1.est + 1, b1.sud + 1, depth));
    EXPECT_EQ(sat->cles[3], QuadKey(b1.ouest + 1, b1.sud - 1, depth));
    EXPECT_EQ(sat->cles[4], QuadKey(b1.est + 1, b1.sud - 1, depth));
    EXPECT_EQ(sat->premiere.ouest, b1.ouest);
    EXPECT_EQ(sat->premiere.nord, b1.nord);
    EXPECT_EQ(CleDeTuile(Tuile{0b110, 0b100, 3}), "tsrq");
}

TEST(GeometrieCarte, TheTilesCoverThePlane) {
    // A north-south track at 70 N on planes of several sizes: the tiles
    // given, drawn q x q from (ox, oy), leave no pixel uncovered.
    for (const int cote : {120, 248, 598}) {
        for (const Bornes b :
             {Bornes{300000, 300200, 7000000, 7002000}, Bornes{300000, 303000, 7000000, 7000200},
              Bornes{300000, 300200, -4502000, -4500000}}) {
            const auto m = CalculeMosaique(FondCarte::Rue, b);
            ASSERT_TRUE(m);
            const auto pl = PlaceMosaique(b, m->premiere, cote, cote, cote + 2, cote + 2);
            ASSERT_TRUE(pl);
            const std::vector<TuileMosaique> tuiles = TuilesDuPlan(*m, *pl, cote, cote);
            // The nine of the mosaic come first, unchanged.
            for (size_t j = 0; j < 9; ++j)
                EXPECT_EQ(tuiles[j].nom, m->noms[j]);
            std::vector<bool> couvert(size_t(cote) * size_t(cote), false);
            for (const TuileMosaique& t : tuiles) {
                ASSERT_FALSE(t.nom.isEmpty());
                const int64_t x0 = pl->ox + pl->q * (t.colonne - m->colonne0);
                const int64_t y0 = pl->oy + pl->q * (t.ligne - m->ligne0);
                for (int64_t y = std::max<int64_t>(0, y0); y < std::min<int64_t>(cote, y0 + pl->q);
                     ++y)
                    for (int64_t x = std::max<int64_t>(0, x0);
                         x < std::min<int64_t>(cote, x0 + pl->q); ++x)
                        couvert[size_t(y * cote + x)] = true;
            }
            EXPECT_EQ(std::count(couvert.begin(), couvert.end(), false), 0)
                << cote << " " << b.minLat;
        }
    }
}

TEST(LigneDeChangementDeDate, LongitudesAreMovedToOneSide) {
    GpsTable t(4);
    for (const int32_t lon : {17999000, 17999900, -17999900, -17998000}) {
        const int i = t.addRow();
        t.setValue(2, i, lon);
    }
    WaypointTable wp(5);
    EXPECT_TRUE(LongitudesADerouler(t, wp));
    DerouleLongitudes(t);
    EXPECT_EQ(t.value(2, 3), 18000100);
    EXPECT_EQ(t.value(2, 4), 18002000);
    // A waypoint in the west counts too; a track across Greenwich does not move.
    GpsTable g(4);
    g.addRow();
    g.setValue(2, 1, -100000);
    g.addRow();
    g.setValue(2, 2, 100000);
    EXPECT_FALSE(LongitudesADerouler(g, wp));
    wp.addRow();
    wp.setValue(2, 1, -17999000);
    GpsTable est(4);
    est.addRow();
    est.setValue(2, 1, 17999000);
    EXPECT_TRUE(LongitudesADerouler(est, wp));
    // Tiles past the date line: placed beside, fetched by their world numbers.
    const Bornes b{17999500, 18000500, -1700500, -1699500};
    const auto m = CalculeMosaique(FondCarte::Rue, b);
    ASSERT_TRUE(m);
    const int64_t n = int64_t(1) << m->niveau;
    EXPECT_EQ(m->colonne0, n - 1);
    EXPECT_EQ(m->tuiles[0].colonne, n - 1);
    EXPECT_EQ(m->tuiles[1].colonne, 0);
    EXPECT_TRUE(m->noms[1].startsWith("lo0la"));
    EXPECT_EQ(m->premiere.ouest, Arrondi((360.0 * double(n - 1) / double(n) - 180) * 100000));
}
} // namespace

TEST(FondDuPlan, ASettingGivesItsBackgroundAndADoubleClickTheNextOne) {
    EXPECT_EQ(FondDuReglage(1), FondCarte::Aucun);
    EXPECT_EQ(FondDuReglage(2), FondCarte::Statique);
    EXPECT_EQ(FondDuReglage(5), FondCarte::Terrain);
    EXPECT_EQ(FondDuReglage(0), FondCarte::Aucun);
    EXPECT_EQ(FondDuReglage(6), FondCarte::Aucun);
    EXPECT_EQ(FondDuReglage(-3), FondCarte::Aucun);

    const FondCarte cycle[] = {FondCarte::Aucun,     FondCarte::Statique, FondCarte::Rue,
                               FondCarte::Satellite, FondCarte::Terrain,  FondCarte::Aucun};
    for (size_t i = 0; i + 1 < std::size(cycle); ++i)
        EXPECT_EQ(FondSuivant(cycle[i], true), cycle[i + 1]) << i;
    // Without tile pictures: "Aucun" and "Rue (dynamique)" only, a cached
    // background of a setting going back to "Aucun".
    EXPECT_EQ(FondSuivant(FondCarte::Aucun, false), FondCarte::Statique);
    EXPECT_EQ(FondSuivant(FondCarte::Statique, false), FondCarte::Aucun);
    EXPECT_EQ(FondSuivant(FondCarte::Satellite, false), FondCarte::Aucun);
}
