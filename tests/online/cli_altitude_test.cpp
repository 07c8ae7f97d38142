// strivon-cli altitude and render --map against the loopback server, run as
// processes; the settings point every source at the server.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/settings.h"
#include "database/gestion_db.h"
#include "database/performance_store.h"
#include "database/track_text.h"
#include "support/run_cli.h"
#include "trackview/tile_cache.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
struct CliEnLigne : ::testing::Test {
    QProcess serveur;
    QString base;
    MessagesRecorder messages;
    int64_t cle = 0;

    void SetUp() override {
        // The server prints its base address as its first line of output, so the fixture waits for
        // it before reading.
        serveur.start(QStringLiteral(STRIVON_BINARY_DIR "/tools/http_test_server/http_test_server"),
                      {});
        ASSERT_TRUE(serveur.waitForStarted(10000));
        ASSERT_TRUE(serveur.waitForReadyRead(10000));
        base = QString::fromUtf8(serveur.readLine()).trimmed();
        ASSERT_TRUE(base.startsWith("http://127.0.0.1:"));
        IniSettingsStore store(messages);
        Reglages r = ChargerReglages(store);
        // The settings are saved before any CLI run, because each CLI process reads them from the
        // store. The street tiles and the altitude service both point at the server, and the
        // elevation-model folder is cleared.
        r.ServiceAltitude = base + "/json?locations={locations}";
        r.CarteRue = base + "/tuiles/{z}/{x}/{y}.png";
        r.DossierMNT.clear();
        ASSERT_TRUE(SauverReglages(store, r));

        NullProgress progress;
        const DatabasePtr db = GestionDB("EnLigne", DossierDonnees(), messages, progress);
        ASSERT_TRUE(db);
        // Emptying the table keeps earlier runs from leaving rows in the shared EnLigne database.
        db->execute("DELETE FROM STRIVON");
        Performance p;
        p.DatePerf = QDateTime(QDate(2014, 7, 2), QTime(10, 0, 0));
        for (const auto& v : {std::array<int32_t, 3>{4500000, 500000, 10},
                              std::array<int32_t, 3>{4510000, 500000, 20}}) {
            const int i = p.tabGPS.addRow();
            for (int c = 0; c < 3; ++c)
                p.tabGPS.setValue(c + 1, i, v[size_t(c)]);
        }
        p.NbPoints = 2;
        // Two points, at 45.0 and 45.1° N, both at 5° E, with altitudes 10 and 20.
        cle = ImportBDD(*db, p, Qualification{}, messages);
        ASSERT_GT(cle, 0);
    }
    void TearDown() override {
        serveur.kill();
        serveur.waitForFinished(5000);
    }
    // Opens the database again on each call so it reads what the CLI process wrote.
    QString texteStocke() {
        NullProgress progress;
        const DatabasePtr db = GestionDB("EnLigne", DossierDonnees(), messages, progress);
        return db->scalar("SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE = ?", {qlonglong(cle)})
            .toString();
    }
};
} // namespace

TEST_F(CliEnLigne, AltitudePrintsEachPointAndStoresUnlessDryRun) {
    const QString avant = texteStocke();
    const QStringList args{"altitude", "--db", "EnLigne", "--perf", QString::number(cle)};
    // With --dry-run, one "pt index before after" line is printed per point and then the summary,
    // and nothing is stored.
    CliResult r = RunCli(args + QStringList{"--dry-run"});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const QStringList lignes = r.outText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0], "pt 1 10 4505");
    EXPECT_EQ(lignes[1], "pt 2 20 4515");
    EXPECT_TRUE(lignes[2].startsWith(QStringLiteral("Points corrigés : 2 / 2")));
    EXPECT_EQ(texteStocke(), avant);

    r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // Without --dry-run, point 2 at 45.1° N is stored with 4515.
    EXPECT_EQ(LireTexteGPS(texteStocke()).value(3, 2), 4515);
}

