#include "trackview/tile_cache.h"

#include "common/data_folder.h"
#include "common/runtime_error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <cstdlib>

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

namespace {
// No tile of a map server comes near these; a larger one is no tile.
constexpr qint64 kTailleMaxTuile = 64 << 20;
constexpr int kCoteMaxTuile = 2048; // pixels (tiles have 256, 512 at most)
constexpr int kMemoireMaxTuileMo = 64;
} // namespace

QImage ImageTuile(const QByteArray& body) {
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // A few bytes may declare a picture of millions of rows: decoding it
    // would hold the window for seconds and take hundreds of megabytes.
    // (A BMP drawn top down declares a negative height.)
    const QSize taille = reader.size();
    if (std::abs(taille.width()) > kCoteMaxTuile || std::abs(taille.height()) > kCoteMaxTuile)
        return {};
    reader.setAllocationLimit(kMemoireMaxTuileMo);
    return reader.read();
}

QImage LireTuileCache(const QString& path) {
    // The picture is decoded from exactly the bytes the server sent: the zero
    // byte written after them would otherwise fill in a picture cut short
    // (a BMP, a PNG row), which then reads back unlike the one received.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kTailleMaxTuile)
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return ImageTuile(bytes);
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
