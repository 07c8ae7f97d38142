// The Bilan: sums per period (and sport) over the main list's rows, its
// table and totals line against the main list's totals band, the chart's
// layout in pixels and as drawn, and the status line's texts.
#include "browser/bilan_graphique.h"
#include "browser/bilan_tableau.h"
#include "browser/gx_bilan.h"
#include "browser/gx_grid.h"
#include "browser_fixture.h"
#include "controls/graphics.h"
#include "database/main_list.h"
#include "listing/bilan_sommes.h"
#include "listing/main_list_columns.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// One main-list row given as texts; liste writes each field into the column the Bilan reads it
// from.
struct Perf {
    const char* sport;
    const char* date;
    const char* temps;    // tenths of a second, "" for NULL
    const char* distance; // metres
    const char* kcal;
};

// The main list's columns holding these rows, as a load would leave them.
GrilleDonnees liste(std::initializer_list<Perf> perfs, bool nautique = false) {
    // The grid gets the main list's real columns, so formats and totals are those of the main
    // list; nautique switches the distance unit in the settings.
    GrilleDonnees g;
    Reglages r;
    r.UniteNautique = nautique;
    AjouteColonnesListePrincipale(g, r, 1000);
    int cle = 0;
    for (const Perf& p : perfs) {
        QStringList c;
        // Each row has 19 empty cells, so index 18 exists; cells not set below stay empty.
        for (int i = 0; i < 19; ++i)
            c << QString();
        // Column 0 gets a distinct key per row, counting from 1.
        c[0] = QString::number(++cle);
        c[1] = QString::fromUtf8(p.sport);
        // Date in column 6, time in 7, distance in 8 and calories in 18; the totals test compares
        // the main list's columns 7, 8 and 18 with the Bilan's.
        c[6] = QString::fromLatin1(p.date);
        c[7] = QString::fromLatin1(p.temps);
        c[8] = QString::fromLatin1(p.distance);
        c[18] = QString::fromLatin1(p.kcal);
        g.AddItem(c);
    }
    return g;
}

// January: a ride (1 h, 30 km, 600 kcal) and a run without calories (30 min,
// 10 km); nothing in February and March; April: a ride without time.
GrilleDonnees troisMois() {
    // January adds up to 2 outings, 36000 + 18000 = 54000 tenths (1 h 30), 40000 m and 600 kcal,
    // because the run's empty calories count as 0; April's empty time also counts as 0.
    return liste({{"Vélo", "2024-01-15 08:00:00", "36000", "30000", "600"},
                  {"Course", "2024-01-20 18:30:00", "18000", "10000", ""},
                  {"Vélo", "2024-04-02 09:00:00", "", "20000", "300"}});
}

// Checks the four sums of one SommeBilan and labels any failure with quoi.
void attendSomme(const SommeBilan& s, int sorties, int64_t temps, int64_t distance, int64_t kcal,
                 const char* quoi) {
    EXPECT_EQ(s.sorties, sorties) << quoi;
    EXPECT_EQ(s.temps, temps) << quoi;
    EXPECT_EQ(s.distance, distance) << quoi;
    EXPECT_EQ(s.kcal, kcal) << quoi;
}

// Text sizes of a fixed-width font, so that the layout is known by hand.
MesureTexte fixe() {
    // Each character is 6 pixels wide and lines are 12 high, so "40 km" measures 5 × 6 = 30
    // pixels.
    return {[](const QString& t) { return 6 * int(t.size()); }, 12};
}
} // namespace

TEST(BilanSommes, MonthsOverTheSpanEmptyOnesAtZeroNullsAsZero) {
    // The periods run from the first dated month to the last one, so February and March are
    // present with zero sums: January to April makes 4 periods.
    const Bilan b = CalculeBilan(troisMois(), PeriodeBilan::Mois, false);
    ASSERT_EQ(b.periodes.size(), size_t(4));
    EXPECT_EQ(ClePeriode(b.decoupage, b.periodes[0]), "2024-01");
    EXPECT_EQ(ClePeriode(b.decoupage, b.periodes[3]), "2024-04");
    attendSomme(b.periode(0), 2, 54000, 40000, 600, "janvier");
    attendSomme(b.periode(1), 0, 0, 0, 0, "février");
    attendSomme(b.periode(2), 0, 0, 0, 0, "mars");
    attendSomme(b.periode(3), 1, 0, 20000, 300, "avril");
    attendSomme(b.total, 3, 54000, 60000, 900, "total");
    // 40000 m in 54000 tenths, that is 40 km in 1.5 h, gives 26.67 km/h.
    EXPECT_NEAR(b.periode(0).vitesseMoyenne(), 40.0 / 1.5, 1e-9); // 40 km in 1 h 30
    EXPECT_EQ(b.periode(3).vitesseMoyenne(), 0.0) << "no time, no speed";
    // Without the split by sport there is one table line per period.
    EXPECT_EQ(LignesTableau(b).size(), size_t(4));

    // By year, the same three rows fall into a single period that equals the total.
    const Bilan an = CalculeBilan(troisMois(), PeriodeBilan::Annee, false);
    ASSERT_EQ(an.periodes.size(), size_t(1));
    attendSomme(an.periode(0), 3, 54000, 60000, 900, "2024");
}

