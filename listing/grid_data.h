#pragma once
// The grid's data, apart from any painting: its columns, its rows, the
// totals, the sort list and the filters, and the load of a statement.
// GxGrid shows it; strivon-cli lists it.
#include "listing/grid_filter.h"
#include "listing/grid_format.h"
#include "listing/requete_order.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

#include <memory>
#include <vector>

class Database;

// How a column sorts the rows of a grid filled row by row (no statement):
// by its texts (dates for the date format, French order for plain texts,
// character codes for the rest), by the numbers its cells hold, or in the
// order the rows were added (a label such as "S03 2024" that reads in that
// order only).
enum class TriEnMemoire { ParTexte, ParNombre, ParOrdreAjout };

// One column's descriptor.
struct clsColumns {
    int Alignement = 0x40025;
    bool AutoSize = true;
    QString Caption;
    int Format = 0;
    int SortOrder = 0; // 0 none, 1 ascending, 2 descending
    int SortType = 0;
    bool Visible = true;
    int Width = 0;
    int WidthReel = 0;
    int MaxSize = 0;
    bool Filtered = false;
    QString ChaineFiltre; // distinct values, each followed by "|" (GrilleDonnees::ChaineFiltre)
    QString ChaineSQL;    // readable form of the column's filter, empty when none
    QString TableColonne; // database field name, from the statement's result
    bool ColorPicker = false;
    int Left = 0;
    // The column's filter; ChaineSQL is its readable form.
    ConditionFiltre Condition;
    // A hidden column of large texts (a whole track): the load leaves its
    // cells empty and the text is read from the database when asked for
    // (TexteDiffere), so the list's memory and load time do not grow with
    // the tracks' length.
    bool Differee = false;
    TriEnMemoire Tri = TriEnMemoire::ParTexte;

    // Setting the width sets the text width too and ends the automatic width.
    void setWidth(int w) {
        Width = w;
        WidthReel = w;
        AutoSize = false;
    }
};

// One row: a text and a count per cell (the count grows at each write of a
// text that is neither empty nor "0"), and the single text and mark used by
// the filter pop-up's rows. The cells' texts are kept one after another in a
// single string, so that a list of 100 000 rows holds 100 000 texts, not two
// million.
class clsRows {
public:
    void init(int nbColonnes);
    int taille() const { return int(m_cellules.size()); }
    // Empty for a cell the row does not have.
    QString Texte(int colonne) const { return Vue(colonne).toString(); }
    QStringView Vue(int colonne) const;
    void setTexte(int colonne, const QString& text);
    int Nombre(int colonne) const;
    // Gives back the room kept for texts still to come, once the row is full.
    void ajuste() { m_textes.squeeze(); }

    QString TextCol;
    bool RowSel = false;
    int Rang = 0; // the row's place when it was added

private:
    struct Cellule {
        int fin = 0; // where the cell's text ends in m_textes
        int nombre = 0;
    };
    QString m_textes;
    std::vector<Cellule> m_cellules;
};

class GrilleDonnees {
public:
    // --- Columns ---
    int NombreColonne() const { return int(m_colonnes.size()); }
    // Creates the column of that index (the table grows to it) and returns it.
    clsColumns& AddColumn(int index);
    void RazColumn();
    clsColumns& Columns(int i) { return m_colonnes.at(size_t(i)); }
    const clsColumns& Columns(int i) const { return m_colonnes.at(size_t(i)); }

    // --- Rows (numbered from 1) ---
    int NombreLigne() const { return int(m_lignes.size()); }
    void RazRow() { m_lignes.clear(); }
    // Appends a row whose cells take the texts given (missing ones empty).
    void AddItem(const QStringList& textes);
    clsRows& Rows(int n) { return m_lignes.at(size_t(n - 1)); }
    const clsRows& Rows(int n) const { return m_lignes.at(size_t(n - 1)); }
    QString Texte(int ligne, int colonne) const;
    // The cell's text, read from the database for a deferred column (by the
    // row's key, cell `colonneCle`, over the base statement); empty when the
    // record is gone. Throws on a database error.
    QString TexteDiffere(Database& db, int ligne, int colonne, int colonneCle = 0) const;
    bool WithBlankItem = false;

