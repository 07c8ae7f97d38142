/*
 * Turns the values of a grid column into filter choices and filter conditions. CleDeValeur and
 * PrecedeValeur give each value a rank and a key, so that ValeursDistinctes can gather the
 * distinct non-empty values of a column and sort them only when chaine or valeurs reads them.
 * ConstruitCondition turns the ticked values into a ConditionFiltre, or into a refusal that
 * MessageFiltrer words. The same condition is then written twice: SqlCondition writes it with
 * placeholders and binds its values through ValeurLiee, and TexteCondition writes it as readable
 * text.
 */
#include "listing/grid_filter.h"

#include "common/date_time.h"
#include "common/gx_lib.h"
#include "common/ordre_francais.h"
#include "common/runtime_error.h"
#include "listing/grid_format.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// A date-time in the stored form, or in the regional form the grid shows.
QDateTime lireDate(const QString& text) {
    // The stored form is tried first; the regional reading is tried only for texts of eight
    // characters or more.
    QDateTime d = LireDateStockage(text);
    if (!d.isValid() && text.size() >= 8) {
        // Read back what DateAffichage writes: the regional short date and long time.
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 2) {
            const QDate jour = QLocale().toDate(parts[0], QLocale::ShortFormat);
            const QTime heure = QTime::fromString(parts[1], QStringLiteral("HH:mm:ss"));
            if (jour.isValid() && heure.isValid()) {
                QDate j = jour;
                // A two-digit year of the short format lands in this century.
                if (j.year() < 1950)
                    j = j.addYears(100);
                d = DateHeure(j, heure);
            }
        }
    }
    return d;
}
} // namespace

CleValeur CleDeValeur(const QString& value) {
    CleValeur k;
    k.texte = value;
    // Numbers rank first. Their key is rounded to four decimals, so 1.23456 and 1.2346 share a key
    // and are then ordered by their texts.
    if (const std::optional<double> n = NombreCellule(value)) {
        k.rang = 0;
        // Fixed point, four decimals.
        k.nombre = std::nearbyint(*n * 10000.0) / 10000.0;
        return k;
    }
    // Only the stored date form counts here; a date written in the regional form falls to rank 2
    // and sorts as a word.
    const QDateTime d = LireDateStockage(value);
    if (d.isValid()) {
        k.rang = 1;
        k.instant = d.toMSecsSinceEpoch();
        return k;
    }
    return k;
}

bool PrecedeValeur(const CleValeur& a, const CleValeur& b) {
    if (a.rang != b.rang)
        return a.rang < b.rang;
    if (a.rang == 0 && a.nombre != b.nombre)
        return a.nombre < b.nombre;
    if (a.rang == 1 && a.instant != b.instant)
        return a.instant < b.instant;
    // Words use the French order; for numbers and date-times with equal keys, the plain text
    // comparison below decides.
    if (a.rang == 2)
        return CompareTextesFrancais(a.texte, b.texte) < 0;
    // Reached only for equal numbers or equal instants, such as "12.0" and "12", so that two
    // different texts never compare equal.
    return a.texte < b.texte;
}

void ValeursDistinctes::ajoute(const QString& value) {
    if (value.isEmpty())
        return;
    // The set's size is compared before and after the insert to detect a duplicate without a
    // second lookup; only a new value gets a key and marks the list unsorted.
    const qsizetype avant = m_vues.size();
    m_vues.insert(value);
    if (m_vues.size() == avant)
        return;
    m_cles.push_back(CleDeValeur(value));
    m_range = false;
}

void ValeursDistinctes::vide() {
    m_vues.clear();
    m_cles.clear();
    // An empty list counts as sorted.
    m_range = true;
}

void ValeursDistinctes::range() const {
    // Sorting happens at most once per batch of additions; the members are mutable so that the
    // const readers can trigger it.
    if (!m_range)
        std::sort(m_cles.begin(), m_cles.end(), PrecedeValeur);
    m_range = true;
}

QString ValeursDistinctes::chaine() const {
    range();
    QString out;
    for (const CleValeur& k : m_cles)
        out += k.texte + QLatin1Char('|');
    return out;
}

QStringList ValeursDistinctes::valeurs() const {
    range();
    QStringList out;
    out.reserve(qsizetype(m_cles.size()));
    for (const CleValeur& k : m_cles)
        out << k.texte;
    return out;
}

bool NomChampValide(const QString& field) {
    if (field.isEmpty() || field.size() > 64)
        return false;
    // Non-ASCII letters fail as well: "K_TEMPS" passes, while "2X" and "A-B" fail.
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        const bool lettre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool chiffre = c >= '0' && c <= '9';
        if (!(lettre || (chiffre && i > 0)))
            return false;
    }
    return true;
}

QVariant ValeurLiee(int format, const QString& text) {
    if (format == FormatGrille::Texte)
        return text;
    if (format == FormatGrille::Date) {
        const QDateTime d = lireDate(text);
        return d.isValid() ? DateStockage(d) : text;
    }
    const std::optional<double> v = NombreCellule(text);
    if (!v)
        return text;
    // Whole values below 9e15 are bound as integers, so "12" and "12.0" both bind 12 while "12.5"
    // binds a double; a text that holds no number is bound as it stands.
    if (*v == std::trunc(*v) && std::fabs(*v) < 9e15)
        return qint64(*v);
    return *v;
}

