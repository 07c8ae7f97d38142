#pragma once
// An outing as a sports device's file describes it (FIT session, TCX
// activity): the figures the device computed, its laps and its points, made
// into a Performance. Shared by the FIT and TCX readers.
//
// Figures: Temps is the device's timer time, Distance its total distance,
// VitMax its maximum speed, KCal, FCMoy and FCMax its own. A figure the
// outing does not give is taken from its laps (times, distances and calories
// added, the average heart rate weighted by the laps' times, the largest
// maxima), else from its points (time from the first to the last, the last
// distance the device measured, heart rate weighted by time); VitMax and
// KCal stay 0 then.
#include "common/performance.h"
#include "trackfiles/track_readers.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// Instants are seconds since 1970-01-01 00:00:00 UTC.
struct ChiffresAppareil {
    std::optional<int64_t> debut;
    std::optional<int64_t> tempsMs;    // timer time, milliseconds
    std::optional<int64_t> distanceCm; // centimetres
    std::optional<int64_t> kcal;
    std::optional<int64_t> fcMoy;
    std::optional<int64_t> fcMax;
    std::optional<int64_t> vitMaxMmS; // millimetres per second
};

struct PointAppareil {
    static constexpr int64_t kSansInstant = std::numeric_limits<int64_t>::min();
    int64_t instant = kSansInstant;
    float altitude = 0;  // metres, when aAltitude
    float distance = -1; // metres from the start as the device measured them; < 0: none
    int32_t lat = 0;      // 1/100 000 degree, when aPosition
    int32_t lon = 0;
    uint8_t fc = 0; // beats per minute; 0: none
    bool aPosition = false;
    bool aAltitude = false;
};

struct SortieAppareil {
    ChiffresAppareil chiffres;
    std::vector<ChiffresAppareil> tours;
    QString sport; // the device's word
    std::vector<PointAppareil> points;
};

// Degrees (or semicircles turned into degrees) to 1/100 000 degree, rounded
// to the nearest; nothing outside -180 ... 180.
std::optional<int32_t> CoordonneeAppareil(double degres);

// The performance of an outing: its date is its start (else its first
// point's time) in local time, none when that is before 1980 or after
// env.maintenant; its track the points that have a position, with column 4
// and the wait panel as the other readers (titre), altitudes rounded to the
// metre and a point without one given its neighbours' along the track.
// Nothing when Stop was pressed. Throws RuntimeError 6 for a figure that does
// not fit.
std::optional<Performance> PerformanceAppareil(SortieAppareil& sortie, const QString& titre,
                                               LectureEnv& env);
