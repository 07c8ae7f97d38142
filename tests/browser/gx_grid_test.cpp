// GxGrid on the offscreen platform at pixel ratio 1: painting of the rows in
// view (pixel checks), selection and events, header sorting, filters through
// the pop-up, and the resize handle.
#include "browser/gx_filter_menu.h"
#include "browser/gx_grid.h"
#include "browser_fixture.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "controls/gx_scroll_bar.h"
#include "database/main_list.h"
#include "listing/main_list_columns.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The line colour that the pixel checks expect between rows.
constexpr QRgb Trait = RGB(131, 217, 253);

// Repaints first, so the surface matches the grid's current state. The alpha byte is then forced
// to 0xff, so alpha alone never makes a pixel differ from the expected constant.
QRgb pixel(GxGrid& g, int x, int y) {
    g.Repeindre();
    return g.surface().pixel(x, y) | 0xff000000u;
}

// A grid filled row by row: three columns, key, name and a duration.
class GrilleLignes : public ::testing::Test {
protected:
    // The key texts "9", "10" and "2" sort differently as text and as numbers. The duration column
    // holds a number, an empty value and a non-number.
    void SetUp() override {
        g.resize(400, 200);
        g.AddColumn(0).setWidth(60);
        g.AddColumn(1).setWidth(200);
        clsColumns& c = g.AddColumn(2);
        c.Format = FormatGrille::Duree;
        c.setWidth(100);
        g.AddItem({"9", "Neuf", "12345"});
        g.AddItem({"10", "Dix", ""});
        g.AddItem({"2", "Deux", "abc"});
        g.RefreshGrid();
    }
    GxGrid g;
};

// Rows are 20 pixels high and start at HeaderHeight. Lines are drawn at top and top+20. The three
// rows end at top+60, so top+70 is empty.
TEST_F(GrilleLignes, PaintsRowBandsLinesAndSelection) {
    const int top = g.HeaderHeight();
    EXPECT_EQ(pixel(g, 300, top), Trait);                 // line above row 1
    EXPECT_EQ(pixel(g, 300, top + 20), Trait);            // between rows 1 and 2
    EXPECT_EQ(pixel(g, 0, top + 10), RGB(245, 250, 255)); // gradient's left edge
    // Below the last row nothing is drawn.
    EXPECT_EQ(pixel(g, 300, top + 70), RGB(255, 255, 255));
    g.setRowSel(2);
    // Row 2 spans top+20 to top+40. Its first pixel line inside is top+21, and top+41 already
    // belongs to row 3.
    EXPECT_EQ(pixel(g, 390, top + 21), RGB(206, 229, 255)); // selected band's top
    EXPECT_NE(pixel(g, 390, top + 41), RGB(206, 229, 255));
    // Setting a row beyond the last, or 0, changes nothing.
    QSignalSpy change(&g, &GxGrid::RowColChange);
    // Row 4 is past the three rows and 0 is no row, so both calls are ignored and no signal is
    // sent.
    g.setRowSel(4);
    g.setRowSel(0);
    EXPECT_EQ(g.RowSel(), 2);
    EXPECT_EQ(change.count(), 0);
}

TEST_F(GrilleLignes, TotalsBandSitsOnTheTotalButtonRow) {
    g.setBtnTotal(true);
    g.setTotal(true);
    g.RefreshGrid();
    const int y = g.BoutonTotal()->y();
    // The total button is anchored to the grid's bottom edge, and the totals band is painted on
    // its row.
    EXPECT_EQ(y + g.BoutonTotal()->height(), g.height());
    EXPECT_EQ(pixel(g, 2, y), RGB(0, 0, 128));
    // Column 1's total text counts the rows: three here.
    EXPECT_EQ(g.donnees().TexteTotalColonne(1), "Total 3 lignes");
    // Without the button, the band goes on where the button would be.
    g.setBtnTotal(false);
    g.RefreshGrid();
    // Without the button, the band's colour is also found 20 pixels right of where the button
    // starts.
    EXPECT_EQ(pixel(g, g.BoutonTotal()->x() + 20, y), RGB(0, 0, 128));
}

