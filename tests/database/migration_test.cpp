// Copy of the legacy Jet files into SQLite: every value of the three fixtures,
// the wait-panel protocol, and failures that leave no .db and an intact .mdb.
#include "database_test_support.h"

#include "database/main_list.h"
#include "database/migration.h"

#include <QCryptographicHash>

#include <sqlite3.h>

#include <cmath>

namespace {
// SHA-256 of the whole file, used to prove a legacy file is unchanged. An unreadable file gives an
// empty array.
QByteArray hashOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Jet dates count days from 1899-12-30, and the fraction is the time of day: 1.5 gives 1899-12-31
// 12:00:00.
TEST(DateJet, DaysSince1899AreWallClockTexts) {
    EXPECT_EQ(DateJet(0.0), "1899-12-30 00:00:00");
    EXPECT_EQ(DateJet(1.5), "1899-12-31 12:00:00");
    // Before the origin the whole part counts back and the fraction is still the time.
    EXPECT_EQ(DateJet(-1.25), "1899-12-29 06:00:00");
    // 41036 days is 2012-05-07, and 8 h 3 min 9 s is 28989 seconds out of the 86400 in a day.
    EXPECT_EQ(DateJet(41036 + (8 * 3600 + 3 * 60 + 9) / 86400.0), "2012-05-07 08:03:09");
    // Rounded to the second, across midnight when need be.
    EXPECT_EQ(DateJet(40908 + 86399.6 / 86400.0), "2012-01-01 00:00:00");
    EXPECT_EQ(DateJet(40908 + 86398.4 / 86400.0), "2011-12-31 23:59:58");
    // NaN and a day count far out of range both give an empty text instead of a date.
    EXPECT_EQ(DateJet(std::nan("")), "");
    EXPECT_EQ(DateJet(1e12), "");
}

TEST(ValeurMigration, ValueFormsOfEachJetType) {
    JetValue null;
    // A NULL becomes an empty text for dates, memos and texts, and zero for longs and currencies,
    // so the copy holds no NULL for these types.
    EXPECT_EQ(ValeurMigration(JetType::Date, null), QVariant(QString()));
    EXPECT_EQ(ValeurMigration(JetType::Long, null), QVariant(qint64(0)));
    EXPECT_EQ(ValeurMigration(JetType::Currency, null), QVariant(0.0));
    EXPECT_EQ(ValeurMigration(JetType::Memo, null), QVariant(QString()));
    EXPECT_EQ(ValeurMigration(JetType::Text, null).typeId(), QMetaType::QString);

    JetValue currency;
    currency.null = false;
    currency.integer = 125000;
    // A currency is held as an integer scaled by 10000: 125000 gives 12.5.
    EXPECT_EQ(ValeurMigration(JetType::Currency, currency), QVariant(12.5));
    JetValue text;
    text.null = false;
    text.text = "L'été";
    EXPECT_EQ(ValeurMigration(JetType::Text, text), QVariant("L'été"));
}

class MigrationTest : public DatabaseTest {};

TEST_F(MigrationTest, TheBaseFileIsCopiedWithEveryValue) {
    copyFixture("Strivon.mdb");
    // The hash is taken before the open, to show the migration leaves the legacy file untouched.
    const QByteArray jetHash = hashOf(file("Strivon.mdb"));
    const DatabasePtr db = openBase();
    ASSERT_TRUE(db);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    EXPECT_EQ(hashOf(file("Strivon.mdb")), jetHash);
    // The folder's own files are only the new base and the legacy file; the backups go into a
    // subfolder.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), (QStringList{"Strivon.db", "Strivon.mdb"}));
    // The legacy file as it was, kept among the copies before its migration.
    const QString copieJet = "sauvegardes/Strivon-" + QDate::currentDate().toString(Qt::ISODate) + ".mdb";
    EXPECT_EQ(hashOf(file(copieJet)), jetHash);

    const QString track1 =
        "4579108,-341880,120;4579121,-341881,120;4579116,-341866,122;4579125,-341870,123;"
        "4579133,-341856,124;4579147,-341849,124;4579158,-341840,124;4579153,-341840,123;"
        "4579168,-341841,125;4579174,-341844,126;4579183,-341837,126;4579197,-341829,124;"
        "4579202,-341823,122;4579200,-341822,120;4579209,-341814,118;4579223,-341807,118;"
        "4579221,-341803,119;4579226,-341803,119;4579221,-341791,117;4579225,-341789,118;"
        "4579233,-341780,120;4579243,-341766,119;4579247,-341752,118;4579259,-341756,116;"
        "4579268,-341754,115;";
    const QString track2 = "4559000,518000,210;4559014,518010,208;4559013,518017,206;"
                           "4559008,518015,206;4559006,518018,205;4559008,518016,207;"
                           "4559011,518012,209;";
    // Row 2 had NULL comment, type, waypoints and figures: they must come back as empty texts and
    // zeros, as ValeurMigration gives.
    const QList<QStringList> performances{
        {"1", "1", "1", "1", "11856", "10000", "30.36", "2100.0", "Sortie d'été, très chaude",
         "2012-05-07 08:03:09", "", track1, "1",
         "4579108,-341880,12,,1;4579200,-341800,0,,2,,;4579150,-341850,7,,3,Pont;", "80", "95",
         "140", "170", "200"},
        // NULL comment, type, waypoints and figures: empty texts and zeros.
        {"2", "2", "2", "3", "36000", "12500", "12.5", "1523.0", "", "2011-12-31 23:59:58", "",
         track2, "0", "", "0", "0", "0", "0", "0"},
        {"3", "1", "1", "0", "600", "150", "0.9", "0.0", "", "2010-01-02 03:04:05", "", "", "2", "",
         "0", "0", "150", "181", "0"},
    };
    // rowsOf turns each value into text, so these compare values; the typeof query below checks
    // their storage classes.
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM STRIVON ORDER BY K_PRIMAIRE"), performances);
    // Storage classes: numbers as numbers, currencies as reals, dates and texts as texts.
    EXPECT_EQ(
        rowOf(*db, "SELECT typeof(K_TEMPS), typeof(K_VITMOY), typeof(K_VITMAX), "
                   "typeof(K_DATE_PERF), typeof(K_DATE_ENREG), typeof(K_COMMENT), "
                   "typeof(K_KEY_TYPE), typeof(K_KCAL) FROM STRIVON WHERE K_PRIMAIRE = 2"),
        (QStringList{"integer", "real", "real", "text", "text", "text", "integer", "integer"}));
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM SPORT ORDER BY P_PRIMAIRE"),
              (QList<QStringList>{{"1", "Vélo"}, {"2", "Course à pied"}, {"3", "Randonnée"}}));
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM LIEU ORDER BY L_PRIMAIRE"),
              (QList<QStringList>{{"1", "Lyon"}, {"2", "L'Isle-d'Abeau"}}));
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM SOUS_LIEU ORDER BY S_PRIMAIRE"),
              (QList<QStringList>{
                  {"1", "1", "Tête d'Or"}, {"2", "1", "Berges du Rhône"}, {"3", "2", "Centre"}}));
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM TYPE ORDER BY T_PRIMAIRE"),
              (QList<QStringList>{{"1", "Entraînement", "255"}, {"2", "Compétition", "16760576"}}));
    // The copy starts its own version count at 1.
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM VERSION"), QList<QStringList>{{"1"}});
    // Accented letters are stored as UTF-8 bytes.
    EXPECT_EQ(db->scalar("SELECT hex(P_SPORT) FROM SPORT WHERE P_PRIMAIRE = 1").toString(),
              "56C3A96C6F");
}

