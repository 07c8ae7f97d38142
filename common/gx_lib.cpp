/*
 * Implements the shared helpers: fields of separator-ended list texts, SQL quoting, a haversine
 * distance between fixed-point positions, and number texts with the regional decimal separator.
 * The unit formatters convert to kilometres, nautical miles, km/h or knots and pass through
 * FormatNombre or FormatDeuxDecimales; Champ copies the view that ChampVue finds.
 */
#include "common/gx_lib.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

int NombreChamps(QStringView text, QChar separator) {
    if (text.isEmpty())
        return 0;
    const int separators = int(text.count(separator));
    // "a;b;" and "a;b" both give 2; ";" gives 1, its empty first field.
    return text.endsWith(separator) ? separators : separators + 1;
}

QStringView ChampVue(QStringView text, int n, QChar separator) {
    if (n < 1)
        return {};
    qsizetype start = 0;
    // Skips n - 1 separators; a text with fewer gives an empty view.
    for (int field = 1; field < n; ++field) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    // A field that would start at the very end, as the third of "a;b;", is absent.
    if (start >= text.size())
        return {};
    const qsizetype end = text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString Champ(QStringView text, int n, QChar separator) {
    return ChampVue(text, n, separator).toString();
}

QString SQLQuote(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return quoted;
}

double CalcDistance(int32_t long1, int32_t long2, int32_t lat1, int32_t lat2) {
    // Positions are in 1/100 000 degree, so this one factor turns them straight into radians.
    constexpr double toRadians = M_PI / 180.0 / 100000.0;
    const double la1 = lat1 * toRadians;
    const double la2 = lat2 * toRadians;
    // The differences are taken in double, so subtracting far-apart int32 values cannot overflow.
    const double dLat = (lat2 - double(lat1)) * toRadians;
    const double dLong = (long2 - double(long1)) * toRadians;
    const double s1 = std::sin(dLat / 2);
    const double s2 = std::sin(dLong / 2);
    const double h = s1 * s1 + std::cos(la1) * std::cos(la2) * s2 * s2;
    // The clamp keeps rounding error from pushing h outside asin's domain; the factor is the
    // diameter, so no extra 2 is needed.
    return 12734000.0 * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

QString FormatCoord(int32_t value) {
    // Widening to 64 bits lets the lowest int32 value be negated.
    const int64_t v = value;
    const int64_t magnitude = v < 0 ? -v : v;
    const QString text = QString::number(magnitude / 100000) + '.' +
                         QStringLiteral("%1").arg(magnitude % 100000, 5, 10, QLatin1Char('0'));
    // The sign is put back separately so values between -1 and 0 keep it: -50 gives "0.00050",
    // then "-0.00050".
    return v < 0 ? '-' + text : text;
}

namespace {
QLocale regional() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// n with at least two digits, the sign in front ("-05").
QString twoDigits(int64_t n) {
    const QString digits = QStringLiteral("%1").arg(n < 0 ? -n : n, 2, 10, QLatin1Char('0'));
    return n < 0 ? '-' + digits : digits;
}
} // namespace

QString FormatNombre(double value) {
    // FloatingPointShortest gives the fewest digits that read back to the same double, so 12.5
    // stays "12.5".
    return regional().toString(value, 'f', QLocale::FloatingPointShortest);
}

QString FormatDeuxDecimales(double value) {
    // A value that rounds to zero reads "0,00", never "-0,00".
    if (std::round(value * 100.0) == 0.0)
        value = 0.0;
    return regional().toString(value, 'f', 2);
}

QString FormatTemps(int32_t tenths) {
    const int64_t n = tenths;
    // Truncating division keeps each part's sign: 12345 gives 0 h, 12345 % 36000 / 600 = 20 min,
    // 12345 % 600 / 10 = 34 s and tenth 5, so "00:20:34 5'".
    return twoDigits(n / 36000) + ':' + twoDigits((n % 36000) / 600) + ':' +
           twoDigits((n % 600) / 10) + ' ' + QString::number(n < 0 ? -(n % 10) : n % 10) + '\'';
}

QString FormatKm(int32_t metres) { return FormatNombre(metres / 1000.0) + " km"; }

// 1852 m is one nautical mile.
QString FormatMille(int32_t metres) { return FormatDeuxDecimales(metres / 1852.0) + " mille"; }

QString FormatKmh(int32_t hundredths) { return FormatNombre(hundredths / 100.0) + " km/h"; }

QString FormatNoeud(int32_t hundredths) {
    // Hundredths of km/h over 185.2 give knots, one knot being 1.852 km/h: 1852 gives "10,00 nd"
    // with a comma separator.
    return FormatDeuxDecimales(hundredths / 185.2) + " nd";
}

QString FormatNoeudKmh(double kmh) { return FormatDeuxDecimales(kmh / 1.852) + " nd"; }
