#pragma once
// Figures computed from a track's points: the cumulated distance along it and
// the climb and descent, the same wherever they are shown (the "Détails"
// frame, the profile, the altitude correction's summary).
#include "common/int_table.h"
#include "common/performance.h"

#include <cstdint>

// Cumulated distance along the track in column 4 (whole metres at each point).
void CalculDistances(GpsTable& points);

struct Cumuls {
    int64_t plus = 0;  // climb, metres
    int64_t moins = 0; // descent, metres
};

// Climb and descent from the altitudes (column 3), in groups of ten points:
// the altitude counts at each turn of the groups' trend and at the end.
Cumuls CalculCumuls(const GpsTable& points);
// The same into the record's CumulPlus and CumulMoins.
void CalculCumuls(Performance& perf);
