#pragma once
// The track view in words, for a screen reader: what a sighted person sees
// of the shown track, e.g. « 10,5 km de Grenoble, altitude 120 à 180 m,
// montée 95 m ».
#include "common/performance.h"

#include <QString>

// The distance (and the place, when known), the lowest and highest altitude
// of the points and the climb; empty without points.
QString DescriptionTrajet(const Performance& perf, const QString& lieu);
