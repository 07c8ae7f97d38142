#pragma once
// A small database of known records, shared by the tests of the records'
// computation, of strivon-cli records and of the « Records » dialog.
//
//  key sport    date                 time   distance fcmax kcal  track climb
//  1   Vélo     2023-12-31 10:00:00  36000  30000    170   900   24
//  2   Vélo     2024-02-29 09:00:00  72000  80000    NULL  NULL  none
//  3   Course   2024-01-01 08:00:00  2999   5000     185   0     empty
//  4   Course   2024-06-01 08:00:00  36000  10005    180   700   10
//  5   Course   2024-06-02 08:00:00  36000  10005    180   700   10 (ties with 4)
//  6   Natation 2024-03-01 07:00:00  NULL   0        NULL  NULL  damaged
//
// Outing 3 is under 5 minutes: its speed does not count. Outing 4's speed,
// 10.005 km/h, reads 10.01.
#include "database/database.h"

#include <QString>
#include <QStringList>

inline QString TraceMontante(int points) {
    QString t;
    for (int i = 0; i < points; ++i)
        t += QStringLiteral("4570000,%1,%2;").arg(480000 + i * 10).arg(i + 1);
    return t;
}

inline void RemplitBaseRecords(Database& db) {
    db.execute("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course'),(3,'Natation')");
    db.execute("INSERT INTO LIEU VALUES(1,'Lyon'),(2,'Annecy')");
    const QString sql = "INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,K_TEMPS,K_DISTANCE,"
                        "K_DATE_PERF,K_FCMAX,K_KCAL,K_GPS) VALUES (?,?,?,?,?,?,?,?,?)";
    const QVariant nul;
    // Altitudes 1 … 25 climb 24 m; 1 … 11 climb 10 m.
    db.execute(sql, {1, 1, 1, 36000, 30000, "2023-12-31 10:00:00", 170, 900, TraceMontante(25)});
    db.execute(sql, {2, 1, 2, 72000, 80000, "2024-02-29 09:00:00", nul, nul, nul});
    db.execute(sql, {3, 2, 1, 2999, 5000, "2024-01-01 08:00:00", 185, 0, ""});
    db.execute(sql, {4, 2, 1, 36000, 10005, "2024-06-01 08:00:00", 180, 700, TraceMontante(11)});
    db.execute(sql, {5, 2, 2, 36000, 10005, "2024-06-02 08:00:00", 180, 700, TraceMontante(11)});
    db.execute(sql, {6, 3, 1, nul, 0, "2024-03-01 07:00:00", nul, nul, "1,2,x;"});
}
