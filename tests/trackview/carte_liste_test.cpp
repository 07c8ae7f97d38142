// The map of the main list without a widget: the extents measured by a first
// reading, the tracks of the view only read again and drawn, each in its
// colour with some transparency (a way taken twice reads darker than one
// taken once), points closer than a pixel left out, a click traced back to
// its track; and the view moved by the wheel and a drag.
#include "controls/graphics.h"
#include "trackview/carte_liste.h"
#include "trackview/fond_carte.h"
#include "trackview/vue_carte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {
using Trace = std::vector<PositionGPS>;

// A straight track of n points from one place to another.
Trace droite(PositionGPS de, PositionGPS a, int n) {
    Trace t;
    for (int i = 0; i < n; ++i) {
        const double f = n == 1 ? 0 : double(i) / (n - 1);
        t.push_back({int32_t(std::lround(de.lat + f * (a.lat - de.lat))),
                     int32_t(std::lround(de.lon + f * (a.lon - de.lon)))});
    }
    return t;
}

// Tracks held in memory, read as the database reads them; the keys of each
// reading are kept.
struct TracesEnMemoire {
    std::map<int64_t, Trace> traces;
    std::vector<std::vector<int64_t>> lectures;
    LecteurTraces lecteur() {
        return [this](const std::vector<int64_t>& cles, const LecturePositionsCarte& lu) {
            lectures.push_back(cles);
            for (int64_t c : cles)
                if (const auto it = traces.find(c); it != traces.end())
                    lu(c, it->second);
        };
    }
};

QRgb pixelCarte(const QImage& image, QPointF p) {
    return image.pixel(p.toPoint()) | 0xff000000u;
}

TEST(CarteListe, ExtentsOfAFirstReadingAndOfThemAll) {
    TracesEnMemoire m;
    m.traces[3] = {{100, 200}, {150, 180}, {120, 260}};
    m.traces[1] = {{-50, 10}};
    m.traces[2] = {}; // a row without a track
    std::vector<SortieCarte> sorties{{3, 0, {}}, {1, 0, {}}, {2, 0, {}}, {9, 0, {}}};
    const std::optional<Bornes> tout = MesureTraces(sorties, m.lecteur());
    ASSERT_EQ(m.lectures.size(), 1u);
    EXPECT_EQ(m.lectures[0], (std::vector<int64_t>{1, 2, 3, 9})) << "keys in ascending order";
    ASSERT_TRUE(sorties[0].etendue);
    EXPECT_EQ(sorties[0].etendue->minLat, 100);
    EXPECT_EQ(sorties[0].etendue->maxLat, 150);
    EXPECT_EQ(sorties[0].etendue->minLong, 180);
    EXPECT_EQ(sorties[0].etendue->maxLong, 260);
    EXPECT_FALSE(sorties[2].etendue);
    EXPECT_FALSE(sorties[3].etendue) << "no row at all";
    ASSERT_TRUE(tout);
    EXPECT_EQ(tout->minLat, -50);
    EXPECT_EQ(tout->maxLat, 150);
    EXPECT_EQ(tout->minLong, 10);
    EXPECT_EQ(tout->maxLong, 260);

    std::vector<SortieCarte> sansTrace{{2, 0, {}}};
    EXPECT_FALSE(MesureTraces(sansTrace, m.lecteur()));
}

TEST(CarteListe, AWayTakenTwiceReadsDarkerThanOnceEachInItsColour) {
    // Three east-west tracks across a 200 x 100 plane: one red track to the
    // north, two blue ones on the same way to the south.
    const Bornes vue{0, 2000, 0, 1000};
    CarteListe carte(vue, QSize(200, 100), 1);
    const QRgb rouge = RGB(255, 0, 0), bleu = RGB(0, 0, 255);
    carte.DessineTrace(droite({750, 100}, {750, 1900}, 50), rouge, 0);
    carte.DessineTrace(droite({250, 100}, {250, 1900}, 50), bleu, 1);
    carte.DessineTrace(droite({250, 1900}, {250, 100}, 50), bleu, 2);
    EXPECT_EQ(carte.traces(), 3);
    const QImage& image = carte.image();
    const QPointF nord = PixelExact(carte.projection(), 750, 1000);
    const QPointF sud = PixelExact(carte.projection(), 250, 1000);
    const QRgb une = pixelCarte(image, nord), deux = pixelCarte(image, sud);
    // Over the plain background (192, 192, 255), partly covering.
    EXPECT_GT(qRed(une), 192);
    EXPECT_LT(qBlue(une), 255);
    EXPECT_LT(qRed(deux), 192);
    EXPECT_EQ(qBlue(deux), 255);
    // Each stroke lets some of the background through (its green under the
    // red track, its red under the blue ones, 192 at first); two strokes
    // let through that share of a share.
    const double unTrait = qGreen(une) / 192.0;
    const double deuxTraits = qRed(deux) / 192.0;
    EXPECT_GT(unTrait, 0.3);
    EXPECT_LT(unTrait, 0.8);
    EXPECT_NEAR(deuxTraits, unTrait * unTrait, 0.03);
    // Away from the tracks, the plain background.
    EXPECT_EQ(pixelCarte(image, QPointF(100, 50)), kFondPlan);
}

