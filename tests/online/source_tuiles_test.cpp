// Map tiles over HTTP into the cache, against the loopback server.
#include "online/source_tuiles.h"

#include "common/messages_recorder.h"
#include "controls/graphics.h"
#include "http_test_support.h"
#include "support/vue_un_point.h"
#include "tools/http_test_server/serveur_http_test.h"
#include "trackview/gx_trajet.h"
#include "trackview/trajet_dessin.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>

#include <gtest/gtest.h>

namespace {
// Street and relief share one template and satellite adds the {q} key. genre picks the server
// route, so a fault route can serve every background at once.
SourcesCarte sources(const QString& base, const QString& genre = QStringLiteral("tuiles")) {
    SourcesCarte s;
    s.rue = base + "/" + genre + "/{z}/{x}/{y}.png";
    s.relief = base + "/" + genre + "/{z}/{x}/{y}.png";
    s.satellite = base + "/" + genre + "/{q}/{z}/{x}/{y}.png";
    s.creditRue = QStringLiteral("© contributeurs OpenStreetMap");
    return s;
}

// The format is taken from the bytes rather than the ".png" name, so the check reads what was
// actually cached.
QImage lireTuile(const QString& chemin) {
    QImageReader r(chemin);
    r.setDecideFormatFromContent(true);
    return r.read();
}

// Empties the tile cache before each test. The ASSERT in SetUp stops the test if the cache cannot
// be emptied, so no test runs on leftover tiles.
struct Tuiles : ::testing::Test {
    ServeurHttpTest serveur;
    MessagesRecorder messages;
    NullProgress progress;
    void SetUp() override { ASSERT_TRUE(ViderCache(messages)); }
    TileSource::Demande rue(int x, int y, int z) {
        // For example rue(10, 20, 6) names its cache file "lo10la20z11.png".
        const QString nom = QStringLiteral("lo%1la%2z%3.png").arg(x).arg(y).arg(17 - z);
        return {FondCarte::Rue, Tuile{x, y, z}, {}, CheminCache(nom)};
    }
};
} // namespace

TEST(AdresseTuile, TemplatesTakeTheTileNumbersAndTheQuadrantKey) {
    // Each level adds one digit, x bit + 2 × y bit. For x = 3 (011) and y = 5 (101) that gives
    // 0+2, 1+0, 1+2, so "213". Zoom 0 gives an empty key.
    EXPECT_EQ(CleQuadrant(3, 5, 3), "213");
    EXPECT_EQ(CleQuadrant(0, 0, 0), "");
    EXPECT_EQ(UrlTuile("https://h/{z}/{x}/{y}.png?k={q}", 3, 5, 3), "https://h/3/3/5.png?k=213");
    EXPECT_EQ(UrlTuile("https://h/tile/{z}/{y}/{x}", 1, 2, 4), "https://h/tile/4/2/1");
    // Satellite keys: q upper left, r upper right, t lower left, s lower right.
    const auto t = TuileDeCle("tsrq");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->z, 3);
    EXPECT_EQ(t->colonne, 0b110);
    EXPECT_EQ(t->ligne, 0b100);
    EXPECT_FALSE(TuileDeCle("tqx"));
    EXPECT_FALSE(TuileDeCle("q"));
}

