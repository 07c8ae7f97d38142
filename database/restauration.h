#pragma once
// Putting a copy back in the place of a database. The copy is checked first:
// a file that is not a sound base of this program (not SQLite, another
// schema, a newer version, damaged pages) is refused. The present base is
// itself kept first: copied into "sauvegardes" when it is sound, renamed
// aside (<file>.endommagee-AAAAMMJJ-HHMMSS) when it is not, never deleted.
// The copy then replaces it in one step, with its altitude originals.
//
// No connection to the database may be writing while it runs.
#include "database/copie_sqlite.h" // SuiviCopie

#include <QDateTime>
#include <QString>

#include <cstdint>

struct Restauration {
    bool faite = false;
    QString erreur;         // why it was refused or failed (the program's ERR- message)
    QString copieAvant;     // the copy of the present base made first, if any
    QString baseEcartee;    // where the damaged present base was put aside, if it was
    int64_t performances = 0; // rows of the base put back
};

// suivi follows the copy put in place (tests stop it halfway).
Restauration RestaureBase(const QString& name, const QString& dataFolder, const QString& copie,
                          const QDateTime& maintenant, const SuiviCopie& suivi = {});

// Why a file cannot be restored (the program's ERR- message), empty when it can.
QString RefusCopie(const QString& copie);

// The ERR- message of a refused or failed restore.
QString MessageRestauration(const QString& description, int numero, int ligne);
