// The track view drawn off screen: pixel checks on its pictures.
#include "trackview/affiche_trajet.h"
#include "trackview/gx_trajet.h"
#include "trackview/tile_cache.h"

#include "common/messages_recorder.h"
#include "controls/graphics.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {
constexpr QRgb kFondDessin = RGB(192, 192, 255);

GpsTable piste(std::initializer_list<std::array<int32_t, 4>> points) {
    GpsTable t(4);
    for (const auto& p : points) {
        const int i = t.addRow();
        for (int c = 0; c < 4; ++c)
            t.setValue(c + 1, i, p[size_t(c)]);
    }
    return t;
}

// A view of 400 x 202 without scales: plane 202 x 202 (200 drawable), profile
// from 203, 195 wide (193 drawable).
struct Vue : ::testing::Test {
    TrajetDessin vue;
    MessagesRecorder messages;
    void SetUp() override {
        vue.setTaille(400, 202);
        vue.setMessages(&messages);
    }
    void bornes(int32_t minLong, int32_t maxLong, int32_t minLat, int32_t maxLat,
                int32_t minAlt = 0, int32_t maxAlt = 0) {
        vue.MinLongCurrent = minLong;
        vue.MaxLongCurrent = maxLong;
        vue.MinLatCurrent = minLat;
        vue.MaxLatCurrent = maxLat;
        vue.MinAltCurrent = minAlt;
        vue.MaxAltCurrent = maxAlt;
    }
};

TEST_F(Vue, LayoutWithAndWithoutScales) {
    EXPECT_EQ(vue.cadrePlan(), QRect(0, 0, 202, 202));
    EXPECT_EQ(vue.cadreProfil(), QRect(203, 0, 195, 202));
    vue.setTrajetEchelle(true);
    EXPECT_EQ(vue.cadrePlan(), QRect(15, 0, 187, 192));
    EXPECT_EQ(vue.cadreProfil(), QRect(218, 0, 180, 192));
}

