#pragma once
// Column filters: the distinct values a column offers, their order, and the
// conditions the user builds from them.
//
// A condition holds the chosen values as the cells hold them. It is run as
// SQL with one bound, typed parameter per value (numbers as numbers, dates in
// their stored "YYYY-MM-DD HH:MM:SS" form, texts as texts), so no value ever
// becomes SQL text; its readable form is kept only to be shown.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

// --- Order of values ---

// Sort key of a value: numbers first in numeric order, then date-times in
// time order, then words in the French order (case ignored, accents as a
// tie-break), as the list sorts them. A column that mixes numbers and words
// is thus ordered without any error.
struct CleValeur {
    int rang = 2; // 0 number, 1 date-time, 2 word
    double nombre = 0;
    qint64 instant = 0;
    QString texte;
};
CleValeur CleDeValeur(const QString& value);
// Strict order of two keys; equal keys of different texts are told apart by
// their texts, so that the order is total.
bool PrecedeValeur(const CleValeur& a, const CleValeur& b);

// The distinct values of one column, put in order once all are offered.
class ValeursDistinctes {
public:
    // Adds a non-empty value not already listed (compared as whole texts).
    void ajoute(const QString& value);
    void vide();
    int taille() const { return int(m_vues.size()); }
    // "v1|v2|…|", each value followed by a bar.
    QString chaine() const;
    QStringList valeurs() const;

private:
    // Sorts the values added since the last call (once, at the end of a load).
    void range() const;
    QSet<QString> m_vues;
    mutable std::vector<CleValeur> m_cles;
    mutable bool m_range = true;
};

// --- Conditions ---

struct ConditionFiltre {
    enum Mode { Aucun, Liste, Entre, Egal };
    Mode mode = Aucun;
    QStringList valeurs;
    bool vide() const { return mode == Aucun || valeurs.isEmpty(); }
};

// Whether a database field name may be written into a statement: letters,
// digits and underscores, not starting with a digit.
bool NomChampValide(const QString& field);

// The value bound for a cell text of a column of that format: the stored
// form for a date (its regional text is read back too), a number for the
// number formats (the text itself when it holds none), the text for texts.
QVariant ValeurLiee(int format, const QString& text);

// A key cell's value: a whole number when the text is one, else the text.
QVariant ValeurCle(const QString& text);

// The condition's SQL with "?" placeholders, its values appended to
// `liaisons` in order: " F IN (?,?)", " F BETWEEN ? AND ?", "F = ?".
// Throws RuntimeError 5 for a field name that is not a plain name.
QString SqlCondition(const QString& field, int format, const ConditionFiltre& c,
                     QVariantList& liaisons);

// The condition's readable form, as the user knows it:
// « L_LIEU IN ('Lyon','Paris')», « K_TEMPS BETWEEN 36000 AND 72000»,
// « K_DATE_PERF BETWEEN #2024/05/01 10:00:00# AND …», «L_LIEU = 'Lyon'».
QString TexteCondition(const QString& field, int format, const ConditionFiltre& c);

// What "Filtrer" makes of the values ticked in the pop-up (in list order).
enum class ResultatFiltrer { Ok, AucuneDonnee, AucunChoix, DeuxValeurs };
ResultatFiltrer ConstruitCondition(int nombreValeurs, const QStringList& cochees, bool entre,
                                   ConditionFiltre& out);
// The warning of a refused "Filtrer"; empty for Ok.
QString MessageFiltrer(ResultatFiltrer r);
