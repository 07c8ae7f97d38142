#include "trackfiles/private_profile.h"

namespace {
bool estBlanc(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r';
}
} // namespace

ProfilPrive::ProfilPrive(QString text) : m_texte(std::move(text)), m_majuscules(m_texte.toUpper()) {
    // toUpper keeps the length for every character met in these files; a text
    // where it does not is compared as it is.
    if (m_majuscules.size() != m_texte.size())
        m_majuscules = m_texte;
    const QStringView texte(m_texte);
    const QStringView majuscules(m_majuscules);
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
            const QStringView nom = majuscules.mid(n1, n2 - n1);
            if (!m_premieres.contains(nom))
                m_premieres.insert(nom, int(m_sections.size()));
            m_sections.push_back(std::move(s));
            continue;
        }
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
        if (v2 - v1 >= 2 && (texte[v1] == u'"' || texte[v1] == u'\'') &&
            texte[v2 - 1] == texte[v1]) {
            ++v1;
            --v2;
        }
        QHash<QStringView, Plage>& cles = m_sections.back().cles;
        const QStringView cle = majuscules.mid(a, k2 - a);
        if (!cles.contains(cle))
            cles.insert(cle, Plage{v1, v2 - v1});
    }
}

QString ProfilPrive::valeur(QStringView section, QStringView key) const {
    const auto s = m_premieres.constFind(section.toString().toUpper());
    return s == m_premieres.cend() ? QString() : valeur(*s, key);
}

QString ProfilPrive::valeur(int section, QStringView key) const {
    if (section < 0 || section >= nombreSections())
        return {};
    const auto& cles = m_sections[size_t(section)].cles;
    const auto c = cles.constFind(key.toString().toUpper());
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

int ProfilPrive::section(QStringView name) const {
    return m_premieres.value(name.toString().toUpper(), -1);
}
