// Which database a reading command works on: --db by name or by file name,
// the window's last one by default, and never a new one.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "common/settings_store.h"
#include "database/gestion_db.h"
#include "support/run_cli.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class CliBases : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(IniSettingsStore::defaultFilePath());
        for (const char* nom : {"Base", "Vélo", "Nope", "Strivon.db"})
            QFile::remove(CheminBase(DossierDonnees(), nom));
        cree("Base", 1);
        cree("Vélo", 2);
    }
    void TearDown() override { QFile::remove(CheminBase(DossierDonnees(), "Vélo")); }
    // A database of n performances.
    static void cree(const QString& nom, int n) {
        MessagesRecorder messages;
        ProgressRecorder progress;
        const DatabasePtr db = GestionDB(nom, DossierDonnees(), messages, progress);
        ASSERT_TRUE(db);
        db->execute("INSERT INTO SPORT VALUES(1,'Vélo')");
        db->execute("INSERT INTO LIEU VALUES(1,'Lyon')");
        for (int i = 1; i <= n; ++i)
            db->execute("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_DISTANCE,"
                        "K_DATE_PERF) VALUES (?,1,1,1000,'2024-01-15 08:00:00')",
                        {i});
    }
    static int lignes(const QStringList& args) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
        return int(r.outText().count('\n'));
    }
};

TEST_F(CliBases, DbByNameOrFileNameElseTheWindowsLastOne) {
    EXPECT_EQ(lignes({"list", "--db", "Vélo"}), 2);
    EXPECT_EQ(lignes({"list", "--db", "StrivonVélo.db"}), 2);
    EXPECT_EQ(lignes({"list", "--db", "Strivon.db"}), 1);
    EXPECT_FALSE(QFile::exists(CheminBase(DossierDonnees(), "Strivon.db")));
    // Without --db: "Base" on a new machine, then what the window opened last.
    EXPECT_EQ(lignes({"list"}), 1);
    EXPECT_EQ(lignes({"stats", "--by", "year"}), 2); // the year and the totals
    {
        MessagesRecorder messages;
        IniSettingsStore store(messages);
        ASSERT_TRUE(store.write("BDDSel", "Vélo"));
    }
    EXPECT_EQ(lignes({"list"}), 2);
}

TEST_F(CliBases, AReadingCommandNeverCreatesADatabase) {
    for (const QStringList& args : {QStringList{"list", "--db", "Nope"},
                                    QStringList{"stats", "--db", "Nope", "--by", "year"}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.errText(), "La base « Nope » n'existe pas (bases : Base, Vélo)\n");
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(CheminBase(DossierDonnees(), "Nope")));
    }
}

TEST_F(CliBases, QtsOwnWarningsOnlyWithDebug) {
    // As from cron or ssh: no runtime folder, which Qt warns about.
    QProcessEnvironment sans;
    sans.insert("XDG_RUNTIME_DIR", "");
    const CliResult r = RunCli({"list"}, 60000, sans);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errText(), "");
}
} // namespace
