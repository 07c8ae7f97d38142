// The engine wrapper on real SQLite files: values in and out unchanged,
// fields described, failures as run-time errors, writes all or nothing.
#include "database_test_support.h"

#include <sqlite3.h>

namespace {
// The fixture opens engine.db with creation allowed and makes a table T. Its INTEGER PRIMARY KEY K
// numbers rows in insertion order, so "ORDER BY K" reads rows back in the order they were written.
class EngineTest : public DatabaseTest {
protected:
    void SetUp() override {
        db = Database::open(file("engine.db"), true);
        db->execute("CREATE TABLE T(K INTEGER PRIMARY KEY, N INTEGER, R REAL, S TEXT)");
    }
    DatabasePtr db;
};

// Without the create flag, opening must fail with SQLite's own code and a French description. It
// must also leave no file behind.
TEST_F(EngineTest, OpeningAMissingFileWithoutCreateFailsWithSqliteCode) {
    try {
        Database::open(file("absent.db"));
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, SQLITE_CANTOPEN);
        EXPECT_EQ(e.description, "Impossible d'ouvrir le fichier de la base de données");
    }
    EXPECT_FALSE(QFile::exists(file("absent.db")));
}

// Each text is passed as a bound parameter and never placed in the SQL text. Quotes, ';', comment
// marks, LIKE wildcards and an embedded NUL therefore reach the column unchanged. The NUL case
// shows that the text's length is carried rather than found by a terminator. The 10000-character
// 'é' text covers long multi-byte values.
TEST_F(EngineTest, HostileTextsAreStoredAndReadBackUnchanged) {
    const QString nul = QString("a") + QChar(0) + QString("b");
    const QStringList texts{"L'Isle-d'Abeau",
                            "\"quoted\"",
                            "a;b",
                            "x' OR '1'='1",
                            "--",
                            "%_%",
                            "Robert'); DROP TABLE T;--",
                            nul,
                            QString(10000, QChar(u'é')),
                            QString()};
    for (const QString& text : texts)
        db->execute("INSERT INTO T(S) VALUES(?)", {text});
    Recordset rs = db->query("SELECT S FROM T ORDER BY K");
    for (const QString& text : texts) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(0).toString(), text);
        EXPECT_EQ(rs.text(0), text);
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T").toInt(), texts.size());
    // An empty text is a text, not NULL.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T WHERE S IS NULL").toInt(), 0);
}

TEST_F(EngineTest, FieldsGiveNameTypeAndValue) {
    // 5000000000 does not fit in 32 bits, so the binding must keep 64-bit integers. The second row
    // binds NULLs, plus the whole number 1523, into the REAL column R.
    db->execute("INSERT INTO T(N, R, S) VALUES(?, ?, ?)", {qint64(5000000000LL), 12.5, "x"});
    db->execute("INSERT INTO T(N, R, S) VALUES(?, ?, ?)", {QVariant(), 1523, QVariant()});
    Recordset rs = db->query("SELECT K, N, R, S AS NOM FROM T ORDER BY K");
    ASSERT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rs.fieldName(1), "N");
    EXPECT_EQ(rs.fieldName(3), "NOM");
    // fieldIndex finds the alias "NOM" when it is asked for "nom", so field lookup by name ignores
    // case.
    EXPECT_EQ(rs.fieldIndex("nom"), 3);
    EXPECT_EQ(rs.fieldType(1), Recordset::FieldType::Integer);
    EXPECT_EQ(rs.value(1).toLongLong(), 5000000000LL);
    EXPECT_EQ(rs.fieldType(2), Recordset::FieldType::Float);
    // text() gives SQLite's text form of a value: the real 12.5 becomes "12.5", and the real
    // stored for 1523 becomes "1523.0".
    EXPECT_EQ(rs.text(2), "12.5");
    EXPECT_EQ(rs.value("NOM").toString(), "x");
    rs.moveNext();
    EXPECT_TRUE(rs.isNull(1));
    EXPECT_FALSE(rs.value(1).isValid());
    EXPECT_EQ(rs.text(1), "");
    // A whole number in a REAL column is held as a real.
    EXPECT_EQ(rs.fieldType(2), Recordset::FieldType::Float);
    EXPECT_EQ(rs.text(2), "1523.0");
    EXPECT_EQ(rs.fieldType(2), Recordset::FieldType::Float) << "text() changed the type";
    // recordCount gives 2 while the cursor sits on the second row. Once past the last row, both
    // moving on and reading a value throw.
    EXPECT_EQ(rs.recordCount(), 2);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.moveNext(), RuntimeError);
    EXPECT_THROW(rs.value(0), RuntimeError);
}

// Index 1 is past the single column and throws. A name that no column has also throws, with number
// 3265.
TEST_F(EngineTest, UnknownFieldAndIndexAreErrors) {
    db->execute("INSERT INTO T(N) VALUES(1)");
    Recordset rs = db->query("SELECT N FROM T");
    EXPECT_THROW(rs.value(1), RuntimeError);
    try {
        rs.value("ABSENT");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, 3265);
    }
}

// A missing table is reported with SQLITE_ERROR and SQLite's own message, unchanged. Supplying too
// few or too many parameter values throws as well. The final count shows that no failed insert
// wrote a row.
TEST_F(EngineTest, RefusedStatementsCarrySqliteCodeAndMessage) {
    try {
        db->execute("INSERT INTO ABSENTE(X) VALUES(1)");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, SQLITE_ERROR);
        EXPECT_EQ(e.description, "no such table: ABSENTE");
    }
    // Too few or too many values for the statement's parameters.
    EXPECT_THROW(db->execute("INSERT INTO T(N) VALUES(?)"), RuntimeError);
    EXPECT_THROW(db->execute("INSERT INTO T(N) VALUES(?)", {1, 2}), RuntimeError);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T").toInt(), 0);
}