TEST(BilanSommes, BySportInAlphabeticalOrder) {
    // With the split by sport, sommes is indexed first by period and then by the sport's place in
    // sports.
    const Bilan b = CalculeBilan(troisMois(), PeriodeBilan::Mois, true);
    ASSERT_EQ(b.sports, (QStringList{"Course", "Vélo"}));
    attendSomme(b.sommes[0][0], 1, 18000, 10000, 0, "janvier, course");
    attendSomme(b.sommes[0][1], 1, 36000, 30000, 600, "janvier, vélo");
    attendSomme(b.sommes[3][1], 1, 0, 20000, 300, "avril, vélo");
    // The table: the sports of each period, one empty line for an empty period.
    const std::vector<LigneTableauBilan> lignes = LignesTableau(b);
    // Five lines: two for January (one per sport), one each for the empty February and March, and
    // one for April's ride.
    ASSERT_EQ(lignes.size(), size_t(5));
    // Pairs of period and sport index; -1 marks a line that has no sport.
    const int attendus[][2] = {{0, 0}, {0, 1}, {1, -1}, {2, -1}, {3, 1}};
    for (size_t i = 0; i < lignes.size(); ++i) {
        EXPECT_EQ(int(lignes[i].periode), attendus[i][0]) << i;
        EXPECT_EQ(lignes[i].sport, attendus[i][1]) << i;
    }
    // The user's alphabetical order: accents and letter case aside.
    const Bilan s = CalculeBilan(liste({{"Vélo", "2024-01-01", "1", "1", "1"},
                                        {"Équitation", "2024-01-01", "1", "1", "1"},
                                        {"aviron", "2024-01-01", "1", "1", "1"},
                                        {"Course", "2024-01-01", "1", "1", "1"}}),
                                 PeriodeBilan::Annee, true);
    // The lower-case "aviron" comes first and "Équitation" sorts as if it began with E.
    EXPECT_EQ(s.sports, (QStringList{"aviron", "Course", "Équitation", "Vélo"}));
}

TEST(BilanSommes, WeeksAtTheYearsEndOneRowNoRowAndUnreadableDates) {
    // 2020-12-31 is a Thursday and 2021-01-03 the Sunday of the same ISO week, 2020-W53; the
    // Monday 2021-01-04 opens the next week.
    const Bilan semaines = CalculeBilan(liste({{"Vélo", "2020-12-31 10:00:00", "10", "10", ""},
                                               {"Vélo", "2021-01-03 23:59:59", "10", "10", ""},
                                               {"Vélo", "2021-01-04 00:00:00", "10", "10", ""}}),
                                        PeriodeBilan::Semaine, false);
    ASSERT_EQ(semaines.periodes.size(), size_t(2));
    EXPECT_EQ(ClePeriode(PeriodeBilan::Semaine, semaines.periodes[0]), "2020-W53");
    EXPECT_EQ(semaines.periode(0).sorties, 2);
    EXPECT_EQ(semaines.periode(1).sorties, 1);

    // The Monday 2024-12-30 belongs to ISO week 1 of 2025, so the key takes the week's year, not
    // the date's year.
    const Bilan une = CalculeBilan(liste({{"Vélo", "2024-12-30 10:00:00", "10", "20", "30"}}),
                                   PeriodeBilan::Semaine, true);
    ASSERT_EQ(une.periodes.size(), size_t(1));
    EXPECT_EQ(ClePeriode(PeriodeBilan::Semaine, une.periodes[0]), "2025-W01");
    attendSomme(une.total, 1, 10, 20, 30, "une ligne");

    // No rows at all: no periods, no sports, no table lines and a zero total.
    const Bilan aucune = CalculeBilan(liste({}), PeriodeBilan::Mois, true);
    EXPECT_TRUE(aucune.periodes.empty());
    EXPECT_TRUE(aucune.sports.isEmpty());
    EXPECT_TRUE(LignesTableau(aucune).empty());
    attendSomme(aucune.total, 0, 0, 0, 0, "aucune ligne");

    // A row without a readable date is in no period, but in the total (as in
    // the main list's band).
    const Bilan sansDate = CalculeBilan(
        liste({{"Vélo", "2024-01-01 10:00:00", "10", "10", ""}, {"Vélo", "", "5", "5", ""}}),
        PeriodeBilan::Mois, false);
    // The undated row is counted apart; the total still adds its 5 tenths and 5 metres to the
    // dated row's 10, giving 15 each.
    EXPECT_EQ(sansDate.sansDate, 1);
    EXPECT_EQ(sansDate.periode(0).sorties, 1);
    attendSomme(sansDate.total, 2, 15, 15, 0, "sans date");
}

