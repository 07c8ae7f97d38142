#pragma once
// The columns of the main performance list: one per field of the main
// statement (RequetePrincipale), with caption, alignment, width, format,
// filter and visibility, which follow the user's grid options.
#include "common/settings.h"

#include <QString>

#include <vector>

class GrilleDonnees;

struct ColonneListe {
    const char* champ;
    QString caption;
    int alignement = 0x40025;
    int largeur = 0; // 0: shared place width, or none for a hidden column
    int format = 0;
    bool filtre = false;
    bool visible = false;
};

// The 19 columns for these settings (formats nautical with UniteNautique,
// visibility by GrilleType, GrillePedalage and GrilleCardio).
std::vector<ColonneListe> ColonnesListePrincipale(const Reglages& r);

// Width of each of the three place columns in a grid that wide.
int LargeurColonneLieu(const Reglages& r, int largeurGrille);

// Adds the 19 columns to an empty grid: the place columns get
// LargeurColonneLieu. The track and waypoint texts (columns 12 and 13) are
// deferred: read them with GxGrid::TexteCellule.
void AjouteColonnesListePrincipale(GrilleDonnees& grille, const Reglages& r, int largeurGrille);

// The column of a grid that holds that database field (P_SPORT, K_DATE_PERF…),
// case-blind; -1 when none does.
int ColonneDuChamp(const GrilleDonnees& grille, const char* champ);

// The column that holds the colour of a row's text (the type's colour).
constexpr int ColonneCouleurListe = 5;
