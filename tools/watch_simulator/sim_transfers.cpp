/*
 * Builds the bytes the simulated watch sends: the identification answer, the 300's record
 * transfer, the 500/700 list, acknowledgement and point packets, and the waypoint block. Most
 * messages pass through packet(), which frames a payload with mark 128, a two-byte length and an
 * XOR check of everything after the mark. Transfers are split by group() into parts of up to
 * partBytes, made of whole records or packets, unless a single piece alone is larger. Shared
 * helpers write big-endian words and longs and a six-byte date.
 */
#include "sim_transfers.h"

#include <algorithm>

namespace {
// Only the low 8 bits are kept, so 300 writes 44 and -1 writes 255.
void put(QByteArray& out, int byte) {
    out.append(char(byte & 0xFF));
}

// A negative value is written as 255 then v + 256, so -3 gives 255 253. A non-negative value is
// written high byte first.
void putWord(QByteArray& out, int32_t v) {
    // The program reads two bytes h, l as l - 256 when h is 255.
    if (v < 0) {
        put(out, 255);
        put(out, v + 256);
    } else {
        put(out, v >> 8);
        put(out, v);
    }
}

// Big-endian two's complement, so -1 gives 255 255 255 255.
void putLong(QByteArray& out, int32_t v) {
    const uint32_t u = uint32_t(v);
    put(out, int(u >> 24));
    put(out, int(u >> 16));
    put(out, int(u >> 8));
    put(out, int(u));
}

void putDate(QByteArray& out, const QDateTime& d) {
    // The year is one byte, counted from 2000.
    put(out, d.date().year() - 2000);
    put(out, d.date().month());
    put(out, d.date().day());
    put(out, d.time().hour());
    put(out, d.time().minute());
    put(out, d.time().second());
}

// XOR of the bytes from index from to the end.
int checkOf(const QByteArray& bytes, qsizetype from) {
    int check = 0;
    for (qsizetype i = from; i < bytes.size(); ++i)
        check ^= static_cast<unsigned char>(bytes[i]);
    return check;
}

// Mark 128, two length bytes, the payload, check byte.
QByteArray packet(const QByteArray& payload) {
    QByteArray out;
    put(out, 128);
    // The length is capped at 65279 so its high byte never becomes 255, which the reader would
    // take as negative.
    putWord(out, int32_t(std::min<qsizetype>(payload.size(), 65279)));
    out += payload;
    // Starting at index 1, the check covers the length and the payload but not the mark.
    put(out, checkOf(out, 1));
    return out;
}

// Whole pieces grouped into parts of up to partBytes.
std::vector<QByteArray> group(const std::vector<QByteArray>& pieces, int partBytes) {
    std::vector<QByteArray> parts;
    for (const QByteArray& piece : pieces) {
        // A new part starts when adding the piece would go past partBytes; a piece larger than
        // partBytes gets a part of its own.
        if (parts.empty() || parts.back().size() + piece.size() > partBytes)
            parts.emplace_back();
        parts.back() += piece;
    }
    return parts;
}

QByteArray filler(int count, int seed) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        put(out, (seed * 31 + i * 7) % 128);
    return out;
}
} // namespace

QByteArray IdentificationAnswer(const QString& name) {
    QByteArray payload;
    put(payload, 133);
    payload += name.toLatin1();
    return packet(payload);
}

std::vector<QByteArray> Transfer300(const std::vector<SimPerformance>& perfs, bool layout27,
                                    int partBytes) {
    std::vector<QByteArray> records;
    int number = 0;
    for (const SimPerformance& p : perfs) {
        const int n = int(p.points.size());
        QByteArray body;
        putDate(body, p.date);
        putLong(body, p.temps);
        putLong(body, p.distance);
        if (layout27)
            putWord(body, p.vitmax);
        putWord(body, n);
        put(body, ++number);
        put(body, 1); // GPS position byte
        for (const SimPoint& pt : p.points) {
            putLong(body, pt.lat / 10); // the 300's unit is 1/100 000 degree
            putLong(body, pt.lon / 10);
        }
        // The record's length counts its closing byte, so it is odd in both
        // layouts and never reads as the end record (0 18 or 0 20).
        QByteArray record;
        put(record, 128);
        // For example, a body of 40 bytes gives 41, kept as is; a body of 41 gives 42, which | 1
        // turns into 43.
        putWord(record, int32_t(std::min<qsizetype>(body.size() + 1, 65279)) | 1);
        record += body;
        put(record, checkOf(record, 1));
        records.push_back(record);
    }
    QByteArray end;
    put(end, 128);
    put(end, 0);
    // The end record is the mark followed by 0 and 20 (2.7 layout) or 18, with no check byte.
    put(end, layout27 ? 20 : 18);
    std::vector<QByteArray> parts = group(records, partBytes);
    // The end record joins the last part unless that would pass partBytes. With no performances,
    // it makes a part alone.
    if (parts.empty() || parts.back().size() + end.size() > partBytes)
        parts.emplace_back();
    parts.back() += end;
    return parts;
}

