// The month of the « Calendrier » and the curves of « Année contre année »:
// ISO weeks across the year's end, leap years, the 31st of December and a
// year without outings.
#include "listing/calendrier.h"

#include <gtest/gtest.h>

namespace {
// Fills only the fields these tests read: the key, the date text, the time, the distance and the
// climb.
SortieRecord sortieDuCalendrier(int64_t cle, const char* date, int64_t temps, int64_t distance,
                                int64_t montee = 0) {
    SortieRecord s;
    s.cle = cle;
    s.date = date;
    s.temps = temps;
    s.distance = distance;
    s.montee = montee;
    return s;
}

// Weeks run from Monday to Sunday and carry their ISO numbers, and the days marked duMois add up
// to the month's length. December 2024 starts on a Sunday, so its first week begins on Monday 25
// November, and its sixth week is week 1 of 2025. A month of 13 gives no weeks.
TEST(Calendrier, WeeksOfTheMonthMondayFirstWithIsoNumbers) {
    struct Cas {
        int annee, mois;
        std::vector<int> numeros;
        QDate premierLundi;
    };
    for (const Cas& c : std::vector<Cas>{
             {2024, 12, {48, 49, 50, 51, 52, 1}, QDate(2024, 11, 25)}, // Sunday 1st, week 1 of 2025
             {2021, 2, {5, 6, 7, 8}, QDate(2021, 2, 1)},               // exactly four weeks
             {2024, 2, {5, 6, 7, 8, 9}, QDate(2024, 1, 29)},           // leap: the 29th, week 9
             {2021, 1, {53, 1, 2, 3, 4}, QDate(2020, 12, 28)},         // 2020's week 53
         }) {
        const auto semaines = CalculeCalendrier({}, c.annee, c.mois);
        std::vector<int> numeros;
        for (const SemaineCalendrier& s : semaines)
            numeros.push_back(s.numero);
        EXPECT_EQ(numeros, c.numeros) << c.annee << "-" << c.mois;
        ASSERT_FALSE(semaines.empty());
        EXPECT_EQ(semaines[0].jours[0].jour, c.premierLundi);
        EXPECT_EQ(semaines.back().jours[6].jour.dayOfWeek(), 7);
        int duMois = 0;
        for (const SemaineCalendrier& s : semaines)
            for (const JourCalendrier& j : s.jours)
                duMois += j.duMois ? 1 : 0;
        EXPECT_EQ(duMois, QDate(c.annee, c.mois, 1).daysInMonth());
    }
    EXPECT_TRUE(CalculeCalendrier({}, 2024, 13).empty());
}

// Days list outings as indices into the input, in time order, so on the 31st index 2 (07:00) comes
// before index 0 (18:00). The last week also counts the outing of 2 January, giving 1000+2000+4000
// = 7000 and 700. The undated outing is ignored, and Monday 9 December holds index 5.
TEST(Calendrier, OutingsOnTheirDaysAndWholeWeeksTotals) {
    const std::vector<SortieRecord> sorties{
        sortieDuCalendrier(1, "2024-12-31 18:00:00", 100, 1000),
        sortieDuCalendrier(2, "2025-01-02 08:00:00", 200, 2000), // same ISO week, next month
        sortieDuCalendrier(3, "2024-12-31 07:00:00", 400, 4000), // earlier that day
        sortieDuCalendrier(4, "2024-11-30 10:00:00", 800, 8000), // Saturday of the first week
        sortieDuCalendrier(5, "date?", 1600, 16000),
        sortieDuCalendrier(6, "2024-12-09 10:00:00", 3200, 32000)};
    const auto semaines = CalculeCalendrier(sorties, 2024, 12);
    ASSERT_EQ(semaines.size(), 6u);
    const SemaineCalendrier& fin = semaines[5];
    EXPECT_EQ(fin.jours[1].jour, QDate(2024, 12, 31));
    EXPECT_EQ(fin.jours[1].sorties, (std::vector<size_t>{2, 0}));
    EXPECT_EQ(fin.jours[3].sorties, std::vector<size_t>{1});
    EXPECT_FALSE(fin.jours[3].duMois);
    EXPECT_EQ(fin.total.sorties, 3);
    EXPECT_EQ(fin.total.distance, 7000);
    EXPECT_EQ(fin.total.temps, 700);
    EXPECT_EQ(semaines[0].jours[5].sorties, std::vector<size_t>{3});
    EXPECT_EQ(semaines[0].total.distance, 8000);
    EXPECT_EQ(semaines[2].jours[0].sorties, std::vector<size_t>{5});
    EXPECT_EQ(semaines[1].total.sorties, 0);
}

// There is one curve for each year from the first dated year to the last, including 2023 with no
// outings. Index 0 is the 1st of January, and a leap year has 366 entries with the 29th of
// February at 59 (4000+16000 = 20000). The total of 2024 adds 8000 on the 31st to reach 28000.
// Time gives 40+160+80 = 280 and climb 50+25 = 75. Undated outings alone give no curve.
TEST(AnneeContreAnnee, CumulsByDayOfYearOneCurvePerYear) {
    const std::vector<SortieRecord> sorties{
        sortieDuCalendrier(1, "2022-01-01 09:00:00", 10, 1000, 5),
        sortieDuCalendrier(2, "2022-12-31 09:00:00", 20, 2000, 0),
        sortieDuCalendrier(3, "2024-02-29 09:00:00", 40, 4000, 50),
        sortieDuCalendrier(4, "2024-12-31 23:59:59", 80, 8000, 0),
        sortieDuCalendrier(5, "2024-02-29 18:00:00", 160, 16000, 25),
        sortieDuCalendrier(6, "sans date", 320, 32000, 0)};
    const auto courbes = CumulsParAnnee(sorties, MesureCumul::Distance);
    ASSERT_EQ(courbes.size(), 3u);
    EXPECT_EQ(courbes[0].annee, 2022);
    EXPECT_EQ(courbes[0].cumuls.size(), 365u);
    EXPECT_EQ(courbes[0].cumuls[0], 1000);
    EXPECT_EQ(courbes[0].cumuls[363], 1000);
    EXPECT_EQ(courbes[0].total(), 3000); // the 31st of December counts in its year
    EXPECT_EQ(courbes[1].annee, 2023);   // no outing: flat at 0
    EXPECT_EQ(courbes[1].cumuls, std::vector<int64_t>(365, 0));
    EXPECT_EQ(courbes[2].cumuls.size(), 366u); // leap year
    EXPECT_EQ(courbes[2].cumuls[58], 0);       // the 28th of February
    EXPECT_EQ(courbes[2].cumuls[59], 20000);   // the 29th, both outings
    EXPECT_EQ(courbes[2].cumuls[364], 20000);
    EXPECT_EQ(courbes[2].total(), 28000);
    EXPECT_EQ(CumulsParAnnee(sorties, MesureCumul::Temps)[2].total(), 280);
    EXPECT_EQ(CumulsParAnnee(sorties, MesureCumul::Montee)[2].total(), 75);
    EXPECT_TRUE(CumulsParAnnee({sorties[5]}, MesureCumul::Distance).empty());
}
} // namespace
