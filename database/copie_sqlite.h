#pragma once
// The file operations under backups and restores: a database copied page by
// page with SQLite's online backup API into a file under a temporary name,
// that file put on disk, then given its final name in one step.
#include <QString>

#include <functional>

struct sqlite3;

// Called after each step of a copy with the pages left and the pages in all.
using SuiviCopie = std::function<void(int restantes, int total)>;

// A name in the same folder as the final one (so the rename is one step),
// unique to this program and call: <final>.partielle-<pid>-<random>.
QString NomTemporaire(const QString& final);

// Copies the main database of source into a new file at temporaire, written
// to disk before returning. Throws RuntimeError (the temporary file removed).
void CopieSQLite(sqlite3* source, const QString& temporaire, const SuiviCopie& suivi = {});

// Gives the temporary file its final name. remplace false: the final name
// must be free (RuntimeError otherwise); true: a file under it is replaced
// in one step. The temporary file is removed on failure.
void NommeDefinitif(const QString& temporaire, const QString& final, bool remplace);

// Writes the file's (or folder's) data and name to disk.
void SurDisque(const QString& path);

// Removes what a copy killed midway left in a folder: the temporary files
// and folders of programs that no longer run.
void RetireCopiesInterrompues(const QString& dossier);
