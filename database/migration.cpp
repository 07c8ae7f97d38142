/*
 * Copies a Jet file's tables into an empty SQLite database inside one transaction. MigrerBase
 * creates each table of tablesCopiees from its schema and fills it through copyTable, which plans
 * one INSERT per table by matching Jet columns to schema fields and binds every row through
 * ValeurMigration; createVersion then adds VERSION with its row. The transaction is committed only
 * when every step succeeded, and a Stop is thrown as Stopped to leave all loops at once.
 */
#include "database/migration.h"

#include "database/schema.h"

#include <QDate>

#include <cmath>
#include <vector>

namespace {
// Copied in this order, each looked up in the schema by SchemaTable.
constexpr const char* tablesCopiees[] = {"STRIVON", "SPORT", "LIEU", "SOUS_LIEU", "TYPE"};

// A failure message quotes the INSERT with its values; a track text can be
// very long, so the message keeps its beginning.
constexpr int longueurMaxInstruction = 2000;

// Thrown from the row loop when Stop is pressed and caught only in MigrerBase.
struct Stopped {};

// The INSERT of one table: the Jet columns that the SQLite table knows, by
// their schema names. A column the schema lacks is not copied, so no name read
// from the file ever reaches a statement.
struct InsertPlan {
    std::vector<int> jetColumns; // index in the Jet row, per bound value
    // jetTypes[i] is the Jet type of jetColumns[i], so each bound value is converted by its source
    // type.
    std::vector<int> jetTypes;
    QString sql;
};

InsertPlan planInsert(const TableSchema& table, const std::vector<JetColumn>& columns) {
    InsertPlan plan;
    QString fields;
    QString values;
    // The outer loop runs over the Jet columns, so placeholders follow the Jet row order, while
    // names come from the schema: Jet columns b, X, a against fields A and B give "INSERT INTO
    // T(B,A) values (?,?)" with jetColumns 0 and 2.
    for (int c = 0; c < int(columns.size()); ++c) {
        for (int f = 0; f < table.fieldCount; ++f) {
            if (columns[size_t(c)].name.compare(QLatin1String(table.fields[size_t(f)]),
                                                Qt::CaseInsensitive) != 0)
                continue;
            if (!fields.isEmpty()) {
                fields += ',';
                values += ',';
            }
            fields += QLatin1String(table.fields[size_t(f)]);
            values += '?';
            plan.jetColumns.push_back(c);
            plan.jetTypes.push_back(columns[size_t(c)].type);
            break;
        }
    }
    plan.sql =
        "INSERT INTO " + QLatin1String(table.name) + "(" + fields + ") values (" + values + ")";
    return plan;
}

// Copies one table; false after showing an SQLite failure.
bool copyTable(JetFile& jet, Database& db, const TableSchema& table, const QString& baseName,
               Messages& messages, Progress& progress) {
    const QString name = QLatin1String(table.name);
    const QString create = QLatin1String(table.create);
    try {
        // Created even when the Jet file lacks the table, so it exists empty afterwards.
        db.execute(create);
    } catch (const RuntimeError& e) {
        messages.warning("Erreur de création de la table " + name + ", Base : " + baseName + " : " +
                         e.description + "\r\nSQL Command : " + create);
        return false;
    }

    const bool present = jet.openTable(name);
    const int count = present ? jet.rowCount() : 0;
    // The panel is set before the presence test, so an absent table still shows, at 0 of 0.
    progress.setMax(count);
    progress.setTexteAttente("Migration de la base de données " + baseName +
                             ", mise à jour de la table " + name);
    progress.MAJProgressBar(0);
    if (!present)
        return true;

    const InsertPlan plan = planInsert(table, jet.columns());
    const auto refused = [&](const QString& error, const QString& statement) {
        messages.warning("Erreur de mise à jour de la table " + name + ", Base : " + baseName +
                         " : " + error + "\r\nSQL Command : " + statement);
        return false;
    };
    Statement statement;
    std::vector<JetValue> row;
    for (int r = 1; jet.nextRow(row); ++r) {
        progress.setTexteInfos(QString::number(r) + '/' + QString::number(progress.max()));
        progress.MAJProgressBar(r);
        // Checked after the row is shown and before it is written; Stopped skips the remaining
        // tables and the commit.
        if (progress.stopAsked())
            throw Stopped{};
        // Prepared on the first row only, then reset and rebound for each later row; a table with
        // no rows never prepares it.
        if (!statement) {
            try {
                statement = db.prepare(plan.sql);
            } catch (const RuntimeError& e) {
                return refused(e.description, plan.sql);
            }
        }
        statement.reset();
        try {
            for (size_t i = 0; i < plan.jetColumns.size(); ++i)
                statement.bind(int(i) + 1,
                               ValeurMigration(plan.jetTypes[i], row[size_t(plan.jetColumns[i])]));
            statement.step();
        } catch (const RuntimeError& e) {
            // The message quotes the statement with its bound values, cut to
            // longueurMaxInstruction characters.
            return refused(e.description, statement.expandedSql(longueurMaxInstruction));
        }
    }
    return true;
}

bool createVersion(Database& db, const QString& baseName, Messages& messages) {
    const QString create = QLatin1String(SchemaTable("VERSION").create);
    try {
        db.execute(create);
    } catch (const RuntimeError& e) {
        messages.warning("Erreur de création de la table version, Base : " + baseName + " : " +
                         e.description + "\r\nSQL Command : " + create);
        return false;
    }
    try {
        db.execute(InsertVersion());
    } catch (const RuntimeError& e) {
        messages.warning("Erreur de mise à jour de la table version, Base : " + baseName + " : " +
                         e.description + "\r\nSQL Command : " + InsertVersion());
        return false;
    }
    return true;
}
} // namespace

