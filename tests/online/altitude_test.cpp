// Altitude correction: answers decoded, batches, faults, .hgt tiles, storage.
#include "online/altitude.h"

#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "common/settings.h"
#include "database/database.h"
#include "database/gestion_db.h"
#include "database/performance_store.h"
#include "database/reference_tables.h"
#include "database/track_text.h"
#include "http_test_support.h"
#include "tools/http_test_server/serveur_http_test.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>

namespace {
// Each triple fills columns 1 to 3 of a new row, in the order latitude, longitude, altitude, so
// the tests read them back as value(1, i), value(2, i) and value(3, i) with i counted from 1;
// column 4 is left unset.
GpsTable piste(const std::vector<std::array<int32_t, 3>>& points) {
    GpsTable t(4);
    for (const auto& p : points) {
        const int i = t.addRow();
        for (int c = 0; c < 3; ++c)
            t.setValue(c + 1, i, p[size_t(c)]);
    }
    return t;
}

// Builds n points at 5° E, each 0.001° north of the one before, all at altitude 7. Against the
// test server the expectations below read 4505 + (i - 1) / 10 for row i: row 11, at 45.010° N,
// gives 4506.
GpsTable longue(int n) {
    GpsTable t(4);
    for (int i = 0; i < n; ++i) {
        const int r = t.addRow();
        t.setValue(1, r, 4500000 + i * 100); // 45.00000 + i x 0.001
        t.setValue(2, r, 500000);
        t.setValue(3, r, 7);
    }
    return t;
}
} // namespace

TEST(DecodeAltitude, JsonAnswers) {
    // The last argument is the number of points asked. The decoded list must have exactly that
    // many elements: 812.6 rounds to 813, a null elevation becomes an empty AltitudeLue, and -3 is
    // kept as it is.
    const auto v = DecodeAltitudesJson(
        R"({"results":[{"elevation":812.6},{"elevation":null},{"elevation":-3}],"status":"OK"})",
        3);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->size(), 3u);
    EXPECT_EQ((*v)[0], 813);
    EXPECT_FALSE((*v)[1]);
    EXPECT_EQ((*v)[2], -3);
    // One result for two points, a non-JSON body, and an error object without results all give no
    // vector at all, which is a failure and not a list of empty altitudes.
    EXPECT_FALSE(DecodeAltitudesJson(R"({"results":[{"elevation":1}]})", 2));
    EXPECT_FALSE(DecodeAltitudesJson("<html>erreur</html>", 1));
    EXPECT_FALSE(DecodeAltitudesJson(R"({"error":"Too many locations"})", 1));
}

TEST(DecodeAltitude, ElevationsThatCannotBeTrueAreNoData) {
    // Each value alone in a one-point JSON answer, and in the other shapes.
    struct Cas {
        const char* valeur;
        AltitudeLue attendu;
    };
    // The accepted range is -450 to 8900 m inclusive. 8900.4 and -450.4 round back inside it,
    // while 8901, -451, the sentinels -32768 and -9999, 1e300 and any value that is not a number
    // are all turned into no data.
    const Cas cas[] = {
        {"-450", -450},   {"8900", 8900}, {"8900.4", 8900}, {"-450.4", -450},  {"8901", {}},
        {"-451", {}},     {"99999", {}},  {"-32768", {}},   {"-9999", {}},     {"1e300", {}},
        {"\"haut\"", {}}, {"true", {}},   {"[12]", {}},     {"{\"m\":1}", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.valeur);
        const auto v =
            DecodeAltitudesJson(QByteArray(R"({"results":[{"elevation":)") + c.valeur + "}]}", 1);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->at(0), c.attendu);
        // Strings, booleans, arrays and objects only have a meaning in JSON, so these cases skip
        // the two text forms. Their first characters are '"', 't', '[' and '{'.
        if (c.valeur[0] == '"' || c.valeur[0] == '[' || c.valeur[0] == '{' || c.valeur[0] == 't')
            continue;
        EXPECT_EQ(DecodeAltitudeTexte(QByteArray("<geonames><astergdem>") + c.valeur +
                                      "</astergdem></geonames>"),
                  std::optional<AltitudeLue>(c.attendu));
        EXPECT_EQ(DecodeAltitudeTexte(c.valeur), std::optional<AltitudeLue>(c.attendu));
    }
    // An element without its elevation is no data too.
    EXPECT_EQ(DecodeAltitudesJson(R"({"results":[{"lat":45}, 7]})", 2),
              (std::vector<AltitudeLue>{{}, {}}));
    // NaN and infinity are caught by the plausibility check itself, not only by the JSON parser.
    EXPECT_FALSE(AltitudePlausible(std::nan("")));
    EXPECT_FALSE(AltitudePlausible(INFINITY));
}

