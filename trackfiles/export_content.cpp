/*
 * Builds the bytes of an exported track file from a SourceExport: either the shown performance or
 * the rows of a LignesGrille. These become PointExport and WaypointExport vectors, which go to the
 * format writers TexteTXT, TexteKML, TexteGPX or TexteCSV. ContenuTXT picks one of three shapes:
 * the performance, one section per row, or one summed section. The KML, GPX and CSV entries share
 * contenuTrace, which only gathers points and a date. Row texts are parsed back with LireTexteGPS
 * and LireTexteWayPoints, and sums of durations and distances are checked for 32-bit overflow.
 */
#include "trackfiles/export_content.h"

#include "common/runtime_error.h"
#include "database/track_text.h"
#include "database/waypoint_text.h"
#include "trackfiles/track_values.h"
#include "trackfiles/track_writers.h"

#include <limits>

namespace {
// Table rows and columns count from 1, hence the i - 1 index. A table with fewer than three
// columns gives altitude 0 for every point.
std::vector<PointExport> pointsDe(const Performance& p) {
    const GpsTable& t = p.tabGPS;
    std::vector<PointExport> points(size_t(t.rows()));
    const bool altitudes = t.columns() >= 3;
    for (int i = 1; i <= t.rows(); ++i)
        points[size_t(i - 1)] = {t.value(1, i), t.value(2, i), altitudes ? t.value(3, i) : 0};
    return points;
}

// A table with fewer than five columns yields no waypoints at all, since the fifth column is read
// for each one.
std::vector<WaypointExport> waypointsDe(const Performance& p) {
    const WaypointTable& t = p.tabWP;
    std::vector<WaypointExport> waypoints;
    if (t.columns() < 5)
        return waypoints;
    waypoints.reserve(size_t(t.rows()));
    for (int w = 1; w <= t.rows(); ++w)
        waypoints.push_back({t.value(5, w), t.value(3, w), t.value(1, w), t.value(2, w)});
    return waypoints;
}

// The points of a stored track text: latitude, longitude, and the altitude
// when the element has a third field.
void ajouterPoints(QStringView gps, std::vector<PointExport>& points) {
    const GpsTable t = LireTexteGPS(gps);
    // Points are appended rather than replaced, so several rows can accumulate into one vector.
    points.reserve(points.size() + size_t(t.rows()));
    for (int i = 1; i <= t.rows(); ++i)
        points.push_back({t.value(1, i), t.value(2, i), t.value(3, i)});
}

// The waypoints of a stored waypoint text.
void ajouterWaypoints(QStringView texte, std::vector<WaypointExport>& waypoints) {
    WaypointTable t(5);
    QStringList noms;
    LireTexteWayPoints(texte, t, noms);
    for (int w = 1; w <= t.rows(); ++w)
        waypoints.push_back({t.value(5, w), t.value(3, w), t.value(1, w), t.value(2, w)});
}

// The row's value is added to the running sum in 64 bits so an overflow can be caught, and a blank
// text counts as 0. Example: 2147483000 plus "1000" gives 2147484000, above the int32 maximum, so
// depassement is thrown.
int32_t additionner(int32_t somme, QStringView texte) {
    const int64_t total = int64_t(somme) + (texte.trimmed().isEmpty() ? 0 : LireEntier(texte));
    if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
        throw RuntimeError::depassement();
    return int32_t(total);
}

} // namespace

QByteArray ContenuTXT(const SourceExport& source) {
    const Performance& perf = source.perf;
    const LignesGrille* grille = source.grille;
    const QDateTime& moment = source.moment;
    // With no grid the row count is 0. The gridRows branch then produces no section, and the
    // joined branch produces one section with duration and distance 0.
    const int lignes = grille ? grille->nombreLignes() : 0;
    std::vector<SectionTXT> sections;
    if (!source.fromGrid) {
        SectionTXT s;
        s.date = perf.DatePerf;
        s.temps = QString::number(perf.Temps);
        s.distance = QString::number(perf.Distance);
        // The maximum speed is written only when above a default Currency(), so a performance
        // without one leaves s.vitesse empty.
        if (perf.VitMax > Currency())
            s.vitesse = TexteMonnaie(perf.VitMax);
        s.points = pointsDe(perf);
        s.waypoints = waypointsDe(perf);
        sections.push_back(std::move(s));
    } else if (source.gridRows) {
        for (int r = 1; r <= lignes; ++r) {
            const LigneGrille l = grille->ligne(r);
            SectionTXT s;
            s.date = l.datePerf;
            s.temps = l.temps;
            s.distance = l.distance;
            // A row's speed text is kept only when it is neither empty nor "0", which matches the
            // zero test of the single-performance case.
            if (!l.vitMax.isEmpty() && l.vitMax != u"0")
                s.vitesse = l.vitMax;
            ajouterPoints(l.gps, s.points);
            ajouterWaypoints(l.waypoint, s.waypoints);
            sections.push_back(std::move(s));
        }
    } else {
        // All rows as one performance of the moment, with the sums of their
        // durations and distances; their waypoints in one [Location] section
        // numbered on from 1, which is how the TXT reader takes them back.
        SectionTXT s;
        // The joined section takes the export moment as its date, because it stands for several
        // rows at once.
        s.date = moment;
        int32_t temps = 0;
        int32_t distance = 0;
        for (int r = 1; r <= lignes; ++r) {
            const LigneGrille l = grille->ligne(r);
            temps = additionner(temps, l.temps);
            distance = additionner(distance, l.distance);
            ajouterPoints(l.gps, s.points);
            ajouterWaypoints(l.waypoint, s.waypoints);
        }
        s.temps = QString::number(temps);
        s.distance = QString::number(distance);
        sections.push_back(std::move(s));
    }
    return TexteTXT(moment, sections);
}

namespace {
using TexteTrace = QByteArray (*)(const QDateTime& date, const std::vector<PointExport>& points);

// The points of the shown performance at its date, or of all the rows at the
// moment, in the layout of a track format.
QByteArray contenuTrace(TexteTrace texte, const SourceExport& source) {
    // When fromGrid is false the grid is ignored, even if one is given.
    if (!source.fromGrid)
        return texte(source.perf.DatePerf, pointsDe(source.perf));
    std::vector<PointExport> points;
    const int lignes = source.grille ? source.grille->nombreLignes() : 0;
    for (int r = 1; r <= lignes; ++r)
        ajouterPoints(source.grille->ligne(r).gps, points);
    return texte(source.moment, points);
}

// Adapts TexteCSV to the TexteTrace signature; the date is dropped because TexteCSV takes none.
QByteArray texteCSV(const QDateTime&, const std::vector<PointExport>& points) {
    return TexteCSV(points);
}
} // namespace

QByteArray ContenuKML(const SourceExport& source) {
    return contenuTrace(TexteKML, source);
}

QByteArray ContenuGPX(const SourceExport& source) {
    return contenuTrace(TexteGPX, source);
}

QByteArray ContenuCSV(const SourceExport& source) {
    return contenuTrace(texteCSV, source);
}
