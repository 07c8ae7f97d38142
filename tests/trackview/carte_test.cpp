// Map backgrounds from the tile cache, and the seam to the tile source.
#include "trackview/gx_trajet.h"
#include "trackview/tile_cache.h"

#include "common/messages_recorder.h"
#include "controls/graphics.h"
#include "support/vue_un_point.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {
// The plane's plain background colour, drawn where no tile covers it. Tests compare pixels against
// it to tell whether a map was drawn.
constexpr QRgb kFond = RGB(192, 192, 255);

// Encodes a 256 x 256 image of one colour as PNG bytes. Tests write these bytes to the cache as
// tile files.
QByteArray png(QRgb colour) {
    QImage img(256, 256, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// A distinct colour for each of the nine tile indices, so a test can tell which tile landed where:
// j = 0 gives (0, 200, 100) and j = 8 gives (160, 40, 100).
QRgb couleurTuile(int j) {
    return RGB(20 * j, 200 - 20 * j, 100);
}

// Writes all nine tiles of the mosaic to the cache, tile j in couleurTuile(j), so drawing finds
// every tile and never needs a source. An ASSERT failure here returns from this helper, not from
// the test.
void remplirCache(const Mosaique& m) {
    for (size_t j = 0; j < 9; ++j)
        ASSERT_TRUE(EcrireTuileCache(CheminCache(m.noms[j]), png(couleurTuile(int(j)))));
}

// Fake tile source. It counts calls, keeps the last list of requested tiles, and can run a hook in
// the middle of a fetch. Once Stop has been called, fetches return false and write nothing;
// otherwise each missing tile is written in RGB(1, 2, 3).
struct SourceFactice : TileSource {
    std::function<void()> pendant;
    int appels = 0;
    bool arrete = false;
    std::vector<Demande> demandes;
    bool RecupereTuiles(const std::vector<Demande>& manquantes, Progress&) override {
        ++appels;
        demandes = manquantes;
        // The hook runs before arrete is checked, so a Stop caused by the hook aborts this same
        // fetch.
        if (pendant)
            pendant();
        if (arrete)
            return false;
        for (const Demande& d : manquantes)
            EcrireTuileCache(d.chemin, png(RGB(1, 2, 3)));
        return true;
    }
    std::optional<QImage> RecupereCarteStatique(int32_t, int32_t, int, int, int,
                                                Progress&) override {
        // The static-map path also counts as a call, so appels catches any use of the source.
        ++appels;
        return std::nullopt;
    }
    void Stop() override { arrete = true; }
};

// Empties the cache before each test, so tiles left by an earlier test can neither satisfy a draw
// nor hide a fetch.
struct Carte : ::testing::Test {
    TrajetDessin vue;
    MessagesRecorder messages;
    void SetUp() override {
        ASSERT_TRUE(ViderCache(messages));
        VueSurUnPoint(vue, &messages);
    }
};

TEST(CacheTuiles, WritesTheBodyAndAZeroByteUnderTheCacheFolder) {
    const QString chemin = CheminCache(QStringLiteral("lo1la2z3.png"));
    EXPECT_TRUE(chemin.endsWith(QStringLiteral("/strivon/cache/lo1la2z3.png")));
    // The second write replaces the first, and the file holds the body followed by one zero byte:
    // "de" becomes three bytes.
    ASSERT_TRUE(EcrireTuileCache(chemin, "abc"));
    ASSERT_TRUE(EcrireTuileCache(chemin, "de"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("de\0", 3));
    // A failed write leaves nothing behind under the tile's name.
    EXPECT_FALSE(EcrireTuileCache(DossierCache() + "/absent/lo1la1z1.png", "x"));
    EXPECT_FALSE(QFile::exists(DossierCache() + "/absent/lo1la1z1.png"));
    MessagesRecorder m;
    EXPECT_TRUE(ViderCache(m));
    EXPECT_TRUE(QDir(DossierCache()).isEmpty());
    EXPECT_TRUE(DecodageTuilesDisponible());
}

TEST_F(Carte, AMosaicFromTheCacheNeedsNoSource) {
    const auto m = CalculeMosaique(FondCarte::Rue, kPoint);
    ASSERT_TRUE(m);
    remplirCache(*m);
    // All nine tiles are cached, so the draw must succeed without any message, and the plane's
    // four corners must show map, not kFond.
    vue.DrawTrajet();
    ASSERT_TRUE(vue.Dessine());
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    const QImage& plan = vue.imagePlan();
    for (const QPoint p : {QPoint(2, 2), QPoint(195, 2), QPoint(2, 195), QPoint(195, 195)})
        EXPECT_NE(GetPixel(plan, p.x(), p.y()), kFond) << p.x() << "," << p.y();
    // The north-west tile is at the top-left corner.
    EXPECT_EQ(GetPixel(plan, 2, 2), couleurTuile(0));
}

TEST_F(Carte, ALargePlaneIsCoveredWhole) {
    const auto m = CalculeMosaique(FondCarte::Rue, kPoint);
    remplirCache(*m);
    // A 900-pixel-high view gives a square plane of 898 = 900 - 2. Pixels near its far right edge,
    // at the top and at the bottom, must still be covered by tiles.
    vue.setTaille(1700, 900);
    vue.DrawTrajet();
    ASSERT_EQ(vue.imagePlan().size(), QSize(898, 898));
    EXPECT_NE(GetPixel(vue.imagePlan(), 890, 890), kFond);
    EXPECT_NE(GetPixel(vue.imagePlan(), 890, 5), kFond);
}

TEST_F(Carte, MissingTilesWithoutASourceDrawThePlainPlaneAndSaySoOnce) {
    // Two draws but one message: the missing-tile notice is not repeated on redraw.
    vue.DrawTrajet();
    vue.DrawTrajet();
    ASSERT_TRUE(vue.Dessine());
    EXPECT_EQ(GetPixel(vue.imagePlan(), 2, 2), kFond);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Information);
}

TEST_F(Carte, MissingTilesComeFromTheSource) {
    SourceFactice source;
    vue.setTileSource(&source);
    vue.TrajetPlan = FondCarte::Terrain;
    vue.DrawTrajet();
    EXPECT_EQ(source.appels, 1);
    ASSERT_EQ(source.demandes.size(), 9u);
    // The Terrain tile names start with "t". The source writes RGB(1, 2, 3) tiles, and that colour
    // then shows at the plane's corner.
    EXPECT_TRUE(source.demandes[0].chemin.endsWith("/cache/tlo16383la11786z2.png"));
    EXPECT_EQ(GetPixel(vue.imagePlan(), 2, 2), RGB(1, 2, 3));
    // Cached now: no second fetch.
    vue.DrawTrajet();
    EXPECT_EQ(source.appels, 1);
}

TEST_F(Carte, ADrawDuringADownloadStopsItAndDrawsAfresh) {
    SourceFactice source;
    vue.setTileSource(&source);
    // The nested draw with no background stops the running fetch. The outer draw then ends on the
    // plain plane, and a stopped download is not reported as an error.
    source.pendant = [&] {
        // The user picks another performance while the tiles come.
        vue.TrajetPlan = FondCarte::Aucun;
        vue.DrawTrajet();
    };
    vue.DrawTrajet();
    EXPECT_TRUE(source.arrete);
    EXPECT_EQ(source.appels, 1);
    ASSERT_TRUE(vue.Dessine());
    EXPECT_EQ(GetPixel(vue.imagePlan(), 2, 2), kFond);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

TEST_F(Carte, ABrokenTileOffersToPurgeTheCache) {
    const auto m = CalculeMosaique(FondCarte::Rue, kPoint);
    remplirCache(*m);
    // Index 4 is the middle tile of the nine. Tiles drawn before it keep their colours.
    QFile f(CheminCache(m->noms[4]));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<html>not a picture</html>");
    f.close();
    // Answering yes to the purge question is what leaves the cache folder empty.
    messages.answerNext(true);
    vue.DrawTrajet();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, "Erreur format image");
    EXPECT_EQ(messages.last().text,
              "ERR-001.132 : Erreur de téléchargement des images, voulez-vous vider le cache "
              "des images");
    EXPECT_TRUE(QDir(DossierCache()).isEmpty());
    // The tiles before the broken one were drawn.
    EXPECT_EQ(GetPixel(vue.imagePlan(), 2, 2), couleurTuile(0));
}

TEST_F(Carte, ThePointersRingIsSeenOverAnyMap) {
    // Over a black map and over a white one, the point under the pointer
    // is ringed dark, light, dark: both show whatever the map.
    const auto m = CalculeMosaique(FondCarte::Rue, kPoint);
    ASSERT_TRUE(m);
    GpsTable t(4);
    for (int i = 0; i < 3; ++i) {
        t.addRow();
        t.setValue(1, i + 1, 4499800 + 200 * i);
        t.setValue(2, i + 1, -200 + 200 * i);
        t.setValue(3, i + 1, 100 + 50 * i);
        t.setValue(4, i + 1, 100 * i);
    }
    vue.setTabGPS(t);
    vue.MinAltCurrent = 100;
    vue.MaxAltCurrent = 200;
    // The same check runs over a black map, a white map and a green map, each written into all
    // nine cached tiles.
    for (const QRgb carte : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(40, 160, 60)}) {
        for (size_t j = 0; j < 9; ++j)
            ASSERT_TRUE(EcrireTuileCache(CheminCache(m->noms[j]), png(carte)));
        vue.setTileSource(nullptr); // forget the tiles kept from the last drawing
        vue.DrawTrajet();
        ASSERT_TRUE(vue.PointeurProfil(2, 5));
        const QImage ecran = vue.Image();
        // The second track point's pixel in screen coordinates: its position in the plane plus the
        // plane's offset in the whole image.
        const QPoint c = vue.pixelsPoints()[1] + vue.zonePlan().topLeft();
        // At 6 pixels from the point the ring is dark, at 4 it is light, and the point itself is
        // dark.
        for (const QPoint d : {QPoint(6, 0), QPoint(-6, 0), QPoint(0, 6), QPoint(0, -6)})
            EXPECT_EQ(GetPixel(ecran, c.x() + d.x(), c.y() + d.y()), RGB(0, 0, 0)) << carte;
        for (const QPoint d : {QPoint(4, 0), QPoint(-4, 0), QPoint(0, 4), QPoint(0, -4)})
            EXPECT_EQ(GetPixel(ecran, c.x() + d.x(), c.y() + d.y()), RGB(255, 255, 255)) << carte;
        EXPECT_EQ(GetPixel(ecran, c.x(), c.y()), RGB(0, 0, 0));
        // The pictures hold no ring: the next move leaves nothing behind.
        EXPECT_EQ(GetPixel(vue.imagePlan(), c.x() - vue.zonePlan().left() + 4,
                           c.y() - vue.zonePlan().top()),
                  carte);
    }
}

TEST(GxTrajetWidget, DoubleClickCyclesTheBackgroundAndRightClickSaves) {
    GxTrajet vue;
    vue.resize(400, 200);
    vue.MinLongCurrent = 0;
    vue.MaxLongCurrent = 2000;
    vue.MinLatCurrent = 5999000;
    vue.MaxLatCurrent = 6001000;
    GpsTable t(4);
    t.setRows(2);
    t.setValue(1, 1, 6000000);
    t.setValue(1, 2, 6000000);
    t.setValue(2, 2, 2000);
    vue.setTabGPS(t);
    QSignalSpy spy(&vue, &GxTrajet::ChangePlan);
    // Before any drawing, ChangeFond emits nothing.
    vue.ChangeFond(); // not drawn yet: nothing
    EXPECT_EQ(spy.count(), 0);
    vue.TrajetPlan = FondCarte::Terrain;
    vue.DrawTrajet();
    // After drawing with Terrain, ChangeFond emits ChangePlan with 1 and moves TrajetPlan to
    // Aucun.
    vue.ChangeFond();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(vue.TrajetPlan, FondCarte::Aucun);

    QTemporaryDir dir;
    ASSERT_TRUE(vue.EnregistrerImage(dir.filePath("plan.bmp")));
    // The upper-case extension still yields a PNG the loader can read, and the ".bmp" file starts
    // with the BMP signature "BM".
    ASSERT_TRUE(vue.EnregistrerImage(dir.filePath("plan.PNG")));
    QFile bmp(dir.filePath("plan.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(bmp.read(2), "BM");
    QImage lu(dir.filePath("plan.PNG"), "PNG");
    // A 400 x 200 widget saves a 198 x 198 plane. OR-ing in 0xff000000 ignores alpha when
    // comparing the centre pixel.
    ASSERT_EQ(lu.size(), QSize(198, 198));
    EXPECT_EQ(lu.pixel(99, 99) | 0xff000000u, RGB(255, 0, 0));
}
} // namespace
