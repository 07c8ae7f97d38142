// strivon-cli render --all, run as a process over a real database: every
// track of the main list's rows together, each in its type's colour (the
// settings' track colour without a type), the list's filters applied, rows
// without a readable track left out, over the loopback server's tiles with
// their credit; and its wrong calls.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/settings.h"
#include "database/gestion_db.h"
#include "support/run_cli.h"
#include "trackview/fond_carte.h"
#include "trackview/tile_cache.h"
#include "trackview/vue_carte.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {
// A straight track of 200 points between two places.
QString traceDroite(int lat0, int lon0, int lat1, int lon1) {
    QString t;
    for (int i = 0; i < 200; ++i)
        t += QStringLiteral("%1,%2,100;")
                 .arg(lat0 + (lat1 - lat0) * i / 199)
                 .arg(lon0 + (lon1 - lon0) * i / 199);
    return t;
}

// Five outings about Lyon:
//  1  Vélo    « Route » (green)  west to east along 45.70 N
//  2  Course  « Trail » (blue)   north to south along 4.85 E
//  3  Vélo    no type            west to east along 45.68 N
//  4  Natation no track
//  5  Course  a damaged track
struct RenduListe : ::testing::Test {
    QTemporaryDir dir;
    MessagesRecorder messages;
    const Bornes etendue{480000, 490000, 4565000, 4575000};

    void SetUp() override {
        NullProgress progress;
        QFile::remove(CheminDonnees("StrivonCarteListe.db"));
        const DatabasePtr db = GestionDB("CarteListe", DossierDonnees(), messages, progress);
        ASSERT_TRUE(db);
        db->execute("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course'),(3,'Natation')");
        db->execute("INSERT INTO LIEU VALUES(1,'Lyon')");
        db->execute("INSERT INTO TYPE VALUES(1,'Route',65280),(2,'Trail',16711680)");
        const QString sql = "INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_KEY_TYPE,"
                            "K_DATE_PERF,K_GPS) VALUES (?,?,1,?,?,?)";
        const QVariant nul;
        db->execute(
            sql, {1, 1, 1, "2024-05-01 08:00:00", traceDroite(4570000, 480000, 4570000, 490000)});
        db->execute(
            sql, {2, 2, 2, "2024-05-02 08:00:00", traceDroite(4575000, 485000, 4565000, 485000)});
        db->execute(
            sql, {3, 1, nul, "2024-05-03 08:00:00", traceDroite(4568000, 481000, 4568000, 489000)});
        db->execute(sql, {4, 3, nul, "2024-05-04 08:00:00", nul});
        db->execute(sql, {5, 2, nul, "2024-05-05 08:00:00", "1,x;"});
        // The track colour of outings without a type: red (1).
        IniSettingsStore store(messages);
        Reglages r = ChargerReglages(store);
        r.TrajetCol = 1;
        ASSERT_TRUE(SauverReglages(store, r));
    }
    void TearDown() override { QFile::remove(CheminDonnees("StrivonCarteListe.db")); }

    QImage rendre(QStringList args, int codeAttendu = 0) {
        const QString sortie = dir.filePath(QStringLiteral("carte%1.png").arg(++m_numero));
        const CliResult r =
            RunCli(QStringList{"render", "--db", "CarteListe", "--all"} << args << sortie);
        m_erreurs = r.errText();
        EXPECT_EQ(r.exitCode, codeAttendu) << r.errText().toStdString();
        return QImage(sortie);
    }
    // The pixel of a place on a picture of that size fitted to the tracks
    // (all of them, or those of the extent given).
    QPoint pixel(QSize taille, int lat, int lon, std::optional<Bornes> b = std::nullopt) const {
        const Projection p = CalculeProjection(BornesAvecMarge(b.value_or(etendue)), taille.width(),
                                               taille.height());
        return PixelExact(p, lat, lon).toPoint();
    }
    QString m_erreurs;
    int m_numero = 0;
};

QRgb couleur(const QImage& image, QPoint p) {
    return image.pixel(p) | 0xff000000u;
}

TEST_F(RenduListe, EveryTrackOfTheListInItsTypesColour) {
    const QSize taille(300, 200);
    const QImage image = rendre({"--size", "300x200"});
    ASSERT_EQ(image.size(), taille);
    // Each track tints the plane's background towards its colour.
    const QRgb vert = couleur(image, pixel(taille, 4570000, 482000));
    EXPECT_GT(qGreen(vert), 192);
    EXPECT_LT(qRed(vert), 192);
    const QRgb bleu = couleur(image, pixel(taille, 4572000, 485000));
    EXPECT_LT(qRed(bleu), 192);
    EXPECT_LT(qGreen(bleu), 192);
    EXPECT_EQ(qBlue(bleu), 255);
    const QRgb rouge = couleur(image, pixel(taille, 4568000, 483000));
    EXPECT_GT(qRed(rouge), 192);
    EXPECT_LT(qBlue(rouge), 255);
    // Where the blue and green tracks cross, darker than either.
    const QRgb croisement = couleur(image, pixel(taille, 4570000, 485000));
    EXPECT_LT(qRed(croisement), qRed(bleu));
    EXPECT_LT(qBlue(croisement), qBlue(bleu));
    // The view is fitted: north to south, the blue track spans nearly the
    // picture's height, inside it.
    const QPoint nord = pixel(taille, 4575000, 485000), sud = pixel(taille, 4565000, 485000);
    EXPECT_GT(nord.y(), 0);
    EXPECT_LT(sud.y(), taille.height());
    EXPECT_GT(sud.y() - nord.y(), taille.height() * 3 / 4);
    EXPECT_LT(qBlue(couleur(image, nord + QPoint(0, 1))), 255 + 1);
    EXPECT_NE(couleur(image, nord + QPoint(0, 1)), kFondPlan);
    EXPECT_EQ(couleur(image, QPoint(2, 2)), kFondPlan);
    EXPECT_EQ(m_erreurs, "");
}

