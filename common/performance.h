#pragma once
// The in-memory record of one performance, whether it was received from the
// watch, read from a track file or loaded from the database. A record is
// created zeroed: numbers 0, texts empty, tables empty.
//
// Units: coordinates in 1/100 000 degree (north and east positive), altitudes
// and distances in metres, durations in tenths of a second, VitMax in
// hundredths of km/h, VitMoy in km/h.
#include "common/currency.h"
#include "common/int_table.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct Performance {
    int32_t Primaire = 0;   // K_PRIMAIRE of a stored performance, 0 otherwise
    QDateTime DatePerf;     // start, wall-clock local time (see common/date_time.h)
    int32_t Temps = 0;      // tenths of a second
    int32_t Distance = 0;   // metres
    Currency VitMoy;        // km/h, rounded to two decimals
    Currency VitMax;        // hundredths of km/h, an integral value
    int32_t NbPoints = 0;   // = tabGPS.rows()
    QString Comment;
    int32_t MinLong = 0;
    int32_t MaxLong = 0;
    int32_t MinLat = 0;
    int32_t MaxLat = 0;
    int32_t MaxAlt = 0;
    int32_t MinAlt = 0;
    int32_t CumulPlus = 0;
    int32_t CumulMoins = 0;
    int32_t KCal = 0;
    int32_t FCMoy = 0;
    int32_t FCMax = 0;
    GpsTable tabGPS{4};
    int32_t NbWayPoints = 0; // = tabWP.rows()
    WaypointTable tabWP{5};
    QStringList NomsWP;      // NomsWP[i - 1] names waypoint i; empty: no name
    // The sport a device wrote in its file (FIT, TCX), as it wrote it
    // ("running", "Biking"); empty otherwise. Offered by the qualifying dialog.
    QString SportAppareil;
};

// The average speed of a performance in km/h: Distance (metres) / Temps
// (tenths of a second) x 36, rounded to two decimals (halves to even); 0 when
// Temps <= 0.
Currency VitesseMoyenne(int32_t distance, int32_t temps);

// The list of performances of the last transfer or track-file import;
// record i of the program's numbering (from 1) is element i - 1.
using PerformanceList = std::vector<Performance>;
