#pragma once
// A second, deliberately plain reader of sectioned text files, written from
// the rules alone: lines end at LF; blanks (space, tab, CR) around names and
// values are dropped; a line starting with "[" names a section (up to "]" or
// the line end); "key=value" lines before the first section are ignored; a
// value between matching quotes loses them; the first occurrence of a key in
// a section and the first section of a name win; a missing key reads as an
// empty value; values are cut at 299 characters. Names are compared without
// regard to case, character by character, so no text changes length.
//
// Look-ups scan every name: slow, but obviously right, which is all a
// reference needs.
#include <QString>
#include <QStringView>

#include <string>
#include <utility>
#include <vector>

class ReferenceProfile {
public:
    // How two characters are compared: by their simple upper case, or by
    // their case folding. Both keep lengths; they differ only on a few
    // characters (dotless i, Kelvin sign, ...).
    enum class Casse { Majuscules, Pliage };

    explicit ReferenceProfile(QStringView text, Casse casse);

    struct Entry {
        QString key;
        QString value;
        std::u32string compared; // the key as names are compared
    };
    struct Section {
        QString name;
        std::u32string compared;
        std::vector<Entry> entries;
    };

    const std::vector<Section>& sections() const { return m_sections; }
    int section(QStringView name) const;
    QString value(int section, QStringView key) const;
    QString value(QStringView section, QStringView key) const { return value(this->section(section), key); }

    // A name as names are compared: each character in its upper case or folded.
    std::u32string comparedForm(QStringView name) const;

private:
    Casse m_casse;
    std::vector<Section> m_sections;
};
