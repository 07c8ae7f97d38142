/*
 * Tests ProfilPrive, which parses INI-style text into sections of keys and answers lookups either
 * by section name or by section index. The cases fix the reading rules. Lines before any section
 * are dropped. Names and values are trimmed, and quotes around a value are removed. A repeated key
 * keeps its first value. Names match in any case. A name lookup goes to the first section of that
 * name unless a rank is given. A missing section or key reads as an empty string.
 */
#include "trackfiles/private_profile.h"

#include <gtest/gtest.h>

TEST(ProfilPrive, SectionsAndKeysWithTheSystemReaderRules) {
    // The trimming shows in both places: "  2 =  second  " reads as key "2" with value "second",
    // and "[ Location ]" is stored as "Location". The second "[tp]" opens a separate section 2
    // rather than merging into section 0.
    const ProfilPrive p(QStringLiteral("ignored=before any section\r\n"
                                       "[TP]\r\n"
                                       "1=2008-05-17:10:20:30\r\n"
                                       "  2 =  second  \r\n"
                                       "1=duplicate key ignored\r\n"
                                       "quoted=\"a b\"\r\n"
                                       "novalue\r\n"
                                       "empty=\r\n"
                                       "[ Location ]\r\n"
                                       "Name=Col\r\n"
                                       "[tp]\r\n"
                                       "3=second section of that name\r\n"));
    EXPECT_EQ(p.valeur(u"TP", u"1"), "2008-05-17:10:20:30");
    EXPECT_EQ(p.valeur(u"tp", u"2"), "second");
    EXPECT_EQ(p.valeur(u"TP", u"quoted"), "a b");
    EXPECT_EQ(p.valeur(u"TP", u"empty"), "");
    EXPECT_EQ(p.valeur(u"TP", u"novalue"), "");
    EXPECT_EQ(p.valeur(u"TP", u"3"), "") << "only the first section of a name is read";
    EXPECT_EQ(p.valeur(u"location", u"NAME"), "Col");
    EXPECT_EQ(p.valeur(u"Nowhere", u"1"), "");
    EXPECT_EQ(p.valeur(u"TP", u"ignored"), "");
    // The sections are TP, Location and tp. The line before the first bracket opens none.
    ASSERT_EQ(p.nombreSections(), 3);
    EXPECT_EQ(p.nomSection(1), "Location");
    EXPECT_EQ(p.section(u"TP"), 0);
    // Key "3" lives only in section 2, so it is reached by index here, while the name lookup above
    // stops at section 0.
    EXPECT_EQ(p.valeur(2, u"3"), "second section of that name");
}

TEST(ProfilPrive, ValuesAreCutAt299CharactersAndLfOnlyFilesRead) {
    const QString longue(400, u'x');
    // The 400 x's come back as 299. Lines end in a bare LF, and the last line has no end at all,
    // yet k2 is still read.
    const ProfilPrive p("[S]\nk=" + longue + "\nk2=v2");
    EXPECT_EQ(p.valeur(u"S", u"k").size(), 299);
    EXPECT_EQ(p.valeur(u"S", u"k2"), "v2");
}

TEST(ProfilPrive, NamesMatchWhateverTheLengthOfTheirCapitals) {
    // "ß" and the ligature "ﬁ" have capitals of two letters; the other
    // letters still match in any case.
    const ProfilPrive p(QString::fromUtf8("[a\n\u00DF"));
    // The header "[a" has no closing bracket and still opens section 0, which is found in either
    // case.
    EXPECT_EQ(p.section(u"a"), 0);
    EXPECT_EQ(p.section(u"A"), 0);

    const ProfilPrive q(QString::fromUtf8("[Straße]\nclé=1\n[ﬁn]\nÉté=2\n"));
    EXPECT_EQ(q.valeur(u"STRAßE", u"CLÉ"), "1");
    EXPECT_EQ(q.valeur(u"straße", u"clé"), "1");
    EXPECT_EQ(q.valeur(u"ﬁN", u"été"), "2");
    // Comparison goes letter by letter, so "STRASSE" (7 letters) never matches "Straße" (6), even
    // though ß has a two-letter capital.
    EXPECT_EQ(q.valeur(u"STRASSE", u"CLÉ"), "") << "no letter becomes two";
    // The name is kept as written, ligature included; folding applies only when comparing.
    EXPECT_EQ(q.nomSection(1), QString::fromUtf8("ﬁn"));
}

TEST(ProfilPrive, SectionsOfTheSameNameByRank) {
    const ProfilPrive p(QStringLiteral("[S]\nk=1\n[T]\nk=2\n[s]\nk=3\n"));
    // The rank counts only the sections matching the name in any case: "S" is rank 0 at index 0
    // and "s" is rank 1 at index 2.
    EXPECT_EQ(p.section(u"S", 0), 0);
    EXPECT_EQ(p.section(u"S", 1), 2);
    // A rank past the last match gives -1, as does rank 1 of "T", which occurs once.
    EXPECT_EQ(p.section(u"S", 2), -1);
    EXPECT_EQ(p.section(u"T", 1), -1);
    // The index from section() feeds the index form of valeur, and key "K" matches "k".
    EXPECT_EQ(p.valeur(p.section(u"s", 1), u"K"), "3");
}