// The table's totals line reads as the main list's totals band over the same
// rows, on a real database, with a filter in force, in km and in miles.
TEST(BilanTableau, TotalsLineIsTheMainListsBand) {
    // A database in a temporary folder; references adds sport 1 as Vélo and sport 2 as Course.
    BaseTemporaire base;
    base.references();
    // Three Vélo rows (January; March with NULL calories; March with NULL time and no distance)
    // and one Course row in February, which the filter removes.
    base.sql("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,K_VITMOY,"
             "K_DATE_PERF,K_KCAL) VALUES "
             "(1,1,1,36000,30000,30,'2024-01-15 08:00:00',600),"
             "(2,1,2,18001,10500,21,'2024-03-20 18:30:00',NULL),"
             "(3,1,1,NULL,0,0,'2024-03-21 18:30:00',0),"
             "(4,2,1,12000,5000,15,'2024-02-01 07:00:00',250)");
    // The same check runs in kilometres and then in miles.
    for (const bool nautique : {false, true}) {
        Reglages r;
        r.UniteNautique = nautique;
        GxGrid liste;
        liste.resize(1000, 300);
        AjouteColonnesListePrincipale(liste.donnees(), r, 1000);
        liste.setDb(base.db);
        liste.setTotal(true);
        liste.setRequete(RequetePrincipale());
        // Filtering column 1 on "Vélo" keeps 3 of the 4 rows; the Bilan below is computed from
        // this filtered grid.
        liste.FiltreDonnee(1, "Vélo");
        ASSERT_EQ(liste.NombreLigne(), 3);

        GxGrid tableau;
        tableau.resize(600, 200);
        // By month and by sport, so the table has its Sport column.
        const Bilan b = CalculeBilan(liste.donnees(), PeriodeBilan::Mois, true);
        RemplitTableauBilan(tableau, b, nautique);
        const GrilleDonnees& t = tableau.donnees();
        const GrilleDonnees& l = liste.donnees();
        EXPECT_EQ(t.TexteTotalColonne(ColonneBilan::Sorties), QString::number(l.NombreLigne()));
        EXPECT_EQ(t.TexteTotalColonne(ColonneBilan::Temps), l.TexteTotalColonne(7));
        EXPECT_EQ(t.TexteTotalColonne(ColonneBilan::Distance), l.TexteTotalColonne(8));
        EXPECT_EQ(t.TexteTotalColonne(ColonneBilan::Calories), l.TexteTotalColonne(18));
        // Known by hand, so that the equality is not of two empty texts.
        EXPECT_EQ(t.TexteTotalColonne(ColonneBilan::Temps), "01:30:00 1'");
        // 30000 + 10500 + 0 m make 40.5 km, that is 40.5 / 1.852 = 21.87 nautical miles.
        EXPECT_EQ(t.TexteTotalColonne(ColonneBilan::Distance),
                  nautique ? "21,87 mille" : "40,5 km");
        // 600 + NULL + 0 gives 600.
        EXPECT_EQ(t.TexteTotalColonne(ColonneBilan::Calories), "600 kcal");
        EXPECT_EQ(t.TexteTotalColonne(ColonneBilan::Periode), "Total");
        // January, February (empty), March: one line each, Vélo only.
        EXPECT_EQ(tableau.NombreLigne(), 3);
        EXPECT_EQ(tableau.Rows(1).Texte(ColonneBilan::Sport), "Vélo");
        EXPECT_EQ(tableau.Rows(2).Texte(ColonneBilan::Sorties), "0");
        // March holds the two remaining rides.
        EXPECT_EQ(tableau.Rows(3).Texte(ColonneBilan::Sorties), "2");
        EXPECT_TRUE(tableau.Columns(ColonneBilan::Sport).Visible);
        // Cells hold raw values and TexteAffiche applies the column's format: 10500 m reads as
        // 10,5 km or 5,67 mille.
        EXPECT_EQ(TexteAffiche(tableau.Columns(ColonneBilan::Distance).Format,
                               tableau.Rows(3).Texte(ColonneBilan::Distance)),
                  nautique ? "5,67 mille" : "10,5 km");
    }
}

