#pragma once
// The picture of the « Calendrier »: one month as a grid of weeks, Monday
// first, the ISO week numbers in the left column, each day's outings as small
// marks in their type's colour with their distance, and each week's totals
// on the right. The layout is arithmetic on the weeks and the text sizes it
// is given, so that a click can be traced back to its outing.
#include "browser/bilan_graphique.h"
#include "listing/calendrier.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

struct MarqueCalendrier {
    size_t sortie = 0; // index in the outings given
    QRect pastille;
    QRect rect;    // the whole mark, swatch and text: where a click takes it
    QString texte; // its distance, « 12,3 km »
    QRgb couleur = 0;
};

struct CaseCalendrier {
    QRect rect;
    QString numero; // the day of the month
    bool duMois = false;
};

struct MiseEnPageCalendrier {
    QRect titre;
    QString texteTitre;                   // « décembre 2024 »
    std::vector<EtiquetteBilan> entetes;  // « Sem. », « lun. » … « dim. », « Total »
    std::vector<EtiquetteBilan> semaines; // « S49 », periode = the week's line
    std::vector<CaseCalendrier> cases;    // 7 per week
    std::vector<MarqueCalendrier> marques;
    std::vector<EtiquetteBilan> totaux; // one per week, its lines joined by "\n"
};

MiseEnPageCalendrier MiseEnPageMois(const std::vector<SemaineCalendrier>& semaines,
                                    const std::vector<SortieRecord>& sorties, int annee, int mois,
                                    bool nautique, QSize taille, const MesureTexte& texte);

// The outing of the mark under the point, if any.
std::optional<size_t> SortieSous(const MiseEnPageCalendrier& page, QPoint point);

// Draws the month laid out on the whole surface (its logical size).
void DessineCalendrier(QImage& surface, const MiseEnPageCalendrier& page, const QFont& police);
// The month's picture in the controls' font.
QImage ImageCalendrier(const std::vector<SortieRecord>& sorties, int annee, int mois, bool nautique,
                       QSize taille, double ratio = 1);