TEST_F(CliEnLigne, AltitudeFailuresExitOneWithTheMessage) {
    IniSettingsStore store(messages);
    Reglages reglages = ChargerReglages(store);
    // A 404 from the service exits with 1 and shows the status in the error code. The stored track
    // is left unchanged.
    reglages.ServiceAltitude = base + "/404?l={locations}";
    ASSERT_TRUE(SauverReglages(store, reglages));
    const QString avant = texteStocke();
    CliResult r = RunCli({"altitude", "--db", "EnLigne", "--perf", QString::number(cle)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().contains("ERR-003.011(404):")) << r.errText().toStdString();
    EXPECT_EQ(texteStocke(), avant);

    reglages.ServiceAltitude.clear();
    ASSERT_TRUE(SauverReglages(store, reglages));
    r = RunCli({"altitude", "--db", "EnLigne", "--perf", QString::number(cle)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().contains("ServiceAltitude"));
    // A performance key that does not exist also exits with 1.
    r = RunCli({"altitude", "--db", "EnLigne", "--perf", "9999"});
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(CliEnLigne, RenderWithAMapFetchesTheTilesIntoTheCache) {
    ASSERT_TRUE(ViderCache(messages));
    const QString sortie = QDir(DossierDonnees()).filePath("carte.png");
    const CliResult r =
        RunCli({"render", "--db", "EnLigne", "--perf", QString::number(cle), "--map", "3", sortie});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_TRUE(r.errText().contains(QStringLiteral("Récupération Carte")));
    // Zoom 3 is expected to leave nine tile files in the cache, which was emptied first.
    const QStringList tuiles = QDir(DossierCache()).entryList({"lo*.png"}, QDir::Files);
    EXPECT_EQ(tuiles.size(), 9);
}

TEST_F(CliEnLigne, AltitudeRestorePutsTheKeptOriginalBack) {
    const QString avant = texteStocke();
    const QStringList args{"altitude", "--db", "EnLigne", "--perf", QString::number(cle)};
    ASSERT_EQ(RunCli(args).exitCode, 0);
    ASSERT_NE(texteStocke(), avant);

    CliResult r = RunCli(args + QStringList{"--restore"});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // A restore prints each point with the corrected altitude first and then the original one.
    EXPECT_EQ(r.outText().split('\n', Qt::SkipEmptyParts),
              (QStringList{"pt 1 4505 10", "pt 2 4515 20",
                           QStringLiteral("Altitudes d'origine rétablies : 2 points")}));
    EXPECT_EQ(texteStocke(), avant);

    r = RunCli(args + QStringList{"--restore"});
    // The kept original was consumed by the first restore, so a second restore exits with 1.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().contains(QStringLiteral("Aucune altitude d'origine")))
        << r.errText().toStdString();
    // --restore combined with --dry-run is a wrong call, exit 2.
    EXPECT_EQ(RunCli(args + QStringList{"--restore", "--dry-run"}).exitCode, 2);
}

TEST_F(CliEnLigne, AltitudeWithNothingToChangeSaysSoAndFails) {
    const QStringList args{"altitude", "--db", "EnLigne", "--perf", QString::number(cle)};
    ASSERT_EQ(RunCli(args).exitCode, 0);
    const QString corrige = texteStocke();
    // The same service again: every altitude is already its answer.
    for (const QStringList& a : {args, args + QStringList{"--dry-run"}}) {
        const CliResult r = RunCli(a);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errText().contains(QStringLiteral("Aucune altitude ne change")))
            << r.errText().toStdString();
        EXPECT_TRUE(r.outText().contains(QStringLiteral("Points corrigés : 0 / 2")));
    }
    EXPECT_EQ(texteStocke(), corrige);
    // The original kept is still the first one.
    const CliResult r = RunCli(args + QStringList{"--restore"});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // The no-change runs did not replace the kept original, so the restore brings back 10 and not
    // 4505.
    EXPECT_EQ(LireTexteGPS(texteStocke()).value(3, 1), 10);
}
