/*
 * Rebuilds a Performance record from the text cells of a main-list row, and writes the "Détails"
 * text for a performance. Cells are read by position through QStringList::value, so a short row
 * gives empty strings and zero values rather than an error. The track and waypoint texts are first
 * counted by their ";"-ended pieces. Only a row with at least one track piece is parsed and has
 * its distances and cumuls computed.
 */
#include "shell/list_selection.h"

#include "common/date_time.h"
#include "common/gx_lib.h"
#include "common/track_measures.h"
#include "database/track_text.h"
#include "database/waypoint_text.h"
#include "trackview/trajet_geometrie.h"

#include <QLocale>

#include <cmath>

namespace {
QString cellule(const QStringList& cells, int i) {
    // QStringList::value returns an empty QString when i is out of range.
    return cells.value(i);
}

int nombreElements(const QString& text) {
    // Every element ends with ";": the count of non-empty pieces.
    int n = 0;
    // Example: "a;b; ;" splits into "a", "b", " " and "". After trimming, two pieces are
    // non-empty, so the count is 2.
    for (const QStringView piece : QStringView(text).split(u';'))
        if (!piece.trimmed().isEmpty())
            ++n;
    return n;
}
} // namespace

Performance PerformanceDepuisCellules(const QStringList& cells) {
    Performance p;
    p.Primaire = cellule(cells, 0).trimmed().toInt();
    p.DatePerf = LireDateStockage(cellule(cells, 6));
    // llround rounds half away from zero: "1234.5" gives 1235.
    p.Distance = int32_t(std::llround(cellule(cells, 8).toDouble()));
    p.Temps = int32_t(std::llround(cellule(cells, 7).toDouble()));
    p.VitMoy = Currency::fromDouble(cellule(cells, 9).toDouble());
    const QString vitMax = cellule(cells, 10);
    // An empty cell keeps the default Currency instead of parsing the empty text.
    p.VitMax = vitMax.isEmpty() ? Currency() : Currency::fromDouble(vitMax.toDouble());
    p.Comment = cellule(cells, 11);
    // A row with no track pieces returns with MinAlt still at 10000.
    p.MinAlt = 10000;
    const QString gps = cellule(cells, 12);
    const QString wp = cellule(cells, 13);
    p.NbPoints = nombreElements(gps);
    p.NbWayPoints = nombreElements(wp);
    // Without track pieces, tabGPS, tabWP and NomsWP keep the values of a default Performance.
    if (p.NbPoints < 1)
        return p;
    p.tabGPS = LireTexteGPS(gps);
    // The piece count was only used to decide whether to parse; the parsed table's row count
    // replaces it.
    p.NbPoints = p.tabGPS.rows();
    CalculDistances(p.tabGPS);
    CalculCumuls(p);
    if (p.NbWayPoints < 1) {
        // A track without waypoints gets an empty table of 5 columns and no names.
        p.tabWP = WaypointTable(5);
        p.NomsWP = QStringList();
    } else {
        LireTexteWayPoints(wp, p.tabWP, p.NomsWP);
        // As with the track, the parsed row count replaces the piece count.
        p.NbWayPoints = p.tabWP.rows();
    }
    return p;
}

QString TexteDetails(const Performance& p, bool uniteNautique) {
    const QString fin = QStringLiteral("\r\n");
    // An empty formatted speed is shown as "0".
    auto ouZero = [](const QString& s) { return s.isEmpty() ? QStringLiteral("0") : s; };
    QString t;
    t += QStringLiteral("Départ : ") + DateAffichage(p.DatePerf) + fin;
    t += QStringLiteral("Temps : ") + FormatTemps(p.Temps) + fin;
    t += QStringLiteral("Distance : ") +
         (uniteNautique ? FormatMille(p.Distance) : FormatKm(p.Distance)) + fin;
    // The maximum speed is rounded before it is formatted: 12.5 becomes 13.
    const int32_t vitMax = int32_t(std::llround(p.VitMax.toDouble()));
    QString moy, max;
    if (uniteNautique) {
        moy = FormatNoeudKmh(p.VitMoy.toDouble());
        max = FormatNoeud(vitMax);
    } else {
        moy = FormatNombre(p.VitMoy.toDouble());
        max = FormatKmh(vitMax);
    }
    t +=
        QStringLiteral("Vit(moy,max) : ") + ouZero(moy) + QStringLiteral(" , ") + ouZero(max) + fin;
    // Altitudes below sea level and flat tracks have their lines too; a
    // track without altitudes (all 0) has none.
    if (!AltitudesPresentes(p.MinAlt, p.MaxAlt))
        return t;
    t += QStringLiteral("Alt(max,min) : %1 m , %2 m").arg(p.MaxAlt).arg(p.MinAlt) + fin;
    // This last line gets no CR LF ending.
    t += QStringLiteral("Cumul : (+) %1 m (-) %2 m").arg(p.CumulPlus).arg(p.CumulMoins);
    return t;
}
