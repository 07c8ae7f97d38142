#pragma once
// The training log's month and years, from the outings of the main list
// (SortieRecord, records.h): the « Calendrier » of one month as weeks, and
// « Année contre année », the sums of each year day by day.
#include "listing/records.h"

#include <QDate>

#include <array>
#include <cstdint>
#include <vector>

struct SommeSemaine {
    int sorties = 0;
    int64_t temps = 0;    // tenths of a second
    int64_t distance = 0; // metres
};

struct JourCalendrier {
    QDate jour;
    bool duMois = false; // false for the days of the neighbouring months
    // The outings of the day (indices in the list given), in time order.
    std::vector<size_t> sorties;
};

// One line of the month: Monday to Sunday, with its ISO 8601 week number and
// the totals of the whole week (its days of the neighbouring months too).
struct SemaineCalendrier {
    int numero = 0; // ISO week number, 1 to 53
    std::array<JourCalendrier, 7> jours;
    SommeSemaine total;
};

// The weeks that hold a day of the month (4 to 6), Monday first. Outings
// whose date cannot be read are on no day.
std::vector<SemaineCalendrier> CalculeCalendrier(const std::vector<SortieRecord>& sorties,
                                                 int annee, int mois);

// What « Année contre année » sums.
enum class MesureCumul { Distance, Temps, Montee };

// One year's curve: cumuls[d] is the sum of the outings from the 1st of
// January to day d + 1 of the year included (365 or 366 values).
struct CourbeAnnee {
    int annee = 0;
    std::vector<int64_t> cumuls;
    int64_t total() const { return cumuls.empty() ? 0 : cumuls.back(); }
};

// One curve per year from the first outing's year to the last one's, a year
// without outings included (flat at 0); none without a dated outing.
std::vector<CourbeAnnee> CumulsParAnnee(const std::vector<SortieRecord>& sorties,
                                        MesureCumul mesure);
