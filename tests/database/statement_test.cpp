// Prepared statements have one owner, which releases them on every path.
#include "database_test_support.h"

#include <sqlite3.h>

namespace {
// The UNIQUE column lets a second insert of the same value fail on purpose.
class StatementTest : public DatabaseTest {
protected:
    void SetUp() override {
        db = Database::open(file("s.db"), true);
        db->execute("CREATE TABLE T(X UNIQUE)");
    }
    // Statements of the connection not yet released.
    int pending() const {
        // sqlite3_next_stmt walks every statement of the connection that has not been finalized,
        // so n counts the statements still held.
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db->handle(), nullptr); s;
             s = sqlite3_next_stmt(db->handle(), s))
            ++n;
        return n;
    }
    DatabasePtr db;
};

TEST_F(StatementTest, EveryPathReleasesTheStatement) {
    {
        const Statement s = db->prepare("SELECT 1");
        EXPECT_EQ(pending(), 1);
    }
    EXPECT_EQ(pending(), 0) << "end of scope";

    // One placeholder given two values throws, and no statement is left behind.
    EXPECT_THROW(db->prepare("SELECT ?", {1, 2}), RuntimeError);
    EXPECT_EQ(pending(), 0) << "wrong number of values";
    EXPECT_THROW(db->prepare("SELECT FROM"), RuntimeError);
    EXPECT_EQ(pending(), 0) << "refused text";

    db->execute("INSERT INTO T VALUES(1)");
    EXPECT_THROW(db->execute("INSERT INTO T VALUES(1)"), RuntimeError);
    EXPECT_EQ(pending(), 0) << "failed step";

    try {
        Statement s = db->prepare("SELECT X FROM T");
        EXPECT_TRUE(s.step());
        throw RuntimeError(5, "arrêt");
    } catch (const RuntimeError&) {
    }
    EXPECT_EQ(pending(), 0) << "exception through the owner's scope";

    {
        Statement a = db->prepare("SELECT 1");
        // After the move, a is empty and b holds the single statement. Assigning into b releases
        // the statement b held before.
        Statement b = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(pending(), 1);
        a = db->prepare("SELECT 2");
        EXPECT_EQ(pending(), 2);
        b = std::move(a); // b's first statement goes
        EXPECT_EQ(pending(), 1);
    }
    EXPECT_EQ(pending(), 0) << "moves";

    {
        // A query steps once on creation, so eof() is already known.
        const Recordset rs = db->query("SELECT X FROM T");
        EXPECT_FALSE(rs.eof());
        EXPECT_EQ(pending(), 1);
    }
    EXPECT_EQ(pending(), 0) << "result left before its end";
    {
        Recordset rs;
        // abs of the smallest 64-bit integer overflows on the first step, so query() throws and
        // its statement is released.
        EXPECT_THROW(rs = db->query("SELECT abs(-9223372036854775807 - 1)"), RuntimeError);
        EXPECT_EQ(pending(), 0) << "result that fails on its first step";
    }
}

TEST_F(StatementTest, RunsAgainWithItsValuesAndQuotesThem) {
    Statement insert = db->prepare("INSERT INTO T VALUES(?)");
    insert.bind(1, QStringLiteral("l'été"));
    EXPECT_FALSE(insert.step());
    // The expanded text doubles the quote. A limit of 10 keeps 10 characters and adds an ellipsis.
    EXPECT_EQ(insert.expandedSql(100), "INSERT INTO T VALUES('l''été')");
    EXPECT_EQ(insert.expandedSql(10), "INSERT INT…");
    // reset keeps the bound value, so the same insert fails with SQLite code 19 and SQLite's own
    // message.
    insert.reset();
    try {
        insert.step(); // the same value again
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, 19);
        EXPECT_EQ(e.description, "UNIQUE constraint failed: T.X");
    }
    insert.reset();
    insert.bind(1, 7);
    EXPECT_FALSE(insert.step());
    EXPECT_EQ(rowsOf(*db, "SELECT X FROM T"), (QList<QStringList>{{"l'été"}, {"7"}}));
}
} // namespace
