// strivon-cli records over a real database of the test's data folder: the
// records overall and per sport, a year, the list's filters, the window's
// database by default, and wrong calls.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "common/settings_store.h"
#include "database/gestion_db.h"
#include "listing/records_fixture.h"
#include "support/run_cli.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Each test starts from a newly created "Base" holding the records fixture's six outings. The
// settings file is gone, so a call without --db reads the default that a new machine gets.
class CliRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // Removing the settings file first means an earlier run's choice of database cannot change
        // which base a call without --db reads.
        QFile::remove(IniSettingsStore::defaultFilePath());
        // Deleting the file before GestionDB makes it build an empty base, so the fixture's fixed
        // keys 1 to 6 are the only rows.
        QFile::remove(CheminBase(DossierDonnees(), "Base"));
        MessagesRecorder messages;
        ProgressRecorder progress;
        db = GestionDB("Base", DossierDonnees(), messages, progress);
        // A failed assertion ends SetUp at once, so the fill below never runs on a base that did
        // not open.
        ASSERT_TRUE(db);
        RemplitBaseRecords(*db);
    }
    // Runs "records" with the given arguments and checks for exit code 0 and an empty error
    // stream. SkipEmptyParts turns a run that prints nothing into an empty list, which the
    // empty-result checks rely on.
    static QStringList lignesRecords(const QStringList& args) {
        const CliResult r = RunCli(QStringList{"records"} + args);
        EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString();
        return r.outText().split('\n', Qt::SkipEmptyParts);
    }
    // The connection stays open for the whole test, so rows changed through it are what the CLI
    // reads next.
    DatabasePtr db;
};

// Each line holds the genre, then the sport with --sport, then the value, the outing's key and its
// date, separated by tabs. Times are in tenths of a second. Outing 2 rides 80000 m in 72000
// tenths, which is 2 h, so 40.00 km/h. Outing 3's 2999 tenths stay under the 3000 needed, so it
// holds no speed record.
TEST_F(CliRecords, OverallPerSportAndByYear) {
    // Without --db: the window's last database, "Base" on a new machine.
    EXPECT_EQ(lignesRecords({}),
              (QStringList{"distance\t80000\t2\t2024-02-29 09:00:00",
                           "temps\t72000\t2\t2024-02-29 09:00:00",
                           "vitmoy\t40.00\t2\t2024-02-29 09:00:00",
                           "montee\t24\t1\t2023-12-31 10:00:00",
                           "fcmax\t185\t3\t2024-01-01 08:00:00",
                           "kcal\t900\t1\t2023-12-31 10:00:00"}));
    // Per sport in French order; outing 5 ties with 4 and is later; a sport
    // whose figures are all 0 (and its damaged track) has no line.
    EXPECT_EQ(lignesRecords({"--db", "Base", "--sport"}),
              (QStringList{"distance\tCourse\t10005\t4\t2024-06-01 08:00:00",
                           "temps\tCourse\t36000\t4\t2024-06-01 08:00:00",
                           "vitmoy\tCourse\t10.01\t4\t2024-06-01 08:00:00",
                           "montee\tCourse\t10\t4\t2024-06-01 08:00:00",
                           "fcmax\tCourse\t185\t3\t2024-01-01 08:00:00",
                           "kcal\tCourse\t700\t4\t2024-06-01 08:00:00",
                           "distance\tVélo\t80000\t2\t2024-02-29 09:00:00",
                           "temps\tVélo\t72000\t2\t2024-02-29 09:00:00",
                           "vitmoy\tVélo\t40.00\t2\t2024-02-29 09:00:00",
                           "montee\tVélo\t24\t1\t2023-12-31 10:00:00",
                           "fcmax\tVélo\t170\t1\t2023-12-31 10:00:00",
                           "kcal\tVélo\t900\t1\t2023-12-31 10:00:00"}));
    // The 31st of December belongs to its year; a year without outings prints nothing.
    EXPECT_EQ(lignesRecords({"--db", "StrivonBase.db", "--year", "2023"}),
              (QStringList{"distance\t30000\t1\t2023-12-31 10:00:00",
                           "temps\t36000\t1\t2023-12-31 10:00:00",
                           "vitmoy\t30.00\t1\t2023-12-31 10:00:00",
                           "montee\t24\t1\t2023-12-31 10:00:00",
                           "fcmax\t170\t1\t2023-12-31 10:00:00",
                           "kcal\t900\t1\t2023-12-31 10:00:00"}));
    // A year with no outings still exits with 0 and prints no line, even with --sport.
    EXPECT_EQ(lignesRecords({"--db", "Base", "--year", "2025", "--sport"}), QStringList());
    // The list's filters: the rides of Annecy.
    EXPECT_EQ(lignesRecords({"--db", "Base", "--year", "2024", "--filter", "3=Annecy"}),
              (QStringList{"distance\t80000\t2\t2024-02-29 09:00:00",
                           "temps\t72000\t2\t2024-02-29 09:00:00",
                           "vitmoy\t40.00\t2\t2024-02-29 09:00:00",
                           "montee\t10\t5\t2024-06-02 08:00:00",
                           "fcmax\t180\t5\t2024-06-02 08:00:00",
                           "kcal\t700\t5\t2024-06-02 08:00:00"}));
}

// Each argument set below is refused the same way: exit code 2, the usage line on the error stream
// and nothing on the output. The sets are a two-digit, missing or non-numeric year, --by,
// --between, and a --filter on 3=Paris.
TEST_F(CliRecords, WrongCallsAndAnEmptyBase) {
    for (const QStringList& faux :
         {QStringList{"--year", "24"}, QStringList{"--year"}, QStringList{"--year", "deux"},
          QStringList{"--by", "year"}, QStringList{"--filter", "3=Paris"},
          QStringList{"--between", "2=Vélo|Course"}}) {
        // --db Base is given each time, so the refusal comes from the extra arguments alone and
        // not from a missing base.
        const CliResult r = RunCli(QStringList{"records", "--db", "Base"} + faux);
        EXPECT_EQ(r.exitCode, 2) << faux.join(' ').toStdString();
        EXPECT_TRUE(r.errText().contains("records [--db NOM] [--sport] [--year AAAA]"))
            << r.errText().toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // A base that does not exist is a different failure: exit code 1 with a message, not the usage
    // text.
    const CliResult absente = RunCli({"records", "--db", "Nope"});
    EXPECT_EQ(absente.exitCode, 1);
    EXPECT_TRUE(absente.errText().contains("n'existe pas")) << absente.errText().toStdString();

    // Emptied through the fixture's own connection, the table yields no record at all, and the
    // call still succeeds.
    db->execute("DELETE FROM STRIVON");
    EXPECT_EQ(lignesRecords({"--db", "Base", "--sport"}), QStringList());
}
} // namespace