// Two missing street tiles are asked for, in order, exactly once each. Each cached file must
// decode and carry, at (100, 100), the colour the server paints for that tile.
TEST_F(Tuiles, MissingTilesAreFetchedIntoTheCache) {
    SourceTuilesHttp source(sources(serveur.base()), messages, rapides());
    const std::vector<TileSource::Demande> d{rue(10, 20, 6), rue(11, 20, 6)};
    ASSERT_TRUE(source.RecupereTuiles(d, progress));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(serveur.chemins(), QStringList({"/tuiles/6/10/20.png", "/tuiles/6/11/20.png"}));
    for (const auto& x : d) {
        const QImage img = lireTuile(x.chemin);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.pixel(100, 100), ServeurHttpTest::CouleurTuile(6, x.tuile.colonne, 20));
    }
    // Satellite tiles are asked by the tile their key names.
    const TileSource::Demande sat{
        FondCarte::Satellite, {}, QStringLiteral("tsrq"), CheminCache("adtsrq.png")};
    // Clears the server's request count and path list so the next check sees only new requests.
    serveur.raz();
    ASSERT_TRUE(source.RecupereTuiles({sat}, progress));
    // "tsrq" names tile x 6, y 4, z 3, whose quadrant key is 3, 1, 0. So the {q}/{z}/{x}/{y}
    // template becomes /310/3/6/4.
    EXPECT_EQ(serveur.chemins(), QStringList({"/tuiles/310/3/6/4.png"}));
}

// For every bad route the fetch fails, nothing is left at the cache path, and exactly one warning
// with an ERR-003.011 number says why.
TEST_F(Tuiles, NothingBadIsCachedAndEachFaultSaysWhy) {
    for (const char* genre : {"html", "tronque", "404", "500", "bloque", "coupe", "flot"}) {
        SCOPED_TRACE(genre);
        MessagesRecorder m;
        SourceTuilesHttp source(sources(serveur.base(), genre), m, rapides());
        const auto d = rue(1, 2, 3);
        EXPECT_FALSE(source.RecupereTuiles({d}, progress));
        EXPECT_FALSE(QFile::exists(d.chemin));
        ASSERT_EQ(m.count(), 1);
        EXPECT_EQ(m.last().icon, Messages::Icon::Warning);
        EXPECT_TRUE(m.last().text.startsWith("ERR-003.011(")) << m.last().text.toStdString();
    }
}

