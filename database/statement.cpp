/*
 * Wraps one sqlite3_stmt and owns it. Moves hand the pointer over and empty the source, so each
 * statement is finalised exactly once. The bind, step, reset and expandedSql calls pass straight
 * to SQLite, and engine errors are thrown.
 */
#include "database/statement.h"

#include "database/engine_error.h"

#include <sqlite3.h>

Statement::~Statement() {
    finalize();
}

Statement::Statement(Statement&& other) noexcept : m_statement(other.m_statement) {
    // Emptying the source stops its destructor from finalising the statement that now belongs
    // here.
    other.m_statement = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this guard, a self-move would finalise the statement and then keep the dangling
    // pointer.
    if (this != &other) {
        finalize();
        m_statement = other.m_statement;
        other.m_statement = nullptr;
    }
    return *this;
}

void Statement::finalize() {
    if (m_statement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

void Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            // Every integer type, bool included (0 or 1), is widened to 64 bits. Types not listed
            // here, ULongLong among them, fall to the text case below.
            rc = sqlite3_bind_int64(m_statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because `bytes` dies at the end of
            // this block.
            rc = sqlite3_bind_blob64(m_statement, index, bytes.constData(),
                                     sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Texts keep every character, NUL included: the length is given.
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_statement, index, utf8.constData(),
                                     sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw ErreurMoteur(sqlite3_db_handle(m_statement), rc);
}

void Statement::bindAll(const QVariantList& values) {
    // The counts are checked before any value is bound, so a mismatch leaves the bindings as they
    // were.
    if (sqlite3_bind_parameter_count(m_statement) != values.size())
        throw RuntimeError(SQLITE_RANGE, QStringLiteral("Nombre de valeurs incorrect"));
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any code other than ROW or DONE, busy included, is thrown as the engine's error.
    throw ErreurMoteur(sqlite3_db_handle(m_statement), rc);
}

void Statement::reset() {
    sqlite3_reset(m_statement);
}

QString Statement::expandedSql(int maxLength) const {
    // This may be null, for instance when memory runs out; the plain text is used then.
    // sqlite3_free accepts null.
    char* expanded = sqlite3_expanded_sql(m_statement);
    QString text =
        expanded ? QString::fromUtf8(expanded) : QString::fromUtf8(sqlite3_sql(m_statement));
    sqlite3_free(expanded);
    if (text.size() > maxLength)
        text = text.left(maxLength) + QStringLiteral("…");
    return text;
}
