#pragma once
// The bytes the simulated watch sends: its name, the 300's transfer, the
// 500/700 list and transfer, the waypoint answer. A transfer is cut into
// parts: the watch sends one part, then waits for the program's 129 before
// sending the next.
#include "sim_data.h"

#include <QByteArray>

#include <vector>

enum class SimModel { S300, S500, S700 };

// 128, length, 133 and the name, check byte.
QByteArray IdentificationAnswer(const QString& name);

// The 300 transfer (layout 2.6, or 2.7 with the maximum speed): one record a
// performance, then the end record 128 0 18 (2.6) or 128 0 20 (2.7). Parts
// hold whole records up to partBytes (at least one record).
std::vector<QByteArray> Transfer300(const std::vector<SimPerformance>& perfs, bool layout27,
                                    int partBytes);

// The 500/700 list: 128, length, 31 bytes a performance (its identifier at
// entry bytes 27 and 28), check byte.
QByteArray ListAnswer(const std::vector<SimPerformance>& perfs);

// The answer to a request naming performances: an acknowledgement.
QByteArray RequestAcknowledgement();

// The 500/700 transfer of the given performances: packets of at most
// pointsPerPacket points, the extra packet after a performance whose a is 2
// or more, 57 bytes before the header of a performance that follows one whose
// a is below 2, then the end byte 138. Parts hold whole packets up to
// partBytes.
std::vector<QByteArray> Transfer500(const std::vector<SimPerformance>& perfs, int pointsPerPacket,
                                    int partBytes);

// 119, two length bytes, an 18-byte record a waypoint, check byte.
QByteArray WaypointAnswer(const std::vector<SimWaypoint>& waypoints, bool model300);
