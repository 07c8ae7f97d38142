/*
 * Builds the main list's SELECT from one text with two slots at fields 12 and 13:
 * RequetePrincipale fills them with the stored track fields, RequeteListePrincipale with NULL
 * under the same names, so both return the same 19 fields in the same order.
 */
#include "database/main_list.h"

namespace {
// gps and waypoint are pasted as given, so each must be one SQL field expression.
QString Requete(QLatin1StringView gps, QLatin1StringView waypoint) {
    return QStringLiteral(
               "SELECT STRIVON.K_PRIMAIRE, SPORT.P_SPORT, LIEU.L_LIEU, SOUS_LIEU.S_LIEU,TYPE.T_TYPE, "
               "TYPE.T_COULEUR "
               ", STRIVON.K_DATE_PERF, STRIVON.K_TEMPS, STRIVON.K_DISTANCE, STRIVON.K_VITMOY, "
               "STRIVON.K_VITMAX, STRIVON.K_COMMENT, ") +
           gps + QLatin1StringView(", ") + waypoint +
           QLatin1StringView(
               " ,STRIVON.K_CADMOY, STRIVON.K_CADMAX, STRIVON.K_FCMOY, STRIVON.K_FCMAX, "
               "STRIVON.K_KCAL "
               "FROM (SPORT INNER JOIN (LIEU INNER JOIN (STRIVON LEFT JOIN SOUS_LIEU ON "
               "STRIVON.K_KEY_SOUSLIEU = SOUS_LIEU.S_PRIMAIRE) ON LIEU.L_PRIMAIRE = "
               "STRIVON.K_KEY_LIEU) "
               "ON "
               "SPORT.P_PRIMAIRE = STRIVON.K_KEY_SPORT) LEFT JOIN TYPE ON STRIVON.K_KEY_TYPE = "
               "TYPE.T_PRIMAIRE");
}
} // namespace

QString RequetePrincipale() {
    return Requete(QLatin1StringView("STRIVON.K_GPS"), QLatin1StringView("STRIVON.K_WAYPOINT"));
}

QString RequeteListePrincipale() {
    return Requete(QLatin1StringView("NULL AS K_GPS"), QLatin1StringView("NULL AS K_WAYPOINT"));
}
