/*
 * Reads and rewrites the track texts of STRIVON rows by primary key. It also walks the tracks of a
 * sorted key list, one row at a time, handing each decoded track to a callback.
 */
#include "database/stored_track.h"

#include "database/track_text.h"

#include <algorithm>

std::optional<TraceStockee> LitTraceStockee(Database& db, int64_t cle) {
    Recordset rs = db.query(
        QStringLiteral("SELECT K_GPS, K_WAYPOINT, K_DATE_PERF FROM STRIVON WHERE K_PRIMAIRE = ?"),
        {qint64(cle)});
    if (rs.eof())
        return std::nullopt;
    return TraceStockee{rs.text(0), rs.text(1), rs.text(2)};
}

bool EcritTexteGPS(Database& db, int64_t cle, const QString& texte) {
    db.execute(QStringLiteral("UPDATE STRIVON SET K_GPS = ? WHERE K_PRIMAIRE = ?"),
               {texte, qint64(cle)});
    // K_PRIMAIRE is the primary key, so at most one row can change.
    return db.changes() == 1;
}

void ParcourtPositions(Database& db, const std::vector<int64_t>& cles, const LecturePositions& lu) {
    // Front and back give the bounds only because the keys are in ascending order; an empty list
    // runs no query.
    if (cles.empty())
        return;
    std::vector<PositionGPS> positions;
    // The rows between the first key and the last; the track of a row not
    // asked for is never read (SQLite leaves its pages alone).
    for (Recordset rs = db.query(QStringLiteral("SELECT K_PRIMAIRE, K_GPS FROM STRIVON WHERE "
                                                "K_PRIMAIRE BETWEEN ? AND ? ORDER BY K_PRIMAIRE"),
                                 {qint64(cles.front()), qint64(cles.back())});
         !rs.eof(); rs.moveNext()) {
        const int64_t cle = rs.integer(0);
        // Rows inside the range that were not asked for are skipped, which again relies on the
        // ascending order.
        if (!std::binary_search(cles.begin(), cles.end(), cle))
            continue;
        // A track that cannot be decoded is passed on as an empty list. The same vector is
        // refilled for each row.
        if (!LirePositionsGPS(rs.texteUtf8(1), positions))
            positions.clear();
        lu(cle, positions);
    }
}
