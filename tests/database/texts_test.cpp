// The stored track and waypoint texts: the writers' forms, the readers'
// tolerance, and the edits that rewrite the waypoint text.
#include "database_test_support.h"

#include "database/track_text.h"
#include "database/waypoint_text.h"

namespace {
// Builds a GpsTable with the given number of columns. Each triple fills columns 1 to 3 of a new
// row, and any further columns keep the table's default. Columns are 1-based.
GpsTable points(std::initializer_list<std::array<int32_t, 3>> rows, int columns = 4) {
    GpsTable t(columns);
    for (const auto& r : rows) {
        const int i = t.addRow();
        for (int c = 0; c < 3; ++c)
            t.setValue(c + 1, i, r[size_t(c)]);
    }
    return t;
}

// TexteGPS writes each row as its first three values joined by commas, with a ";" after each row.
// An empty table gives an empty text, and negative values keep their minus sign.
TEST(TexteGPS, WritesEveryPointEndedBySemicolon) {
    EXPECT_EQ(TexteGPS(points({{4512345, 550000, 210}, {4512350, 550010, 212}})),
              "4512345,550000,210;4512350,550010,212;");
    EXPECT_EQ(TexteGPS(GpsTable(4)), "");
    EXPECT_EQ(TexteGPS(points({{-4512345, -1, -3}})), "-4512345,-1,-3;");
    // Columns after the altitude (a 500/700 track) are never stored.
    GpsTable nine = points({{1, 2, 3}}, 9);
    // Column 7 of row 1 is set only so that the check below can show it does not appear in the
    // text.
    nine.setValue(7, 1, 77);
    EXPECT_EQ(TexteGPS(nine), "1,2,3;");
}

// With the second argument true, rows 1, 3, 5 and so on are written. Seven rows give four
// elements, and six rows give three, so the last row is kept only when the count is odd. Only
// column 1 is set, so the other fields show the default 0.
TEST(TexteGPS, HalvingKeepsEveryOtherPointFromTheFirst) {
    GpsTable seven(4);
    for (int i = 1; i <= 7; ++i)
        seven.setValue(1, seven.addRow(), i);
    EXPECT_EQ(TexteGPS(seven, true), "1,0,0;3,0,0;5,0,0;7,0,0;");
    // Drops the seventh row, making the row count even.
    seven.setRows(6);
    EXPECT_EQ(TexteGPS(seven, true), "1,0,0;3,0,0;5,0,0;");
}

// The reader always returns four columns. A two-field element gets altitude 0, a fourth field
// ("7,8,9,10") is dropped, and column 4 stays 0 in every row.
TEST(LireTexteGPS, ReadsTheWrittenFormAndTwoFieldElements) {
    const GpsTable t = LireTexteGPS(u"4512345,550000,210;4512345,550000;-1,-2,-3;7,8,9,10;");
    ASSERT_EQ(t.columns(), 4);
    ASSERT_EQ(t.rows(), 4);
    const std::vector<std::array<int32_t, 4>> expected{
        {4512345, 550000, 210, 0}, {4512345, 550000, 0, 0}, {-1, -2, -3, 0}, {7, 8, 9, 0}};
    for (int i = 1; i <= 4; ++i)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(t.value(c, i), expected[size_t(i - 1)][size_t(c - 1)]) << i << "," << c;
    // An empty text gives a table with no rows.
    EXPECT_EQ(LireTexteGPS(u"").rows(), 0);
    // A missing final ";" still ends the last element; a final "," opens no field.
    EXPECT_EQ(LireTexteGPS(u"1,2,3;4,5,6").value(3, 2), 6);
    // Both checks rely on an empty field after the last comma reading as 0.
    EXPECT_EQ(LireTexteGPS(u"1,2,;").value(3, 1), 0);
}

// A round trip over 1000 rows, with negative longitudes and altitudes from -10 to 39, must give
// back an equal table. The extremes of int32_t must also survive the written text.
TEST(LireTexteGPS, WrittenTextsReadBackUnchanged) {
    GpsTable t(4);
    for (int i = 0; i < 1000; ++i) {
        const int row = t.addRow();
        t.setValue(1, row, 4500000 + i * 37 - 20000);
        t.setValue(2, row, -341880 + i * 13);
        t.setValue(3, row, (i % 50) - 10);
    }
    EXPECT_EQ(LireTexteGPS(TexteGPS(t)), t);
    GpsTable extremes = points({{INT32_MIN, INT32_MAX, 0}});
    EXPECT_EQ(LireTexteGPS(TexteGPS(extremes)), extremes);
}

// Each malformed text must throw RuntimeError with the listed number. A non-numeric field, an
// empty field, a one-field element, an empty element between ";;" and a decimal all give 13.
// Values beyond the int32_t range give 6.
TEST(LireTexteGPS, BadFieldsAreRunTimeErrors) {
    struct Case {
        const char16_t* text;
        int number;
    };
    for (const Case& c : {Case{u"1,2,x;", 13}, Case{u"1,,3;", 13}, Case{u"1;", 13},
                          Case{u"1,2,3;;4,5,6;", 13}, Case{u"1.5,2,3;", 13},
                          Case{u"1,2,2147483648;", 6}, Case{u"99999999999999999999,1;", 6}}) {
        try {
            LireTexteGPS(c.text);
            // Reached only when no exception was thrown; the message names the text that was
            // accepted.
            ADD_FAILURE() << QString::fromUtf16(c.text).toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, c.number) << QString::fromUtf16(c.text).toStdString();
        }
    }
}

