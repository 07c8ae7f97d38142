// The French regional conventions whatever the system's language, Qt's
// French translation, and the French order of texts.
#include "common/ordre_francais.h"
#include "common/regional.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
TEST(LocaleRegionale, FrenchUnlessTheSystemIsFrenchSpeaking) {
    const QDate date(2012, 5, 7);
    const struct {
        const char* systeme;
        const char* locale;
    } cases[] = {
        // Other languages: the French conventions.
        {"C", "fr_FR"},
        {"en_US", "fr_FR"},
        {"en_GB", "fr_FR"},
        {"de_DE", "fr_FR"},
        // French-speaking systems keep their own.
        {"fr_FR", "fr_FR"},
        {"fr_BE", "fr_BE"},
        {"fr_CH", "fr_CH"},
        {"fr_CA", "fr_CA"},
        {"fr_LU", "fr_LU"},
    };
    for (const auto& c : cases) {
        const QLocale l = LocaleRegionale(QString::fromLatin1(c.systeme));
        EXPECT_EQ(l.name(), c.locale) << c.systeme;
        EXPECT_EQ(l.toString(date, QStringLiteral("d MMMM yyyy")), "7 mai 2012") << c.systeme;
    }
    // What a user of an English system sees: French months and decimals.
    const QLocale anglais = LocaleRegionale(QStringLiteral("en_US"));
    EXPECT_EQ(anglais.toString(10.0, 'f', 2), "10,00");
    EXPECT_EQ(anglais.toString(date, QLocale::ShortFormat), "07/05/2012");
    // A French Canadian system keeps its own date form.
    EXPECT_EQ(LocaleRegionale(QStringLiteral("fr_CA")).toString(date, QLocale::ShortFormat),
              "2012-05-07");
}

TEST(TraductionQt, AMissingTranslationInstallsNothing) {
    QTemporaryDir vide;
    EXPECT_FALSE(ChargerTraductionQt(vide.path()));
}

TEST(OrdreFrancais, PlacesAsAFrenchReaderExpects) {
    QStringList lieux{"Vienne", "paris", "L'Haÿ", "Évian", "Lyon", "annecy"};
    std::sort(lieux.begin(), lieux.end(),
              [](const QString& a, const QString& b) { return CompareTextesFrancais(a, b) < 0; });
    EXPECT_EQ(lieux, (QStringList{"annecy", "Évian", "L'Haÿ", "Lyon", "paris", "Vienne"}));
    // Accents part words that are otherwise equal; case only parts equal texts.
    EXPECT_LT(CompareTextesFrancais(u"evian", u"Évian"), 0);
    EXPECT_LT(CompareTextesFrancais(u"Évian", u"evians"), 0);
    EXPECT_NE(CompareTextesFrancais(u"Lyon", u"lyon"), 0);
    EXPECT_EQ(CompareTextesFrancais(u"Lyon", u"lyon"), -CompareTextesFrancais(u"lyon", u"Lyon"));
    EXPECT_EQ(CompareTextesFrancais(u"Lyon", u"Lyon"), 0);
    // Digits keep the order of characters: "10" before "9".
    EXPECT_LT(CompareTextesFrancais(u"10", u"9"), 0);
}
} // namespace
