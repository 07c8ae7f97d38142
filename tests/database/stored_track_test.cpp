// The stored track of a performance read and rewritten on a real file.
#include "database_test_support.h"

#include "database/stored_track.h"

namespace {
// Row 3 holds full texts, and row 4 holds NULL in both track columns.
class StoredTrackTest : public DatabaseTest {
protected:
    void SetUp() override {
        db = openBase();
        db->execute("INSERT INTO STRIVON(K_PRIMAIRE, K_GPS, K_WAYPOINT, K_DATE_PERF) "
                    "VALUES(3, '4579108,-341880,12;', '1,2,5,,007;', '2024-05-01 08:00:00')");
        db->execute("INSERT INTO STRIVON(K_PRIMAIRE, K_GPS, K_WAYPOINT) VALUES(4, NULL, NULL)");
    }
    DatabasePtr db;
};

TEST_F(StoredTrackTest, ReadsTheTextsOfTheRowOfTheKeyOnly) {
    const std::optional<TraceStockee> t = LitTraceStockee(*db, 3);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->gps, "4579108,-341880,12;");
    EXPECT_EQ(t->waypoints, "1,2,5,,007;");
    EXPECT_EQ(t->datePerf, "2024-05-01 08:00:00");

    // NULL columns come back as empty strings in a present result; keys with no row give no
    // result.
    const std::optional<TraceStockee> vide = LitTraceStockee(*db, 4);
    ASSERT_TRUE(vide);
    EXPECT_TRUE(vide->gps.isEmpty());
    EXPECT_TRUE(vide->waypoints.isEmpty());

    EXPECT_FALSE(LitTraceStockee(*db, 5));
    EXPECT_FALSE(LitTraceStockee(*db, 0));
}

TEST_F(StoredTrackTest, RewritesTheTrackOfOneRowAndTellsAMissingKey) {
    // A text with a quote goes in as a value, never as SQL.
    EXPECT_TRUE(EcritTexteGPS(*db, 4, "1,2,3;' OR 1=1 --"));
    EXPECT_EQ(LitTraceStockee(*db, 4)->gps, "1,2,3;' OR 1=1 --");
    EXPECT_EQ(LitTraceStockee(*db, 3)->gps, "4579108,-341880,12;");

    // Key 9 has no row, so the call returns false and inserts nothing: the count stays 2.
    EXPECT_FALSE(EcritTexteGPS(*db, 9, "1,2,3;"));
    EXPECT_EQ(rowOf(*db, "SELECT COUNT(*) FROM STRIVON").value(0), "2");
}
} // namespace
