#include "trackview/affiche_trajet.h"

#include "common/gx_lib.h"
#include "trackview/trajet_geometrie.h"

#include <algorithm>

void AfficheTrajet(TrajetDessin& vue, Performance& perf, const Reglages& reglages) {
    if (const std::optional<BornesTable> b = CalculBornes(perf.tabGPS)) {
        perf.MinLong = b->minLong;
        perf.MaxLong = b->maxLong;
        perf.MinLat = b->minLat;
        perf.MaxLat = b->maxLat;
        if (b->minAlt)
            perf.MinAlt = *b->minAlt;
        if (b->maxAlt)
            perf.MaxAlt = *b->maxAlt;
    }
    if (perf.tabWP.rows() > 0) {
        if (const std::optional<BornesTable> w = CalculBornes(perf.tabWP)) {
            perf.MinLong = std::min(perf.MinLong, w->minLong);
            perf.MaxLong = std::max(perf.MaxLong, w->maxLong);
            perf.MinLat = std::min(perf.MinLat, w->minLat);
            perf.MaxLat = std::max(perf.MaxLat, w->maxLat);
            if (w->minAlt)
                perf.MinAlt = std::min(perf.MinAlt, *w->minAlt);
            if (w->maxAlt)
                perf.MaxAlt = std::max(perf.MaxAlt, *w->maxAlt);
        }
    }
    vue.MinLongCurrent = perf.MinLong;
    vue.MaxLongCurrent = perf.MaxLong;
    vue.MinLatCurrent = perf.MinLat;
    vue.MaxLatCurrent = perf.MaxLat;
    vue.MinAltCurrent = perf.MinAlt;
    vue.MaxAltCurrent = perf.MaxAlt;
    vue.setTabGPS(perf.tabGPS);
    vue.setTabWP(perf.tabWP);
    vue.TrajetPlan = reglages.TrajetMap;
    vue.TrajetAltMax = reglages.IconeAltMax;
    vue.TrajetAltMin = reglages.IconeAltMin;
    vue.TrajetStart = reglages.IconeStart;
    if (vue.TrajetEchelle() != reglages.TrajetEchelle)
        vue.setTrajetEchelle(reglages.TrajetEchelle);
    vue.FixAltitude = reglages.FixAltitude;
    vue.TrajetCol = reglages.TrajetCol;
    vue.DrawTrajet();
}

void AfficheWayPointsTrajet(TrajetDessin& vue, const WaypointTable& table,
                            const Reglages& reglages) {
    const std::optional<BornesTable> b = CalculBornes(table);
    if (!b)
        return;
    vue.MinLongCurrent = b->minLong;
    vue.MaxLongCurrent = b->maxLong;
    vue.MinLatCurrent = b->minLat;
    vue.MaxLatCurrent = b->maxLat;
    vue.MinAltCurrent = b->minAlt.value_or(0);
    vue.MaxAltCurrent = b->maxAlt.value_or(0);
    vue.TrajetPlan = reglages.TrajetMap;
    vue.setTabGPS(GpsTable(4));
    vue.setTabWP(table);
    vue.TrajetCol = reglages.TrajetCol;
    vue.DrawTrajet();
}

std::optional<LecturesPointeur> LecturePointeur(const Performance& perf, double X,
                                                bool uniteNautique) {
    const int n = perf.tabGPS.rows();
    if (n < 1 || perf.tabGPS.columns() < 2)
        return std::nullopt;
    const int i = IndexDepuisPosition(X, n);
    LecturesPointeur l;
    l.latitude = FormatCoord(perf.tabGPS.value(1, i)) + QStringLiteral(" N");
    l.longitude = FormatCoord(perf.tabGPS.value(2, i)) + QStringLiteral(" E");
    if (perf.MaxAlt > 0 && perf.MinAlt < perf.MaxAlt) {
        const int32_t alt = perf.tabGPS.columns() > 2 ? perf.tabGPS.value(3, i) : 0;
        const int32_t dist = perf.tabGPS.columns() > 3 ? perf.tabGPS.value(4, i) : 0;
        l.altitude = QString::number(alt) + QStringLiteral(" m");
        l.distance =
            uniteNautique ? FormatMille(dist) : QString::number(dist) + QStringLiteral(" m");
    }
    return l;
}
