/*
 * Holds a grid's columns, rows and per-column sums, and loads them from a statement. Columns must
 * exist before rows are added or loaded, since each row gets one cell per current column. Charge
 * builds the SQL from the base (or list) statement, the filters in m_filtres and the sort list
 * m_tabTri. It fills the packed rows and sums the numeric columns. When a deferred column is
 * present it sorts in memory with keys that mimic the engine's order. Sorting keeps m_tabTri,
 * m_requeteOrder and each column's SortOrder in step. Filter value lists are gathered lazily,
 * flagged by m_chainesAFaire.
 */
#include "listing/grid_data.h"

#include "common/date_time.h"
#include "common/ordre_francais.h"
#include "common/runtime_error.h"
#include "database/collation.h"
#include "database/database.h"
#include "database/recordset.h"

#include <algorithm>
#include <optional>

// A count of zero or less returns without touching the row. Otherwise every cell is empty, with
// end 0 and count 0.
void clsRows::init(int n) {
    if (n <= 0)
        return;
    m_textes.clear();
    m_cellules.assign(size_t(n), Cellule());
}

// A cell's text runs from the previous cell's end to its own. For example, texts "ab", "" and
// "xyz" are stored as "abxyz" with ends 2, 2 and 5, so cell 2 is the slice [2, 5).
QStringView clsRows::Vue(int c) const {
    if (c < 0 || c >= taille())
        return {};
    const int debut = c == 0 ? 0 : m_cellules[size_t(c - 1)].fin;
    return QStringView(m_textes).sliced(debut, m_cellules[size_t(c)].fin - debut);
}

// Unlike Vue, an out-of-range column throws here.
void clsRows::setTexte(int c, const QString& text) {
    if (c < 0 || c >= taille())
        throw RuntimeError::indiceHorsPlage();
    Cellule& cellule = m_cellules[size_t(c)];
    const int debut = c == 0 ? 0 : m_cellules[size_t(c - 1)].fin;
    // Every end from this cell on moves by the change in length. For example, writing "abcd" over
    // "ab" in the row above gives ecart 2, and the ends become 4, 4 and 7.
    const int ecart = int(text.size()) - (cellule.fin - debut);
    if (cellule.fin == m_textes.size()) {
        // No text after this cell's: an append, the usual case of a load.
        m_textes.truncate(debut);
        m_textes += text;
    } else {
        m_textes.replace(debut, cellule.fin - debut, text);
    }
    for (size_t i = size_t(c); i < m_cellules.size(); ++i)
        m_cellules[i].fin += ecart;
    // The count grows at each such write, so writing the same text twice counts twice.
    if (!text.isEmpty() && text != QLatin1String("0"))
        ++cellule.nombre;
}

int clsRows::Nombre(int c) const {
    return c >= 0 && c < taille() ? m_cellules[size_t(c)].nombre : 0;
}

// An existing column at that index is replaced by a fresh descriptor. m_cumuls is resized to
// match, but rows already held keep their cell count.
clsColumns& GrilleDonnees::AddColumn(int index) {
    if (index < 0)
        throw RuntimeError::indiceHorsPlage();
    if (size_t(index) >= m_colonnes.size())
        m_colonnes.resize(size_t(index) + 1);
    m_colonnes[size_t(index)] = clsColumns();
    m_cumuls.resize(m_colonnes.size());
    if (size_t(index) < m_chainesAFaire.size())
        m_chainesAFaire[size_t(index)] = false;
    return m_colonnes[size_t(index)];
}

void GrilleDonnees::RazColumn() {
    m_colonnes.clear();
    m_cumuls.clear();
    m_chainesAFaire.clear();
}

// Texts beyond the column count are dropped. Rang records the add order that
// TriEnMemoire::ParOrdreAjout sorts by.
void GrilleDonnees::AddItem(const QStringList& textes) {
    clsRows r;
    r.init(NombreColonne());
    for (int i = 0; i < NombreColonne() && i < textes.size(); ++i)
        r.setTexte(i, textes[i]);
    r.ajuste();
    r.Rang = int(m_lignes.size());
    m_lignes.push_back(std::move(r));
}

QString GrilleDonnees::Texte(int ligne, int colonne) const {
    if (ligne < 1 || ligne > NombreLigne())
        return {};
    return Rows(ligne).Texte(colonne);
}