QString DateJet(double days) {
    // Jet's range of dates: years 100 to 9999.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return {};
    // The whole part counts days (negative before 1899-12-30); the fraction,
    // whatever the sign, is the time of that day.
    double whole = std::trunc(days);
    // For -1.25 the whole part is -1 and the fraction 0.25 gives 21600 seconds: 1899-12-29
    // 06:00:00.
    qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
    // A fraction rounding to 86400 seconds is midnight of the next day: 0.9999999 gives 1899-12-31
    // 00:00:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + ' ' +
           time.toString(QStringLiteral("HH:mm:ss"));
}

QVariant ValeurMigration(int jetType, const JetValue& value) {
    switch (jetType) {
    case JetType::Date:
        return value.null ? QString() : DateJet(value.real);
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
        return qint64(value.null ? 0 : value.integer);
    case JetType::Currency:
        // 123456 ten-thousandths become 12.3456.
        return value.null ? 0.0 : double(value.integer) / 10000.0;
    case JetType::Single:
    case JetType::Double:
        return value.null ? 0.0 : value.real;
    default:
        return value.null ? QString() : value.text;
    }
}

bool MigrerBase(JetFile& jet, Database& db, const QString& baseName, Messages& messages,
                Progress& progress) {
    bool done = false;
    try {
        Database::Transaction transaction(db);
        // done becomes true only once the transaction exists; a failed table or VERSION clears it,
        // leaving the transaction uncommitted.
        done = true;
        for (const char* name : tablesCopiees)
            if (!copyTable(jet, db, SchemaTable(name), baseName, messages, progress)) {
                done = false;
                break;
            }
        done = done && createVersion(db, baseName, messages);
        if (done)
            transaction.commit();
    } catch (const Stopped&) {
        done = false;
        progress.MAJProgressBar(-1);
        messages.warning("Migration de la base de données " + baseName + " interrompue");
        return false;
    } catch (...) {
        progress.MAJProgressBar(-1);
        throw;
    }
    progress.MAJProgressBar(-1);
    return done;
}
