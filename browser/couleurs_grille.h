#pragma once
// The lists' colours, shared by the grid, its filter pop-up and the Bilan's
// chart, which is drawn in the same look.
#include "controls/graphics.h"

namespace CouleursGrille {
// The rows' horizontal gradient, from left to right, and the lines between them.
constexpr QRgb FondGauche = RGB(245, 250, 255);
constexpr QRgb FondDroite = RGB(163, 222, 241);
constexpr QRgb Trait = RGB(131, 217, 253);
// The totals band's vertical gradient, from top to bottom.
constexpr QRgb TotalHaut = RGB(0, 0, 128);
constexpr QRgb TotalBas = RGB(183, 185, 255);
} // namespace CouleursGrille