// A click on a header sorts periods in time and figures as numbers: "févr."
// after "janv.", 10 outings after 9; rows of one period stay together.
TEST(BilanTableau, HeadersSortPeriodsInTimeAndFiguresAsNumbers) {
    // January gets 10 rides and February 9 rides and one run, so by sport the counts 9 and 10 both
    // appear and February has two lines.
    std::vector<Perf> perfs;
    for (int i = 0; i < 10; ++i)
        perfs.push_back({"Vélo", "2024-01-10 08:00:00", "3600", "1000", "10"});
    for (int i = 0; i < 9; ++i)
        perfs.push_back({"Vélo", "2024-02-10 08:00:00", "3600", "1000", "10"});
    perfs.push_back({"Course", "2024-02-11 08:00:00", "3600", "1000", "10"});
    GrilleDonnees g;
    Reglages r;
    AjouteColonnesListePrincipale(g, r, 1000);
    for (const Perf& p : perfs) {
        // 19 empty cells per row; the key and calories stay empty here.
        QStringList c(19);
        c[1] = QString::fromUtf8(p.sport);
        c[6] = QString::fromLatin1(p.date);
        c[7] = QString::fromLatin1(p.temps);
        c[8] = QString::fromLatin1(p.distance);
        g.AddItem(c);
    }
    GxGrid tableau;
    tableau.resize(600, 200);
    RemplitTableauBilan(tableau, CalculeBilan(g, PeriodeBilan::Mois, true), false);
    GrilleDonnees& t = tableau.donnees();
    // Joins one column's texts from row 1 to the last with spaces, so a whole order can be
    // compared at once.
    const auto colonne = [&](int c) {
        QStringList textes;
        for (int i = 1; i <= t.NombreLigne(); ++i)
            textes << t.Texte(i, c);
        return textes.join(u' ');
    };
    const QString periodes = colonne(ColonneBilan::Periode), sports = colonne(ColonneBilan::Sport);
    // In ascending order, as text "10" would come before "9"; as numbers 10 comes last.
    t.TriMemoire(ColonneBilan::Sorties, true);
    EXPECT_TRUE(colonne(ColonneBilan::Sorties).endsWith("9 10"))
        << colonne(ColonneBilan::Sorties).toStdString();
    // Descending by period has to put both February lines first; as text "janv." would come before
    // "févr.".
    t.TriMemoire(ColonneBilan::Periode, false);
    EXPECT_TRUE(colonne(ColonneBilan::Periode).startsWith("févr. 2024 févr. 2024 janv."))
        << colonne(ColonneBilan::Periode).toStdString();
    // Sorting back in ascending time gives exactly the first order, including the order of sports
    // within a period.
    t.TriMemoire(ColonneBilan::Periode, true);
    EXPECT_EQ(colonne(ColonneBilan::Periode), periodes);
    EXPECT_EQ(colonne(ColonneBilan::Sport), sports) << "each period's sports in their own order";
}

TEST(BilanTableau, CsvIsTheTableAsShown) {
    const Bilan b = CalculeBilan(troisMois(), PeriodeBilan::Mois, false);
    // Lines end in CRLF, so splitting leaves a last empty element after the totals line.
    const QStringList lignes = TexteCsvBilan(b, false).split("\r\n");
    ASSERT_EQ(lignes.size(), 7) << "header, four months, totals and the last line end";
    EXPECT_EQ(lignes[0], "Période;Sorties;Temps;Distance;Vitesse moyenne;Calories");
    EXPECT_EQ(lignes[1], "janv. 2024;2;01:30:00 0';40 km;26,67 km/h;600 kcal");
    // Speed stays empty when there is no time to divide by.
    EXPECT_EQ(lignes[2], "févr. 2024;0;00:00:00 0';0 km;;0 kcal");
    EXPECT_EQ(lignes[4], "avr. 2024;1;00:00:00 0';20 km;;300 kcal");
    // The total speed is total distance over total time: 60 km in 1.5 h gives 40,00 km/h, since
    // April's distance counts even without time.
    EXPECT_EQ(lignes[5], "Total;3;01:30:00 0';60 km;40,00 km/h;900 kcal");
    EXPECT_EQ(lignes[6], "");
    // By sport, a name holding the separator is quoted.
    const Bilan s = CalculeBilan(liste({{"Vélo; route", "2024-01-15", "36000", "30000", "600"}}),
                                 PeriodeBilan::Annee, true);
    // By sport a Sport field follows the period, and the name holding ";" is put in quotes.
    EXPECT_TRUE(TexteCsvBilan(s, false).contains("\r\n2024;\"Vélo; route\";1;"));
}

