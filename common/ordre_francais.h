#pragma once
// The order of texts a French reader expects: letters first, case ignored,
// accents only to part words that are otherwise equal («annecy», «Évian»,
// «L'Haÿ», «Lyon», «paris», «Vienne»). Texts that differ only by case are
// then ordered by their character codes, so that the order is total.
#include <QStringView>

// Negative, zero or positive as a sorts before, with or after b; zero only
// for equal texts.
int CompareTextesFrancais(QStringView a, QStringView b);
