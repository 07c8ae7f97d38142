#pragma once
// The arguments of a command, read the same way by every command: options
// that take a value ("--db NOM", which may be repeated), options alone
// ("--shown"), and the other words in their order (files). A word starting
// with "--" that the command does not know, or an option without its value,
// makes a wrong call.
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

#include <utility>
#include <vector>

class ArgumentsCommande {
public:
    ArgumentsCommande(QStringList optionsAValeur, QStringList optionsSeules);

    // Reads the words after the command's name, of which at most autresMax
    // are not options; false with the problem, in French, when the call is
    // wrong.
    bool lire(const QStringList& mots, QString& probleme, qsizetype autresMax = 0);

    bool present(const QString& option) const;
    // The option's last value; empty when it was not given.
    QString valeur(const QString& option) const;
    // The values of those options in the order they were given, with the
    // option each came with (the list's --filter and --between).
    std::vector<std::pair<QString, QString>> dansLOrdre(const QStringList& options) const;
    // The words that are not options, in order.
    const QStringList& autres() const { return m_autres; }

private:
    QStringList m_optionsAValeur;
    QStringList m_optionsSeules;
    std::vector<std::pair<QString, QString>> m_donnees;
    QStringList m_autres;
};

// A picture's size written "LxH", each side between the minimum and 8000
// pixels; none when the text is not one.
std::optional<QSize> LireTaille(const QString& texte, QSize minimum);
