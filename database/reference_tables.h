#pragma once
// The statements of the in-place editing of the lists: the reference tables
// (sports, places, sub-places, types), whose records are a key and a name,
// and the deletion of a performance from the main list. Every function throws
// RuntimeError for the editing routine's error trap to report.
#include "database/database.h"

#include <QString>

#include <cstdint>
#include <optional>

struct TableReference {
    const char* table;
    const char* nomKey;           // key field
    const char* nomChamp;         // name field (nullptr: no name, as for STRIVON)
    const char* nomKey2;          // field linking a record to a record of another list, or nullptr
    const char* champUtilisation; // field of STRIVON using the record, or nullptr
};

extern const TableReference TableSport;
extern const TableReference TableLieu;
extern const TableReference TableSousLieu;
extern const TableReference TableType;
extern const TableReference TablePerformances; // STRIVON: delete only

// The description of a table by its name (exact case), nullptr for a table
// the lists do not edit.
const TableReference* TableReferenceNommee(const QString& table);

// A key or link value as a list cell shows it; an empty or non-numeric text
// (the blank row of a list, no selected place) raises RuntimeError 13.
int64_t CleEnregistrement(const QString& cell);

// True when a record has the same name ignoring case (accented letters
// included) and, for a linked table, the same link.
bool ReferenceExiste(Database& db, const TableReference& t, const QString& name,
                     std::optional<int64_t> link = std::nullopt);
// Adds a record; returns its key.
int64_t AjouteReference(Database& db, const TableReference& t, const QString& name,
                        std::optional<int64_t> link = std::nullopt);
// The key of the record of that name (case ignored, accented letters
// included, the first one by key when several match), created when there is
// none.
int64_t CleReference(Database& db, const TableReference& t, const QString& name,
                     std::optional<int64_t> link = std::nullopt);
void RenommeReference(Database& db, const TableReference& t, int64_t key, const QString& name);
// True when a stored performance uses the record (it may then not be deleted).
bool ReferenceUtilisee(Database& db, const TableReference& t, int64_t key);
// True when records of another list belong to the record (the sub-places of
// a place): it may then not be deleted either, or they would be left without
// their place and could later attach to a new place given the same key.
bool ReferenceAEnfants(Database& db, const TableReference& t, int64_t key);
// Deletes a record; a performance's kept original altitudes go with it.
void SupprimeReference(Database& db, const TableReference& t, int64_t key);

// The statement a list of the qualifying dialog loads with: key and name, and
// the colour for the types; for the sub-places, those of the place link
// only. A table without names, or sub-places without a place, raise
// RuntimeError (5, 13).
QString RequeteListeReference(const TableReference& t,
                              std::optional<int64_t> link = std::nullopt);

// Sets the colour of a type (a Windows RGB colour value).
void MajCouleurType(Database& db, int64_t key, int32_t colour);