TEST(DecodeAltitude, OnePointAnswers) {
    struct Cas {
        const char* corps;
        std::optional<AltitudeLue> attendu;
    };
    // Tag names match in any case and the value between them is trimmed. A non-number inside
    // complete tags is no data (an empty AltitudeLue), but an unclosed tag, an unrelated page or
    // an empty body gives nullopt, which means the answer is unreadable.
    const Cas cas[] = {
        {"<geonames><astergdem>1234</astergdem></geonames>", AltitudeLue{1234}},
        {"<GEONAMES><ASTERGDEM> 56 </ASTERGDEM></GEONAMES>", AltitudeLue{56}},
        {"<geonames><astergdem>-9999</astergdem></geonames>", AltitudeLue{}},
        {"  -12\n", AltitudeLue{-12}},
        {"-9999", AltitudeLue{}},
        // Between the tags, a value that is not a number is no data.
        {"<geonames><astergdem>haut</astergdem></geonames>", AltitudeLue{}},
        {"<geonames><astergdem>12", std::nullopt},
        {"<html><body>Bienvenue</body></html>", std::nullopt},
        {"", std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.corps);
        EXPECT_EQ(DecodeAltitudeTexte(c.corps), c.attendu);
    }
}

TEST(ServiceAltitude, BatchesOfAHundredPoints) {
    ServeurHttpTest serveur;
    ServiceAltitudeHttp service(serveur.base() + "/json?locations={locations}", rapides());
    NullProgress p;
    QString erreur;
    // 250 points take 3 requests, 200 take 2 and 0 take none, since (n + 99) / 100 rounds up to
    // whole batches of a hundred.
    for (const int n : {250, 200, 0}) {
        SCOPED_TRACE(n);
        serveur.raz();
        const GpsTable g = longue(n);
        const auto c = CorrigeAltitudes(g, service, p, erreur);
        ASSERT_TRUE(c) << erreur.toStdString();
        EXPECT_EQ(serveur.requetes(), (n + 99) / 100);
        ASSERT_EQ(c->tabGPS.rows(), n);
        for (int i = 1; i <= n; ++i) {
            ASSERT_EQ(c->tabGPS.value(1, i), g.value(1, i));
            // For i - 1 = 5, 15, … the expected value ends in .5 (4505.5 for i = 6), and the
            // server may round it either way.
            if ((i - 1) % 10 == 5)
                continue; // a half metre: either neighbour
            // 45 + (i - 1) / 1000 degrees north, 5 east: 4505 + (i - 1) / 10 metres.
            ASSERT_EQ(c->tabGPS.value(3, i), 4505 + std::lround((i - 1) / 10.0)) << i;
        }
        EXPECT_EQ(c->bilan.corriges, n);
        // With n = 0 there is no row 1, so the right side falls back to 7 and the check passes
        // trivially. Otherwise it shows the correction wrote to a copy.
        EXPECT_EQ(g.rows() ? g.value(3, 1) : 7, 7); // the track given is untouched
    }
    // The first request names the points in degrees with five decimals.
    serveur.raz();
    ASSERT_TRUE(CorrigeAltitudes(longue(2), service, p, erreur));
    // Points are joined with '|', each one as "lat,lon" with five decimals. The path is
    // percent-decoded before it is compared.
    EXPECT_TRUE(QUrl::fromPercentEncoding(serveur.chemins().value(0).toUtf8())
                    .endsWith("locations=45.00000,5.00000|45.00100,5.00000"));
}

