#pragma once
// One prepared statement of the engine, owned: it is finalised when its owner
// goes, on every path (end of scope, exception, move into another owner).
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3_stmt;

class Statement {
public:
    Statement() = default;
    // Takes ownership of a statement just prepared (nullptr for none).
    explicit Statement(sqlite3_stmt* statement) noexcept : m_statement(statement) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return m_statement != nullptr; }

    // Binds one value to parameter index (from 1): a null QVariant binds NULL,
    // integers and booleans as integers, floats as reals, byte arrays as blobs,
    // anything else as its text.
    void bind(int index, const QVariant& value);
    // Binds one value to each parameter; throws when the counts differ.
    void bindAll(const QVariantList& values);
    // Runs one step: true when a record is there, false at the end. Throws
    // the engine's error.
    bool step();
    // Makes the statement ready to run again (its bindings stay).
    void reset();
    // The statement's text with its bound values, cut after maxLength characters.
    QString expandedSql(int maxLength) const;
    // Finalises now; the owner is then empty.
    void finalize();

private:
    friend class Recordset;
    sqlite3_stmt* m_statement = nullptr;
};
