// strivon-cli render over real places, against the loopback tile server run as
// a process: the map covers the plane, its credit is whole, a track across the
// date line, tracks below sea level and flat, small tracks, labels drawn whole.
#include "common/messages_recorder.h"
#include "common/settings.h"
#include "controls/graphics.h"
#include "support/run_cli.h"
#include "trackview/tile_cache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr QRgb kFondPlan = 0xffc0c0ffu; // the plane's plain background

struct Point {
    double lat, lon;
    int ele = 0;
};

// A GPX file of one track (and its waypoints, without altitude).
QByteArray gpx(const std::vector<Point>& points, const std::vector<Point>& waypoints = {}) {
    QByteArray t = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"essai\">";
    for (const Point& w : waypoints)
        t += "<wpt lat=\"" + QByteArray::number(w.lat, 'f', 5) + "\" lon=\"" +
             QByteArray::number(w.lon, 'f', 5) + "\"><name>w</name></wpt>";
    t += "<trk><name>a</name><trkseg>";
    int s = 0;
    for (const Point& p : points)
        t += "<trkpt lat=\"" + QByteArray::number(p.lat, 'f', 5) + "\" lon=\"" +
             QByteArray::number(p.lon, 'f', 5) + "\"><ele>" + QByteArray::number(p.ele) +
             "</ele><time>2020-01-01T10:" + QByteArray::number(10 + s++) + ":00Z</time></trkpt>";
    return t + "</trkseg></trk></gpx>\n";
}

QRgb px(const QImage& img, int x, int y) {
    return img.pixel(x, y) | 0xff000000u;
}

// Pixels of the rectangle that keep the plane's plain background.
int pixelsDeFond(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += px(img, x, y) == kFondPlan;
    return n;
}

// Pixels of the rectangle darker than the grey level given (text, marks).
int sombres(const QImage& img, const QRect& r, int seuil = 80) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(px(img, x, y)) < seuil;
    return n;
}

// The anti-aliased red track passes at (x +/- 1, y): red outweighs blue.
bool rougeProche(const QImage& img, int x, int y) {
    for (int dx = -1; dx <= 1; ++dx) {
        const QRgb c = px(img, x + dx, y);
        if (qRed(c) > qBlue(c))
            return true;
    }
    return false;
}

struct RenduCarte : ::testing::Test {
    QProcess serveur;
    QString base;
    QTemporaryDir dir;
    MessagesRecorder messages;
    Reglages reglages;
    QString stderrDernier;

    void SetUp() override {
        serveur.start(QStringLiteral(STRIVON_BINARY_DIR "/tools/http_test_server/http_test_server"),
                      {});
        ASSERT_TRUE(serveur.waitForStarted(10000));
        ASSERT_TRUE(serveur.waitForReadyRead(10000));
        base = QString::fromUtf8(serveur.readLine()).trimmed();
        ASSERT_TRUE(base.startsWith("http://127.0.0.1:"));
        sources(base + "/tuiles/{z}/{x}/{y}.png");
        ASSERT_TRUE(ViderCache(messages));
    }
    void TearDown() override {
        serveur.kill();
        serveur.waitForFinished(5000);
    }
    // Every background from the same template; the credits as given.
    void sources(const QString& modele, const QString& credit = QStringLiteral("© OSM")) {
        IniSettingsStore store(messages);
        reglages = ChargerReglages(store);
        reglages.CarteRue = reglages.CarteRelief = reglages.CarteSatellite = modele;
        reglages.CarteAttributionRue = reglages.CarteAttributionRelief =
            reglages.CarteAttributionSatellite = credit;
        reglages.IconeStart = reglages.IconeAltMax = reglages.IconeAltMin = false;
        ASSERT_TRUE(SauverReglages(store, reglages));
    }
    QImage rendre(const QByteArray& fichier, const QString& taille, int map, bool echelle = false) {
        static int numero = 0;
        const QString entree = dir.filePath(QStringLiteral("t%1.gpx").arg(++numero));
        QFile f(entree);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fichier);
        f.close();
        const QString sortie = dir.filePath(QStringLiteral("r%1.png").arg(numero));
        QStringList args{"render", "--format", "gpx",   entree,
                         "--size", taille,     "--map", QString::number(map)};
        if (echelle)
            args << "--scale";
        const CliResult r = RunCli(args << sortie);
        stderrDernier = r.errText();
        EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
        return QImage(sortie);
    }
};

