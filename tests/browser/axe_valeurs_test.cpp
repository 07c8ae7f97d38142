// The value axis the Bilan's pictures share: round steps, a top value that is
// a whole number of steps, and graduation texts with no more decimals than
// the step (a step of 0.2 km once gave « 0,6000000000000001 km »).
#include "browser/annee_contre_annee.h"
#include "browser/axe_valeurs.h"
#include "browser/bilan_graphique.h"

#include <gtest/gtest.h>

namespace {
TEST(AxeValeurs, StepsTopValueAndTexts) {
    struct Cas {
        double plusGrand;
        bool entier;
        double pas, maximum;
        QStringList textes;
    };
    const Cas cas[] = {
        // 3 x 0.2 and 3 x 0.1 are not 0.6 and 0.3 in floating point.
        {0.9, false, 0.2, 1.0, {"0", "0,2", "0,4", "0,6", "0,8", "1"}},
        {0.3, false, 0.1, 0.3, {"0", "0,1", "0,2", "0,3"}},
        {0.07, false, 0.02, 0.08, {"0", "0,02", "0,04", "0,06", "0,08"}},
        {1.5, false, 0.5, 1.5, {"0", "0,5", "1", "1,5"}},
        {40, false, 10, 40, {"0", "10", "20", "30", "40"}},
        {2, true, 1, 2, {"0", "1", "2"}}, // counts: whole steps
        {0, false, 1, 1, {"0", "1"}},     // nothing: one step
        {1234, false, 500, 1500, {"0", "500", "1000", "1500"}},
    };
    for (const Cas& c : cas) {
        const AxeValeurs axe = AxeGradue(c.plusGrand, c.entier, QString());
        EXPECT_DOUBLE_EQ(axe.pas, c.pas) << c.plusGrand;
        EXPECT_DOUBLE_EQ(axe.maximum, c.maximum) << c.plusGrand;
        EXPECT_EQ(QStringList(axe.textes.begin(), axe.textes.end()), c.textes) << c.plusGrand;
    }
    EXPECT_EQ(AxeGradue(0.9, false, " km").textes[3], "0,6 km");
}

TEST(AxeValeurs, UnitsOfTheMeasures) {
    EXPECT_EQ(UniteAffichee(Grandeur::Distance, false), 1000);
    EXPECT_EQ(UniteAffichee(Grandeur::Distance, true), 1852);
    EXPECT_EQ(UniteAffichee(Grandeur::Temps, false), 36000);
    EXPECT_EQ(UniteAffichee(Grandeur::Montee, true), 1);
    EXPECT_EQ(SuffixeAffiche(Grandeur::Distance, true), " mille");
    EXPECT_EQ(SuffixeAffiche(Grandeur::Montee, false), " m");
    EXPECT_EQ(SuffixeAffiche(Grandeur::Nombre, false), "");
}

// Both pictures write their axis through it: 900 m at most reads in steps
// of 0.2 km, each label with one decimal at most.
TEST(AxeValeurs, TheChartsAxisLabelsAreRounded) {
    MesureTexte fixe;
    fixe.largeur = [](const QString& t) { return int(t.size()) * 6; };
    fixe.hauteur = 13;
    Bilan b;
    b.decoupage = PeriodeBilan::Mois;
    b.periodes = {QDate(2024, 1, 1)};
    b.sports = {QString()};
    SommeBilan s;
    s.sorties = 1;
    s.distance = 900;
    b.sommes = {{s}};
    b.total = s;
    QStringList bilan;
    for (const GraduationBilan& g : MiseEnPageGraphique(b, {}, QSize(400, 200), fixe).graduations)
        bilan << g.texte;
    EXPECT_EQ(bilan, (QStringList{"0 km", "0,2 km", "0,4 km", "0,6 km", "0,8 km", "1 km"}));

    const std::vector<CourbeAnnee> courbes{{2024, std::vector<int64_t>(366, 900)}};
    QStringList annees;
    for (const GraduationBilan& g :
         MiseEnPageAnneeContreAnnee(courbes, {}, QSize(400, 200), fixe).graduations)
        annees << g.texte;
    EXPECT_EQ(annees, bilan);
}
} // namespace