// Two five-column waypoints, with 0 in column 4 of both rows.
WaypointTable waypoints() {
    WaypointTable t(5);
    for (const auto& r : {std::array<int32_t, 5>{4579108, -341880, 12, 0, 1},
                          std::array<int32_t, 5>{4579200, -341800, 255, 0, 7}}) {
        const int i = t.addRow();
        for (int c = 0; c < 5; ++c)
            t.setValue(c + 1, i, r[size_t(c)]);
    }
    return t;
}

// In both forms column 4 is written as an empty field (",,"). The Montre form adds a comma after
// the fifth field, which leaves an empty name before each ";".
TEST(TexteWayPoints, TheTwoWritersForms) {
    EXPECT_EQ(TexteWayPoints(waypoints()), "4579108,-341880,12,,1;4579200,-341800,255,,7;");
    EXPECT_EQ(TexteWayPointsMontre(waypoints()), "4579108,-341880,12,,1,;4579200,-341800,255,,7,;");
    EXPECT_EQ(TexteWayPoints(WaypointTable(5)), "");
}

// The reader accepts five fields, six with an empty name, and six with a name, in any mix. It
// keeps one name per row (empty when absent) and five columns, with column 4 read as 0.
TEST(LireTexteWayPoints, AcceptsTheThreeFormsAndNull) {
    WaypointTable t;
    QStringList names;
    LireTexteWayPoints(u"4579108,-341880,12,,1;4579200,-341800,0,,2,;4579150,-341850,7,,3,ABC;", t,
                       names);
    ASSERT_EQ(t.columns(), 5);
    ASSERT_EQ(t.rows(), 3);
    EXPECT_EQ(names, (QStringList{"", "", "ABC"}));
    EXPECT_EQ(t.value(1, 3), 4579150);
    EXPECT_EQ(t.value(2, 3), -341850);
    EXPECT_EQ(t.value(3, 3), 7);
    EXPECT_EQ(t.value(4, 3), 0);
    EXPECT_EQ(t.value(5, 3), 3);
    // Leading zeros of a number typed from a list ("007") read as the number.
    LireTexteWayPoints(u"1,2,3,,007;", t, names);
    EXPECT_EQ(t.value(5, 1), 7);

    // A null view leaves both the table and the names empty, so each read replaces the earlier
    // contents.
    LireTexteWayPoints(QStringView(), t, names);
    EXPECT_EQ(t.rows(), 0);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_THROW(LireTexteWayPoints(u"1,2,x,,1;", t, names), RuntimeError);
}

