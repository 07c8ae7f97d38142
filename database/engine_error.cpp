/*
 * Turns a SQLite result code into the program's RuntimeError: the primary code, with a French text
 * from the table when there is one, otherwise SQLite's own message.
 */
#include "database/engine_error.h"

#include <sqlite3.h>

namespace {
struct DescriptionFrancaise {
    int code;
    const char* texte;
};

// By primary result code.
constexpr DescriptionFrancaise descriptions[] = {
    {SQLITE_BUSY, "La base de données est occupée par un autre programme"},
    {SQLITE_LOCKED, "La base de données est verrouillée"},
    {SQLITE_READONLY, "Écriture impossible : la base de données est en lecture seule"},
    {SQLITE_IOERR, "Erreur d'entrée/sortie sur le disque"},
    {SQLITE_CORRUPT, "Le fichier de la base de données est endommagé"},
    {SQLITE_FULL, "La base de données ou le disque est plein"},
    {SQLITE_CANTOPEN, "Impossible d'ouvrir le fichier de la base de données"},
    {SQLITE_NOTADB, "Le fichier n'est pas une base de données"},
};
} // namespace

RuntimeError ErreurMoteur(sqlite3* db, int code) {
    // Masking keeps the low byte, so an extended code such as SQLITE_IOERR_WRITE is reported as
    // SQLITE_IOERR with its French text.
    const int primary = code & 0xff;
    for (const DescriptionFrancaise& d : descriptions)
        if (d.code == primary)
            return {primary, QString::fromUtf8(d.texte)};
    // Without a connection, only the generic text of the code itself is available.
    return {primary, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code))};
}