TEST_F(MigrationTest, TheWaitPanelShowsEachTableAndRow) {
    copyFixture("Strivon.mdb");
    ASSERT_TRUE(openBase());
    const QString prefix = "Migration de la base de données Strivon, mise à jour de la table ";
    // One title per table, in the copy's order: STRIVON, SPORT, LIEU, SOUS_LIEU, then TYPE.
    EXPECT_EQ(progress.titles(), (QStringList{prefix + "STRIVON", prefix + "SPORT", prefix + "LIEU",
                                              prefix + "SOUS_LIEU", prefix + "TYPE"}));
    // One "row/count" text per row copied: 3 rows, then 3, 2, 3 and 2.
    EXPECT_EQ(progress.infos(), (QStringList{"1/3", "2/3", "3/3", "1/3", "2/3", "3/3", "1/2", "2/2",
                                             "1/3", "2/3", "3/3", "1/2", "2/2"}));
    // Each table starts at 0 and advances by one per row, as in 0,1,2,3 for STRIVON's three rows.
    // A single -1 follows the last table, and the panel is closed by the end.
    EXPECT_EQ(progress.values(),
              (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 0, 1, 2, 3, 0, 1, 2, -1}));
    EXPECT_FALSE(progress.open());
}

TEST_F(MigrationTest, OlderSchemasLeaveTheirMissingFieldsAndTablesEmpty) {
    copyFixture("StrivonAncien.mdb");
    copyFixture("StrivonVelo.mdb");
    DatabasePtr db = openBase("Ancien");
    ASSERT_TRUE(db);
    // Fields the old schema lacks stay NULL, shown as <NULL>, unlike NULL values of fields that
    // exist, which become empty texts and zeros.
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM STRIVON"),
              (QList<QStringList>{{"1", "1", "1", "1", "18000", "5000", "10.0", "0.0",
                                   "Première sortie", "2008-05-17 14:30:00", "",
                                   "4888600,234000,0;4888612,234011,1;4888623,234015,-1;"
                                   "4888628,234029,-1;4888624,234035,0;",
                                   "<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>",
                                   "<NULL>"}}));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TYPE").toInt(), 0);
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM SPORT"), (QList<QStringList>{{"1", "Marche"}}));
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM LIEU"), (QList<QStringList>{{"1", "Paris"}}));
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM SOUS_LIEU"),
              (QList<QStringList>{{"1", "1", "Montmartre"}}));
    // The old file has no TYPE table: its step shows an empty table.
    EXPECT_TRUE(progress.titles().last().endsWith("StrivonAncien, mise à jour de la table TYPE"));

    db = openBase("Velo");
    ASSERT_TRUE(db);
    const QList<QStringList> rows = rowsOf(*db, "SELECT * FROM STRIVON");
    ASSERT_EQ(rows.size(), 1);
    const QStringList velo = rows.first();
    EXPECT_EQ(velo.mid(0, 11), (QStringList{"1", "1", "1", "0", "72000", "45000", "22.5", "5210.0",
                                            "Tour du lac", "2013-06-15 09:00:00", ""}));
    // Forty semicolons mean forty points, each ending with one.
    EXPECT_EQ(velo[11].count(';'), 40);
    EXPECT_TRUE(velo[11].startsWith("4590000,615000,450;4590000,615000,448;"));
    EXPECT_TRUE(velo[11].endsWith(";4590179,615162,447;"));
    // From the type key on: type 1, empty waypoints, then cadence 85 and 110, heart rates 0 and 0,
    // and 900 kcal.
    EXPECT_EQ(velo.mid(12), (QStringList{"1", "", "85", "110", "0", "0", "900"}));
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM TYPE"), (QList<QStringList>{{"1", "Sortie", "32768"}}));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SOUS_LIEU").toInt(), 0);
}

