/*
 * Reads the simulator's data file into WatchData, or generates a seeded set instead, and renders
 * either one as the text lines the program is expected to decode. ReadWatchData splits each line
 * on whitespace and hands the fields to the perf, point or waypoint parser, and pt lines attach to
 * the last perf read. GenerateWatchData draws every value from a single mt19937, so the same seed
 * and counts always give the same data. The expected-output functions turn coordinates into 1/100
 * 000 degree by integer division.
 */
#include "sim_data.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <random>

namespace {
// The result of toInt is stored even on failure (as 0), so callers must check the return value.
bool parseInt(const QString& text, int32_t& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// f[0] is the "perf" keyword and f[1], f[2] are the date and time; every later field is key=value.
// Keys left out keep p's values, and a repeated key keeps its last value.
bool parsePerf(const QStringList& f, SimPerformance& p, QString& error) {
    if (f.size() < 3) {
        error = QStringLiteral("perf sans date");
        return false;
    }
    p.date = QDateTime::fromString(f[1] + ' ' + f[2], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Marks the wall-clock fields as UTC without shifting them, so 08:03:09 stays 08:03:09.
    p.date.setTimeSpec(Qt::UTC);
    if (!p.date.isValid()) {
        error = QStringLiteral("date invalide");
        return false;
    }
    for (int i = 3; i < f.size(); ++i) {
        // The key is the text before the first '=' and the value is everything after it, so "id=5"
        // gives id and 5. A field with no '=' yields an empty value, which toInt rejects.
        const QString key = f[i].section('=', 0, 0);
        int32_t v = 0;
        if (!parseInt(f[i].section('=', 1), v)) {
            error = QStringLiteral("valeur invalide : ") + f[i];
            return false;
        }
        if (key == "temps")
            p.temps = v;
        else if (key == "distance")
            p.distance = v;
        else if (key == "vitmax")
            p.vitmax = v;
        else if (key == "kcal")
            p.kcal = v;
        else if (key == "fcmax")
            p.fcmax = v;
        else if (key == "fcmoy")
            p.fcmoy = v;
        else if (key == "a")
            p.a = v;
        else if (key == "id")
            p.id = v;
        else {
            error = QStringLiteral("clé inconnue : ") + key;
            return false;
        }
    }
    return true;
}

bool parsePoint(const QStringList& f, SimPoint& pt) {
    // The fields after "pt" fill lat, lon, alt, a, b and c in order. Lat and lon are required and
    // at most six values are allowed, so f holds 3 to 7 entries; missing values stay 0.
    int32_t* fields[] = {&pt.lat, &pt.lon, &pt.alt, &pt.a, &pt.b, &pt.c};
    if (f.size() < 3 || f.size() > 7)
        return false;
    for (int i = 1; i < f.size(); ++i)
        if (!parseInt(f[i], *fields[i - 1]))
            return false;
    return true;
}

// Number, lat and lon are positional. After them, value= and name= may come in any order, and a
// repeat overrides the earlier one. A name cannot hold spaces, because the line was split on
// whitespace.
bool parseWaypoint(const QStringList& f, SimWaypoint& wp) {
    if (f.size() < 4 || !parseInt(f[1], wp.number) || !parseInt(f[2], wp.lat) ||
        !parseInt(f[3], wp.lon))
        return false;
    for (int i = 4; i < f.size(); ++i) {
        if (f[i].startsWith("value=")) {
            if (!parseInt(f[i].mid(6), wp.value))
                return false;
        } else if (f[i].startsWith("name=")) {
            wp.name = f[i].mid(5);
        } else {
            return false;
        }
    }
    return true;
}

// The sign is kept apart from the magnitude so that -5 prints "-0.05" and not "0.-5"; 1234 prints
// "12.34".
QString twoDecimals(int64_t hundredths) {
    const int64_t m = hundredths < 0 ? -hundredths : hundredths;
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? "-" : "")
        .arg(m / 100)
        .arg(m % 100, 2, 10, QLatin1Char('0'));
}

// km/h with two decimals, in hundredths, as the program computes it.
int64_t averageSpeedHundredths(int32_t distance, int32_t temps) {
    // A zero or negative time gives 0 instead of a division by zero.
    if (temps <= 0)
        return 0;
    // For example, distance 10000 and temps 11856 give 10000 / 11856 × 3600 ≈ 3036.4, which rounds
    // to 3036 and prints as "30.36".
    return int64_t(std::nearbyint(double(distance) / double(temps) * 36.0 * 100.0));
}
} // namespace

bool ReadWatchData(const QString& path, WatchData& data, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("fichier illisible : ") + path;
        return false;
    }
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        ++lineNumber;
        // Everything from the first '#' is dropped and the rest is trimmed. Blank lines are
        // skipped but still counted, so error line numbers match the file.
        const QString line = in.readLine().section('#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool ok = true;
        if (f[0] == "perf") {
            SimPerformance p;
            // The default id is the perf's 1-based position in the file; an id= key overrides it.
            p.id = int32_t(data.performances.size()) + 1;
            ok = parsePerf(f, p, error);
            // The perf is pushed even when parsing failed. The function then returns false, so
            // data keeps the items read so far plus the failed one.
            data.performances.push_back(p);
        } else if (f[0] == "pt" && !data.performances.empty()) {
            SimPoint pt;
            ok = parsePoint(f, pt);
            data.performances.back().points.push_back(pt);
        } else if (f[0] == "wp") {
            SimWaypoint wp;
            ok = parseWaypoint(f, wp);
            data.waypoints.push_back(wp);
        } else {
            ok = false;
        }
        if (!ok) {
            // The point and waypoint parsers set no message, so for them error is still empty here
            // and the offending line is quoted instead.
            error =
                QStringLiteral("ligne %1 : %2").arg(lineNumber).arg(error.isEmpty() ? line : error);
            return false;
        }
    }
    return true;
}