// A column that is not deferred, or out of range, falls back to the loaded text. The key field's
// name is checked before it is pasted into the SQL, while its value is bound. The result's field
// index is the column index, so the base statement's fields must line up with the columns.
QString GrilleDonnees::TexteDiffere(Database& db, int ligne, int colonne, int colonneCle) const {
    if (colonne < 0 || colonne >= NombreColonne() || !m_colonnes[size_t(colonne)].Differee)
        return Texte(ligne, colonne);
    if (ligne < 1 || ligne > NombreLigne() || colonneCle < 0 || colonneCle >= NombreColonne())
        return {};
    const QString cle = m_colonnes[size_t(colonneCle)].TableColonne;
    if (!NomChampValide(cle) || m_base.isEmpty())
        throw RuntimeError::argumentIncorrect();
    const QString sql =
        m_base +
        (m_base.toUpper().contains(QLatin1String(" WHERE ")) ? QLatin1String(" AND ")
                                                             : QLatin1String(" WHERE ")) +
        cle + QLatin1String(" = ?");
    Recordset rs = db.query(sql, {ValeurCle(Texte(ligne, colonneCle))});
    if (rs.eof() || colonne >= rs.fieldCount())
        return {};
    return TexteChamp(rs, colonne);
}

// Texts given by the owner win. Column 1 gets the row count before any range check.
QString GrilleDonnees::TexteTotalColonne(int c) const {
    if (!m_textesTotal.isEmpty())
        return m_textesTotal.value(c);
    if (c == 1)
        return TexteTotalLignes(NombreLigne());
    if (c < 0 || c >= NombreColonne())
        return {};
    return TexteTotal(m_colonnes[size_t(c)].Format, m_cumuls[size_t(c)]);
}

// Null reads as empty, integers in decimal, floats in the neutral form; any other type comes back
// through rs.text.
QString TexteChamp(const Recordset& rs, int i) {
    switch (rs.fieldType(i)) {
    case Recordset::FieldType::Null:
        return {};
    case Recordset::FieldType::Integer:
        return QString::number(rs.integer(i));
    case Recordset::FieldType::Float:
        return TexteNeutre(rs.value(i).toDouble());
    default:
        return rs.text(i);
    }
}

// Entries outside the columns or with direction 0 are dropped. Such entries can stay in m_tabTri
// after ClicEntete or setRequeteOrder.
std::vector<TriItem> GrilleDonnees::triValide() const {
    std::vector<TriItem> tri;
    for (const TriItem& t : m_tabTri)
        if (t.colonne >= 0 && t.colonne < NombreColonne() && t.direction != 0)
            tri.push_back(t);
    return tri;
}

// Sorting moves into memory only when there is a valid sort and at least one deferred column.
bool GrilleDonnees::triEnMemoire() const {
    return !triValide().empty() && std::any_of(m_colonnes.begin(), m_colonnes.end(),
                                               [](const clsColumns& c) { return c.Differee; });
}

QString GrilleDonnees::SqlComplet(QVariantList& liaisons) const {
    return sql(m_base, liaisons, true);
}

// Filters naming no column are skipped, and the first one kept opens the WHERE. With avecOrdre
// false the ORDER BY is left off, as Charge does when it sorts in memory.
QString GrilleDonnees::sql(const QString& base, QVariantList& liaisons, bool avecOrdre) const {
    QString sql = base;
    bool premier = true;
    for (const auto& [c, cond] : m_filtres) {
        if (c < 0 || c >= NombreColonne())
            continue;
        const clsColumns& col = m_colonnes[size_t(c)];
        sql += premier ? QLatin1String(" WHERE ") : QLatin1String(" AND ");
        sql += SqlCondition(col.TableColonne, col.Format, cond, liaisons);
        premier = false;
    }
    // The sort list written back, only with columns the statement has; text
    // columns in the French order.
    const QString order = EcrireOrderBy(
        triValide(), [this](int c) { return m_colonnes[size_t(c)].Format == FormatGrille::Texte; },
        QLatin1String(CollationFrancaise));
    if (avecOrdre && !order.isEmpty())
        sql += QLatin1String(" ORDER BY ") + order;
    return sql;
}

