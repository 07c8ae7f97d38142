/*
 * Checks the shared helpers with worked values: counting and picking fields of separator lists,
 * doubling apostrophes for SQL, distance on a sphere of diameter 12 734 000 m, and formatting
 * coordinates, times, distances and speeds. Coordinates are whole hundred-thousandths of a degree,
 * as FormatCoord(4512345) = "45.12345" shows.
 */
#include "common/gx_lib.h"

#include <gtest/gtest.h>

#include <cmath>

// A final separator adds no field, but a lone ";" still counts as one empty field.
TEST(ListTexts, CountFieldsWithAndWithoutFinalSeparator) {
    EXPECT_EQ(NombreChamps(u""), 0);
    EXPECT_EQ(NombreChamps(u"Base"), 1);
    EXPECT_EQ(NombreChamps(u"Base;"), 1);
    EXPECT_EQ(NombreChamps(u"Base;Velo;"), 2);
    EXPECT_EQ(NombreChamps(u"Base;Velo"), 2);
    EXPECT_EQ(NombreChamps(u";"), 1);
}

// Fields are numbered from 1. Index 0 and indices past the end give an empty text. With ',' as
// separator, ';' becomes part of a field.
TEST(ListTexts, NthFieldIsEmptyWhenMissing) {
    EXPECT_EQ(Champ(u"Base;Velo;", 1), "Base");
    EXPECT_EQ(Champ(u"Base;Velo;", 2), "Velo");
    EXPECT_EQ(Champ(u"Base;Velo;", 3), "");
    EXPECT_EQ(Champ(u"Base;Velo", 2), "Velo");
    EXPECT_EQ(Champ(u"Base;Velo", 0), "");
    EXPECT_EQ(Champ(u"a,b;c,d;", 2, ','), "b;c");
}

TEST(SqlQuote, DoublesApostrophes) {
    EXPECT_EQ(SQLQuote("l'Alpe d'Huez"), "l''Alpe d''Huez");
    EXPECT_EQ(SQLQuote("sans"), "sans");
}

TEST(CalcDistance, OneDegreeOfLatitudeOnTheModelEarth) {
    // 12 734 000 / 2 x pi / 180 metres for one degree along a meridian.
    EXPECT_NEAR(CalcDistance(0, 0, 4500000, 4600000), 12734000.0 / 2 * M_PI / 180, 1e-6);
    EXPECT_EQ(CalcDistance(123, 123, 4500000, 4500000), 0.0);
    // Antipodes: half the circumference, no NaN from rounding.
    EXPECT_NEAR(CalcDistance(0, 18000000, 0, 0), 12734000.0 / 2 * M_PI, 1e-3);
}

TEST(FormatCoord, PointAndFiveDecimalsWhateverTheLocale) {
    EXPECT_EQ(FormatCoord(4512345), "45.12345");
    EXPECT_EQ(FormatCoord(-341880), "-3.41880");
    EXPECT_EQ(FormatCoord(-5), "-0.00005");
    EXPECT_EQ(FormatCoord(0), "0.00000");
    EXPECT_EQ(FormatCoord(-18000000), "-180.00000");
    // INT32_MIN, -2147483648, formats without overflow as -21474.83648.
    EXPECT_EQ(FormatCoord(INT32_MIN), "-21474.83648");
}

TEST(DisplayConversions, WorkedValuesInTheFrenchLocale) {
    // The argument is in tenths of a second: 12345 is 1234.5 s, that is 20 min 34 s and 5 tenths.
    // Hours are not wrapped at 24, as 36000 × 123 + 7 giving 123 hours shows.
    EXPECT_EQ(FormatTemps(12345), "00:20:34 5'");
    EXPECT_EQ(FormatTemps(11856), "00:19:45 6'");
    EXPECT_EQ(FormatTemps(0), "00:00:00 0'");
    EXPECT_EQ(FormatTemps(36000 * 123 + 7), "123:00:00 7'");
    // Metres to kilometres with a French comma. 1000000 gives "1000 km", with no digit grouping
    // and no trailing decimals.
    EXPECT_EQ(FormatKm(12345), "12,345 km");
    EXPECT_EQ(FormatKm(1000000), "1000 km");
    EXPECT_EQ(FormatKm(0), "0 km");
    EXPECT_EQ(FormatMille(1852), "1,00 mille");
    EXPECT_EQ(FormatKmh(2100), "21 km/h");
    EXPECT_EQ(FormatKmh(2155), "21,55 km/h");
    EXPECT_EQ(FormatNoeud(1852), "10,00 nd");
    // 30.36 / 1.852 is 16.393…, which shows rounded as "16,39".
    EXPECT_EQ(FormatNoeudKmh(30.36), "16,39 nd");
    // A tiny negative value shows as "0,00", with no minus sign.
    EXPECT_EQ(FormatDeuxDecimales(-0.001), "0,00");
}
