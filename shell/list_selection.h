#pragma once
// Turning a row of the main performance list back into a Performance record,
// and the text of the "Détails" frame.
#include "common/performance.h"
#include "common/track_measures.h" // CalculDistances, CalculCumuls

#include <QString>
#include <QStringList>

// The record of a main-list row: cells 0 to 13 of the main statement as the
// grid holds them (cell 12 the track text, cell 13 the waypoint text). The
// track's cumulated distances (column 4) and the climb and descent are
// computed; the bounds are left to the display. A non-numeric field of the
// texts raises RuntimeError 13.
Performance PerformanceDepuisCellules(const QStringList& cells);

// The "Détails" frame's text for a performance (lines ended by CR LF, the
// last "Cumul" line without).
QString TexteDetails(const Performance& perf, bool uniteNautique);
