#pragma once
// The list of databases the user keeps side by side (at most four, "Base"
// always first), as the database combo holds it, and its two edits.
#include "common/messages.h"

#include <QString>
#include <QStringList>

constexpr int NombreMaxBases = 4;

// The names of a "strBDD" text (every name followed by ";"); "Base" alone
// when the text is empty.
QStringList StringToCbo(const QString& strBDD);
// The "strBDD" text of a list of names.
QString CboToString(const QStringList& names);

// True when the database has a file in the folder: its .db, or a legacy .mdb
// that will be copied into a .db when it is first opened.
bool BaseExiste(const QString& folder, const QString& name);

// "Ajouter": checks the name against the current list (in this order: at
// most four names, a name given, not "Base" in any case, no ";" nor "/", not
// listed ignoring case), each refusal shown with the warning icon; then asks
// to link the existing file or to create the database. Appends the name on
// Yes; true when it was appended.
bool AjoutBDD(QStringList& names, const QString& name, const QString& folder, Messages& messages);

// "Supprimer": checks (a name given, not "Base", listed ignoring case), then
// asks for confirmation; on Yes removes the first name equal ignoring case
// and returns its index in the list before the removal, else -1. No file is
// deleted.
int SuppBDD(QStringList& names, const QString& name, Messages& messages);
