#include "browser/axe_valeurs.h"

#include "common/gx_lib.h"

#include <algorithm>
#include <cmath>

double UniteAffichee(Grandeur g, bool nautique) {
    switch (g) {
    case Grandeur::Distance:
        return nautique ? 1852.0 : 1000.0;
    case Grandeur::Temps:
        return 36000.0; // hours
    case Grandeur::Montee:
    case Grandeur::Nombre:
    case Grandeur::Calories:
        return 1.0;
    }
    return 1.0;
}

QString SuffixeAffiche(Grandeur g, bool nautique) {
    switch (g) {
    case Grandeur::Distance:
        return nautique ? QStringLiteral(" mille") : QStringLiteral(" km");
    case Grandeur::Temps:
        return QStringLiteral(" h");
    case Grandeur::Montee:
        return QStringLiteral(" m");
    case Grandeur::Calories:
        return QStringLiteral(" kcal");
    case Grandeur::Nombre:
        return {};
    }
    return {};
}

namespace {
// A round step (1, 2 or 5 times a power of ten) that cuts the maximum in at
// most five parts; whole for counts.
double pasGradue(double maximum, bool entier) {
    if (maximum <= 0)
        return 1;
    const double brut = maximum / 5;
    const double puissance = std::pow(10.0, std::floor(std::log10(brut)));
    double pas = 10 * puissance;
    for (double f : {1.0, 2.0, 5.0})
        if (f * puissance >= brut) {
            pas = f * puissance;
            break;
        }
    return entier ? std::max(1.0, std::ceil(pas)) : pas;
}
} // namespace

AxeValeurs AxeGradue(double plusGrand, bool entier, const QString& suffixe) {
    AxeValeurs axe;
    axe.pas = pasGradue(plusGrand, entier);
    // The tolerance keeps a maximum that is a whole number of steps, computed
    // in floating point, from taking one step more.
    const int parts = std::max(1, int(std::ceil(plusGrand / axe.pas - 1e-9)));
    axe.maximum = parts * axe.pas;
    for (int k = 0; k <= parts; ++k)
        axe.textes.push_back(TexteGraduation(k, axe.pas) + suffixe);
    return axe;
}

QString TexteGraduation(int k, double pas) {
    // The step's decimals: none from 1 up, one for 0.5 or 0.2, two for 0.05…
    const int decimales = pas >= 1 ? 0 : int(std::ceil(-std::log10(pas) - 1e-9));
    const double echelle = std::pow(10.0, decimales);
    return FormatNombre(std::round(k * pas * echelle) / echelle);
}