// The "/limite" endpoint refuses each request once with a delay. 150 points make two batches, so 2
// refusals plus 2 answers give 4 requests, and the two waits together last at least about 1.9 s.
TEST(ServiceAltitude, ARateLimitedServiceIsAskedAgainAfterTheDelayItGives) {
    ServeurHttpTest serveur;
    ServiceAltitudeHttp service(serveur.base() + "/limite/json?locations={locations}", rapides());
    NullProgress p;
    QString erreur;
    QElapsedTimer t;
    t.start();
    const auto c = CorrigeAltitudes(longue(150), service, p, erreur);
    ASSERT_TRUE(c) << erreur.toStdString();
    EXPECT_EQ(serveur.requetes(), 4); // each batch refused once, then answered
    EXPECT_GE(t.elapsed(), 1900);
    EXPECT_EQ(c->tabGPS.value(3, 1), 4505);
    // Row 150 is at 45.149° N: 4505 + 149 / 10 = 4519.9, which rounds to 4520.
    EXPECT_EQ(c->tabGPS.value(3, 150), 4520);
}

TEST(ServiceAltitude, OnePointPerRequestAndNoDataKeepsTheAltitude) {
    ServeurHttpTest serveur;
    for (const char* genre : {"xml", "nombre"}) {
        SCOPED_TRACE(genre);
        serveur.raz();
        // With {lat} and {lng} in the address, each point is asked on its own, so three points
        // make three requests, in both the XML and the plain-number answer forms.
        ServiceAltitudeHttp service(serveur.base() + "/" + genre + "?lat={lat}&lng={lng}",
                                    rapides());
        NullProgress p;
        QString erreur;
        // The second point is south of the equator: the server has no data.
        const GpsTable g =
            piste({{4500000, 500000, 100}, {-100000, 500000, 150}, {4600000, 100000, 120}});
        const auto c = CorrigeAltitudes(g, service, p, erreur);
        ASSERT_TRUE(c) << erreur.toStdString();
        EXPECT_EQ(serveur.requetes(), 3);
        EXPECT_EQ(c->tabGPS.value(3, 1), 4505);
        // The point with no data keeps its recorded 150 and counts in sansDonnee, not in corriges.
        // The minima and maxima before (100 to 150) and after (150 to 4601) are taken over every
        // point, including the one that was kept.
        EXPECT_EQ(c->tabGPS.value(3, 2), 150);
        EXPECT_EQ(c->tabGPS.value(3, 3), 4601);
        EXPECT_EQ(c->bilan.corriges, 2);
        EXPECT_EQ(c->bilan.sansDonnee, 1);
        EXPECT_EQ(c->bilan.maxAvant, 150);
        EXPECT_EQ(c->bilan.minAvant, 100);
        EXPECT_EQ(c->bilan.maxApres, 4601);
        EXPECT_EQ(c->bilan.minApres, 150);
        EXPECT_TRUE(c->bilan.Texte().contains(QStringLiteral("Altitude max : 150 → 4601 m")));
    }
}

