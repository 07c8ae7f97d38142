#include "database/track_text.h"

#include "common/gx_lib.h"
#include "common/runtime_error.h"

#include <algorithm>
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

namespace {
// The blanks that QStringView::trimmed removes among the ASCII characters.
bool blanc(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads, from p, one field holding a whole number as LireEntier reads it
// (blanks around it, an optional sign, digits only, within 32 bits) up to
// the separator that ends it; p is left on that separator (or the end).
bool champEntier(const char*& p, const char* fin, int32_t& valeur) {
    while (p < fin && blanc(*p))
        ++p;
    bool negatif = false;
    if (p < fin && (*p == '-' || *p == '+'))
        negatif = *p++ == '-';
    const char* const chiffres = p;
    int64_t n = 0;
    for (; p < fin; ++p) {
        const unsigned chiffre = unsigned(static_cast<unsigned char>(*p)) - unsigned('0');
        if (chiffre > 9)
            break;
        n = n * 10 + chiffre;
        if (n > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (p == chiffres)
        return false;
    while (p < fin && blanc(*p))
        ++p;
    if (p < fin && *p != ',' && *p != ';')
        return false;
    if (negatif)
        n = -n;
    if (n > INT32_MAX)
        return false;
    valeur = int32_t(n);
    return true;
}

// The ASCII text read in place in one pass, element by element and field by
// field as LireTexteGPS splits them: latitude, longitude, then an optional
// altitude (an element may end right after the longitude's ","); the fields
// after the third are not read.
bool positionsBrutes(std::string_view texte, std::vector<PositionGPS>& positions) {
    const char* p = texte.data();
    const char* const fin = p + texte.size();
    while (p < fin) {
        PositionGPS position;
        if (!champEntier(p, fin, position.lat) || p == fin || *p != ',')
            return false;
        ++p;
        if (!champEntier(p, fin, position.lon))
            return false;
        if (p < fin && *p == ',') {
            ++p;
            // Anything before the element's end is the altitude's field.
            if (p < fin && *p != ';') {
                int32_t altitude = 0;
                if (!champEntier(p, fin, altitude))
                    return false;
                if (p < fin && *p == ',')
                    p = std::find(p, fin, ';');
            }
        }
        positions.push_back(position);
        if (p == fin)
            break;
        ++p; // the ";"
    }
    return true;
}
} // namespace

bool LirePositionsGPS(std::string_view texte, std::vector<PositionGPS>& positions) {
    positions.clear();
    if (positionsBrutes(texte, positions))
        return true;
    positions.clear();
    // Only a text beyond ASCII may still read: blanks of other alphabets
    // around a number. It is read as its characters are.
    const bool ascii = std::all_of(texte.begin(), texte.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return false;
    try {
        const GpsTable points =
            LireTexteGPS(QString::fromUtf8(texte.data(), qsizetype(texte.size())));
        positions.reserve(size_t(points.rows()));
        for (int i = 1; i <= points.rows(); ++i)
            positions.push_back({points.value(1, i), points.value(2, i)});
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}
