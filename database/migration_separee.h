#pragma once
// The copy of a legacy Jet file into SQLite runs in a process of its own.
//
// The Jet files are read through libmdb, which does not stand up to every
// damaged file: some make it dereference a null pointer. Read in the
// program's own process, such a file would take the window down as soon as
// the user opens an old base. The helper program "strivon-migration" reads
// the Jet file and writes the SQLite file; its wait-panel texts and messages
// come back as lines on its standard output and are shown here as if the copy
// ran in the program. When it ends in any other way (a crash, a helper that
// stays silent, a helper that cannot be run), the Jet file is reported as
// damaged and nothing is kept.
#include "common/messages.h"
#include "common/progress.h"

#include <QString>

struct OptionsMigrationSeparee {
    QString programme;        // the helper program; empty: ProgrammeMigration()
    int silenceMaxMs = 60000; // a helper silent this long is taken as stuck
};

// Copies the Jet file into a new SQLite file at sqlitePath in the helper
// program, showing its progress and messages through progress and messages.
// True when the copy is complete. False after its failure was shown, or after
// Stop (the helper is ended and "Migration de la base de données <baseName>
// interrompue" shown); the SQLite file may then be left half-made, for the
// caller to remove. Throws RuntimeError when the Jet file cannot be read, or
// when the helper could not be run or did not end normally.
bool MigrerJetSepare(const QString& jetPath, const QString& sqlitePath, const QString& baseName,
                     Messages& messages, Progress& progress,
                     const OptionsMigrationSeparee& options = {});

// The helper program: in the installed folder of helpers next to the
// running program's folder (../libexec/strivon from bin), beside the program,
// or where the build made it. dossierProgramme: the running program's folder
// (empty: the application's).
QString ProgrammeMigration(const QString& dossierProgramme = {});

// The copy itself, in whichever process runs it: the Jet file opened (throws
// RuntimeError when it cannot be read), the SQLite file created ("Erreur de
// création de la base SQLITE" when it cannot be), then MigrerBase.
bool MigrerFichierJet(const QString& jetPath, const QString& sqlitePath, const QString& baseName,
                      Messages& messages, Progress& progress);

// The helper's side: runs MigrerFichierJet and reports on standard output;
// returns the helper's exit code.
int ExecuterMigrationSeparee(const QString& jetPath, const QString& sqlitePath,
                             const QString& baseName);