// The plane's drawable area in a picture of height h, without scales.
QRect plan(int h) {
    return QRect(1, 1, h - 2, h - 2);
}

// North-south and east-west tracks at several latitudes and plane sizes: the
// plane's centring leaves room beside the nine tiles, which their neighbours
// must fill, for every background.
struct CasCouverture {
    double lat;
    bool nordSud;
    const char* taille;
};

void couvre(RenduCarte& t, const CasCouverture& c, int map) {
    const std::vector<Point> piste = c.nordSud
                                         ? std::vector<Point>{{c.lat, 3.0}, {c.lat + 0.02, 3.002}}
                                         : std::vector<Point>{{c.lat, 3.0}, {c.lat + 0.002, 3.03}};
    const QImage img = t.rendre(gpx(piste), c.taille, map);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(pixelsDeFond(img, plan(img.height())), 0)
        << c.lat << (c.nordSud ? " N-S " : " E-W ") << c.taille << " fond " << map;
}

TEST_F(RenduCarte, EveryBackgroundCoversTheWholePlaneAtTheEquatorAndFarNorth) {
    const CasCouverture cas[] = {{0, true, "300x250"}, {70, false, "640x320"}};
    for (int map = 2; map <= 5; ++map)
        couvre(*this, cas[map % 2], map);
    couvre(*this, {70, true, "300x260"}, 3);
    couvre(*this, {0, false, "500x180"}, 5);
}

TEST_F(RenduCarte, EveryBackgroundCoversTheWholePlaneAtMiddleLatitudes) {
    const CasCouverture cas[] = {{45, true, "600x300"}, {-45, false, "500x250"}};
    for (int map = 2; map <= 5; ++map)
        couvre(*this, cas[map % 2], map);
    couvre(*this, {-45, true, "360x300"}, 4);
    couvre(*this, {45, false, "404x202"}, 2);
}

TEST_F(RenduCarte, TheCreditIsDrawnWholeInsideThePlane) {
    // One colour everywhere, so that the credit's light band shows.
    const QRgb bleu = qRgb(0x20, 0x40, 0x80);
    sources(base + "/uni/204080/{z}/{x}/{y}.png",
            QStringLiteral("poMap (CC-BY-SA), © contributeurs OpenStreetMap"));
    const QByteArray piste = gpx({{45.0, 3.0}, {45.02, 3.0}});
    struct Mesure {
        int gauche = -1; // the band's left edge, on the plane's last row
        int hauteur = 0; // its height, on the plane's last column
    };
    auto mesure = [&](const QImage& img) {
        const QRect z = plan(img.height());
        Mesure m;
        for (int x = z.left(); x <= z.right() && m.gauche < 0; ++x)
            if (px(img, x, z.bottom()) != bleu)
                m.gauche = x;
        for (int y = z.bottom(); y >= z.top() && px(img, z.right(), y) != bleu; --y)
            ++m.hauteur;
        return m;
    };
    for (const char* taille : {"600x300", "200x100", "120x60"}) {
        SCOPED_TRACE(taille);
        const QImage img = rendre(piste, taille, 3);
        const QRect z = plan(img.height());
        const Mesure m = mesure(img);
        // The band sits in the bottom-right corner, inside the plane, with
        // map on its left: the text is not cut at the plane's left edge.
        ASSERT_GT(m.gauche, z.left()) << "the band reaches the plane's left edge";
        EXPECT_GT(m.hauteur, 3);
        EXPECT_EQ(px(img, z.left(), z.bottom()), bleu);
        // Its first two columns are band only: no letter begins before it.
        for (int y = z.bottom() - m.hauteur + 1; y <= z.bottom(); ++y)
            EXPECT_GT(qGray(px(img, m.gauche, y)), qGray(bleu) + 40) << y;
        // Some letters are drawn in it.
        EXPECT_GT(
            sombres(img,
                    QRect(m.gauche, z.bottom() - m.hauteur + 1, z.right() - m.gauche, m.hauteur),
                    160),
            10);
    }
    // Without tiles, no credit.
    const QImage sans = rendre(piste, "200x100", 1);
    EXPECT_EQ(px(sans, plan(100).right(), plan(100).bottom()), kFondPlan);
    sources(base + "/404/{z}/{x}/{y}.png", QStringLiteral("poMap"));
    const QImage echec = rendre(piste, "200x100", 3);
    EXPECT_EQ(px(echec, plan(100).right(), plan(100).bottom()), kFondPlan);
}

