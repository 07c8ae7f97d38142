#pragma once
// The tables and fields of a performance database, and the statements that
// create a new one. Every table or field name that reaches an SQL text comes
// from here.
#include <QString>

#include <array>

struct TableSchema {
    const char* name;
    const char* create;                 // its CREATE TABLE statement
    std::array<const char*, 19> fields; // in creation order, nullptr after the last
    int fieldCount;
};

// The six tables in creation order: STRIVON, SPORT, LIEU, SOUS_LIEU, TYPE, VERSION.
const std::array<TableSchema, 6>& SchemaTables();
// The table of that name; throws (9) for a name the schema does not have.
const TableSchema& SchemaTable(const char* name);

// The index that holds every field of STRIVON the main list reads, in key
// order: the list is read from it alone, never from the records, whose
// tracks (K_GPS, tens of kilobytes each) would be walked through to reach the
// fields stored after them. Created when missing, at every open.
QString CreateIndexListe();

// "INSERT INTO VERSION(V_VERSION) VALUES(1)": a new file starts its own version count at 1.
QString InsertVersion();
// The schema version a new file records.
constexpr int VersionInitiale = 1;