QByteArray ListAnswer(const std::vector<SimPerformance>& perfs) {
    QByteArray payload;
    for (const SimPerformance& p : perfs) {
        QByteArray entry;
        putDate(entry, p.date);
        putLong(entry, p.temps);
        putLong(entry, p.distance);
        putWord(entry, int32_t(p.points.size()));
        // Date (6), temps (4), distance (4) and point count (2) take 16 bytes, so 11 filler bytes
        // reach 27; with id and 2 more fillers each entry is 31 bytes.
        entry += filler(27 - int(entry.size()), p.id);
        putWord(entry, p.id); // entry bytes 27 and 28
        entry += filler(2, p.id);
        payload += entry;
    }
    return packet(payload);
}

QByteArray RequestAcknowledgement() {
    return packet(QByteArray(1, char(128)));
}

std::vector<QByteArray> Transfer500(const std::vector<SimPerformance>& perfs, int pointsPerPacket,
                                    int partBytes) {
    std::vector<QByteArray> packets;
    const SimPerformance* previous = nullptr;
    for (const SimPerformance& p : perfs) {
        const int n = int(p.points.size());
        QByteArray header;
        putDate(header, p.date);
        put(header, p.a);
        putLong(header, p.temps);
        putLong(header, p.distance);
        putWord(header, p.kcal);
        putWord(header, p.vitmax);
        put(header, p.fcmax);
        put(header, p.fcmoy);
        putWord(header, 0);
        putWord(header, 0);
        putWord(header, n);
        put(header, 0);
        put(header, 0);
        // The do-while sends one packet even for a performance with no points; its last index is
        // then -1, written as 255 255.
        int first = 0;
        do {
            // For example, 450 points at 200 a packet give packets of 200, 200 and 50, with last
            // indexes 199, 399 and 449.
            const int count = std::min(pointsPerPacket, n - first);
            QByteArray payload;
            // The first packet of a performance gets 57 filler bytes only when the previous
            // performance had a below 2. The very first performance gets none, nor does one that
            // follows an a ≥ 2 performance.
            if (first == 0 && previous && previous->a < 2)
                payload += filler(57, p.id);
            payload += header;
            putWord(payload, first + count - 1); // index of the packet's last point
            for (int k = first; k < first + count; ++k) {
                const SimPoint& pt = p.points[size_t(k)];
                putLong(payload, pt.lat);
                putLong(payload, pt.lon);
                putWord(payload, pt.alt);
                putWord(payload, pt.a);
                put(payload, pt.b);
                putWord(payload, pt.c);
            }
            packets.push_back(packet(payload));
            first += count;
        } while (first < n);
        if (p.a >= 2)
            packets.push_back(packet(filler(12, p.id)));
        previous = &p;
    }
    std::vector<QByteArray> parts = group(packets, partBytes);
    if (parts.empty())
        parts.emplace_back();
    // Byte 138 closes the transfer and is appended raw to the last part, even when that part is
    // otherwise empty.
    put(parts.back(), 138);
    return parts;
}

QByteArray WaypointAnswer(const std::vector<SimWaypoint>& waypoints, bool model300) {
    QByteArray out;
    put(out, 119);
    // Each waypoint takes 18 bytes: 'W', 'P', a digit, 6 name bytes, the value and two 4-byte
    // coordinates.
    putWord(out, int32_t(std::min<size_t>(waypoints.size() * 18, 65279)));
    for (const SimWaypoint& wp : waypoints) {
        put(out, 'W');
        put(out, 'P');
        // 48 is '0', so numbers 0..9 become the digits '0'..'9'.
        put(out, 48 + wp.number);
        // Names are cut or padded with spaces to exactly six bytes.
        const QByteArray name = wp.name.toLatin1().left(6).leftJustified(6, ' ');
        out += name;
        put(out, wp.value);
        putLong(out, model300 ? wp.lat / 10 : wp.lat);
        putLong(out, model300 ? wp.lon / 10 : wp.lon);
    }
    // The check covers the length and the records but not the leading 119. Unlike packet(), there
    // is no 128 mark.
    put(out, checkOf(out, 1));
    return out;
}
