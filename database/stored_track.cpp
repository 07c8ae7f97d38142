#include "database/stored_track.h"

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
    return db.changes() == 1;
}