TEST(BilanGraphique, BarsStandOnTheZeroLineInProportion) {
    // January 40 km, February and March nothing, April 20 km.
    const Bilan b = CalculeBilan(troisMois(), PeriodeBilan::Mois, false);
    // Default options draw distances; 400 × 200 pixels measured with the fixed font.
    const MiseEnPageBilan page = MiseEnPageGraphique(b, {}, QSize(400, 200), fixe());
    // Axis 0 to 40 km in steps of 10: the widest text "40 km" is 30 pixels;
    // left 8 + 30 + 6; top 8 + 12 / 2; zero line 200 - 12 - 8.
    EXPECT_EQ(page.zone, QRect(44, 14, 346, 166));
    EXPECT_EQ(page.maximum, 40.0);
    ASSERT_EQ(page.graduations.size(), size_t(5));
    EXPECT_EQ(page.graduations[0].texte, "0 km");
    // The zero graduation sits on the zero line at y 180; the top one at 40 km sits on the zone's
    // top.
    EXPECT_EQ(page.graduations[0].y, 180);
    EXPECT_EQ(page.graduations[1].texte, "10 km");
    EXPECT_EQ(page.graduations[4].y, 14);
    // Four slots side by side over the zone's width.
    ASSERT_EQ(page.colonnes.size(), size_t(4));
    EXPECT_EQ(page.colonnes[0].left(), 44);
    for (size_t p = 1; p < 4; ++p)
        EXPECT_EQ(page.colonnes[p].left(), page.colonnes[p - 1].right() + 1);
    EXPECT_EQ(page.colonnes[3].right(), page.zone.right());
    // Two bars: the empty months have none.
    ASSERT_EQ(page.segments.size(), size_t(2));
    const QRect& janvier = page.segments[0].rect;
    const QRect& avril = page.segments[1].rect;
    EXPECT_EQ(page.segments[0].periode, 0);
    EXPECT_EQ(page.segments[1].periode, 3);
    // Bars end on row 179, just above the zero line.
    EXPECT_EQ(janvier.bottom(), 179);
    // 40 km fills all 166 rows, so 20 km fills 166 / 2 = 83.
    EXPECT_EQ(janvier.height(), 166) << "the largest reaches the top";
    EXPECT_EQ(avril.bottom(), 179);
    EXPECT_EQ(avril.height(), 83) << "half of it";
    // Each bar in the middle of its slot, narrower than it.
    for (const SegmentBilan& s : page.segments) {
        const QRect& c = page.colonnes[size_t(s.periode)];
        EXPECT_LT(s.rect.width(), c.width());
        // Rounding may leave the bar's centre one pixel off the slot's centre.
        EXPECT_LE(std::abs(s.rect.center().x() - c.center().x()), 1);
    }
    // Month labels under their slots.
    ASSERT_FALSE(page.etiquettes.empty());
    EXPECT_EQ(page.etiquettes[0].texte, "janv. 2024");
    // Labels start 3 pixels below the zero line at 180.
    EXPECT_EQ(page.etiquettes[0].rect.top(), 183);
}

