// The positions of stored tracks as a map of many tracks reads them: the
// track text's bytes read in place exactly as LireTexteGPS reads the text,
// and the tracks of the keys asked for handed over one at a time from a real
// file.
#include "database_test_support.h"

#include "database/stored_track.h"
#include "database/track_text.h"

#include <string>

namespace {
// What LireTexteGPS makes of the same bytes: the positions, or none.
std::optional<std::vector<PositionGPS>> positionsDeReference(const std::string& octets) {
    try {
        const GpsTable t = LireTexteGPS(QString::fromUtf8(octets.data(), qsizetype(octets.size())));
        std::vector<PositionGPS> p;
        for (int i = 1; i <= t.rows(); ++i)
            p.push_back({t.value(1, i), t.value(2, i)});
        return p;
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

TEST(PositionsGPS, TheBytesReadAsTheTextReads) {
    struct Cas {
        std::string texte;
        std::optional<std::vector<PositionGPS>> attendu;
    };
    using P = std::vector<PositionGPS>;
    const Cas cas[] = {
        {"", P{}},
        {"4579108,-341880,12;", P{{4579108, -341880}}},
        {"1,2,3;4,5,6;", P{{1, 2}, {4, 5}}},
        {"1,2;", P{{1, 2}}},             // no altitude
        {"1,2", P{{1, 2}}},              // no final ";"
        {"1,2,;", P{{1, 2}}},            // a final "," ends the last field
        {" 1 ,\t-2 , +3 ;", P{{1, -2}}}, // blanks and signs
        {"1,2,3,x,y;", P{{1, 2}}},       // fields after the third ignored
        {"2147483647,-2147483648,0;", P{{2147483647, -2147483647 - 1}}},
        {"1,2,,;", std::nullopt}, // an empty altitude
        {"1,2,z;", std::nullopt}, // an altitude that is no number
        {"1;", std::nullopt},     // one field
        {";", std::nullopt},      // an empty element
        {"1,2;;", std::nullopt},
        {"1,,3;", std::nullopt},
        {"2147483648,0;", std::nullopt},    // beyond 32 bits
        {"1,2,99999999999;", std::nullopt}, // the altitude too
        {"+,2;", std::nullopt},             // a sign alone
        {std::string("1,2\0;", 5), std::nullopt},
        // Beyond ASCII: a no-break space around a number reads; a letter does not.
        {"\xC2\xA0"
         "1,2;",
         P{{1, 2}}},
        {"1,2\xC3\xA9;", std::nullopt},
        {"1,2,3,\xE2;4,5;", P{{1, 2}, {4, 5}}}, // a broken byte in an ignored field
    };
    for (const Cas& c : cas) {
        std::vector<PositionGPS> lues{{9, 9}};
        const bool ok = LirePositionsGPS(c.texte, lues);
        EXPECT_EQ(ok, c.attendu.has_value()) << c.texte;
        EXPECT_EQ(lues, c.attendu.value_or(P{})) << c.texte;
        EXPECT_EQ(c.attendu, positionsDeReference(c.texte))
            << "the table above is LireTexteGPS's: " << c.texte;
    }
}

class StoredPositionsTest : public DatabaseTest {
protected:
    void SetUp() override {
        db = openBase();
        const QString sql = "INSERT INTO STRIVON(K_PRIMAIRE, K_GPS) VALUES(?, ?)";
        db->execute(sql, {1, "1,1,0;"});
        db->execute(sql, {2, "20,21,5;22,23,6;"});
        db->execute(sql, {4, "1,x;"});     // damaged
        db->execute(sql, {5, QVariant()}); // none
        db->execute(sql, {7, "70,71;"});
        db->execute(sql, {9, "90,91;"});
    }
    DatabasePtr db;
};

TEST_F(StoredPositionsTest, TheTracksOfTheKeysAskedForOneAtATime) {
    std::vector<std::pair<int64_t, std::vector<PositionGPS>>> vus;
    ParcourtPositions(*db, {2, 4, 5, 7, 8}, [&](int64_t cle, const std::vector<PositionGPS>& p) {
        vus.emplace_back(cle, p);
    });
    using P = std::vector<PositionGPS>;
    ASSERT_EQ(vus.size(), 4u) << "key 8 has no row; 1 and 9 were not asked for";
    EXPECT_EQ(vus[0], std::pair(int64_t(2), P{{20, 21}, {22, 23}}));
    EXPECT_EQ(vus[1], std::pair(int64_t(4), P{}));
    EXPECT_EQ(vus[2], std::pair(int64_t(5), P{}));
    EXPECT_EQ(vus[3], std::pair(int64_t(7), P{{70, 71}}));

    int appels = 0;
    ParcourtPositions(*db, {}, [&](int64_t, const std::vector<PositionGPS>&) { ++appels; });
    EXPECT_EQ(appels, 0);
}
} // namespace
