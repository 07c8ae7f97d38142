/*
 * Finds the data folder from XDG_DATA_HOME or the home directory and creates it before any path
 * inside it is built.
 */
#include "common/data_folder.h"

#include <QDir>

QString DossierDonnees() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + "/.local/share";
    const QString folder = QDir::cleanPath(base + "/strivon");
    // Runs on every CheminDonnees call, so a removed folder is made again.
    QDir().mkpath(folder);
    return folder;
}

QString CheminDonnees(const QString& fileName) { return DossierDonnees() + '/' + fileName; }