// An empty street template makes no request and gives one "Aucune source" message.
TEST_F(Tuiles, AnEmptyTemplateTurnsTheBackgroundOffWithAMessage) {
    SourcesCarte s = sources(serveur.base());
    s.rue.clear();
    SourceTuilesHttp source(s, messages, rapides());
    EXPECT_FALSE(source.RecupereTuiles({rue(1, 1, 1)}, progress));
    EXPECT_EQ(serveur.requetes(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("Aucune source"));
}

TEST_F(Tuiles, ChangingATemplatePurgesOnlyThatSourcesTiles) {
    const SourcesCarte s = sources(serveur.base());
    // The first call records the current templates. The second, unchanged, must keep every cached
    // file.
    ASSERT_TRUE(VerifieSourcesCache(s));
    for (const char* nom : {"lo1la1z1.png", "tlo1la1z1.png", "adtq.png"})
        ASSERT_TRUE(EcrireTuileCache(CheminCache(nom), "x"));
    ASSERT_TRUE(VerifieSourcesCache(s)); // unchanged: all stay
    EXPECT_TRUE(QFile::exists(CheminCache("lo1la1z1.png")));
    SourcesCarte t = s;
    t.relief = "https://ailleurs/{z}/{x}/{y}.png";
    // Only the relief template changes, so only the "tlo" file goes. The street "lo" and satellite
    // "ad" files stay.
    ASSERT_TRUE(VerifieSourcesCache(t));
    EXPECT_TRUE(QFile::exists(CheminCache("lo1la1z1.png")));
    EXPECT_FALSE(QFile::exists(CheminCache("tlo1la1z1.png")));
    EXPECT_TRUE(QFile::exists(CheminCache("adtq.png")));
}

// The first draw fetches the 9 tiles of the view around kPoint. Its top-left pixel must match the
// north-west tile's colour. A second draw must be served from the cache with no request.
TEST_F(Tuiles, ADrawFetchesOnceThenDrawsFromTheCacheWithTheCredit) {
    SourceTuilesHttp source(sources(serveur.base()), messages, rapides());
    TrajetDessin vue;
    VueSurUnPoint(vue, &messages);
    vue.setTileSource(&source);
    vue.DrawTrajet();
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(serveur.requetes(), 9);
    const auto m = CalculeMosaique(FondCarte::Rue, kPoint);
    ASSERT_TRUE(m);
    const Tuile nw = m->tuiles[0];
    EXPECT_EQ(GetPixel(vue.imagePlan(), 2, 2),
              ServeurHttpTest::CouleurTuile(nw.z, nw.colonne, nw.ligne));
    // The credit sits in the bottom-right corner: a pale band with text
    // over what is a single tile colour elsewhere.
    const QImage& plan = vue.imagePlan();
    // Samples the tile colour 40 px above the bottom edge, above the credit band.
    const QRgb fondSE = GetPixel(plan, plan.width() - 3, plan.height() - 40);
    QSet<QRgb> couleurs;
    for (int x = plan.width() - 60; x < plan.width(); ++x)
        for (int y = plan.height() - 10; y < plan.height(); ++y)
            couleurs.insert(GetPixel(plan, x, y));
    // At least three colours in the bottom 60 × 10 corner, and none of them the tile colour, mean
    // text on a band covers it.
    EXPECT_GE(couleurs.size(), 3);
    EXPECT_FALSE(couleurs.contains(fondSE));

    serveur.raz();
    vue.DrawTrajet();
    EXPECT_EQ(serveur.requetes(), 0);
}

TEST_F(Tuiles, TheDynamicStreetMapIsAssembledFromTilesKeptInMemory) {
    SourceTuilesHttp source(sources(serveur.base()), messages, rapides());
    // Zoom 2: a world of 1024 pixels; 300 x 200 around (0, 0) spans pixels
    // 362 ... 661 and 412 ... 611, tiles 1 and 2 both ways.
    const auto img = source.RecupereCarteStatique(0, 0, 2, 300, 200, progress);
    ASSERT_TRUE(img);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    // Four requests match the 2 × 2 tiles. Nothing lands in the disk cache, since the image is
    // built in memory.
    EXPECT_EQ(serveur.requetes(), 4);
    ASSERT_EQ(img->size(), QSize(300, 200));
    EXPECT_EQ(img->pixel(0, 0), ServeurHttpTest::CouleurTuile(2, 1, 1));
    EXPECT_EQ(img->pixel(299, 199), ServeurHttpTest::CouleurTuile(2, 2, 2));
    // Pixel (160, 50) lies at world x 522 and y 462; with 256-pixel tiles that is column 2, row 1.
    EXPECT_EQ(img->pixel(160, 50), ServeurHttpTest::CouleurTuile(2, 2, 1));
    EXPECT_TRUE(QDir(DossierCache()).entryList({"*.png"}, QDir::Files).isEmpty());
}

namespace {
// A view of kPoint drawn over the loopback server's tiles.
struct VueEnLigne : Tuiles {
    TrajetDessin vue;
    // Points the view at kPoint, routes its messages to the fixture's recorder and draws with the
    // given source and background.
    void prepare(SourceTuilesHttp& source, FondCarte plan) {
        VueSurUnPoint(vue, &messages);
        vue.setTileSource(&source);
        vue.TrajetPlan = plan;
    }
};
} // namespace

TEST_F(VueEnLigne, AResizeDrawsTheKeptMapWithoutDownloading) {
    for (const FondCarte plan : {FondCarte::Statique, FondCarte::Rue}) {
        SCOPED_TRACE(int(plan));
        // Emptied on each pass, since SetUp runs once for the whole loop and the static pass's
        // tiles must not serve the street pass.
        ASSERT_TRUE(ViderCache(messages));
        SourceTuilesHttp source(sources(serveur.base()), messages, rapides());
        prepare(source, plan);
        vue.DrawTrajet();
        EXPECT_GT(serveur.requetes(), 0);
        serveur.raz();
        // A little smaller: the same tiles, placed again.
        vue.setTaille(380, 190);
        vue.DrawTrajet();
        EXPECT_EQ(serveur.requetes(), 0) << serveur.chemins().join(' ').toStdString();
        const QImage& planImg = vue.imagePlan();
        ASSERT_EQ(planImg.size(), QSize(188, 188));
        // None of the four sample points may be RGB(192, 192, 255), so the kept tiles were placed
        // again rather than left out.
        for (const QPoint p : {QPoint(2, 2), QPoint(185, 2), QPoint(2, 150), QPoint(100, 60)})
            EXPECT_NE(GetPixel(planImg, p.x(), p.y()), RGB(192, 192, 255)) << p.x() << "," << p.y();
        // Much larger: the mosaic shows the same ground, while the dynamic
        // map takes another zoom, whose tiles are fetched, each once.
        vue.setTaille(1600, 800);
        vue.DrawTrajet();
        // Only the static map needs new tiles after the large resize; the street mosaic reuses
        // what it has.
        EXPECT_EQ(serveur.requetes() > 0, plan == FondCarte::Statique);
        QStringList chemins = serveur.chemins();
        // removeDuplicates returns how many were removed, so 0 means each path was asked once.
        EXPECT_EQ(chemins.removeDuplicates(), 0);
        EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    }
}

// Drives the real widget: after a first static draw, three resizes must fetch nothing and still
// show a drawn map of 196 × 196.
TEST_F(VueEnLigne, TheWidgetsResizeFetchesNothing) {
    SourceTuilesHttp source(sources(serveur.base()), messages, rapides());
    GxTrajet widget;
    widget.resize(400, 200);
    widget.show();
    QApplication::processEvents();
    widget.setMessages(&messages);
    widget.setTileSource(&source);
    widget.MinLongCurrent = kPoint.minLong;
    widget.MaxLongCurrent = kPoint.maxLong;
    widget.MinLatCurrent = kPoint.minLat;
    widget.MaxLatCurrent = kPoint.maxLat;
    // A one-row table gives the widget something to draw.
    GpsTable t(4);
    t.addRow();
    t.setValue(1, 1, 4500000);
    widget.setTabGPS(t);
    widget.TrajetPlan = FondCarte::Statique;
    widget.DrawTrajet();
    ASSERT_GT(serveur.requetes(), 0);
    serveur.raz();
    for (const int w : {390, 380, 396}) {
        widget.resize(w, w / 2);
        QApplication::processEvents();
        // Events are pumped twice after each resize so that any follow-up work the resize posts
        // has run before the count is checked.
        QApplication::processEvents();
    }
    EXPECT_EQ(serveur.requetes(), 0) << serveur.chemins().join(' ').toStdString();
    EXPECT_EQ(widget.imagePlan().size(), QSize(196, 196));
    EXPECT_NE(GetPixel(widget.imagePlan(), 5, 5), RGB(192, 192, 255));
}

// A failed street background reports once. Resizes and redraws neither ask the server again nor
// add a message; switching to Terrain tries again and reports its own failure.
TEST_F(VueEnLigne, AFailedBackgroundSaysWhyOnceAndIsNotAskedAgainOnRedraw) {
    SourceTuilesHttp source(sources(serveur.base(), QStringLiteral("404")), messages, rapides());
    prepare(source, FondCarte::Rue);
    vue.DrawTrajet();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains("404")) << messages.last().text.toStdString();
    serveur.raz();
    vue.setTaille(380, 190);
    vue.DrawTrajet();
    vue.DrawTrajet();
    EXPECT_EQ(serveur.requetes(), 0);
    EXPECT_EQ(messages.count(), 1);
    // Another background is tried, and says why in turn.
    vue.TrajetPlan = FondCarte::Terrain;
    vue.DrawTrajet();
    EXPECT_GT(serveur.requetes(), 0);
    EXPECT_EQ(messages.count(), 2);
}
