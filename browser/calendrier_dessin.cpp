/*
 * Lays out and draws one month of outings. MiseEnPageMois turns the weeks and text sizes into
 * rectangles: a title row, a header row, then one row per week, with a week column, seven day
 * columns and a totals column. DessineCalendrier paints that layout on a surface of the same
 * logical size. SortieSous maps a point back to an outing through the same marks, and
 * ImageCalendrier chains calendar, layout and drawing into a picture.
 */
#include "browser/calendrier_dessin.h"

#include "browser/axe_valeurs.h"
#include "browser/couleurs_grille.h"
#include "controls/graphics.h"
#include "listing/grid_format.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
using namespace CouleursGrille;
using namespace AspectGraphique;
// A mark's swatch, smaller than a legend's.
constexpr int PastilleMarque = 8;

QString distance(int64_t metres, bool nautique) {
    using namespace FormatGrille;
    return TexteAffiche(nautique ? DistanceMille : Distance, QString::number(metres));
}
} // namespace

MiseEnPageCalendrier MiseEnPageMois(const std::vector<SemaineCalendrier>& semaines,
                                    const std::vector<SortieRecord>& sorties, int annee, int mois,
                                    bool nautique, QSize taille, const MesureTexte& t) {
    MiseEnPageCalendrier page;
    const int W = taille.width(), H = taille.height(), hT = t.hauteur;
    const QLocale fr(QLocale::French);
    page.texteTitre =
        fr.monthName(mois, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(annee);
    page.titre = QRect(Marge, Marge, W - 2 * Marge, hT);

    // Columns: the week number, seven days, the totals.
    const int largeurSemaine = t.largeur(QStringLiteral("S53")) + 2 * Marge;
    // The totals column is as wide as the wider of a sample duration and a sample distance, plus a
    // margin on each side.
    const int largeurTotal = std::max(t.largeur(QStringLiteral("00:00:00 0'")),
                                      t.largeur(QStringLiteral("9 999,9 km"))) +
                             2 * Marge;
    const int gauche = Marge + largeurSemaine;
    // Days share what the week and totals columns leave, divided by 7 and truncated, but never
    // drop under 20 pixels, even if the grid then passes the right edge.
    const int largeurJour = std::max(20, (W - 2 * Marge - largeurSemaine - largeurTotal) / 7);
    const int droite = gauche + 7 * largeurJour;
    const int hautEntetes = page.titre.bottom() + 1 + Marge;
    const int haut = hautEntetes + hT + 4;
    // n is at least 1 so an empty week list does not divide by zero. Each week row gets an equal
    // share of the height below the headers, at least a text line plus 4: with 5 weeks and 400
    // pixels left, each gets 80.
    const int n = std::max(1, int(semaines.size()));
    const int hauteurSemaine = std::max(hT + 4, (H - Marge - haut) / n);

    const auto entete = [&](int x, int l, const QString& texte) {
        // Here periode is the header's place: 0 for « Sem. », 1 to 7 for the days (Monday first),
        // and 8 for « Total ».
        page.entetes.push_back({int(page.entetes.size()), QRect(x, hautEntetes, l, hT), texte});
    };
    entete(Marge, largeurSemaine, QStringLiteral("Sem."));
    for (int j = 1; j <= 7; ++j)
        entete(gauche + (j - 1) * largeurJour, largeurJour, fr.dayName(j, QLocale::ShortFormat));
    entete(droite, largeurTotal, QStringLiteral("Total"));

    for (size_t w = 0; w < semaines.size(); ++w) {
        const SemaineCalendrier& s = semaines[w];
        const int y = haut + int(w) * hauteurSemaine;
        // Week numbers are padded to two digits: week 5 reads « S05 ».
        page.semaines.push_back({int(w), QRect(Marge, y, largeurSemaine, hauteurSemaine),
                                 QStringLiteral("S%1").arg(s.numero, 2, 10, QLatin1Char('0'))});
        for (int j = 0; j < 7; ++j) {
            const JourCalendrier& jour = s.jours[size_t(j)];
            const QRect c(gauche + j * largeurJour, y, largeurJour, hauteurSemaine);
            page.cases.push_back({c, QString::number(jour.jour.day()), jour.duMois});
            // The marks under the day's number, as many as the case holds.
            int ym = y + hT + 2;
            for (size_t i : jour.sorties) {
                // Marks stop once the next would pass the case's bottom, and the rest are not laid
                // out. With hT 13 and an 80-pixel row, marks start 15 pixels down and five fit, at
                // 15, 28, 41, 54 and 67, since 67 + 13 = 80 does not pass the row.
                if (ym + hT > y + hauteurSemaine)
                    break;
                const SortieRecord& so = sorties[i];
                const QString texte = distance(so.distance, nautique);
                const QRect marque(c.left() + 3, ym, c.width() - 6, hT);
                // The swatch sits at the mark's left, centred in its text line: with hT 13 it
                // starts 2 pixels down; the whole rect is what SortieSous tests.
                page.marques.push_back({i,
                                        QRect(marque.left(), ym + (hT - PastilleMarque) / 2,
                                              PastilleMarque, PastilleMarque),
                                        marque, texte, CouleurDepuisLong(so.couleur)});
                ym += hT;
            }
        }
        // A week without outings has an empty total. Otherwise it has three lines: the count (with
        // a plural s above one), the distance, then the duration.
        const QString total =
            s.total.sorties == 0
                ? QString()
                : QStringLiteral("%1 sortie%2\n%3\n%4")
                      .arg(s.total.sorties)
                      .arg(s.total.sorties > 1 ? QStringLiteral("s") : QString())
                      .arg(distance(s.total.distance, nautique),
                           TexteAffiche(FormatGrille::Duree, QString::number(s.total.temps)));
        page.totaux.push_back({int(w), QRect(droite, y, largeurTotal, hauteurSemaine), total});
    }
    return page;
}

std::optional<size_t> SortieSous(const MiseEnPageCalendrier& page, QPoint point) {
    // The first mark containing the point wins; a point on a case but off its marks gives nothing.
    for (const MarqueCalendrier& m : page.marques)
        if (m.rect.contains(point))
            return m.sortie;
    return std::nullopt;
}

void DessineCalendrier(QImage& s, const MiseEnPageCalendrier& page, const QFont& police) {
    // The layout was built on the logical size, so the drawing takes the same size from the
    // image's device-independent size.
    const QSize taille = s.deviceIndependentSize().toSize();
    const int W = taille.width(), H = taille.height();
    FillBox(s, 0, 0, W, H, Blanc);
    const auto texte = [&](const QRect& r, const QString& t, int flags, QRgb couleur) {
        DrawLabel(s, police, t, r.x(), r.y(), r.width(), r.height(), flags, couleur);
    };
    texte(page.titre, page.texteTitre, TexteFlags::CentreComplet, Noir);
    for (const EtiquetteBilan& e : page.entetes)
        texte(e.rect, e.texte, TexteFlags::CentreComplet, Noir);
    for (const CaseCalendrier& c : page.cases) {
        // Only the month's days get the gradient, and each case draws just its top and left lines;
        // the grid's right and bottom edges are drawn once, after the cases.
        if (c.duMois)
            GradientRect(s, c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height(), FondGauche,
                         FondDroite, false);
        DrawLine(s, c.rect.left(), c.rect.top(), c.rect.right() + 1, c.rect.top(), Trait);
        DrawLine(s, c.rect.left(), c.rect.top(), c.rect.left(), c.rect.bottom() + 1, Trait);
        texte(QRect(c.rect.x() + 3, c.rect.y() + 1, c.rect.width() - 6, 14), c.numero,
              TexteFlags::Gauche | TexteFlags::LigneSimple, c.duMois ? Noir : kGrisTexte);
    }
    // The grid's right and bottom edges.
    if (!page.cases.empty()) {
        // The first and last cases are the grid's opposite corners, so their union spans the whole
        // grid.
        const QRect bord = page.cases.front().rect.united(page.cases.back().rect);
        DrawLine(s, bord.right() + 1, bord.top(), bord.right() + 1, bord.bottom() + 2, Trait);
        DrawLine(s, bord.left(), bord.bottom() + 1, bord.right() + 1, bord.bottom() + 1, Trait);
    }
    for (const EtiquetteBilan& e : page.semaines)
        texte(e.rect, e.texte, TexteFlags::CentreComplet, Contour);
    for (const MarqueCalendrier& m : page.marques) {
        FillBox(s, m.pastille.x(), m.pastille.y(), m.pastille.width(), m.pastille.height(),
                m.couleur);
        texte(QRect(m.pastille.right() + 4, m.rect.y(), m.rect.width() - PastilleMarque - 4,
                    m.rect.height()),
              m.texte, TexteFlags::Gauche | TexteFlags::CentreVertical | TexteFlags::LigneSimple,
              Noir);
    }
    for (const EtiquetteBilan& e : page.totaux)
        texte(e.rect.adjusted(4, 2, -2, 0), e.texte, TexteFlags::Gauche, Noir);
    DrawOctagone(s, 0, 0, W, H, Contour);
}

QImage ImageCalendrier(const std::vector<SortieRecord>& sorties, int annee, int mois, bool nautique,
                       QSize taille, double ratio) {
    // The pixel ratio is rounded to a whole factor of at least 1: 1.5 gives 2 and 0.4 gives 1. The
    // image is that many times larger but is drawn in logical coordinates.
    const int k = std::max(1, int(std::lround(ratio)));
    QImage s(taille * k, QImage::Format_RGB32);
    s.setDevicePixelRatio(k);
    const QFont police = PoliceControles();
    DessineCalendrier(s,
                      MiseEnPageMois(CalculeCalendrier(sorties, annee, mois), sorties, annee, mois,
                                     nautique, taille, MesurePolice(police)),
                      police);
    return s;
}