// A 503 that carries Retry-After is waited out and asked again, just like the rate-limited case: 2
// batches, each refused once, give 4 requests.
TEST(ServiceAltitude, A503ThatGivesADateIsAskedAgainAsA429) {
    ServeurHttpTest serveur;
    ServiceAltitudeHttp service(serveur.base() + "/indisponible/json?locations={locations}",
                                rapides());
    NullProgress p;
    QString erreur;
    const auto c = CorrigeAltitudes(longue(150), service, p, erreur);
    ASSERT_TRUE(c) << erreur.toStdString();
    EXPECT_EQ(serveur.requetes(), 4); // each batch refused once, then answered
    EXPECT_EQ(c->tabGPS.value(3, 150), 4520);
    // Without Retry-After a 503 is a failure, asked once.
    serveur.raz();
    ServiceAltitudeHttp sans(serveur.base() + "/503?l={locations}", rapides());
    EXPECT_FALSE(CorrigeAltitudes(longue(3), sans, p, erreur));
    // The HTTP status is placed in the parentheses of the error code.
    EXPECT_EQ(erreur, QStringLiteral("ERR-003.011(503):recv erreur : réponse HTTP 503 (service "
                                     "indisponible)"));
    EXPECT_EQ(serveur.requetes(), 1);
}

TEST(ServiceAltitude, ThePanelShowsTheBytesOfEachBatchAfterThePointCount) {
    ServeurHttpTest serveur;
    ServiceAltitudeHttp service(serveur.base() + "/json?locations={locations}", rapides());
    ProgressRecorder p;
    QString erreur;
    ASSERT_TRUE(CorrigeAltitudes(longue(150), service, p, erreur)) << erreur.toStdString();
    // \2 requires the received byte count to equal the total, so only completed batches match.
    // Batches start at point 0 and point 100 of 150.
    const QRegularExpression octets(QStringLiteral("^(0|100)/150 : (\\d+) / \\2 octets$"));
    QStringList vus;
    for (const QString& info : p.infos())
        if (octets.match(info).hasMatch())
            vus << info.left(info.indexOf(' '));
    EXPECT_TRUE(vus.contains("0/150")) << p.infos().join(" | ").toStdString();
    EXPECT_TRUE(vus.contains("100/150")) << p.infos().join(" | ").toStdString();
    // The bar counts points, never bytes (drawn for the value mod Max + 1).
    for (const int32_t v : p.values())
        EXPECT_TRUE(v == -1 || v % 151 == 0 || v % 151 == 100 || v % 151 == 150) << v;
}

TEST(ServiceAltitude, ABatchThatDripsIsCutAtItsDeadline) {
    ServeurHttpTest serveur;
    // The server sends its answer a little at a time, every 100 ms, so the inactivity delay never
    // expires and only the 1000 ms total deadline ends the request.
    serveur.DelaiFiletMs = 100;
    OptionsHttp o = rapides();
    o.delaiTotalMs = 1000;
    ServiceAltitudeHttp service(serveur.base() + "/filet?l={locations}", o);
    NullProgress p;
    QString erreur;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(CorrigeAltitudes(longue(3), service, p, erreur));
    EXPECT_LT(t.elapsed(), 5000);
    // Code (4) and "après 1 s" come from the deadline being reached with a partial body.
    EXPECT_EQ(
        erreur,
        QStringLiteral("ERR-003.011(4):recv erreur : délai dépassé, réponse incomplète après 1 s"));
    // Batches get two minutes, tiles one.
    EXPECT_EQ(OptionsHttp::Altitude().delaiTotalMs, 120000);
    EXPECT_EQ(OptionsHttp().delaiTotalMs, 60000);
}

