#pragma once
// How a grid column shows, sums and totals its values, by its display format.
//
// Cell texts are held in a neutral form: numbers with a point as decimal
// separator ("12.5"), dates as stored ("YYYY-MM-DD HH:MM:SS"). The regional
// forms appear only in what is shown.
//
// Formats: 0 text, 1 duration in tenths of a second, 2 distance in metres,
// 3 speed in km/h, 4 speed in hundredths of km/h, 5 date-time, 6 heart rate,
// 7 energy, 8 pedalling cadence, 9 distance shown in nautical miles, 10 speed
// in km/h shown in knots, 11 speed in hundredths of km/h shown in knots.
#include <QString>

#include <cstdint>
#include <optional>

namespace FormatGrille {
constexpr int Texte = 0;
constexpr int Duree = 1;
constexpr int Distance = 2;
constexpr int VitesseKmh = 3;
constexpr int VitesseCentiemes = 4;
constexpr int Date = 5;
constexpr int Cardio = 6;
constexpr int Calories = 7;
constexpr int Cadence = 8;
constexpr int DistanceMille = 9;
constexpr int VitesseNoeudKmh = 10;
constexpr int VitesseNoeudCentiemes = 11;
} // namespace FormatGrille

// The number a cell text holds: the neutral form first, then the regional one
// (texts given row by row by an owner); nothing when it holds no number.
std::optional<double> NombreCellule(const QString& text);
// The whole number of a cell text: rounded, halves to the even neighbour;
// nothing when it holds no number or one beyond 32 bits.
std::optional<int32_t> EntierCellule(const QString& text);

// The neutral text of a number read from the database: "12", "12.5".
QString TexteNeutre(double value);

// True for the formats whose column is summed in the totals line.
bool FormatSomme(int format);

// The text a data cell shows. A cell that holds no number where its format
// needs one shows nothing.
QString TexteAffiche(int format, const QString& text);

// The text a value shows in a column's filter pop-up.
QString TexteFiltreAffiche(int format, const QString& text);

// Running sum of a summed column: non-zero values only, and how many.
struct CumulColonne {
    double somme = 0;
    int nombre = 0;
    void ajoute(const QString& text);
    // The same for a cell whose number is already known (a numeric field).
    void ajouteNombre(double value);
};

// The totals line's text of a column of that format (empty for formats that
// are not summed or when nothing was summed).
QString TexteTotal(int format, const CumulColonne& cumul);

// "Total n ligne(s)": the totals line's text of column 1.
QString TexteTotalLignes(int nombreLignes);
