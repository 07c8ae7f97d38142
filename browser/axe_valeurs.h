#pragma once
// What the Bilan's pictures share: their colours and margins, the unit each
// measure is shown in, and the graduated value axis with its texts.
#include "controls/graphics.h"

#include <QString>

#include <vector>

namespace AspectGraphique {
constexpr QRgb Blanc = RGB(255, 255, 255);
constexpr QRgb Noir = RGB(0, 0, 0);
// The controls' outline.
constexpr int Marge = 8;
constexpr QRgb Contour = RGB(0, 60, 115);
// The legends' colour swatches.
constexpr int Pastille = 10;
} // namespace AspectGraphique

// What a picture measures, as it is shown.
enum class Grandeur { Distance, Temps, Montee, Nombre, Calories };

// How many stored units (metres, tenths of a second, outings, kcal) make one
// shown unit: a kilometre or a nautical mile, an hour, one.
double UniteAffichee(Grandeur g, bool nautique);
// The shown unit's text after a value: « km », « mille », « h », « m »,
// « kcal »; none for a count.
QString SuffixeAffiche(Grandeur g, bool nautique);

// A value axis from 0 to the largest value (in the shown unit): a round
// step (1, 2 or 5 times a power of ten, whole for counts) that cuts it in at
// most five parts, the top value (a whole number of steps, at least one)
// and the text of each graduation from 0 up, suffix included.
struct AxeValeurs {
    double pas = 1;
    double maximum = 1;
    std::vector<QString> textes; // parts + 1 of them
};
AxeValeurs AxeGradue(double plusGrand, bool entier, const QString& suffixe);

// A graduation's number, k steps up, written with no more decimals than the
// step has (« 0,6 » for 3 x 0.2, never « 0,6000000000000001 »).
QString TexteGraduation(int k, double pas);