TEST(BilanGraphique, StackedBySportWithALegend) {
    // January: run 10 km under ride 30 km; April: ride 20 km.
    const Bilan b = CalculeBilan(troisMois(), PeriodeBilan::Mois, true);
    // The same chart split by sport, which adds a legend line above the zone.
    const MiseEnPageBilan page = MiseEnPageGraphique(b, {}, QSize(400, 200), fixe());
    ASSERT_EQ(page.legende.size(), size_t(2));
    EXPECT_EQ(page.legende[0].texte, "Course");
    EXPECT_EQ(page.legende[0].couleur, CouleurSport(0));
    EXPECT_EQ(page.legende[1].texte, "Vélo");
    // Each legend swatch starts 12 pixels after the previous entry's text.
    EXPECT_EQ(page.legende[1].pastille.left(), page.legende[0].rect.right() + 1 + 12);
    // The legend's line pushes the zone down: top 4 + 12 + 8.
    EXPECT_EQ(page.zone.top(), 24);
    // base is the zero line's row; the zone's rows run from 24 to 179, 156 in all.
    const int base = page.zone.bottom() + 1, h = page.zone.height(); // 156 rows for 40 km
    ASSERT_EQ(h, 156);
    ASSERT_EQ(page.segments.size(), size_t(3));
    const SegmentBilan &course = page.segments[0], &velo = page.segments[1];
    EXPECT_EQ(course.sport, 0);
    EXPECT_EQ(velo.sport, 1);
    EXPECT_EQ(course.rect.bottom(), base - 1);
    // 10 km of 40 km over 156 rows gives 39 rows for the run.
    EXPECT_EQ(course.rect.height(), 39);                  // 10 / 40 × 156
    EXPECT_EQ(velo.rect.bottom(), course.rect.top() - 1); // on top of it
    // The ride's 30 km take 117 rows, and 39 + 117 = 156 reaches the zone's top.
    EXPECT_EQ(velo.rect.top(), base - h) << "the whole stack reaches the top";
    EXPECT_EQ(velo.rect.left(), course.rect.left());
    EXPECT_EQ(velo.rect.width(), course.rect.width());

    // What the pointer points at.
    auto pointe = [&](QPoint p) { return PointeSous(page, p); };
    EXPECT_EQ(pointe(course.rect.center())->sport, 0);
    EXPECT_EQ(pointe(velo.rect.center())->sport, 1);
    EXPECT_EQ(pointe(velo.rect.center())->periode, 0);
    const QRect fevrier = page.colonnes[1];
    EXPECT_EQ(pointe(fevrier.center())->periode, 1);
    EXPECT_EQ(pointe(fevrier.center())->sport, -1);
    // x = 2 lies left of the zone, which starts at 44.
    EXPECT_FALSE(pointe(QPoint(2, 100)).has_value());
    OptionsGraphiqueBilan o;
    // With a sport the text names it; with -1 it gives the period's total over all sports.
    EXPECT_EQ(TexteSurvol(b, o, {0, 1}), "janv. 2024 - Vélo : 30 km");
    EXPECT_EQ(TexteSurvol(b, o, {0, -1}), "janv. 2024 : 40 km");
    EXPECT_EQ(TexteSurvol(b, o, {1, -1}), "févr. 2024 : 0 km");
    o.mesure = MesureBilan::Temps;
    // 54000 tenths read as 01:30:00 with 0 tenths.
    EXPECT_EQ(TexteSurvol(b, o, {0, -1}), "janv. 2024 : 01:30:00 0'");
    o.mesure = MesureBilan::Sorties;
    // One outing takes the singular, two the plural.
    EXPECT_EQ(TexteSurvol(b, o, {0, 0}), "janv. 2024 - Course : 1 sortie");
    EXPECT_EQ(TexteSurvol(b, o, {0, -1}), "janv. 2024 : 2 sorties");
    o.mesure = MesureBilan::Calories;
    EXPECT_EQ(TexteSurvol(b, o, {3, 1}), "avr. 2024 - Vélo : 300 kcal");
    o.mesure = MesureBilan::Distance;
    o.nautique = true;
    // April's 20 km over 1.852 give 10,80 nautical miles.
    EXPECT_EQ(TexteSurvol(b, o, {3, 1}), "avr. 2024 - Vélo : 10,80 mille");
}

