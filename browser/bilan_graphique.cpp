/*
 * Lays out and draws the Bilan's bar chart, with one stacked bar per period, and tells which bar
 * the pointer is over. MiseEnPageGraphique builds the layout in a fixed order. The legend gives
 * the zone's top; the axis then sets the zone and the top value that every bar height is scaled
 * by; the bars fill the columns; and the labels are centred on those columns. Each step therefore
 * needs the ones before it. DessineGraphique only paints a finished layout, and PointeSous and
 * TexteSurvol read that same layout and Bilan to name the hovered period, sport and value.
 */
#include "browser/bilan_graphique.h"

#include "browser/axe_valeurs.h"
#include "browser/couleurs_grille.h"
#include "common/shared_tables.h"
#include "controls/graphics.h"
#include "listing/grid_format.h"

#include <algorithm>
#include <cmath>

namespace {
// The lists' look: the rows' gradient and lines behind the bars, the
// controls' outline, the totals band's gradient for bars of one colour.
using namespace CouleursGrille;
using namespace AspectGraphique;

// Outings map to Nombre, which makes the axis step a whole number.
Grandeur grandeur(MesureBilan m) {
    switch (m) {
    case MesureBilan::Distance:
        return Grandeur::Distance;
    case MesureBilan::Temps:
        return Grandeur::Temps;
    case MesureBilan::Sorties:
        return Grandeur::Nombre;
    case MesureBilan::Calories:
        return Grandeur::Calories;
    }
    return Grandeur::Nombre;
}

// The label steps tried, in periods, smallest first.
std::vector<int> pasEtiquettes(PeriodeBilan d) {
    switch (d) {
    case PeriodeBilan::Semaine:
        return {1, 2, 4, 8, 13, 26, 52, 104, 260, 520};
    case PeriodeBilan::Mois:
        return {1, 2, 3, 6, 12, 24, 60, 120};
    case PeriodeBilan::Annee:
        return {1, 2, 5, 10, 20, 50, 100};
    }
    return {1};
}

// Months and years are labelled on round dates (quarters, January, round
// years); weeks every k from the first.
bool etiquetee(PeriodeBilan d, const QDate& debut, int rang, int k) {
    switch (d) {
    case PeriodeBilan::Semaine:
        return rang % k == 0;
    case PeriodeBilan::Mois:
        // With k up to 12, labels fall on months whose number minus one divides by k (k = 3 gives
        // January, April, July and October). Above 12, they fall on January of years divisible by
        // k / 12 (k = 60 gives every fifth year).
        return k <= 12 ? (debut.month() - 1) % k == 0
                       : debut.month() == 1 && debut.year() % (k / 12) == 0;
    case PeriodeBilan::Annee:
        return debut.year() % k == 0;
    }
    return true;
}

// Keeps, from left to right, the labels that leave a few blank pixels after
// the one kept before them: a label pushed inside the picture at its right
// edge would otherwise run into its neighbour.
void ecarteEtiquettesQuiSeTouchent(std::vector<EtiquetteBilan>& etiquettes) {
    constexpr int Ecart = 4;
    std::vector<EtiquetteBilan> gardees;
    // rect.right() is the label's last pixel column, so the next label needs more than four blank
    // pixels. A label that is dropped never becomes the reference for later ones.
    for (EtiquetteBilan& e : etiquettes)
        if (gardees.empty() || e.rect.left() > gardees.back().rect.right() + Ecart)
            gardees.push_back(std::move(e));
    etiquettes = std::move(gardees);
}
} // namespace

MesureTexte MesurePolice(const QFont& font) {
    MesureTexte m;
    // The font is captured by value, so the measurer does not depend on the caller's font object.
    // The height is taken from a text that has both an ascender and a descender.
    m.largeur = [font](const QString& t) { return TailleTexte(font, t).width(); };
    m.hauteur = TailleTexte(font, QStringLiteral("Ag")).height();
    return m;
}

QRgb CouleurSport(int sport) {
    // Red, sky blue, green, orange, purple, steel blue, pink, grey, black.
    static constexpr int ordre[] = {2, 3, 5, 8, 6, 4, 9, 7, 1};
    // A negative sport takes the first colour, and sports past the ninth cycle through the same
    // order again.
    const CouleurRGB c = TabCouleurType[size_t(ordre[std::max(0, sport) % 9])];
    return RGB(c.r, c.g, c.b);
}

