#pragma once
// Reads the byte-text form of a transfer ("128 0 18 ") token by token.
//
// The cursor is the pair (start, sep): the 1-based position of the first
// character of the last token read and the position of the blank that ended
// it; both start at (1, 0). The text is read forward only, once.
//
// Failures are run-time errors (RuntimeError) for the decoder's error trap:
// reading where no blank follows (5), a non-numeric token read as a number
// (13), a value too large for its type or a token that is not a byte where a
// byte is due (6), an impossible date (13).
#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <string_view>

class ByteTextReader {
public:
    explicit ByteTextReader(const QByteArray& text)
        : m_data(text.constData()), m_size(text.size()) {}

    // The next token: the characters from sep + 1 up to the next blank.
    std::string_view GetOctet();
    // Two bytes h, l: l - 256 when h = 255, else h * 256 + l.
    int32_t GetWord();
    // Four bytes: the big-endian two's-complement value.
    int32_t GetLong();
    // Six tokens Y, M, D, h, m, s; the year is 2000 + Y for a Y of one or two
    // digits, and does not exist otherwise.
    QDateTime GetDatePerf();

    // The next token as a whole number (VB-style integer conversion).
    int64_t readInteger();
    // The next token as a byte value 0-255.
    int32_t readByte();
    // Reads and ignores n tokens (none when n <= 0).
    void skip(int64_t n);

    // 1-based cursor positions, as the progress reports use them.
    int64_t start() const { return m_start; }
    int64_t sep() const { return m_sep; }
    int64_t size() const { return m_size; }
    // Characters left after the last blank read.
    int64_t remaining() const { return m_size - m_sep; }

    // Token tests used by the section checks.
    static bool isNumeric(std::string_view token);
    static int64_t toInteger(std::string_view token); // throws 13 or 6

private:
    const char* m_data;
    int64_t m_size;
    int64_t m_start = 1;
    int64_t m_sep = 0;
};
