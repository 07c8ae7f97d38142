#pragma once
// What a track file says of its points beyond their positions: the time of
// each point, its heart rate, and which points came without an altitude. The
// GPX and KML readers gather them as they read; once the distances along the
// track are known, these turn them into the record's figures.
#include "common/performance.h"
#include "trackfiles/track_values.h"

#include <QDateTime>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// The times a device could have written: from 1980 (the start of GPS time:
// a device whose clock was never set writes earlier dates) to the present
// moment (maintenant, local wall-clock time), worked out once per reading.
struct BornesTemps {
    explicit BornesTemps(const QDateTime& maintenant);
    int64_t maxInstant; // the present moment, milliseconds since 1970
    int64_t maxHorloge; // its wall-clock reading counted as UTC, for times without a zone
};

// Such a time: its instant and whether its text gave its zone; nothing when
// the text is not a date or lies outside the bounds.
std::optional<InstantFichier> LireTempsUtilisable(QStringView texte, const BornesTemps& bornes);

// A point's time: milliseconds since 1970 (a time written without a zone
// counted as if it were UTC: only differences between times are used).
struct TempsPoint {
    int point = 0; // row of tabGPS
    int64_t ms = 0;
};

struct FrequencePoint {
    int point = 0;
    int32_t bpm = 0;
};

struct RelevesPoints {
    std::vector<TempsPoint> temps;          // in point order
    std::vector<FrequencePoint> frequences; // in point order
    std::vector<int> sansAltitude;          // rows read without an altitude, in order
    QDateTime premiereDate; // the outing's date from its first usable time; invalid: none

    // The time text of point row, when it is a time the program can use.
    void ajouterTemps(int point, QStringView texte, const BornesTemps& bornes);
};

// The shortest stretch of time the maximum speed is measured over: a single
// GPS jump (184 m in 2 s happens) gives no peak of 300 km/h.
constexpr int64_t kDureeVitesseMaxMs = 30000;

// Into the record, whose column 4 holds the distances along the track:
// - the altitude of each point read without one, from its neighbours (linear
//   along the distance; the nearest known one before the first or after the
//   last); a track where no point has one keeps its zeros (no altitudes);
// - when the record has no Temps yet: Temps = last − first time (tenths of a
//   second), the times taken in point order, a time earlier than the one
//   before it being left out;
// - VitMax: the highest average speed over any stretch of at least
//   kDureeVitesseMaxMs (hundredths of km/h; 0 when the times span less);
// - FCMoy, the heart rate averaged over time (each value holding until the
//   next point with one), and FCMax.
// VitMoy is left to the caller (it follows Temps and Distance).
void AppliquerReleves(Performance& perf, const RelevesPoints& releves);

// Each row read without an altitude takes it from the known points around it,
// linearly along the distance (column 4; points at one place share the gap by
// their rank), the nearest known one before the first or after the last; a
// track where no point has one keeps its zeros (no altitudes).
void CompleterAltitudes(GpsTable& t, const std::vector<int>& sansAltitude);

// The highest average speed, in hundredths of km/h, over any stretch of at
// least dureeMinMs between two timed points, from their times and the
// distances along the track (column 4); 0 when no stretch is long enough.
int64_t VitesseMaxSur(const std::vector<TempsPoint>& temps, const GpsTable& points,
                      int64_t dureeMinMs);
