#pragma once
// What the simulated watch holds: its performances (with their tracks) and
// its stored waypoints, read from a file or generated from a seed.
//
// Data file, one item a line, '#' starts a comment:
//   perf 2012-05-07 08:03:09 temps=11856 distance=10000 vitmax=2100 kcal=200
//        fcmax=170 fcmoy=140 a=0 id=5          (all keys optional)
//   pt LAT LON [ALT [A [B [C]]]]              (a point of the last perf)
//   wp NUMBER LAT LON [value=V] [name=NAME]   (a stored waypoint)
// Coordinates are in 1/1 000 000 degree; the 300 sends them truncated to
// 1/100 000 degree, its own unit.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct SimPoint {
    int32_t lat = 0;
    int32_t lon = 0;
    int32_t alt = 0;
    int32_t a = 0; // point values A, B and C of the 500/700
    int32_t b = 0;
    int32_t c = 0;
};

struct SimPerformance {
    QDateTime date; // wall-clock reading
    int32_t temps = 0;
    int32_t distance = 0;
    int32_t vitmax = 0;
    int32_t kcal = 0;
    int32_t fcmax = 0;
    int32_t fcmoy = 0;
    int32_t a = 0;  // 500/700: 2 or more sends an extra packet after the performance
    int32_t id = 0; // 500/700: the two-byte identifier of the list
    std::vector<SimPoint> points;
};

struct SimWaypoint {
    int32_t number = 0;
    int32_t lat = 0;
    int32_t lon = 0;
    int32_t value = 0;
    QString name;
};

struct WatchData {
    std::vector<SimPerformance> performances;
    std::vector<SimWaypoint> waypoints;
};

// Reads a data file; on failure returns false with the reason in error.
bool ReadWatchData(const QString& path, WatchData& data, QString& error);

// A reproducible set: count performances of points points each (a walk around
// Clermont-Ferrand), and waypoints stored waypoints.
WatchData GenerateWatchData(uint32_t seed, int count, int points, int waypoints);

// What the program should decode from this data, in the strivon-cli dump
// form: "perf ..." and "pt ..." lines for the model's performances, or the
// "wp ..." lines of the waypoints.
QStringList ExpectedPerformances(const std::vector<SimPerformance>& perfs, bool model300,
                                 bool layout27);
QStringList ExpectedWaypoints(const std::vector<SimWaypoint>& waypoints);
