/*
 * Presents one SQLite statement as a forward-only cursor. The constructor steps at once, so eof()
 * is correct before the first read. step() saves each column's storage class in m_types before
 * anything is read. The reason is that sqlite3_column_text and the other readers may convert the
 * stored value, after which sqlite3_column_type can no longer be relied on. Every accessor goes
 * through fieldType, which rejects a bad index or a read past the end with a RuntimeError.
 */
#include "database/recordset.h"

#include "database/engine_error.h"

#include <sqlite3.h>

namespace {
Recordset::FieldType typeOf(int sqliteType) {
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return Recordset::FieldType::Integer;
    case SQLITE_FLOAT:
        return Recordset::FieldType::Float;
    case SQLITE_TEXT:
        return Recordset::FieldType::Text;
    case SQLITE_BLOB:
        return Recordset::FieldType::Blob;
    default:
        return Recordset::FieldType::Null;
    }
}
} // namespace

Recordset::Recordset(Statement statement) : m_statement(std::move(statement)) {
    m_eof = false;
    step();
}

// The moved-from object is set to eof, so reading from it throws 3021 instead of touching the
// statement.
Recordset::Recordset(Recordset&& other) noexcept
    : m_statement(std::move(other.m_statement)), m_types(std::move(other.m_types)),
      m_eof(other.m_eof), m_count(other.m_count) {
    other.m_eof = true;
}

Recordset& Recordset::operator=(Recordset&& other) noexcept {
    if (this != &other) {
        m_statement = std::move(other.m_statement);
        m_types = std::move(other.m_types);
        m_eof = other.m_eof;
        m_count = other.m_count;
        other.m_eof = true;
    }
    return *this;
}

void Recordset::close() {
    m_statement.finalize();
    m_eof = true;
}

// Any failure of the step finalizes the statement before rethrowing, which leaves the recordset at
// eof and releases the statement.
void Recordset::step() {
    bool record = false;
    try {
        record = m_statement.step();
    } catch (...) {
        close();
        throw;
    }
    if (!record) {
        m_eof = true;
        return;
    }
    // m_count counts the records reached so far, so after the constructor a non-empty result shows
    // 1.
    ++m_count;
    const int n = sqlite3_column_count(raw());
    m_types.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_types[size_t(i)] = typeOf(sqlite3_column_type(raw(), i));
}

void Recordset::moveNext() {
    if (m_eof) // as the engine does when asked to go past the end
        throw RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours"));
    step();
}

int Recordset::fieldCount() const {
    // Without a statement this is 0, so checkField rejects every index.
    return m_statement ? sqlite3_column_count(raw()) : 0;
}

void Recordset::checkField(int i) const {
    if (i < 0 || i >= fieldCount())
        throw RuntimeError::indiceHorsPlage();
}

QString Recordset::fieldName(int i) const {
    checkField(i);
    return QString::fromUtf8(sqlite3_column_name(raw(), i));
}

// The first case-blind match wins, and the current record is not checked, so this works at eof
// too.
int Recordset::fieldIndex(const QString& name) const {
    const int n = fieldCount();
    for (int i = 0; i < n; ++i)
        if (QString::fromUtf8(sqlite3_column_name(raw(), i)).compare(name, Qt::CaseInsensitive) ==
            0)
            return i;
    return -1;
}

Recordset::FieldType Recordset::fieldType(int i) const {
    checkField(i);
    if (m_eof)
        throw RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours"));
    return m_types[size_t(i)];
}

QVariant Recordset::value(int i) const {
    switch (fieldType(i)) {
    case FieldType::Integer:
        return QVariant(qint64(sqlite3_column_int64(raw(), i)));
    case FieldType::Float:
        return QVariant(sqlite3_column_double(raw(), i));
    case FieldType::Text: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw(), i));
        // The length comes from sqlite3_column_bytes, called after sqlite3_column_text as SQLite
        // requires, so embedded NULs are kept.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(raw(), i)));
    }
    case FieldType::Blob: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(raw(), i));
        return QVariant(QByteArray(data, sqlite3_column_bytes(raw(), i)));
    }
    case FieldType::Null:
        break;
    }
    return {};
}

QVariant Recordset::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw RuntimeError(3265, QStringLiteral("Élément non trouvé dans cette collection"));
    return value(i);
}

QString Recordset::text(int i) const {
    if (fieldType(i) == FieldType::Null)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw(), i));
    return QString::fromUtf8(text, sqlite3_column_bytes(raw(), i));
}

// The view points into SQLite's own buffer and is valid until the next step or conversion of that
// column.
std::string_view Recordset::texteUtf8(int i) const {
    if (fieldType(i) == FieldType::Null)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw(), i));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(raw(), i)))
                : std::string_view();
}

// fieldType is called only for its checks. The value itself comes from SQLite's conversion, which
// gives 0 for NULL.
int64_t Recordset::integer(int i) const {
    fieldType(i); // checks the index and the current record
    return sqlite3_column_int64(raw(), i);
}

double Recordset::real(int i) const {
    fieldType(i);
    return sqlite3_column_double(raw(), i);
}
