/*
 * Splits a byte buffer into tokens ended by blanks and converts them to integers, bytes, words,
 * longs and dates. Every reader passes through GetOctet, the one place the cursor advances: m_sep
 * moves past the blank that ends the token, and m_start records where the token began, 1-based.
 * Conversion failures raise RuntimeError kinds.
 */
#include "watch/byte_text_reader.h"

#include "common/date_time.h"
#include "common/runtime_error.h"

#include <cstring>
#include <limits>

std::string_view ByteTextReader::GetOctet() {
    const int64_t from = m_sep; // 0-based index of the token's first character
    if (from >= m_size)
        throw RuntimeError::argumentIncorrect();
    // A token must be followed by a blank, even the last in the text; two blanks in a row give an
    // empty token.
    const void* blank = std::memchr(m_data + from, ' ', size_t(m_size - from));
    if (!blank)
        throw RuntimeError::argumentIncorrect();
    const int64_t end = static_cast<const char*>(blank) - m_data;
    // from + 1 turns the 0-based index into the 1-based position start() reports.
    m_start = from + 1;
    m_sep = end + 1;
    return {m_data + from, size_t(end - from)};
}

bool ByteTextReader::isNumeric(std::string_view t) {
    size_t i = 0;
    // Optional sign, digits, at most one point, and at least one digit: "-.5" and "3." pass, "+"
    // and "." do not.
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digits = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

int64_t ByteTextReader::toInteger(std::string_view t) {
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    // An empty token or a bare sign is not a number.
    if (i == t.size())
        throw RuntimeError::typeIncompatible();
    int64_t value = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        // A point fails here although isNumeric accepts it.
        if (c < '0' || c > '9')
            throw RuntimeError::typeIncompatible();
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never overflows int64_t; a magnitude above 2 147 483
        // 647 fails, "-2147483648" included.
        if (value > std::numeric_limits<int32_t>::max())
            throw RuntimeError::depassement();
    }
    return negative ? -value : value;
}

int64_t ByteTextReader::readInteger() { return toInteger(GetOctet()); }

int32_t ByteTextReader::readByte() {
    const int64_t v = readInteger();
    if (v < 0 || v > 255)
        throw RuntimeError::depassement();
    return int32_t(v);
}

void ByteTextReader::skip(int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        GetOctet();
}

int32_t ByteTextReader::GetWord() {
    const int32_t h = readByte();
    const int32_t l = readByte();
    // Only h = 255 gives negatives, -256 ... -1: (255, 254) is -2, (1, 2) is 258.
    return h == 255 ? l - 256 : h * 256 + l;
}

int32_t ByteTextReader::GetLong() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | uint32_t(readByte());
    // Example: bytes 255 255 255 254 give 0xFFFFFFFE, read as -2.
    return int32_t(v);
}

QDateTime ByteTextReader::GetDatePerf() {
    // Read as raw text first so its length can be tested: "7" and "07" both give 2007, "-1" no
    // year.
    const std::string_view yearText = GetOctet();
    const int64_t y = toInteger(yearText);
    int64_t parts[5];
    for (int64_t& p : parts)
        p = readInteger();
    // "20" + Y for two characters, "200" + Y for one: 2000 + Y either way.
    // Longer texts make years the calendar does not have.
    const bool yearExists = yearText.size() <= 2 && y >= 0;
    const auto inRange = [](int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
    QDateTime dt;
    // Each field is bounded separately; when any fails, dt stays a default QDateTime, which is
    // invalid.
    if (yearExists && inRange(parts[0], 1, 12) && inRange(parts[1], 1, 31) &&
        inRange(parts[2], 0, 23) && inRange(parts[3], 0, 59) && inRange(parts[4], 0, 59))
        dt = DateHeure(int(2000 + y), int(parts[0]), int(parts[1]), int(parts[2]), int(parts[3]),
                       int(parts[4]));
    if (!dt.isValid())
        throw RuntimeError::typeIncompatible();
    return dt;
}