TEST(CarteListe, EachTrackAtThePicturesResolution) {
    const Bornes vue{0, 2000, 0, 1000};
    {
        // A thousand points on one pixel: one, a dot.
        CarteListe carte(vue, QSize(200, 100), 1);
        carte.DessineTrace(droite({500, 1000}, {500, 1004}, 1000), RGB(0, 0, 0), 0);
        EXPECT_EQ(carte.pointsGardes(), 1);
        EXPECT_NE(pixelCarte(carte.image(), PixelExact(carte.projection(), 500, 1000)), kFondPlan);
    }
    {
        // A thousand points along a straight line: its two ends.
        CarteListe carte(vue, QSize(200, 100), 1);
        carte.DessineTrace(droite({500, 100}, {500, 1900}, 1000), RGB(0, 0, 0), 0);
        EXPECT_EQ(carte.pointsGardes(), 2);
        // A zigzag of a thousand points 0.2 pixel apart, a pixel high:
        // every turn but no more, at most one a pixel.
        Trace zigzag;
        for (int i = 0; i < 1000; ++i)
            zigzag.push_back({500 + (i / 25) % 2 * 10, 100 + i * 2});
        CarteListe zz(vue, QSize(200, 100), 1);
        zz.DessineTrace(zigzag, RGB(0, 0, 0), 0);
        EXPECT_GE(zz.pointsGardes(), 40);
        EXPECT_LE(zz.pointsGardes(), 200);
        // At a device ratio of 2 its pixels are half as large: more of it kept.
        CarteListe fine(vue, QSize(200, 100), 2);
        fine.DessineTrace(zigzag, RGB(0, 0, 0), 0);
        EXPECT_EQ(fine.image().size(), QSize(400, 200));
        EXPECT_GE(fine.pointsGardes(), zz.pointsGardes());
    }
    {
        // A track outside the view draws nothing.
        CarteListe carte(vue, QSize(200, 100), 1);
        carte.DessineTrace(droite({5000, 100}, {5000, 1900}, 10), RGB(0, 0, 0), 0);
        EXPECT_EQ(carte.traces(), 0);
        EXPECT_EQ(carte.image().pixel(100, 50) | 0xff000000u, kFondPlan);
    }
}

TEST(CarteListe, AClickFindsTheNearestTrack) {
    const Bornes vue{0, 2000, 0, 1000};
    CarteListe carte(vue, QSize(200, 100), 2, {}, true);
    carte.DessineTrace(droite({750, 100}, {750, 1900}, 20), RGB(255, 0, 0), 4);
    carte.DessineTrace(droite({250, 100}, {250, 1900}, 20), RGB(0, 0, 255), 7);
    carte.DessineTrace(droite({250, 1900}, {250, 100}, 20), RGB(0, 0, 255), 8);
    const QPoint nord = PixelExact(carte.projection(), 750, 1000).toPoint();
    const QPoint sud = PixelExact(carte.projection(), 250, 1000).toPoint();
    EXPECT_EQ(carte.TraceSous(nord), 4);
    EXPECT_EQ(carte.TraceSous(nord + QPoint(0, 3)), 4) << "within a few pixels";
    EXPECT_EQ(carte.TraceSous(sud), 8) << "the one drawn on top";
    EXPECT_EQ(carte.TraceSous(QPoint(100, 50)), std::nullopt);
    EXPECT_EQ(carte.TraceSous(QPoint(-50, 500)), std::nullopt);
    // Without the record of where tracks are: nothing.
    CarteListe sans(vue, QSize(200, 100), 1);
    sans.DessineTrace(droite({750, 100}, {750, 1900}, 20), RGB(255, 0, 0), 4);
    EXPECT_EQ(sans.TraceSous(nord / 2), std::nullopt);
}

TEST(CarteListe, OnlyTheTracksOfTheViewAreReadAgain) {
    TracesEnMemoire m;
    m.traces[1] = droite({100, 100}, {900, 900}, 30);
    m.traces[2] = droite({50000, 50000}, {50100, 50100}, 30); // far away
    m.traces[5] = droite({900, 100}, {100, 900}, 30);
    std::vector<SortieCarte> sorties{
        {5, RGB(255, 0, 0), {}}, {1, RGB(0, 0, 255), {}}, {2, RGB(0, 0, 0), {}}};
    ASSERT_TRUE(MesureTraces(sorties, m.lecteur()));
    CarteListe carte(BornesAvecMarge({0, 1000, 0, 1000}), QSize(100, 100), 1, {}, true);
    DessineTraces(carte, sorties, m.lecteur());
    ASSERT_EQ(m.lectures.size(), 2u);
    EXPECT_EQ(m.lectures[1], (std::vector<int64_t>{1, 5}));
    EXPECT_EQ(carte.traces(), 2);
    // The index a click gives is the outing's place in the list.
    const QPoint coin = PixelExact(carte.projection(), 150, 150).toPoint();
    EXPECT_EQ(carte.TraceSous(coin), 1);
    const QPoint autre = PixelExact(carte.projection(), 850, 150).toPoint();
    EXPECT_EQ(carte.TraceSous(autre), 0);

    // The whole map, background none: the tracks on the plain background.
    FondDeCarte fond;
    const auto dessin =
        DessineCarteListe(fond, FondCarte::Aucun, BornesAvecMarge({0, 1000, 0, 1000}),
                          QSize(120, 80), 1, sorties, m.lecteur(), false);
    ASSERT_TRUE(dessin);
    EXPECT_EQ(dessin->traces(), 2);
    EXPECT_EQ(dessin->image().size(), QSize(120, 80));
    EXPECT_EQ(fond.credit(), "");
}

