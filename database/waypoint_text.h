#pragma once
// The waypoint text stored in K_WAYPOINT: one element per waypoint ended by
// ";", its fields separated by ",": latitude, longitude, third value, an
// empty fourth field, the waypoint number and, optionally, the name.
//
// Three writers: storing a performance (five fields), saving the watch's
// waypoints (six fields, empty name) and renaming (fields 1 to 5 followed by
// the name). Readers accept all three. A waypoint element is identified by
// its latitude and longitude texts.
#include "common/int_table.h"
#include "common/messages.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Five-field form: lat,long,value,,number; per waypoint.
QString TexteWayPoints(const WaypointTable& waypoints);
// Six-field form with an empty name: lat,long,value,,number,; per waypoint.
QString TexteWayPointsMontre(const WaypointTable& waypoints);

// Reads a waypoint text (an empty text, as NULL reads, gives no waypoint)
// into a 5-column table (column 4 is 0) and the names (empty: no name).
// A numeric field that is not a whole number raises RuntimeError 13.
void LireTexteWayPoints(QStringView text, WaypointTable& waypoints, QStringList& names);

// A waypoint as the lists show it: every value as text.
struct LigneWayPoint {
    QString numero; // three digits, "007"
    QString nom;
    QString longitude; // 1/100 000 degree
    QString latitude;
    QString valeur; // third value
};

// True when an element of the text has that latitude and longitude text.
bool WayPointPresent(QStringView text, const QString& latitude, const QString& longitude);
// The text with the waypoint appended in the five-field form.
QString AjouteWayPoint(const QString& text, const LigneWayPoint& waypoint);
// The text without the elements of that latitude and longitude (empty when none remain).
QString SupprimeWayPoint(QStringView text, const QString& latitude, const QString& longitude);
// The text with the elements of that latitude and longitude named: their
// fields 1 to 5, then the new name.
QString RenommeWayPoint(QStringView text, const QString& latitude, const QString& longitude,
                        const QString& name);

// A waypoint name may contain neither ",", ";" nor an apostrophe: each would
// break the stored text. Shows the refusal (warning icon) and returns false
// for such a name.
bool ControleNomWayPoint(const QString& name, Messages& messages);
