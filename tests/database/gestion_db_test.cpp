// Opening a database by name: base names, creation with the schema, opening
// an existing file as it is, and every failure as the ERR-004.001 message.
#include "database_test_support.h"

#include "database/main_list.h"
#include "database/schema.h"

#include <sqlite3.h>

namespace {
// This is the shared tail of every ERR-004.001 message. Each test appends the number after "ligne"
// and the closing parenthesis.
const QString words = " dans la fonction GestionDB du Module modGestionDB (ligne ";

// Only the exact name "Base" maps to the bare "Strivon". Every other name, including case variants
// of "Base", is appended to "Strivon". CheminBase adds "/" and ".db", and CheminBaseJet adds "/"
// and ".mdb".
TEST(NomBase, BaseAloneIsTheDefaultFileAndCaseMatters) {
    EXPECT_EQ(NomBase("Base"), "Strivon");
    EXPECT_EQ(NomBase("base"), "Strivonbase");
    EXPECT_EQ(NomBase("BASE"), "StrivonBASE");
    EXPECT_EQ(NomBase("Velo"), "StrivonVelo");
    EXPECT_EQ(CheminBase("/d", "Base"), "/d/Strivon.db");
    EXPECT_EQ(CheminBaseJet("/d", "Velo"), "/d/StrivonVelo.mdb");
}

class GestionDBTest : public DatabaseTest {};

// A missing file is created with exactly the listed schema rows and one VERSION row holding 1. No
// other file appears in the folder, and no progress is reported.
TEST_F(GestionDBTest, CreatesAMissingDatabaseWithExactlyTheSchemaStatements) {
    const DatabasePtr db = openBase();
    ASSERT_TRUE(db);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(progress.values().empty()) << "no migration, no wait panel";
    EXPECT_TRUE(QFile::exists(file("Strivon.db")));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Strivon.db"});

    // These are the rows of sqlite_master in rowid order, that is, in creation order. The stored
    // SQL is compared character for character, so any change to the schema text, spacing included,
    // breaks this test.
    const QList<QStringList> expected{
        {"STRIVON",
         "CREATE TABLE STRIVON(K_PRIMAIRE INTEGER PRIMARY KEY,K_KEY_SPORT INTEGER,K_KEY_LIEU "
         "INTEGER,K_KEY_SOUSLIEU INTEGER,K_TEMPS INTEGER,K_DISTANCE INTEGER,K_VITMOY REAL,K_VITMAX "
         "REAL,K_COMMENT TEXT,K_DATE_PERF TEXT,K_DATE_ENREG TEXT,K_GPS TEXT,K_KEY_TYPE "
         "INTEGER,K_WAYPOINT TEXT,K_CADMOY INTEGER,K_CADMAX INTEGER,K_FCMOY INTEGER,K_FCMAX "
         "INTEGER,K_KCAL INTEGER)"},
        {"SPORT", "CREATE TABLE SPORT(P_PRIMAIRE INTEGER PRIMARY KEY,P_SPORT TEXT)"},
        {"LIEU", "CREATE TABLE LIEU(L_PRIMAIRE INTEGER PRIMARY KEY,L_LIEU TEXT)"},
        {"SOUS_LIEU",
         "CREATE TABLE SOUS_LIEU(S_PRIMAIRE INTEGER PRIMARY KEY,S_KEY_LIEU INTEGER,S_LIEU TEXT)"},
        {"TYPE", "CREATE TABLE TYPE(T_PRIMAIRE INTEGER PRIMARY KEY,T_TYPE TEXT,T_COULEUR INTEGER)"},
        {"VERSION", "CREATE TABLE VERSION(V_VERSION INTEGER)"},
        {"STRIVON_LISTE",
         "CREATE INDEX STRIVON_LISTE ON STRIVON(K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,"
         "K_KEY_SOUSLIEU,K_KEY_TYPE,K_DATE_PERF,K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,K_COMMENT,"
         "K_CADMOY,K_CADMAX,K_FCMOY,K_FCMAX,K_KCAL)"},
    };
    EXPECT_EQ(rowsOf(*db, "SELECT name, sql FROM sqlite_master ORDER BY rowid"), expected);
    EXPECT_EQ(rowsOf(*db, "SELECT V_VERSION FROM VERSION"), QList<QStringList>{{"1"}});
}

TEST_F(GestionDBTest, OtherNamesGetTheirOwnFileAndAnExistingFileIsOpenedAsItIs) {
    // db.reset() drops the first connection before reopening. The second openBase must reuse
    // Strivonbase.db with its row intact, and must never create Strivon.db.
    DatabasePtr db = openBase("base");
    ASSERT_TRUE(db);
    EXPECT_TRUE(QFile::exists(file("Strivonbase.db")));
    db->execute("INSERT INTO SPORT(P_SPORT) VALUES('Vélo')");
    db.reset();

    db = openBase("base");
    ASSERT_TRUE(db);
    EXPECT_EQ(rowsOf(*db, "SELECT P_SPORT FROM SPORT"), QList<QStringList>{{"Vélo"}});
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM VERSION").toInt(), 1);
    EXPECT_FALSE(QFile::exists(file("Strivon.db")));
}

// A copy made by the Windows version: its own statements, values as literals.
// Its tables and rows stay as they are; the one thing added is the list's
// index, which that version's own engine keeps up to date as well.
TEST_F(GestionDBTest, ADatabaseMadeByTheWindowsVersionOpensUnchanged) {
    // The file is built with the raw SQLite API, so it holds inline values with doubled quotes and
    // no index.
    const QByteArray path = QFile::encodeName(file("StrivonVelo.db"));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &raw), SQLITE_OK);
    const char* script =
        "CREATE TABLE STRIVON(K_PRIMAIRE INTEGER PRIMARY KEY,K_KEY_SPORT INTEGER,K_KEY_LIEU "
        "INTEGER,K_KEY_SOUSLIEU INTEGER,K_TEMPS INTEGER,K_DISTANCE INTEGER,K_VITMOY REAL,K_VITMAX "
        "REAL,K_COMMENT TEXT,K_DATE_PERF TEXT,K_DATE_ENREG TEXT,K_GPS TEXT,K_KEY_TYPE "
        "INTEGER,K_WAYPOINT TEXT,K_CADMOY INTEGER,K_CADMAX INTEGER,K_FCMOY INTEGER,K_FCMAX "
        "INTEGER,K_KCAL INTEGER);"
        "INSERT INTO STRIVON(K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_KEY_SOUSLIEU,K_TEMPS,K_DISTANCE,"
        "K_VITMOY,K_VITMAX,K_COMMENT,K_DATE_PERF,K_DATE_ENREG,K_GPS,K_KEY_TYPE,K_WAYPOINT,K_CADMOY,"
        "K_CADMAX,K_FCMOY,K_FCMAX,K_KCAL) values (7,1,1,0,600,150,12.5,1523,'L''été','2010-01-02 "
        "03:04:05','','1,2,3;',0,'',0,0,150,181,0);"
        "CREATE TABLE SPORT(P_PRIMAIRE INTEGER PRIMARY KEY,P_SPORT TEXT);"
        "INSERT INTO SPORT(P_PRIMAIRE,P_SPORT) values (1,'Vélo');"
        "CREATE TABLE LIEU(L_PRIMAIRE INTEGER PRIMARY KEY,L_LIEU TEXT);"
        "INSERT INTO LIEU(L_PRIMAIRE,L_LIEU) values (1,'L''Isle');"
        "CREATE TABLE SOUS_LIEU(S_PRIMAIRE INTEGER PRIMARY KEY,S_KEY_LIEU INTEGER,S_LIEU TEXT);"
        "CREATE TABLE TYPE(T_PRIMAIRE INTEGER PRIMARY KEY,T_TYPE TEXT,T_COULEUR INTEGER);"
        "CREATE TABLE VERSION(V_VERSION INTEGER);"
        "INSERT INTO VERSION(V_VERSION) VALUES(1);";
    // sqlite3_exec runs the whole ';'-separated script in one call.
    ASSERT_EQ(sqlite3_exec(raw, script, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    const QStringList tables{"STRIVON", "SPORT", "LIEU", "SOUS_LIEU", "TYPE", "VERSION"};
    // contenu takes a snapshot of every sqlite_master row followed by every row of each table, all
    // as text. Two opens of the file can then be compared as a whole.
    const auto contenu = [&](Database& base) {
        QList<QStringList> lignes = rowsOf(base, "SELECT type, name, sql FROM sqlite_master");
        for (const QString& table : tables)
            lignes += rowsOf(base, "SELECT * FROM " + table);
        return lignes;
    };
    // The snapshot is taken through a plain Database::open, before GestionDB has touched the file.
    QList<QStringList> avant = contenu(*Database::open(file("StrivonVelo.db")));

    const DatabasePtr db = openBase("Velo");
    ASSERT_TRUE(db);
    // RequetePrincipale resolves sport and place key 1 to 'Vélo' and 'L'Isle'. Keys with no
    // matching row come back as NULL fields. K_VITMAX, stored as 1523 in a REAL column, reads back
    // as "1523.0".
    EXPECT_EQ(rowOf(*db, RequetePrincipale()),
              (QStringList{"7", "Vélo", "L'Isle", "<NULL>", "<NULL>", "<NULL>",
                           "2010-01-02 03:04:05", "600", "150", "12.5", "1523.0", "L'été", "1,2,3;",
                           "", "0", "0", "150", "181", "0"}));
    // The only change expected is the list index, inserted right after the six table rows. Its
    // expected SQL is built from CreateIndexListe(), so this check follows any change to that
    // statement.
    avant.insert(tables.size(), {"index", "STRIVON_LISTE", CreateIndexListe().remove(" IF NOT EXISTS")});
    EXPECT_EQ(contenu(*db), avant);
}

// endommagee builds the three-line damaged-file message. It names the base, gives the reason, and
// names the folder's sauvegardes subfolder.
TEST_F(GestionDBTest, FailuresShowTheModuleMessageAndGiveNoDatabase) {
    // A file that fails the check at open is reported as damaged, never opened.
    const auto endommagee = [&](const QString& raison) {
        return "La base « X » est endommagée : " + raison +
               ".\nElle n'a pas été ouverte et n'a pas été modifiée.\nAucune sauvegarde saine "
               "n'a été trouvée dans " +
               folder() + "/sauvegardes.";
    };
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        QString message;
    };
    // Each maker leaves StrivonX.db in one bad state: 4096 'x' bytes, the full schema with an
    // empty VERSION table, a STRIVON table lacking most columns, or a zero-length file. The empty
    // VERSION table is not reported as damage; it gives an ERR-004.001 message numbered 3021.
    const std::vector<Case> cases{
        {"not an SQLite file",
         [](const QString& path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(4096, 'x'));
         },
         endommagee("ce n'est pas un fichier de base de données SQLite")},
        {"no VERSION row",
         [](const QString& path) {
             const DatabasePtr db = Database::open(path, true);
             for (const char* sql :
                  {"CREATE TABLE STRIVON(K_PRIMAIRE INTEGER PRIMARY KEY,K_KEY_SPORT "
                   "INTEGER,K_KEY_LIEU INTEGER,K_KEY_SOUSLIEU INTEGER,K_TEMPS INTEGER,K_DISTANCE "
                   "INTEGER,K_VITMOY REAL,K_VITMAX REAL,K_COMMENT TEXT,K_DATE_PERF "
                   "TEXT,K_DATE_ENREG TEXT,K_GPS TEXT,K_KEY_TYPE INTEGER,K_WAYPOINT TEXT,K_CADMOY "
                   "INTEGER,K_CADMAX INTEGER,K_FCMOY INTEGER,K_FCMAX INTEGER,K_KCAL INTEGER)",
                   "CREATE TABLE SPORT(P_PRIMAIRE INTEGER PRIMARY KEY,P_SPORT TEXT)",
                   "CREATE TABLE LIEU(L_PRIMAIRE INTEGER PRIMARY KEY,L_LIEU TEXT)",
                   "CREATE TABLE SOUS_LIEU(S_PRIMAIRE INTEGER PRIMARY KEY,S_KEY_LIEU "
                   "INTEGER,S_LIEU TEXT)",
                   "CREATE TABLE TYPE(T_PRIMAIRE INTEGER PRIMARY KEY,T_TYPE TEXT,T_COULEUR "
                   "INTEGER)",
                   "CREATE TABLE VERSION(V_VERSION INTEGER)"})
                 db->execute(QString::fromLatin1(sql));
         },
         "ERR-004.001 (3021) Aucun enregistrement en cours" + words + "60)"},
        {"tables that do not match",
         [](const QString& path) {
             const DatabasePtr db = Database::open(path, true);
             db->execute("CREATE TABLE STRIVON(K_PRIMAIRE INTEGER PRIMARY KEY, K_GPS TEXT)");
         },
         endommagee("ce n'est pas une base de Strivon 300 (no such column: K_KEY_SPORT)")},
        {"an empty file",
         [](const QString& path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
         },
         endommagee("le fichier est vide")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old file is removed so each maker starts from nothing. Messages are cleared so
        // exactly one critical message is counted for each case.
        QFile::remove(file("StrivonX.db"));
        c.make(file("StrivonX.db"));
        messages.clear();
        EXPECT_FALSE(GestionDB("X", folder(), messages, progress));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
        EXPECT_EQ(messages.last().text, c.message);
    }
}