namespace {
// The legend, in lines across the top; returns the first row under it.
int placeLegende(const Bilan& b, int W, const MesureTexte& t, MiseEnPageBilan& page) {
    const int hT = t.hauteur;
    // With no legend, the zone starts half a text row below the margin. Otherwise it starts one
    // margin below the last legend line.
    if (!b.parSport || b.sports.isEmpty())
        return Marge + hT / 2;
    int x = Marge, y = Marge / 2;
    for (int s = 0; s < b.sports.size(); ++s) {
        const QString nom = b.sports[s];
        const int l = t.largeur(nom);
        if (x > Marge && x + Pastille + 4 + l > W - Marge) {
            x = Marge;
            y += hT + 2;
        }
        page.legende.push_back({QRect(x, y + (hT - Pastille) / 2, Pastille, Pastille),
                                QRect(x + Pastille + 4, y, l, hT), nom, CouleurSport(s)});
        x += Pastille + 4 + l + 12;
    }
    return y + hT + Marge;
}

// Rows from the zero line for a value in stored units (u of them to the
// shown unit).
int hauteurValeur(const MiseEnPageBilan& page, double u, double v) {
    // For example, 25 000 m with u = 1000 on a 50 km axis, in a zone 200 rows high, gives 100
    // rows.
    return int(std::lround(v / u / page.maximum * page.zone.height()));
}

// The value axis: its step and top value, its graduations, and the bars'
// zone between the legend (haut) and the axis line (base) right of their
// texts.
void placeAxe(const Bilan& b, const OptionsGraphiqueBilan& o, double u, int haut, int base, int W,
              const MesureTexte& t, MiseEnPageBilan& page) {
    int64_t plusGrand = 0;
    // The axis covers the largest whole-period sum, which is the height of a full stacked bar, not
    // that of a single segment.
    for (size_t p = 0; p < b.periodes.size(); ++p)
        plusGrand = std::max(plusGrand, ValeurMesure(b.periode(p), o.mesure));
    const Grandeur g = grandeur(o.mesure);
    const AxeValeurs axe =
        AxeGradue(double(plusGrand) / u, g == Grandeur::Nombre, SuffixeAffiche(g, o.nautique));
    page.pas = axe.pas;
    page.maximum = axe.maximum;
    int largeurTextes = 0;
    for (const QString& texte : axe.textes)
        largeurTextes = std::max(largeurTextes, t.largeur(texte));
    const int gauche = Marge + largeurTextes + 6;
    page.zone = QRect(gauche, haut, std::max(1, W - gauche - Marge - 2), std::max(1, base - haut));
    for (size_t k = 0; k < axe.textes.size(); ++k)
        page.graduations.push_back(
            {base - hauteurValeur(page, u, double(k) * page.pas * u), axe.textes[k]});
}

// The bars: period p takes the slot [x0, x1) of the zone's width.
void placeBarres(const Bilan& b, const OptionsGraphiqueBilan& o, double u, int base,
                 MiseEnPageBilan& page) {
    const QRect& z = page.zone;
    const int n = int(b.periodes.size());
    for (int p = 0; p < n; ++p) {
        // Slot edges come from integer division of p times the width, done in 64 bits, so the
        // slots tile the zone with no gap. For example, 100 pixels over 3 periods gives edges at
        // 0, 33, 66 and 100.
        const int x0 = z.left() + int(int64_t(p) * z.width() / n);
        const int x1 = z.left() + int(int64_t(p + 1) * z.width() / n);
        const int fente = std::max(1, x1 - x0);
        page.colonnes.push_back(QRect(x0, z.top(), fente, z.height()));
        // A fifth of the slot between bars, and no bar wider than 60 pixels.
        const int ecart = fente >= 4 ? std::max({1, fente / 5, fente - 60}) : 0;
        // A 100-pixel slot gives a gap of max(1, 20, 40) = 40 and a centred 60-pixel bar. A
        // 10-pixel slot gives a gap of 2 and an 8-pixel bar. Slots under 4 pixels get no gap.
        const int gaucheBarre = x0 + ecart / 2, largeur = std::max(1, fente - ecart);
        // Segments stack sport by sport, and each edge is rounded from the running total.
        // Neighbouring segments therefore share an edge, and the stack's top matches the rounded
        // total.
        int64_t cumul = 0;
        for (int s = 0; s < int(b.sommes[size_t(p)].size()); ++s) {
            const int64_t v = ValeurMesure(b.sommes[size_t(p)][size_t(s)], o.mesure);
            if (v == 0)
                continue;
            const int bas = base - hauteurValeur(page, u, double(cumul)),
                      sommet = base - hauteurValeur(page, u, double(cumul + v));
            cumul += v;
            // A segment that rounds to no rows is left out, so PointeSous finds no sport there.
            if (bas > sommet)
                page.segments.push_back({p, s, QRect(gaucheBarre, sommet, largeur, bas - sommet)});
        }
    }
}

// The periods' labels under the axis line: the smallest step at which they
// do not touch; the first period's at least.
void placeEtiquettes(const Bilan& b, int base, int W, const MesureTexte& t, MiseEnPageBilan& page) {
    const int n = int(b.periodes.size());
    if (n == 0)
        return;
    std::vector<QString> libelles;
    int large = 0;
    for (const QDate& d : b.periodes) {
        libelles.push_back(LibellePeriode(b.decoupage, d));
        large = std::max(large, t.largeur(libelles.back()));
    }
    const double fente = double(page.zone.width()) / n;
    const std::vector<int> pas = pasEtiquettes(b.decoupage);
    int k = pas.back();
    // k is the smallest step whose span holds the widest label plus eight pixels. With 6-pixel
    // week slots and a 40-pixel label, 8 times 6 = 48, which picks k = 8. If no step fits, the
    // largest one is kept.
    for (int essai : pas)
        if (essai * fente >= large + 8) {
            k = essai;
            break;
        }
    const auto place = [&](int p) {
        const QRect& c = page.colonnes[size_t(p)];
        const int l = t.largeur(libelles[size_t(p)]);
        // A label is centred under its column but kept at least one pixel inside the picture's
        // edges. The max keeps the bounds ordered when the label is wider than the picture.
        const int x = std::clamp(c.left() + c.width() / 2 - l / 2, 1, std::max(1, W - l - 1));
        page.etiquettes.push_back({p, QRect(x, base + 3, l, t.hauteur), libelles[size_t(p)]});
    };
    for (int p = 0; p < n; ++p)
        if (etiquetee(b.decoupage, b.periodes[size_t(p)], p, k))
            place(p);
    // When no period falls on a round date for the chosen step, for instance three years of which
    // none divides by k, the first period is labelled anyway.
    if (page.etiquettes.empty())
        place(0);
    ecarteEtiquettesQuiSeTouchent(page.etiquettes);
}
} // namespace

