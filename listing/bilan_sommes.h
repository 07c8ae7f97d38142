#pragma once
// The sums of the "Bilan" over the rows a main-list grid holds (so with the
// list's filters applied): per period, and per sport when asked, over the
// whole span of the rows' dates, empty periods at zero.
//
// The figures are the stored ones, read from the rows' cells: K_TEMPS in
// tenths of a second, K_DISTANCE in metres, K_KCAL in kilocalories; an empty
// (NULL) figure counts 0. Periods come from the stored day of K_DATE_PERF.
#include "common/bilan_periodes.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class GrilleDonnees;

struct SommeBilan {
    int sorties = 0;
    int64_t temps = 0;    // tenths of a second
    int64_t distance = 0; // metres
    int64_t kcal = 0;
    void ajoute(const SommeBilan& autre);
    // km/h: the distance over the time of the rows summed; 0 without time.
    double vitesseMoyenne() const;
};

// What the chart measures.
enum class MesureBilan { Distance, Temps, Sorties, Calories };
// The measure of a sum in its stored unit (metres, tenths, count, kcal).
int64_t ValeurMesure(const SommeBilan& somme, MesureBilan mesure);

struct Bilan {
    PeriodeBilan decoupage = PeriodeBilan::Mois;
    bool parSport = false;
    // The first day of every period from the first row's to the last row's.
    std::vector<QDate> periodes;
    // With parSport the sports of the rows in French alphabetical order; otherwise
    // one empty name standing for every sport.
    QStringList sports;
    // sommes[period][sport].
    std::vector<std::vector<SommeBilan>> sommes;
    // Every row, dated or not: what the main list's totals band sums.
    SommeBilan total;
    // Rows whose date cannot be read: counted in the total only.
    int sansDate = 0;

    // A period's sum over its sports.
    SommeBilan periode(size_t p) const;
};

// The Bilan of the grid's rows (the main list's columns, found by their
// field names: P_SPORT, K_DATE_PERF, K_TEMPS, K_DISTANCE, K_KCAL).
Bilan CalculeBilan(const GrilleDonnees& lignes, PeriodeBilan decoupage, bool parSport);

// The table's lines: one per period; with parSport one per period and sport
// that has outings in it, and a line without a sport for a period that has
// none.
struct LigneTableauBilan {
    size_t periode = 0;
    int sport = -1; // index in Bilan::sports, -1 for none
    SommeBilan somme;
};
std::vector<LigneTableauBilan> LignesTableau(const Bilan& bilan);
