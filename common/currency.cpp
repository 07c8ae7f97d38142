/*
 * Implements the four-decimal fixed-point conversions: building from a double, rounding to fewer
 * decimals and writing plain text, all worked on the raw count of ten-thousandths, with halves
 * going to the even neighbour.
 */
#include "common/currency.h"

#include <cmath>
#include <limits>

namespace {
// Integer division rounding halves to the even neighbour.
int64_t divRoundHalfEven(int64_t value, int64_t divisor) {
    int64_t q = value / divisor;
    const int64_t r = value % divisor;
    // Twice the remainder's magnitude against the divisor tells which side of the half the value
    // lies: 125 / 10 gives q 12, twice equals the divisor and 12 is even, so 12; 135 gives 14.
    const int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > divisor || (twice == divisor && (q % 2 != 0)))
        q += value < 0 ? -1 : 1;
    return q;
}
} // namespace

Currency Currency::fromDouble(double v) {
    if (!std::isfinite(v))
        return {};
    const double scaled = std::nearbyint(v * 10000.0); // default mode: halves to even
    constexpr double limit = double(std::numeric_limits<int64_t>::max() / 2);
    // Values at or beyond half the int64 range give zero.
    if (scaled >= limit || scaled <= -limit)
        return {};
    return fromRaw(int64_t(scaled));
}

Currency Currency::rounded(int decimals) const {
    if (decimals >= 4)
        return *this;
    int64_t unit = 1;
    // Negative decimals count as zero; unit is 10 to the power 4 - decimals, 100 for two decimals,
    // so raw 123450 (12.345) becomes 1234 × 100 = 123400, that is 12.34.
    for (int i = decimals < 0 ? 0 : decimals; i < 4; ++i)
        unit *= 10;
    return fromRaw(divRoundHalfEven(m_raw, unit) * unit);
}

QString Currency::toPlainString() const {
    const bool negative = m_raw < 0;
    // Negation is done unsigned so that the lowest int64 value, whose magnitude does not fit in
    // int64, still gets its magnitude.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(m_raw) : uint64_t(m_raw);
    QString text = QString::number(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        // Padding to four digits keeps the fraction's leading zeros: raw 120500 gives fraction
        // 500, "0500", then "05", so "12.05".
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith('0'))
            digits.chop(1);
        text += '.' + digits;
    }
    return negative ? '-' + text : text;
}
