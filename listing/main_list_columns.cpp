/*
 * Describes the 19 columns of the main list as a table and puts them into a GrilleDonnees.
 * ColonnesListePrincipale picks formats and visibility from the settings. LargeurColonneLieu
 * shares the remaining width among the three place columns. AjouteColonnesListePrincipale copies
 * each entry into the column of the same index, so the table's order fixes the indices that other
 * code relies on, such as 5 for the colour and 12 and 13 for deferred texts.
 */
#include "listing/main_list_columns.h"

#include "listing/grid_data.h"
#include "listing/grid_format.h"

namespace {
constexpr int Gauche = 0x40024;
constexpr int Centre = 0x40025;
} // namespace

std::vector<ColonneListe> ColonnesListePrincipale(const Reglages& r) {
    using namespace FormatGrille;
    const bool n = r.UniteNautique;
    // The order here is the column index order; hidden columns carry no caption and no width.
    return {
        {"K_PRIMAIRE", {}, Centre, 0, Texte, false, false},
        {"P_SPORT", QStringLiteral("Sport"), Gauche, 0, Texte, true, true},
        {"L_LIEU", QStringLiteral("Lieu"), Gauche, 0, Texte, true, true},
        {"S_LIEU", QStringLiteral("Sous-Lieu"), Gauche, 0, Texte, true, true},
        {"T_TYPE", QStringLiteral("Type"), Gauche, 70, Texte, true, r.GrilleType},
        {"T_COULEUR", {}, Centre, 0, Texte, false, false},
        {"K_DATE_PERF", QStringLiteral("Date"), Centre, 105, Date, true, true},
        {"K_TEMPS", QStringLiteral("Temps"), Centre, 70, Duree, true, true},
        {"K_DISTANCE", QStringLiteral("Distance"), Centre, 75, n ? DistanceMille : Distance, true,
         true},
        {"K_VITMOY", QStringLiteral("Vit.Moy"), Centre, 70, n ? VitesseNoeudKmh : VitesseKmh, true,
         true},
        {"K_VITMAX", QStringLiteral("Vit.Max"), Centre, 70,
         n ? VitesseNoeudCentiemes : VitesseCentiemes, true, true},
        {"K_COMMENT", {}, Centre, 0, Texte, false, false},
        {"K_GPS", {}, Centre, 0, Texte, false, false},
        {"K_WAYPOINT", {}, Centre, 0, Texte, false, false},
        {"K_CADMOY", QStringLiteral("Cd.Moy"), Centre, 70, Cadence, true, r.GrillePedalage},
        {"K_CADMAX", QStringLiteral("Cd.Max"), Centre, 70, Cadence, true, r.GrillePedalage},
        {"K_FCMOY", QStringLiteral("FC.Moy"), Centre, 70, Cardio, true, r.GrilleCardio},
        {"K_FCMAX", QStringLiteral("FC.Max"), Centre, 70, Cardio, true, r.GrilleCardio},
        {"K_KCAL", QStringLiteral("Calories"), Centre, 70, Calories, true, r.GrilleCardio},
    };
}

int LargeurColonneLieu(const Reglages& r, int largeurGrille) {
    // The fixed width is the sum of the other visible columns: date 105, distance 75 and three
    // columns of 70 make 390; the type column adds 70, the three cardio columns 210 and the two
    // cadence columns 140.
    int fixe = r.GrilleType ? 460 : 390;
    if (r.GrilleCardio)
        fixe += 210;
    if (r.GrillePedalage)
        fixe += 140;
    // When there is no room for three columns of 81, each place column keeps 81. Otherwise the
    // rest, after 60 more is held back, is split in three: a 1000-wide grid with no options gives
    // (1000 − 390 − 60) / 3 = 183.
    if (fixe + 243 > largeurGrille)
        return 81;
    return (largeurGrille - fixe - 60) / 3;
}

void AjouteColonnesListePrincipale(GrilleDonnees& g, const Reglages& r, int largeurGrille) {
    const std::vector<ColonneListe> table = ColonnesListePrincipale(r);
    const int lieu = LargeurColonneLieu(r, largeurGrille);
    for (int i = 0; i < int(table.size()); ++i) {
        const ColonneListe& d = table[size_t(i)];
        clsColumns& c = g.AddColumn(i);
        c.Caption = d.caption;
        c.TableColonne = QLatin1String(d.champ);
        c.Alignement = d.alignement;
        c.Format = d.format;
        c.Filtered = d.filtre;
        c.Visible = d.visible;
        // The track and waypoint texts are read when a row is shown.
        c.Differee = i == 12 || i == 13;
        // Hidden columns get no width; columns 1 to 3 (sport, place, sub-place) share the computed
        // place width.
        if (d.visible)
            c.setWidth(i >= 1 && i <= 3 ? lieu : d.largeur);
    }
}

int ColonneDuChamp(const GrilleDonnees& g, const char* champ) {
    // Linear search that returns the first match.
    for (int c = 0; c < g.NombreColonne(); ++c)
        if (g.Columns(c).TableColonne.compare(QLatin1String(champ), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}
