#pragma once
// The four track-file readers. Each takes the file's text and returns the
// performances it holds, in file order (tabGPS of 4 columns: latitude,
// longitude, altitude, distance from the first point). A text that does not
// convert raises RuntimeError; LectureEnv::ligne then tells the step reached.
#include "common/performance.h"
#include "common/progress.h"
#include "common/runtime_error.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <memory>
#include <optional>

struct LectureEnv {
    LectureEnv(Progress& p, QDateTime now) : progress(p), maintenant(std::move(now)) {}

    Progress& progress;   // the wait panel of the KML and GPX readers
    QDateTime maintenant; // the present moment: a later time in a file is no time
    int ligne = 0;        // step reached, for the error report
    bool panneauOuvert = false;
    // The waypoints of a file that gives no performance, where the format
    // keeps them on their own (GPX).
    WaypointTable waypoints{5};
    QStringList nomsWaypoints;
};

// Sections "[TP]", one section per performance and "[Location]" waypoints.
// Altitudes and distances stay 0; no wait panel.
PerformanceList LireTXT(const QString& texte, LectureEnv& env);

// The KML and GPX readers read the file as they go (an open device that can
// seek, at its start), so that a large file is never held whole in memory;
// the forms on bytes are for files already in memory.

// One performance per placemark holding a line (LineString, gx:Track), with
// point placemarks as waypoints of the last one. Nothing when Stop was pressed.
std::optional<PerformanceList> LireKML(QIODevice& fichier, LectureEnv& env);
std::optional<PerformanceList> LireKML(const QByteArray& octets, LectureEnv& env);

// One performance per track (its segments joined) or route, with the <wpt>
// waypoints on the last one; a file without track leaves its waypoints in
// env.waypoints. Nothing when Stop was pressed.
std::optional<PerformanceList> LireGPX(QIODevice& fichier, LectureEnv& env);
std::optional<PerformanceList> LireGPX(const QByteArray& octets, LectureEnv& env);

// "longitude, latitude," lines into one performance without a date (the file
// gives none); no altitude, no distance, no wait panel. A file without points gives no performance.
PerformanceList LireCSV(const QString& texte, LectureEnv& env);

// --- Shared by the readers ---

// Fills column 4 (distance from the first point, along the track) and
// Distance, showing the wait panel with the given title; false when Stop was
// pressed (the panel is then closed).
bool CalculerDistances(Performance& perf, const QString& titre, LectureEnv& env);

// The local part of an element name ("gx:Track" gives "Track").
QStringView NomLocalXML(QStringView nom);
bool MemeNomXML(QStringView nom, QLatin1StringView attendu);
// The value of an attribute whatever the case of its name; empty when missing.
QStringView AttributXML(const QXmlStreamAttributes& attributs, QLatin1StringView nom);
// Gives the file to the XML reader: UTF-8 as it is (the reader decodes it,
// following the file's declaration), other bytes (UTF-16 with a mark,
// Windows-1252) through a relay that turns them into UTF-8 as the reader
// goes, their declared encoding then ignored. The relay, when one is needed,
// is returned and must live as long as the reading. Throws RuntimeError 75
// when the file cannot be read.
std::unique_ptr<QIODevice> DonnerFichierXML(QXmlStreamReader& xml, QIODevice& fichier);
// The error raised for a file that is not well-formed XML.
RuntimeError ErreurXML(const QXmlStreamReader& xml);

// Appends a waypoint (latitude, longitude, name) to a performance; its number
// is its rank.
void AjouterWaypointLu(Performance& perf, int32_t lat, int32_t lon, const QString& nom);