MiseEnPageBilan MiseEnPageGraphique(const Bilan& b, const OptionsGraphiqueBilan& o, QSize taille,
                                    const MesureTexte& t) {
    MiseEnPageBilan page;
    const int W = taille.width();
    const int base = taille.height() - t.hauteur - Marge; // the axis line, just under the bars
    const double u = UniteAffichee(grandeur(o.mesure), o.nautique);
    const int haut = placeLegende(b, W, t, page);
    placeAxe(b, o, u, haut, base, W, t, page);
    placeBarres(b, o, u, base, page);
    placeEtiquettes(b, base, W, t, page);
    return page;
}

void DessineGraphique(QImage& s, const Bilan& b, const OptionsGraphiqueBilan&,
                      const MiseEnPageBilan& page, const QFont& police) {
    const QSize taille = s.deviceIndependentSize().toSize();
    const int W = taille.width(), H = taille.height();
    FillBox(s, 0, 0, W, H, Blanc);
    const QRect& z = page.zone;
    const int base = z.bottom() + 1;
    GradientRect(s, z.left(), z.top(), z.width(), z.height(), FondGauche, FondDroite, false);
    for (const GraduationBilan& g : page.graduations) {
        if (g.y < base)
            DrawLine(s, z.left(), g.y, z.right() + 1, g.y, Trait);
        DrawLabel(s, police, g.texte, 2, g.y - 10, z.left() - 8, 20,
                  TexteFlags::Droite | TexteFlags::CentreVertical | TexteFlags::LigneSimple, Noir);
    }
    for (const SegmentBilan& seg : page.segments) {
        const QRect& r = seg.rect;
        // Bars split by sport take each sport's flat colour, while a single total bar takes the
        // totals band's gradient.
        if (b.parSport)
            FillBox(s, r.x(), r.y(), r.width(), r.height(), CouleurSport(seg.sport));
        else
            GradientRect(s, r.x(), r.y(), r.width(), r.height(), TotalHaut, TotalBas, true);
    }
    DrawLine(s, z.left() - 1, z.top(), z.left() - 1, base + 1, Contour);
    DrawLine(s, z.left() - 1, base, z.right() + 2, base, Contour);
    for (const EtiquetteBilan& e : page.etiquettes) {
        const QRect& c = page.colonnes[size_t(e.periode)];
        // The tick goes under the middle of the column rather than under the label, which may have
        // been pushed in from an edge.
        DrawLine(s, c.left() + c.width() / 2, base, c.left() + c.width() / 2, base + 3, Contour);
        DrawLabel(s, police, e.texte, e.rect.x(), e.rect.y(), e.rect.width() + 2, e.rect.height(),
                  TexteFlags::Gauche | TexteFlags::CentreVertical | TexteFlags::LigneSimple, Noir);
    }
    for (const LegendeBilan& l : page.legende) {
        FillBox(s, l.pastille.x(), l.pastille.y(), l.pastille.width(), l.pastille.height(),
                l.couleur);
        DrawLabel(s, police, l.texte, l.rect.x(), l.rect.y(), l.rect.width() + 2, l.rect.height(),
                  TexteFlags::Gauche | TexteFlags::CentreVertical | TexteFlags::LigneSimple, Noir);
    }
    if (b.periodes.empty())
        DrawLabel(s, police, QStringLiteral("Aucune performance dans la liste"), z.left(), z.top(),
                  z.width(), z.height(), TexteFlags::CentreComplet, Noir);
    DrawOctagone(s, 0, 0, W, H, Contour);
}

