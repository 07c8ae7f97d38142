// strivon-migration JET_FILE SQLITE_FILE BASE_NAME
// The helper program that copies a legacy Jet file into a new SQLite file, in
// a process of its own (see database/migration_separee.h): a damaged file
// that makes the Jet reader crash takes only this process down.
#include "database/migration_separee.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage : strivon-migration FICHIER_JET FICHIER_SQLITE NOM_DE_BASE\n");
        return 12;
    }
    return ExecuterMigrationSeparee(arguments[1], arguments[2], arguments[3]);
}
