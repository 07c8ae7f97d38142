// « Année contre année »: the layout of the curves and legend, and
// strivon-cli stats --by year --cumulative --png over a real database.
#include "browser/annee_contre_annee.h"
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "common/settings_store.h"
#include "controls/graphics.h"
#include "database/gestion_db.h"
#include "support/run_cli.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Three outings, none in 2023, so three curves come back with 2023 empty. 2024-02-29 makes 2024 a
// leap year, with totals of 10, 0 and 25+5=30 km.
std::vector<CourbeAnnee> courbesDeTest() {
    SortieRecord a, b, c;
    a.date = "2022-01-01 09:00:00";
    a.distance = 10000;
    b.date = "2024-02-29 09:00:00";
    b.distance = 25000;
    c.date = "2024-12-31 09:00:00";
    c.distance = 5000;
    return CumulsParAnnee({a, b, c}, MesureCumul::Distance);
}

TEST(AnneeContreAnneeDessin, CurvesLegendAndAxisInTheListsUnits) {
    const auto courbes = courbesDeTest();
    const MiseEnPageAnnees page = MiseEnPageAnneeContreAnnee(
        courbes, {MesureCumul::Distance, false, 2024}, QSize(800, 300),
        MesurePolice(PoliceControles()));
    ASSERT_EQ(page.legende.size(), 3u);
    EXPECT_EQ(page.legende[0].texte, "2022 : 10,0 km");
    EXPECT_EQ(page.legende[1].texte, "2023 : 0,0 km"); // the empty year
    EXPECT_EQ(page.legende[2].texte, "2024 : 30,0 km");
    // The top of the axis equals the largest total in km, here 2024's 30.
    EXPECT_EQ(page.maximum, 30);
    EXPECT_EQ(page.graduations.back().texte, "30 km");
    ASSERT_EQ(page.courbes.size(), 3u);
    // 366 days of 2024 plus the origin point make 367.
    EXPECT_EQ(page.courbes[2].size(), 367); // the origin and one point per day of a leap year
    // Each curve ends at its total's height; the empty year's stays on the axis.
    const double base = page.zone.bottom() + 1;
    EXPECT_DOUBLE_EQ(page.courbes[2].back().y(), base - page.zone.height());
    EXPECT_DOUBLE_EQ(page.courbes[1].back().y(), base);
    EXPECT_EQ(page.mois.size(), 12u);
    EXPECT_EQ(page.mois[0].texte, "janv.");
    // The picture at a device ratio of 2: twice the pixels, the legend's swatches in colour.
    const QImage image =
        ImageAnneeContreAnnee(courbes, {MesureCumul::Distance, false, 2024}, QSize(800, 300), 2);
    EXPECT_EQ(image.size(), QSize(1600, 600));
    for (const LegendeAnnee& l : page.legende)
        EXPECT_EQ(image.pixel(l.pastille.center() * 2) | 0xff000000u, l.couleur | 0xff000000u);
    // Setting STRIVON_SHOTS keeps the picture on disk for a visual check; otherwise nothing is
    // written.
    const QString dossierImages = qEnvironmentVariable("STRIVON_SHOTS");
    if (!dossierImages.isEmpty())
        image.save(dossierImages + "/annee_contre_annee.png");
}

class CliCumul : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes the settings file and the base first, so GestionDB creates a fresh "Base" for
        // each test.
        QFile::remove(IniSettingsStore::defaultFilePath());
        QFile::remove(CheminBase(DossierDonnees(), "Base"));
        MessagesRecorder messages;
        ProgressRecorder progress;
        db = GestionDB("Base", DossierDonnees(), messages, progress);
        ASSERT_TRUE(db);
        db->execute("INSERT INTO SPORT VALUES(1,'Vélo')");
        db->execute("INSERT INTO LIEU VALUES(1,'Lyon')");
        // These are the same three outings as courbesDeTest, so the layout computed from it can
        // locate the swatches in the command's picture.
        db->execute("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,"
                    "K_DATE_PERF) VALUES (1,1,1,3600,10000,'2022-01-01 09:00:00'),"
                    "(2,1,1,3600,25000,'2024-02-29 09:00:00'),"
                    "(3,1,1,3600,5000,'2024-12-31 09:00:00')");
    }
    DatabasePtr db;
};

TEST_F(CliCumul, StatsByYearCumulativeDrawsTheYearsAgainstEachOther) {
    QTemporaryDir dir;
    const QString png = dir.filePath("annees.png");
    const CliResult r = RunCli(
        {"stats", "--db", "Base", "--by", "year", "--cumulative", "--png", png, "--size", "640x280"});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // The lines are the Bilan's, the empty year included.
    EXPECT_EQ(r.outText().split('\n', Qt::SkipEmptyParts),
              (QStringList{"2022\t1\t3600\t10000\t0", "2023\t0\t0\t0\t0",
                           "2024\t2\t7200\t30000\t0", "Total\t3\t10800\t40000\t0"}));
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(640, 280));
    // Empty options here because the command was given none; at a ratio of 1 the swatch centres
    // are used unscaled.
    const MiseEnPageAnnees page = MiseEnPageAnneeContreAnnee(
        courbesDeTest(), {}, QSize(640, 280), MesurePolice(PoliceControles()));
    ASSERT_EQ(page.legende.size(), 3u);
    for (const LegendeAnnee& l : page.legende)
        EXPECT_EQ(image.pixel(l.pastille.center()) | 0xff000000u, l.couleur | 0xff000000u);

    // --cumulative without --png, and --cumulative with --by month, are both rejected with exit
    // code 2 and a usage text that names the option.
    for (const QStringList& faux :
         {QStringList{"--by", "year", "--cumulative"},
          QStringList{"--by", "month", "--cumulative", "--png", png}}) {
        const CliResult e = RunCli(QStringList{"stats", "--db", "Base"} + faux);
        EXPECT_EQ(e.exitCode, 2) << faux.join(' ').toStdString();
        EXPECT_TRUE(e.errText().contains("[--cumulative]")) << e.errText().toStdString();
    }
}
} // namespace