namespace {
// A field's place in the engine's own order: NULL, then numbers by value,
// then texts (by code point, or in the French order for a text column), then
// blobs.
struct CleTri {
    // Class 0 is NULL, 1 a number, 2 a text, 3 anything else; comparison goes by class first.
    int classe = 0;
    double nombre = 0;
    QString texte;
};

// Integers and floats share class 1 and compare as doubles, so 2 and 2.0 are equal.
CleTri cleTri(const Recordset& rs, int i) {
    CleTri k;
    switch (rs.fieldType(i)) {
    case Recordset::FieldType::Null:
        break;
    case Recordset::FieldType::Integer:
    case Recordset::FieldType::Float:
        k.classe = 1;
        k.nombre = rs.value(i).toDouble();
        break;
    case Recordset::FieldType::Text:
        k.classe = 2;
        k.texte = rs.text(i);
        break;
    default:
        k.classe = 3;
        k.texte = rs.text(i);
    }
    return k;
}

// Plain texts compare in code point order. Units below D800 keep their value, units from E000 up
// drop by 0x800, and surrogates rise by 0x2000, so supplementary characters sort after the whole
// BMP. For example, U+FF01 maps to F701, while the high surrogate D83D of U+1F600 maps to F83D.
int compareCles(const CleTri& a, const CleTri& b, bool francais) {
    if (a.classe != b.classe)
        return a.classe < b.classe ? -1 : 1;
    if (a.classe == 1)
        return a.nombre < b.nombre ? -1 : a.nombre > b.nombre ? 1 : 0;
    if (francais && a.classe == 2)
        return CompareTextesFrancais(a.texte, b.texte);
    // UTF-16 units put in code point order (the order of UTF-8 bytes).
    const auto point = [](char16_t u) {
        return u < 0xD800 ? int(u) : u >= 0xE000 ? int(u) - 0x800 : int(u) + 0x2000;
    };
    const qsizetype n = std::min(a.texte.size(), b.texte.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.texte[i].unicode(), y = b.texte[i].unicode();
        if (x != y)
            return point(x) < point(y) ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter one comes first.
    return a.texte.size() < b.texte.size() ? -1 : a.texte.size() > b.texte.size() ? 1 : 0;
}
} // namespace

// The shorter list statement is used when given. The ORDER BY is sent only when the engine does
// the sorting.
void GrilleDonnees::Charge(Database& db) {
    try {
        // Rows that carry whole tracks are sorted here, on their sort fields
        // only, rather than moved whole through the engine's sorter.
        const bool enMemoire = triEnMemoire();
        const std::vector<TriItem> tri = triValide();
        QVariantList liaisons;
        const QString texteSql = sql(m_liste.isEmpty() ? m_base : m_liste, liaisons, !enMemoire);
        Recordset rs = db.query(texteSql, liaisons);
        const int n = NombreColonne();
        // More fields than columns is an error. Fewer leaves the extra cells empty and their sums
        // at zero.
        if (rs.fieldCount() > n)
            throw RuntimeError::indiceHorsPlage();
        std::vector<clsRows> lignes;
        std::vector<CumulColonne> cumuls(static_cast<size_t>(n));
        std::vector<std::vector<CleTri>> cles;
        QStringList noms;
        for (int i = 0; i < rs.fieldCount(); ++i)
            noms << rs.fieldName(i);
        // The blank row stays first and out of the sort; premier marks the first loaded row.
        if (WithBlankItem) {
            lignes.emplace_back();
            lignes.back().init(n);
        }
        const size_t premier = lignes.size();
        for (; !rs.eof(); rs.moveNext()) {
            lignes.emplace_back();
            clsRows& r = lignes.back();
            r.init(n);
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const clsColumns& col = m_colonnes[size_t(i)];
                // Deferred cells stay empty; TexteDiffere reads them on demand.
                if (col.Differee)
                    continue;
                const QString t = TexteChamp(rs, i);
                r.setTexte(i, t);
                // A numeric field is summed from the engine's number rather
                // than read back from its text (the same value: the text is
                // its shortest exact form).
                if (FormatSomme(col.Format)) {
                    if (rs.fieldType(i) == Recordset::FieldType::Integer)
                        cumuls[size_t(i)].ajouteNombre(double(rs.integer(i)));
                    else if (rs.fieldType(i) == Recordset::FieldType::Float)
                        cumuls[size_t(i)].ajouteNombre(rs.real(i));
                    else
                        cumuls[size_t(i)].ajoute(t);
                }
            }
            r.ajuste();
            // One key per sort entry is taken while the record is current. A sort column past the
            // result's fields gets a NULL key.
            if (enMemoire) {
                std::vector<CleTri> k;
                k.reserve(tri.size());
                for (const TriItem& t : tri)
                    k.push_back(t.colonne < rs.fieldCount() ? cleTri(rs, t.colonne) : CleTri());
                cles.push_back(std::move(k));
            }
        }
        if (enMemoire) {
            std::vector<bool> francais;
            for (const TriItem& t : tri)
                francais.push_back(m_colonnes[size_t(t.colonne)].Format == FormatGrille::Texte);
            std::vector<size_t> ordre(cles.size());
            for (size_t i = 0; i < ordre.size(); ++i)
                ordre[i] = i;
            // The indices are sorted, not the rows. Direction 2 reverses the comparison, and rows
            // equal on every key keep the engine's order.
            std::stable_sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) {
                for (size_t j = 0; j < tri.size(); ++j) {
                    const int c = compareCles(cles[a][j], cles[b][j], francais[j]);
                    if (c != 0)
                        return tri[j].direction == 2 ? c > 0 : c < 0;
                }
                return false;
            });
            std::vector<clsRows> tries;
            tries.reserve(lignes.size());
            for (size_t i = 0; i < premier; ++i)
                tries.push_back(std::move(lignes[i]));
            for (size_t i : ordre)
                tries.push_back(std::move(lignes[premier + i]));
            lignes = std::move(tries);
        }
        // Rows and sums are replaced only after everything above has succeeded, so a throw leaves
        // them as they were.
        m_lignes = std::move(lignes);
        m_cumuls = std::move(cumuls);
        m_chainesAFaire.assign(size_t(n), false);
        // Field names from the result become the columns' TableColonne. Filtered columns drop
        // their value list, to be gathered again on demand.
        for (int i = 0; i < n; ++i) {
            clsColumns& col = m_colonnes[size_t(i)];
            if (i < noms.size())
                col.TableColonne = noms[i];
            if (col.Filtered) {
                col.ChaineFiltre.clear();
                m_chainesAFaire[size_t(i)] = true;
            }
        }
    } catch (const RuntimeError&) {
        // The sort is emptied so that a bad clause is not run again; the error still propagates.
        m_requeteOrder.clear();
        m_tabTri.clear();
        for (clsColumns& c : m_colonnes)
            c.SortOrder = 0;
        throw;
    }
}