TEST_F(RenduCarte, ATrackAcrossTheDateLineIsDrawnWhereItIs) {
    // From 179.995 E to 179.995 W (0.01 degree) going north 0.01 degree: a
    // square, its track from the bottom-left corner to the top-right one.
    const QByteArray piste = gpx({{-17.0, 179.995}, {-16.99, -179.995}});
    // On the 200 x 200 plane (r = cos 17 = 0.956, s = 5, mx = 4): from
    // (4, 200) to (195, 0), x = 4 + (200 - y) x 0.956.
    const QImage img = rendre(piste, "404x202", 1);
    const QRect z = plan(202);
    for (const int y : {190, 100, 10})
        EXPECT_TRUE(rougeProche(img, z.left() + Arrondi(4 + (200 - y) * 0.956), z.top() + y)) << y;
    // Not a line across the plane's middle.
    EXPECT_EQ(px(img, z.left() + 3, z.top() + 100), kFondPlan);
    EXPECT_EQ(px(img, z.right() - 3, z.top() + 100), kFondPlan);

    // With its map: tiles on both sides of the date line, asked by their
    // numbers in the world (0 ... 2^z - 1), none missing.
    const QImage carte = rendre(piste, "404x202", 3);
    EXPECT_EQ(pixelsDeFond(carte, z), 0);
    const QStringList tuiles = QDir(DossierCache()).entryList({"lo*.png"}, QDir::Files);
    ASSERT_FALSE(tuiles.isEmpty());
    static const QRegularExpression nom(QStringLiteral("^lo(\\d+)la(\\d+)z(\\d+)\\.png$"));
    bool ouest = false, est = false;
    for (const QString& t : tuiles) {
        const auto m = nom.match(t);
        ASSERT_TRUE(m.hasMatch()) << t.toStdString();
        const int64_t n = int64_t(1) << (17 - m.captured(3).toInt());
        const int64_t colonne = m.captured(1).toLongLong();
        EXPECT_LT(colonne, n) << t.toStdString();
        ouest |= colonne < n / 2;
        est |= colonne >= n / 2;
    }
    EXPECT_TRUE(ouest && est);
}

TEST_F(RenduCarte, SmallTracksGetEveryBackground) {
    // Tracks of 100 to 200 m, as a watch records them on a short outing:
    // street and terrain tiles stopped at 600 m, the satellite at 150 m.
    for (const double cote : {0.0015, 0.0004}) {
        const QByteArray piste = gpx({{45.6, 3.0}, {45.6 + cote, 3.0 + cote}});
        for (int map = 2; map <= 5; ++map) {
            const QImage img = rendre(piste, "404x202", map);
            EXPECT_EQ(pixelsDeFond(img, plan(202)), 0) << cote << " fond " << map;
            EXPECT_FALSE(stderrDernier.contains("Pas de fond")) << stderrDernier.toStdString();
        }
    }
}

TEST_F(RenduCarte, ABackgroundThatCannotBeDrawnSaysWhyOnce) {
    // Every point at the same place: nothing to fit, no map, one reason.
    const QByteArray immobile = gpx({{45.6, 3.0}, {45.6, 3.0}, {45.6, 3.0}});
    rendre(immobile, "404x202", 3);
    EXPECT_EQ(stderrDernier.count(QStringLiteral("Pas de fond de carte")), 1)
        << stderrDernier.toStdString();
    // A server that refuses the tiles: its answer, once, not one per tile.
    sources(base + "/404/{z}/{x}/{y}.png");
    const QImage img = rendre(gpx({{45.6, 3.0}, {45.61, 3.0}}), "404x202", 5);
    EXPECT_EQ(stderrDernier.count(QStringLiteral("ERR-003")), 1) << stderrDernier.toStdString();
    EXPECT_EQ(px(img, 3, 3), kFondPlan);
}