TEST_F(Vue, TrackOnThePlaneAtItsProjectedPixels) {
    // 60 N (r = 0.5) on 200 x 200: s = 2000 / 200 = 10, mx = (200 - 100) / 2 = 50.
    bornes(0, 2000, 5999000, 6001000);
    vue.setTabGPS(piste({{6000000, 0, 0, 0}, {6000000, 2000, 0, 2000}}));
    vue.DrawTrajet();
    ASSERT_TRUE(vue.Dessine());
    ASSERT_EQ(vue.pixelsPoints().size(), 2u);
    EXPECT_EQ(vue.pixelsPoints()[0], QPoint(50, 100));
    EXPECT_EQ(vue.pixelsPoints()[1], QPoint(150, 100));
    const QImage& plan = vue.imagePlan();
    ASSERT_EQ(plan.size(), QSize(200, 200));
    EXPECT_EQ(GetPixel(plan, 100, 100), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(plan, 100, 101), kFondDessin);
    EXPECT_EQ(GetPixel(plan, 100, 99), kFondDessin);
    // On screen the plane sits inside its frame.
    const QImage ecran = vue.Image();
    EXPECT_EQ(GetPixel(ecran, 101, 101), RGB(255, 0, 0));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

TEST_F(Vue, ProfileColumnsAndGradient) {
    // 100, 200, 300 m on 200 rows: q = 1, heights 200, 100 and 0.
    bornes(0, 2000, 5999000, 6001000, 100, 300);
    vue.setTabGPS(
        piste({{6000000, 0, 100, 0}, {6000000, 1000, 200, 500}, {6000000, 2000, 300, 1000}}));
    vue.DrawTrajet();
    EXPECT_EQ(vue.echelleProfil(), 10000);
    const QImage& profil = vue.imageProfil();
    ASSERT_EQ(profil.size(), QSize(3, 200));
    EXPECT_EQ(GetPixel(profil, 0, 199), kFondDessin);
    EXPECT_EQ(GetPixel(profil, 1, 99), kFondDessin);
    EXPECT_NE(GetPixel(profil, 1, 100), kFondDessin);
    EXPECT_EQ(GetPixel(profil, 2, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(profil, 2, 199), RGB(255, 0, 0));
    // The track darkens towards the highest point: the last segment is black.
    EXPECT_EQ(GetPixel(vue.imagePlan(), 140, 100), RGB(0, 0, 0));
}

TEST_F(Vue, PointerOverAnUnsqueezedProfile) {
    bornes(0, 2000, 5999000, 6001000, 100, 300);
    vue.setTabGPS(
        piste({{6000000, 0, 100, 0}, {6000000, 1000, 200, 500}, {6000000, 2000, 300, 1000}}));
    vue.DrawTrajet();
    EXPECT_FALSE(vue.PointeurProfil(3.5, 10)); // beyond the last point
    EXPECT_FALSE(vue.PointeurProfil(0, 10));
    const auto ev = vue.PointeurProfil(2, 10);
    ASSERT_TRUE(ev);
    EXPECT_EQ(*ev, QPointF(2, 10));
    ASSERT_TRUE(vue.croixPlan());
    EXPECT_EQ(*vue.croixPlan(), vue.pixelsPoints()[1]);
    const QImage ecran = vue.Image();
    const QPoint c = vue.pixelsPoints()[1] + vue.zonePlan().topLeft();
    EXPECT_EQ(GetPixel(ecran, c.x() - 4, c.y()), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(ecran, c.x() + 4, c.y()), RGB(255, 255, 255));
    EXPECT_NE(GetPixel(ecran, c.x() + 5, c.y()), RGB(255, 255, 255));
    // On the profile: the curve's height at point 2 is 100; the cross spans
    // x from rounded(2 - 5) to rounded(2 + 4), end excluded.
    const QPoint z = vue.zoneProfil().topLeft();
    EXPECT_EQ(GetPixel(ecran, z.x() + 1, z.y() + 100), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(ecran, z.x() + 5, z.y() + 100), RGB(255, 255, 255));
    EXPECT_NE(GetPixel(ecran, z.x() + 6, z.y() + 100), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(ecran, z.x() + 1, z.y() + 96), RGB(255, 255, 255));
    // The pictures themselves hold no cross.
    EXPECT_NE(
        GetPixel(vue.imagePlan(), c.x() - vue.zonePlan().left() - 4, c.y() - vue.zonePlan().top()),
        RGB(255, 255, 255));
}

TEST_F(Vue, LongTrackIsDrawnAtTheAreaWidth) {
    GpsTable t(4);
    const int n = 5000;
    for (int i = 1; i <= n; ++i) {
        t.addRow();
        t.setValue(1, i, 4500000 + i);
        t.setValue(2, i, 600000 + (i % 700));
        t.setValue(3, i, 100 + i % 300);
        t.setValue(4, i, i * 10);
    }
    bornes(600000, 600699, 4500001, 4505000, 100, 399);
    vue.setTabGPS(t);
    vue.DrawTrajet();
    EXPECT_EQ(vue.imageProfil().width(), vue.zoneProfil().width());
    const auto ev = vue.PointeurProfil(0.01, 3);
    ASSERT_TRUE(ev);
    EXPECT_NEAR(ev->x(), n * 0.01 / vue.zoneProfil().width(), 1e-9);
    EXPECT_EQ(*vue.croixPlan(), vue.pixelsPoints()[0]); // clamped to point 1
    const auto fin = vue.PointeurProfil(vue.zoneProfil().width() - 0.01, 3);
    ASSERT_TRUE(fin);
    EXPECT_EQ(*vue.croixPlan(), vue.pixelsPoints()[n - 1]);
}

TEST_F(Vue, ScaleLabelsAndTicksWithScales) {
    vue.setTrajetEchelle(true);
    // One degree east-west at the equator: 111 km, ticks on the plane's edges.
    bornes(0, 100000, -1000, 1000, 100, 300);
    vue.setTabGPS(piste({{0, 0, 100, 0}, {0, 100000, 300, 111000}}));
    vue.DrawTrajet();
    const QImage& fond = vue.imageFond();
    // A bottom tick of the plane at L + rounded(Wo x 1 / 111.125) = 15 + 2.
    EXPECT_NE(GetPixel(fond, 17, 193), RGB(240, 240, 240));
    EXPECT_EQ(GetPixel(fond, 17, 196), RGB(240, 240, 240));
    // The left edge holds the km text; the margins are otherwise plain.
    EXPECT_EQ(GetPixel(fond, 395, 195), RGB(240, 240, 240));
}

// The topmost labels (the plane's top figure, the profile's highest
// altitude) keep two pixels off the view's top edge: drawn against the dark
// line above the view, a figure touching it reads as cut in half.
TEST_F(Vue, TopLabelsKeepOffTheTopEdge) {
    vue.setTrajetEchelle(true);
    bornes(0, 100000, -1000, 1000, 100, 1570);
    vue.setTabGPS(piste({{0, 0, 100, 0}, {0, 100000, 1570, 111000}}));
    vue.DrawTrajet();
    const QImage& etiquettes = vue.imageEtiquettes();
    const auto encre = [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            if (qAlpha(etiquettes.pixel(x, y)) > 0)
                return true;
        return false;
    };
    for (const QRect& cadre : {vue.cadrePlan(), vue.cadreProfil()}) {
        const int gauche = cadre == vue.cadrePlan() ? 0 : vue.cadrePlan().right() + 1;
        EXPECT_FALSE(encre(0, gauche, cadre.left()) || encre(1, gauche, cadre.left()));
        bool vue2 = false;
        for (int y = 2; y < 14; ++y)
            vue2 = vue2 || encre(y, gauche, cadre.left());
        EXPECT_TRUE(vue2) << "no label left of the frame at " << cadre.left();
    }
}

TEST_F(Vue, WaypointsAloneDrawNoProfile) {
    WaypointTable wp(5);
    wp.addRow();
    wp.setValue(1, 1, 6000000);
    wp.setValue(2, 1, 1000);
    wp.setValue(5, 1, 7);
    Reglages r;
    r.TrajetCol = 2;
    AfficheWayPointsTrajet(vue, wp, r);
    ASSERT_TRUE(vue.Dessine());
    EXPECT_TRUE(vue.imageProfil().isNull());
    const QPoint p = vue.pixelsWayPoints().at(0);
    // The one waypoint, centred.
    EXPECT_EQ(p, QPoint(100, 100));
    EXPECT_EQ(GetPixel(vue.imagePlan(), p.x() - 4, p.y() + 4), RGB(0, 191, 255));
    EXPECT_EQ(GetPixel(vue.imagePlan(), p.x() + 5, p.y()), kFondDessin);
}

TEST_F(Vue, AltitudeMarkersAtTheHighestPoint) {
    bornes(0, 2000, 5999000, 6001000, 100, 300);
    vue.TrajetAltMax = true;
    vue.setTabGPS(piste({{6000000, 0, 100, 0}, {6000000, 2000, 300, 0}}));
    vue.DrawTrajet();
    // The chevron's second line starts one pixel under the point.
    EXPECT_EQ(GetPixel(vue.imagePlan(), 150, 101), RGB(0, 128, 16));
    EXPECT_EQ(GetPixel(vue.imagePlan(), 145, 107), RGB(0, 128, 16));
}

TEST_F(Vue, BadInputDrawsSensiblyOrNothing) {
    struct Cas {
        const char* nom;
        GpsTable points;
    };
    GpsTable grand(4);
    for (int i = 1; i <= 1000; ++i) {
        grand.addRow();
        grand.setValue(1, i, 8400000 + i);
        grand.setValue(2, i, i % 2 ? 17999000 : -17999000);
    }
    const Cas cas[] = {
        {"un point", piste({{4500000, 500000, 300, 0}})},
        {"points egaux", piste({{4500000, 500000, 300, 0}, {4500000, 500000, 300, 0}})},
        {"altitudes nulles", piste({{4500000, 500000, 0, 0}, {4500100, 500100, 0, 0}})},
        {"altitudes negatives", piste({{4500000, 500000, -20, 0}, {4500100, 500100, -5, 0}})},
        {"pres du pole", piste({{8499000, 0, 10, 0}, {-8499000, 100, 20, 0}})},
        {"ligne de changement de date", grand},
    };
    for (const Cas& c : cas) {
        Performance p;
        p.tabGPS = c.points;
        p.NbPoints = c.points.rows();
        Reglages r;
        r.IconeStart = r.IconeAltMax = r.IconeAltMin = true;
        r.TrajetMap = 3;
        for (const bool echelle : {false, true}) {
            r.TrajetEchelle = echelle;
            AfficheTrajet(vue, p, r);
            vue.PointeurProfil(1, 1);
            // Nothing fails: at most a word on why there is no map.
            for (const auto& m : messages.entries())
                EXPECT_EQ(m.icon, Messages::Icon::Information) << c.nom << m.text.toStdString();
        }
        // A single point sits in the middle of the plane.
        if (c.points.rows() == 1) {
            EXPECT_NEAR(vue.pixelsPoints().at(0).x(), vue.zonePlan().width() / 2.0, 1) << c.nom;
            EXPECT_NEAR(vue.pixelsPoints().at(0).y(), vue.zonePlan().height() / 2.0, 1) << c.nom;
        }
    }
    // Bounds of no extent draw nothing and leave the drawn flag as it was.
    vue.Cls();
    bornes(5, 5, 7, 7);
    vue.DrawTrajet();
    EXPECT_FALSE(vue.Dessine());
    // A view of no size draws nothing.
    vue.setTaille(0, 0);
    bornes(0, 2000, 5999000, 6001000);
    vue.DrawTrajet();
    EXPECT_TRUE(vue.Image().width() >= 1);
}

TEST_F(Vue, ClsClearsTheAreasUntilThePointerBringsThemBack) {
    bornes(0, 2000, 5999000, 6001000, 100, 300);
    vue.setTabGPS(piste({{6000000, 0, 100, 0}, {6000000, 2000, 300, 0}}));
    vue.DrawTrajet();
    const QRgb avant = GetPixel(vue.Image(), 101, 101);
    EXPECT_NE(avant, kFondDessin);
    vue.Cls();
    EXPECT_FALSE(vue.Dessine());
    EXPECT_EQ(GetPixel(vue.Image(), 101, 101), kFondDessin);
    ASSERT_TRUE(vue.PointeurProfil(1, 1));
    EXPECT_EQ(GetPixel(vue.Image(), 101, 101), avant);
}

TEST(LecturePointeur, StatusPanelTexts) {
    Performance p;
    p.tabGPS = piste({{4550000, -25000, 120, 1852}, {-4564611, 21396, 130, 1900}});
    p.MinAlt = 120;
    p.MaxAlt = 130;
    auto l = LecturePointeur(p, 0.6, true);
    ASSERT_TRUE(l);
    // Signed by the letter, never by a minus: O for ouest, S for south.
    EXPECT_EQ(l->latitude, "45.50000 N");
    EXPECT_EQ(l->longitude, "0.25000 O");
    EXPECT_EQ(l->altitude, "120 m");
    EXPECT_EQ(l->distance, "1,00 mille"); // the tests' regional settings are French
    l = LecturePointeur(p, 7.4, false);
    EXPECT_EQ(l->latitude, "45.64611 S");
    EXPECT_EQ(l->longitude, "0.21396 E");
    EXPECT_EQ(l->distance, "1900 m");
    // A flat track and a track below sea level have their read-outs.
    p.MaxAlt = 120;
    l = LecturePointeur(p, 1, false);
    EXPECT_EQ(l->altitude, "120 m");
    p.tabGPS.setValue(3, 1, -46);
    p.MinAlt = -46;
    p.MaxAlt = -40;
    EXPECT_EQ(LecturePointeur(p, 1, false)->altitude, "-46 m");
    // A track without altitudes (all 0) has none.
    p.MinAlt = p.MaxAlt = 0;
    l = LecturePointeur(p, 1, false);
    EXPECT_FALSE(l->altitude);
    EXPECT_FALSE(l->distance);
    EXPECT_FALSE(LecturePointeur(Performance{}, 1, false));
    EXPECT_EQ(TexteLongitude(0), "0.00000 E");
    EXPECT_EQ(TexteLongitude(-18000000), "180.00000 O");
}

TEST_F(Vue, WaypointsWidenTheAltitudesOnlyWithAnAltitude) {
    Performance p;
    p.tabGPS = piste({{4500000, 500000, 900, 0}, {4501000, 501000, 1017, 0}});
    p.tabWP = WaypointTable(5);
    for (const auto& w :
         {std::array<int32_t, 3>{4502000, 499000, 0}, std::array<int32_t, 3>{4500500, 500500, 0}}) {
        const int i = p.tabWP.addRow();
        for (int c = 0; c < 3; ++c)
            p.tabWP.setValue(c + 1, i, w[size_t(c)]);
    }
    Reglages r;
    AfficheTrajet(vue, p, r);
    EXPECT_EQ(p.MinAlt, 900); // not 0
    EXPECT_EQ(p.MaxAlt, 1017);
    EXPECT_EQ(p.MaxLat, 4502000); // the waypoints widen the plane
    EXPECT_EQ(p.MinLong, 499000);
    // One with an altitude widens the range; the track's own zeros count.
    p.tabWP.setValue(3, 2, 1100);
    AfficheTrajet(vue, p, r);
    EXPECT_EQ(p.MaxAlt, 1100);
    EXPECT_EQ(p.MinAlt, 900);
    p.tabGPS.setValue(3, 1, 0);
    AfficheTrajet(vue, p, r);
    EXPECT_EQ(p.MinAlt, 0);
}

TEST_F(Vue, ATrackAcrossTheDateLineHasItsOwnBounds) {
    Performance p;
    p.tabGPS = piste({{-1700000, 17999500, 0, 0}, {-1699000, -17999500, 0, 0}});
    WaypointTable wp(5);
    wp.addRow();
    wp.setValue(1, 1, -1699500);
    wp.setValue(2, 1, -17999000);
    p.tabWP = wp;
    Reglages r;
    AfficheTrajet(vue, p, r);
    EXPECT_EQ(vue.MinLongCurrent, 17999500);
    EXPECT_EQ(vue.MaxLongCurrent, 18001500); // the lone waypoint, widened by 500
    // The record's own track keeps its longitudes (the status bar reads them).
    EXPECT_EQ(p.tabGPS.value(2, 2), -17999500);
    EXPECT_EQ(vue.tabGPS().value(2, 2), 18000500);
    // About two kilometres east-west at 17 S, one north-south: the track in
    // the middle of the plane, not across it.
    EXPECT_NEAR(KilometresEchelle(
                    {vue.MinLongCurrent, vue.MaxLongCurrent, vue.MinLatCurrent, vue.MaxLatCurrent}),
                2.125, 0.01);
    EXPECT_GT(vue.pixelsPoints()[1].x(), vue.pixelsPoints()[0].x());
    EXPECT_LT(vue.pixelsPoints()[1].x() - vue.pixelsPoints()[0].x(), 150);
}

// Ink of a label: dark text (not the frames' grey), or the green of the
// altitude labels (not the chevrons' green).
bool encreNoire(QRgb c) {
    return qGray(c) < 128 && (c | 0xff000000u) != 0xff404040u;
}
bool encreVerte(QRgb c) {
    return qGreen(c) > qBlue(c) && (c | 0xff000000u) != RGB(0, 128, 16);
}

// The width of the ink in a rectangle of a picture: a label cut by an edge
// has less of it than the same text drawn whole.
int largeurEncre(const QImage& img, const QRect& r, bool (*encre)(QRgb)) {
    int gauche = INT_MAX, droite = INT_MIN;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if (encre(GetPixel(img, x, y))) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
            }
    return droite >= gauche ? droite - gauche + 1 : 0;
}

// The same for the text drawn alone, whole, in the view's font.
int largeurEncreTexte(const QString& text, QRgb fond, QRgb couleur, bool (*encre)(QRgb)) {
    const QFont font = PolicePoints(QStringLiteral("Tahoma"), 6);
    const QSize t = TailleTexte(font, text);
    QImage img(t.width() + 8, t.height() + 8, QImage::Format_RGB32);
    img.fill(fond);
    DrawLabel(img, font, text, 4, 4, t.width(), t.height(), TexteFlags::LigneSimple, couleur);
    return largeurEncre(img, img.rect(), encre);
}

TEST_F(Vue, ProfileAltitudeLabelsAreDrawnWhole) {
    // Four-digit altitudes are wider than the gap between plane and profile:
    // the profile moves right to make room for them.
    vue.setTrajetEchelle(true);
    bornes(0, 2000, 5999000, 6001000, 2057, 2100);
    vue.setTabGPS(
        piste({{6000000, 0, 2057, 0}, {6000000, 1000, 2080, 500}, {6000000, 2000, 2100, 1000}}));
    vue.DrawTrajet();
    ASSERT_NE(vue.echelleProfil(), 0);
    const QFont font = PolicePoints(QStringLiteral("Tahoma"), 6);
    const int tw = TailleTexte(font, QStringLiteral("2100")).width();
    const int th = TailleTexte(font, QStringLiteral("2100")).height();
    EXPECT_GE(vue.cadreProfil().left() - tw - 1, vue.cadrePlan().right() + 1);
    EXPECT_EQ(vue.cadreProfil().right(), 399 - 2); // the profile keeps its right edge
    const QImage ecran = vue.Image();
    const QRect gap(vue.cadrePlan().right() + 1, 0,
                    vue.cadreProfil().left() - vue.cadrePlan().right() - 1, th);
    const QRgb gris = RGB(240, 240, 240), noir = RGB(0, 0, 0);
    ASSERT_GT(largeurEncreTexte(QStringLiteral("2100"), gris, noir, encreNoire), 0);
    EXPECT_EQ(largeurEncre(ecran, gap, encreNoire),
              largeurEncreTexte(QStringLiteral("2100"), gris, noir, encreNoire));
    // A fixed altitude of 1000 m: "1000" whole too.
    vue.FixAltitude = 1000;
    vue.DrawTrajet();
    const QRect gap2(vue.cadrePlan().right() + 1, 0,
                     vue.cadreProfil().left() - vue.cadrePlan().right() - 1, th);
    EXPECT_EQ(largeurEncre(vue.Image(), gap2, encreNoire),
              largeurEncreTexte(QStringLiteral("1000"), gris, noir, encreNoire));
}

TEST_F(Vue, ThePlaneKilometresAreDrawnWhole) {
    // 10 700 units north-south: 11.9 km, "11,9" wider than the 15-pixel
    // margin left of the plane: moved inward, over the plane's corner.
    vue.setTrajetEchelle(true);
    bornes(0, 100, 4500000, 4510700);
    vue.setTabGPS(piste({{4500000, 50, 0, 0}, {4510700, 50, 0, 11890}}));
    vue.DrawTrajet();
    const QString t = QStringLiteral("11,9");
    ASSERT_EQ(TexteKilometres(KilometresEchelle({0, 100, 4500000, 4510700})), t);
    const QFont font = PolicePoints(QStringLiteral("Tahoma"), 6);
    const QSize ts = TailleTexte(font, t);
    ASSERT_GT(ts.width() + 1, vue.cadrePlan().left()); // it does not fit in the margin
    // The labels lie over everything: their ink there is the text's whole
    // ink, wherever the text lands (a margin, the plane's frame, the map).
    const QImage& etiquettes = vue.imageEtiquettes();
    QImage seule(ts.width() + 8, ts.height() + 8, QImage::Format_ARGB32_Premultiplied);
    seule.fill(Qt::transparent);
    DrawLabel(seule, font, t, 4, 4, ts.width(), ts.height(), TexteFlags::LigneSimple, RGB(0, 0, 0));
    auto encre = [](QRgb c) { return qAlpha(c) > 128 && qGray(qUnpremultiply(c)) < 128; };
    auto largeur = [&](const QImage& img, const QRect& r) {
        int gauche = INT_MAX, droite = INT_MIN;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (encre(img.pixel(x, y))) {
                    gauche = std::min(gauche, x);
                    droite = std::max(droite, x);
                }
        return droite >= gauche ? droite - gauche + 1 : 0;
    };
    ASSERT_GT(largeur(seule, seule.rect()), 0);
    EXPECT_EQ(largeur(etiquettes, QRect(0, 0, ts.width() + 2, ts.height())),
              largeur(seule, seule.rect()));
}

TEST(TexteKilometres, OneDecimalWithoutGrouping) {
    EXPECT_EQ(TexteKilometres(2000.5), "2000,5");
    EXPECT_EQ(TexteKilometres(12345.04), "12345,0");
    EXPECT_EQ(TexteKilometres(3.94), "3,9");
}

TEST_F(Vue, LabelsAtThePlaneEdgesMoveInward) {
    // A waypoint at the plane's right edge and the highest point on its top
    // edge: the number "007" and "20 m" are drawn whole inside the plane.
    // At 60 N, 2000 x 1000 units fill the 200 x 200 plane: x = long / 10.
    bornes(0, 2000, 5999500, 6000500, 10, 20);
    vue.TrajetAltMax = true;
    vue.setTabGPS(piste({{5999500, 1000, 10, 0}, {6000500, 1000, 20, 200}}));
    WaypointTable wp(5);
    wp.addRow();
    wp.setValue(1, 1, 6000000);
    wp.setValue(2, 1, 1990);
    wp.setValue(5, 1, 7);
    vue.setTabWP(wp);
    vue.DrawTrajet();
    const QImage& plan = vue.imagePlan();
    const QPoint w = vue.pixelsWayPoints().at(0);
    ASSERT_GE(w.x() - 5 + TailleTexte(PolicePoints(QStringLiteral("Tahoma"), 6), "007").width(),
              plan.width());
    EXPECT_EQ(largeurEncre(plan, QRect(w.x() - 40, w.y() + 5, 60, 20), encreNoire),
              largeurEncreTexte(QStringLiteral("007"), kFondDessin, RGB(0, 0, 0), encreNoire));
    EXPECT_EQ(largeurEncre(plan, QRect(0, 0, plan.width(), 30), encreVerte),
              largeurEncreTexte(QStringLiteral("20 m"), kFondDessin, RGB(0, 255, 0), encreVerte));
}

TEST_F(Vue, FlatAndBelowSeaLevelTracksHaveAProfileAndAPointer) {
    bornes(0, 2000, 5999000, 6001000, -46, -40);
    vue.TrajetAltMax = true;
    vue.setTabGPS(
        piste({{6000000, 0, -46, 0}, {6000000, 1000, -43, 500}, {6000000, 2000, -40, 1000}}));
    vue.DrawTrajet();
    EXPECT_NE(vue.echelleProfil(), 0);
    EXPECT_EQ(GetPixel(vue.imageProfil(), 1, 99), kFondDessin);
    EXPECT_NE(GetPixel(vue.imageProfil(), 1, 101), kFondDessin);
    // The track fades towards the highest point, marked by its chevron.
    EXPECT_EQ(GetPixel(vue.imagePlan(), 150, 101), RGB(0, 128, 16));
    EXPECT_TRUE(vue.PointeurProfil(2, 10));

    // Flat at 250 m: the line in the middle of the profile.
    bornes(0, 2000, 5999000, 6001000, 250, 250);
    vue.setTabGPS(piste({{6000000, 0, 250, 0}, {6000000, 2000, 250, 1000}}));
    vue.DrawTrajet();
    EXPECT_EQ(GetPixel(vue.imageProfil(), 0, 98), kFondDessin);
    EXPECT_NE(GetPixel(vue.imageProfil(), 0, 101), kFondDessin);
    EXPECT_TRUE(vue.PointeurProfil(1, 10));
    // Without altitudes (all 0) there is still nothing.
    bornes(0, 2000, 5999000, 6001000, 0, 0);
    vue.DrawTrajet();
    EXPECT_EQ(vue.echelleProfil(), 0);
    EXPECT_FALSE(vue.PointeurProfil(1, 10));
}

TEST_F(Vue, ThePointerIsALineOnTheProfile) {
    bornes(0, 2000, 5999000, 6001000, 100, 300);
    vue.setTabGPS(
        piste({{6000000, 0, 100, 0}, {6000000, 1000, 200, 500}, {6000000, 2000, 300, 1000}}));
    vue.DrawTrajet();
    ASSERT_TRUE(vue.PointeurProfil(2, 10));
    // Column 1 (point 2, the curve at row 100): dark above the curve, light
    // under it, from the top to the bottom of the profile.
    const QImage ecran = vue.Image();
    const QPoint z = vue.zoneProfil().topLeft();
    for (const int y : {0, 50, 95})
        EXPECT_EQ(GetPixel(ecran, z.x() + 1, z.y() + y), RGB(0, 0, 0)) << y;
    for (const int y : {105, 150, 199})
        EXPECT_EQ(GetPixel(ecran, z.x() + 1, z.y() + y), RGB(255, 255, 255)) << y;
    EXPECT_EQ(GetPixel(ecran, z.x(), z.y() + 50), kFondDessin);
}
} // namespace

namespace {
TEST(VueHauteDensite, PicturesAreMadeInDevicePixels) {
    TrajetDessin vue;
    vue.setTaille(400, 202, 2);
    vue.MinLongCurrent = 0;
    vue.MaxLongCurrent = 2000;
    vue.MinLatCurrent = 5999000;
    vue.MaxLatCurrent = 6001000;
    vue.setTabGPS(piste({{6000000, 0, 0, 0}, {6000000, 2000, 0, 2000}}));
    vue.DrawTrajet();
    const QImage& plan = vue.imagePlan();
    ASSERT_EQ(plan.size(), QSize(400, 400));
    EXPECT_EQ(plan.devicePixelRatio(), 2);
    // The same logical pixels as at ratio 1, each a 2 x 2 square.
    EXPECT_EQ(GetPixel(plan, 100, 100), RGB(255, 0, 0));
    EXPECT_EQ(plan.pixel(201, 201) | 0xff000000u, RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(plan, 100, 101), kFondDessin);
    const QImage ecran = vue.Image();
    EXPECT_EQ(ecran.size(), QSize(800, 404));
    EXPECT_EQ(ecran.pixel(203, 203) | 0xff000000u, RGB(255, 0, 0));
}
} // namespace