// Places the longitude third and the latitude fourth. The number stays text, so "007" is written
// as typed.
LigneWayPoint ligne(const QString& lat, const QString& lon, const QString& value = "0",
                    const QString& number = "007") {
    return {number, QString(), lon, lat, value};
}

// Presence compares the first two fields as texts. AjouteWayPoint writes "lat,lon,value,,number;"
// and keeps "007" without stripping its zeros. A null text gives only the new element.
TEST(WayPointEdits, AppendTestsPresenceByCoordinateTexts) {
    const QString text = "4579108,-341880,12,,1;";
    EXPECT_TRUE(WayPointPresent(text, "4579108", "-341880"));
    EXPECT_FALSE(WayPointPresent(text, "4579108", "-341881"));
    EXPECT_FALSE(WayPointPresent(u"", "4579108", "-341880"));
    EXPECT_EQ(AjouteWayPoint(text, ligne("4579108", "-341881", "5")),
              "4579108,-341880,12,,1;4579108,-341881,5,,007;");
    EXPECT_EQ(AjouteWayPoint(QString(), ligne("1", "2")), "1,2,0,,007;");
    // A stored text that lost its last ";" still gets a separate element.
    EXPECT_EQ(AjouteWayPoint("1,2,0,,1", ligne("3", "4")), "1,2,0,,1;3,4,0,,007;");
}

// Both elements whose first two fields are "1,2" go, whether they have five fields or six.
// Removing the only element gives "", and a text with no match comes back unchanged.
TEST(WayPointEdits, RemoveDropsEveryMatchingElement) {
    const QString text = "1,2,0,,1;3,4,0,,2,Pont;1,2,5,,3,;";
    EXPECT_EQ(SupprimeWayPoint(text, "1", "2"), "3,4,0,,2,Pont;");
    EXPECT_EQ(SupprimeWayPoint(u"1,2,0,,1;", "1", "2"), "");
    EXPECT_EQ(SupprimeWayPoint(text, "9", "9"), text);
}

// Every matching element is rewritten with six fields and the new name, while the others keep
// their form. An empty name leaves a trailing comma ("2,;").
TEST(WayPointEdits, RenameRewritesFieldsOneToFiveAndTheName) {
    const QString text = "1,2,0,,1;3,4,0,,2,Pont;1,2,5,,3,Vieux;";
    EXPECT_EQ(RenommeWayPoint(text, "1", "2", "Col"), "1,2,0,,1,Col;3,4,0,,2,Pont;1,2,5,,3,Col;");
    EXPECT_EQ(RenommeWayPoint(text, "3", "4", ""), "1,2,0,,1;3,4,0,,2,;1,2,5,,3,Vieux;");
}

// A name with a comma, semicolon or apostrophe is refused with exactly one warning. Accepted
// names, including the empty one, record no message.
TEST(WayPointEdits, NamesThatWouldBreakTheTextAreRefused) {
    MessagesRecorder messages;
    for (const char* name : {"a,b", "a;b", "L'Alpe"}) {
        messages.clear();
        EXPECT_FALSE(ControleNomWayPoint(QString::fromUtf8(name), messages));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        EXPECT_EQ(messages.last().text,
                  "Le nom d'un WayPoint ne peut contenir ni virgule, ni point-virgule, ni "
                  "apostrophe");
    }
    messages.clear();
    EXPECT_TRUE(ControleNomWayPoint("Sommet", messages));
    EXPECT_TRUE(ControleNomWayPoint("", messages));
    EXPECT_TRUE(messages.empty());
}
} // namespace
