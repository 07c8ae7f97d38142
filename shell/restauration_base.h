#pragma once
// The program's side of backups and restores: the questions and reports
// around database/backups.h and database/restauration.h.
#include <QString>

class Messages;

// After a damaged base was refused at open: offers to put its newest sound
// copy in its place (the damaged file kept aside). True when it was put back.
bool ProposeRestauration(const QString& name, const QString& dataFolder, Messages& messages);

// "Sauvegarder la base…": a copy now, under the next name in sauvegardes/.
// Returns the copy's path, empty after a reported failure.
QString SauvegarderBase(const QString& name, const QString& dataFolder, Messages& messages);

// "Restaurer une sauvegarde…", once a copy was chosen: asks for a
// confirmation, then restores. True when the base was replaced.
bool RestaurerSauvegarde(const QString& name, const QString& dataFolder, const QString& copie,
                         Messages& messages);

// "14/12/2026" or "14/12/2026 (2)" for a day's second copy, then " : 42 performances"
// (or " : inutilisable" for a copy that fails the check).
QString TexteSauvegarde(const QString& chemin);