// Once the .db exists, a second open uses it: the panel shows nothing and the deleted rows stay
// deleted.
TEST_F(MigrationTest, AMigratedDatabaseIsNotCopiedAgain) {
    copyFixture("Strivon.mdb");
    DatabasePtr db = openBase();
    ASSERT_TRUE(db);
    db->execute("DELETE FROM STRIVON");
    db.reset();
    progress = ProgressRecorder();
    db = openBase();
    ASSERT_TRUE(db);
    EXPECT_TRUE(progress.values().empty());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STRIVON").toInt(), 0);
}

TEST_F(MigrationTest, StopEndsTheCopyWithoutADatabaseAndTheNextOpeningStartsAgain) {
    copyFixture("Strivon.mdb");
    // The stop is pressed during the copy, so the open must return no base.
    progress.pressStopAtStep(2);
    EXPECT_FALSE(GestionDB("Base", folder(), messages, progress));
    EXPECT_EQ(shown(), "Migration de la base de données Strivon interrompue");
    EXPECT_FALSE(progress.open());
    // No partial .db is left; the backup made of the legacy file is in the subfolder and is not
    // listed here.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Strivon.mdb"});

    progress = ProgressRecorder();
    messages.clear();
    const DatabasePtr db = openBase();
    ASSERT_TRUE(db);
    // The next open starts the copy again from the beginning and brings all 3 rows.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STRIVON").toInt(), 3);
}

