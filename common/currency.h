#pragma once
// Fixed-point number with four decimals held in 64 bits, as the average and
// maximum speeds are kept (conversions round halves to even).
#include <QString>

#include <cstdint>

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t ten_thousandths) {
        Currency c;
        c.m_raw = ten_thousandths;
        return c;
    }
    static constexpr Currency fromInt(int64_t v) { return fromRaw(v * 10000); }
    // Rounds to four decimals, halves to even.
    static Currency fromDouble(double v);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / 10000.0; }
    // Rounded to the given number of decimals (0 to 4), halves to even.
    Currency rounded(int decimals) const;
    // Plain decimal text with a point and no useless zeros ("12.5", "30.36", "0").
    QString toPlainString() const;

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    int64_t m_raw = 0;
};
