#pragma once
// The track of a stored performance: its texts as STRIVON holds them, and
// the rewriting of its points (the altitude correction and its undoing).
#include "common/position_gps.h"
#include "database/database.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct TraceStockee {
    QString gps;       // K_GPS (track_text.h)
    QString waypoints; // K_WAYPOINT (waypoint_text.h); empty for NULL
    QString datePerf;  // K_DATE_PERF as stored
};

// The texts of the row of that key; nothing when there is none. Errors of
// the engine are thrown as RuntimeError.
std::optional<TraceStockee> LitTraceStockee(Database& db, int64_t cle);

// Replaces the K_GPS text of the row of that key; false when no row was
// changed (no such key).
bool EcritTexteGPS(Database& db, int64_t cle, const QString& texte);

// The positions of the stored tracks of the keys given (in ascending order),
// read one row after the other in the table's order: lu(key, positions)
// receives each track while it is the only one in memory. A track that
// cannot be read, or a row without one, comes with no position. Errors of
// the engine are thrown as RuntimeError.
using LecturePositions =
    std::function<void(int64_t cle, const std::vector<PositionGPS>& positions)>;
void ParcourtPositions(Database& db, const std::vector<int64_t>& clesCroissantes,
                       const LecturePositions& lu);
