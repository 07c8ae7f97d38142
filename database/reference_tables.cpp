/*
 * Describes each editable list as a TableReference of fixed column names. From these descriptors
 * the functions build their SQL, with values always bound as parameters and only identifiers
 * concatenated. A linked table (sub-places via S_KEY_LIEU) requires a link value, and a table
 * without a name column accepts only deletion. ReferenceUtilisee and ReferenceAEnfants are
 * separate checks that a caller makes before SupprimeReference, which deletes without checking
 * either.
 */
#include "database/reference_tables.h"

#include "database/altitudes_origine.h"
#include "database/track_text.h"

#include <sqlite3.h>

const TableReference TableSport{"SPORT", "P_PRIMAIRE", "P_SPORT", nullptr, "K_KEY_SPORT"};
const TableReference TableLieu{"LIEU", "L_PRIMAIRE", "L_LIEU", nullptr, "K_KEY_LIEU"};
const TableReference TableSousLieu{"SOUS_LIEU", "S_PRIMAIRE", "S_LIEU", "S_KEY_LIEU",
                                   "K_KEY_SOUSLIEU"};
const TableReference TableType{"TYPE", "T_PRIMAIRE", "T_TYPE", nullptr, "K_KEY_TYPE"};
const TableReference TablePerformances{"STRIVON", "K_PRIMAIRE", nullptr, nullptr, nullptr};

namespace {
QString name(const char* identifier) {
    return QLatin1String(identifier);
}

// Raises the wrong-argument error (5) for a descriptor without a name column, such as STRIVON.
void requireNameField(const TableReference& t) {
    if (!t.nomChamp)
        throw RuntimeError::argumentIncorrect();
}

// A linked table queried or filled without a link raises the type error (13), before any SQL is
// built.
void requireLink(const TableReference& t, const std::optional<int64_t>& link) {
    if (t.nomKey2 && !link)
        throw RuntimeError::typeIncompatible();
}
} // namespace

// Comparison is exact, so "sport" finds nothing.
const TableReference* TableReferenceNommee(const QString& table) {
    for (const TableReference* t :
         {&TableSport, &TableLieu, &TableSousLieu, &TableType, &TablePerformances})
        if (table == QLatin1String(t->table))
            return t;
    return nullptr;
}

int64_t CleEnregistrement(const QString& cell) {
    return LireEntier(cell);
}

bool ReferenceExiste(Database& db, const TableReference& t, const QString& value,
                     std::optional<int64_t> link) {
    requireNameField(t);
    requireLink(t, link);
    // UCASE on both the column and the bound value makes the comparison blind to case.
    QString sql =
        "SELECT * FROM " + name(t.table) + " WHERE UCASE(" + name(t.nomChamp) + ") = UCASE(?)";
    QVariantList values{value};
    if (t.nomKey2) {
        sql += " AND " + name(t.nomKey2) + "=?";
        values.append(qint64(*link));
    }
    return !db.query(sql, values).eof();
}

int64_t AjouteReference(Database& db, const TableReference& t, const QString& value,
                        std::optional<int64_t> link) {
    requireNameField(t);
    requireLink(t, link);
    if (t.nomKey2)
        db.execute("INSERT INTO " + name(t.table) + "(" + name(t.nomChamp) + "," + name(t.nomKey2) +
                       ") VALUES(?,?)",
                   {value, qint64(*link)});
    else
        db.execute("INSERT INTO " + name(t.table) + "(" + name(t.nomChamp) + ") VALUES(?)",
                   {value});
    // The key of the row just inserted, read on the same connection.
    return db.lastInsertKey();
}

void RenommeReference(Database& db, const TableReference& t, int64_t key, const QString& value) {
    requireNameField(t);
    db.execute("UPDATE " + name(t.table) + " SET " + name(t.nomChamp) + "=? WHERE " +
                   name(t.nomKey) + "=?",
               {value, qint64(key)});
}

// Tables without a usage column, like STRIVON, are never reported as used.
bool ReferenceUtilisee(Database& db, const TableReference& t, int64_t key) {
    if (!t.champUtilisation)
        return false;
    return !db.query("SELECT K_PRIMAIRE FROM STRIVON WHERE " + name(t.champUtilisation) + "=?",
                     {qint64(key)})
                .eof();
}

// Only places have dependent records (sub-places); every other table answers false.
bool ReferenceAEnfants(Database& db, const TableReference& t, int64_t key) {
    if (&t != &TableLieu)
        return false;
    return !db.query("SELECT " + name(TableSousLieu.nomKey) + " FROM " + name(TableSousLieu.table) +
                         " WHERE " + name(TableSousLieu.nomKey2) + "=?",
                     {qint64(key)})
                .eof();
}

void SupprimeReference(Database& db, const TableReference& t, int64_t key) {
    db.execute("DELETE FROM " + name(t.table) + " WHERE " + name(t.nomKey) + "=?", {qint64(key)});
    // A performance takes its kept altitudes along, once its deletion is
    // committed (inside a transaction the file stays; what it names guards
    // it from the next performance given the same key).
    if (&t == &TablePerformances && sqlite3_get_autocommit(db.handle()) != 0)
        OublieAltitudesOrigine(db.path(), int32_t(key));
}

QString RequeteListeReference(const TableReference& t, std::optional<int64_t> link) {
    requireNameField(t);
    requireLink(t, link);
    QString sql = "SELECT " + name(t.nomKey) + ", " + name(t.nomChamp);
    if (&t == &TableType)
        sql += QLatin1String(", T_COULEUR");
    sql += " FROM " + name(t.table);
    // The grid runs its statement as a text: the link is a whole number,
    // written as one.
    if (t.nomKey2)
        sql += " WHERE " + name(t.nomKey2) + '=' + QString::number(*link);
    return sql;
}

void MajCouleurType(Database& db, int64_t key, int32_t colour) {
    // Widening to qint64 keeps the colour's sign and value as given.
    db.execute(QStringLiteral("UPDATE TYPE SET T_COULEUR =? WHERE T_PRIMAIRE =?"),
               {qint64(colour), qint64(key)});
}

int64_t CleReference(Database& db, const TableReference& t, const QString& nom,
                     std::optional<int64_t> lien) {
    // Two steps: the existence test, then a query for the key. When no record matches, a new one
    // is added.
    if (ReferenceExiste(db, t, nom, lien)) {
        QString sql = "SELECT " + QLatin1String(t.nomKey) + " FROM " + QLatin1String(t.table) +
                      " WHERE UCASE(" + QLatin1String(t.nomChamp) + ") = UCASE(?)";
        QVariantList valeurs{nom};
        if (t.nomKey2) {
            sql += " AND " + QLatin1String(t.nomKey2) + "=?";
            valeurs.append(qint64(*lien));
        }
        // Sorting by key makes scalar return the oldest match: if "Route" has key 4 and "ROUTE"
        // has key 9, the name "route" gives 4.
        sql += " ORDER BY " + QLatin1String(t.nomKey);
        return db.scalar(sql, valeurs).toLongLong();
    }
    return AjouteReference(db, t, nom, lien);
}
