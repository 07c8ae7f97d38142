#pragma once
// Storing a performance and changing the qualification of a stored one.
#include "common/messages.h"
#include "common/performance.h"
#include "database/database.h"

#include <QString>

#include <cstdint>

// What the qualifying dialog answers: the four keys (0 for no sub-place or no
// type), the comment and the five figures as typed (empty allowed).
struct Qualification {
    int64_t KeySport = 0;
    int64_t KeyLieu = 0;
    int64_t KeySousLieu = 0;
    int64_t KeyType = 0;
    QString Commentaire;
    QString CadMoy;
    QString CadMax;
    QString FCMoy;
    QString FCMax;
    QString KCal;
    // The start typed in the dialog for a performance that had no date;
    // invalid otherwise (the performance's own date is stored).
    QDateTime DatePerf;
};

// The qualification with the outing's own figures: its average and maximum
// heart rates and its calories, each that its device gave (over 0), in
// place of the typed ones. For outings stored without the dialog (a folder,
// the command line).
Qualification QualificationAvecChiffres(Qualification q, const Performance& perf);

// Longest track text stored without asking to halve the points.
constexpr qsizetype LongueurMaxGPS = 100000;

// True when a performance with the same start date-time is stored.
bool PerformancePresente(Database& db, const QDateTime& datePerf);

// The duplicate check of "Importer": false after showing
// "ERR-001.052 Cet enregistrement est déjà présent dans la base" (warning,
// title "Importation impossible"), or the error of the check itself.
bool ControleImport(Database& db, const Performance& perf, Messages& messages);

// Stores the performance as a new row with the dialog's answers, dated by the
// performance or, when it has no date, by the dialog (a performance dated by
// neither is refused in French, nothing written). A track text
// longer than LongueurMaxGPS asks to keep every other point; No shows
// "Import impossible" and writes nothing. Shows "Importation réussie" and
// returns the new row's key; returns 0 after a refusal or a reported error
// (nothing written).
int64_t ImportBDD(Database& db, const Performance& perf, const Qualification& q,
                  Messages& messages);

// Rewrites the qualification (keys, comment, figures) of the stored row of
// that key; false after a reported error (row unchanged). Without avecType
// (the dialog showed no type grid) the stored type is kept.
bool MajPerformance(Database& db, int64_t key, const Qualification& q, Messages& messages,
                    bool avecType = true);

// A typed figure as its column holds it: NULL for an empty text or one that
// is not a number (regional or plain decimal form, rounded to the nearest
// whole number, halves to even), else the whole number.
QVariant ValeurChiffre(const QString& typed);
