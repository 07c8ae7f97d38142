#pragma once
// The table of the "Bilan" in a GxGrid, its totals line, and its CSV text.
//
// The cells hold the sums as the main list's cells hold its figures (tenths
// of a second, metres, kcal; the average speed in km/h), and the columns
// show them through the same display formats; the totals line is computed
// as the main list's totals band is, so that both read alike for the same
// rows.
#include "listing/bilan_sommes.h"

#include <QString>
#include <QStringList>

class GrilleDonnees;
class GxGrid;

namespace ColonneBilan {
constexpr int Periode = 0;
constexpr int Sport = 1;
constexpr int Sorties = 2;
constexpr int Temps = 3;
constexpr int Distance = 4;
constexpr int Vitesse = 5;
constexpr int Calories = 6;
constexpr int Nombre = 7;
} // namespace ColonneBilan

// Gives an empty grid the table's seven columns (the sport's shown only by
// sport; distances and speeds nautical with `nautique`). With a width, the
// shown columns share it in proportion, ending where the totals band ends.
void AjouteColonnesBilan(GrilleDonnees& grille, bool parSport, bool nautique, int largeur = 0);
// The cells of one line of the table.
QStringList CellulesBilan(const Bilan& bilan, const LigneTableauBilan& ligne);
// The totals line's texts: "Total", the number of outings, then the sums as
// the main list's totals band shows them, and the average speed of all rows.
QStringList TextesTotalBilan(const Bilan& bilan, bool nautique);
// Columns (filling the grid's width), lines and totals of the Bilan in the
// grid, drawn anew.
void RemplitTableauBilan(GxGrid& grille, const Bilan& bilan, bool nautique);
// The table as shown, with its header and totals lines, ";"-separated, CR LF
// line ends (a field holding ";" or a quote is quoted).
QString TexteCsvBilan(const Bilan& bilan, bool nautique);
