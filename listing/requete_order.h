#pragma once
// The grid's sort clause: items "N ASC" or "N DESC" joined by "," with no
// blank, N the 1-based position of the field in the statement.
//
// A clause read from outside (the saved settings, the command line) is never
// used as it stands: it is read item by item into a sort list and written
// back from it, so only well-formed, in-range items reach an ORDER BY.
#include <QString>

#include <functional>
#include <vector>

// One entry of the sort list: a column index (from 0) and a direction
// (0 none, 1 ascending, 2 descending).
struct TriItem {
    int colonne = 0;
    int direction = 0;
    bool operator==(const TriItem&) const = default;
};

// Reads a clause. An item is a whole number from 1, optionally followed by
// blanks and ASC or DESC (any case); blanks around items are allowed. An item
// that does not read so, or whose column is refused by `accepte` (given the
// column index from 0), is dropped and clears *toutValide.
std::vector<TriItem> LireRequeteOrder(const QString& text,
                                      const std::function<bool(int)>& accepte = {},
                                      bool* toutValide = nullptr);

// Writes the entries whose direction is not 0: «7 DESC,2 ASC».
QString EcrireRequeteOrder(const std::vector<TriItem>& items);

// The same items as an ORDER BY clause for the engine, the columns for which
// `texte` is true (given the column index from 0) sorted with the collation
// named: «3 COLLATE FRANCAIS ASC,7 DESC». The collation's name comes from
// the program, never from outside.
QString EcrireOrderBy(const std::vector<TriItem>& items, const std::function<bool(int)>& texte,
                      const QString& collation);
