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
std::vector<char32_t> codePoints(QStringView s) {
    std::vector<char32_t> out;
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
    while (from <= text.size()) {
        qsizetype end = text.indexOf(u'\n', from);
        if (end < 0)
            end = text.size();
        const QStringView line = trimBlanks(text.mid(from, end - from));
        from = end + 1;
        if (line.isEmpty())
            continue;
        if (line.front() == u'[') {
            QStringView name = line.mid(1);
            const qsizetype close = name.indexOf(u']');
            if (close >= 0)
                name = name.left(close);
            m_sections.push_back(Section{trimBlanks(name).toString(), {}});
            continue;
        }
        const qsizetype equal = line.indexOf(u'=');
        if (m_sections.empty() || equal < 0)
            continue;
        const QStringView key = trimBlanks(line.left(equal));
        QStringView value = trimBlanks(line.mid(equal + 1));
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        m_sections.back().entries.emplace_back(key.toString(), value.toString());
    }
}

bool ReferenceProfile::sameName(QStringView a, QStringView b) const {
    const std::vector<char32_t> x = codePoints(a);
    const std::vector<char32_t> y = codePoints(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i) {
        const bool same = m_casse == Casse::Majuscules
                              ? QChar::toUpper(x[i]) == QChar::toUpper(y[i])
                              : QChar::toCaseFolded(x[i]) == QChar::toCaseFolded(y[i]);
        if (!same)
            return false;
    }
    return true;
}

int ReferenceProfile::section(QStringView name) const {
    for (size_t s = 0; s < m_sections.size(); ++s)
        if (sameName(m_sections[s].name, name))
            return int(s);
    return -1;
}

QString ReferenceProfile::value(int section, QStringView key) const {
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    for (const auto& [k, v] : m_sections[size_t(section)].entries)
        if (sameName(k, key))
            return v.left(kLongestValue);
    return {};
}
