#pragma once
// The statement of the main performance list: 19 fields, a performance
// listed only when its sport and place exist (sub-place and type may be
// missing). No WHERE and no ORDER BY: the list appends its filter and sort.
//
// Fields: 0 K_PRIMAIRE, 1 P_SPORT, 2 L_LIEU, 3 S_LIEU, 4 T_TYPE, 5 T_COULEUR,
// 6 K_DATE_PERF, 7 K_TEMPS, 8 K_DISTANCE, 9 K_VITMOY, 10 K_VITMAX,
// 11 K_COMMENT, 12 K_GPS, 13 K_WAYPOINT, 14 K_CADMOY, 15 K_CADMAX, 16 K_FCMOY,
// 17 K_FCMAX, 18 K_KCAL. Dates come back as stored ("YYYY-MM-DD HH:MM:SS").
#include <QString>

QString RequetePrincipale();
// The same fields for the list itself: NULL in place of K_GPS and K_WAYPOINT,
// whose texts (a whole track, tens of kilobytes each) are read one record at
// a time when shown.
QString RequeteListePrincipale();

constexpr int NombreChampsListe = 19;
