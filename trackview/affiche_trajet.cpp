/*
 * Feeds the track view from a performance or from a waypoint table, and builds the status-bar
 * read-outs for a pointer position. AfficheTrajet works on copies with their longitudes moved past
 * the date line when LongitudesADerouler asks for it. It takes the track's bounds from
 * CalculBornes, widens them by the waypoints, and writes them into both the performance and the
 * view. It then hands the tables and settings to the view before DrawTrajet. LecturePointeur turns
 * a horizontal position into a point index and formats that point's columns.
 */
#include "trackview/affiche_trajet.h"

#include "common/gx_lib.h"
#include "trackview/trajet_geometrie.h"

#include <algorithm>

namespace {
// The smallest and largest altitude of the waypoints that carry one (a
// waypoint without altitude holds 0 in its altitude column).
std::optional<std::pair<int32_t, int32_t>> altitudesWayPoints(const WaypointTable& wp) {
    // Column 3 holds the altitude; a table with fewer columns has no altitude range.
    if (wp.columns() < 3)
        return std::nullopt;
    std::optional<std::pair<int32_t, int32_t>> plage;
    for (int i = 1; i <= wp.rows(); ++i) {
        const int32_t a = wp.value(3, i);
        // A zero means no altitude, so a waypoint exactly at sea level is skipped too.
        if (a == 0)
            continue;
        // The first altitude found opens the range at itself. Altitudes 0, 350, 120 give (120,
        // 350).
        if (!plage)
            plage = std::pair(a, a);
        plage->first = std::min(plage->first, a);
        plage->second = std::max(plage->second, a);
    }
    return plage;
}
} // namespace

void AfficheTrajet(TrajetDessin& vue, Performance& perf, const Reglages& reglages) {
    // A track across the date line is drawn from one side of it: the view
    // gets its longitudes (and the waypoints') moved past 180 degrees east.
    const bool deroule = LongitudesADerouler(perf.tabGPS, perf.tabWP);
    // Copies are made only when unwrapping; otherwise the references below point at the
    // performance's own tables, which are never changed here.
    GpsTable gpsDeroule;
    WaypointTable wpDeroule;
    if (deroule) {
        gpsDeroule = perf.tabGPS;
        wpDeroule = perf.tabWP;
        DerouleLongitudes(gpsDeroule);
        DerouleLongitudes(wpDeroule);
    }
    const GpsTable& gps = deroule ? gpsDeroule : perf.tabGPS;
    const WaypointTable& wp = deroule ? wpDeroule : perf.tabWP;

    // Without track bounds the performance keeps its previous MinLong ... MaxAlt, and only the
    // waypoints widen them.
    if (const std::optional<BornesTable> b = CalculBornes(gps)) {
        perf.MinLong = b->minLong;
        perf.MaxLong = b->maxLong;
        perf.MinLat = b->minLat;
        perf.MaxLat = b->maxLat;
        if (b->minAlt)
            perf.MinAlt = *b->minAlt;
        if (b->maxAlt)
            perf.MaxAlt = *b->maxAlt;
    }
    if (wp.rows() > 0) {
        // Every waypoint widens the plane; only those with an altitude widen
        // the altitude range.
        if (const std::optional<BornesTable> w = CalculBornes(wp)) {
            perf.MinLong = std::min(perf.MinLong, w->minLong);
            perf.MaxLong = std::max(perf.MaxLong, w->maxLong);
            perf.MinLat = std::min(perf.MinLat, w->minLat);
            perf.MaxLat = std::max(perf.MaxLat, w->maxLat);
        }
        // The range only widens: a waypoint at 500 m on a track from 120 to 180 m gives 120 to
        // 500.
        if (const auto a = altitudesWayPoints(wp)) {
            perf.MinAlt = std::min(perf.MinAlt, a->first);
            perf.MaxAlt = std::max(perf.MaxAlt, a->second);
        }
    }
    // The view gets the same bounds as the record, in unwrapped longitudes when the track crosses
    // the date line.
    vue.MinLongCurrent = perf.MinLong;
    vue.MaxLongCurrent = perf.MaxLong;
    vue.MinLatCurrent = perf.MinLat;
    vue.MaxLatCurrent = perf.MaxLat;
    vue.MinAltCurrent = perf.MinAlt;
    vue.MaxAltCurrent = perf.MaxAlt;
    vue.setTabGPS(gps);
    vue.setTabWP(wp);
    vue.TrajetPlan = FondDuReglage(reglages.TrajetMap);
    vue.TrajetAltMax = reglages.IconeAltMax;
    vue.TrajetAltMin = reglages.IconeAltMin;
    vue.TrajetStart = reglages.IconeStart;
    if (vue.TrajetEchelle() != reglages.TrajetEchelle)
        vue.setTrajetEchelle(reglages.TrajetEchelle);
    vue.FixAltitude = reglages.FixAltitude;
    vue.TrajetCol = reglages.TrajetCol;
    // Drawn last, once bounds, tables and settings are all set on the view.
    vue.DrawTrajet();
}

