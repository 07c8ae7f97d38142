#pragma once
// Helpers of the database tests: a fresh folder per test, the legacy fixtures,
// a new database, rows read back.
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "database/database.h"
#include "database/gestion_db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& text : list)
        *os << '"' << text.toStdString() << "\" ";
    *os << '}';
}

// A test with its own data folder.
class DatabaseTest : public ::testing::Test {
protected:
    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Copies a legacy fixture into the folder (writable, as a user's file is).
    void copyFixture(const QString& name) {
        const QString target = file(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(STRIVON_TEST_FIXTURES "/database/") + name, target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Opens (creating) the database of that name; fails the test when it cannot.
    DatabasePtr openBase(const QString& name = QStringLiteral("Base")) {
        DatabasePtr db = GestionDB(name, folder(), messages, progress);
        EXPECT_TRUE(db) << messages.texts().toStdString();
        return db;
    }

    // The one message shown (all of them, one per line, when there were several).
    QString shown() const {
        return messages.count() == 1 ? messages.last().text : messages.texts();
    }

    QTemporaryDir m_dir;
    MessagesRecorder messages;
    ProgressRecorder progress;
};

// Every row of a statement, each field in SQLite's text form ("<NULL>" for NULL).
inline QList<QStringList> rowsOf(Database& db, const QString& sql,
                                 const QVariantList& values = {}) {
    QList<QStringList> rows;
    for (Recordset rs = db.query(sql, values); !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << (rs.isNull(i) ? QStringLiteral("<NULL>") : rs.text(i));
        rows << row;
    }
    return rows;
}

inline QStringList rowOf(Database& db, const QString& sql, const QVariantList& values = {}) {
    const QList<QStringList> rows = rowsOf(db, sql, values);
    return rows.isEmpty() ? QStringList() : rows.first();
}
