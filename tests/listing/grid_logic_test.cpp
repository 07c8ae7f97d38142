// The grid's logic apart from painting: display formats and totals, the sort
// clause, the order of filter values, filter conditions, and loading.
#include "browser/browser_fixture.h"
#include "common/runtime_error.h"
#include "database/main_list.h"
#include "listing/grid_data.h"
#include "listing/main_list_columns.h"

#include <gtest/gtest.h>

namespace {
using namespace FormatGrille;

// A row keeps its cells in one text: rewriting a cell in the middle, growing
// or shrinking it, leaves the others whole; each non-empty, non-"0" write
// counts; cells outside the row read empty and refuse a write.
TEST(Rows, CellsRewrittenInAnyOrderKeepTheirNeighbours) {
    // init(4) gives the row four cells, all empty with no writes counted.
    clsRows r;
    r.init(4);
    // The writes grow cell 1 from "Vélo" to "Course à pied" and then empty it. They also replace
    // cell 0's two characters with one, each time between neighbours already written.
    for (const auto& [cellule, texte] : std::vector<std::pair<int, QString>>{
             {0, "12"}, {1, "Vélo"}, {3, "fin"}, {1, "Course à pied"}, {2, "0"}, {1, ""},
             {0, "7"}, {2, "Lyon"}})
        r.setTexte(cellule, texte);
    EXPECT_EQ(r.Texte(0), "7");
    EXPECT_EQ(r.Texte(1), "");
    EXPECT_EQ(r.Texte(2), "Lyon");
    EXPECT_EQ(r.Texte(3), "fin");
    EXPECT_EQ(r.Texte(4), "");
    EXPECT_EQ(r.Texte(-1), "");
    // Cell 0 took "12" and "7". Cell 1 took "Vélo" and "Course à pied" but not "". Cell 2 took
    // "Lyon" but not "0". Cell 3 took "fin".
    EXPECT_EQ((std::vector<int>{r.Nombre(0), r.Nombre(1), r.Nombre(2), r.Nombre(3)}),
              (std::vector<int>{2, 2, 1, 1}));
    // Reading cell 4 gave "", but writing it throws RuntimeError, since init(4) made cells 0 to 3
    // only.
    EXPECT_THROW(r.setTexte(4, "x"), RuntimeError);
    // A second init clears both the texts and the counts, here with fewer cells.
    r.init(2);
    EXPECT_EQ(r.Texte(0), "");
    EXPECT_EQ(r.Nombre(0), 0);
}

// Durations are in tenths of a second: 12345 is 1234.5 s, shown as 00:20:34 with the tenth as 5'.
// Distances are in metres; 1852 m make one nautical mile, and 18.52 km/h make 10 knots. Dates go
// from the stored year-first form to day/month/year.
TEST(GridFormat, CellTextsByFormat) {
    // French regional settings: decimal comma.
    const struct {
        int format;
        const char* cell;
        const char* shown;
    } cases[] = {
        {Duree, "12345", "00:20:34 5'"},
        {Distance, "12345", "12,345 km"},
        {VitesseKmh, "30.36", "30,36 km/h"},
        {VitesseCentiemes, "1234", "12,34 km/h"},
        {DistanceMille, "1852", "1,00 mille"},
        {VitesseNoeudKmh, "18.52", "10,00 nd"},
        {VitesseNoeudCentiemes, "1852", "10,00 nd"},
        {Cardio, "145", "145 pul/min"},
        {Calories, "300", "300 kcal"},
        {Cadence, "80", "80 tr/min"},
        {Texte, "Lyon", "Lyon"},
        {Date, "2012-05-07 08:03:09", "07/05/2012 08:03:09"},
        // Whole numbers round halves to even.
        {Distance, "2500.5", "2,5 km"},
        // Empty cells show nothing, and cells that hold no number where one
        // is needed show nothing rather than failing.
        {Duree, "", ""},
        {Distance, "", ""},
        {DistanceMille, "", ""},
        {VitesseKmh, "", ""},
        {Cardio, "", ""},
        {Duree, "abc", ""},
        {DistanceMille, "x", ""},
        {Distance, "99999999999", ""},
    };
    // Each failure names the format and the stored text, since one format appears in several
    // cases.
    for (const auto& c : cases)
        EXPECT_EQ(TexteAffiche(c.format, QString::fromUtf8(c.cell)), QString::fromUtf8(c.shown))
            << c.format << " " << c.cell;
}

// The filter pop-up shows values its own way. 1520 hundredths give 15,2 km/h with no trailing
// zero, 36000 tenths give one hour, and heart rates come without a unit.
TEST(GridFormat, FilterPopUpTexts) {
    EXPECT_EQ(TexteFiltreAffiche(VitesseCentiemes, "1520"), "15,2 km/h");
    EXPECT_EQ(TexteFiltreAffiche(Duree, "36000"), "01:00:00 0'");
    EXPECT_EQ(TexteFiltreAffiche(Cardio, "145"), "145");
    EXPECT_EQ(TexteFiltreAffiche(VitesseKmh, ""), "");
}

TEST(GridFormat, TotalsAverageOverNonZeroValues) {
    auto total = [](int format, std::initializer_list<const char*> cells) {
        CumulColonne c;
        for (const char* t : cells)
            c.ajoute(QString::fromUtf8(t));
        return TexteTotal(format, c);
    };
    EXPECT_EQ(total(VitesseKmh, {"10", "20", "0", ""}), "15,00 km/h");
    EXPECT_EQ(total(Calories, {"300", "450"}), "750 kcal");
    EXPECT_EQ(total(Cardio, {"141", "144"}), "142 pul/min"); // 142.5 to even
    EXPECT_EQ(total(Cadence, {"81", "82"}), "82 tr/min");    // 81.5 to even
    EXPECT_EQ(total(Duree, {"36000", "12345"}), "01:20:34 5'");
    EXPECT_EQ(total(Distance, {"10000", "2500"}), "12,5 km");
    EXPECT_EQ(total(DistanceMille, {"1852", "1852"}), "2,00 mille");
    EXPECT_EQ(total(VitesseCentiemes, {"1000", "2000"}), "15,00 km/h");
    EXPECT_EQ(total(VitesseNoeudKmh, {"18.52", "37.04"}), "15,00 nd");
    EXPECT_EQ(total(VitesseNoeudCentiemes, {"1852"}), "10,00 nd");
    EXPECT_EQ(total(Cardio, {"", "0"}), "");
    EXPECT_EQ(total(Texte, {"12"}), "");
    // Sums beyond 32 bits still read right.
    EXPECT_EQ(total(Duree, {"2000000000", "2000000000"}), "111111:06:40 0'");
    // "ligne" stays singular for 0 and 1, and becomes "lignes" from 2.
    EXPECT_EQ(TexteTotalLignes(0), "Total 0 ligne");
    EXPECT_EQ(TexteTotalLignes(1), "Total 1 ligne");
    EXPECT_EQ(TexteTotalLignes(2), "Total 2 lignes");
}

// One-based column numbers are read into zero-based TriItem pairs, with 1 for ascending and 2 for
// descending: "7 DESC" becomes {6, 2}. Case is ignored, the direction defaults to ascending, and
// spaces around items are allowed.
TEST(RequeteOrder, ReadsValidItemsAndDropsTheRest) {
    bool ok = false;
    EXPECT_EQ(LireRequeteOrder("7 DESC,2 ASC", {}, &ok), (std::vector<TriItem>{{6, 2}, {1, 1}}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(LireRequeteOrder(" 3 desc , 4 ", {}, &ok), (std::vector<TriItem>{{2, 2}, {3, 1}}));
    EXPECT_TRUE(ok);
    // Anything that is not "N [ASC|DESC]" never reaches a statement.
    for (const char* bad : {"1; DROP TABLE STRIVON", "K_TEMPS DESC", "0 ASC", "-1 ASC",
                            "2 DESC LIMIT 1", "(SELECT 1)", "2 ASC--", "99999 ASC", "1.5 ASC"}) {
        // Every one of these yields no item at all and clears ok, including column 0, which the
        // one-based numbering has no room for.
        EXPECT_TRUE(LireRequeteOrder(bad, {}, &ok).empty()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
    // The predicate refuses the column of "20 DESC", and "x" is not an item. The valid "2 ASC" is
    // still kept, while ok reports that something was dropped.
    EXPECT_EQ(LireRequeteOrder(
                  "2 ASC,x,20 DESC", [](int c) { return c < 19; }, &ok),
              (std::vector<TriItem>{{1, 1}}));
    EXPECT_FALSE(ok);
    // Writing goes back to one-based numbers and leaves out an item whose order is 0, here column
    // 5.
    EXPECT_EQ(EcrireRequeteOrder({{3, 2}, {5, 0}, {1, 1}}), "4 DESC,2 ASC");
    EXPECT_EQ(EcrireRequeteOrder({}), "");
    // For the engine, text columns take the French collation.
    EXPECT_EQ(EcrireOrderBy(
                  {{2, 1}, {6, 2}, {5, 0}}, [](int c) { return c < 5; }, "FRANCAIS"),
              "3 COLLATE FRANCAIS ASC,7 DESC");
}

// Eight columns, 0 to 7, with their default format: enough for the sort items these tests write.
class GrilleTri : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 8; ++i)
            g.AddColumn(i);
    }
    GrilleDonnees g;
};

// A plain click sorts ascending, and a second click on the same column turns it descending. A
// click on another column replaces the whole sort and sets the old column's SortOrder back to 0.
TEST_F(GrilleTri, PlainAndCtrlClicksFollowTheSortRules) {
    g.ClicEntete(3, false);
    EXPECT_EQ(g.RequeteOrder(), "4 ASC");
    g.ClicEntete(3, false);
    EXPECT_EQ(g.RequeteOrder(), "4 DESC");
    g.ClicEntete(5, false);
    EXPECT_EQ(g.RequeteOrder(), "6 ASC");
    EXPECT_EQ(g.Columns(3).SortOrder, 0);

    g.setRequeteOrder("4 DESC");
    // A ctrl-click on column 5 cycles through adding it ascending, turning it descending and
    // removing it. Meanwhile the first key, 4 DESC, stays in front.
    for (const char* expected : {"4 DESC,6 ASC", "4 DESC,6 DESC", "4 DESC", "4 DESC,6 ASC"}) {
        g.ClicEntete(5, true);
        EXPECT_EQ(g.RequeteOrder(), expected);
    }
}

TEST_F(GrilleTri, RestoredOrderIsRebuiltFromValidItems) {
    // A grid with no columns still keeps the restored item in tabTri.
    GrilleDonnees vide;
    vide.setRequeteOrder("7 DESC");
    EXPECT_EQ(vide.tabTri(), (std::vector<TriItem>{{6, 2}}));
    // Only "7 DESC" is well formed. "1 ASC; DELETE FROM STRIVON" and "3 FOO" are dropped whole,
    // and column 6 takes the descending order.
    g.setRequeteOrder("7 DESC,1 ASC; DELETE FROM STRIVON,3 FOO");
    EXPECT_EQ(g.RequeteOrder(), "7 DESC");
    EXPECT_EQ(g.Columns(6).SortOrder, 2);
    // A column beyond the statement's never reaches the ORDER BY.
    g.setRequeteOrder("20 ASC,2 DESC");
    // SqlComplet appends the ORDER BY to the statement and takes a list for bound values, left
    // empty here. With its default format, column 1 counts as text and gets the French collation;
    // as a duration it does not.
    g.setRequete("SELECT 1");
    QVariantList liaisons;
    EXPECT_EQ(g.SqlComplet(liaisons), "SELECT 1 ORDER BY 2 COLLATE FRANCAIS DESC");
    g.Columns(1).Format = Duree;
    EXPECT_EQ(g.SqlComplet(liaisons), "SELECT 1 ORDER BY 2 DESC");
}

TEST_F(GrilleTri, InMemorySortByCharacterCodesOrByDate) {
    // Column 5 is made a date so that the second sort goes by date; column 2 keeps text order.
    g.Columns(5).Format = Date;
    for (const auto& [t, d] : std::vector<std::pair<QString, QString>>{
             {"9", "2024-01-02 00:00:00"}, {"10", "2023-12-31 23:59:59"}, {"2", ""}})
        g.AddItem({"", "", t, "", "", d});
    // Sorting by character codes puts "10" before "2" before "9" in rows 1 to 3.
    g.TriMemoire(2, true);
    EXPECT_EQ(g.Texte(1, 2) + g.Texte(2, 2) + g.Texte(3, 2), "1029");
    // Descending by date puts 2024-01-02 first, then 2023-12-31, and the row with an empty date
    // last.
    g.TriMemoire(5, false);
    EXPECT_EQ(g.Texte(1, 2) + g.Texte(2, 2) + g.Texte(3, 2), "9102");
    // A search for "10.0" matches the cell holding "10", in row 2. A result of 0 means no row
    // holds the value.
    EXPECT_EQ(g.ChercheLigne("10.0", 2), 2);
    EXPECT_EQ(g.ChercheLigne("11", 2), 0);
}

// Values are collected without duplicates and each is written followed by "|"; the empty value
// adds nothing. Numbers sort as numbers: 9, 12, 120 rather than 12, 120, 9.
TEST(FiltreValeurs, DistinctValuesInOrderWithoutErrors) {
    auto liste = [](std::initializer_list<const char*> valeurs) {
        ValeursDistinctes d;
        for (const char* v : valeurs)
            d.ajoute(QString::fromUtf8(v));
        return d.chaine();
    };
    EXPECT_EQ(liste({"120", "12", "9", "12", ""}), "9|12|120|");
    // Case is ignored, so "paris" falls between "Lyon" and "Vienne".
    EXPECT_EQ(liste({"paris", "Lyon", "Vienne", "Lyon"}), "Lyon|paris|Vienne|");
    // The French order of the list's sort: case ignored, accents as a tie-break.
    EXPECT_EQ(liste({"Vienne", "paris", "L'Haÿ", "Évian", "Lyon", "annecy", "evian"}),
              "annecy|evian|Évian|L'Haÿ|Lyon|paris|Vienne|");
    // Stored dates sort in time order, since they are written year first.
    EXPECT_EQ(liste({"2024-01-02 00:00:00", "2023-12-31 23:59:59"}),
              "2023-12-31 23:59:59|2024-01-02 00:00:00|");
    // Numbers and words mixed: numbers first, no error.
    EXPECT_EQ(liste({"b", "10", "a", "9"}), "9|10|a|b|");
    // Decimals also compare as numbers, so 10.16 comes before 10.2.
    EXPECT_EQ(liste({"10.16", "9.5", "10.2"}), "9.5|10.16|10.2|");
}

// SqlCondition writes placeholders and appends the values to the list in order. TexteCondition
// writes the same condition with literals for display, doubling the quote in L'Isle.
TEST(FiltreConditions, BoundTypedValuesAndReadableText) {
    QVariantList l;
    const ConditionFiltre lieux{ConditionFiltre::Liste, {"Lyon", "L'Isle"}};
    EXPECT_EQ(SqlCondition("L_LIEU", Texte, lieux, l), " L_LIEU IN (?,?)");
    EXPECT_EQ(l, (QVariantList{"Lyon", "L'Isle"}));
    EXPECT_EQ(TexteCondition("L_LIEU", Texte, lieux), " L_LIEU IN ('Lyon','L''Isle')");

    l.clear();
    const ConditionFiltre temps{ConditionFiltre::Entre, {"36000", "72000"}};
    EXPECT_EQ(SqlCondition("K_TEMPS", Duree, temps, l), " K_TEMPS BETWEEN ? AND ?");
    // Duration values are bound as 64-bit integers, not as the texts they came as.
    EXPECT_EQ(l, (QVariantList{qint64(36000), qint64(72000)}));
    EXPECT_EQ(TexteCondition("K_TEMPS", Duree, temps), " K_TEMPS BETWEEN 36000 AND 72000");

    // Decimal values stay one value each, whatever the regional separator.
    l.clear();
    SqlCondition("K_VITMOY", VitesseKmh, {ConditionFiltre::Liste, {"10.16", "9.5"}}, l);
    // Speeds are bound as doubles.
    EXPECT_EQ(l, (QVariantList{10.16, 9.5}));

    // Dates are compared in their stored form, also when given as shown.
    l.clear();
    const ConditionFiltre jour{ConditionFiltre::Egal, {"07/05/2012 08:03:09"}};
    // The shown day/month/year form is turned back into the stored form before binding. The
    // readable text wraps it in # with slashes.
    EXPECT_EQ(SqlCondition("K_DATE_PERF", Date, jour, l), "K_DATE_PERF = ?");
    EXPECT_EQ(l, (QVariantList{"2012-05-07 08:03:09"}));
    EXPECT_EQ(TexteCondition("K_DATE_PERF", Date, jour), "K_DATE_PERF = #2012/05/07 08:03:09#");

    // A column name carrying SQL is refused with RuntimeError instead of being written into the
    // clause.
    EXPECT_THROW(SqlCondition("K_TEMPS) OR (1", Duree, temps, l), RuntimeError);
}

// With 0 as the first argument there is no data, and with nothing ticked there is no choice. A
// range needs exactly two ticked values, so one or three fail and leave c empty. Two values in
// range mode give Ok and mode Entre.
TEST(FiltreConditions, FiltrerChecksTheTickedValues) {
    ConditionFiltre c;
    EXPECT_EQ(ConstruitCondition(0, {}, false, c), ResultatFiltrer::AucuneDonnee);
    EXPECT_EQ(ConstruitCondition(3, {}, false, c), ResultatFiltrer::AucunChoix);
    EXPECT_EQ(ConstruitCondition(3, {"1"}, true, c), ResultatFiltrer::DeuxValeurs);
    EXPECT_EQ(ConstruitCondition(3, {"1", "2", "3"}, true, c), ResultatFiltrer::DeuxValeurs);
    EXPECT_TRUE(c.vide());
    EXPECT_EQ(ConstruitCondition(3, {"1", "3"}, true, c), ResultatFiltrer::Ok);
    EXPECT_EQ(c.mode, ConditionFiltre::Entre);
    EXPECT_EQ(MessageFiltrer(ResultatFiltrer::DeuxValeurs), "Il faut choisir 2 valeurs");
}

// Every test here loads the main list's statement from a temporary base of three outings, with the
// heart-rate column turned on.
class ChargementListe : public ::testing::Test {
protected:
    void SetUp() override {
        base.troisPerformances();
        Reglages r;
        r.GrilleCardio = true;
        AjouteColonnesListePrincipale(g, r, 900);
        g.setRequete(RequetePrincipale());
    }
    // Rows are numbered from 1, and column 0 holds the outing's key.
    QStringList cles() {
        QStringList out;
        for (int i = 1; i <= g.NombreLigne(); ++i)
            out << g.Texte(i, 0);
        return out;
    }
    BaseTemporaire base;
    GrilleDonnees g;
};

// Sort numbers are one-based, while Columns, Texte and ChaineFiltre take zero-based columns. So "7
// DESC" sorts by column 6, the date. Column 7's filter list gives the durations in numeric order.
TEST_F(ChargementListe, LoadsSortsTotalsAndCollectsValues) {
    g.setRequeteOrder("7 DESC");
    g.Charge(*base.db);
    EXPECT_EQ(cles(), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(g.Texte(1, 9), "20.25");
    EXPECT_EQ(g.Texte(3, 16), "");
    EXPECT_EQ(g.Columns(2).TableColonne, "L_LIEU");
    EXPECT_EQ(g.ChaineFiltre(2), "L'Isle|Lyon|paris|");
    EXPECT_EQ(g.ChaineFiltre(7), "12345|36000|72000|");
    EXPECT_EQ(g.TexteTotalColonne(1), "Total 3 lignes");
    EXPECT_EQ(g.TexteTotalColonne(9), "15,38 km/h"); // (10.5 + 20.25) / 2
    EXPECT_EQ(g.TexteTotalColonne(16), "142 pul/min");
    EXPECT_EQ(g.TexteTotalColonne(8), "35 km");
}

TEST_F(ChargementListe, FiltersRunWithBoundValues) {
    g.Charge(*base.db);
    g.Columns(2).Condition = {ConditionFiltre::Liste, {"Lyon", "L'Isle"}};
    g.Columns(7).Condition = {ConditionFiltre::Entre, {"12345", "36000"}};
    // ReconstruitFiltre rebuilds the WHERE text from each column's Condition, joined by AND, with
    // literals for reading.
    g.ReconstruitFiltre();
    EXPECT_EQ(g.RequeteFiltre(),
              " WHERE  L_LIEU IN ('Lyon','L''Isle') AND  K_TEMPS BETWEEN 12345 AND 36000");
    g.setRequeteOrder("1 ASC");
    g.Charge(*base.db);
    EXPECT_EQ(cles(), (QStringList{"1", "3"}));
    // The other columns now offer only what remains.
    EXPECT_EQ(g.ChaineFiltre(1), "Course|Vélo|");

    g.Columns(2).Condition = {};
    g.Columns(7).Condition = {};
    g.ReconstruitFiltre();
    g.Columns(9).Condition = {ConditionFiltre::Liste, {"10.5", "20.25"}};
    // The speed list "10.5" and "20.25" selects rows 1 and 2, matched as decimal values.
    g.ReconstruitFiltre();
    g.Charge(*base.db);
    EXPECT_EQ(cles(), (QStringList{"1", "2"}));
}

TEST_F(ChargementListe, OneClickFilterOnADateAndItsRemoval) {
    g.Charge(*base.db);
    // Each FiltreDonnee call adds an equality on one column, joined by AND in call order.
    g.FiltreDonnee(6, "2012-05-08 09:00:00");
    g.FiltreDonnee(1, "Vélo");
    EXPECT_EQ(g.RequeteFiltre(), " WHERE K_DATE_PERF = #2012/05/08 09:00:00# AND P_SPORT = 'Vélo'");
    g.Charge(*base.db);
    EXPECT_EQ(cles(), (QStringList{"2"}));
    EXPECT_TRUE(g.ColonneFiltree(6));
    // An empty value removes that column's condition and leaves the sport one, so rows 1 and 2
    // come back.
    g.FiltreDonnee(6, "");
    EXPECT_FALSE(g.ColonneFiltree(6));
    g.setRequeteOrder("1 ASC");
    g.Charge(*base.db);
    EXPECT_EQ(cles(), (QStringList{"1", "2"}));
}

TEST_F(ChargementListe, FailedLoadKeepsTheRowsAndDropsTheSort) {
    g.setRequeteOrder("1 ASC");
    g.Charge(*base.db);
    // One field more than the grid has columns.
    g.setRequete("SELECT 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
    // The failed load throws, keeps the rows of the last good load and clears the sort.
    EXPECT_THROW(g.Charge(*base.db), RuntimeError);
    EXPECT_EQ(cles(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(g.RequeteOrder(), "");
    g.setRequete("SELECT * FROM NULLE_PART");
    // This statement fails on a missing table, and the three rows still stand.
    EXPECT_THROW(g.Charge(*base.db), RuntimeError);
    EXPECT_EQ(g.NombreLigne(), 3);
}

// "8 DESC" sorts by column 7, the duration. Column 12 stays empty after a load, and TexteDiffere
// reads its text from the base for the given row. Once the outing is deleted, that read gives "".
TEST_F(ChargementListe, TrackTextsAreReadWhenAskedFor) {
    g.setRequeteOrder("8 DESC");
    g.Charge(*base.db);
    EXPECT_EQ(g.Texte(1, 12), "");
    EXPECT_EQ(g.TexteDiffere(*base.db, 1, 12), "2,2,3;");
    EXPECT_EQ(g.TexteDiffere(*base.db, 3, 12), "3,2,3;");
    EXPECT_EQ(g.TexteDiffere(*base.db, 3, 8), "5000");
    base.sql("DELETE FROM STRIVON WHERE K_PRIMAIRE = 3");
    EXPECT_EQ(g.TexteDiffere(*base.db, 3, 12), "");
}

// g keeps its deferred columns, while moteur is the same list with none deferred. Each case loads
// both under one sort and expects the same key order from each.
TEST_F(ChargementListe, RowsWithTracksSortLikeTheEngine) {
    // The main list sorts after the load (its rows carry tracks); a grid
    // without deferred columns lets the engine sort. Both give one order,
    // texts in the French order.
    base.sql("INSERT INTO SOUS_LIEU VALUES(2,1,'Île'),(3,1,'Zoo'),(4,1,'île')");
    base.sql("UPDATE STRIVON SET K_KEY_SOUSLIEU = 4 WHERE K_PRIMAIRE = 1");
    base.perf(4, 2, 1, "2011-01-01 10:00:00", 36000, 7000, 3.25, 900, 0);
    base.perf(5, 1, 3, "2013-01-01 10:00:00", 100, 7000, 11, 900, 0);
    base.sql("UPDATE STRIVON SET K_KEY_SOUSLIEU = 2 WHERE K_PRIMAIRE = 4");
    base.sql("UPDATE STRIVON SET K_KEY_SOUSLIEU = 3 WHERE K_PRIMAIRE = 5");
    // Outing 2 points to sub-place 9, which has no row, so its sub-place is NULL and comes first
    // when ascending.
    base.sql("UPDATE STRIVON SET K_KEY_SOUSLIEU = 9 WHERE K_PRIMAIRE = 2");
    GrilleDonnees moteur;
    AjouteColonnesListePrincipale(moteur, Reglages(), 900);
    for (int i = 0; i < moteur.NombreColonne(); ++i)
        moteur.Columns(i).Differee = false;
    moteur.setRequete(RequetePrincipale());
    const struct {
        const char* order;
        QStringList expected;
    } cases[] = {
        {"4 ASC,1 DESC", {"2", "4", "1", "3", "5"}}, // NULL, Île, île, Parc, Zoo
        {"7 DESC,1 ASC", {"5", "2", "1", "3", "4"}},
        {"10 ASC,1 ASC", {"3", "4", "1", "5", "2"}},
        {"9 DESC,8 ASC,1 DESC", {"2", "1", "5", "4", "3"}},
    };
    for (const auto& c : cases) {
        g.setRequeteOrder(c.order);
        moteur.setRequeteOrder(c.order);
        g.Charge(*base.db);
        moteur.Charge(*base.db);
        QStringList parMoteur;
        for (int i = 1; i <= moteur.NombreLigne(); ++i)
            parMoteur << moteur.Texte(i, 0);
        EXPECT_EQ(parMoteur, c.expected) << c.order;
        EXPECT_EQ(cles(), c.expected) << c.order;
    }
}

// Distances run against the names' order and the keys follow insertion, so only a French sort of
// the names gives the expected column.
TEST(ListeLieux, PlacesInTheFrenchOrderInTheListAndItsFilter) {
    BaseTemporaire base;
    base.sql("INSERT INTO SPORT VALUES(1,'Vélo')");
    const char* lieux[] = {"Vienne", "paris", "L'Haÿ", "Évian", "Lyon", "annecy"};
    for (int i = 0; i < 6; ++i) {
        base.db->execute("INSERT INTO LIEU VALUES(?,?)", {i + 1, QString::fromUtf8(lieux[i])});
        // Distances against the order of the names: 6 km for Vienne … 1 km for annecy.
        base.perf(i + 1, 1, i + 1, "2012-05-07 08:03:09", 36000, (6 - i) * 1000, 10, 1000, 0);
    }
    const QStringList francais{"annecy", "Évian", "L'Haÿ", "Lyon", "paris", "Vienne"};
    // The main list (sorted after the load) and a grid the engine sorts.
    GrilleDonnees liste, moteur;
    AjouteColonnesListePrincipale(liste, Reglages(), 900);
    AjouteColonnesListePrincipale(moteur, Reglages(), 900);
    for (int i = 0; i < moteur.NombreColonne(); ++i)
        moteur.Columns(i).Differee = false;
    // Both grids go through the same checks: the one sorted after loading and the one the engine
    // sorts.
    for (GrilleDonnees* g : {&liste, &moteur}) {
        g->setRequete(RequetePrincipale());
        auto colonne = [g](int c) {
            QStringList out;
            for (int i = 1; i <= g->NombreLigne(); ++i)
                out << g->Texte(i, c);
            return out;
        };
        // "3 ASC" sorts by column 2, the place; its filter list follows the same French order.
        g->setRequeteOrder("3 ASC");
        g->Charge(*base.db);
        EXPECT_EQ(colonne(2), francais);
        EXPECT_EQ(g->ChaineFiltre(2), francais.join('|') + '|');
        g->setRequeteOrder("3 DESC");
        g->Charge(*base.db);
        EXPECT_EQ(colonne(2).first(), "Vienne");
        EXPECT_EQ(colonne(2).last(), "annecy");
        // Numbers keep their order.
        g->setRequeteOrder("9 ASC");
        g->Charge(*base.db);
        EXPECT_EQ(colonne(8), (QStringList{"1000", "2000", "3000", "4000", "5000", "6000"}));
    }
}

// WithBlankItem adds an empty first row before the three outings.
TEST_F(ChargementListe, BlankItemComesFirst) {
    g.WithBlankItem = true;
    g.Charge(*base.db);
    EXPECT_EQ(g.NombreLigne(), 4);
    EXPECT_EQ(g.Texte(1, 0), "");
}
} // namespace
