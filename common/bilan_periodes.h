#pragma once
// The periods of the "Bilan": ISO 8601 weeks (Monday first; a week belongs to
// the year of its Thursday), calendar months and calendar years.
//
// A period is known by its first day (a Monday, the 1st of a month, January
// 1st). Dates are the performances' stored wall-clock days: no time zone and no
// daylight-saving rule takes part.
#include <QDate>
#include <QLocale>
#include <QString>

#include <vector>

enum class PeriodeBilan { Semaine, Mois, Annee };

// The first day of the period that holds the day.
QDate DebutPeriode(PeriodeBilan decoupage, const QDate& jour);
// The first day of the next period.
QDate PeriodeSuivante(PeriodeBilan decoupage, const QDate& debut);
// The place of the period holding the day, counted in periods from the one
// holding `origine` (0 for that one).
int RangPeriode(PeriodeBilan decoupage, const QDate& origine, const QDate& jour);
// The first days of every period from the one holding `premier` to the one
// holding `dernier`, both included, in time order; empty when either is invalid
// or `dernier` comes first.
std::vector<QDate> PeriodesEntre(PeriodeBilan decoupage, const QDate& premier,
                                 const QDate& dernier);

// The period's key, for scripts: "2024-W12", "2024-03", "2024".
QString ClePeriode(PeriodeBilan decoupage, const QDate& debut);
// The period's label, for the user: « S12 2024 », « janv. 2024 », « 2024 »
// (month names from the regional settings).
QString LibellePeriode(PeriodeBilan decoupage, const QDate& debut,
                       const QLocale& locale = QLocale());

// The day of a stored date text ("YYYY-MM-DD HH:MM:SS", or the date alone);
// invalid when the text does not start with a real day.
QDate JourStocke(const QString& text);
