/*
 * Builds, stores, reads and displays the zone-less performance date-times, each held with a UTC
 * basis. Both DateHeure overloads check the parts and apply that basis; MaintenantLocal and
 * LireDateStockage go through them, and DateStockage writes the form LireDateStockage reads back.
 */
#include "common/date_time.h"

#include <QLocale>

QDateTime DateHeure(int year, int month, int day, int hour, int minute, int second) {
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDateTime DateHeure(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDateTime MaintenantLocal() {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    // Milliseconds are dropped; the stored form keeps only whole seconds.
    return DateHeure(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

QString DateStockage(const QDateTime& dt) {
    if (!dt.isValid())
        return {};
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime LireDateStockage(const QString& text) {
    const QString t = text.trimmed();
    // After trimming, exactly 19 characters are needed, so a date alone or a time with
    // milliseconds is refused.
    if (t.size() != 19 || (t[10] != ' ' && t[10] != 'T'))
        return {};
    bool ok[6];
    const int y = t.mid(0, 4).toInt(&ok[0]);
    const int mo = t.mid(5, 2).toInt(&ok[1]);
    const int d = t.mid(8, 2).toInt(&ok[2]);
    const int h = t.mid(11, 2).toInt(&ok[3]);
    const int mi = t.mid(14, 2).toInt(&ok[4]);
    const int s = t.mid(17, 2).toInt(&ok[5]);
    for (bool b : ok)
        if (!b)
            return {};
    // The numbers alone would accept other separators, as in "2024/03/05 10.20.30", so each
    // separator is checked too.
    if (t[4] != '-' || t[7] != '-' || t[13] != ':' || t[16] != ':')
        return {};
    // Impossible parts such as month 13 or 24:00:00 make DateHeure return an invalid value.
    return DateHeure(y, mo, d, h, mi, s);
}

QString DateAffichage(const QDateTime& dt) {
    if (!dt.isValid())
        return {};
    const QLocale locale;
    // The regional long time without its time-zone part: these dates carry none.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Removing every 't' drops the zone marker of the format, and the trim removes the space it
    // leaves: "HH:mm:ss t" becomes "HH:mm:ss".
    timeFormat.remove(QLatin1Char('t'));
    timeFormat = timeFormat.trimmed();
    return locale.toString(dt.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(dt.time(), timeFormat);
}