void AfficheWayPointsTrajet(TrajetDessin& vue, const WaypointTable& table,
                            const Reglages& reglages) {
    // A copy, because unwrapping changes longitudes and the caller's table is const.
    WaypointTable wp = table;
    if (LongitudesADerouler(GpsTable(4), wp))
        DerouleLongitudes(wp);
    const std::optional<BornesTable> b = CalculBornes(wp);
    // No bounds means no waypoint to show; the view is left as it was.
    if (!b)
        return;
    const auto alt = altitudesWayPoints(wp);
    vue.MinLongCurrent = b->minLong;
    vue.MaxLongCurrent = b->maxLong;
    vue.MinLatCurrent = b->minLat;
    vue.MaxLatCurrent = b->maxLat;
    // Without any waypoint altitude, the view's altitude range is 0 to 0.
    vue.MinAltCurrent = alt ? alt->first : 0;
    vue.MaxAltCurrent = alt ? alt->second : 0;
    vue.TrajetPlan = FondDuReglage(reglages.TrajetMap);
    vue.setTabGPS(GpsTable(4));
    vue.setTabWP(wp);
    vue.TrajetCol = reglages.TrajetCol;
    vue.DrawTrajet();
}

QString TexteLatitude(int32_t lat) {
    // Widened to 64 bits because the absolute value of INT32_MIN overflows int32_t; capped at
    // INT32_MAX so the cast back fits.
    const int64_t v = lat;
    return FormatCoord(int32_t(std::min<int64_t>(std::abs(v), INT32_MAX))) +
           (lat < 0 ? QStringLiteral(" S") : QStringLiteral(" N"));
}

QString TexteLongitude(int32_t lon) {
    const int64_t v = lon;
    return FormatCoord(int32_t(std::min<int64_t>(std::abs(v), INT32_MAX))) +
           (lon < 0 ? QStringLiteral(" O") : QStringLiteral(" E"));
}

std::optional<LecturesPointeur> LecturePointeur(const Performance& perf, double X,
                                                bool uniteNautique) {
    const int n = perf.tabGPS.rows();
    // At least one point with latitude and longitude columns is needed.
    if (n < 1 || perf.tabGPS.columns() < 2)
        return std::nullopt;
    const int i = IndexDepuisPosition(X, n);
    LecturesPointeur l;
    l.latitude = TexteLatitude(perf.tabGPS.value(1, i));
    l.longitude = TexteLongitude(perf.tabGPS.value(2, i));
    if (AltitudesPresentes(perf.MinAlt, perf.MaxAlt)) {
        // A missing altitude or distance column reads as 0.
        const int32_t alt = perf.tabGPS.columns() > 2 ? perf.tabGPS.value(3, i) : 0;
        const int32_t dist = perf.tabGPS.columns() > 3 ? perf.tabGPS.value(4, i) : 0;
        l.altitude = QString::number(alt) + QStringLiteral(" m");
        l.distance =
            uniteNautique ? FormatMille(dist) : QString::number(dist) + QStringLiteral(" m");
    }
    return l;
}
