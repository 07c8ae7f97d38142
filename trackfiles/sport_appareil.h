#pragma once
// The sports that devices write in their activity files, and their French names.
#include <QString>
#include <QStringView>

#include <cstdint>

// The word of a FIT sport number ("running" for 1, "cross_country_skiing"
// for 12); empty for "generic" (0) and for numbers the protocol does not name.
QString MotSportFIT(int64_t numero);

// The French name of a device's sport word: running « Course à pied »,
// cycling and biking « Vélo », swimming « Natation », walking « Marche »,
// hiking « Randonnée », cross-country skiing « Ski de fond », whatever their
// case and separators ("Running", "cross_country_skiing"); any other word as
// the device wrote it, its "_" turned into blanks ("alpine skiing").
QString NomSportFrancais(QStringView motAppareil);