// UCASE upper-cases accented letters, so 'Vélo' and 'vélo' compare equal while 'velo', without the
// accent, does not. A NULL argument gives back NULL.
TEST_F(EngineTest, UcaseIsCaseBlindForAccentedLetters) {
    db->execute("INSERT INTO T(S) VALUES('Vélo')");
    EXPECT_EQ(db->scalar("SELECT UCASE(S) FROM T").toString(), "VÉLO");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T WHERE UCASE(S) = UCASE(?)", {"vélo"}).toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM T WHERE UCASE(S) = UCASE(?)", {"velo"}).toInt(), 0);
    EXPECT_FALSE(db->scalar("SELECT UCASE(NULL)").isValid());
}

// Under FRANCAIS, case and accents do not split the order: 'annecy' comes before 'Évian', and
// 'Évian' before 'L'Haÿ'. The first query picks the column by position 1, the second by name.
TEST_F(EngineTest, FrenchCollationOrdersTextsAndKeepsNumbers) {
    for (const char* lieu : {"Vienne", "paris", "L'Haÿ", "Évian", "Lyon", "annecy"})
        db->execute("INSERT INTO T(S) VALUES(?)", {QString::fromUtf8(lieu)});
    QStringList lieux;
    for (Recordset rs = db->query("SELECT S FROM T ORDER BY 1 COLLATE FRANCAIS ASC"); !rs.eof();
         rs.moveNext())
        lieux << rs.text(0);
    EXPECT_EQ(lieux, (QStringList{"annecy", "Évian", "L'Haÿ", "Lyon", "paris", "Vienne"}));
    EXPECT_EQ(db->scalar("SELECT S FROM T ORDER BY S COLLATE FRANCAIS DESC").toString(), "Vienne");
    // Numbers and NULL keep the engine's order beside texts.
    db->execute("CREATE TABLE M(V)");
    db->execute("INSERT INTO M(V) VALUES(10),(9),(NULL),('a'),(9.5)");
    QStringList ordre;
    for (Recordset rs = db->query("SELECT V FROM M ORDER BY 1 COLLATE FRANCAIS"); !rs.eof();
         rs.moveNext())
        ordre << rs.text(0);
    EXPECT_EQ(ordre, (QStringList{"", "9", "9.5", "10", "a"}));
}

// The insert into ABSENTE throws before commit() runs. The Transaction's destructor must then undo
// both the update and the first insert, leaving only 'avant'.
TEST_F(EngineTest, TransactionWithoutCommitLeavesNothing) {
    db->execute("INSERT INTO T(S) VALUES('avant')");
    try {
        Database::Transaction t(*db);
        db->execute("UPDATE T SET S = 'pendant'");
        db->execute("INSERT INTO T(S) VALUES('nouveau')");
        db->execute("INSERT INTO ABSENTE VALUES(1)"); // fails half way
        t.commit();
    } catch (const RuntimeError&) {
    }
    EXPECT_EQ(rowsOf(*db, "SELECT S FROM T"), QList<QStringList>{{"avant"}});

    {
        // The inner Transaction ends without commit and discards only its own insert. The outer
        // commit still keeps 'gardé', so a nested scope rolls back on its own.
        Database::Transaction outer(*db);
        db->execute("INSERT INTO T(S) VALUES('gardé')");
        {
            Database::Transaction inner(*db);
            db->execute("INSERT INTO T(S) VALUES('annulé')");
        }
        outer.commit();
    }
    EXPECT_EQ(rowsOf(*db, "SELECT S FROM T ORDER BY K"),
              (QList<QStringList>{{"avant"}, {"gardé"}}));
}

// query_only makes the connection refuse writes with SQLITE_READONLY. Capping max_page_count at
// the current page count makes the 100000-character insert fail with SQLITE_FULL. Neither refused
// write leaves a row, and the same connection keeps working afterwards.
TEST_F(EngineTest, FullAndReadOnlyDatabasesRefuseWritesCleanly) {
    db->execute("INSERT INTO T(S) VALUES('avant')");
    db->execute("PRAGMA query_only = 1");
    try {
        db->execute("INSERT INTO T(S) VALUES('x')");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, SQLITE_READONLY);
    }
    db->execute("PRAGMA query_only = 0");

    const int pages = db->scalar("PRAGMA page_count").toInt();
    db->execute("PRAGMA max_page_count = " + QString::number(pages));
    try {
        db->execute("INSERT INTO T(S) VALUES(?)", {QString(100000, 'x')});
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, SQLITE_FULL);
    }
    EXPECT_EQ(rowsOf(*db, "SELECT S FROM T"), QList<QStringList>{{"avant"}});
}

// Opening a file of 8192 'z' bytes succeeds, because SQLite reads the file header only when the
// first statement runs. That statement is where SQLITE_NOTADB appears.
TEST_F(EngineTest, NotADatabaseIsFoundOutByTheFirstStatement) {
    QFile garbage(file("garbage.db"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'z'));
    garbage.close();
    const DatabasePtr bad = Database::open(file("garbage.db"));
    try {
        bad->query("SELECT * FROM sqlite_master");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, SQLITE_NOTADB);
    }
}
} // namespace
