#pragma once
// The picture of « Année contre année »: one curve per year of the distance
// (or time, or climb) summed day by day from the 1st of January, the current
// year drawn thicker, the months along the bottom, a graduated value axis in
// the units the lists show, and a legend with each year's total.
//
// The layout is arithmetic on the curves and the text sizes it is given; the
// drawing composes it on a QImage in the program's colours and font, with
// smooth lines so that it stays sharp at a device ratio of 2.
#include "browser/bilan_graphique.h"
#include "listing/calendrier.h"

#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <vector>

struct OptionsAnneeContreAnnee {
    MesureCumul mesure = MesureCumul::Distance;
    bool nautique = false; // distances in nautical miles
    int anneeCourante = 0; // the year drawn thicker (none for 0)
};

struct LegendeAnnee {
    QRect pastille;
    QRect rect;
    QString texte; // « 2024 : 1 234,5 km »
    QRgb couleur = 0;
};

struct MiseEnPageAnnees {
    QRect zone;                     // the curves' area
    double maximum = 1;             // the top of the value axis, in the shown unit
    std::vector<QPolygonF> courbes; // one per curve, a point per day
    std::vector<GraduationBilan> graduations;
    std::vector<EtiquetteBilan> mois; // the months' labels (periode: 0 to 11)
    std::vector<LegendeAnnee> legende;
};

MiseEnPageAnnees MiseEnPageAnneeContreAnnee(const std::vector<CourbeAnnee>& courbes,
                                            const OptionsAnneeContreAnnee& options, QSize taille,
                                            const MesureTexte& texte);

// Draws the curves laid out on the whole surface (its logical size).
void DessineAnneeContreAnnee(QImage& surface, const std::vector<CourbeAnnee>& courbes,
                             const OptionsAnneeContreAnnee& options, const MiseEnPageAnnees& page,
                             const QFont& police);
// The picture of that size in the controls' font.
QImage ImageAnneeContreAnnee(const std::vector<CourbeAnnee>& courbes,
                             const OptionsAnneeContreAnnee& options, QSize taille,
                             double ratio = 1);