TEST(ServiceAltitude, FaultsAndStopGiveNoCorrection) {
    ServeurHttpTest serveur;
    NullProgress p;
    QString erreur;
    // A server that never answers, an HTML page, a 500 and a PNG tile all fail with the
    // ERR-003.011 prefix and give no correction.
    for (const char* url : {"/bloque?l={locations}", "/html?l={locations}", "/500?l={locations}",
                            "/tuiles/1/1/1.png?l={locations}"}) {
        SCOPED_TRACE(url);
        ServiceAltitudeHttp service(serveur.base() + url, rapides());
        EXPECT_FALSE(CorrigeAltitudes(longue(3), service, p, erreur));
        EXPECT_TRUE(erreur.startsWith("ERR-003.011(")) << erreur.toStdString();
    }
    OptionsHttp lent = rapides();
    // With a 60 s inactivity delay, only the stop request can end the blocked call quickly.
    lent.delaiInactiviteMs = 60000;
    ServiceAltitudeHttp service(serveur.base() + "/bloque?l={locations}", lent);
    // The timer can only fire if the correction runs an event loop while it waits. A stop ends the
    // correction with no result and an empty error, which tells it apart from a fault.
    QTimer::singleShot(200, [&] { p.setStopAsked(true); });
    EXPECT_FALSE(CorrigeAltitudes(longue(3), service, p, erreur));
    EXPECT_TRUE(erreur.isEmpty());
}

TEST(SourceAltitudeReglee, EmptyOrUnusableSettingsSaySo) {
    QString erreur;
    // The first argument is the elevation-model folder and the second the service address. Both
    // empty fails and names the ServiceAltitude setting.
    EXPECT_FALSE(SourceAltitudeReglee({}, {}, erreur));
    EXPECT_TRUE(erreur.contains("ServiceAltitude"));
    // An address with no {locations} placeholder is refused.
    EXPECT_FALSE(SourceAltitudeReglee({}, "https://h/x?p=1", erreur));
    // Only http and https addresses.
    EXPECT_FALSE(SourceAltitudeReglee({}, "file:///srv/altitudes?l={locations}", erreur));
    EXPECT_TRUE(erreur.contains("http")) << erreur.toStdString();
    // A folder that does not exist is refused too.
    EXPECT_FALSE(SourceAltitudeReglee("/dossier/absent/mnt", {}, erreur));
    EXPECT_TRUE(SourceAltitudeReglee({}, "https://h/x?l={locations}", erreur));
}

