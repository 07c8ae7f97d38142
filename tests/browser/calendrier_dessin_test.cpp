// The « Calendrier » picture: the weeks' lines and numbers, the marks of the
// outings in their type's colour, a click traced back to its outing, and the
// weeks' totals.
#include "browser/calendrier_dessin.h"
#include "controls/graphics.h"

#include <gtest/gtest.h>

namespace {
// Builds an outing from the five fields the test sets; the rest keep their defaults.
SortieRecord sortieDuDessin(int64_t cle, const char* date, int64_t temps, int64_t distance,
                            int32_t couleur) {
    SortieRecord s;
    s.cle = cle;
    s.date = date;
    s.temps = temps;
    s.distance = distance;
    s.couleur = couleur;
    return s;
}

TEST(CalendrierDessin, WeeksMarksAndTotalsOfDecember) {
    const std::vector<SortieRecord> sorties{
        sortieDuDessin(1, "2024-12-31 18:00:00", 100, 1000, 0x0000ff),  // red
        sortieDuDessin(2, "2025-01-02 08:00:00", 200, 2000, 0x00ff00),  // green, next month
        sortieDuDessin(3, "2024-12-31 07:00:00", 400, 4000, 0xff0000)}; // blue, earlier
    // Weeks of December 2024, computed from all three outings.
    const auto semaines = CalculeCalendrier(sorties, 2024, 12);
    const MiseEnPageCalendrier page = MiseEnPageMois(semaines, sorties, 2024, 12, false,
                                                     QSize(760, 420), MesurePolice(PoliceControles()));
    EXPECT_EQ(page.texteTitre, "décembre 2024");
    // Nine headers: the week column, seven days from Monday, then Total.
    ASSERT_EQ(page.entetes.size(), 9u);
    EXPECT_EQ(page.entetes[1].texte, "lun.");
    EXPECT_EQ(page.entetes[8].texte, "Total");
    // Six weeks run from Monday 25 November (S48) to the week of 2 January 2025 (S01), which makes
    // 42 day boxes.
    ASSERT_EQ(page.semaines.size(), 6u);
    EXPECT_EQ(page.semaines[0].texte, "S48");
    EXPECT_EQ(page.semaines[5].texte, "S01");
    ASSERT_EQ(page.cases.size(), 42u);
    EXPECT_FALSE(page.cases[0].duMois); // Monday the 25th of November
    EXPECT_EQ(page.cases[0].numero, "25");
    ASSERT_EQ(page.marques.size(), 3u);
    // Marks refer to outings by index; on the 31st the 07:00 outing (index 2) comes before the
    // 18:00 one and is drawn above it.
    EXPECT_EQ(page.marques[0].sortie, 2u); // the 31st: the morning's first
    EXPECT_EQ(page.marques[1].sortie, 0u);
    EXPECT_EQ(page.marques[0].texte, "4 km");
    EXPECT_LT(page.marques[0].rect.top(), page.marques[1].rect.top());
    // The third mark is the 2 January outing, in the grid's last week; a box without marks gives
    // no outing.
    EXPECT_EQ(SortieSous(page, page.marques[2].rect.center()), std::optional<size_t>(1));
    EXPECT_EQ(SortieSous(page, page.cases[0].rect.center()), std::nullopt);
    // The last week counts all three outings: 1 + 2 + 4 = 7 km.
    EXPECT_TRUE(page.totaux[5].texte.startsWith("3 sorties\n7 km\n")) << page.totaux[5].texte.toStdString();
    EXPECT_EQ(page.totaux[1].texte, "");

    // A scale of 2 doubles the picture, so the layout's points are doubled to find the drawn
    // pixels.
    const QImage image = ImageCalendrier(sorties, 2024, 12, false, QSize(760, 420), 2);
    EXPECT_EQ(image.size(), QSize(1520, 840));
    for (const MarqueCalendrier& m : page.marques)
        EXPECT_EQ(image.pixel(m.pastille.center() * 2), m.couleur);
    // When STRIVON_SHOTS names a folder, the picture is saved there as well.
    const QString dossierImages = qEnvironmentVariable("STRIVON_SHOTS");
    if (!dossierImages.isEmpty())
        image.save(dossierImages + "/calendrier.png");
}
} // namespace