TEST(BilanGraphique, AxisUnitsAndLabelSteps) {
    auto textes = [](const MiseEnPageBilan& p) {
        QStringList t;
        for (const GraduationBilan& g : p.graduations)
            t << g.texte;
        return t;
    };
    const Bilan b = CalculeBilan(troisMois(), PeriodeBilan::Mois, false);
    OptionsGraphiqueBilan o;
    o.mesure = MesureBilan::Temps; // 1 h 30 at most
    // A maximum of 1.5 h gives half-hour steps up to 1,5 h.
    EXPECT_EQ(textes(MiseEnPageGraphique(b, o, QSize(400, 200), fixe())),
              (QStringList{"0 h", "0,5 h", "1 h", "1,5 h"}));
    o.mesure = MesureBilan::Sorties; // 2 at most: whole steps
    // Outings are whole numbers, so steps are never fractions.
    EXPECT_EQ(textes(MiseEnPageGraphique(b, o, QSize(400, 200), fixe())),
              (QStringList{"0", "1", "2"}));
    o.mesure = MesureBilan::Calories;
    EXPECT_EQ(textes(MiseEnPageGraphique(b, o, QSize(400, 200), fixe())).last(), "600 kcal");
    o.mesure = MesureBilan::Distance;
    o.nautique = true; // 40 km = 21.6 miles
    EXPECT_EQ(textes(MiseEnPageGraphique(b, o, QSize(400, 200), fixe())).last(), "25 mille");

    // Three years of months at 400 pixels: one label a year, on January.
    const Bilan long_ = CalculeBilan(
        liste({{"Vélo", "2022-01-10", "10", "1000", ""}, {"Vélo", "2024-12-10", "10", "1000", ""}}),
        PeriodeBilan::Mois, false);
    // January 2022 to December 2024 spans 36 months, all of them periods.
    ASSERT_EQ(long_.periodes.size(), size_t(36));
    const MiseEnPageBilan page = MiseEnPageGraphique(long_, {}, QSize(400, 200), fixe());
    QStringList etiquettes;
    for (const EtiquetteBilan& e : page.etiquettes)
        etiquettes << e.texte;
    // At this width only January of each year gets a label.
    EXPECT_EQ(etiquettes, (QStringList{"janv. 2022", "janv. 2023", "janv. 2024"}));
    // Ten years of weeks: labels never touch, and each period has its slot.
    const Bilan semaines = CalculeBilan(
        liste({{"Vélo", "2014-01-06", "10", "1000", ""}, {"Vélo", "2023-12-31", "10", "1000", ""}}),
        PeriodeBilan::Semaine, false);
    // Each of the 521 weeks gets its own slot, even at 700 pixels.
    const MiseEnPageBilan p2 = MiseEnPageGraphique(semaines, {}, QSize(700, 200), fixe());
    EXPECT_EQ(p2.colonnes.size(), size_t(521));
    ASSERT_GT(p2.etiquettes.size(), size_t(1));
    for (size_t i = 1; i < p2.etiquettes.size(); ++i)
        EXPECT_GT(p2.etiquettes[i].rect.left(), p2.etiquettes[i - 1].rect.right() + 4);
}

TEST(BilanGraphique, LabelsAtThePicturesEdgeDoNotRunIntoTheirNeighbour) {
    // From 2011-W52 to 2012-W52, 310 pixels wide: a label every 13 weeks, the
    // last one (« S52 2012 ») pushed left to fit inside the picture, where it
    // would run into « S39 2012 ».
    const Bilan semaines = CalculeBilan(
        liste({{"Vélo", "2011-12-26", "10", "1000", ""}, {"Vélo", "2012-12-24", "10", "1000", ""}}),
        PeriodeBilan::Semaine, false);
    // 2011-W52 and the 52 weeks of 2012 make 53 periods.
    ASSERT_EQ(semaines.periodes.size(), size_t(53));
    const auto textes = [](const MiseEnPageBilan& page) {
        QStringList t;
        for (const EtiquetteBilan& e : page.etiquettes)
            t << e.texte;
        return t;
    };
    // The expected list has no S52 2012: the last label is dropped rather than overlapping S39
    // 2012.
    EXPECT_EQ(textes(MiseEnPageGraphique(semaines, {}, QSize(310, 200), fixe())),
              (QStringList{"S52 2011", "S13 2012", "S26 2012", "S39 2012"}));

    // At every width, of weeks and of months: labels inside the picture with
    // blank pixels between them.
    const Bilan mois = CalculeBilan(
        liste({{"Vélo", "2022-01-10", "10", "1000", ""}, {"Vélo", "2024-01-10", "10", "1000", ""}}),
        PeriodeBilan::Mois, false);
    for (const Bilan* b : {&semaines, &mois})
        for (int largeur = 150; largeur <= 700; largeur += 5) {
            const MiseEnPageBilan page = MiseEnPageGraphique(*b, {}, QSize(largeur, 200), fixe());
            ASSERT_FALSE(page.etiquettes.empty()) << largeur;
            for (size_t i = 0; i < page.etiquettes.size(); ++i) {
                const QRect& r = page.etiquettes[i].rect;
                // Each label lies entirely within columns 0 to largeur - 1.
                EXPECT_GE(r.left(), 0) << largeur;
                EXPECT_LT(r.right(), largeur) << largeur;
                if (i > 0) {
                    EXPECT_GT(r.left(), page.etiquettes[i - 1].rect.right() + 4)
                        << largeur << " " << textes(page).join('|').toStdString();
                }
            }
        }
}

