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
// No tile of a map server comes near this; a larger file is no tile.
constexpr qint64 kTailleMaxTuile = 64 << 20;
constexpr int kMemoireMaxTuileMo = 64;

// The formats map servers send their tiles in.
bool formatDeTuile(const QByteArray& format) {
    return format == "png" || format == "jpeg" || format == "gif" || format == "bmp";
}

// Tiles are squares of 256 pixels, 512 from the high-density sources. (A BMP
// drawn top down declares a negative height.)
bool tailleDeTuile(QSize taille) {
    const int largeur = std::abs(taille.width()), hauteur = std::abs(taille.height());
    return largeur == hauteur && (largeur == 256 || largeur == 512);
}

// The size a GIF's header gives the whole picture (its "logical screen").
// Qt's reader reports the first frame's size, yet fills the whole logical
// screen when it decodes: both must be a tile's.
QSize ecranGif(const QByteArray& body) {
    if (body.size() < 10)
        return {};
    const auto mot = [&](int i) { return int(uchar(body[i])) | int(uchar(body[i + 1])) << 8; };
    return {mot(6), mot(8)};
}
} // namespace

QImage ImageTuile(const QByteArray& body) {
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // A few bytes may declare a picture of millions of rows: decoding it
    // would hold the window for seconds and take hundreds of megabytes. The
    // declared size is checked before anything is decoded.
    const QByteArray format = reader.format();
    if (!formatDeTuile(format) || !tailleDeTuile(reader.size()))
        return {};
    if (format == "gif" && !tailleDeTuile(ecranGif(body)))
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