    // --- Totals ---
    // The totals line's text of a column: "Total n ligne(s)" for column 1,
    // the format's total otherwise.
    QString TexteTotalColonne(int colonne) const;
    // The totals line's texts given by the owner of a grid filled row by row
    // (one per column, from column 0); they replace the computed ones. An
    // empty list gives the computed texts back.
    void setTextesTotal(const QStringList& textes) { m_textesTotal = textes; }
    const CumulColonne& Cumul(int colonne) const { return m_cumuls.at(size_t(colonne)); }

    // --- Query ---
    // The base statement; empty for a grid filled row by row. The load may
    // run a lighter statement of the same fields, with NULL in place of the
    // deferred columns, so that their texts are not even read; an empty one
    // loads with the base.
    void setRequete(const QString& base, const QString& liste = QString()) {
        m_base = base;
        m_liste = liste;
    }
    QString Requete() const { return m_base; }
    // The statement as run, with its bound values.
    QString SqlComplet(QVariantList& liaisons) const;
    // Runs the statement and replaces the rows, the totals and the filter
    // lists. On failure nothing of the grid changes but the sort, which is
    // emptied so that a bad clause is not used again; the error is thrown.
    void Charge(Database& db);

    // --- Sort ---
    QString RequeteOrder() const { return m_requeteOrder; }
    // Reads the clause into the sort list (bad items dropped) and writes it
    // back; an empty text empties the sort.
    void setRequeteOrder(const QString& text);
    const std::vector<TriItem>& tabTri() const { return m_tabTri; }
    // A click on header k: plain, the column alone (ascending, reversing);
    // with Ctrl and a sort in place, column k joins it or moves on through
    // ascending, descending and none.
    void ClicEntete(int k, bool ctrl);
    // Sorts the rows in memory by column k (dates by time for format 5, text
    // columns in the French order, other columns' texts by character codes);
    // stable.
    void TriMemoire(int k, bool ascendant);
    // The first row whose cell holds the value (numerically when both read
    // as numbers), 0 when none.
    int ChercheLigne(const QString& value, int colonne) const;

    // --- Filters ---
    // The clause as the user reads it: " WHERE " + conditions joined by " AND ".
    QString RequeteFiltre() const;
    // Rebuilds the clause from the columns' conditions, in column order.
    void ReconstruitFiltre();
    // Adds an equality condition on a column (empty value: removes the
    // column's condition and rebuilds the clause from the others).
    void FiltreDonnee(int colonne, const QString& value);
    // True while the column takes part in the clause.
    bool ColonneFiltree(int colonne) const;
    // The distinct values of a filtered column's loaded rows, "v1|v2|…|" in
    // the filter pop-up's order, also kept in the column's ChaineFiltre.
    // Gathered when first asked for after a load (when a pop-up opens), not
    // by the load itself: most loads never open one.
    const QString& ChaineFiltre(int colonne);

private:
    // The sort list's entries that name a column of the statement.
    std::vector<TriItem> triValide() const;
    // True when the rows are sorted after the load rather than by the engine.
    bool triEnMemoire() const;
    QString sql(const QString& base, QVariantList& liaisons, bool avecOrdre) const;

    std::vector<clsColumns> m_colonnes;
    std::vector<clsRows> m_lignes;
    std::vector<CumulColonne> m_cumuls;
    // The filtered columns whose ChaineFiltre is still to gather from the rows.
    std::vector<bool> m_chainesAFaire;
    QStringList m_textesTotal;
    QString m_base;
    QString m_liste;
    QString m_requeteOrder;
    std::vector<TriItem> m_tabTri;
    // Conditions in force, in the order they join the clause.
    std::vector<std::pair<int, ConditionFiltre>> m_filtres;
};

// A cell value of a query as the grid holds it: NULL empty, numbers in the
// neutral form, texts (dates included) as stored.
class Recordset;
QString TexteChamp(const Recordset& rs, int i);
