#pragma once
// A forward result of one statement: end test, move to the next record and,
// for the current record, each field's name, type and value (NULL for an
// empty field). The statement is released by close() or on destruction.
#include "common/runtime_error.h"
#include "database/statement.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <string_view>
#include <vector>

class Recordset {
public:
    // The storage class of a field's value in the current record.
    enum class FieldType { Null, Integer, Float, Text, Blob };

    Recordset() = default;
    // Takes a prepared statement and steps to the first record.
    explicit Recordset(Statement statement);
    Recordset(Recordset&& other) noexcept;
    Recordset& operator=(Recordset&& other) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // True once past the last record (at once for an empty result).
    bool eof() const { return m_eof; }
    void moveNext();
    // Records reached so far (a forward result knows no more).
    int recordCount() const { return m_count; }
    void close();

    int fieldCount() const;
    QString fieldName(int i) const;
    // The field's index, -1 when the result has no field of that name (case-blind).
    int fieldIndex(const QString& name) const;
    FieldType fieldType(int i) const;
    bool isNull(int i) const { return fieldType(i) == FieldType::Null; }
    // Integer as qint64, float as double, text as QString, blob as QByteArray;
    // a null QVariant for NULL.
    QVariant value(int i) const;
    // The value by field name; throws (3265) when there is no such field.
    QVariant value(const QString& name) const;
    // SQLite's text form of the value ("12", "12.5", "1523.0"); empty for NULL.
    QString text(int i) const;
    // The same as UTF-8 bytes, without a copy: valid until the next move.
    std::string_view texteUtf8(int i) const;
    int64_t integer(int i) const;
    double real(int i) const;

private:
    void step();
    void checkField(int i) const;

    sqlite3_stmt* raw() const { return m_statement.m_statement; }

    Statement m_statement;
    // Types of the current record's fields, read before any conversion.
    std::vector<FieldType> m_types;
    bool m_eof = true;
    int m_count = 0;
};