TEST(VueCarte, PixelsAndPlacesBothWays) {
    const Bornes vue{500000, 520000, 4500000, 4510000};
    const Projection p = CalculeProjection(vue, 300, 200);
    for (const QPointF pixel : {QPointF(0, 0), QPointF(150.5, 99.25), QPointF(299, 199)}) {
        const PlaceCarte ici = PlaceDuPixel(p, pixel);
        const QPointF retour = PixelExact(p, ici.lat, ici.lon);
        EXPECT_NEAR(retour.x(), pixel.x(), 1e-6);
        EXPECT_NEAR(retour.y(), pixel.y(), 1e-6);
    }
    // The visible area: the bounds widened where the projection centres them.
    const Bornes visibles = BornesVisibles(vue, QSize(300, 200));
    EXPECT_LE(visibles.minLong, vue.minLong);
    EXPECT_GE(visibles.maxLong, vue.maxLong);
    EXPECT_LE(visibles.minLat, vue.minLat);
    EXPECT_GE(visibles.maxLat, vue.maxLat);
    const Projection pv = CalculeProjection(visibles, 300, 200);
    const QPointF centre = PixelExact(p, 4505000, 510000);
    const QPointF centreV = PixelExact(pv, 4505000, 510000);
    EXPECT_NEAR(centre.x(), centreV.x(), 1.0);
    EXPECT_NEAR(centre.y(), centreV.y(), 1.0);
    EXPECT_TRUE(SeCroisent(vue, visibles));
    EXPECT_FALSE(SeCroisent(vue, Bornes{530000, 540000, 4500000, 4510000}));
    EXPECT_TRUE(SeCroisent(vue, Bornes{520000, 540000, 4510000, 4520000})) << "a corner in common";
}

TEST(VueCarte, TheWheelZoomsAboutThePointerAndADragMovesTheMap) {
    const QSize plan(300, 200);
    const Bornes vue{500000, 520000, 4500000, 4510000};
    const Projection avant = CalculeProjection(vue, plan.width(), plan.height());
    const QPointF pointeur(80, 150);
    const PlaceCarte ici = PlaceDuPixel(avant, pointeur);
    const Bornes proche = BornesZoom(vue, plan, pointeur, 2);
    const Projection apres = CalculeProjection(proche, plan.width(), plan.height());
    const QPointF toujours = PixelExact(apres, ici.lat, ici.lon);
    EXPECT_NEAR(toujours.x(), pointeur.x(), 1.0) << "the place stays under the pointer";
    EXPECT_NEAR(toujours.y(), pointeur.y(), 1.0);
    EXPECT_NEAR(apres.s, avant.s / 2, avant.s / 100) << "twice as close";
    // Back out: the first scale again.
    const Bornes loin = BornesZoom(proche, plan, pointeur, 0.5);
    EXPECT_NEAR(CalculeProjection(loin, 300, 200).s, avant.s, avant.s / 100);

    // A drag of 100 pixels right and 20 down: the place follows the pointer.
    const Bornes deplacee = BornesDeplacees(vue, plan, QPointF(100, 20));
    const QPointF suivi =
        PixelExact(CalculeProjection(deplacee, plan.width(), plan.height()), ici.lat, ici.lon);
    EXPECT_NEAR(suivi.x(), pointeur.x() + 100, 1.0);
    EXPECT_NEAR(suivi.y(), pointeur.y() + 20, 1.0);

    // The world's edges: no closer than 20 m, no farther than the world, no
    // pole beyond 85 degrees.
    Bornes tresProche = vue;
    for (int i = 0; i < 40; ++i)
        tresProche = BornesZoom(tresProche, plan, QPointF(150, 100), 2);
    EXPECT_GE(tresProche.maxLat - tresProche.minLat, 19);
    Bornes monde = vue;
    for (int i = 0; i < 40; ++i)
        monde = BornesZoom(monde, plan, QPointF(150, 100), 0.5);
    EXPECT_GE(monde.minLat, -8500000);
    EXPECT_LE(monde.maxLat, 8500000);
    EXPECT_GE(monde.minLong, -36000000);
    const Bornes nord = BornesDeplacees(vue, plan, QPointF(0, 1e7));
    EXPECT_LE(nord.maxLat, 8500000);
    EXPECT_EQ(nord.maxLat - nord.minLat, vue.maxLat - vue.minLat);
}
} // namespace