QVariant ValeurCle(const QString& text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // The round trip keeps only canonical integers: "007" reads as 7 but prints as "7", so it
    // stays text, as does "+5".
    return ok && QString::number(n) == text ? QVariant(n) : QVariant(text);
}

QString SqlCondition(const QString& field, int format, const ConditionFiltre& c,
                     QVariantList& liaisons) {
    if (c.vide())
        return {};
    // The field name goes into the statement as it is, so it is checked before any text is built;
    // an empty condition returns before this check.
    if (!NomChampValide(field))
        throw RuntimeError::argumentIncorrect();
    QString sql;
    switch (c.mode) {
    case ConditionFiltre::Liste:
        sql = QLatin1Char(' ') + field + QLatin1String(" IN (");
        for (qsizetype i = 0; i < c.valeurs.size(); ++i) {
            // One placeholder per value, with each value bound in the same order, so liaisons
            // lines up with the question marks.
            sql += i ? QLatin1String(",?") : QLatin1String("?");
            liaisons << ValeurLiee(format, c.valeurs[i]);
        }
        return sql + QLatin1Char(')');
    case ConditionFiltre::Entre:
        sql = QLatin1Char(' ') + field + QLatin1String(" BETWEEN ");
        for (qsizetype i = 0; i < c.valeurs.size(); ++i) {
            // Each value after the first adds " AND ?"; with the two values ConstruitCondition
            // requires, this gives BETWEEN ? AND ?.
            sql += i ? QLatin1String(" AND ?") : QLatin1String("?");
            liaisons << ValeurLiee(format, c.valeurs[i]);
        }
        return sql;
    case ConditionFiltre::Egal:
        // valeurs[0] exists because vide() has already returned for an empty list.
        liaisons << ValeurLiee(format, c.valeurs[0]);
        return field + QLatin1String(" = ?");
    default:
        return {};
    }
}

namespace {
// Dates are written between '#' as yyyy/MM/dd HH:mm:ss, or as given when unreadable; texts are
// quoted only inside IN and =, while BETWEEN bounds and numbers stay bare.
QString ecrit(int format, const QString& v, bool liste) {
    if (format == FormatGrille::Date) {
        const QDateTime d = lireDate(v);
        return QLatin1Char('#') +
               (d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : v) +
               QLatin1Char('#');
    }
    if (format == FormatGrille::Texte && liste)
        return QLatin1Char('\'') + SQLQuote(v) + QLatin1Char('\'');
    return v;
}
} // namespace

QString TexteCondition(const QString& field, int format, const ConditionFiltre& c) {
    if (c.vide())
        return {};
    QString out;
    switch (c.mode) {
    case ConditionFiltre::Liste:
        out = QLatin1Char(' ') + field + QLatin1String(" IN (");
        for (qsizetype i = 0; i < c.valeurs.size(); ++i)
            out += (i ? QLatin1String(",") : QLatin1String("")) + ecrit(format, c.valeurs[i], true);
        return out + QLatin1Char(')');
    case ConditionFiltre::Entre:
        out = QLatin1Char(' ') + field + QLatin1String(" BETWEEN ");
        for (qsizetype i = 0; i < c.valeurs.size(); ++i)
            out += (i ? QLatin1String(" AND ") : QLatin1String("")) +
                   ecrit(format, c.valeurs[i], false);
        return out;
    case ConditionFiltre::Egal:
        return field + QLatin1String(" = ") + ecrit(format, c.valeurs[0], true);
    default:
        return {};
    }
}

ResultatFiltrer ConstruitCondition(int nombreValeurs, const QStringList& cochees, bool entre,
                                   ConditionFiltre& out) {
    // out is reset first, so every refusal leaves an empty Aucun condition.
    out = {};
    // The checks run in this order: no values at all, then nothing ticked, then a range without
    // exactly two ends.
    if (nombreValeurs <= 0)
        return ResultatFiltrer::AucuneDonnee;
    if (cochees.isEmpty())
        return ResultatFiltrer::AucunChoix;
    if (entre && cochees.size() != 2)
        return ResultatFiltrer::DeuxValeurs;
    out.mode = entre ? ConditionFiltre::Entre : ConditionFiltre::Liste;
    out.valeurs = cochees;
    return ResultatFiltrer::Ok;
}

QString MessageFiltrer(ResultatFiltrer r) {
    switch (r) {
    case ResultatFiltrer::AucuneDonnee:
        return QStringLiteral("Aucune donnée à filtrer");
    case ResultatFiltrer::AucunChoix:
        return QStringLiteral("Il faut choisir au moins un champ");
    case ResultatFiltrer::DeuxValeurs:
        return QStringLiteral("Il faut choisir 2 valeurs");
    // Ok falls here and gives no message.
    default:
        return {};
    }
}
