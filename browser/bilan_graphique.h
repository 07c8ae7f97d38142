#pragma once
// The chart of the "Bilan": one bar per period over the whole span (empty
// periods at zero), stacked by sport with a legend when the Bilan is by sport,
// a graduated value axis in the units the grid shows, and the periods' labels.
//
// The layout is pure arithmetic on the Bilan and the text sizes it is given,
// so that its pixels are known without a font; the drawing composes it on a
// QImage with the program's primitives, colours and font.
#include "listing/bilan_sommes.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct OptionsGraphiqueBilan {
    MesureBilan mesure = MesureBilan::Distance;
    bool nautique = false; // distances in nautical miles ("UniteNautique")
};

// The sizes of texts as the layout needs them.
struct MesureTexte {
    std::function<int(const QString&)> largeur;
    int hauteur = 13;
};
// Text sizes of a font.
MesureTexte MesurePolice(const QFont& font);

struct SegmentBilan {
    int periode = 0;
    int sport = 0; // index in Bilan::sports (0 when not by sport)
    QRect rect;
};
struct GraduationBilan {
    int y = 0; // the row of the grid line
    QString texte;
};
struct EtiquetteBilan {
    int periode = 0;
    QRect rect;
    QString texte;
};
struct LegendeBilan {
    QRect pastille;
    QRect rect;
    QString texte;
    QRgb couleur = 0;
};

struct MiseEnPageBilan {
    // The bars' area: a bar's last row is the zone's bottom row, and the value
    // axis's top value (`maximum`) reaches its top row + 1 (the full height).
    QRect zone;
    double maximum = 1; // in the shown unit (km, mille, h, sorties, kcal)
    double pas = 1;     // between two graduations, in the same unit
    // The slot of each period, the zone's full height: where the pointer
    // points at that period.
    std::vector<QRect> colonnes;
    // The bars' pieces, bottom first within a period; none for a zero value.
    std::vector<SegmentBilan> segments;
    std::vector<GraduationBilan> graduations;
    std::vector<EtiquetteBilan> etiquettes;
    std::vector<LegendeBilan> legende;
};

MiseEnPageBilan MiseEnPageGraphique(const Bilan& bilan, const OptionsGraphiqueBilan& options,
                                    QSize taille, const MesureTexte& texte);

// A sport's colour: the type palette's colours in a fixed order.
QRgb CouleurSport(int sport);

// Draws the chart on the whole surface (its logical size).
void DessineGraphique(QImage& surface, const Bilan& bilan, const OptionsGraphiqueBilan& options,
                      const MiseEnPageBilan& page, const QFont& police);
// The chart in a picture of that size, in the controls' font.
QImage ImageGraphique(const Bilan& bilan, const OptionsGraphiqueBilan& options, QSize taille,
                      double ratio = 1);

// What the pointer points at: the period, and the sport of the piece under
// it (-1 above the bar or when not by sport); nothing outside the slots.
struct PointeBilan {
    int periode = 0;
    int sport = -1;
};
std::optional<PointeBilan> PointeSous(const MiseEnPageBilan& page, QPoint pos);

// A value of the measure as the grid shows it: « 12,5 km », « 1,00 mille »,
// « 01:02:03 4' », « 3 sorties », « 750 kcal ».
QString TexteMesure(MesureBilan mesure, int64_t valeur, bool nautique);
// The status line's text for what the pointer points at:
// « mars 2024 : 123,4 km », « mars 2024 - Vélo : 40 km ».
QString TexteSurvol(const Bilan& bilan, const OptionsGraphiqueBilan& options,
                    const PointeBilan& pointe);
