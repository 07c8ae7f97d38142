// strivon-cli list --order, --filter, --between and --shown over a real
// database of the test's data folder.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "common/settings_store.h"
#include "database/gestion_db.h"
#include "support/run_cli.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Each test starts from a fresh database holding three performances, two sports and two places,
// which the CLI then reads from the same data folder.
class CliListOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // Removing the settings file and the database file first means each test starts from
        // default settings and from a database that GestionDB creates anew, whatever an earlier
        // test left behind.
        QFile::remove(IniSettingsStore::defaultFilePath());
        QFile::remove(CheminBase(DossierDonnees(), "Base"));
        MessagesRecorder messages;
        ProgressRecorder progress;
        DatabasePtr db = GestionDB("Base", DossierDonnees(), messages, progress);
        ASSERT_TRUE(db);
        db->execute("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course')");
        // The doubled quote is SQL's escape, so the place is stored as L'Isle, the text the filter
        // tests later match with a single quote.
        db->execute("INSERT INTO LIEU VALUES(1,'Lyon'),(2,'L''Isle')");
        db->execute("INSERT INTO TYPE VALUES(1,'Sortie',255)");
        // Times are in tenths of a second and distances in metres, as the expected texts show:
        // 36000 reads "01:00:00 0'", 12345 reads "00:20:34 5'" and 5000 reads "5 km". Row 3 has no
        // type and no heart rate.
        const char* rows[] = {
            "(1,1,1,36000,10000,10.5,1500,'2012-05-07 08:03:09',1,141)",
            "(2,1,2,72000,1852,20.25,2000,'2012-05-08 09:00:00',1,144)",
            "(3,2,1,12345,5000,0,900,'2011-01-01 10:00:00',NULL,NULL)",
        };
        for (const char* r : rows)
            db->execute(QStringLiteral("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,"
                                       "K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,K_DATE_PERF,"
                                       "K_KEY_TYPE,K_FCMOY) VALUES") +
                        QString::fromUtf8(r));
    }
    // Keeps the first tab-separated field of each non-empty output line, the record's key, so a
    // test compares only which records came and in which order.
    QStringList keys(const CliResult& r) {
        QStringList out;
        for (const QString& line : r.outText().split('\n', Qt::SkipEmptyParts))
            out << line.section('\t', 0, 0);
        return out;
    }
};

