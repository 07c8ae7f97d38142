#pragma once
// The performance database engine: a thin wrapper over SQLite's C API.
//
// Every statement takes its values as bound parameters (a null QVariant binds
// NULL); table and field names only ever come from the program's constants.
// Every failure is thrown as a RuntimeError carrying SQLite's code and message,
// for the calling routine's error trap to report.
#include "database/recordset.h"
#include "database/statement.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <memory>

struct sqlite3;

class Database {
public:
    // Opens an existing file (create false) or creates a new one. A file that
    // cannot be opened throws; a file that is not an SQLite database is only
    // found out by the first statement.
    static std::shared_ptr<Database> open(const QString& path, bool create = false);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one statement to its end.
    void execute(const QString& sql, const QVariantList& values = {});
    // Opens a forward result on one statement.
    Recordset query(const QString& sql, const QVariantList& values = {});
    // First field of the first record; a null QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // Key given by the engine to the last inserted row.
    int64_t lastInsertKey() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    QString path() const { return m_path; }
    // The raw handle, for the rare caller that needs an SQLite call of its own.
    sqlite3* handle() const { return m_db; }

    // Prepares a statement, owned by the result; throws on failure.
    Statement prepare(const QString& sql);
    // Prepares a statement and binds one value to each of its parameters.
    Statement prepare(const QString& sql, const QVariantList& values);
    // The error of the last failed call, as the program reports it.
    RuntimeError lastError() const;

    // A write that must land entirely or not at all: begun on construction,
    // rolled back on destruction unless commit() was called. Nests.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        Database& m_db;
        bool m_outermost = false;
        bool m_done = false;
    };

private:
    Database(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}

    sqlite3* m_db = nullptr;
    QString m_path;
};

using DatabasePtr = std::shared_ptr<Database>;
