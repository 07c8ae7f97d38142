// strivon-cli list [--db NAME]: prints the main performance list of a
// database of the data folder (default "Base"), opening it as the program does
// (a missing database is created, a legacy .mdb copied into its .db).
//
// One line per performance, in key order: the 19 fields of the main list
// separated by one TAB, NULL as an empty field, numbers as SQLite holds them
// ("12", "12.5", "1523.0"), dates as stored ("YYYY-MM-DD HH:MM:SS"). So that a
// line stays one record, a backslash, TAB, CR or LF inside a text is written
// as \\, \t, \r or \n. Exit 0; 1 with the program's message on standard error
// when the database cannot be opened or read.
#include "cli/command.h"
#include "cli/output.h"
#include "common/data_folder.h"
#include "common/progress.h"
#include "database/gestion_db.h"
#include "database/main_list.h"

namespace {
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

int run(const QStringList& args) {
    QString name = QStringLiteral("Base");
    if (args.size() == 2 && args[0] == QLatin1String("--db"))
        name = args[1];
    else if (!args.isEmpty())
        return UsageError(QStringLiteral("list"));

    StderrMessages messages(false);
    NullProgress progress;
    const DatabasePtr db = GestionDB(name, DossierDonnees(), messages, progress);
    if (!db)
        return 1;
    try {
        Recordset rs =
            db->query(RequetePrincipale() + QStringLiteral(" ORDER BY STRIVON.K_PRIMAIRE"));
        for (; !rs.eof(); rs.moveNext()) {
            QString line;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                if (i)
                    line += '\t';
                line += escaped(rs.text(i));
            }
            Out(line);
        }
    } catch (const RuntimeError& e) {
        Err(QString::number(e.number) + " (" + e.description + ")");
        return 1;
    }
    return 0;
}
const CommandRegistration registration({"list", "list [--db NOM]", run});
} // namespace