TEST_F(MigrationTest, DamagedJetFilesAreReportedAndLeftUntouched) {
    QFile source(QStringLiteral(STRIVON_TEST_FIXTURES "/database/Strivon.mdb"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    struct Case {
        const char* what;
        QByteArray content;
    };
    // Each seventh byte from the second 4096-byte page on is flipped with 0x5a, and the first page
    // stays intact.
    QByteArray scrambled = whole;
    for (qsizetype i = 4096; i < scrambled.size(); i += 7)
        scrambled[i] = char(scrambled[i] ^ 0x5a);
    const std::vector<Case> cases{
        {"empty", QByteArray()},
        {"a few bytes", whole.left(100)},
        {"half of it", whole.left(whole.size() / 2)},
        {"one byte short", whole.left(whole.size() - 1)},
        {"last page missing", whole.left(whole.size() - 4096)},
        {"not a Jet file", QByteArray(8192, 'x')},
        {"scrambled pages", scrambled},
    };
    // The same target name is rewritten for each case, and messages are cleared so each case is
    // judged alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile target(file("StrivonX.mdb"));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        target.write(c.content);
        target.close();
        const QByteArray hash = hashOf(file("StrivonX.mdb"));
        messages.clear();
        const DatabasePtr db = GestionDB("X", folder(), messages, progress);
        // Whatever the outcome, the legacy file's bytes must not change, and the panel must be
        // closed.
        EXPECT_EQ(hashOf(file("StrivonX.mdb")), hash);
        EXPECT_FALSE(progress.open());
        // When the reader sees no damage, the copy must be complete, with its single version row.
        if (db) {
            // A damage the reader cannot see may still give a copy: never a half one.
            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM VERSION").toInt(), 1);
            continue;
        }
        // A refused file leaves only itself in the folder, and its error starts with one of the
        // two known prefixes.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"StrivonX.mdb"});
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.last().text.startsWith("ERR-004.001 (") ||
                    messages.last().text.startsWith("Erreur de "))
            << messages.texts().toStdString();
    }
}

