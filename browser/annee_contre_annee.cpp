/*
 * Lays out and draws the year-against-year chart in two steps. MiseEnPageAnneeContreAnnee turns
 * the curves, options, size and a text measurer into positions: the legend, the value zone, the
 * graduations, one polyline per year and the month labels. DessineAnneeContreAnnee then paints
 * that layout onto an image without measuring any text again. ImageAnneeContreAnnee chains the two
 * with the controls' font. The layout's polylines are indexed like the input curves, so the
 * drawing must get the same vector the layout was made from.
 */
#include "browser/annee_contre_annee.h"

#include "browser/axe_valeurs.h"
#include "browser/couleurs_grille.h"
#include "controls/graphics.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
using namespace CouleursGrille;
using namespace AspectGraphique;

// Maps the cumul measure to the shown quantity, so units and suffixes come from the shared axis
// helpers. A value outside the enum falls to climb, whose unit is one.
Grandeur grandeur(MesureCumul m) {
    switch (m) {
    case MesureCumul::Distance:
        return Grandeur::Distance;
    case MesureCumul::Temps:
        return Grandeur::Temps;
    case MesureCumul::Montee:
        return Grandeur::Montee;
    }
    return Grandeur::Montee;
}

// Fixed-point text in the default locale, so the decimal separator follows the user's settings,
// while the month names below are always French.
QString nombre(double v, int decimales) {
    return QLocale().toString(v, 'f', decimales);
}
} // namespace

MiseEnPageAnnees MiseEnPageAnneeContreAnnee(const std::vector<CourbeAnnee>& courbes,
                                            const OptionsAnneeContreAnnee& o, QSize taille,
                                            const MesureTexte& t) {
    MiseEnPageAnnees page;
    const int W = taille.width(), H = taille.height(), hT = t.hauteur;
    const double u = UniteAffichee(grandeur(o.mesure), o.nautique);
    const QString fin = SuffixeAffiche(grandeur(o.mesure), o.nautique);

    // The legend, in lines across the top.
    int x = Marge, y = Marge;
    // An entry wraps only when it is not the first on its line and would cross the right margin,
    // so an entry wider than the picture still gets a line of its own. Totals get one decimal when
    // the shown unit spans several stored units (kilometres, hours) and none for metres of climb.
    for (size_t i = 0; i < courbes.size(); ++i) {
        const CourbeAnnee& c = courbes[i];
        const QString texte = QStringLiteral("%1 : %2%3")
                                  .arg(c.annee)
                                  .arg(nombre(double(c.total()) / u, u > 1 ? 1 : 0), fin);
        const int l = Pastille + 4 + t.largeur(texte);
        if (x > Marge && x + l > W - Marge) {
            x = Marge;
            y += hT + 4;
        }
        page.legende.push_back({QRect(x, y + (hT - Pastille) / 2, Pastille, Pastille),
                                QRect(x + Pastille + 4, y, t.largeur(texte), hT), texte,
                                CouleurSport(int(i))});
        x += l + 3 * Marge;
    }
    // With no curves there is no legend, so the zone starts one margin from the top.
    const int haut = courbes.empty() ? Marge : y + hT + Marge;

    int64_t plusGrand = 0;
    for (const CourbeAnnee& c : courbes)
        plusGrand = std::max(plusGrand, c.total());
    const AxeValeurs axe = AxeGradue(double(plusGrand) / u, false, fin);
    page.maximum = axe.maximum;
    int large = 0;
    for (const QString& texte : axe.textes)
        large = std::max(large, t.largeur(texte));
    // The zone sits right of the widest graduation text and leaves a text row plus six pixels
    // under it for the month names. Both sides are kept at least 10 pixels.
    page.zone = QRect(Marge + large + 8, haut, std::max(10, W - 2 * Marge - large - 8),
                      std::max(10, H - haut - hT - 6 - Marge));
    const QRect& z = page.zone;
    const double base = z.bottom() + 1;
    // Graduation k sits k steps above the bottom edge: with a maximum of five steps and a zone 200
    // pixels high, step 1 lies 40 pixels above base.
    for (size_t k = 0; k < axe.textes.size(); ++k)
        page.graduations.push_back(
            {int(std::lround(base - double(k) * axe.pas / page.maximum * z.height())),
             axe.textes[k]});

    // Day d of a year at d / 366 of the width, so that the same date of two
    // years falls at nearly the same place.
    const auto xJour = [&](double jour) { return z.left() + jour / 366.0 * z.width(); };
    for (const CourbeAnnee& c : courbes) {
        QPolygonF ligne;
        // Each curve starts at zero on the 1st of January, and cumul d is placed at the end of day
        // d + 1.
        ligne << QPointF(xJour(0), base);
        for (size_t d = 0; d < c.cumuls.size(); ++d)
            ligne << QPointF(xJour(double(d + 1)),
                             base - double(c.cumuls[d]) / u / page.maximum * z.height());
        page.courbes.push_back(ligne);
    }
    const QLocale fr(QLocale::French);
    for (int m = 0; m < 12; ++m) {
        const QString texte = fr.monthName(m + 1, QLocale::ShortFormat);
        // A leap year is used so that the day offsets match the 366-day scale. March starts at
        // offset 60, so its label is centred at day 75.
        const int debut = QDate(2024, m + 1, 1).dayOfYear() - 1;
        const int l = t.largeur(texte);
        const int xm = int(std::lround(xJour(debut + 15))) - l / 2;
        page.mois.push_back({m, QRect(xm, z.bottom() + 4, l, hT), texte});
    }
    return page;
}

