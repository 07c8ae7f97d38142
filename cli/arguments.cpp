// The one reader of strivon-cli's arguments.
#include "cli/arguments.h"

#include <QRegularExpression>

#include <algorithm>

ArgumentsCommande::ArgumentsCommande(QStringList optionsAValeur, QStringList optionsSeules)
    : m_optionsAValeur(std::move(optionsAValeur)), m_optionsSeules(std::move(optionsSeules)) {}

// Both lists are cleared first, so a reused reader keeps nothing from an earlier call. Known
// options are tested before the "--" rule, which is why only unknown "--x" words fail, while an
// unknown "-x" counts as a plain word. With autresMax 1, ["a", "b"] fails on "b".
bool ArgumentsCommande::lire(const QStringList& mots, QString& probleme, qsizetype autresMax) {
    m_donnees.clear();
    m_autres.clear();
    for (qsizetype i = 0; i < mots.size(); ++i) {
        const QString& mot = mots[i];
        if (m_optionsAValeur.contains(mot)) {
            if (i + 1 >= mots.size()) {
                probleme = QStringLiteral("il manque la valeur de ") + mot;
                return false;
            }
            // The next word is taken as the value even if it starts with "--": ["--db", "--perf"]
            // gives --db the value "--perf".
            m_donnees.emplace_back(mot, mots[++i]);
        } else if (m_optionsSeules.contains(mot)) {
            m_donnees.emplace_back(mot, QString());
        } else if (mot.startsWith(QLatin1String("--")) || m_autres.size() >= autresMax) {
            probleme = QStringLiteral("argument inattendu : ") + mot;
            return false;
        } else {
            m_autres << mot;
        }
    }
    return true;
}

bool ArgumentsCommande::present(const QString& option) const {
    return std::any_of(m_donnees.begin(), m_donnees.end(),
                       [&](const auto& d) { return d.first == option; });
}

QString ArgumentsCommande::valeur(const QString& option) const {
    // Searching from the end returns the last value given: "--db A --db B" gives "B".
    for (auto d = m_donnees.rbegin(); d != m_donnees.rend(); ++d)
        if (d->first == option)
            return d->second;
    return {};
}

std::vector<std::pair<QString, QString>>
ArgumentsCommande::dansLOrdre(const QStringList& options) const {
    std::vector<std::pair<QString, QString>> choisies;
    for (const auto& d : m_donnees)
        if (options.contains(d.first))
            choisies.push_back(d);
    return choisies;
}

std::optional<QSize> LireTaille(const QString& texte, QSize minimum) {
    // Each side has one to five digits and the separator is a lowercase "x". "99999x10" passes the
    // pattern but is refused by the 8000 limit. Sides below the minimum are refused, not raised to
    // it.
    static const QRegularExpression forme(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const auto m = forme.match(texte);
    if (!m.hasMatch())
        return std::nullopt;
    const QSize taille(m.captured(1).toInt(), m.captured(2).toInt());
    if (taille.width() < minimum.width() || taille.height() < minimum.height() ||
        taille.width() > 8000 || taille.height() > 8000)
        return std::nullopt;
    return taille;
}
