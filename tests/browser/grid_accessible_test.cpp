// The grid as a screen reader reads it: a table of the shown columns with
// the header captions, cells holding the shown texts, the selected row as
// the table's selection, and the events raised when the selection moves or
// the rows are reloaded.
#include "browser/gx_grid.h"
#include "browser/gx_grid_accessible.h"
#include "browser_fixture.h"
#include "controls/accessible_controles.h"
#include "database/main_list.h"
#include "listing/grid_format.h"
#include "listing/main_list_columns.h"
#include "support/espion_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Delivers the key press straight to the widget through QApplication::sendEvent, which handles it
// synchronously.
void toucheTable(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class TableAccessible : public ::testing::Test {
protected:
    void SetUp() override {
        // The factories are installed before any interface is queried, so that
        // queryAccessibleInterface on the grid yields the table that the tests read.
        QAccessible::installFactory(FabriqueAccessibleControles);
        QAccessible::installFactory(FabriqueAccessibleGrille);
        fenetre.resize(500, 300);
        g = new GxGrid(&fenetre);
        g->setGeometry(0, 0, 450, 200);
        g->setAccessibleName(QStringLiteral("Liste GPS"));
        // Column 0 holds the key and is hidden, so the accessible table has two columns and its
        // column 0 is grid column 1.
        g->AddColumn(0).Visible = false;
        g->AddColumn(1).Caption = QStringLiteral("Sport");
        g->Columns(1).setWidth(100);
        clsColumns& d = g->AddColumn(2);
        d.Caption = QStringLiteral("Temps");
        d.Format = FormatGrille::Duree;
        d.setWidth(100);
        g->AddItem({"7", "Natation", "36000"});
        g->AddItem({"8", "Vélo", "12345"});
        g->AddItem({"9", "Course", ""});
        g->RefreshGrid();
        fenetre.show();
        t = QAccessible::queryAccessibleInterface(g);
    }
    QWidget fenetre;
    GxGrid* g;
    QAccessibleInterface* t = nullptr;
};
} // namespace

TEST_F(TableAccessible, CountsHeadersAndShownCellTexts) {
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->role(), QAccessible::Table);
    EXPECT_EQ(t->text(QAccessible::Name), "Liste GPS");
    QAccessibleTableInterface* table = t->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 2); // the key column is hidden
    EXPECT_EQ(table->columnDescription(0), "Sport");
    EXPECT_EQ(table->columnDescription(1), "Temps");
    // The children are the header row plus three rows, each with two visible cells: 4 × 2 = 8.
    EXPECT_EQ(t->childCount(), 4 * 2);
    struct Cas {
        int ligne, colonne;
        QString texte;
    };
    // The time cell must read the same text the Duree format draws, and row 2's empty time reads
    // as an empty string.
    const Cas cas[] = {
        {0, 0, "Natation"},
        {0, 1, TexteAffiche(FormatGrille::Duree, "36000")}, // as the grid shows it
        {1, 0, "Vélo"},
        {2, 1, ""},
    };
    for (const Cas& c : cas) {
        QAccessibleInterface* cell = table->cellAt(c.ligne, c.colonne);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), c.texte) << c.ligne << "," << c.colonne;
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), c.ligne);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c.colonne);
        EXPECT_EQ(cell->parent(), t);
        EXPECT_EQ(t->child(t->indexOfChild(cell)), cell);
        const auto entetes = cell->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(entetes.size(), 1);
        EXPECT_EQ(entetes[0]->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(entetes[0]->text(QAccessible::Name), table->columnDescription(c.colonne));
    }
    // Indexes just past the end (row 3 of three rows, column 2 of two columns) give null rather
    // than a cell.
    EXPECT_EQ(table->cellAt(3, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 2), nullptr);
    // The same cell is the same interface each time.
    EXPECT_EQ(table->cellAt(1, 1), table->cellAt(1, 1));
    // A cell is where the grid draws it.
    EXPECT_EQ(table->cellAt(1, 0)->rect().topLeft(),
              g->mapToGlobal(QPoint(g->Columns(1).Left, g->RectLigne(2).y())));
}

