/*
 * Converts bytes to and from byte-text form, the decimal text the serial link returns and the
 * journal records.
 */
#include "watch/serial_link.h"

QByteArray ToByteText(const QByteArray& bytes) {
    QByteArray text;
    text.reserve(bytes.size() * 4);
    char digits[4];
    for (const char c : bytes) {
        unsigned int v = static_cast<unsigned char>(c);
        int n = 0;
        // Digits come out lowest first and are appended reversed: 133 gives 3, 3, 1, then "133 ".
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        while (n)
            text.append(digits[--n]);
        text.append(' ');
    }
    return text;
}

QByteArray FromByteText(const QByteArray& text) {
    QByteArray bytes;
    int value = 0;
    bool inToken = false;
    for (const char c : text) {
        if (c == ' ') {
            if (inToken)
                bytes.append(char(value <= 255 ? value : 0));
            value = 0;
            inToken = false;
        } else {
            inToken = true;
            // A non-digit or a value past 255 pins the token at 1000, so it yields 0, as "300"
            // does.
            value = (c >= '0' && c <= '9' && value <= 255) ? value * 10 + (c - '0') : 1000;
        }
    }
    if (inToken)
        bytes.append(char(value <= 255 ? value : 0));
    return bytes;
}