TEST_F(CliListOptions, OrderFollowsTheGridsClause) {
    // Without --order the records come by key. "8 DESC" sorts on time, so 72000, 36000, 12345
    // gives 2, 1, 3. "2 ASC,7 DESC" sorts on sport name, Course before Vélo, then puts the newer
    // date first among the two rides.
    EXPECT_EQ(keys(RunCli({"list"})), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(keys(RunCli({"list", "--order", "8 DESC"})), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(keys(RunCli({"list", "--order", "2 ASC,7 DESC"})), (QStringList{"3", "2", "1"}));
    // Each refused clause (injected SQL, an unknown direction, an out-of-range number, a field
    // name) must end with exit code 2, the usage text and nothing on standard output.
    for (const char* bad : {"1 ASC", "8 DESC; DROP TABLE STRIVON", "8 UP", "99 ASC", "K_TEMPS"}) {
        const CliResult r = RunCli({"list", "--order", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_TRUE(r.errText().contains("Usage :")) << bad;
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(CliListOptions, PlacesSortInTheFrenchOrder) {
    MessagesRecorder messages;
    ProgressRecorder progress;
    DatabasePtr db = GestionDB("Base", DossierDonnees(), messages, progress);
    ASSERT_TRUE(db);
    db->execute("DELETE FROM STRIVON");
    db->execute("DELETE FROM LIEU");
    const char* lieux[] = {"Vienne", "paris", "L'Haÿ", "Évian", "Lyon", "annecy"};
    for (int i = 0; i < 6; ++i) {
        db->execute("INSERT INTO LIEU VALUES(?,?)", {i + 1, QString::fromUtf8(lieux[i])});
        db->execute("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_DATE_PERF) "
                    "VALUES(?,1,?,'2012-05-07 08:03:09')",
                    {i + 1, i + 1});
    }
    // Drops this test's handle on the database before the CLI opens the same file.
    db.reset();
    // annecy, Évian, L'Haÿ, Lyon, paris, Vienne.
    EXPECT_EQ(keys(RunCli({"list", "--order", "3 ASC"})),
              (QStringList{"6", "4", "3", "5", "2", "1"}));
    EXPECT_EQ(keys(RunCli({"list", "--order", "3 DESC"})),
              (QStringList{"1", "2", "5", "3", "4", "6"}));
    // With --shown the second field is the place's shown text. The last, empty entry comes from
    // the totals line, which has no place.
    const CliResult r = RunCli({"list", "--shown", "--order", "3 ASC"});
    QStringList montres;
    for (const QString& line : r.outText().split('\n', Qt::SkipEmptyParts))
        montres << line.section('\t', 1, 1);
    EXPECT_EQ(montres, (QStringList{"annecy", "Évian", "L'Haÿ", "Lyon", "paris", "Vienne", ""}));
}

TEST_F(CliListOptions, FiltersTakeThePopUpsValues) {
    // Filter values are the texts the grid shows, so the place is matched by its name, not by its
    // key.
    EXPECT_EQ(keys(RunCli({"list", "--filter", "3=L'Isle"})), (QStringList{"2"}));
    // Durations as shown (in French whatever the system's language), a date as stored.
    EXPECT_EQ(keys(RunCli({"list", "--filter", "8=01:00:00 0'|00:20:34 5'"})),
              (QStringList{"1", "3"}));
    // --between takes both ends: 12345 and 36000 keep rows 3 and 1, and the sport filter then
    // leaves row 1 alone, so both options must hold at once.
    EXPECT_EQ(keys(RunCli({"list", "--between", "8=12345|36000", "--filter", "2=Vélo"})),
              (QStringList{"1"}));
    // Speed bounds are written as shown, with a decimal comma and the unit. 10.5 and 20.25 both
    // pass, so the bounds are inclusive.
    EXPECT_EQ(keys(RunCli({"list", "--between", "10=10,50 km/h|20,25 km/h"})),
              (QStringList{"1", "2"}));
    EXPECT_EQ(keys(RunCli({"list", "--filter", "7=2012-05-08 09:00:00"})), (QStringList{"2"}));
    // Refused here: --between on a place, a between value with one end, a place absent from the
    // table, column 12, and a filter with no column number.
    for (const QStringList& bad :
         {QStringList{"--between", "3=Lyon|L'Isle"}, QStringList{"--between", "8=12345"},
          QStringList{"--filter", "3=Paris"}, QStringList{"--filter", "12=x"},
          QStringList{"--filter", "Lyon"}}) {
        const CliResult r = RunCli(QStringList{"list"} + bad);
        EXPECT_EQ(r.exitCode, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(CliListOptions, ShownPrintsTheGridsTextsAndTotals) {
    // A system in English: the French conventions all the same.
    QProcessEnvironment anglais;
    // The C locale stands for an English system. The expected texts still use French forms:
    // dd/MM/yyyy dates, decimal commas and "Total 3 lignes".
    anglais.insert("LC_ALL", "C.UTF-8");
    anglais.insert("LANG", "C.UTF-8");
    CliResult r = RunCli({"list", "--shown", "--order", "8 ASC"}, 60000, anglais);
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    QStringList lines = r.outText().split('\n', Qt::SkipEmptyParts);
    // Three records plus the totals line. Total time is 36000+72000+12345 = 120345 tenths, shown
    // as "03:20:34 5'". Distance is 10000+1852+5000 = 16852 m, shown as "16,852 km".
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].split('\t'), (QStringList{"Course", "Lyon", "", "01/01/2011 10:00:00",
                                                 "00:20:34 5'", "5 km", "0,00 km/h", "9,00 km/h"}));
    EXPECT_EQ(lines[3].split('\t'), (QStringList{"Total 3 lignes", "", "", "", "03:20:34 5'",
                                                 "16,852 km", "15,38 km/h", "14,67 km/h"}));
    // A French Canadian system keeps its own conventions (its date form, its
    // «10 h 00 min 00 s»).
    QProcessEnvironment quebec;
    // Under a French Canadian locale the date takes that locale's year-first form instead, so only
    // its start is checked.
    quebec.insert("LC_ALL", "fr_CA.UTF-8");
    r = RunCli({"list", "--shown", "--order", "8 ASC"}, 60000, quebec);
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    lines = r.outText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].split('\t').value(3).startsWith("2011-01-01 10"))
        << lines[0].toStdString();

    MessagesRecorder m;
    IniSettingsStore reglages(m);
    // These settings go to the file the CLI reads. The next run therefore shows miles and knots
    // (1852 m reads "1,00 mille") and three more columns, heart rate first.
    reglages.write("UniteNautique", true);
    reglages.write("GrilleCardio", true);
    r = RunCli({"list", "--shown", "--filter", "3=L'Isle"});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    lines = r.outText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].split('\t'),
              (QStringList{"Vélo", "L'Isle", "", "08/05/2012 09:00:00", "02:00:00 0'", "1,00 mille",
                           "10,93 nd", "10,80 nd", "144 pul/min", "", ""}));
    // The totals line of a single record repeats that record's distance, speeds and heart-rate
    // fields from the sixth field on.
    EXPECT_EQ(lines[1].split('\t').mid(5),
              (QStringList{"1,00 mille", "10,93 nd", "10,80 nd", "144 pul/min", "", ""}));
}
} // namespace