TEST_F(TableAccessible, SelectionIsTheSelectedRowAndMovingItRaisesEvents) {
    QAccessibleTableInterface* table = t->tableInterface();
    EXPECT_EQ(table->selectedRowCount(), 0);
    EspionAccessible espion;
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    g->setFocus();
    // From here the spy should hold only the events of the two key presses.
    EspionAccessible::vide();
    toucheTable(g, Qt::Key_Down);
    toucheTable(g, Qt::Key_Down);
    // Grid rows count from 1 and accessible rows from 0. The first Down selects grid row 1 and the
    // second selects grid row 2, which is reported as row 1.
    EXPECT_EQ(table->selectedRows(), QList<int>{1});
    EXPECT_TRUE(table->isRowSelected(1));
    // A selected row counts as its two visible cells.
    EXPECT_EQ(table->selectedCellCount(), 2);
    EXPECT_EQ(table->selectedCells().at(0)->text(QAccessible::Name), "Vélo");
    EXPECT_TRUE(table->cellAt(1, 0)->state().selected);
    EXPECT_TRUE(table->cellAt(1, 0)->state().focused);
    EXPECT_FALSE(table->cellAt(0, 0)->state().selected);
    EXPECT_EQ(t->focusChild(), table->cellAt(1, 0));
    // Each move: Selection and Focus on the row's first cell.
    const auto selections = EspionAccessible::de(g, QAccessible::Selection);
    const auto focus = EspionAccessible::de(g, QAccessible::Focus);
    ASSERT_EQ(selections.size(), 2);
    ASSERT_EQ(focus.size(), 2);
    EXPECT_EQ(t->child(focus[1].enfant), table->cellAt(1, 0));
    // The first move's Selection event names cell (0,0), so each event names the newly selected
    // row's first cell.
    EXPECT_EQ(t->child(selections[0].enfant), table->cellAt(0, 0));

    // Selecting a row from the reader does what a click does.
    QSignalSpy change(g, &GxGrid::RowColChange);
    // Accessible row 2 is grid row 3. Selecting it raises RowColChange once, as a click does,
    // while row 3 is past the end and is refused.
    EXPECT_TRUE(table->selectRow(2));
    EXPECT_EQ(g->RowSel(), 3);
    EXPECT_EQ(change.count(), 1);
    EXPECT_FALSE(table->selectRow(3));
}

TEST(TableAccessibleBase, TheMainListReadsAsItShowsAndReloadsAnnounceAReset) {
    QAccessible::installFactory(FabriqueAccessibleGrille);
    BaseTemporaire base;
    base.troisPerformances();
    GxGrid g;
    g.resize(900, 300);
    g.setMessages(&base.messages);
    g.setDb(base.db);
    Reglages r;
    // The main list's columns are added to the grid's data, sized to the grid's width. The order
    // clause and the query are set before RefreshGrid loads the rows.
    AjouteColonnesListePrincipale(g.donnees(), r, g.width());
    g.setRequeteOrder("1 ASC");
    g.setRequete(RequetePrincipale());
    EspionAccessible espion;
    QAccessibleInterface* t = QAccessible::queryAccessibleInterface(&g);
    g.RefreshGrid();
    g.show();
    QAccessibleTableInterface* table = t->tableInterface();
    ASSERT_EQ(table->rowCount(), 3);
    // Every shown cell of the first row reads as the grid draws it.
    int colonne = 0;
    // colonne counts only the visible grid columns, which makes it the accessible index of grid
    // column c.
    for (int c = 0; c < g.NombreColonne(); ++c) {
        if (!g.Columns(c).Visible)
            continue;
        EXPECT_EQ(table->columnDescription(colonne), g.Columns(c).Caption);
        EXPECT_EQ(table->cellAt(0, colonne)->text(QAccessible::Name),
                  TexteAffiche(g.Columns(c).Format, g.Rows(1).Texte(c)));
        ++colonne;
    }
    EXPECT_EQ(colonne, table->columnCount());
    // Counts the model-change events so far, so the filter's own events show up as an increase.
    const int avant = int(EspionAccessible::de(&g, QAccessible::TableModelChanged).size());
    // Filtering column 1 on "Vélo" leaves two of the three rows and must announce a model change.
    g.FiltreDonnee(1, "Vélo");
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_GT(EspionAccessible::de(&g, QAccessible::TableModelChanged).size(), avant);
}
