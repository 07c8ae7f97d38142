#pragma once
// The general helper library: list texts, SQL quoting, distances and the
// display conversions shared by the lists, the frames and the files.
#include <QString>
#include <QStringView>

#include <cstdint>

// --- List texts: items each ended by a separator ("Base;Velo;") ---

// Number of fields: 0 for an empty text; a missing final separator counts as
// present; then the number of separators.
int NombreChamps(QStringView text, QChar separator = ';');
// The n-th field (from 1); empty when there is no such field.
QString Champ(QStringView text, int n, QChar separator = ';');
// The same, as a view into the text (no copy).
QStringView ChampVue(QStringView text, int n, QChar separator = ';');

// --- SQL ---

// Doubles every apostrophe of a text value put between apostrophes.
QString SQLQuote(const QString& value);

// --- Geography ---

// Great-circle distance in metres between two positions in 1/100 000 degree
// (haversine, Earth diameter 12 734 000 m).
double CalcDistance(int32_t long1, int32_t long2, int32_t lat1, int32_t lat2);

// A coordinate in 1/100 000 degree as decimal degrees "#0.00000" with a point,
// whatever the regional settings (4512345 gives "45.12345").
QString FormatCoord(int32_t value);

// --- Display conversions (regional decimal separator) ---

// The default number form: shortest decimal text of the value, regional
// decimal separator, no digit grouping.
QString FormatNombre(double value);
// "#0.00": at least one integer digit and exactly two decimals.
QString FormatDeuxDecimales(double value);

QString FormatTemps(int32_t tenths);   // 12345 gives "00:20:34 5'"
QString FormatKm(int32_t metres);      // n / 1000 + " km"
QString FormatMille(int32_t metres);   // n / 1852 in "#0.00" + " mille"
QString FormatKmh(int32_t hundredths); // n / 100 + " km/h"
QString FormatNoeud(int32_t hundredths); // n / 185.2 in "#0.00" + " nd"
QString FormatNoeudKmh(double kmh);    // x / 1.852 in "#0.00" + " nd"
