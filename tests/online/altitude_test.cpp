// Altitude correction: answers decoded, batches, faults, .hgt tiles, storage.
#include "online/altitude.h"

#include "common/messages_recorder.h"
#include "common/settings.h"
#include "database/database.h"
#include "database/gestion_db.h"
#include "database/performance_store.h"
#include "database/track_text.h"
#include "http_test_support.h"
#include "tools/http_test_server/serveur_http_test.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>

namespace {
GpsTable piste(const std::vector<std::array<int32_t, 3>>& points) {
    GpsTable t(4);
    for (const auto& p : points) {
        const int i = t.addRow();
        for (int c = 0; c < 3; ++c)
            t.setValue(c + 1, i, p[size_t(c)]);
    }
    return t;
}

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
    const auto v = DecodeAltitudesJson(
        R"({"results":[{"elevation":812.6},{"elevation":null},{"elevation":-3}],"status":"OK"})",
        3);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->size(), 3u);
    EXPECT_EQ((*v)[0], 813);
    EXPECT_FALSE((*v)[1]);
    EXPECT_EQ((*v)[2], -3);
    EXPECT_FALSE(DecodeAltitudesJson(R"({"results":[{"elevation":1}]})", 2));
    EXPECT_FALSE(DecodeAltitudesJson(R"({"results":[{"elevation":"haut"}]})", 1));
    EXPECT_FALSE(DecodeAltitudesJson("<html>erreur</html>", 1));
    EXPECT_FALSE(DecodeAltitudesJson(R"({"error":"Too many locations"})", 1));
}

TEST(DecodeAltitude, OnePointAnswers) {
    struct Cas {
        const char* corps;
        std::optional<AltitudeLue> attendu;
    };
    const Cas cas[] = {
        {"<geonames><astergdem>1234</astergdem></geonames>", AltitudeLue{1234}},
        {"<GEONAMES><ASTERGDEM> 56 </ASTERGDEM></GEONAMES>", AltitudeLue{56}},
        {"<geonames><astergdem>-9999</astergdem></geonames>", AltitudeLue{}},
        {"  -12\n", AltitudeLue{-12}},
        {"-9999", AltitudeLue{}},
        {"<geonames><astergdem>haut</astergdem></geonames>", std::nullopt},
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
            if ((i - 1) % 10 == 5)
                continue; // a half metre: either neighbour
            // 45 + (i - 1) / 1000 degrees north, 5 east: 4505 + (i - 1) / 10 metres.
            ASSERT_EQ(c->tabGPS.value(3, i), 4505 + std::lround((i - 1) / 10.0)) << i;
        }
        EXPECT_EQ(c->bilan.corriges, n);
        EXPECT_EQ(g.rows() ? g.value(3, 1) : 7, 7); // the track given is untouched
    }
    // The first request names the points in degrees with five decimals.
    serveur.raz();
    ASSERT_TRUE(CorrigeAltitudes(longue(2), service, p, erreur));
    EXPECT_TRUE(QUrl::fromPercentEncoding(serveur.chemins().value(0).toUtf8())
                    .endsWith("locations=45.00000,5.00000|45.00100,5.00000"));
}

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
    EXPECT_EQ(c->tabGPS.value(3, 150), 4520);
}

TEST(ServiceAltitude, OnePointPerRequestAndNoDataKeepsTheAltitude) {
    ServeurHttpTest serveur;
    for (const char* genre : {"xml", "nombre"}) {
        SCOPED_TRACE(genre);
        serveur.raz();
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
        EXPECT_EQ(c->tabGPS.value(3, 2), 150);
        EXPECT_EQ(c->tabGPS.value(3, 3), 4601);
        EXPECT_EQ(c->bilan.corriges, 2);
        EXPECT_EQ(c->bilan.sansDonnee, 1);
        EXPECT_EQ(c->bilan.maxAvant, 150);
        EXPECT_EQ(c->bilan.minAvant, 100);
        EXPECT_EQ(c->bilan.monteeAvant, 50);
        EXPECT_EQ(c->bilan.maxApres, 4601);
        EXPECT_EQ(c->bilan.minApres, 150);
        EXPECT_EQ(c->bilan.monteeApres, 4601 - 150);
        EXPECT_TRUE(c->bilan.Texte().contains(QStringLiteral("Altitude max : 150 → 4601 m")));
    }
}

