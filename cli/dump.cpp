/*
 * Builds the text lines that describe decoded performances and waypoints. pourChaqueLigne makes
 * each line of a performance once and hands it to a callback. DumpPerformance gathers those lines
 * into a list, while PrintPerformance writes each one out as soon as it is made. PrintPerformances
 * numbers the performances from 1.
 */
#include "cli/dump.h"

#include "cli/output.h"
#include "common/date_time.h"

namespace {
// A fixed-point value with exactly two decimals and a point.
QString twoDecimals(Currency c) {
    // The sign is taken off before splitting so that both the division and the modulo work on a
    // non-negative number; the sign is put back as a prefix afterwards. For example, hundredths of
    // -5 gives magnitude 5, "0.05", then "-0.05". Dividing -5 directly would give 0 and lose the
    // sign.
    const int64_t hundredths = c.rounded(2).raw() / 100;
    const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    const QString text = QString::number(magnitude / 100) + '.' +
                         QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return hundredths < 0 ? '-' + text : text;
}

// The date field: "-" for a performance whose file gave no date.
QString champDate(const QDateTime& date) {
    return date.isValid() ? DateStockage(date) : QStringLiteral("-");
}

// Gives the perf line of a performance, then its pt lines, one at a time.
template <typename F> void pourChaqueLigne(int index, const Performance& p, F&& f) {
    f(QStringLiteral("perf %1 %2 temps=%3 distance=%4 vitmoy=%5 vitmax=%6 kcal=%7 "
                     "fcmoy=%8 fcmax=%9 points=%10 cols=%11")
          .arg(index)
          .arg(champDate(p.DatePerf))
          .arg(p.Temps)
          .arg(p.Distance)
          .arg(twoDecimals(p.VitMoy), twoDecimals(p.VitMax))
          .arg(p.KCal)
          .arg(p.FCMoy)
          .arg(p.FCMax)
          .arg(p.NbPoints)
          .arg(p.tabGPS.columns()));
    // Both indices of the point table start at 1, and value() takes the column first and the row
    // second.
    const int columns = p.tabGPS.columns();
    for (int j = 1; j <= p.tabGPS.rows(); ++j) {
        QString line = QStringLiteral("pt ") + QString::number(j);
        for (int c = 1; c <= columns; ++c)
            line += ' ' + QString::number(p.tabGPS.value(c, j));
        f(line);
    }
}
} // namespace

QStringList DumpPerformance(int index, const Performance& p) {
    QStringList lines;
    // One perf line plus one pt line per row of the point table.
    lines.reserve(1 + p.tabGPS.rows());
    pourChaqueLigne(index, p, [&](const QString& line) { lines << line; });
    return lines;
}

void PrintPerformance(int index, const Performance& p) {
    pourChaqueLigne(index, p, [](const QString& line) { Out(line); });
}

QString DumpWaypoint(int k, const WaypointTable& table, int row) {
    QString line = QStringLiteral("wp ") + QString::number(k);
    // Exactly five columns are written, whatever the table holds beyond them.
    for (int c = 1; c <= 5; ++c)
        line += ' ' + QString::number(table.value(c, row));
    return line;
}

void PrintPerformances(const PerformanceList& list) {
    // The index is 0-based, but the number printed is i + 1.
    for (size_t i = 0; i < list.size(); ++i)
        PrintPerformance(int(i + 1), list[i]);
}
