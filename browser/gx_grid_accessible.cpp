/*
 * Exposes a GxGrid to screen readers as a table. TableGrille wraps the grid widget, and
 * CelluleGrille stands for one header or data cell. Cells are created only when asked for, through
 * TableGrille::cellule(), and kept by their QAccessible id under a key built from row and column.
 * A cell holds only a guarded pointer to the grid and two indices, and reads captions, texts,
 * rectangles and selection from the grid on each query. Column indices count shown columns only,
 * and row indices start at 0 where the grid's rows start at 1. TableGrille's constructor ties the
 * grid's RowColChange and GridChange signals to the reader announcements.
 */
#include "browser/gx_grid_accessible.h"

#include "browser/gx_grid.h"
#include "controls/gx_button.h"
#include "controls/gx_frame.h"
#include "listing/grid_format.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {
class TableGrille;

// The grid's columns as the reader counts them: the shown ones, in order.
QList<int> colonnesMontrees(GxGrid* g) {
    QList<int> c;
    // The list is rebuilt on every call, so hiding or showing a column changes the reader's column
    // indices at once, at the cost of one pass over the columns per query.
    for (int i = 0; i < g->NombreColonne(); ++i)
        if (g->Columns(i).Visible)
            c << i;
    return c;
}

// One cell (row ≥ 0) or column header (row −1); no widget of its own.
class CelluleGrille : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // ligne is −1 for the header row, else the row counted from 0. colonne is an index into
    // colonnesMontrees(), not a grid column.
    CelluleGrille(GxGrid* g, int ligne, int colonne) : m_g(g), m_ligne(ligne), m_colonne(colonne) {}

    bool isValid() const override {
        // Only the upper bounds are checked, so header cells (row −1) stay valid while their
        // column exists. A deleted grid nulls the QPointer and makes every cell invalid.
        return m_g && m_ligne < m_g->NombreLigne() && m_colonne < colonnesMontrees(m_g).size();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_g ? m_g->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_g.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Only the table-cell interface is offered. Name, rectangle and state come through the plain
    // QAccessibleInterface methods.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        // Maps the shown index to the grid's column. With column 0 hidden, shown index 0 is grid
        // column 1.
        const int c = colonnesMontrees(m_g)[m_colonne];
        if (m_ligne < 0)
            return m_g->Columns(c).Caption;
        // m_ligne + 1 because the grid's rows count from 1. The raw text goes through the column's
        // Format, so the reader gets the displayed form of the value.
        return TexteAffiche(m_g->Columns(c).Format, m_g->Rows(m_ligne + 1).Texte(c));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const int c = colonnesMontrees(m_g)[m_colonne];
        const clsColumns& col = m_g->Columns(c);
        // The left edge in widget coordinates, after the horizontal scroll.
        const int x = col.Left - m_g->DecalageHorizontal();
        QRect local;
        if (m_ligne < 0) {
            local = QRect(x, 0, col.Width, m_g->HeaderHeight());
        } else {
            const QRect ligne = m_g->RectLigne(m_ligne + 1);
            // RectLigne gives an empty rectangle for a row scrolled out of view. The cell then has
            // no rectangle, and state() turns that into invisible and offscreen.
            if (ligne.isEmpty())
                return {};
            local = QRect(x, ligne.y(), col.Width, ligne.height());
        }
        // Accessibility rectangles are in screen coordinates, so the top-left corner is mapped to
        // global.
        return QRect(m_g->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return m_ligne < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        if (m_ligne >= 0) {
            s.selectable = true;
            s.focusable = true;
            s.selected = isSelected();
            // Every cell of the selected row is selected, but it counts as focused only while the
            // grid itself has the focus.
            s.focused = s.selected && m_g->hasFocus();
        }
        s.invisible = rect().isEmpty();
        s.offscreen = s.invisible;
        return s;
    }

    // Header cells (row −1) are never selected. A data cell is selected when RowSel equals its row
    // + 1.
    bool isSelected() const override { return m_g && m_ligne >= 0 && m_g->RowSel() == m_ligne + 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_colonne; }
    int rowIndex() const override { return m_ligne; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<GxGrid> m_g;
    int m_ligne;
    int m_colonne;
};

class TableGrille : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableGrille(GxGrid* g) : QAccessibleWidget(g, QAccessible::Table) {
        // Both connections use the grid as context, so they are dropped together with the grid.
        QObject::connect(g, &GxGrid::RowColChange, g, [g](int ligne) { annonceSelection(g, ligne); });
        QObject::connect(g, &GxGrid::GridChange, g, [g] {
            // Any change of the list is reported as a whole-model reset, because the rows may all
            // have been replaced.
            QAccessibleTableModelChangeEvent e(g, QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&e);
        });
    }
    ~TableGrille() override {
        // Only ids are stored. deleteAccessibleInterface removes the cells created by cellule()
        // that are still registered.
        for (QAccessible::Id id : std::as_const(m_cellules))
            QAccessible::deleteAccessibleInterface(id);
    }
    GxGrid* grille() const { return static_cast<GxGrid*>(widget()); }

    // A list the program named, else the caption of its first column (the
    // dialogs' lists « Sport », « Lieu », « Type »), else the title of the
    // frame it lies in (« Sous-lieu » before a place is chosen).
    QString text(QAccessible::Text t) const override {
        // A name set on the widget wins, and texts other than Name go to the base class.
        if (t != QAccessible::Name || !grille()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        const QList<int> c = colonnesMontrees(grille());
        if (!c.isEmpty() && !grille()->Columns(c.first()).Caption.isEmpty())
            return grille()->Columns(c.first()).Caption;
        const auto* cadre = qobject_cast<const GxFrame*>(grille()->parentWidget());
        return cadre ? cadre->Caption() : QString();
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The children: the column headers, then the cells row by row.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        const int n = columnCount();
        if (n == 0 || index < 0 || index >= childCount())
            return nullptr;
        // Children go header row first, then row by row. With 2 shown columns, indexes 0 and 1 are
        // header cells, and index 5 gives row 5/2−1 = 1, column 1.
        return cellule(index / n - 1, index % n);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Push-button interfaces are not counted among the table's children.
        if (!child || child->role() == QAccessible::PushButton)
            return -1;
        // tableCellInterface() is not const, hence the cast. A cell of another table is refused
        // next.
        auto* c = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        if (!c || c->table() != this)
            return -1;
        // The inverse of child(). Header cell (−1, c) gives index c.
        return (c->rowIndex() + 1) * columnCount() + c->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint ici = grille()->mapFromGlobal(QPoint(x, y));
        // ColonneSous gives a grid column. indexOf turns it into a shown index, −1 for a hidden
        // column or a point beside every column.
        const int c = colonnesMontrees(grille()).indexOf(grille()->ColonneSous(ici.x()));
        if (c < 0)
            return nullptr;
        if (ici.y() < grille()->HeaderHeight())
            return cellule(-1, c);
        // LigneSous counts from 1. Anything outside 1..rowCount, such as the empty area under the
        // last row, gives no child.
        const int r = grille()->LigneSous(ici.y());
        return r >= 1 && r <= rowCount() ? cellule(r - 1, c) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int r = grille()->RowSel();
        // The focus child is the selected row's first cell, the same cell annonceSelection points
        // at.
        return r >= 1 && r <= rowCount() && columnCount() > 0 ? cellule(r - 1, 0) : nullptr;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // --- QAccessibleTableInterface ---
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return cellule(row, column);
    }
    // Selection is always whole rows, so the cell count is rows × shown columns.
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> l;
        for (int r : selectedRows())
            for (int c = 0; c < columnCount(); ++c)
                l << cellule(r, c);
        return l;
    }
    QString columnDescription(int column) const override {
        const QList<int> c = colonnesMontrees(grille());
        return column >= 0 && column < c.size() ? grille()->Columns(c[column]).Caption : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return int(colonnesMontrees(grille()).size()); }
    int rowCount() const override { return grille()->NombreLigne(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        const int r = grille()->RowSel();
        return r >= 1 && r <= rowCount() ? QList<int>{r - 1} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return grille()->RowSel() == row + 1; }
    // Selecting a row does what a click does.
    bool selectRow(int row) override {
        if (row < 0 || row >= rowCount())
            return false;
        // Converts the reader's 0-based row to the grid's 1-based row.
        grille()->setRowSel(row + 1);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    QAccessibleInterface* cellule(int ligne, int colonne) const {
        // The key is unique while there are fewer than 4096 shown columns. Header column 3 gives
        // 3, and row 0 column 3 gives 4099.
        const int cle = (ligne + 1) * 4096 + colonne;
        if (auto it = m_cellules.constFind(cle); it != m_cellules.cend())
            if (QAccessibleInterface* i = QAccessible::accessibleInterface(*it))
                return i;
        auto* c = new CelluleGrille(grille(), ligne, colonne);
        // Registering gives the id that is kept. The same cell object is then handed out for the
        // same position on later calls.
        m_cellules.insert(cle, QAccessible::registerAccessibleInterface(c));
        return c;
    }

private:
    static void annonceSelection(GxGrid* g, int ligne) {
        if (ligne < 1 || ligne > g->NombreLigne())
            return;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(g);
        // With no shown column there is no cell to point at, so nothing is announced.
        if (!table || !table->tableInterface() || table->tableInterface()->columnCount() == 0)
            return;
        // With 3 shown columns, ligne 1 gives child 3, the first cell after the three header
        // cells.
        const int premiere = ligne * table->tableInterface()->columnCount(); // row ligne−1, column 0
        QAccessibleEvent selection(g, QAccessible::Selection);
        selection.setChild(premiere);
        QAccessible::updateAccessibility(&selection);
        // Focus is only announced while the grid has the keyboard focus, so a selection set from
        // elsewhere does not move the reader's focus.
        if (g->hasFocus()) {
            QAccessibleEvent focus(g, QAccessible::Focus);
            focus.setChild(premiere);
            QAccessible::updateAccessibility(&focus);
        }
    }

    // Mutable so that the const cellule() can fill it.
    mutable QHash<int, QAccessible::Id> m_cellules;
};

QList<QAccessibleInterface*> CelluleGrille::columnHeaderCells() const {
    if (!m_g || m_ligne < 0)
        return {};
    // Relies on the grid's interface being the TableGrille that FabriqueAccessibleGrille creates
    // for a GxGrid.
    auto* t = static_cast<TableGrille*>(QAccessible::queryAccessibleInterface(m_g.data()));
    // A data cell's header is the header-row cell (−1) of the same shown column.
    return {t->cellule(-1, m_colonne)};
}
} // namespace

// The class name is ignored. qobject_cast also accepts subclasses of GxGrid.
QAccessibleInterface* FabriqueAccessibleGrille(const QString&, QObject* objet) {
    if (auto* g = qobject_cast<GxGrid*>(objet))
        return new TableGrille(g);
    return nullptr;
}
