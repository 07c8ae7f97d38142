// The engine's common failures reach the user in French, with the engine's
// own number, in whatever message frame shows them.
#include "database_test_support.h"

#include <functional>

namespace {
// filled() makes a file whose table spans several pages, so a page limit can be hit or a page
// overwritten. thrown() hands back the RuntimeError that a step raises.
class EngineErrorTest : public DatabaseTest {
protected:
    // A database with a table of a few rows spread over several pages.
    DatabasePtr filled(const QString& name) {
        // Twenty rows of 1000 characters each, letters 'a' to 't' by i % 26, carry the data over
        // several pages.
        const DatabasePtr db = Database::open(file(name), true);
        db->execute("CREATE TABLE T(X)");
        for (int i = 0; i < 20; ++i)
            db->execute("INSERT INTO T VALUES(?)", {QString(1000, QLatin1Char('a' + i % 26))});
        return db;
    }

    // The error a step throws; a failure of the test when it throws none.
    static RuntimeError thrown(const std::function<void()>& step) {
        try {
            step();
        } catch (const RuntimeError& e) {
            return e;
        }
        // A step that throws nothing records a failure and returns an error numbered 0 with empty
        // text. The comparisons that follow then fail instead of reading an unset error.
        ADD_FAILURE() << "no error";
        return {0, {}};
    }
};

// Each case expects SQLite's primary result code for the situation named in its first field. Each
// code is paired with the French text the wrapper shows in place of SQLite's message.
TEST_F(EngineErrorTest, CommonFailuresAreDescribedInFrenchWithTheEngineNumber) {
    struct Case {
        const char* what;
        std::function<void()> step;
        int number;
        QString description;
    };
    const std::vector<Case> cases{
        {"write to a read-only database",
         [&] {
             const DatabasePtr db = filled("lecture.db");
             db->execute("PRAGMA query_only = 1");
             db->execute("INSERT INTO T VALUES(1)");
         },
         8, "Écriture impossible : la base de données est en lecture seule"},
        {"database full",
         [&] {
             const DatabasePtr db = filled("plein.db");
             const int pages = db->scalar("PRAGMA page_count").toInt();
             db->execute("PRAGMA max_page_count = " + QString::number(pages));
             db->execute("INSERT INTO T VALUES(?)", {QString(100000, QLatin1Char('z'))});
         },
         13, "La base de données ou le disque est plein"},
        {"held by another connection",
         [&] {
             const DatabasePtr db = filled("occupee.db");
             const DatabasePtr other = Database::open(file("occupee.db"));
             // BEGIN IMMEDIATE takes the write lock on the second connection. The first
             // connection's insert therefore gets the busy code.
             other->execute("BEGIN IMMEDIATE");
             db->execute("INSERT INTO T VALUES(1)");
         },
         5, "La base de données est occupée par un autre programme"},
        {"table in use by the same connection",
         [&] {
             const DatabasePtr db = filled("verrou.db");
             // The open Recordset keeps a statement pending on T. The same connection cannot drop
             // the table while it is being read, and gets the locked code.
             const Recordset reading = db->query("SELECT X FROM T");
             db->execute("DROP TABLE T");
         },
         6, "La base de données est verrouillée"},
        {"file that cannot be opened", [&] { Database::open(file("absente.db")); }, 14,
         "Impossible d'ouvrir le fichier de la base de données"},
        {"not a database",
         [&] {
             QFile f(file("texte.db"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, 'x'));
             f.close();
             // Opening the file succeeds; only the first statement reads the header and fails.
             Database::open(file("texte.db"))->scalar("SELECT COUNT(*) FROM sqlite_master");
         },
         26, "Le fichier n'est pas une base de données"},
        {"damaged file",
         [&] {
             // Writing at offset pageSize leaves page 1, with the header and schema, readable. The
             // count therefore reports a damaged file rather than a non-database.
             const int pageSize = filled("abimee.db")->scalar("PRAGMA page_size").toInt();
             // The table's first page becomes garbage.
             QFile f(file("abimee.db"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(pageSize);
             f.write(QByteArray(pageSize, '\xff'));
             f.close();
             Database::open(file("abimee.db"))->scalar("SELECT COUNT(*) FROM T");
         },
         11, "Le fichier de la base de données est endommagé"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RuntimeError e = thrown(c.step);
        EXPECT_EQ(e.number, c.number);
        EXPECT_EQ(e.description, c.description);
    }
}

// A code with no French text keeps SQLite's number and SQLite's message as they are.
TEST_F(EngineErrorTest, OtherFailuresKeepTheEngineText) {
    const DatabasePtr db = filled("autre.db");
    const RuntimeError e = thrown([&] { db->execute("SELECT * FROM ABSENTE"); });
    EXPECT_EQ(e.number, 1);
    EXPECT_EQ(e.description, "no such table: ABSENTE");
}

TEST_F(EngineErrorTest, TheFrenchTextReachesTheMessages) {
    // An SQLite heading over pages that are not a database's: the check at
    // open gives the engine's result in French.
    QFile f(file("StrivonX.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The 16 bytes are SQLite's header string with its terminating zero, followed by pages that do
    // not hold a database. GestionDB must put the engine's French text inside its own damaged-file
    // message.
    f.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, 'x'));
    f.close();
    EXPECT_FALSE(GestionDB("X", folder(), messages, progress));
    EXPECT_TRUE(shown().startsWith("La base « X » est endommagée : la vérification n'a pas pu lire "
                                   "le fichier (Le fichier n'est pas une base de données).\n"))
        << shown().toStdString();
}
} // namespace