TEST_F(GrilleLignes, PressesSelectAndRaiseEvents) {
    QSignalSpy change(&g, &GxGrid::RowColChange);
    QSignalSpy droite(&g, &GxGrid::MouseRight);
    const int top = g.HeaderHeight();
    // x=100 falls in column 1 (60 to 260) and y=top+30 falls in row 2 (top+20 to top+40).
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(100, top + 30));
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toInt(), 2);
    EXPECT_EQ(g.RowSel(), 2);
    // Again on the selected row: the event comes again.
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(100, top + 30));
    EXPECT_EQ(change.count(), 2);
    // Right press on the selected row: only MouseRight, with the column.
    QTest::mouseClick(&g, Qt::RightButton, {}, QPoint(100, top + 30));
    EXPECT_EQ(change.count(), 2);
    ASSERT_EQ(droite.count(), 1);
    // MouseRight carries the column first (1), then the row (2).
    EXPECT_EQ(droite.at(0).at(0).toInt(), 1);
    EXPECT_EQ(droite.at(0).at(1).toInt(), 2);
    // Below the last row: nothing.
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(100, top + 65));
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(g.RowSel(), 2);
}

TEST_F(GrilleLignes, HeaderClickSortsInMemoryAndKeepsTheSelection) {
    // With column 0 as the key, the selection follows "9" from row 1 to row 3 through the sort,
    // and RowColChange reports row 3.
    g.setValKey(0);
    g.setRowSel(1); // "9"
    QSignalSpy change(&g, &GxGrid::RowColChange);
    QTest::mouseClick(g.BoutonEntete(0), Qt::LeftButton, {}, QPoint(5, 5));
    // By character codes: "10" < "2" < "9".
    EXPECT_EQ(g.donnees().Texte(1, 0), "10");
    EXPECT_EQ(g.donnees().Texte(3, 0), "9");
    EXPECT_EQ(g.RowSel(), 3);
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toInt(), 3);
    // The first click sorts ascending (arrow 1). The second reverses it (arrow 2), which puts "9"
    // back first.
    EXPECT_EQ(g.BoutonEntete(0)->GxArrowDirection(), 1);
    QTest::mouseClick(g.BoutonEntete(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(g.donnees().Texte(1, 0), "9");
    EXPECT_EQ(g.BoutonEntete(0)->GxArrowDirection(), 2);
}

TEST(GxGridVue, TenThousandRowsPaintOnlyTheView) {
    GxGrid g;
    g.resize(300, 200);
    g.AddColumn(0).setWidth(100);
    for (int i = 1; i <= 10000; ++i)
        g.AddItem({QString::number(i)});
    g.RefreshGrid();
    // 10000 rows of 20 pixels far exceed a 200-pixel grid, so the scroll bar is enabled.
    ASSERT_TRUE(g.BarreVerticale()->Enabled());
    g.Repeindre();
    // The surface is only the grid's size, not the height of every row.
    EXPECT_EQ(g.surface().size(), QSize(300, 200));
    g.setRowSel(10000);
    const int v = g.DecalageVertical();
    // To show row 10000, the offset must exceed 10000*20-200 = 199800.
    EXPECT_GT(v, 10000 * 20 - 200);
    // The last row's band is in view, selected.
    const int y = g.HeaderHeight() + 9999 * 20 - v + 1;
    EXPECT_EQ(pixel(g, 250, y), RGB(206, 229, 255));
    EXPECT_EQ(g.LigneSous(y + 5), 10000);
}

// A row selected by the program is wholly in view: above the resize handle
// and the totals band, whatever the height; and it stays in view when the
// grid is resized (which brings the scroll bar back to the top).
TEST(GxGridVue, TheSelectedRowIsWhollyInViewAndStaysThere) {
    QWidget fenetre;
    fenetre.resize(300, 400);
    auto* g = new GxGrid(&fenetre);
    g->setGeometry(0, 0, 300, 250);
    g->setSizable(true);
    g->setBtnTotal(true);
    g->setTotal(true);
    g->AddColumn(0).setWidth(100);
    for (int i = 1; i <= 40; ++i)
        g->AddItem({QString::number(i)});
    g->RefreshGrid();
    fenetre.show();
    // The band of the rows: under the header, less the handle and the totals.
    auto enVue = [&](int ligne) {
        const int haut = (ligne - 1) * 20 - g->DecalageVertical();
        return haut >= 0 && haut + 20 <= g->HauteurDonnees() - 20 - 1;
    };
    // Covers the first and last rows and the rows around where the view first has to scroll.
    for (int ligne : {1, 9, 10, 11, 25, 39, 40}) {
        g->setRowSel(ligne);
        EXPECT_TRUE(enVue(ligne)) << ligne;
    }
    // Each height is followed by processEvents, so the resize takes effect before the check. The
    // heights shrink twice, then grow.
    for (int hauteur : {209, 169, 330}) {
        g->resize(300, hauteur);
        QApplication::processEvents();
        EXPECT_TRUE(enVue(40)) << hauteur;
    }
}

class GrilleBase : public ::testing::Test {
protected:
    void SetUp() override {
        base.troisPerformances();
        g.resize(900, 300);
        g.setMessages(&base.messages);
        g.setDb(base.db);
        g.setBtnTotal(true);
        g.setTotal(true);
        g.setSizable(true);
        // At most 20 rows: 20*20+9+1 = 410. ResizeHandleMovesInWholeRowsWithinBounds expects
        // exactly this as its maximum.
        g.setGridHeightMax(20 * 20 + 9 + 1);
        Reglages r;
        AjouteColonnesListePrincipale(g.donnees(), r, g.width());
        g.setRequeteOrder("1 ASC");
        g.setRequete(RequetePrincipale());
        g.RefreshGrid();
        g.show();
    }
    // Column 0 of each row, in display order. The tests compare these with the record keys they
    // expect.
    QStringList cles() {
        QStringList out;
        for (int i = 1; i <= g.NombreLigne(); ++i)
            out << g.donnees().Texte(i, 0);
        return out;
    }
    BaseTemporaire base;
    GxGrid g;
};

TEST_F(GrilleBase, PlainAndCtrlHeaderClicksReloadInOrder) {
    g.setRowSel(1);
    // Header 7 is the eighth column, and the order clause counts columns from 1, so it becomes "8
    // ASC".
    QTest::mouseClick(g.BoutonEntete(7), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(g.RequeteOrder(), "8 ASC");
    EXPECT_EQ(cles(), (QStringList{"3", "1", "2"}));
    // Record 1 moved from row 1 to row 2, and the selection moved with it.
    EXPECT_EQ(g.RowSel(), 2); // record 1, found again
    QTest::mouseClick(g.BoutonEntete(1), Qt::LeftButton, {}, QPoint(5, 5));
    // The plain click on header 1 replaces the order with "2 ASC". Ctrl then appends column 8 to
    // it instead of replacing it.
    QTest::mouseClick(g.BoutonEntete(7), Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(g.RequeteOrder(), "2 ASC,8 ASC");
    EXPECT_EQ(cles(), (QStringList{"3", "1", "2"}));
    EXPECT_TRUE(base.messages.texts().isEmpty()) << base.messages.texts().toStdString();
}

TEST_F(GrilleBase, FilterPopUpFiltersAndTousRemoves) {
    GxButton* lieu = g.BoutonEntete(2);
    ASSERT_TRUE(lieu->ButtonFilter());
    const QPoint zone = lieu->filterZone().center();
    QTest::mouseMove(lieu, zone);
    // A press inside the filter zone opens the pop-up. A press at (5,5) on a header sorts instead.
    QTest::mouseClick(lieu, Qt::LeftButton, {}, zone);
    GxFilterMenu* menu = g.MenuFiltre();
    ASSERT_TRUE(menu->isVisible());
    // Places are chosen by ticking values; no range entry is shown.
    EXPECT_FALSE(menu->EntreVisible());
    ASSERT_EQ(menu->NombreValeurs(), 3);
    EXPECT_EQ(menu->Ligne(1).TextCol, "L'Isle");

    // With nothing ticked the filter is refused and the pop-up stays open.
    menu->Filtrer();
    EXPECT_EQ(base.messages.last().text, "Il faut choisir au moins un champ");
    EXPECT_TRUE(menu->isVisible());

    menu->Coche(1);
    menu->Coche(2);
    menu->Filtrer();
    EXPECT_FALSE(menu->isVisible());
    // The quote in L'Isle is doubled inside the IN list.
    EXPECT_EQ(g.RequeteFiltre(), " WHERE  L_LIEU IN ('L''Isle','Lyon')");
    EXPECT_EQ(cles(), (QStringList{"1", "3"}));
    EXPECT_TRUE(lieu->FiltreOrange());
    // Column 1's filter string lists the values left after filtering, each followed by "|".
    EXPECT_EQ(g.donnees().ChaineFiltre(1), "Course|Vélo|");

    // Range on the duration column.
    QTest::mouseMove(g.BoutonEntete(7), g.BoutonEntete(7)->filterZone().center());
    QTest::mouseClick(g.BoutonEntete(7), Qt::LeftButton, {},
                      g.BoutonEntete(7)->filterZone().center());
    ASSERT_TRUE(menu->isVisible());
    // The duration column offers range entry fields, and a range needs two ticked values.
    EXPECT_TRUE(menu->EntreVisible());
    menu->Coche(1);
    menu->Filtrer();
    EXPECT_EQ(base.messages.last().text, "Il faut choisir 2 valeurs");
    menu->Coche(2);
    menu->Filtrer();
    EXPECT_EQ(cles(), (QStringList{"1", "3"}));
    // The two columns' conditions are joined with AND.
    EXPECT_EQ(g.RequeteFiltre(),
              " WHERE  L_LIEU IN ('L''Isle','Lyon') AND  K_TEMPS BETWEEN 12345 AND 36000");

    // Pointed at the place column, Tous removes only that column's condition. The duration range
    // stays, and the header loses its orange mark.
    menu->setClsColumn(&g.Columns(2));
    menu->Tous();
    EXPECT_EQ(g.RequeteFiltre(), " WHERE  K_TEMPS BETWEEN 12345 AND 36000");
    EXPECT_FALSE(lieu->FiltreOrange());
    EXPECT_EQ(cles(), (QStringList{"1", "3"}));
}

TEST(GxGridLieux, HeaderClickAndFilterPopUpInTheFrenchOrder) {
    BaseTemporaire base;
    base.sql("INSERT INTO SPORT VALUES(1,'Vélo')");
    const char* lieux[] = {"Vienne", "paris", "L'Haÿ", "Évian", "Lyon", "annecy"};
    for (int i = 0; i < 6; ++i) {
        // Keys 1 to 6 follow the array, and each place gets one performance, so every place shows
        // up in the list.
        base.db->execute("INSERT INTO LIEU VALUES(?,?)", {i + 1, QString::fromUtf8(lieux[i])});
        base.perf(i + 1, 1, i + 1, "2012-05-07 08:03:09", 36000, 1000, 10, 1000, 0);
    }
    GxGrid g;
    g.resize(900, 300);
    g.setMessages(&base.messages);
    g.setDb(base.db);
    AjouteColonnesListePrincipale(g.donnees(), Reglages(), g.width());
    g.setRequete(RequetePrincipale());
    g.RefreshGrid();
    g.show();

    const QStringList francais{"annecy", "Évian", "L'Haÿ", "Lyon", "paris", "Vienne"};
    QTest::mouseClick(g.BoutonEntete(2), Qt::LeftButton, {}, QPoint(5, 5));
    // Header 2 is the third column, so the order is "3 ASC". Case and accents do not split the
    // list: "annecy" comes before "Évian".
    EXPECT_EQ(g.RequeteOrder(), "3 ASC");
    QStringList montres;
    for (int i = 1; i <= g.NombreLigne(); ++i)
        montres << g.donnees().Texte(i, 2);
    EXPECT_EQ(montres, francais);

    GxButton* lieu = g.BoutonEntete(2);
    const QPoint zone = lieu->filterZone().center();
    QTest::mouseMove(lieu, zone);
    QTest::mouseClick(lieu, Qt::LeftButton, {}, zone);
    GxFilterMenu* menu = g.MenuFiltre();
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->NombreValeurs(), 6);
    QStringList proposes;
    for (int i = 1; i <= menu->NombreValeurs(); ++i)
        proposes << menu->Ligne(i).TextCol;
    // The filter pop-up offers the place values in the same French order.
    EXPECT_EQ(proposes, francais);
    EXPECT_TRUE(base.messages.texts().isEmpty()) << base.messages.texts().toStdString();
}

TEST_F(GrilleBase, OneClickFilterAndFailedLoad) {
    QSignalSpy change(&g, &GxGrid::GridChange);
    // Filters column 1 on a single value. An empty value removes that filter. Each of the two
    // calls sends one GridChange.
    g.FiltreDonnee(1, "Course");
    EXPECT_EQ(cles(), (QStringList{"3"}));
    EXPECT_TRUE(g.BoutonEntete(1)->FiltreOrange());
    g.FiltreDonnee(1, "");
    EXPECT_EQ(cles(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(change.count(), 2);
    // The failing load sends no GridChange and reports the error. It keeps the three rows shown
    // but empties the order.
    g.setRequete("SELECT * FROM ABSENTE");
    EXPECT_EQ(change.count(), 2);
    EXPECT_TRUE(base.messages.last().text.startsWith("Error 1 ("));
    EXPECT_TRUE(base.messages.last().text.endsWith(
        ") dans la fonction GetData de la Contrôle utilisateur GxGrid (ligne 0)"));
    EXPECT_EQ(g.NombreLigne(), 3);
    EXPECT_EQ(g.RequeteOrder(), "");
}

TEST_F(GrilleBase, RefreshCurrentRowRereadsTheSelectedRecord) {
    // Names the key field that RefreshCurrentRow uses to read the selected record again.
    g.setNomKey("K_PRIMAIRE");
    g.setRowSel(2);
    base.sql("UPDATE STRIVON SET K_TEMPS = 600 WHERE K_PRIMAIRE = 2");
    g.RefreshCurrentRow();
    // Only the selected row is read again, and it shows the new time.
    EXPECT_EQ(g.Rows(2).Texte(7), "600");
    EXPECT_EQ(g.TexteCellule(2, 12), "2,2,3;");
    base.sql("DELETE FROM STRIVON WHERE K_PRIMAIRE = 2");
    // Once the record is gone, the reread fails with a message naming RefreshCurrentRow.
    g.RefreshCurrentRow();
    EXPECT_TRUE(base.messages.last().text.endsWith(
        ") dans la fonction RefreshCurrentRow de la Contrôle utilisateur GxGrid (ligne 0)"));
}

TEST_F(GrilleBase, ResizeHandleMovesInWholeRowsWithinBounds) {
    QSignalSpy bouge(&g, &GxGrid::SizeMove);
    QSignalSpy fin(&g, &GxGrid::SizeMoveStop);
    GxButton* p = g.Poignee();
    ASSERT_TRUE(p->isVisible());
    // Starts the drag. The vers calls below send moves relative to the handle's own top.
    emit p->MouseDown(1, 0, 5, 3);
    // The wanted height is the handle's top plus the pointer's y in it.
    const auto vers = [&](int y) { emit p->MouseMove(1, 0, 5, y - p->y()); };
    // Heights of whole rows are 10 + 20 k: the nearest one is taken.
    vers(296);
    // 296 is 6 from 290 and 14 from 310, so 290 is taken.
    EXPECT_EQ(g.height(), 290);
    vers(299); // still nearest to 290: nothing moves
    EXPECT_EQ(g.height(), 290);
    vers(244);
    // 244 is 6 from 250 and 14 from 230.
    EXPECT_EQ(g.height(), 250);
    vers(2010); // far below: the maximum
    EXPECT_EQ(g.height(), 20 * 20 + 9 + 1);
    vers(-390); // far above: the minimum
    EXPECT_EQ(g.height(), g.HauteurMin());
    // Four heights actually changed (290, 250, 410, minimum). The 299 move changed nothing and
    // sent no SizeMove.
    EXPECT_EQ(bouge.count(), 4);
    emit p->MouseUp(1, 0, 5, 3);
    EXPECT_EQ(fin.count(), 1);
    // The handle's bottom is at the grid's bottom after the drag.
    EXPECT_EQ(g.Poignee()->y() + 9, g.height());
}
} // namespace

namespace {
TEST(GxGridCouleurs, SwatchesAndTheColourPicker) {
    GxGrid g;
    g.resize(300, 150);
    g.setWithBlankItem(true);
    g.AddColumn(0).setWidth(100);
    clsColumns& c = g.AddColumn(1);
    c.setWidth(80);
    c.ColorPicker = true;
    // With the blank item on, this empty item is the blank row 1.
    g.AddItem({"", ""});
    g.AddItem({"Sortie", "255"});
    g.AddItem({"Récup", "0"});
    g.RefreshGrid();
    const int top = g.HeaderHeight();
    // x=140 lies in column 1 (100 to 180). Each y is the middle of a row band.
    EXPECT_EQ(pixel(g, 140, top + 20 + 10), RGB(255, 0, 0)); // 255 is red (0x00BBGGRR)
    EXPECT_NE(pixel(g, 140, top + 40 + 10), RGB(0, 0, 0));   // 0: the row's background
    QSignalSpy picker(&g, &GxGrid::ShowColorPicker);
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(140, top + 30));
    // One click sends the picker signal twice. The first has its sixth argument false, the second
    // true. The second carries the colour 255, the column's left edge 100, y 2*20 and width 80.
    ASSERT_EQ(picker.count(), 2);
    EXPECT_FALSE(picker.at(0).at(5).toBool());
    const QList<QVariant> shown = picker.at(1);
    EXPECT_EQ(shown.at(0).toInt(), 255);
    EXPECT_EQ(shown.at(1).toInt(), 100);
    EXPECT_EQ(shown.at(2).toInt(), 2 * 20);
    EXPECT_EQ(shown.at(3).toInt(), 80);
    EXPECT_TRUE(shown.at(5).toBool());
    // The blank row never offers the picker.
    picker.clear();
    QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(140, top + 10));
    // On the blank row the click sends only one signal, instead of the two above.
    EXPECT_EQ(picker.count(), 1);
}

TEST(GxGridEntetes, RestoredOrderShowsItsArrowThenSortsAscending) {
    GxGrid g;
    g.resize(300, 150);
    // The order is set before the columns and the load. Column 1's arrow shows descending while
    // its SortOrder stays 0.
    g.setRequeteOrder("2 DESC");
    g.AddColumn(0).setWidth(100);
    g.AddColumn(1).setWidth(100);
    g.AddItem({"a", "2"});
    g.AddItem({"b", "1"});
    g.AddItem({"c", "3"});
    g.RefreshGrid();
    EXPECT_EQ(g.BoutonEntete(1)->GxArrowDirection(), 2);
    EXPECT_EQ(g.Columns(1).SortOrder, 0);
    // The first click after a restored order sorts ascending rather than reversing the restored
    // DESC.
    QTest::mouseClick(g.BoutonEntete(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(g.RequeteOrder(), "2 ASC");
    // Ascending on 2, 1, 3 puts b first, then a, then c.
    EXPECT_EQ(g.donnees().Texte(1, 0) + g.donnees().Texte(2, 0) + g.donnees().Texte(3, 0), "bac");
    EXPECT_EQ(g.BoutonEntete(1)->GxArrowDirection(), 1);
}
} // namespace