TEST_F(MigrationTest, TruncatedFilesAreRefusedWithTheModuleMessage) {
    QFile source(QStringLiteral(STRIVON_TEST_FIXTURES "/database/Strivon.mdb"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile target(file("Strivon.mdb"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    // Ten whole pages and 17 bytes of the eleventh: the open must fail with error 3049 from
    // GestionDB.
    target.write(source.readAll().left(4096 * 10 + 17));
    target.close();
    EXPECT_FALSE(GestionDB("Base", folder(), messages, progress));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    EXPECT_TRUE(messages.last().text.startsWith("ERR-004.001 (3049) Impossible d'ouvrir la base"))
        << messages.texts().toStdString();
    EXPECT_TRUE(messages.last().text.endsWith(
        " dans la fonction GestionDB du Module modGestionDB (ligne 20)"));
}

TEST_F(MigrationTest, AnSqliteFileThatCannotBeMadeIsReported) {
    // A name whose files fit in the folder, but not the copy's working file,
    // whose name is longer.
    const QString name(238, QLatin1Char('n'));
    ASSERT_TRUE(QFile::copy(QStringLiteral(STRIVON_TEST_FIXTURES "/database/Strivon.mdb"),
                            CheminBaseJet(folder(), name)));
    EXPECT_FALSE(GestionDB(name, folder(), messages, progress));
    // The legacy file's copy, whose name is longer still, could not be made
    // either: said first, as a warning that does not stop the migration.
    ASSERT_EQ(messages.count(), 2) << messages.texts().toStdString();
    EXPECT_TRUE(messages.entries()[0].text.startsWith("Le fichier « " + NomBase(name) +
                                                      ".mdb » n'a pas pu être sauvegardé"));
    // The creation failure is a warning, and nothing but the legacy file is left in the folder.
    EXPECT_EQ(messages.last().text, "Erreur de création de la base SQLITE");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{NomBase(name) + ".mdb"});
}

// A wait panel through which the test installs a refusal once the copy has begun.
class RefusingProgress : public ProgressRecorder {
public:
    // Each progress step is recorded first and then handed with the destination base to the test's
    // hook, which can change the base mid-copy.
    RefusingProgress(Database& db, std::function<void(Database&, int)> hook)
        : m_db(db), m_hook(std::move(hook)) {}
    void MAJProgressBar(int32_t value) override {
        ProgressRecorder::MAJProgressBar(value);
        m_hook(m_db, value);
    }

private:
    // A reference: the base must outlive this panel.
    Database& m_db;
    std::function<void(Database&, int)> m_hook;
};

// The SQLite failures, on a destination prepared to refuse one step.
class MigrationFailureTest : public DatabaseTest {
protected:
    void SetUp() override {
        copyFixture("Strivon.mdb");
        // The legacy reader and a new destination base are prepared separately, so MigrerBase can
        // be called on a base the test has altered first.
        jet = std::make_unique<JetFile>(file("Strivon.mdb"));
        db = Database::open(file("dest.db"), true);
    }
    bool migrate() { return MigrerBase(*jet, *db, "Strivon", messages, progress); }

    std::unique_ptr<JetFile> jet;
    DatabasePtr db;
};

TEST_F(MigrationFailureTest, ATableThatCannotBeCreatedStopsTheCopyAndUndoesIt) {
    // A LIEU table made in advance makes the copy's own creation of LIEU fail.
    db->execute("CREATE TABLE LIEU(X)");
    EXPECT_FALSE(migrate());
    EXPECT_EQ(shown(),
              "Erreur de création de la table LIEU, Base : Strivon : table LIEU already exists\r\n"
              "SQL Command : CREATE TABLE LIEU(L_PRIMAIRE INTEGER PRIMARY KEY,L_LIEU TEXT)");
    // The tables created before LIEU are undone; only the test's own LIEU remains.
    EXPECT_EQ(rowsOf(*db, "SELECT name FROM sqlite_master"), QList<QStringList>{{"LIEU"}});
    EXPECT_FALSE(progress.open());
}

TEST_F(MigrationFailureTest, ARowThatCannotBeWrittenStopsTheCopy) {
    // Once the tables exist, no value may be as long as the first track.
    RefusingProgress refusing(*db, [](Database& d, int value) {
        // Value 0 arrives when STRIVON's rows begin, after the tables exist. From then on no value
        // may exceed 300 bytes, and the first track is longer than that.
        if (value == 0)
            sqlite3_limit(d.handle(), SQLITE_LIMIT_LENGTH, 300);
    });
    EXPECT_FALSE(MigrerBase(*jet, *db, "Strivon", messages, refusing));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_TRUE(messages.last().text.startsWith(
        "Erreur de mise à jour de la table STRIVON, Base : Strivon : string or blob too big\r\n"
        "SQL Command : INSERT INTO STRIVON(K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_KEY_SOUSLIEU,"
        "K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,K_COMMENT,K_DATE_PERF,K_DATE_ENREG,K_GPS,K_KEY_TYPE,"
        "K_WAYPOINT,K_CADMOY,K_CADMAX,K_FCMOY,K_FCMAX,K_KCAL) values ("))
        << messages.texts().toStdString();
    // The failure undoes the table creations too, so no table remains.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM sqlite_master").toInt(), 0);
}

TEST_F(MigrationFailureTest, TheFailingRowIsQuotedWithItsValues) {
    RefusingProgress refusing(*db, [](Database& d, int value) {
        // Value 3 occurs in more than one table. The check on the temp schema creates the trigger
        // only once, and the trigger then aborts the insert of key 3.
        if (value == 3 && d.scalar("SELECT COUNT(*) FROM sqlite_temp_master").toInt() == 0)
            d.execute("CREATE TEMP TRIGGER refus BEFORE INSERT ON main.STRIVON WHEN "
                      "NEW.K_PRIMAIRE = 3 BEGIN SELECT RAISE(ABORT, 'refusé'); END");
    });
    EXPECT_FALSE(MigrerBase(*jet, *db, "Strivon", messages, refusing));
    // The message quotes the failing row in full, with texts in single quotes and the vitmax as
    // 0.0.
    EXPECT_EQ(shown(),
              "Erreur de mise à jour de la table STRIVON, Base : Strivon : refusé\r\n"
              "SQL Command : INSERT INTO STRIVON(K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_KEY_SOUSLIEU,"
              "K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,K_COMMENT,K_DATE_PERF,K_DATE_ENREG,K_GPS,"
              "K_KEY_TYPE,K_WAYPOINT,K_CADMOY,K_CADMAX,K_FCMOY,K_FCMAX,K_KCAL) values "
              "(3,1,1,0,600,150,0.9,0.0,'','2010-01-02 03:04:05','','',2,'',0,0,150,181,0)");
    // Even on failure the panel gets its final -1.
    EXPECT_EQ(refusing.values().back(), -1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM main.sqlite_master").toInt(), 0);
    // No statement is left prepared on the connection after the failure.
    EXPECT_EQ(sqlite3_next_stmt(db->handle(), nullptr), nullptr) << "the INSERT is released";
}

// A SQLite authorizer that refuses only inserts into VERSION; for SQLITE_INSERT the first name
// argument is the table.
int denyVersionInsert(void*, int action, const char* table, const char*, const char*, const char*) {
    return action == SQLITE_INSERT && table && QByteArray(table) == "VERSION" ? SQLITE_DENY
                                                                              : SQLITE_OK;
}
// Refuses only the creation of the VERSION table, whose name is the first name argument for
// SQLITE_CREATE_TABLE.
int denyVersionTable(void*, int action, const char* table, const char*, const char*, const char*) {
    return action == SQLITE_CREATE_TABLE && table && QByteArray(table) == "VERSION" ? SQLITE_DENY
                                                                                    : SQLITE_OK;
}

TEST_F(MigrationFailureTest, TheVersionTableFailuresHaveTheirOwnMessages) {
    sqlite3_set_authorizer(db->handle(), denyVersionTable, nullptr);
    EXPECT_FALSE(migrate());
    EXPECT_EQ(shown(), "Erreur de création de la table version, Base : Strivon : not "
                       "authorized\r\nSQL Command : CREATE TABLE VERSION(V_VERSION "
                       "INTEGER)");

    messages.clear();
    // The first failure undid every table, so the same base can be migrated again with the insert
    // refused instead.
    sqlite3_set_authorizer(db->handle(), denyVersionInsert, nullptr);
    EXPECT_FALSE(migrate());
    EXPECT_EQ(shown(), "Erreur de mise à jour de la table version, Base : Strivon : not "
                       "authorized\r\nSQL Command : INSERT INTO VERSION(V_VERSION) "
                       "VALUES(1)");
    // After either refusal, no table is left in the destination.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM sqlite_master").toInt(), 0);
}
} // namespace
