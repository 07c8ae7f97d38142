// strivon-cli stats over a real database of the test's data folder: the
// lines per period (and sport), the totals line, the list's filters, wrong
// calls, and the chart written as the dialog draws it.
#include "browser/bilan_graphique.h"
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "common/settings_store.h"
#include "controls/graphics.h"
#include "database/gestion_db.h"
#include "listing/grid_data.h"
#include "listing/main_list_columns.h"
#include "support/run_cli.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Three rows: a ride and a run in January 2024 and a ride in April 2024 with no time. The run has
// no calories, so each sum must count a NULL as zero.
class CliStats : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(IniSettingsStore::defaultFilePath());
        QFile::remove(CheminBase(DossierDonnees(), "Base"));
        MessagesRecorder messages;
        ProgressRecorder progress;
        // The handle is kept in db so that a test can empty and refill STRIVON between CLI runs.
        db = GestionDB("Base", DossierDonnees(), messages, progress);
        ASSERT_TRUE(db);
        db->execute("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course')");
        db->execute("INSERT INTO LIEU VALUES(1,'Lyon')");
        // January: a ride and a run without calories; April: a ride without time.
        db->execute("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,"
                    "K_DATE_PERF,K_KCAL) VALUES "
                    "(1,1,1,36000,30000,'2024-01-15 08:00:00',600),"
                    "(2,2,1,18000,10000,'2024-01-20 18:30:00',NULL),"
                    "(3,1,1,NULL,20000,'2024-04-02 09:00:00',300)");
    }
    // Also checks that the run succeeded, then returns the non-empty output lines.
    static QStringList lignes(const CliResult& r) {
        EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
        return r.outText().split('\n', Qt::SkipEmptyParts);
    }
    DatabasePtr db;
};

TEST_F(CliStats, OneLinePerPeriodThenTheTotals) {
    // The fields are period, count, time, distance and calories. January sums 36000+18000 = 54000
    // and 30000+10000 = 40000, and 600 kcal, since the run's NULL adds nothing. February and March
    // have no record but still get a zero line, so the periods run without gaps from first to
    // last.
    EXPECT_EQ(
        lignes(RunCli({"stats", "--db", "Base", "--by", "month"})),
        (QStringList{"2024-01\t2\t54000\t40000\t600", "2024-02\t0\t0\t0\t0", "2024-03\t0\t0\t0\t0",
                     "2024-04\t1\t0\t20000\t300", "Total\t3\t54000\t60000\t900"}));
    // With --sport each period splits by sport, sorted by name so Course comes before Vélo. An
    // empty period keeps a single line with an empty sport field.
    EXPECT_EQ(
        lignes(RunCli({"stats", "--db", "Base", "--by", "month", "--sport"})),
        (QStringList{"2024-01\tCourse\t1\t18000\t10000\t0", "2024-01\tVélo\t1\t36000\t30000\t600",
                     "2024-02\t\t0\t0\t0\t0", "2024-03\t\t0\t0\t0\t0",
                     "2024-04\tVélo\t1\t0\t20000\t300", "Total\t\t3\t54000\t60000\t900"}));
    // Weeks at the year's end: 2020-12-31 and 2021-01-03 are in 2020's week 53.
    db->execute("DELETE FROM STRIVON");
    db->execute("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,"
                "K_DATE_PERF) VALUES (1,1,1,10,100,'2020-12-31 10:00:00'),"
                "(2,1,1,20,200,'2021-01-03 23:00:00'),(3,1,1,40,400,'2021-01-04 06:00:00')");
    // ISO 8601 weeks: 2020-12-31 (a Thursday) and 2021-01-03 (a Sunday) fall in 2020's week 53,
    // while Monday 2021-01-04 starts 2021-W01. By year, the same rows split 1 and 2 by calendar
    // year.
    EXPECT_EQ(lignes(RunCli({"stats", "--db", "Base", "--by", "week"})),
              (QStringList{"2020-W53\t2\t30\t300\t0", "2021-W01\t1\t40\t400\t0",
                           "Total\t3\t70\t700\t0"}));
    EXPECT_EQ(lignes(RunCli({"stats", "--db", "Base", "--by", "year"})),
              (QStringList{"2020\t1\t10\t100\t0", "2021\t2\t60\t600\t0", "Total\t3\t70\t700\t0"}));
    // No row: the totals line alone.
    db->execute("DELETE FROM STRIVON");
    // Even with --sport, an empty table yields the totals line alone, all zeros.
    EXPECT_EQ(lignes(RunCli({"stats", "--db", "Base", "--by", "year", "--sport"})),
              QStringList{"Total\t\t0\t0\t0\t0"});
}

