/*
 * Reads a sort clause text into TriItem entries and writes entries back as text. The written
 * clause therefore holds only column numbers, ASC, DESC and a collation name supplied by the
 * program.
 */
#include "listing/requete_order.h"

#include <QStringList>

namespace {
// Largest column number a clause may name: far beyond any statement of the
// program, small enough that no arithmetic on it overflows.
constexpr int ColonneMax = 1000;
} // namespace

std::vector<TriItem> LireRequeteOrder(const QString& text, const std::function<bool(int)>& accepte,
                                      bool* toutValide) {
    std::vector<TriItem> items;
    bool valide = true;
    // Blank text is an empty, fully valid clause. Without this check it would split into one empty
    // item and read as invalid.
    if (text.trimmed().isEmpty()) {
        if (toutValide)
            *toutValide = true;
        return items;
    }
    for (const QString& brut : text.split(QLatin1Char(','))) {
        // simplified() folds inner blanks, so "3   desc" gives two words. An empty item, as after
        // a trailing comma, gives no words and is invalid.
        const QStringList mots = brut.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = !mots.isEmpty() && mots.size() <= 2;
        int n = 0;
        if (ok) {
            for (const QChar c : mots[0])
                ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            // Digits only, and at most four of them, are checked before toInt, so "00012" is
            // refused while "0012" reads 12. For example, "3 desc, 12,x" gives column 2 descending
            // and column 11 ascending, and clears *toutValide because of "x".
            n = ok && mots[0].size() <= 4 ? mots[0].toInt() : 0;
            ok = ok && n >= 1 && n <= ColonneMax;
        }
        int direction = 1;
        if (ok && mots.size() == 2) {
            if (mots[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                direction = 2;
            else if (mots[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                ok = false;
        }
        // accepte sees the index from 0, as it is stored.
        if (ok && accepte && !accepte(n - 1))
            ok = false;
        // A bad item is dropped, but the items after it are still read.
        if (ok)
            items.push_back({n - 1, direction});
        else
            valide = false;
    }
    if (toutValide)
        *toutValide = valide;
    return items;
}

namespace {
QString ecrire(const std::vector<TriItem>& items, const std::function<bool(int)>& texte,
               const QString& collation) {
    QString out;
    for (const TriItem& t : items) {
        // Entries with direction 0 leave no text and no stray comma, since a comma is written only
        // before an item that follows another.
        if (t.direction == 0)
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += QString::number(t.colonne + 1);
        if (texte && texte(t.colonne))
            out += QLatin1String(" COLLATE ") + collation;
        // Any non-zero direction other than 2 is written as ASC.
        out += t.direction == 2 ? QLatin1String(" DESC") : QLatin1String(" ASC");
    }
    return out;
}
} // namespace

QString EcrireRequeteOrder(const std::vector<TriItem>& items) {
    return ecrire(items, {}, {});
}

QString EcrireOrderBy(const std::vector<TriItem>& items, const std::function<bool(int)>& texte,
                      const QString& collation) {
    return ecrire(items, texte, collation);
}
