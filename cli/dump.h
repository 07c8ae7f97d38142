#pragma once
// The text dump of decoded performances and waypoints printed by decode,
// receive and read (one line each, fields separated by one blank):
//   perf i YYYY-MM-DD HH:MM:SS temps=T distance=D vitmoy=X.XX vitmax=Y.YY
//        kcal=K fcmoy=A fcmax=B points=N cols=C
//        (the date a single "-" for a performance read from a file without one)
//   pt j v1 ... vC        (every column of the point table, in order)
//   wp k v1 v2 v3 v4 v5   (the waypoint table's five columns)
#include "common/performance.h"

#include <QString>
#include <QStringList>

// The perf line of performance i followed by its pt lines.
QStringList DumpPerformance(int index, const Performance& p);
// The same printed line by line, without holding them all.
void PrintPerformance(int index, const Performance& p);

// The wp line of waypoint row of the table, numbered k.
QString DumpWaypoint(int k, const WaypointTable& table, int row);

// Prints every performance of the list, numbered from 1.
void PrintPerformances(const PerformanceList& list);
