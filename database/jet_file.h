#pragma once
// A legacy Jet (.mdb) database file, read through libmdb: its tables, their
// columns and their rows, one at a time. Reading needs no password.
#include "common/runtime_error.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Jet field types (as DAO numbers them).
namespace JetType {
constexpr int Boolean = 1;
constexpr int Byte = 2;
constexpr int Integer = 3;
constexpr int Long = 4;
constexpr int Currency = 5;
constexpr int Single = 6;
constexpr int Double = 7;
constexpr int Date = 8;
constexpr int Text = 10;
constexpr int Memo = 12;
} // namespace JetType

struct JetColumn {
    QString name;
    int type = 0;
};

// One field of a row, as stored.
struct JetValue {
    bool null = true;
    int64_t integer = 0; // Boolean, Byte, Integer, Long; Currency in ten-thousandths
    double real = 0;     // Single, Double; Date in days since 1899-12-30
    QString text;        // Text, Memo and any other type
};

// The error of a Jet file that cannot be read whole (3049).
RuntimeError ErreurJetEndommage(const QString& path);

class JetFile {
public:
    // Opens the file for reading; throws RuntimeError (3343) when it is not a
    // Jet database that can be read.
    explicit JetFile(const QString& path);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    // Opens the table of that name (case-blind) for reading from its first
    // row; false when the file has no such table.
    bool openTable(const QString& name);
    // Rows of the open table, as its definition counts them.
    int rowCount() const;
    const std::vector<JetColumn>& columns() const;
    // Reads the next row of the open table into values (one per column);
    // false after the last. Throws when a row cannot be read, or when the
    // table ends before the count of its definition (a damaged file).
    bool nextRow(std::vector<JetValue>& values);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
