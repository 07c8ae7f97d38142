// Tile pictures as the download checks them and the mosaic reads them back
// from the cache.
#include "trackview/tile_cache.h"

#include <QBuffer>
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

// A body that declares a picture of millions of rows is no tile: refused
// before any row is decoded.
TEST(ImageTuile, APictureFarLargerThanATileIsRefused) {
    EXPECT_FALSE(ImageTuile(bmp(2, 2, 16)).isNull());
    EXPECT_EQ(ImageTuile(bmp(256, 256, 256 * 256 * 3)).size(), QSize(256, 256));
    EXPECT_TRUE(ImageTuile(bmp(2, 16777214, 16)).isNull());
    EXPECT_TRUE(ImageTuile(bmp(100000, 2, 16)).isNull());
    EXPECT_TRUE(ImageTuile(bmp(32002, -256, 16)).isNull()); // drawn top down
    EXPECT_EQ(ImageTuile(bmp(2, -2, 16)).size(), QSize(2, 2));
    EXPECT_TRUE(ImageTuile("<html>Erreur 404</html>").isNull());
}

// The cache file holds the body and a zero byte; the picture read back is the
// one received, and one cut short in its pixel rows reads back at its size.
TEST(LireTuileCache, ReadsBackThePictureReceived) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("lo1la2z3.png");
    for (const QByteArray& corps : {bmp(2, 2, 16), bmp(3, 1, 12), bmp(2, 2, 13)}) {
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
