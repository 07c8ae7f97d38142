#pragma once
// Conversions of the texts found in track files: coordinates, altitudes,
// whole numbers, currency figures and dates. Readers throw RuntimeError 13
// (Type incompatible) for a text that does not convert and 6 (Dépassement de
// capacité) for a number out of range, as the conversions of the classic
// run-time library do.
#include "common/currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Decimal degrees ("45.1234567", "-0,5", " 5.5 ") to hundred-thousandths of a
// degree, truncated toward zero after the fifth decimal.
int32_t LitCoordonnee(QStringView text);

// Whole metres: blanks removed, cut before the first "." or ","; empty reads 0.
int32_t LitAltitude(QStringView text);

// A whole number with optional blanks and sign (LireEntier of the stored
// texts); nothing when the text is not one or does not fit 32 bits.
std::optional<int32_t> EntierSiNumerique(QStringView text);

// A currency figure in the user's regional form (a point is taken as well as
// the regional decimal separator); nothing when the text is not one.
std::optional<Currency> LireMonnaie(QStringView text);
// A currency value as text in the user's regional form, without digit grouping
// ("4567", "12,5" in French).
QString TexteMonnaie(Currency value);

// A date-time text: ISO forms ("2008-05-17 10:20:30", with "T", seconds and
// fractions optional, "Z" or an offset), or the regional short date with an
// optional time. A time given with a zone is turned into the local wall-clock
// time. Invalid when the text is not a date.
QDateTime LireDateTexte(QStringView text);
// A date held in a track name or description ("2008-05-17:10:20:30"): the text
// as it is, or with its first ":" turned into a blank.
QDateTime LireDateNom(QStringView text);
// The same instant as LireDateTexte, kept with its zone, to measure durations.
QDateTime LireInstantTexte(QStringView text);

// A time of a track file to the millisecond, read for every point of a track
// (no QDateTime made): its instant in milliseconds since 1970, a time written
// without a zone counted as if it were UTC. Nothing when the text is not a
// date.
struct InstantFichier {
    int64_t ms = 0;
    bool avecZone = false; // the text gave its zone: ms is the true instant
};
std::optional<InstantFichier> LireInstantFichier(QStringView text);
// The local wall-clock date-time of such a time, to the second, as
// LireDateTexte gives it.
QDateTime DateLocale(const InstantFichier& instant);

// "YYYY-MM-DD:HH:MM:SS", the date form of the track files; throws 13 for an
// invalid date.
QByteArray DateFichier(const QDateTime& date);

// Appends a whole number / a coordinate "#0.00000" with a point to a byte text.
void AjouterEntierOctets(QByteArray& out, int64_t value);
void AjouterCoordOctets(QByteArray& out, int32_t value);