// Entries whose column is past the last stay in the list without marking any column.
void GrilleDonnees::setRequeteOrder(const QString& text) {
    for (clsColumns& c : m_colonnes)
        c.SortOrder = 0;
    m_tabTri = LireRequeteOrder(text);
    for (const TriItem& t : m_tabTri)
        if (t.colonne < NombreColonne())
            m_colonnes[size_t(t.colonne)].SortOrder = t.direction;
    m_requeteOrder = EcrireRequeteOrder(m_tabTri);
}

// With Ctrl and a sort in place, a listed column's SortOrder cycles 0 → 1 → 2 → 0; a column not
// yet listed joins ascending. A plain click turns an ascending column descending and any other
// column ascending, replacing the whole list.
void GrilleDonnees::ClicEntete(int k, bool ctrl) {
    if (k < 0 || k >= NombreColonne())
        return;
    if (ctrl && !m_tabTri.empty()) {
        auto it = std::find_if(m_tabTri.begin(), m_tabTri.end(),
                               [k](const TriItem& t) { return t.colonne == k; });
        if (it != m_tabTri.end()) {
            const int s = m_colonnes[size_t(k)].SortOrder;
            it->direction = s == 0 ? 1 : s == 1 ? 2 : 0;
        } else {
            m_tabTri.push_back({k, 1});
        }
    } else {
        const int d = m_colonnes[size_t(k)].SortOrder == 1 ? 2 : 1;
        m_tabTri = {{k, d}};
        for (clsColumns& c : m_colonnes)
            c.SortOrder = 0;
    }
    // SortOrder is set again from the list, so each column's mark matches its entry.
    m_requeteOrder = EcrireRequeteOrder(m_tabTri);
    for (const TriItem& t : m_tabTri)
        if (t.colonne < NombreColonne())
            m_colonnes[size_t(t.colonne)].SortOrder = t.direction;
}

