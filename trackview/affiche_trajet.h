#pragma once
// What the host gives the track view to show a performance or a waypoint
// table, and the pointer read-outs it shows in its status bar.
#include "common/performance.h"
#include "common/settings.h"
#include "trackview/trajet_dessin.h"

#include <QString>

#include <optional>

// Bounds of the performance's track widened by its waypoints become the
// record's MinLong ... MaxAlt (a one-point track keeps its altitude bounds)
// and the view's; the tables and the display settings go to the view; then
// DrawTrajet. The track colour is the setting's.
void AfficheTrajet(TrajetDessin& vue, Performance& perf, const Reglages& reglages);

// A waypoint table alone on the view (nothing when it holds no waypoint).
void AfficheWayPointsTrajet(TrajetDessin& vue, const WaypointTable& table,
                            const Reglages& reglages);

// The status-bar texts for point index of the performance (kept within the
// track): panels 2 and 3 always, 4 and 5 only when the performance's
// altitudes are usable (MaxAlt > 0, MinAlt < MaxAlt).
struct LecturesPointeur {
    QString latitude;                // panel 2
    QString longitude;               // panel 3
    std::optional<QString> altitude; // panel 4
    std::optional<QString> distance; // panel 5
};
std::optional<LecturesPointeur> LecturePointeur(const Performance& perf, double X,
                                                bool uniteNautique);
