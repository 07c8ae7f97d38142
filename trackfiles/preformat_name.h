#pragma once
// NomPreformate: the default file name of an export, built from the
// pre-formatting text of the options ("ChainePreformatage") and the main
// list's selected row.
#include "common/messages.h"
#include "trackfiles/grid_rows.h"

#include <QString>

// Empty unless the shown performance comes from the main list. Each
// "{name}" tag gives a value of the row: "Sport", "Lieu", "Sous-lieu"
// (without surrounding blanks), "Date AAAA-MM-JJ", "Date AAAAMMJJ"; any other
// name gives nothing; the characters outside tags are copied. A "/" inside a
// value becomes "-", since a file name cannot hold it. On failure (a row
// without a valid date) the message is shown and the name built so far is
// returned.
QString NomPreformate(const QString& chainePreformatage, bool perfDepuisListe,
                      const LignePreformatage& ligne, Messages& messages);