// Each comparison tries, in order: add order, then numbers, then dates for the date format, then
// French order for text, then character codes. Each step that cannot decide falls through to the
// next.
void GrilleDonnees::TriMemoire(int k, bool ascendant) {
    if (k < 0 || k >= NombreColonne())
        return;
    const clsColumns& colonne = m_colonnes[size_t(k)];
    const bool date = colonne.Format == FormatGrille::Date;
    const bool texte = colonne.Format == FormatGrille::Texte;
    auto cle = [&](const clsRows& r) { return r.Texte(k); };
    auto avant = [&](const clsRows& a, const clsRows& b) {
        if (colonne.Tri == TriEnMemoire::ParOrdreAjout)
            // Rows of the same label stay together in their own order.
            return cle(a) != cle(b) && a.Rang < b.Rang;
        if (colonne.Tri == TriEnMemoire::ParNombre) {
            const std::optional<double> na = NombreCellule(cle(a)), nb = NombreCellule(cle(b));
            // A cell that holds no number sorts before every number.
            if (na.has_value() != nb.has_value())
                return !na.has_value();
            if (na)
                return *na < *nb;
        }
        if (date) {
            const QDateTime da = LireDateStockage(cle(a)), db = LireDateStockage(cle(b));
            // A cell that holds no date sorts before every date.
            if (da.isValid() != db.isValid())
                return !da.isValid();
            if (da.isValid())
                return da < db;
        }
        if (texte)
            return CompareTextesFrancais(cle(a), cle(b)) < 0;
        return cle(a) < cle(b);
    };
    // Descending swaps the arguments rather than negating the result, so equal rows keep their
    // order in both directions.
    if (ascendant)
        std::stable_sort(m_lignes.begin(), m_lignes.end(), avant);
    else
        std::stable_sort(m_lignes.begin(), m_lignes.end(),
                         [&](const clsRows& a, const clsRows& b) { return avant(b, a); });
}

// Each row is tried first for the exact text, then for numeric equality, and only when the value
// sought reads as a number.
int GrilleDonnees::ChercheLigne(const QString& value, int colonne) const {
    const std::optional<double> n = NombreCellule(value);
    for (int i = 1; i <= NombreLigne(); ++i) {
        const QString t = Rows(i).Texte(colonne);
        if (t == value)
            return i;
        if (n) {
            const std::optional<double> m = NombreCellule(t);
            if (m && *m == *n)
                return i;
        }
    }
    return 0;
}

// This is the readable form from TexteCondition. The executed form in sql() binds its values
// instead.
QString GrilleDonnees::RequeteFiltre() const {
    QString out;
    for (const auto& [c, cond] : m_filtres) {
        if (c < 0 || c >= NombreColonne())
            continue;
        out += out.isEmpty() ? QLatin1String(" WHERE ") : QLatin1String(" AND ");
        out +=
            TexteCondition(m_colonnes[size_t(c)].TableColonne, m_colonnes[size_t(c)].Format, cond);
    }
    return out;
}

// Every column with a condition gets its readable form, but only Filtered columns join the clause.
void GrilleDonnees::ReconstruitFiltre() {
    m_filtres.clear();
    for (int i = 0; i < NombreColonne(); ++i) {
        clsColumns& c = m_colonnes[size_t(i)];
        c.ChaineSQL =
            c.Condition.vide() ? QString() : TexteCondition(c.TableColonne, c.Format, c.Condition);
        if (c.Filtered && !c.Condition.vide())
            m_filtres.emplace_back(i, c.Condition);
    }
}

// A non-empty value is appended to the conditions in force. An empty one rebuilds them from every
// column that still has a condition, whether Filtered or not.
void GrilleDonnees::FiltreDonnee(int colonne, const QString& value) {
    if (colonne < 0 || colonne >= NombreColonne())
        return;
    clsColumns& col = m_colonnes[size_t(colonne)];
    if (!value.isEmpty()) {
        col.Condition = {ConditionFiltre::Egal, {value}};
        col.ChaineSQL = TexteCondition(col.TableColonne, col.Format, col.Condition);
        m_filtres.emplace_back(colonne, col.Condition);
        return;
    }
    col.Condition = {};
    col.ChaineSQL.clear();
    m_filtres.clear();
    for (int i = 0; i < NombreColonne(); ++i)
        if (!m_colonnes[size_t(i)].Condition.vide())
            m_filtres.emplace_back(i, m_colonnes[size_t(i)].Condition);
}

// at() throws on a bad column. The list covers every loaded row, the blank one included, and is
// gathered once per load.
const QString& GrilleDonnees::ChaineFiltre(int colonne) {
    clsColumns& col = m_colonnes.at(size_t(colonne));
    if (size_t(colonne) < m_chainesAFaire.size() && m_chainesAFaire[size_t(colonne)]) {
        ValeursDistinctes valeurs;
        for (const clsRows& r : m_lignes)
            valeurs.ajoute(r.Texte(colonne));
        col.ChaineFiltre = valeurs.chaine();
        m_chainesAFaire[size_t(colonne)] = false;
    }
    return col.ChaineFiltre;
}

// True when any condition in force names the column.
bool GrilleDonnees::ColonneFiltree(int colonne) const {
    return std::any_of(m_filtres.begin(), m_filtres.end(),
                       [colonne](const auto& f) { return f.first == colonne; });
}
