#pragma once
// Turning a database name into the open performance database.
//
// Database N lives in the data folder as Strivon<N>.db ("Strivon.db" for the
// default database "Base"). A missing file is created with the schema; a
// legacy Strivon<N>.mdb with no .db beside it is first copied into the .db
// (the .mdb itself is never changed).
#include "common/messages.h"
#include "common/progress.h"
#include "database/database.h"
#include "database/integrity.h"

#include <QString>

// "Strivon" for "Base" (exact case), else "Strivon" + name.
QString NomBase(const QString& name);
// Paths of the working file and of the legacy Jet file of a database name.
QString CheminBase(const QString& folder, const QString& name);
QString CheminBaseJet(const QString& folder, const QString& name);

// Opens (creating or migrating as needed) the database of that name in the
// folder. A failure shows "ERR-004.001 (" ... with the critical icon, or the
// migration's own messages, and returns none (nullptr); a failed migration
// leaves no .db behind. progress is the migration window's wait panel: it is
// used only while a legacy file is copied (texts and Max set, then
// MAJProgressBar(0) per table, MAJProgressBar(row) per row, MAJProgressBar(-1)
// at the end).
//
// While a file is created or copied its name is locked (a lock file beside
// it): a second program opening the same name meanwhile waits up to
// lockWaitMs for the first to finish, then opens the finished file; past that
// time it shows the "ERR-004.001 (" message saying the database is being
// created by another program.
constexpr int AttenteVerrouBaseMs = 60000;
// niveau: how far an existing file is checked before it is opened (the
// window checks the pages afterwards, in a thread of its own).
DatabasePtr GestionDB(const QString& name, const QString& folder, Messages& messages,
                      Progress& progress, int lockWaitMs = AttenteVerrouBaseMs,
                      Verification niveau = Verification::Pages);