TEST_F(CliStats, TheListsFiltersAndWrongCalls) {
    // The sport filter keeps rows 1 and 3: time 36000+0, distance 30000+20000, calories 600+300.
    EXPECT_EQ(lignes(RunCli({"stats", "--db", "Base", "--by", "year", "--filter", "2=Vélo"})),
              (QStringList{"2024\t2\t36000\t50000\t900", "Total\t2\t36000\t50000\t900"}));
    // Times from 18000 to 36000 inclusive keep rows 1 and 2. 15 and 20 January 2024 are the Monday
    // and Saturday of ISO week 3.
    EXPECT_EQ(
        lignes(RunCli({"stats", "--db", "Base", "--by", "week", "--between", "8=18000|36000"})),
        (QStringList{"2024-W03\t2\t54000\t40000\t600", "Total\t2\t54000\t40000\t600"}));
    // Refused calls: no --by, an unknown period, --size without --png, a size with no height, an
    // unknown place, and --between on the sport column. Each must print the stats usage and leave
    // standard output empty.
    for (const QStringList& faux :
         {QStringList{"--db", "Base"},
          QStringList{"--db", "Base", "--by", "day"},
          QStringList{"--db", "Base", "--by", "month", "--size", "600x200"},
          QStringList{"--db", "Base", "--by", "month", "--png", "x.png", "--size", "600"},
          QStringList{"--db", "Base", "--by", "month", "--filter", "3=Paris"},
          QStringList{"--db", "Base", "--by", "month", "--between", "2=Vélo|Course"}}) {
        const CliResult r = RunCli(QStringList{"stats"} + faux);
        EXPECT_EQ(r.exitCode, 2) << faux.join(' ').toStdString();
        EXPECT_TRUE(r.errText().contains("stats [--db NOM] --by week|month|year"))
            << r.errText().toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(CliStats, PngIsTheDialogsChart) {
    QTemporaryDir dir;
    const QString png = dir.filePath("bilan.png");
    const CliResult r = RunCli(
        {"stats", "--db", "Base", "--by", "month", "--sport", "--png", png, "--size", "600x250"});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(600, 250));
    // The bars where the dialog's layout puts them, in the sports' colours.
    GrilleDonnees g;
    // Builds in memory the grid the main list would hold, with the same three records, so the
    // expected bar positions come from the dialog's own layout code rather than from fixed
    // coordinates.
    AjouteColonnesListePrincipale(g, Reglages(), 1000);
    const auto ligne = [](const char* sport, const char* date, const char* temps,
                          const char* distance) {
        QStringList c;
        // Makes 19 empty fields, then puts the sport at index 1, the date at 6, the time at 7 and
        // the distance at 8.
        for (int i = 0; i < 19; ++i)
            c << QString();
        c[1] = QString::fromUtf8(sport);
        c[6] = date;
        c[7] = temps;
        c[8] = distance;
        return c;
    };
    g.AddItem(ligne("Vélo", "2024-01-15 08:00:00", "36000", "30000"));
    g.AddItem(ligne("Course", "2024-01-20 18:30:00", "18000", "10000"));
    g.AddItem(ligne("Vélo", "2024-04-02 09:00:00", "", "20000"));
    const Bilan b = CalculeBilan(g, PeriodeBilan::Mois, true);
    const MiseEnPageBilan page =
        MiseEnPageGraphique(b, {}, QSize(600, 250), MesurePolice(PoliceControles()));
    // Three bars are expected: Vélo and Course in January, and Vélo in April.
    ASSERT_EQ(page.segments.size(), size_t(3));
    for (const SegmentBilan& s : page.segments)
        EXPECT_EQ(image.pixel(s.rect.center()) | 0xff000000u, CouleurSport(s.sport));
    // The second period column is February, which has no record, so its centre must not carry the
    // colour of sport 0.
    const QRect vide = page.colonnes[1];
    EXPECT_NE(image.pixel(vide.center()) | 0xff000000u, CouleurSport(0));

    // The folder "non" does not exist in the temporary directory, so writing fails with exit code
    // 1, not the usage error's 2.
    const CliResult mauvais =
        RunCli({"stats", "--db", "Base", "--by", "month", "--png", dir.filePath("non/x.png")});
    EXPECT_EQ(mauvais.exitCode, 1);
    EXPECT_TRUE(mauvais.errText().contains("Impossible d'écrire l'image"));
}
} // namespace
