/*
 * Tests the shared value types: IntTable's addressing by column and row from 1 and how it grows,
 * the zeroed state of a new Performance, Currency's rounding of halves to even and its plain
 * decimal printing, the storage and display forms of DateHeure values, and VitesseMoyenne's
 * average speed. Each test builds its own values and checks the results, with no shared fixture
 * and no required order.
 */
#include "common/currency.h"
#include "common/date_time.h"
#include "common/int_table.h"
#include "common/performance.h"

#include <gtest/gtest.h>

// Columns and rows both start at 1. A new table has its column count but no rows, and a cell never
// set reads 0, as (5,1) shows after setRows(2).
TEST(IntTable, AddressedByColumnAndRowFromOne) {
    IntTable t(5);
    EXPECT_EQ(t.columns(), 5);
    EXPECT_EQ(t.rows(), 0);
    t.setRows(2);
    t.setValue(5, 2, 42);
    t.setValue(1, 1, -7);
    EXPECT_EQ(t.value(5, 2), 42);
    EXPECT_EQ(t.value(1, 1), -7);
    EXPECT_EQ(t.value(5, 1), 0);
    // addRow returns the new row count: the table had two rows, so it returns 3.
    EXPECT_EQ(t.addRow(), 3);
    EXPECT_EQ(t.value(5, 2), 42) << "growing keeps the values";
    EXPECT_EQ(t.columns(), 5);
}

TEST(IntTable, OutOfRangeRaisesIndexError) {
    IntTable t(4);
    t.setRows(1);
    // Each pair steps one past an edge: column 0 and column 5 on a 4-column table, row 0 and row 2
    // on a 1-row table.
    for (auto [c, r] : {std::pair{0, 1}, {5, 1}, {1, 0}, {1, 2}}) {
        try {
            (void)t.value(c, r);
            FAIL() << c << "," << r;
        } catch (const RuntimeError& e) {
            // Every out-of-range read must throw RuntimeError carrying number 9; a returned value
            // fails the case.
            EXPECT_EQ(e.number, 9);
        }
    }
}

// A default Performance holds zeros, an invalid date, a zero Currency and an empty names list. Its
// two tables have fixed widths of 4 and 5 columns and no rows.
TEST(Performance, CreatedZeroed) {
    const Performance p;
    EXPECT_EQ(p.Primaire, 0);
    EXPECT_FALSE(p.DatePerf.isValid());
    EXPECT_EQ(p.VitMoy, Currency());
    EXPECT_EQ(p.tabGPS.columns(), 4);
    EXPECT_EQ(p.tabGPS.rows(), 0);
    EXPECT_EQ(p.tabWP.columns(), 5);
    EXPECT_TRUE(p.NomsWP.isEmpty());
}

TEST(Currency, RoundsHalvesToEvenAndPrintsPlainDecimals) {
    EXPECT_EQ(Currency::fromDouble(12.5).toPlainString(), "12.5");
    EXPECT_EQ(Currency::fromDouble(30.3644).rounded(2).toPlainString(), "30.36");
    // Raw values count ten-thousandths, as fromRaw(-5) printing -0.0005 shows, so rounding to 2
    // places works on hundreds of raw. 150 and 250 are both exact halves and go to the even 200,
    // while 251 is past the half and goes to 300.
    EXPECT_EQ(Currency::fromRaw(150).rounded(2).raw(), 200);  // 0.015 -> 0.02
    EXPECT_EQ(Currency::fromRaw(250).rounded(2).raw(), 200);  // 0.025 -> 0.02
    // Negative halves also go to the even neighbour: -0.015 becomes -0.02.
    EXPECT_EQ(Currency::fromRaw(-150).rounded(2).raw(), -200);
    EXPECT_EQ(Currency::fromRaw(251).rounded(2).raw(), 300);
    // Whole values print with no decimal point, and trailing zeros are dropped, as 12.5 shows.
    EXPECT_EQ(Currency::fromInt(2100).toPlainString(), "2100");
    EXPECT_EQ(Currency::fromRaw(-5).toPlainString(), "-0.0005");
    EXPECT_EQ(Currency().toPlainString(), "0");
}

TEST(DateTime, WallClockTimesSurviveDaylightSavingGaps) {
    // 02:30 on the night the clocks go forward in Paris does not exist as a
    // local time, but a watch may well have recorded it.
    const QDateTime dt = DateHeure(2012, 3, 25, 2, 30, 0);
    ASSERT_TRUE(dt.isValid());
    // The storage form is yyyy-MM-dd HH:mm:ss, and reading it back gives the same value even
    // inside the gap.
    EXPECT_EQ(DateStockage(dt), "2012-03-25 02:30:00");
    EXPECT_EQ(LireDateStockage("2012-03-25 02:30:00"), dt);
    // Impossible dates are invalid: month 13, 29 February in a non-leap year, a stored string
    // without its time, and 30 February.
    EXPECT_FALSE(DateHeure(2012, 13, 1, 0, 0, 0).isValid());
    EXPECT_FALSE(DateHeure(2011, 2, 29, 0, 0, 0).isValid());
    EXPECT_FALSE(LireDateStockage("2012-03-25").isValid());
    EXPECT_FALSE(LireDateStockage("2012-02-30 00:00:00").isValid());
}

TEST(DateTime, ShownInRegionalShortDateAndLongTime) {
    EXPECT_EQ(DateAffichage(DateHeure(2012, 5, 7, 8, 3, 9)), "07/05/2012 08:03:09");
}

// The arguments are metres and tenths of a second: 10000 / 11856 * 36 = 30.364 km/h, which rounds
// to 30.36.
TEST(VitesseMoyenne, DistanceOverDurationTimes36RoundedToHundredths) {
    EXPECT_EQ(VitesseMoyenne(10000, 11856).toPlainString(), "30.36"); // 30.364...
    EXPECT_EQ(VitesseMoyenne(10000, 36000), Currency::fromInt(10));
    // 1070 / 600 * 36 = 64.2 exactly, which is raw 642000.
    EXPECT_EQ(VitesseMoyenne(1070, 600), Currency::fromRaw(642000));
    // 5000 / 11856 * 36 = 15.1822, which rounds to 15.18, that is raw 151800.
    EXPECT_EQ(VitesseMoyenne(5000, 11856), Currency::fromRaw(151800)); // 15.1822...
    // 1 m in 8 tenths: 4.5 km/h exactly; 1 m in 288 tenths: 0.125 -> 0.12.
    EXPECT_EQ(VitesseMoyenne(1, 288), Currency::fromRaw(1200));
    // A zero or negative duration gives a zero speed instead of a division.
    EXPECT_EQ(VitesseMoyenne(5000, 0), Currency());
    EXPECT_EQ(VitesseMoyenne(5000, -10), Currency());
}
