#pragma once
// The database a reading command works on. Such a command never creates a
// database: only "store" and the window do.
//
// --db takes a database's name ("Vélo") or its file's name ("StrivonVélo.db",
// "Strivon.db" for "Base"); without --db, the command takes the database that
// the window opened last ("Base" on a new machine).
#include "common/messages.h"
#include "database/database.h"

#include <QString>
#include <QStringList>

struct Reglages;

// The database's name for what --db gave: a file name is turned back into
// its database's name; anything else is taken as the name itself.
QString NomBaseArgument(const QString& argument);

// The names of the databases in the folder (a Strivon*.db file, or a legacy
// Strivon*.mdb file), in French order.
QStringList BasesDuDossier(const QString& folder);

// The name to open: --db's when given, else the window's last one.
QString BaseDemandee(const QString& argumentDb, const Reglages& reglages);
// The same, reading the window's settings.
QString BaseDemandee(const QString& argumentDb);

// Opens the database of that name in the folder, as the program does (a
// legacy .mdb is copied into its .db), if it exists. Otherwise says so on
// standard error, « La base « Nope » n'existe pas (bases : Base, Vélo) »,
// and returns none.
DatabasePtr OuvreBaseExistante(const QString& name, const QString& folder, Messages& messages);
