// strivon-cli list: the main list of a database of the data folder, one line per row.
#include "database_test_support.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {
class CliListTest : public DatabaseTest {
protected:
    // strivon-cli resolves its data folder as XDG_DATA_HOME/strivon, so this folder must exist
    // before any run.
    void SetUp() override { QDir().mkpath(file("data/strivon")); }
    // Runs strivon-cli with the test's own data folder.
    int run(const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", file("data"));
        process.setProcessEnvironment(env);
        // "list" is always the first argument, so callers pass only the options that follow it.
        process.start(QStringLiteral(STRIVON_BINARY_DIR "/cli/strivon-cli"),
                      QStringList{"list"} + args);
        EXPECT_TRUE(process.waitForFinished(30000));
        out = QString::fromUtf8(process.readAllStandardOutput());
        err = QString::fromUtf8(process.readAllStandardError());
        // A crashed process returns -1, so a crash can never pass as exit code 0 or 1.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QString dataFolder() { return file("data/strivon"); }
    QString out;
    QString err;
};

TEST_F(CliListTest, PrintsTheMigratedRowsInKeyOrder) {
    ASSERT_TRUE(
        QFile::copy(STRIVON_TEST_FIXTURES "/database/Strivon.mdb", dataFolder() + "/Strivon.mdb"));
    EXPECT_EQ(run({}), 0) << err.toStdString();
    EXPECT_EQ(err, "");
    const QStringList lines = out.split('\n');
    // Three rows, each ending in '\n', split into four parts; the last part is empty.
    ASSERT_EQ(lines.size(), 4) << out.toStdString();
    EXPECT_EQ(lines[3], "");
    const QStringList first = lines[0].split('\t');
    ASSERT_EQ(first.size(), 19);
    EXPECT_EQ(first.mid(0, 12), (QStringList{"1", "Vélo", "Lyon", "Tête d'Or", "Entraînement",
                                             "255", "2012-05-07 08:03:09", "11856", "10000",
                                             "30.36", "2100.0", "Sortie d'été, très chaude"}));
    // Field 12 is skipped between the two mid() calls and is not compared.
    EXPECT_EQ(
        first.mid(13),
        (QStringList{"4579108,-341880,12,,1;4579200,-341800,0,,2,,;4579150,-341850,7,,3,Pont;",
                     "80", "95", "140", "170", "200"}));
    EXPECT_EQ(lines[1].split('\t'),
              (QStringList{"2", "Course à pied", "L'Isle-d'Abeau", "Centre", "", "",
                           "2011-12-31 23:59:58", "36000", "12500", "12.5", "1523.0", "",
                           "4559000,518000,210;4559014,518010,208;4559013,518017,206;"
                           "4559008,518015,206;4559006,518018,205;4559008,518016,207;"
                           "4559011,518012,209;",
                           "", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(lines[2].split('\t'), (QStringList{"3", "Vélo", "Lyon", "", "Compétition", "16760576",
                                                 "2010-01-02 03:04:05", "600", "150", "0.9", "0.0",
                                                 "", "", "", "0", "0", "150", "181", "0"}));
    EXPECT_TRUE(QFile::exists(dataFolder() + "/Strivon.db"));
}

TEST_F(CliListTest, TextsStayOnOneLine) {
    {
        const DatabasePtr db = GestionDB("Velo", dataFolder(), messages, progress);
        ASSERT_TRUE(db);
        db->execute("INSERT INTO SPORT VALUES(1, 'a\tb')");
        db->execute("INSERT INTO LIEU VALUES(1, 'c\\d')");
        db->execute("INSERT INTO STRIVON(K_PRIMAIRE, K_KEY_SPORT, K_KEY_LIEU, K_COMMENT) "
                    "VALUES(5, 1, 1, ?)",
                    {"ligne 1\r\nligne 2"});
    }
    EXPECT_EQ(run({"--db", "Velo"}), 0);
    // A tab becomes \t, a backslash is doubled and CR LF becomes \r\n, so 'a\tb' prints as a\\tb
    // and each row stays on one line of 19 tab-separated fields.
    EXPECT_EQ(out, "5\ta\\tb\tc\\\\d\t\t\t\t\t\t\t\t\tligne 1\\r\\nligne 2\t\t\t\t\t\t\t\n");
}

TEST_F(CliListTest, ADatabaseThatCannotBeOpenedExitsOneWithTheMessage) {
    QFile bad(dataFolder() + "/StrivonX.db");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // 4096 bytes with no SQLite header, so opening the file fails.
    bad.write(QByteArray(4096, 'x'));
    bad.close();
    EXPECT_EQ(run({"--db", "X"}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "La base « X » est endommagée : ce n'est pas un fichier de base de données "
                   "SQLite.\nElle n'a pas été ouverte et n'a pas été modifiée.\nAucune sauvegarde "
                   "saine n'a été trouvée dans " +
                       dataFolder() + "/sauvegardes.\n");
    // An unknown option is a usage error and gives exit code 2.
    EXPECT_EQ(run({"--base"}), 2);
}
} // namespace
