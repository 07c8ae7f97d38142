/*
 * Holds the fixed schema of a performance database: six tables, each with its CREATE statement and
 * field names, plus the statements for the list index and the first version row.
 */
#include "database/schema.h"

#include "common/runtime_error.h"

#include <cstring>

namespace {
// Each `fieldCount` equals the number of names listed. The slots of `fields` after them are
// value-initialised to nullptr, which is why SPORT has 17 empty slots.
const std::array<TableSchema, 6> tables{{
    {"STRIVON",
     "CREATE TABLE STRIVON(K_PRIMAIRE INTEGER PRIMARY KEY,K_KEY_SPORT INTEGER,K_KEY_LIEU "
     "INTEGER,K_KEY_SOUSLIEU INTEGER,K_TEMPS INTEGER,K_DISTANCE INTEGER,K_VITMOY REAL,K_VITMAX "
     "REAL,K_COMMENT TEXT,K_DATE_PERF TEXT,K_DATE_ENREG TEXT,K_GPS TEXT,K_KEY_TYPE "
     "INTEGER,K_WAYPOINT TEXT,K_CADMOY INTEGER,K_CADMAX INTEGER,K_FCMOY INTEGER,K_FCMAX "
     "INTEGER,K_KCAL INTEGER)",
     {"K_PRIMAIRE", "K_KEY_SPORT", "K_KEY_LIEU", "K_KEY_SOUSLIEU", "K_TEMPS", "K_DISTANCE",
      "K_VITMOY", "K_VITMAX", "K_COMMENT", "K_DATE_PERF", "K_DATE_ENREG", "K_GPS", "K_KEY_TYPE",
      "K_WAYPOINT", "K_CADMOY", "K_CADMAX", "K_FCMOY", "K_FCMAX", "K_KCAL"},
     19},
    {"SPORT",
     "CREATE TABLE SPORT(P_PRIMAIRE INTEGER PRIMARY KEY,P_SPORT TEXT)",
     {"P_PRIMAIRE", "P_SPORT"},
     2},
    {"LIEU",
     "CREATE TABLE LIEU(L_PRIMAIRE INTEGER PRIMARY KEY,L_LIEU TEXT)",
     {"L_PRIMAIRE", "L_LIEU"},
     2},
    {"SOUS_LIEU",
     "CREATE TABLE SOUS_LIEU(S_PRIMAIRE INTEGER PRIMARY KEY,S_KEY_LIEU INTEGER,S_LIEU TEXT)",
     {"S_PRIMAIRE", "S_KEY_LIEU", "S_LIEU"},
     3},
    {"TYPE",
     "CREATE TABLE TYPE(T_PRIMAIRE INTEGER PRIMARY KEY,T_TYPE TEXT,T_COULEUR INTEGER)",
     {"T_PRIMAIRE", "T_TYPE", "T_COULEUR"},
     3},
    {"VERSION", "CREATE TABLE VERSION(V_VERSION INTEGER)", {"V_VERSION"}, 1},
}};
} // namespace

const std::array<TableSchema, 6>& SchemaTables() {
    return tables;
}

const TableSchema& SchemaTable(const char* name) {
    // The search is linear and case-sensitive; `name` must not be null.
    for (const TableSchema& t : tables)
        if (std::strcmp(t.name, name) == 0)
            return t;
    throw RuntimeError::indiceHorsPlage();
}

QString CreateIndexListe() {
    return QStringLiteral(
        "CREATE INDEX IF NOT EXISTS STRIVON_LISTE ON STRIVON(K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,"
        "K_KEY_SOUSLIEU,K_KEY_TYPE,K_DATE_PERF,K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,K_COMMENT,"
        "K_CADMOY,K_CADMAX,K_FCMOY,K_FCMAX,K_KCAL)");
}

QString InsertVersion() {
    return QStringLiteral("INSERT INTO VERSION(V_VERSION) VALUES(1)");
}