TEST(ServiceAltitude, FaultsAndStopGiveNoCorrection) {
    ServeurHttpTest serveur;
    NullProgress p;
    QString erreur;
    for (const char* url : {"/bloque?l={locations}", "/html?l={locations}", "/500?l={locations}",
                            "/tuiles/1/1/1.png?l={locations}"}) {
        SCOPED_TRACE(url);
        ServiceAltitudeHttp service(serveur.base() + url, rapides());
        EXPECT_FALSE(CorrigeAltitudes(longue(3), service, p, erreur));
        EXPECT_TRUE(erreur.startsWith("ERR-003.011(")) << erreur.toStdString();
    }
    OptionsHttp lent = rapides();
    lent.delaiInactiviteMs = 60000;
    ServiceAltitudeHttp service(serveur.base() + "/bloque?l={locations}", lent);
    QTimer::singleShot(200, [&] { p.setStopAsked(true); });
    EXPECT_FALSE(CorrigeAltitudes(longue(3), service, p, erreur));
    EXPECT_TRUE(erreur.isEmpty());
}

TEST(SourceAltitudeReglee, EmptyOrUnusableSettingsSaySo) {
    QString erreur;
    EXPECT_FALSE(SourceAltitudeReglee({}, {}, erreur));
    EXPECT_TRUE(erreur.contains("ServiceAltitude"));
    EXPECT_FALSE(SourceAltitudeReglee({}, "https://h/x?p=1", erreur));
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
            data[qsizetype(i)] = char((uint16_t(v) >> 8) & 0xFF);
            data[qsizetype(i + 1)] = char(uint16_t(v) & 0xFF);
        }
    QFile f(dir.filePath("N45E005.hgt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    EXPECT_EQ(SourceMNT::NomTuile(4550000, 525000), "N45E005.hgt");
    EXPECT_EQ(SourceMNT::NomTuile(-3350000, -7050000), "S34W071.hgt");

    SourceMNT mnt(dir.path());
    NullProgress p;
    QString erreur;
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

TEST(StockageAltitudes, StoredKeptAndRestored) {
    QTemporaryDir dir;
    MessagesRecorder messages;
    NullProgress progress;
    const DatabasePtr db = GestionDB("Base", dir.path(), messages, progress);
    ASSERT_TRUE(db);
    Performance perf;
    perf.DatePerf = QDateTime(QDate(2012, 5, 7), QTime(8, 3, 9));
    perf.tabGPS = piste({{4512345, 550000, 210}, {4512350, 550010, -3}});
    perf.NbPoints = 2;
    const int64_t cle = ImportBDD(*db, perf, Qualification{}, messages);
    ASSERT_GT(cle, 0);
    const QString avant =
        db->scalar("SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE = ?", {qlonglong(cle)}).toString();

    const GpsTable nouveau = piste({{4512345, 550000, 400}, {4512350, 550010, 401}});
    QString texte, erreur;
    ASSERT_TRUE(EnregistreAltitudes(*db, int32_t(cle), nouveau, texte, erreur))
        << erreur.toStdString();
    EXPECT_EQ(texte, TexteGPS(nouveau));
    EXPECT_EQ(db->scalar("SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE = ?", {qlonglong(cle)}),
              texte);
    EXPECT_TRUE(QFile::exists(FichierAltitudesOrigine(db->path(), int32_t(cle))));
    // A second correction keeps the original, not the first correction.
    ASSERT_TRUE(EnregistreAltitudes(*db, int32_t(cle), piste({{1, 2, 3}}), texte, erreur));

    // A key with no row stores nothing and keeps nothing.
    EXPECT_FALSE(EnregistreAltitudes(*db, 999, nouveau, texte, erreur));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_FALSE(QFile::exists(FichierAltitudesOrigine(db->path(), 999)));

    QString retabli;
    ASSERT_TRUE(RetablitAltitudes(*db, int32_t(cle), retabli, erreur)) << erreur.toStdString();
    EXPECT_EQ(retabli, avant);
    EXPECT_EQ(db->scalar("SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE = ?", {qlonglong(cle)}),
              avant);
    EXPECT_FALSE(RetablitAltitudes(*db, int32_t(cle), retabli, erreur));
}

TEST(ReglagesSources, AbsentGivesTheDefaultAndEmptyTurnsOff) {
    QTemporaryDir dir;
    MessagesRecorder messages;
    const QString chemin = dir.filePath("strivon.conf");
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