TEST(BilanGraphique, DrawnPixelsFollowTheLayout) {
    const Bilan b = CalculeBilan(troisMois(), PeriodeBilan::Mois, true);
    const QSize taille(500, 240);
    // Drawn with the real control font, so the layout below is measured with that same font to
    // match the pixels.
    const QImage image = ImageGraphique(b, {}, taille);
    ASSERT_EQ(image.size(), taille);
    const MiseEnPageBilan page =
        MiseEnPageGraphique(b, {}, taille, MesurePolice(PoliceControles()));
    // The alpha byte is forced to opaque so that only the colour is compared.
    auto px = [&](QPoint p) { return image.pixel(p) | 0xff000000u; };
    for (const SegmentBilan& s : page.segments)
        EXPECT_EQ(px(s.rect.center()), CouleurSport(s.sport)) << s.periode << " " << s.sport;
    const QRect& velo = page.segments[1].rect;
    // Just above the stack and in the empty months: the background.
    EXPECT_NE(px(QPoint(velo.center().x(), velo.top() - 2)), CouleurSport(1));
    const int base = page.zone.bottom() + 1;
    for (int p : {1, 2}) {
        const QRect& c = page.colonnes[size_t(p)];
        // Every tenth row of the empty February and March slots shows neither sport's colour.
        for (int y = page.zone.top() + 1; y < base; y += 10) {
            const QRgb fond = px(QPoint(c.center().x(), y));
            EXPECT_NE(fond, CouleurSport(0));
            EXPECT_NE(fond, CouleurSport(1));
        }
    }
    // The row just below the zone is the zero line.
    EXPECT_EQ(px(QPoint(velo.center().x(), base)), RGB(0, 60, 115)) << "the zero line";
    for (const LegendeBilan& l : page.legende)
        EXPECT_EQ(px(l.pastille.center()), l.couleur);

    // One colour, the totals band's gradient: dark at the top, light below.
    const Bilan seul = CalculeBilan(troisMois(), PeriodeBilan::Mois, false);
    const QImage une = ImageGraphique(seul, {}, taille);
    const MiseEnPageBilan p1 =
        MiseEnPageGraphique(seul, {}, taille, MesurePolice(PoliceControles()));
    const QRect& r = p1.segments[0].rect;
    EXPECT_EQ(une.pixel(r.center().x(), r.top()) | 0xff000000u, RGB(0, 0, 128));
    EXPECT_EQ(une.pixel(r.center().x(), r.bottom()) | 0xff000000u, RGB(183, 185, 255));
}

TEST(BilanGraphique, ControlTellsThePointedBarAndRightClicks) {
    GxBilan chart;
    chart.resize(500, 240);
    chart.show();
    // The control is shown and given the Bilan by sport with default options; its layout holds
    // three segments.
    chart.setBilan(CalculeBilan(troisMois(), PeriodeBilan::Mois, true), {});
    QSignalSpy survol(&chart, &GxBilan::Survol);
    QSignalSpy droit(&chart, &GxBilan::MouseRight);
    const MiseEnPageBilan& page = chart.miseEnPage();
    ASSERT_EQ(page.segments.size(), size_t(3));
    // Sends a move, or a press when a button is given, at p in the control's coordinates, with the
    // matching global position.
    auto bouge = [&](QPoint p, Qt::MouseButton b = Qt::NoButton) {
        QMouseEvent e(b == Qt::NoButton ? QEvent::MouseMove : QEvent::MouseButtonPress, QPointF(p),
                      QPointF(chart.mapToGlobal(p)), b, b, Qt::NoModifier);
        QApplication::sendEvent(&chart, &e);
    };
    // The centre of January's ride segment.
    bouge(page.segments[1].rect.center());
    ASSERT_EQ(survol.count(), 1);
    EXPECT_EQ(survol.takeFirst().at(0).toString(), "janv. 2024 - Vélo : 30 km");
    bouge(page.segments[1].rect.center() + QPoint(0, 1));
    // Survol fires only when the pointed bar changes, not on every move.
    EXPECT_EQ(survol.count(), 0) << "the same bar: nothing new";
    bouge(QPoint(2, 2));
    ASSERT_EQ(survol.count(), 1);
    // Leaving every bar sends an empty text.
    EXPECT_EQ(survol.takeFirst().at(0).toString(), "");
    // A right press anywhere emits MouseRight.
    bouge(QPoint(100, 100), Qt::RightButton);
    EXPECT_EQ(droit.count(), 1);
}
