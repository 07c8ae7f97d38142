#pragma once
// The four layouts of the track files. Every line ends with CR LF; the file
// written from them gets one more CR LF (EcrireFichierTrace). Coordinates are
// written with a point whatever the regional settings.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

struct PointExport {
    int32_t lat = 0; // 1/100 000 degree
    int32_t lon = 0;
    int32_t alt = 0; // metres
};

struct WaypointExport {
    int32_t numero = 0; // shown as "#000"
    int32_t valeur = 0; // the waypoint's third value
    int32_t lat = 0;
    int32_t lon = 0;
};

// The name a TXT file gives a performance without a date (its file gave
// none), in its "[TP]" entry, its section and its "Location" line: no date,
// and not the "NONE" that ends the list, so that it reads back as a
// performance without a date.
constexpr char kSansDateTXT[] = "-";

// One performance of a TXT file.
struct SectionTXT {
    QDateTime date;   // invalid: none (kSansDateTXT)
    QString temps;    // tenths of a second, as written
    QString distance; // metres, as written
    QString vitesse;  // the SPEED value; empty: no SPEED line
    std::vector<PointExport> points;
    std::vector<WaypointExport> waypoints;
};

// moment: when the file is written ("[Date]" section).
QByteArray TexteTXT(const QDateTime& moment, const std::vector<SectionTXT>& sections);
QByteArray TexteKML(const QDateTime& date, const std::vector<PointExport>& points);
QByteArray TexteGPX(const QDateTime& date, const std::vector<PointExport>& points);
QByteArray TexteCSV(const std::vector<PointExport>& points);