void DessineAnneeContreAnnee(QImage& s, const std::vector<CourbeAnnee>& courbes,
                             const OptionsAnneeContreAnnee& o, const MiseEnPageAnnees& page,
                             const QFont& police) {
    const QSize taille = s.deviceIndependentSize().toSize();
    const int W = taille.width(), H = taille.height();
    FillBox(s, 0, 0, W, H, Blanc);
    const QRect& z = page.zone;
    const int base = z.bottom() + 1;
    GradientRect(s, z.left(), z.top(), z.width(), z.height(), FondGauche, FondDroite, false);
    for (const GraduationBilan& g : page.graduations) {
        // The zero graduation gets no grid line, because the axis line drawn later in the outline
        // colour covers that row.
        if (g.y < base)
            DrawLine(s, z.left(), g.y, z.right() + 1, g.y, Trait);
        DrawLabel(s, police, g.texte, 2, g.y - 10, z.left() - 8, 20,
                  TexteFlags::Droite | TexteFlags::CentreVertical | TexteFlags::LigneSimple, Noir);
    }
    for (const EtiquetteBilan& e : page.mois) {
        const int xDebut =
            z.left() + (QDate(2024, e.periode + 1, 1).dayOfYear() - 1) * z.width() / 366;
        DrawLine(s, xDebut, base, xDebut, base + 3, Contour);
        DrawLabel(s, police, e.texte, e.rect.x(), e.rect.y(), e.rect.width() + 2, e.rect.height(),
                  TexteFlags::Gauche | TexteFlags::CentreVertical | TexteFlags::LigneSimple, Noir);
    }
    {
        QPainter p(&s);
        p.setRenderHint(QPainter::Antialiasing);
        // The clip is widened by two pixels above and to the right, and one below, so the thick
        // current-year line is not cut at the top or at the end of December.
        p.setClipRect(z.adjusted(0, -2, 2, 1));
        for (size_t i = 0; i < page.courbes.size(); ++i) {
            const bool courante = courbes[i].annee == o.anneeCourante;
            p.setPen(QPen(QColor(CouleurSport(int(i))), courante ? 3.0 : 1.5, Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(page.courbes[i]);
        }
    }
    DrawLine(s, z.left() - 1, z.top(), z.left() - 1, base + 1, Contour);
    DrawLine(s, z.left() - 1, base, z.right() + 2, base, Contour);
    for (const LegendeAnnee& l : page.legende) {
        FillBox(s, l.pastille.x(), l.pastille.y(), l.pastille.width(), l.pastille.height(),
                l.couleur);
        DrawLabel(s, police, l.texte, l.rect.x(), l.rect.y(), l.rect.width() + 2, l.rect.height(),
                  TexteFlags::Gauche | TexteFlags::CentreVertical | TexteFlags::LigneSimple, Noir);
    }
    if (courbes.empty())
        DrawLabel(s, police, QStringLiteral("Aucune performance dans la liste"), z.left(), z.top(),
                  z.width(), z.height(), TexteFlags::CentreComplet, Noir);
    DrawOctagone(s, 0, 0, W, H, Contour);
}

QImage ImageAnneeContreAnnee(const std::vector<CourbeAnnee>& courbes,
                             const OptionsAnneeContreAnnee& o, QSize taille, double ratio) {
    // The device ratio is rounded to a whole factor of at least one (1.5 gives 2, 0.4 gives 1).
    // The image holds that many pixels per logical one, while the layout works in the logical
    // size.
    const int k = std::max(1, int(std::lround(ratio)));
    QImage s(taille * k, QImage::Format_RGB32);
    s.setDevicePixelRatio(k);
    const QFont police = PoliceControles();
    DessineAnneeContreAnnee(s, courbes, o,
                            MiseEnPageAnneeContreAnnee(courbes, o, taille, MesurePolice(police)),
                            police);
    return s;
}
