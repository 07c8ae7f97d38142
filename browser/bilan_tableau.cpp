/*
 * Builds the Bilan's table in a GxGrid and the same table as CSV text. AjouteColonnesBilan sets
 * the columns' formats, sort modes and widths, CellulesBilan gives each line's raw figures, and
 * TextesTotalBilan gives the totals line already formatted. RemplitTableauBilan feeds all three to
 * a live grid. TexteCsvBilan uses a bare GrilleDonnees with default widths and passes each cell
 * through its column's format itself.
 */
#include "browser/bilan_tableau.h"

#include "browser/gx_grid.h"
#include "listing/grid_data.h"
#include "listing/grid_format.h"

namespace {
constexpr int Gauche = 0x40024;
constexpr int Centre = 0x40025;
// What the columns leave at the right: the grid's vertical scroll bar,
// where the totals band ends.
constexpr int MargeDroite = 20;

// The band's text of a sum: nothing when nothing was summed, as in the main
// list (whose sums skip the zeros and the empty cells).
QString totalBande(int format, int64_t somme) {
    // A non-zero sum counts as one summed cell and a zero sum as none, which is what lets
    // TexteTotal leave the band empty.
    CumulColonne c;
    c.somme = double(somme);
    c.nombre = somme != 0 ? 1 : 0;
    return TexteTotal(format, c);
}

QString vitesse(const SommeBilan& s) {
    // A line with no time gets an empty speed cell instead of a speed computed from a zero time.
    return s.temps > 0 ? TexteNeutre(s.vitesseMoyenne()) : QString();
}
} // namespace

void AjouteColonnesBilan(GrilleDonnees& g, bool parSport, bool nautique, int largeur) {
    using namespace FormatGrille;
    struct Def {
        const char* caption;
        int alignement, largeur, format;
    };
    const Def defs[ColonneBilan::Nombre] = {
        {"Période", Gauche, 100, Texte},
        {"Sport", Gauche, 110, Texte},
        {"Sorties", Centre, 60, Texte},
        {"Temps", Centre, 90, Duree},
        {"Distance", Centre, 90, nautique ? DistanceMille : Distance},
        {"Vitesse moyenne", Centre, 110, nautique ? VitesseNoeudKmh : VitesseKmh},
        {"Calories", Centre, 80, FormatGrille::Calories},
    };
    int somme = 0, derniere = 0;
    for (int i = 0; i < ColonneBilan::Nombre; ++i) {
        clsColumns& c = g.AddColumn(i);
        c.Caption = QString::fromUtf8(defs[i].caption);
        c.Alignement = defs[i].alignement;
        c.Format = defs[i].format;
        c.setWidth(defs[i].largeur);
        c.Visible = i != ColonneBilan::Sport || parSport;
        // Periods sort in time, figures as numbers.
        c.Tri = i == ColonneBilan::Periode ? TriEnMemoire::ParOrdreAjout
                : i == ColonneBilan::Sport ? TriEnMemoire::ParTexte
                                           : TriEnMemoire::ParNombre;
        if (c.Visible) {
            somme += c.Width;
            derniere = i;
        }
    }
    const int place = largeur - MargeDroite;
    // Without a width (0, as for the CSV), or when the space is no wider than the default widths,
    // the default widths stay.
    if (place <= somme)
        return;
    int pris = 0;
    for (int i = 0; i < ColonneBilan::Nombre; ++i) {
        clsColumns& c = g.Columns(i);
        if (!c.Visible)
            continue;
        // Each shown column scales by place/somme, and the last shown one takes what the
        // truncation left, so their sum is exactly place. Not by sport, the shown columns sum to
        // 530; with width 1080, place is 1060, the first five become 200, 120, 180, 180 and 220,
        // and Calories gets 1060 - 900 = 160.
        c.setWidth(i == derniere ? place - pris : c.Width * place / somme);
        pris += c.Width;
    }
}

QStringList CellulesBilan(const Bilan& b, const LigneTableauBilan& l) {
    const SommeBilan& s = l.somme;
    // Figures stay raw (tenths of a second, metres, kcal) for the column formats to display; a
    // line whose sport is negative or outside the sports list gets an empty Sport cell.
    return {LibellePeriode(b.decoupage, b.periodes[l.periode]),
            l.sport >= 0 ? b.sports.value(l.sport) : QString(),
            QString::number(s.sorties),
            QString::number(s.temps),
            QString::number(s.distance),
            vitesse(s),
            QString::number(s.kcal)};
}

QStringList TextesTotalBilan(const Bilan& b, bool nautique) {
    using namespace FormatGrille;
    const SommeBilan& t = b.total;
    // Unlike the lines' cells, these texts are already display texts.
    return {QStringLiteral("Total"),
            QString(),
            QString::number(t.sorties),
            totalBande(Duree, t.temps),
            totalBande(nautique ? DistanceMille : Distance, t.distance),
            TexteAffiche(nautique ? VitesseNoeudKmh : VitesseKmh, vitesse(t)),
            totalBande(Calories, t.kcal)};
}

void RemplitTableauBilan(GxGrid& grille, const Bilan& b, bool nautique) {
    grille.RazColumn();
    grille.RazRow();
    AjouteColonnesBilan(grille.donnees(), b.parSport, nautique, grille.width());
    for (const LigneTableauBilan& l : LignesTableau(b))
        grille.AddItem(CellulesBilan(b, l));
    grille.donnees().setTextesTotal(TextesTotalBilan(b, nautique));
    grille.setTotal(true);
    grille.RefreshGrid();
}

namespace {
QString champCsv(const QString& t) {
    if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) &&
        !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')))
        return t;
    // A field holding ';', a quote or a line break is quoted and its quotes doubled: a"b becomes
    // "a""b".
    return QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}
} // namespace

QString TexteCsvBilan(const Bilan& b, bool nautique) {
    GrilleDonnees g;
    AjouteColonnesBilan(g, b.parSport, nautique);
    const auto ligne = [&](const QStringList& textes) {
        QStringList champs;
        for (int c = 0; c < g.NombreColonne(); ++c)
            if (g.Columns(c).Visible)
                champs << champCsv(textes.value(c));
        return champs.join(QLatin1Char(';')) + QLatin1String("\r\n");
    };
    QStringList entete;
    // The header takes every caption, but ligne keeps only the shown columns, so Sport drops out
    // when the Bilan is not by sport.
    for (int c = 0; c < g.NombreColonne(); ++c)
        entete << g.Columns(c).Caption;
    QString texte = ligne(entete);
    for (const LigneTableauBilan& l : LignesTableau(b)) {
        QStringList cellules = CellulesBilan(b, l);
        for (int c = 0; c < cellules.size(); ++c)
            cellules[c] = TexteAffiche(g.Columns(c).Format, cellules[c]);
        texte += ligne(cellules);
    }
    return texte + ligne(TextesTotalBilan(b, nautique));
}
