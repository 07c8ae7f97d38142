/*
 * Parses a sectioned text once into sections and key ranges. Positions are kept into the original
 * text, and views into a case-folded copy, so each look-up is a hash probe on folded names. The
 * constructor walks the lines, trims blanks, opens a section on each line starting with "[", and
 * records "key=value" lines into the latest section. valeur, nomSection and section then fold the
 * queried name the same way and read values back out of the original text.
 */
#include "trackfiles/private_profile.h"

namespace {
bool estBlanc(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r';
}

// The text with the case of each letter folded on its own (simple folding):
// the same length, position for position.
QString plier(QStringView texte) {
    // The folded copy has exactly the length of the input. The constructor depends on this,
    // because it takes views of m_plie at offsets found in m_texte.
    QString plie(texte.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(plie.data());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            const char32_t pli = QChar::toCaseFolded(QChar::surrogateToUcs4(c, texte[i + 1]));
            // When a surrogate pair folds to a character of one code unit, the original pair is
            // kept, so that positions stay aligned.
            if (QChar::requiresSurrogates(pli)) {
                out[i] = QChar::highSurrogate(pli);
                out[i + 1] = QChar::lowSurrogate(pli);
            } else {
                out[i] = c.unicode();
                out[i + 1] = texte[i + 1].unicode();
            }
            ++i;
            continue;
        }
        out[i] = c.isSurrogate() ? c.unicode() : c.toCaseFolded().unicode();
    }
    return plie;
}
} // namespace

// m_plie is built from m_texte, so m_texte must be declared first. The hash keys view m_plie,
// which is why copying is deleted.
ProfilPrive::ProfilPrive(QString text) : m_texte(std::move(text)), m_plie(plier(m_texte)) {
    const QStringView texte(m_texte);
    const QStringView plie(m_plie);
    qsizetype debut = 0;
    while (debut < texte.size()) {
        qsizetype fin = texte.indexOf(u'\n', debut);
        if (fin < 0)
            fin = texte.size();
        qsizetype a = debut;
        qsizetype b = fin;
        debut = fin + 1;
        while (a < b && estBlanc(texte[a]))
            ++a;
        while (b > a && estBlanc(texte[b - 1]))
            --b;
        if (a == b)
            continue;
        if (texte[a] == u'[') {
            qsizetype ferme = texte.indexOf(u']', a + 1);
            // Without a "]", the name runs to the end of the trimmed line, so "[ Abc " gives
            // "Abc".
            if (ferme < 0 || ferme > b)
                ferme = b;
            qsizetype n1 = a + 1;
            qsizetype n2 = ferme;
            while (n1 < n2 && estBlanc(texte[n1]))
                ++n1;
            while (n2 > n1 && estBlanc(texte[n2 - 1]))
                --n2;
            Section s;
            s.nom = {n1, n2 - n1};
            // A repeated section name appends its index, and section(name, rang) then picks among
            // them by rank.
            m_parNom[plie.mid(n1, n2 - n1)].push_back(int(m_sections.size()));
            m_sections.push_back(std::move(s));
            continue;
        }
        // Key lines that come before the first section header belong to no section and are
        // skipped.
        if (m_sections.empty())
            continue;
        const qsizetype egal = texte.indexOf(u'=', a);
        if (egal < 0 || egal >= b)
            continue;
        qsizetype k2 = egal;
        while (k2 > a && estBlanc(texte[k2 - 1]))
            --k2;
        qsizetype v1 = egal + 1;
        while (v1 < b && estBlanc(texte[v1]))
            ++v1;
        qsizetype v2 = b;
        // Quotes are removed only when the same quote opens and closes a value of at least two
        // characters. "\"x\"" gives x, while a lone quote is kept.
        if (v2 - v1 >= 2 && (texte[v1] == u'"' || texte[v1] == u'\'') &&
            texte[v2 - 1] == texte[v1]) {
            ++v1;
            --v2;
        }
        QHash<QStringView, Plage>& cles = m_sections.back().cles;
        const QStringView cle = plie.mid(a, k2 - a);
        // Only the first occurrence of a key is stored, so later duplicates are ignored.
        if (!cles.contains(cle))
            cles.insert(cle, Plage{v1, v2 - v1});
    }
}

QString ProfilPrive::valeur(QStringView section, QStringView key) const {
    return valeur(this->section(section), key);
}

QString ProfilPrive::valeur(int section, QStringView key) const {
    if (section < 0 || section >= nombreSections())
        return {};
    const auto& cles = m_sections[size_t(section)].cles;
    // The key is folded the same way as the stored keys, which makes the match ignore case.
    const auto c = cles.constFind(plier(key));
    if (c == cles.cend())
        return {};
    return m_texte.mid(c->debut, std::min<qsizetype>(c->longueur, kLongueurMax));
}

QString ProfilPrive::nomSection(int section) const {
    if (section < 0 || section >= nombreSections())
        return {};
    const Plage& p = m_sections[size_t(section)].nom;
    return m_texte.mid(p.debut, p.longueur);
}

int ProfilPrive::section(QStringView name, int rang) const {
    const auto s = m_parNom.constFind(plier(name));
    // An unknown name, a negative rank or a rank past the last section all give -1. valeur then
    // turns -1 into an empty value.
    if (s == m_parNom.cend() || rang < 0 || size_t(rang) >= s->size())
        return -1;
    return (*s)[size_t(rang)];
}