WatchData GenerateWatchData(uint32_t seed, int count, int points, int waypoints) {
    // Values are drawn in a fixed order from this one engine, so reordering any call changes every
    // value drawn after it.
    std::mt19937 random(seed);
    // A new distribution is built for each call, with both bounds included.
    auto between = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    WatchData data;
    // Performances fall on consecutive days from this fixed UTC moment, each shifted by up to ten
    // hours (36000 s).
    QDateTime date(QDate(2012, 5, 7), QTime(8, 3, 9), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        SimPerformance p;
        p.date = date.addDays(i).addSecs(between(0, 36000));
        p.temps = between(600, 72000);
        p.distance = between(100, 120000);
        p.vitmax = between(0, 6000);
        p.kcal = between(0, 3000);
        p.fcmax = between(120, 200);
        // fcmoy is drawn up to fcmax, so it never exceeds it.
        p.fcmoy = between(80, p.fcmax);
        p.a = between(0, 3);
        p.id = 1000 + i;
        // A walk that crosses the Greenwich meridian now and then, so that
        // negative longitudes are sent too.
        int32_t lat = 45791083 + between(-200000, 200000);
        // Each track starts within ±0.4° of longitude 0 and within ±0.2° of latitude 45.791083,
        // then moves by at most 300 millionths of a degree a point.
        int32_t lon = between(-400000, 400000);
        int32_t alt = between(-50, 1500);
        for (int j = 0; j < points; ++j) {
            lat += between(-300, 300);
            lon += between(-300, 300);
            // Altitude changes by at most 3 a point and is held within -256..4800.
            alt = std::clamp(alt + between(-3, 3), -256, 4800);
            // A and C stay within 0..65279 and B within 0..255. 65279 (bytes 254 255) is the
            // largest value putWord writes that reads back as positive.
            p.points.push_back(
                {lat, lon, alt, between(0, 65279), between(0, 255), between(0, 65279)});
        }
        data.performances.push_back(p);
    }
    for (int k = 0; k < waypoints; ++k) {
        SimWaypoint wp;
        // Numbers cycle through 0..9 and names run WP0000, WP0001 and on.
        wp.number = k % 10;
        wp.lat = 45791083 + between(-500000, 500000);
        wp.lon = between(-500000, 500000);
        wp.value = between(0, 255);
        wp.name = QStringLiteral("WP%1").arg(k, 4, 10, QLatin1Char('0'));
        data.waypoints.push_back(wp);
    }
    return data;
}

QStringList ExpectedPerformances(const std::vector<SimPerformance>& perfs, bool model300,
                                 bool layout27) {
    QStringList lines;
    int index = 0;
    for (const SimPerformance& p : perfs) {
        // The 300's pt lines have 4 columns after the index, those of the 500/700 have nine.
        const int columns = model300 ? 4 : 9;
        // Only the 300 with the 2.6 layout shows no maximum speed, as 0. Otherwise vitmax is
        // scaled by 100 so twoDecimals prints whole units, e.g. 2100 gives "2100.00". Kcal and
        // heart rates are 0 for the 300.
        const int64_t vitmax = model300 && !layout27 ? 0 : int64_t(p.vitmax) * 100;
        lines << QStringLiteral("perf %1 %2 temps=%3 distance=%4 vitmoy=%5 vitmax=%6 kcal=%7 "
                                "fcmoy=%8 fcmax=%9 points=%10 cols=%11")
                     .arg(++index)
                     .arg(p.date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                     .arg(p.temps)
                     .arg(p.distance)
                     .arg(twoDecimals(averageSpeedHundredths(p.distance, p.temps)),
                          twoDecimals(vitmax))
                     .arg(model300 ? 0 : p.kcal)
                     .arg(model300 ? 0 : p.fcmoy)
                     .arg(model300 ? 0 : p.fcmax)
                     .arg(p.points.size())
                     .arg(columns);
        int j = 0;
        for (const SimPoint& pt : p.points) {
            // Both models end up in 1/100 000 degree, truncated toward zero.
            const int32_t lat = pt.lat / 10;
            const int32_t lon = pt.lon / 10;
            if (model300)
                lines << QStringLiteral("pt %1 %2 %3 0 0").arg(++j).arg(lat).arg(lon);
            else
                lines << QStringLiteral("pt %1 %2 %3 %4 0 0 0 %5 %6 %7")
                             .arg(++j)
                             .arg(lat)
                             .arg(lon)
                             .arg(pt.alt)
                             .arg(pt.a)
                             .arg(pt.c)
                             .arg(pt.b);
        }
    }
    return lines;
}

QStringList ExpectedWaypoints(const std::vector<SimWaypoint>& waypoints) {
    QStringList lines;
    int k = 0;
    for (const SimWaypoint& wp : waypoints) {
        // The 300 sends 1/100 000 degree; the others 1/1 000 000, which the
        // program truncates: the same values either way.
        const int32_t lat = wp.lat / 10;
        const int32_t lon = wp.lon / 10;
        lines << QStringLiteral("wp %1 %2 %3 %4 0 %5")
                     .arg(++k)
                     .arg(lat)
                     .arg(lon)
                     .arg(wp.value)
                     .arg(wp.number);
    }
    return lines;
}
