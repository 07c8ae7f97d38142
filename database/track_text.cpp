#include "database/track_text.h"

#include "common/gx_lib.h"

#include <charconv>
#include <string>

namespace {
void appendNumber(std::string& out, int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}
} // namespace

QString TexteGPS(const GpsTable& points, bool halved) {
    std::string out;
    const int n = points.rows();
    out.reserve(size_t(n) * (halved ? 12 : 24));
    const bool withAltitude = points.columns() >= 3;
    for (int i = 1; i <= n; i += halved ? 2 : 1) {
        appendNumber(out, points.value(1, i));
        out += ',';
        appendNumber(out, points.value(2, i));
        out += ',';
        appendNumber(out, withAltitude ? points.value(3, i) : 0);
        out += ';';
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

int32_t LireEntier(QStringView field) {
    field = field.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+'))
        negative = field[i++] == u'-';
    if (i == field.size())
        throw RuntimeError::typeIncompatible();
    int64_t value = 0;
    for (; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < u'0' || c > u'9')
            throw RuntimeError::typeIncompatible();
        value = value * 10 + (c - u'0');
        if (value > int64_t(INT32_MAX) + 1)
            throw RuntimeError::depassement();
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        throw RuntimeError::depassement();
    return int32_t(value);
}

GpsTable LireTexteGPS(QStringView text) {
    GpsTable points(4);
    const int n = NombreChamps(text);
    points.setRows(n);
    qsizetype start = 0;
    for (int i = 1; i <= n; ++i) {
        qsizetype end = text.indexOf(u';', start);
        if (end < 0)
            end = text.size();
        const QStringView element = text.mid(start, end - start);
        // The first three fields; as in every list text, a final "," ends the
        // last field rather than opening an empty one.
        QStringView fields[3];
        int count = 0;
        qsizetype pos = 0;
        while (count < 3) {
            const qsizetype comma = element.indexOf(u',', pos);
            if (comma < 0) {
                if (pos < element.size() || count == 0)
                    fields[count++] = element.mid(pos);
                break;
            }
            fields[count++] = element.mid(pos, comma - pos);
            pos = comma + 1;
        }
        points.setValue(1, i, LireEntier(fields[0]));
        points.setValue(2, i, LireEntier(fields[1]));
        points.setValue(3, i, count > 2 ? LireEntier(fields[2]) : 0);
        start = end + 1;
    }
    return points;
}
