#pragma once
// Copies of the performance databases in the folder "sauvegardes" of the data
// folder: <Strivon…>-AAAA-MM-JJ.db, then -2, -3 … for further copies of the
// same day. A copy is made with SQLite's online backup API under a temporary
// name and takes its final name only once complete and on disk, so a copy
// that was stopped (killed program, full disk) never lies under a backup's
// name. The kept altitude originals of the base (altitudes/) go with it, in a
// folder of the same name ending in ".altitudes".
//
// Kept: every copy of the 7 most recent days that have one, and for each of
// the 8 weeks up to today (Monday to Sunday) its newest copy.
#include "database/copie_sqlite.h" // SuiviCopie
#include "database/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class Messages;

struct Sauvegarde {
    QString chemin;
    QDate date;
    int numero = 1; // 1 for the day's first copy, then 2, 3 …
};

QString DossierSauvegardes(const QString& dataFolder);
// The folder of altitude originals that goes with a copy (X.db: X.altitudes).
QString DossierAltitudesSauvegarde(const QString& cheminCopie);

// The kept altitude originals of the database at cheminBase (altitudes_origine.h).
QStringList AltitudesDeLaBase(const QString& cheminBase);
// Copies them into the folder that goes with the copy at destination (made
// under a temporary name, then renamed); nothing when there are none.
void CopieAltitudes(const QString& cheminBase, const QString& destination);

// The copies of a database in the folder, newest first.
QList<Sauvegarde> ListeSauvegardes(const QString& dataFolder, const QString& name);
// The first free name for a copy made that day.
QString ProchainNomSauvegarde(const QString& dataFolder, const QString& name, QDate jour);

// The copies that the rotation lets go (paths), from a list newest first.
// A copy dated after today is kept.
QStringList SauvegardesAEcarter(const QList<Sauvegarde>& copies, QDate aujourdhui);

// Copies the open database and its altitude originals to destination, which
// must not exist. Throws RuntimeError on failure, leaving no file behind.
void CopieBase(Database& db, const QString& destination, const SuiviCopie& suivi = {});

// A copy of the open database under the next name of that day, then the
// rotation. Returns the copy's path; throws RuntimeError on failure.
QString SauvegardeBase(Database& db, const QString& name, const QString& dataFolder, QDate jour,
                       const SuiviCopie& suivi = {});

// True when the database has a copy dated that day.
bool SauvegardeDuJourFaite(const QString& dataFolder, const QString& name, QDate jour);

// The copy of a legacy file before it is migrated: the file as it was, to
// sauvegardes/<base>-AAAA-MM-JJ.mdb (written under a temporary name and
// renamed whole; one a day). The migration only reads the legacy file, so a
// copy that cannot be made is reported (warning) and the migration goes on.
void SauvegardeFichierAncien(const QString& jetPath, const QString& name,
                             const QString& dataFolder, QDate jour, Messages& messages);

// The copy of the day at start: made only when the database has no copy
// dated that day. A failure is reported (warning) and changes nothing else.
// Returns the copy made, or empty.
QString SauvegardeDuJour(Database& db, const QString& name, const QString& dataFolder, QDate jour,
                         Messages& messages);

// The copy made before a change of the database's structure or a deletion
// of several rows. False, after a warning, when it could not be made: the
// change must then not be made.
bool SauvegardeAvantChangement(Database& db, const QString& name, const QString& dataFolder,
                               QDate jour, Messages& messages);

// The newest copy that passes the check, with its row count.
struct SauvegardeSaine {
    Sauvegarde sauvegarde;
    int64_t performances = 0;
};
std::optional<SauvegardeSaine> DerniereSauvegardeSaine(const QString& dataFolder,
                                                       const QString& name);

// "1 performance", "42 performances".
QString TextePerformances(int64_t n);