// The profile of the picture: the area right of the plane, inside its frame.
QRect profil(const QImage& img, bool echelle) {
    const int h = img.height();
    if (!echelle)
        return QRect(h + 2, 1, img.width() - h - 5, h - 2);
    // With scales the profile's left edge depends on its labels: the first
    // frame column right of the plane's frame (x = h - 1).
    const QRgb cadre = qRgb(0x40, 0x40, 0x40);
    int x = h;
    auto colonneDeCadre = [&](int c) {
        for (int y = 20; y < 40; ++y)
            if (px(img, c, y) != cadre)
                return false;
        return true;
    };
    while (x < img.width() && !colonneDeCadre(x))
        ++x;
    return QRect(x + 1, 1, img.width() - 2 - x - 2, h - 10 - 2);
}

TEST_F(RenduCarte, TracksBelowSeaLevelAndFlatTracksHaveTheirProfile) {
    // From -46 m to -40 m and back: the profile is drawn.
    std::vector<Point> basse;
    for (int i = 0; i < 20; ++i)
        basse.push_back({31.5 + i * 0.0005, 35.5, -46 + std::abs(10 - i) * 6 / 10});
    const QImage img = rendre(gpx(basse), "600x300", 1);
    const QRect p = profil(img, false);
    EXPECT_NE(px(img, p.left(), p.top()), kFondPlan);     // -40 m, the highest: filled to the top
    EXPECT_EQ(px(img, p.left() + 5, p.top()), kFondPlan); // -43 m: half way
    EXPECT_NE(px(img, p.left() + 5, p.bottom()), kFondPlan);
    EXPECT_EQ(px(img, p.left() + 10, p.bottom()), kFondPlan); // -46 m, the lowest

    // A flat track at 250 m: a line across the middle, its altitude beside it.
    std::vector<Point> plate;
    for (int i = 0; i < 20; ++i)
        plate.push_back({45.5 + i * 0.0005, 3.0, 250});
    const QImage flat = rendre(gpx(plate), "600x300", 1, true);
    const QRect q = profil(flat, true);
    const int milieu = q.top() + q.height() / 2;
    EXPECT_EQ(px(flat, q.left() + 5, milieu - 3), kFondPlan);
    EXPECT_NE(px(flat, q.left() + 5, milieu + 3), kFondPlan);
    EXPECT_NE(px(flat, q.left() + 5, q.bottom()), kFondPlan);
    // The label sits left of the profile beside the line, not at its ends
    // (between the plane's frame, x = 299, and the profile's).
    const QRect gap(300, 0, q.left() - 1 - 300, 300);
    EXPECT_GT(sombres(flat, QRect(gap.left(), milieu - 8, gap.width(), 16)), 5);
    EXPECT_EQ(sombres(flat, QRect(gap.left(), 0, gap.width(), 12)), 0);
}

TEST_F(RenduCarte, AWaypointWithoutAltitudeLeavesTheProfileAlone) {
    // A mountain track from 900 to 1017 m with waypoints without altitude
    // (GPX wpt without ele): the profile runs from 900 m, not from 0.
    std::vector<Point> piste;
    for (int i = 0; i < 40; ++i)
        piste.push_back({45.5 + i * 0.0003, 3.0 + i * 0.0002, 900 + (i < 20 ? i * 6 : 117)});
    const QImage img = rendre(gpx(piste, {{45.52, 3.02}, {45.505, 3.003}}), "600x300", 1);
    const QRect p = profil(img, false);
    // The lowest point's column is empty down to the bottom row.
    EXPECT_EQ(px(img, p.left(), p.bottom() - 2), kFondPlan);
    EXPECT_NE(px(img, p.left() + 30, p.bottom() - 2), kFondPlan);
    // The waypoint still widens the plane: north-east of the track, its
    // square is drawn in the plane's upper right part.
    const QRect z = plan(img.height());
    bool carre = false;
    for (int x = z.left() + 150; x <= z.right(); ++x)
        for (int y = z.top(); y <= z.top() + 100; ++y)
            carre |= px(img, x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(carre);
}
} // namespace
