/*
 * Builds, parses and edits the waypoint list text: elements separated by ";" and fields by ",",
 * read with Champ and counted with NombreChamps. The two writers format WaypointTable rows through
 * element. The reader fills a table and a name list. The search, delete and rename functions walk
 * the text with forEachElement, pick elements through matches, and rebuild the text with ";" after
 * each element kept.
 */
#include "database/waypoint_text.h"

#include "common/gx_lib.h"
#include "database/track_text.h"

namespace {
// Uses columns 1, 2, 3 and 5 of row i and leaves field 4 empty. For example, the values 1, 2, 3,
// 0, 7 give "1,2,3,,7".
QString element(const WaypointTable& waypoints, int i) {
    return QString::number(waypoints.value(1, i)) + ',' + QString::number(waypoints.value(2, i)) +
           ',' + QString::number(waypoints.value(3, i)) + ",," +
           QString::number(waypoints.value(5, i));
}

// Calls f(element) for each ";"-separated element of a list text.
template <typename F> void forEachElement(QStringView text, F f) {
    // The loop runs as many times as NombreChamps reports; a last element with no ";" ends at the
    // end of the text, so in "a;b" the second element is "b".
    const int n = NombreChamps(text);
    qsizetype start = 0;
    for (int i = 1; i <= n; ++i) {
        qsizetype end = text.indexOf(u';', start);
        if (end < 0)
            end = text.size();
        f(text.mid(start, end - start));
        start = end + 1;
    }
}

bool matches(QStringView element, const QString& latitude, const QString& longitude) {
    // The comparison is on text, so "100" and "0100" are different latitudes.
    return Champ(element, 1, ',') == latitude && Champ(element, 2, ',') == longitude;
}
} // namespace

QString TexteWayPoints(const WaypointTable& waypoints) {
    QString text;
    for (int i = 1; i <= waypoints.rows(); ++i)
        text += element(waypoints, i) + ';';
    return text;
}

QString TexteWayPointsMontre(const WaypointTable& waypoints) {
    QString text;
    for (int i = 1; i <= waypoints.rows(); ++i)
        text += element(waypoints, i) + ",;";
    return text;
}

void LireTexteWayPoints(QStringView text, WaypointTable& waypoints, QStringList& names) {
    // The table and the names are emptied first, so a reused table keeps no earlier rows or names.
    waypoints.reset(5);
    names.clear();
    // Rows are set before filling, so every setValue(…, i) below is within the table.
    waypoints.setRows(NombreChamps(text));
    int i = 0;
    forEachElement(text, [&](QStringView e) {
        ++i;
        waypoints.setValue(1, i, LireEntier(Champ(e, 1, ',')));
        waypoints.setValue(2, i, LireEntier(Champ(e, 2, ',')));
        waypoints.setValue(3, i, LireEntier(Champ(e, 3, ',')));
        // Column 4 is never written; its field is the empty fourth field.
        waypoints.setValue(5, i, LireEntier(Champ(e, 5, ',')));
        names.append(Champ(e, 6, ','));
    });
}

bool WayPointPresent(QStringView text, const QString& latitude, const QString& longitude) {
    bool found = false;
    // After a match, || skips further comparisons, but the walk still goes through the rest of the
    // text.
    forEachElement(text, [&](QStringView e) { found = found || matches(e, latitude, longitude); });
    return found;
}

QString AjouteWayPoint(const QString& text, const LigneWayPoint& waypoint) {
    QString result = text;
    // A text whose last element lost its ";" must not run into the new one.
    if (!result.isEmpty() && !result.endsWith(';'))
        result += ';';
    // The new element uses the five-field form with an empty fourth field: latitude, longitude,
    // valeur, empty, numero.
    return result + waypoint.latitude + ',' + waypoint.longitude + ',' + waypoint.valeur + ",," +
           waypoint.numero + ';';
}

QString SupprimeWayPoint(QStringView text, const QString& latitude, const QString& longitude) {
    QString result;
    forEachElement(text, [&](QStringView e) {
        // Each kept element gets its ";" back, so an empty result means no element was kept.
        if (!matches(e, latitude, longitude)) {
            result += e;
            result += u';';
        }
    });
    return result;
}

QString RenommeWayPoint(QStringView text, const QString& latitude, const QString& longitude,
                        const QString& name) {
    QString result;
    forEachElement(text, [&](QStringView e) {
        if (matches(e, latitude, longitude)) {
            // Fields 1 to 5 are rebuilt and any old sixth field is replaced by the name. For
            // example, "1,2,3,,7;" renamed "A" gives "1,2,3,,7,A;".
            for (int f = 1; f <= 5; ++f)
                result += Champ(e, f, ',') + ',';
            result += name;
        } else {
            result += e;
        }
        result += ';';
    });
    return result;
}

bool ControleNomWayPoint(const QString& name, Messages& messages) {
    if (name.contains(',') || name.contains(';') || name.contains('\'')) {
        messages.warning(QStringLiteral(
            "Le nom d'un WayPoint ne peut contenir ni virgule, ni point-virgule, ni apostrophe"));
        return false;
    }
    return true;
}