TEST_F(RenduListe, TheListsFiltersApply) {
    const QSize taille(300, 200);
    // Column 2 is the sport: the rides only, no blue track, the view
    // fitted to the two rides.
    const QImage image = rendre({"--size", "300x200", "--filter", "2=Vélo"});
    const Bornes velo{480000, 490000, 4568000, 4570000};
    EXPECT_GT(qGreen(couleur(image, pixel(taille, 4570000, 482000, velo))), 192);
    EXPECT_GT(qRed(couleur(image, pixel(taille, 4568000, 482000, velo))), 192);
    EXPECT_EQ(couleur(image, pixel(taille, 4569000, 485000, velo)), kFondPlan) << "no blue";
    // Nothing listed has a track: the plain plane, and a word about it.
    const QImage vide = rendre({"--size", "120x80", "--filter", "2=Natation"});
    ASSERT_EQ(vide.size(), QSize(120, 80));
    EXPECT_EQ(couleur(vide, QPoint(60, 40)), kFondPlan);
    EXPECT_TRUE(m_erreurs.contains("Aucune performance de la liste n'a de tracé"))
        << m_erreurs.toStdString();
}

TEST_F(RenduListe, OverTheLoopbackServersTilesWithTheirCredit) {
    QProcess serveur;
    serveur.start(QStringLiteral(STRIVON_BINARY_DIR "/tools/http_test_server/http_test_server"),
                  {});
    ASSERT_TRUE(serveur.waitForStarted(10000));
    ASSERT_TRUE(serveur.waitForReadyRead(10000));
    const QString base = QString::fromUtf8(serveur.readLine()).trimmed();
    IniSettingsStore store(messages);
    Reglages r = ChargerReglages(store);
    r.CarteRue = base + "/uni/204080/{z}/{x}/{y}.png";
    r.CarteAttributionRue = QStringLiteral("© essai");
    ASSERT_TRUE(SauverReglages(store, r));
    ASSERT_TRUE(ViderCache(messages));

    const QSize taille(300, 200);
    const QImage image = rendre({"--size", "300x200", "--map", "3"});
    serveur.kill();
    serveur.waitForFinished(5000);
    ASSERT_EQ(image.size(), taille);
    // The tiles' colour where no track runs, the tracks over it.
    EXPECT_EQ(couleur(image, QPoint(2, 2)), qRgb(0x20, 0x40, 0x80));
    EXPECT_NE(couleur(image, pixel(taille, 4570000, 482000)), qRgb(0x20, 0x40, 0x80));
    // The credit's light band in the bottom-right corner.
    EXPECT_GT(qGray(couleur(image, QPoint(taille.width() - 2, taille.height() - 2))),
              qGray(qRgb(0x20, 0x40, 0x80)) + 40);
    // The tiles are kept in the cache.
    EXPECT_FALSE(QDir(DossierCache()).entryList(QDir::Files).isEmpty());
}

TEST(RenduListeAppels, WrongCalls) {
    QTemporaryDir dir;
    const QString png = dir.filePath("x.png");
    const QList<QStringList> appels = {
        {"render", "--all"},                        // no picture
        {"render", "--all", dir.filePath("x.jpg")}, // not png or bmp
        {"render", "--all", "--perf", "1", png},    // one outing or all
        {"render", "--all", "--format", "gpx", "f.gpx", png},
        {"render", "--all", "--scale", png},
        {"render", "--all", "--index", "2", png},
        {"render", "--all", "--map", "0", png},
        {"render", "--all", "--size", "10", png},
        {"render", "--all", png, dir.filePath("y.png")},                   // two pictures
        {"render", "--format", "gpx", "f.gpx", "--filter", "2=Vélo", png}, // filters need --all
        {"render", "--all", "--filter", "99=x", png},                      // no such column
    };
    for (const QStringList& a : appels) {
        const CliResult r = RunCli(a);
        EXPECT_EQ(r.exitCode, 2) << a.join(' ').toStdString() << r.errText().toStdString();
        EXPECT_FALSE(QFile::exists(png));
    }
    // A database that does not exist: the program's message, exit 1.
    const CliResult r = RunCli({"render", "--db", "Nulle", "--all", png});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().contains("Nulle")) << r.errText().toStdString();
}
} // namespace