QImage ImageGraphique(const Bilan& b, const OptionsGraphiqueBilan& o, QSize taille, double ratio) {
    const int k = std::max(1, int(std::lround(ratio)));
    QImage image(taille * k, QImage::Format_RGB32);
    image.setDevicePixelRatio(k);
    const QFont police = PoliceControles();
    DessineGraphique(image, b, o, MiseEnPageGraphique(b, o, taille, MesurePolice(police)), police);
    return image;
}

std::optional<PointeBilan> PointeSous(const MiseEnPageBilan& page, QPoint pos) {
    // Columns do not overlap, so the first one that holds the point is the hovered period. The
    // sport stays -1 when the point is beside the bar or above it.
    for (size_t p = 0; p < page.colonnes.size(); ++p) {
        if (!page.colonnes[p].contains(pos))
            continue;
        PointeBilan pointe{int(p), -1};
        for (const SegmentBilan& s : page.segments)
            if (s.periode == int(p) && s.rect.contains(pos))
                pointe.sport = s.sport;
        return pointe;
    }
    return std::nullopt;
}

QString TexteMesure(MesureBilan mesure, int64_t v, bool nautique) {
    using namespace FormatGrille;
    CumulColonne c;
    // The value goes through the lists' total formatter as a sum over one row, so the hover text
    // uses the same units and format as the lists' totals.
    c.somme = double(v);
    c.nombre = 1;
    switch (mesure) {
    case MesureBilan::Distance:
        return TexteTotal(nautique ? DistanceMille : Distance, c);
    case MesureBilan::Temps:
        return TexteTotal(Duree, c);
    case MesureBilan::Calories:
        return TexteTotal(Calories, c);
    case MesureBilan::Sorties:
        // One outing, or none, takes the singular, as in French.
        return QString::number(v) +
               (v > 1 ? QStringLiteral(" sorties") : QStringLiteral(" sortie"));
    }
    return {};
}

QString TexteSurvol(const Bilan& b, const OptionsGraphiqueBilan& o, const PointeBilan& pointe) {
    // A period outside the Bilan gives an empty text. A sport is named only when the bars are
    // split by sport and its index is valid; otherwise the period's whole sum is shown.
    if (pointe.periode < 0 || size_t(pointe.periode) >= b.periodes.size())
        return {};
    const size_t p = size_t(pointe.periode);
    QString texte = LibellePeriode(b.decoupage, b.periodes[p]);
    SommeBilan somme = b.periode(p);
    if (b.parSport && pointe.sport >= 0 && pointe.sport < b.sports.size()) {
        texte += QStringLiteral(" - ") + b.sports[pointe.sport];
        somme = b.sommes[p][size_t(pointe.sport)];
    }
    return texte + QStringLiteral(" : ") +
           TexteMesure(o.mesure, ValeurMesure(somme, o.mesure), o.nautique);
}
