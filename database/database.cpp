#include "database/database.h"

#include "database/collation.h"
#include "database/engine_error.h"

#include "common/ordre_francais.h"

#include <QFile>

#include <sqlite3.h>

namespace {
// How long a statement waits for another program's lock before failing.
constexpr int busyTimeoutMs = 1000;

// UCASE(text): upper case of a text, accented letters included; NULL stays NULL.
void ucase(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QByteArray upper = QString::fromUtf8(text, bytes).toUpper().toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

// The French collation, on the engine's UTF-16 texts (lengths in bytes).
int francais(void*, int octetsA, const void* a, int octetsB, const void* b) {
    const QStringView texteA(static_cast<const char16_t*>(a), octetsA / 2);
    const QStringView texteB(static_cast<const char16_t*>(b), octetsB / 2);
    return CompareTextesFrancais(texteA, texteB);
}
} // namespace

std::shared_ptr<Database> Database::open(const QString& path, bool create) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const RuntimeError error = ErreurMoteur(db, rc);
        sqlite3_close_v2(db);
        throw error;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_create_function_v2(db, "UCASE", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ucase,
                               nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, CollationFrancaise, SQLITE_UTF16_ALIGNED, nullptr, francais,
                                nullptr);
    return std::shared_ptr<Database>(new Database(db, path));
}

Database::~Database() {
    sqlite3_close_v2(m_db);
}

RuntimeError Database::lastError() const {
    return ErreurMoteur(m_db, sqlite3_errcode(m_db));
}

Statement Database::prepare(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &raw, nullptr);
    Statement statement(raw); // owned from here, whatever happens next
    if (rc != SQLITE_OK)
        throw ErreurMoteur(m_db, rc);
    if (!statement) // only blanks or a comment
        throw RuntimeError(SQLITE_MISUSE, QStringLiteral("Instruction SQL vide"));
    return statement;
}

Statement Database::prepare(const QString& sql, const QVariantList& values) {
    Statement statement = prepare(sql);
    statement.bindAll(values);
    return statement;
}

void Database::execute(const QString& sql, const QVariantList& values) {
    Statement statement = prepare(sql, values);
    while (statement.step()) {
    }
}

Recordset Database::query(const QString& sql, const QVariantList& values) {
    return Recordset(prepare(sql, values));
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    Recordset rs = query(sql, values);
    if (rs.eof() || rs.fieldCount() < 1)
        return {};
    return rs.value(0);
}

int64_t Database::lastInsertKey() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    return sqlite3_changes(m_db);
}

Database::Transaction::Transaction(Database& db) : m_db(db) {
    m_outermost = sqlite3_get_autocommit(db.m_db) != 0;
    // The outermost level takes the write lock at once, so a read-then-write
    // cannot fail half way for a lock another program took in between.
    m_db.execute(m_outermost ? QStringLiteral("BEGIN IMMEDIATE")
                             : QStringLiteral("SAVEPOINT transaction_interne"));
}

Database::Transaction::~Transaction() {
    if (m_done)
        return;
    // A failed statement may already have ended the transaction: nothing to undo then.
    if (m_outermost) {
        if (!sqlite3_get_autocommit(m_db.m_db))
            sqlite3_exec(m_db.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(m_db.m_db, "ROLLBACK TO transaction_interne; RELEASE transaction_interne",
                     nullptr, nullptr, nullptr);
    }
}

void Database::Transaction::commit() {
    m_db.execute(m_outermost ? QStringLiteral("COMMIT")
                             : QStringLiteral("RELEASE transaction_interne"));
    m_done = true;
}
