// The Bilan's periods: ISO weeks at the ends of years, months, years, the
// span of periods between two days, and the stored day of a date text.
#include "common/bilan_periodes.h"

#include <gtest/gtest.h>

namespace {
QDate jour(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}
} // namespace

TEST(BilanPeriodes, IsoWeeksBelongToTheYearOfTheirThursday) {
    struct Cas {
        const char* jour;
        const char* lundi;
        const char* cle;
        const char* libelle;
    };
    // Worked by hand on a calendar: 2020 ends in week 53 (it starts on a
    // Wednesday and is a leap year), so do 2026 and the first days of 2027.
    const Cas cas[] = {
        {"2020-12-31", "2020-12-28", "2020-W53", "S53 2020"}, // Thursday
        {"2021-01-03", "2020-12-28", "2020-W53", "S53 2020"}, // Sunday of that week
        {"2021-01-04", "2021-01-04", "2021-W01", "S01 2021"}, // the next Monday
        {"2024-12-30", "2024-12-30", "2025-W01", "S01 2025"}, // Monday, week of 2025
        {"2025-01-05", "2024-12-30", "2025-W01", "S01 2025"},
        {"2023-01-01", "2022-12-26", "2022-W52", "S52 2022"}, // Sunday
        {"2024-03-20", "2024-03-18", "2024-W12", "S12 2024"},
        {"2027-01-01", "2026-12-28", "2026-W53", "S53 2026"}, // Friday
    };
    for (const Cas& c : cas) {
        const QDate debut = DebutPeriode(PeriodeBilan::Semaine, jour(c.jour));
        EXPECT_EQ(debut, jour(c.lundi)) << c.jour;
        EXPECT_EQ(ClePeriode(PeriodeBilan::Semaine, debut), c.cle) << c.jour;
        EXPECT_EQ(LibellePeriode(PeriodeBilan::Semaine, debut), c.libelle) << c.jour;
    }
}

TEST(BilanPeriodes, MonthsAndYearsWithFrenchLabels) {
    const QDate mars = DebutPeriode(PeriodeBilan::Mois, jour("2024-03-31"));
    EXPECT_EQ(mars, jour("2024-03-01"));
    EXPECT_EQ(ClePeriode(PeriodeBilan::Mois, mars), "2024-03");
    EXPECT_EQ(LibellePeriode(PeriodeBilan::Mois, jour("2024-01-01")), "janv. 2024");
    EXPECT_EQ(LibellePeriode(PeriodeBilan::Mois, jour("2024-02-01")), "févr. 2024");
    EXPECT_EQ(LibellePeriode(PeriodeBilan::Mois, jour("2024-08-01")), "août 2024");
    const QDate an = DebutPeriode(PeriodeBilan::Annee, jour("2024-12-31"));
    EXPECT_EQ(an, jour("2024-01-01"));
    EXPECT_EQ(ClePeriode(PeriodeBilan::Annee, an), "2024");
    EXPECT_EQ(LibellePeriode(PeriodeBilan::Annee, an), "2024") << "no digit grouping";
}

TEST(BilanPeriodes, EveryPeriodOfTheSpanIsListed) {
    auto cles = [](PeriodeBilan d, const char* a, const char* b) {
        QStringList out;
        for (const QDate& p : PeriodesEntre(d, jour(a), jour(b))) {
            EXPECT_EQ(p, DebutPeriode(d, p));
            EXPECT_EQ(RangPeriode(d, jour(a), p), out.size());
            out << ClePeriode(d, p);
        }
        return out;
    };
    EXPECT_EQ(cles(PeriodeBilan::Semaine, "2020-12-31", "2021-01-11"),
              (QStringList{"2020-W53", "2021-W01", "2021-W02"}));
    EXPECT_EQ(cles(PeriodeBilan::Mois, "2023-11-30", "2024-02-01"),
              (QStringList{"2023-11", "2023-12", "2024-01", "2024-02"}));
    EXPECT_EQ(cles(PeriodeBilan::Annee, "2019-06-01", "2021-01-01"),
              (QStringList{"2019", "2020", "2021"}));
    EXPECT_EQ(cles(PeriodeBilan::Mois, "2024-05-07", "2024-05-07"), QStringList{"2024-05"});
    EXPECT_TRUE(cles(PeriodeBilan::Mois, "2024-05-07", "2024-04-07").isEmpty());
    EXPECT_TRUE(PeriodesEntre(PeriodeBilan::Mois, QDate(), jour("2024-04-07")).empty());
    // 2014-W02 to 2023-W52: 521 weeks (2015 and 2020 have 53).
    EXPECT_EQ(PeriodesEntre(PeriodeBilan::Semaine, jour("2014-01-06"), jour("2023-12-31")).size(),
              size_t(521));
}

TEST(BilanPeriodes, StoredDayOfADateText) {
    EXPECT_EQ(JourStocke("2024-03-05 23:59:59"), jour("2024-03-05"));
    EXPECT_EQ(JourStocke("2024-03-05T10:00:00"), jour("2024-03-05"));
    EXPECT_EQ(JourStocke("2024-03-05"), jour("2024-03-05"));
    for (const char* faux : {"", "2024-02-30 10:00:00", "05/03/2024 10:00:00", "2024-3-5",
                             "2024-03-05x", "abcd-ef-gh"})
        EXPECT_FALSE(JourStocke(QString::fromLatin1(faux)).isValid()) << faux;
}
