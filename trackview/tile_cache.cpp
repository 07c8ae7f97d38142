#include "trackview/tile_cache.h"

#include "common/data_folder.h"
#include "common/runtime_error.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

QString DossierCache() {
    const QString path = CheminDonnees(QStringLiteral("cache"));
    QDir().mkpath(path);
    return path;
}

QString CheminCache(const QString& name) {
    return DossierCache() + QLatin1Char('/') + name;
}

bool EcrireTuileCache(const QString& path, const QByteArray& body) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = body;
    bytes.append('\0');
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ViderCache(Messages& messages) {
    const QDir dir(DossierCache());
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A folder is not removed by a file deletion; it stops the purge.
        if (entry.isDir() && !entry.isSymLink()) {
            messages.critical(MessageErreurA(
                QStringLiteral("ERR-001.123 "), RuntimeError::accesFichier(),
                QStringLiteral(" dans Feuille frmMain.cmdVideCache_Click (ligne "), 10));
            return false;
        }
        if (!QFile::remove(entry.absoluteFilePath())) {
            messages.critical(MessageErreurA(
                QStringLiteral("ERR-001.123 "), RuntimeError::accesFichier(),
                QStringLiteral(" dans Feuille frmMain.cmdVideCache_Click (ligne "), 10));
            return false;
        }
    }
    return true;
}

bool DecodageTuilesDisponible() {
    static const bool png = QImageReader::supportedImageFormats().contains("png");
    return png;
}
