#pragma once
// Reader of sectioned text files ("[Section]" lines followed by "key=value"
// lines) with the rules of the system's private-profile reader: section and
// key names are compared without regard to case, blanks around names and
// values are dropped, a value between matching quotes loses them, the first
// occurrence of a key in a section wins, a missing key reads as an empty value
// and values are cut at 299 characters.
//
// Names are compared letter by letter after folding each letter's case on its
// own, so a letter whose capital is two letters ("ß", "ﬁ") leaves the others
// comparable. The file is parsed once; every look-up is then a hash probe, so
// reading the many numbered keys of a long track stays linear.
#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

class ProfilPrive {
public:
    explicit ProfilPrive(QString text);
    // The look-up tables point into the texts held here.
    ProfilPrive(const ProfilPrive&) = delete;
    ProfilPrive& operator=(const ProfilPrive&) = delete;

    // The value of key in the first section of that name.
    QString valeur(QStringView section, QStringView key) const;
    // The value of key in the section of that index (file order, from 0).
    QString valeur(int section, QStringView key) const;

    // Sections in file order, and the one of a name of that rank among the
    // sections of that name (0 the first; -1 when none).
    int nombreSections() const { return int(m_sections.size()); }
    QString nomSection(int section) const;
    int section(QStringView name, int rang = 0) const;

    static constexpr int kLongueurMax = 299;

private:
    struct Plage {
        qsizetype debut = 0;
        qsizetype longueur = 0;
    };
    struct Section {
        Plage nom;
        QHash<QStringView, Plage> cles; // views into m_plie
    };

    QString m_texte; // the file
    QString m_plie;  // the same, each letter's case folded, for the names
    std::vector<Section> m_sections;
    QHash<QStringView, std::vector<int>> m_parNom; // the sections of each name, in file order
};
