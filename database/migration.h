#pragma once
// Copy of a legacy Jet database into a new SQLite performance database.
#include "common/messages.h"
#include "common/progress.h"
#include "database/database.h"
#include "database/jet_file.h"

#include <QString>
#include <QVariant>

// The value a Jet field takes in the copy: a date as "YYYY-MM-DD HH:MM:SS"
// (empty text when NULL), a number as a number (0 when NULL), a currency as
// its decimal value, any other type as its text (empty text when NULL).
QVariant ValeurMigration(int jetType, const JetValue& value);

// A Jet date (days since 1899-12-30, the fraction of day as time) as
// "YYYY-MM-DD HH:MM:SS", rounded to the second; empty when out of range.
QString DateJet(double days);

// Copies the five tables of the Jet file into db, which must be empty: each
// table is created, then filled row by row, with the wait panel showing the
// table and the row (through progress); then the VERSION table is created
// with its one row. A field that the Jet table lacks stays NULL; a table it
// lacks stays empty. baseName is the name the messages give the database.
//
// Returns false after showing the failure (the SQLite messages with the
// warning icon) or, when the user pressed Stop, that the copy was stopped. Throws RuntimeError when
// the Jet file cannot be read. The panel is closed at the end either way.
bool MigrerBase(JetFile& jet, Database& db, const QString& baseName, Messages& messages,
                Progress& progress);