// The name is refused before anything is made, so the folder stays empty, subfolders included.
TEST_F(GestionDBTest, ANameCannotLeadOutOfTheDataFolder) {
    EXPECT_FALSE(GestionDB("/../../evil", folder(), messages, progress));
    EXPECT_EQ(messages.last().text,
              "ERR-004.001 (52) Nom ou numéro de fichier incorrect" + words + "10)");
    EXPECT_TRUE(
        QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(GestionDBTest, AFolderThatCannotHoldTheFileLeavesNothing) {
    // The target folder does not exist and is not created. Opening fails with code 14, and nothing
    // is left in the test folder.
    EXPECT_FALSE(GestionDB("Base", file("absent/dossier"), messages, progress));
    EXPECT_EQ(messages.last().text,
              "ERR-004.001 (14) Impossible d'ouvrir le fichier de la base de données" + words +
                  "30)");
    EXPECT_TRUE(QDir(folder()).isEmpty());
}

TEST_F(GestionDBTest, ADatabaseLockedByAnotherProgramIsReportedNotWaitedForever) {
    // openBase creates Strivon.db first. A second connection then holds an exclusive transaction
    // with a pending write, so GestionDB reports the busy code 5 and returns no database. The
    // ROLLBACK at the end releases the lock.
    ASSERT_TRUE(openBase());
    const DatabasePtr other = Database::open(file("Strivon.db"));
    other->execute("BEGIN EXCLUSIVE");
    other->execute("INSERT INTO SPORT(P_SPORT) VALUES('x')");
    EXPECT_FALSE(GestionDB("Base", folder(), messages, progress));
    EXPECT_EQ(messages.last().text,
              "ERR-004.001 (5) La base de données est occupée par un autre programme" + words +
                  "50)");
    other->execute("ROLLBACK");
}
} // namespace