TEST(SourceMNT, BilinearFromAGeneratedTileVoidsAndMissingTilesKeepTheAltitude) {
    QTemporaryDir dir;
    // N45E005, 3 arc-seconds: sample (row y from the north, column x) =
    // 1000 + x - y, with one void.
    QByteArray data(1201 * 1201 * 2, 0);
    for (int y = 0; y < 1201; ++y)
        for (int x = 0; x < 1201; ++x) {
            const int v = (y == 100 && x == 100) ? -32768 : 1000 + x - y;
            const size_t i = (size_t(y) * 1201 + size_t(x)) * 2;
            // Each sample is written as a signed 16-bit value, high byte first.
            data[qsizetype(i)] = char((uint16_t(v) >> 8) & 0xFF);
            data[qsizetype(i + 1)] = char(uint16_t(v) & 0xFF);
        }
    QFile f(dir.filePath("N45E005.hgt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    // The name comes from the south-west corner, so negative coordinates round away from zero:
    // 33.5° S and 70.5° W give S34W071.
    EXPECT_EQ(SourceMNT::NomTuile(4550000, 525000), "N45E005.hgt");
    EXPECT_EQ(SourceMNT::NomTuile(-3350000, -7050000), "S34W071.hgt");

    SourceMNT mnt(dir.path());
    NullProgress p;
    QString erreur;
    // 45.5° N, 5.25° E: row (46 - 45.5) × 1200 = 600, column 0.25 × 1200 = 300, so 1000 + 300 -
    // 600 = 700. The second point gives 1000 + 300.252 - 599.496 ≈ 700.76, which rounds to 701.
    const GpsTable g = piste({{4550000, 525000, 1},   // row 600, column 300
                              {4550042, 525021, 2},   // row 599.496, column 300.252
                              {4591625, 508375, 3},   // next to the void
                              {4450000, 525000, 4}}); // no tile
    const auto c = CorrigeAltitudes(g, mnt, p, erreur);
    ASSERT_TRUE(c) << erreur.toStdString();
    EXPECT_EQ(c->tabGPS.value(3, 1), 700);
    EXPECT_EQ(c->tabGPS.value(3, 2), 701);
    EXPECT_EQ(c->tabGPS.value(3, 3), 3);
    EXPECT_EQ(c->tabGPS.value(3, 4), 4);
    EXPECT_EQ(c->bilan.sansDonnee, 2);
    EXPECT_EQ(c->bilan.corriges, 2);
}

namespace {
// A source that gives the elevations it is told.
struct SourceFixe : SourceAltitude {
    // Answers for n points with the first n values, so valeurs must hold at least as many values
    // as the track has points.
    std::vector<AltitudeLue> valeurs;
    bool Altitudes(const std::vector<PointGeo>& points, std::vector<AltitudeLue>& out, Progress&,
                   QString&) override {
        out.assign(valeurs.begin(), valeurs.begin() + qsizetype(points.size()));
        return true;
    }
};

// Gives each test a fresh database in its own temporary folder.
struct Base : ::testing::Test {
    QTemporaryDir dir;
    MessagesRecorder messages;
    NullProgress progress;
    DatabasePtr db;
    void SetUp() override {
        db = GestionDB("Base", dir.path(), messages, progress);
        ASSERT_TRUE(db);
    }
    // Imports the track as a new performance and returns its key, which is ≤ 0 on failure.
    int32_t stocke(const QDateTime& date, const GpsTable& gps) {
        Performance perf;
        perf.DatePerf = date;
        perf.tabGPS = gps;
        perf.NbPoints = gps.rows();
        return int32_t(ImportBDD(*db, perf, Qualification{}, messages));
    }
    QString texte(int32_t cle) {
        return db->scalar("SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE = ?", {qlonglong(cle)})
            .toString();
    }
    // The path where the original altitudes for this key are kept.
    QString fichier(int32_t cle) { return FichierAltitudesOrigine(db->path(), cle); }
    // Writes raw bytes into the kept-original file, creating its folder first, so the tests can
    // plant files of other performances, older formats or damaged content.
    void ecrit(int32_t cle, const QByteArray& contenu) {
        QDir().mkpath(QFileInfo(fichier(cle)).absolutePath());
        QFile f(fichier(cle));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
};

const QDateTime kDateA(QDate(2012, 5, 7), QTime(8, 3, 9));
const QDateTime kDateB(QDate(2013, 6, 1), QTime(9, 0, 0));
const GpsTable kTraceA = piste({{4512345, 550000, 210}, {4512350, 550010, -3}});
const GpsTable kTraceB =
    piste({{4600000, 600000, 300}, {4600100, 600000, 310}, {4600200, 600000, 320}});
// Replaces column 3 of rows 1, 2, … in order. Rows beyond the list keep their altitudes.
GpsTable altitudes(GpsTable g, std::initializer_list<int32_t> alt) {
    int i = 1;
    for (const int32_t a : alt)
        g.setValue(3, i++, a);
    return g;
}
} // namespace

TEST_F(Base, StoredKeptAndRestored) {
    const int32_t cle = stocke(kDateA, kTraceA);
    ASSERT_GT(cle, 0);
    const QString avant = texte(cle);

    const GpsTable nouveau = altitudes(kTraceA, {400, 401});
    QString t, erreur;
    // t receives the stored track text, which must be TexteGPS of the new table. The first
    // correction also keeps the original in a file.
    ASSERT_TRUE(EnregistreAltitudes(*db, cle, nouveau, t, erreur)) << erreur.toStdString();
    EXPECT_EQ(t, TexteGPS(nouveau));
    EXPECT_EQ(texte(cle), t);
    EXPECT_TRUE(QFile::exists(fichier(cle)));
    // A second correction keeps the original, not the first correction.
    ASSERT_TRUE(EnregistreAltitudes(*db, cle, altitudes(kTraceA, {1, 2}), t, erreur));

    // A key with no row stores nothing and keeps nothing.
    EXPECT_FALSE(EnregistreAltitudes(*db, 999, nouveau, t, erreur));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_FALSE(QFile::exists(fichier(999)));

    QString retabli;
    ASSERT_TRUE(RetablitAltitudes(*db, cle, retabli, erreur)) << erreur.toStdString();
    EXPECT_EQ(retabli, avant);
    EXPECT_EQ(texte(cle), avant);
    // After a restore, a second restore of the same key fails.
    EXPECT_FALSE(RetablitAltitudes(*db, cle, retabli, erreur));
}

TEST_F(Base, AKeptOriginalBelongsToItsPerformanceWhenKeysAreReused) {
    QString t, erreur;
    // Store A, correct it, delete it as the main list's delete button does.
    const int32_t cle = stocke(kDateA, kTraceA);
    ASSERT_GT(cle, 0);
    ASSERT_TRUE(EnregistreAltitudes(*db, cle, altitudes(kTraceA, {500, 501}), t, erreur));
    ASSERT_TRUE(QFile::exists(fichier(cle)));
    // Deleting the row also removes its kept file. Otherwise B, reusing the key, could be
    // "restored" to A's altitudes.
    SupprimeReference(*db, TablePerformances, cle);
    EXPECT_FALSE(QFile::exists(fichier(cle))) << "the kept original goes with its row";

    // Store B: the engine gives it the same key. Correct it, then restore.
    const int32_t cleB = stocke(kDateB, kTraceB);
    ASSERT_EQ(cleB, cle);
    const QString origineB = texte(cleB);
    ASSERT_TRUE(EnregistreAltitudes(*db, cleB, altitudes(kTraceB, {1, 2, 3}), t, erreur));
    QString retabli;
    ASSERT_TRUE(RetablitAltitudes(*db, cleB, retabli, erreur)) << erreur.toStdString();
    EXPECT_EQ(texte(cleB), origineB);

    // A's file left under the key (kept before deletions removed them): the
    // restore refuses and changes nothing; a correction replaces it.
    const QByteArray fichierA =
        ContenuAltitudesOrigine({IdentitePerformance{"2012-05-07 08:03:09", 2}, TexteGPS(kTraceA)});
    ecrit(cleB, fichierA);
    ASSERT_TRUE(RetablitAltitudes(*db, cleB, retabli, erreur) == false);
    EXPECT_EQ(erreur, QStringLiteral("Les altitudes d'origine gardées (départ le 07/05/2012 "
                                     "08:03:09, 2 points) ne sont pas celles de cette "
                                     "performance : rien n'a été changé."));
    EXPECT_EQ(texte(cleB), origineB);
    EXPECT_TRUE(QFile::exists(fichier(cleB)));
    // A new correction overwrites the foreign file with B's own original, so the restore that
    // follows succeeds.
    ASSERT_TRUE(EnregistreAltitudes(*db, cleB, altitudes(kTraceB, {7, 8, 9}), t, erreur));
    ASSERT_TRUE(RetablitAltitudes(*db, cleB, retabli, erreur)) << erreur.toStdString();
    EXPECT_EQ(texte(cleB), origineB);
}

TEST_F(Base, FilesKeptByAnEarlierVersionAreJudgedByTheirPositions) {
    QString t, erreur, retabli;
    const int32_t cle = stocke(kDateB, kTraceB);
    const QString origine = texte(cle);
    ASSERT_TRUE(EnregistreAltitudes(*db, cle, altitudes(kTraceB, {1, 2, 3}), t, erreur));
    const QString corrige = texte(cle);
    // The track text alone, as earlier versions kept it: another track's is
    // refused, this track's is put back.
    ecrit(cle, TexteGPS(kTraceA).toUtf8());
    EXPECT_FALSE(RetablitAltitudes(*db, cle, retabli, erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("ne sont pas celles de cette performance")));
    EXPECT_EQ(texte(cle), corrige);
    ecrit(cle, origine.toUtf8());
    ASSERT_TRUE(RetablitAltitudes(*db, cle, retabli, erreur)) << erreur.toStdString();
    EXPECT_EQ(texte(cle), origine);
    // Damaged files belong to nothing.
    ecrit(cle, "Strivon altitudes d'origine 1\nK_DATE_PERF=2013-06-01 09:00:00\npoints=3\n1,x;");
    EXPECT_FALSE(RetablitAltitudes(*db, cle, retabli, erreur));
}

TEST_F(Base, ACorrectionThatChangesNothingStoresNothing) {
    const int32_t cle = stocke(kDateB, kTraceB);
    const QString avant = texte(cle);
    SourceFixe source;
    // Only the second point changes, and it becomes no data, so nothing at all differs from the
    // stored altitudes.
    source.valeurs = {300, std::nullopt, 320}; // equal, no data, equal
    QString t, erreur;
    const auto c = CorrigeAltitudes(kTraceB, source, progress, erreur);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->bilan.corriges, 0);
    EXPECT_EQ(c->bilan.sansDonnee, 1);
    // Saving refuses with the dedicated message, leaves the row as it was, and keeps no original.
    EXPECT_FALSE(EnregistreAltitudes(*db, cle, c->tabGPS, t, erreur));
    EXPECT_EQ(erreur, MessageAucuneAltitudeChangee());
    EXPECT_EQ(texte(cle), avant);
    EXPECT_FALSE(QFile::exists(fichier(cle)));
}

TEST(BilanAltitude, ClimbAndDescentCountedAsTheCumulLine) {
    // Noise of 3 m at every point: ten-point groups see no climb in it.
    GpsTable plat(4);
    SourceFixe source;
    for (int i = 1; i <= 20; ++i) {
        const int r = plat.addRow();
        plat.setValue(1, r, 4500000 + i);
        plat.setValue(2, r, 500000);
        // Odd points get 100 and even points 103. The altitude column of plat is never set.
        source.valeurs.push_back(i % 2 ? 100 : 103);
    }
    NullProgress p;
    QString erreur;
    const auto c = CorrigeAltitudes(plat, source, p, erreur);
    ASSERT_TRUE(c);
    Performance perf;
    perf.tabGPS = c->tabGPS;
    CalculCumuls(perf);
    // The summary's after-correction climb and descent must equal what CalculCumuls computes on
    // the corrected track.
    EXPECT_EQ(c->bilan.cumulsApres.plus, perf.CumulPlus);
    EXPECT_EQ(c->bilan.cumulsApres.moins, perf.CumulMoins);
    EXPECT_EQ(c->bilan.cumulsApres.plus, 3);
    EXPECT_TRUE(c->bilan.Texte().contains(QStringLiteral("Cumul (+) : 0 → 3 m")))
        << c->bilan.Texte().toStdString();
}

TEST(ReglagesSources, AbsentGivesTheDefaultAndEmptyTurnsOff) {
    QTemporaryDir dir;
    MessagesRecorder messages;
    const QString chemin = dir.filePath("strivon.conf");
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A key set to an empty value stays empty, which turns that source off, while keys that
        // are absent fall back to their defaults.
        f.write("CarteRelief=\nServiceAltitude=\nDossierMNT=/srv/mnt\n");
    }
    IniSettingsStore store(messages, chemin);
    const Reglages r = ChargerReglages(store);
    EXPECT_EQ(r.CarteRue, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    EXPECT_EQ(r.CarteSatellite,
              "https://server.arcgisonline.com/ArcGIS/rest/services/World_Imagery/MapServer/"
              "tile/{z}/{y}/{x}");
    EXPECT_EQ(r.CarteAttributionRue, QStringLiteral("© contributeurs OpenStreetMap"));
    EXPECT_TRUE(r.CarteRelief.isEmpty());
    EXPECT_TRUE(r.ServiceAltitude.isEmpty());
    EXPECT_EQ(r.DossierMNT, "/srv/mnt");
}
