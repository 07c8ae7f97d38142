#pragma once
// What the host gives the track view to show a performance or a waypoint
// table, and the pointer read-outs it shows in its status bar.
#include "common/performance.h"
#include "common/settings.h"
#include "trackview/trajet_dessin.h"

#include <QString>

#include <optional>

// Bounds of the performance's track widened by its waypoints become the
// record's MinLong ... MaxAlt (a one-point track keeps its altitude bounds;
// a waypoint widens the altitude range only when it carries an altitude, a
// non-zero value) and the view's; the tables and the display settings go to
// the view; then DrawTrajet. The track colour is the setting's. A track
// across the date line is shown from one side of it: its bounds and the
// view's tables then have longitudes beyond 180 degrees east, the record's
// tables keep theirs.
void AfficheTrajet(TrajetDessin& vue, Performance& perf, const Reglages& reglages);

// A waypoint table alone on the view (nothing when it holds no waypoint).
void AfficheWayPointsTrajet(TrajetDessin& vue, const WaypointTable& table,
                            const Reglages& reglages);

// A position for the status bar, signed by its letter, never by a minus:
// « 45.64611 N », « 12.50000 S », « 0.21396 O » (ouest), « 3.10000 E ».
QString TexteLatitude(int32_t lat);
QString TexteLongitude(int32_t lon);

// The status-bar texts for point index of the performance (kept within the
// track): panels 2 and 3 always, 4 and 5 only when the performance carries
// altitudes (AltitudesPresentes: below sea level and flat tracks included).
struct LecturesPointeur {
    QString latitude;                // panel 2
    QString longitude;               // panel 3
    std::optional<QString> altitude; // panel 4
    std::optional<QString> distance; // panel 5
};
std::optional<LecturesPointeur> LecturePointeur(const Performance& perf, double X,
                                                bool uniteNautique);
