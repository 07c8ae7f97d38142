// The records' computation: values and their rounding, ties, years, groups
// per sport, and the climb read from the stored tracks of a real base.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "database/gestion_db.h"
#include "database/main_list.h"
#include "listing/grid_data.h"
#include "listing/main_list_columns.h"
#include "listing/records.h"
#include "listing/records_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Only key, sport, date, time and distance are set; the other fields keep their defaults.
SortieRecord sortieDeRecord(int64_t cle, const char* sport, const char* date, int64_t temps,
                            int64_t distance) {
    SortieRecord s;
    s.cle = cle;
    s.sport = QString::fromUtf8(sport);
    s.date = date;
    s.temps = temps;
    s.distance = distance;
    return s;
}

// Speed is kept in hundredths of km/h and needs at least 3000 tenths of a second and 1000 m: 1000
// m in 300 s is 12 km/h, or 1200. 10005 m in one hour is 1000.5 hundredths, rounded up to 1001.
// 10004 m gives 1000, and a time of 0 gives 0.
TEST(Records, SpeedCountsFromOneKilometreAndFiveMinutesRoundedHalfUp) {
    struct Cas {
        int64_t temps, distance, centiemes;
    };
    for (const Cas& c : std::vector<Cas>{{3000, 1000, 1200},  // the minimum: 12.00 km/h
                                         {2999, 1000, 0},     // under 5 min
                                         {3000, 999, 0},      // under 1 km
                                         {36000, 10005, 1001}, // 10.005 → 10.01
                                         {36000, 10004, 1000},
                                         {0, 5000, 0}}) {
        const SortieRecord s = sortieDeRecord(1, "Vélo", "2024-01-01 00:00:00", c.temps, c.distance);
        EXPECT_EQ(ValeurRecord(GenreRecord::VitesseMoyenne, s), c.centiemes) << c.temps << " " << c.distance;
    }
    // Hundredths are shown with two decimals and a point, so 5 reads "0.05"; a distance is shown
    // as the whole number.
    EXPECT_EQ(TexteValeurRecord(GenreRecord::VitesseMoyenne, 1001), "10.01");
    EXPECT_EQ(TexteValeurRecord(GenreRecord::VitesseMoyenne, 5), "0.05");
    EXPECT_EQ(TexteValeurRecord(GenreRecord::Distance, 80000), "80000");
}

TEST(Records, TiesGoToTheEarliestOutingThenTheSmallerKey) {
    // The same speed written two ways: the exact ratio ties, the date decides.
    std::vector<SortieRecord> sorties{
        sortieDeRecord(9, "Vélo", "2024-05-01 10:00:00", 36000, 20000),
        sortieDeRecord(3, "Vélo", "2024-05-01 10:00:00", 18000, 10000),
        sortieDeRecord(2, "Vélo", "", 36000, 20000),                    // no date: last
        sortieDeRecord(7, "Vélo", "2024-04-30 23:59:59", 72000, 40000)}; // earliest
    // Each Record's sortie is an index into the vector passed in, so keys are read back through
    // it.
    const auto groupes = CalculeRecords(sorties, false);
    ASSERT_EQ(groupes.size(), 1u);
    std::map<GenreRecord, int64_t> cles;
    for (const Record& r : groupes[0].records)
        cles[r.genre] = sorties[r.sortie].cle;
    EXPECT_EQ(cles[GenreRecord::VitesseMoyenne], 7);
    EXPECT_EQ(cles[GenreRecord::Distance], 7);
    EXPECT_EQ(cles.count(GenreRecord::Montee), 0u); // no climb anywhere: no record
    // Without outing 7: the two on the same second, the smaller key.
    sorties.pop_back();
    const auto sans7 = CalculeRecords(sorties, false);
    // A group's records come in genre order, distance first and speed third, which the indices
    // here rely on.
    EXPECT_EQ(sorties[sans7[0].records[0].sortie].cle, 9); // distance 20000: 9 beats 2 (no date)
    EXPECT_EQ(sorties[sans7[0].records[2].sortie].cle, 3); // speed: 3 and 9 tie, 3 is smaller
}

TEST(Records, YearsAndSportsInFrenchOrder) {
    const std::vector<SortieRecord> sorties{
        sortieDeRecord(1, "Vélo", "2024-12-31 23:00:00", 100, 100),
        sortieDeRecord(2, "Équitation", "2025-01-01 00:30:00", 200, 200),
        sortieDeRecord(3, "Course", "2024-02-29 12:00:00", 300, 300),
        sortieDeRecord(4, "Vélo", "date?", 400, 400)};
    // Years come distinct and latest first; the entry with "date?" gives no year.
    EXPECT_EQ(AnneesDesSorties(sorties), (std::vector<int>{2025, 2024}));
    // Sports sort in French order, with Équitation between Course and Vélo.
    const auto parSport = CalculeRecords(sorties, true);
    ASSERT_EQ(parSport.size(), 3u);
    EXPECT_EQ(parSport[0].sport, "Course");
    EXPECT_EQ(parSport[1].sport, "Équitation");
    EXPECT_EQ(parSport[2].sport, "Vélo");
    EXPECT_EQ(sorties[parSport[2].records[0].sortie].cle, 4); // an undated outing counts for all years
    // In 2024, Équitation (2025) drops out, and Vélo's first record goes to outing 1 alone.
    const auto en2024 = CalculeRecords(sorties, true, 2024);
    ASSERT_EQ(en2024.size(), 2u);
    EXPECT_EQ(sorties[en2024[1].records[0].sortie].cle, 1); // an undated one in no single year
    EXPECT_TRUE(CalculeRecords(sorties, true, 2023).empty());
    EXPECT_TRUE(CalculeRecords({}, false).empty());
}

// Fills a real base with the fixture and loads it through the main list's grid. SortiesDeLaGrille
// turns the rows into outings, then LitMontees reads each stored track to fill the climb.
TEST(Records, TheGridsRowsAndTheirStoredTracksClimb) {
    // The file is removed first, so the base is created empty before the fixture's keys go in.
    QFile::remove(CheminBase(DossierDonnees(), "Records"));
    MessagesRecorder messages;
    ProgressRecorder progress;
    const DatabasePtr db = GestionDB("Records", DossierDonnees(), messages, progress);
    ASSERT_TRUE(db);
    RemplitBaseRecords(*db);
    GrilleDonnees g;
    AjouteColonnesListePrincipale(g, Reglages(), 1000);
    g.setRequete(RequetePrincipale(), RequeteListePrincipale());
    g.Charge(*db);
    std::vector<SortieRecord> sorties = SortiesDeLaGrille(g);
    ASSERT_EQ(sorties.size(), 6u);
    LitMontees(*db, sorties);
    std::map<int64_t, SortieRecord> parCle;
    for (const SortieRecord& s : sorties)
        parCle[s.cle] = s;
    EXPECT_EQ(parCle[1].montee, 24);
    EXPECT_EQ(parCle[4].montee, 10);
    EXPECT_EQ(parCle[2].montee, 0); // no track
    EXPECT_EQ(parCle[6].montee, 0); // a damaged one
    EXPECT_EQ(parCle[1].sport, "Vélo");
    EXPECT_EQ(parCle[2].lieu, "Annecy");
    EXPECT_EQ(parCle[1].fcMax, 170);
    EXPECT_EQ(parCle[1].kcal, 900);
    EXPECT_EQ(parCle[2].date, "2024-02-29 09:00:00");
    EXPECT_EQ(parCle[2].annee(), 2024);
    // Each outing keeps the grid row it came from, with rows counting from 1.
    EXPECT_GE(parCle[4].ligne, 1);
}
} // namespace
