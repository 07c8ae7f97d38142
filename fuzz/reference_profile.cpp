/*
 * Parses INI-style text into an ordered list of sections with their key/value entries, and looks
 * values up by name. Lines are split on '\n' and trimmed of spaces, tabs and carriage returns. A
 * line starting with '[' opens a section; a key=value line adds an entry to the last section.
 * Names match by their compared form, whose case rule comes from the Casse given at construction.
 * section() gives the index that value() takes, and only the first of duplicate names is found.
 */
#include "fuzz/reference_profile.h"

#include <QChar>

namespace {
bool blank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }

QStringView trimBlanks(QStringView s) {
    while (!s.isEmpty() && blank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && blank(s.back()))
        s.chop(1);
    return s;
}

// The code points of a text; a surrogate without its partner stands for itself.
std::u32string codePoints(QStringView s) {
    std::u32string out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, s[i + 1]));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
    return out;
}

constexpr qsizetype kLongestValue = 299;
} // namespace

ReferenceProfile::ReferenceProfile(QStringView text, Casse casse) : m_casse(casse) {
    qsizetype from = 0;
    // The <= reads a last line with no '\n'; for "a\n" the second pass reads an empty line and
    // leaves from at 3.
    while (from <= text.size()) {
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0)
            end = text.size();
        const QStringView line = trimBlanks(text.mid(from, end - from));
        from = end + 1;
        if (line.isEmpty())
            continue;
        if (line.front() == u'[') {
            // Without ']' the rest of the line is the name; anything after ']' is dropped.
            QStringView name = line.mid(1);
            const qsizetype close = name.indexOf(u']');
            if (close >= 0)
                name = name.left(close);
            name = trimBlanks(name);
            m_sections.push_back(Section{name.toString(), comparedForm(name), {}});
            continue;
        }
        const qsizetype equal = line.indexOf(u'=');
        // The key ends at the first '=', so "a=b=c" gives key a and value b=c.
        if (m_sections.empty() || equal < 0)
            continue;
        const QStringView key = trimBlanks(line.left(equal));
        QStringView value = trimBlanks(line.mid(equal + 1));
        // Quotes come off only in matching pairs: 'x' gives x, and a lone quote is kept.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        m_sections.back().entries.push_back(Entry{key.toString(), value.toString(), comparedForm(key)});
    }
}

std::u32string ReferenceProfile::comparedForm(QStringView name) const {
    std::u32string form = codePoints(name);
    for (char32_t& c : form)
        c = m_casse == Casse::Majuscules ? QChar::toUpper(c) : QChar::toCaseFolded(c);
    return form;
}

int ReferenceProfile::section(QStringView name) const {
    const std::u32string wanted = comparedForm(name);
    for (size_t s = 0; s < m_sections.size(); ++s)
        if (m_sections[s].compared == wanted)
            return int(s);
    return -1;
}

QString ReferenceProfile::value(int section, QStringView key) const {
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    const std::u32string wanted = comparedForm(key);
    for (const Entry& e : m_sections[size_t(section)].entries)
        if (e.compared == wanted)
            return e.value.left(kLongestValue);
    return {};
}
