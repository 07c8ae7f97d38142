#pragma once
// The checks of the map and elevation source settings, shared by the Options
// dialog and the start of both programs: only http and https addresses with
// the placeholders their use needs.
#include "common/settings.h"

#include <QString>
#include <QStringList>

// Why a tile template cannot be used ("elle doit commencer par http:// ou
// https://", ...); empty when it can, or when it is empty (background off).
QString ErreurModeleTuiles(const QString& modele);
// The same for the elevation service's template ({locations}, or {lat} and
// {lng}).
QString ErreurServiceAltitude(const QString& modele);

// Turns off (empties) every source of the settings that cannot be used and
// returns one French message for each, naming the setting and its value.
QStringList RefuseSourcesIncorrectes(Reglages& r);
