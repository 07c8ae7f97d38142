// Tile pictures as the download checks them and the mosaic reads them back
// from the cache.
#include "trackview/tile_cache.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A 24-bit BMP of that size, its pixel rows cut after the given bytes.
QByteArray bmp(int largeur, int hauteur, int octetsDeLignes) {
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(quint32(54 + octetsDeLignes), b.data() + 2);
    qToLittleEndian<quint32>(54, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(largeur, b.data() + 18);
    qToLittleEndian<qint32>(hauteur, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(24, b.data() + 28);
    for (int i = 0; i < octetsDeLignes; ++i)
        b += char(i * 37 % 251 + 1); // no zero byte: the cache's own would show
    return b;
}

// A picture of that size in that format, as Qt writes it.
QByteArray imageEnFormat(int largeur, int hauteur, const char* format) {
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(qRgb(40, 90, 160));
    QByteArray octets;
    QBuffer buffer(&octets);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return octets;
}

// A one-pixel GIF whose header declares a picture of that size (its logical
// screen), its one frame the given size.
QByteArray gif(int ecranLargeur, int ecranHauteur, int cadreLargeur, int cadreHauteur) {
    QByteArray b = QByteArray::fromBase64(
        "R0lGODlh/wD//4AAAAYAAP///yH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
    const auto mot = [&](int i, int v) { qToLittleEndian<quint16>(quint16(v), b.data() + i); };
    mot(6, ecranLargeur);
    mot(8, ecranHauteur);
    const int cadre = int(b.indexOf(',')); // the image descriptor
    mot(cadre + 5, cadreLargeur);
    mot(cadre + 7, cadreHauteur);
    return b;
}

// Only a tile is decoded: a picture of a tile's size (a square of 256 or 512
// pixels) in a format tile servers send. A body that declares anything else
// is refused before any row is decoded.
TEST(ImageTuile, OnlyAPictureOfATilesSizeAndFormatIsDecoded) {
    struct Cas {
        const char* quoi;
        QByteArray corps;
        QSize attendue; // empty: refused
    };
    const Cas cas[] = {
        {"BMP 256", bmp(256, 256, 256 * 256 * 3), QSize(256, 256)},
        {"BMP 256 drawn top down", bmp(256, -256, 256 * 256 * 3), QSize(256, 256)},
        {"BMP 512 cut short", bmp(512, 512, 16), QSize(512, 512)},
        {"PNG 256", imageEnFormat(256, 256, "PNG"), QSize(256, 256)},
        {"JPEG 512", imageEnFormat(512, 512, "JPEG"), QSize(512, 512)},
        {"GIF 256", gif(256, 256, 256, 256), QSize(256, 256)},
        {"BMP 2", bmp(2, 2, 16), {}},
        {"BMP 255 x 256", bmp(255, 256, 16), {}},
        {"BMP 256 x 512", bmp(256, 512, 16), {}},
        {"BMP of millions of rows", bmp(2, 16777214, 16), {}},
        {"BMP 100000 wide", bmp(100000, 2, 16), {}},
        {"BMP drawn top down, 32002 wide", bmp(32002, -256, 16), {}},
        {"PNG 1024", imageEnFormat(1024, 1024, "PNG"), {}},
        // A 43-byte GIF declaring 255 x 65535 pixels: Qt's reader says 255 x 1
        // (its frame) and yet fills the whole 255 x 65535 when it decodes.
        {"GIF 255 x 65535", gif(255, 65535, 1, 1), {}},
        {"GIF 256 x 65535, one frame 256", gif(256, 65535, 256, 256), {}},
        {"PPM 256", imageEnFormat(256, 256, "PPM"), {}},
        {"XPM 256", imageEnFormat(256, 256, "XPM"), {}},
        {"an error page", "<html>Erreur 404</html>", {}},
    };
    for (const Cas& c : cas) {
        const QImage image = ImageTuile(c.corps);
        if (c.attendue.isEmpty())
            EXPECT_TRUE(image.isNull()) << c.quoi << ": " << image.width() << " x " << image.height();
        else
            EXPECT_EQ(image.size(), c.attendue) << c.quoi;
    }
}

// The cache file holds the body and a zero byte; the picture read back is the
// one received, and one cut short in its pixel rows reads back at its size.
TEST(LireTuileCache, ReadsBackThePictureReceived) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("lo1la2z3.png");
    for (const QByteArray& corps :
         {bmp(256, 256, 256 * 256 * 3), bmp(256, -256, 256 * 256 * 3), bmp(256, 256, 1001)}) {
        const QImage recue = ImageTuile(corps);
        ASSERT_FALSE(recue.isNull());
        ASSERT_TRUE(EcrireTuileCache(chemin, corps));
        const QImage lue = LireTuileCache(chemin);
        EXPECT_EQ(lue.size(), recue.size());
        if (corps.size() == 54 + recue.height() * ((recue.width() * 3 + 3) / 4 * 4)) {
            EXPECT_EQ(lue.convertToFormat(QImage::Format_ARGB32),
                      recue.convertToFormat(QImage::Format_ARGB32));
        }
    }
    EXPECT_TRUE(LireTuileCache(dossier.filePath("absente.png")).isNull());
}

} // namespace
