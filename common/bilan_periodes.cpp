/*
 * Computes the periods of a summary: the first day of the week, month or year holding a date, the
 * next such first day, a period's rank counted from an origin, the run of periods between two
 * days, and a key and a label for each. DebutPeriode brings any day to its period's first day;
 * RangPeriode and PeriodesEntre rely on it. JourStocke reads the day part of a stored date text
 * digit by digit.
 */
#include "common/bilan_periodes.h"

QDate DebutPeriode(PeriodeBilan decoupage, const QDate& jour) {
    if (!jour.isValid())
        return {};
    switch (decoupage) {
    case PeriodeBilan::Semaine:
        // dayOfWeek is 1 for Monday to 7 for Sunday, so Thursday 2024-03-21 (day 4) goes back 3
        // days to Monday 2024-03-18.
        return jour.addDays(1 - jour.dayOfWeek()); // Monday is day 1
    case PeriodeBilan::Mois:
        return QDate(jour.year(), jour.month(), 1);
    case PeriodeBilan::Annee:
        return QDate(jour.year(), 1, 1);
    }
    // Reached only for a value outside the enum; gives an invalid date.
    return {};
}

QDate PeriodeSuivante(PeriodeBilan decoupage, const QDate& debut) {
    switch (decoupage) {
    case PeriodeBilan::Semaine:
        return debut.addDays(7);
    case PeriodeBilan::Mois:
        return debut.addMonths(1);
    case PeriodeBilan::Annee:
        return debut.addYears(1);
    }
    return {};
}

int RangPeriode(PeriodeBilan decoupage, const QDate& origine, const QDate& jour) {
    switch (decoupage) {
    case PeriodeBilan::Semaine:
        // Both days are first moved to their Mondays, so the difference is a whole number of
        // weeks: 2024-01-03 and 2024-01-15 give Mondays 2024-01-01 and 2024-01-15, 14 days, rank
        // 2.
        return int(DebutPeriode(decoupage, origine).daysTo(DebutPeriode(decoupage, jour)) / 7);
    case PeriodeBilan::Mois:
        // Counts calendar months whatever the day: origine 2023-11-30 and jour 2024-02-01 give 12
        // + 2 - 11 = 3.
        return (jour.year() - origine.year()) * 12 + jour.month() - origine.month();
    case PeriodeBilan::Annee:
        return jour.year() - origine.year();
    }
    return 0;
}

std::vector<QDate> PeriodesEntre(PeriodeBilan decoupage, const QDate& premier,
                                 const QDate& dernier) {
    std::vector<QDate> periodes;
    if (!premier.isValid() || !dernier.isValid() || dernier < premier)
        return periodes;
    // Stopping at the first day of the period holding dernier keeps that period even when dernier
    // lies past its first day.
    const QDate fin = DebutPeriode(decoupage, dernier);
    // The rank of dernier plus one is the number of periods the loop pushes.
    periodes.reserve(size_t(RangPeriode(decoupage, premier, dernier)) + 1);
    for (QDate d = DebutPeriode(decoupage, premier); d <= fin; d = PeriodeSuivante(decoupage, d))
        periodes.push_back(d);
    return periodes;
}

namespace {
QString deuxChiffres(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}
} // namespace

QString ClePeriode(PeriodeBilan decoupage, const QDate& debut) {
    switch (decoupage) {
    case PeriodeBilan::Semaine: {
        int annee = 0;
        // weekNumber fills annee with the ISO week-year, which differs from the calendar year near
        // January 1st: 2024-12-30 is week 1 of 2025, giving "2025-W01".
        const int semaine = debut.weekNumber(&annee);
        return QString::number(annee) + QLatin1String("-W") + deuxChiffres(semaine);
    }
    case PeriodeBilan::Mois:
        return QString::number(debut.year()) + QLatin1Char('-') + deuxChiffres(debut.month());
    case PeriodeBilan::Annee:
        return QString::number(debut.year());
    }
    return {};
}

QString LibellePeriode(PeriodeBilan decoupage, const QDate& debut, const QLocale& locale) {
    switch (decoupage) {
    case PeriodeBilan::Semaine: {
        int annee = 0;
        const int semaine = debut.weekNumber(&annee);
        // Uses the same week-year as ClePeriode, so that Monday reads "S01 2025".
        return QLatin1Char('S') + deuxChiffres(semaine) + QLatin1Char(' ') + QString::number(annee);
    }
    case PeriodeBilan::Mois:
        return locale.standaloneMonthName(debut.month(), QLocale::ShortFormat) + QLatin1Char(' ') +
               QString::number(debut.year());
    case PeriodeBilan::Annee:
        return QString::number(debut.year());
    }
    return {};
}

QDate JourStocke(const QString& text) {
    // Positions 4 and 7 must be dashes.
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    // A text longer than the date needs a space or a T right after the day.
    if (text.size() > 10 && text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T'))
        return {};
    int parts[3] = {0, 0, 0};
    const int debut[3] = {0, 5, 8}, longueur[3] = {4, 2, 2};
    // Each of the ten date characters outside the dashes must be a plain digit, so signs and
    // spaces are refused.
    for (int p = 0; p < 3; ++p)
        for (int i = debut[p]; i < debut[p] + longueur[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    // QDate refuses impossible days such as 2023-02-30, giving an invalid date.
    return QDate(parts[0], parts[1], parts[2]);
}
