// The controls gallery tool writes one picture holding every control.
#include "controls/graphics.h"
#include "controls/gx_button.h"

#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kOutil = QStringLiteral(STRIVON_BINARY_DIR "/tools/controls_gallery/controls_gallery");

// Where the gallery puts its button samples: the "normal" column at x 120,
// 90 × 23, the first row at y 44, 30 pixels a form and 6 more between looks;
// the picture buttons, 110 × 36, in three rows (one a look) below them, 42
// pixels apart, a form every 120 pixels from x 120.
QPoint echantillon(int look, int form) {
    return {120, 44 + (look - 1) * (4 * 30 + 6) + form * 30};
}
QPoint echantillonImage(int look, int form) {
    return {120 + form * 120, 44 + 3 * (4 * 30 + 6) + (look - 1) * 42};
}

QRgb opaque(QRgb c) {
    return c | 0xff000000u;
}

// The picture the tool writes, made once for all the tests.
const QImage& galerie() {
    static const QImage image = [] {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("galerie.png"));
        QProcess tool;
        tool.start(kOutil, {png});
        if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
            ADD_FAILURE() << tool.readAllStandardError().toStdString();
            return QImage();
        }
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    }();
    return image;
}
} // namespace

TEST(ControlsGallery, WritesOnePictureWithEveryControl) {
    const QImage& image = galerie();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1180);
    EXPECT_GT(image.height(), 1000);

    QSet<QRgb> couleurs;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            couleurs.insert(opaque(image.pixel(x, y)));
    // Colours only these controls draw: the filled bar of the wait panel, the
    // orange filter mark, look 2's hover outline, look 3's hover rim, the
    // status bar's sunken frame, the combo's chosen row.
    for (QRgb c : {RGB(63, 112, 233), RGB(192, 96, 0), RGB(57, 125, 181), RGB(0, 38, 160),
                   RGB(117, 117, 117), RGB(206, 229, 255)})
        EXPECT_TRUE(couleurs.contains(c)) << qRed(c) << "," << qGreen(c) << "," << qBlue(c);

    QProcess sansFichier;
    sansFichier.start(kOutil, {});
    ASSERT_TRUE(sansFichier.waitForFinished(60000));
    EXPECT_EQ(sansFichier.exitCode(), 2);
}

// Each sample stands where it was put: inside its shape, the picture holds
// the button's own surface pixel for pixel (look 3's slanted forms, whose
// rounded corners leave the shape short of the left edge, included).
TEST(ControlsGallery, ButtonSamplesStandWhereTheyWerePut) {
    const QImage& image = galerie();
    ASSERT_FALSE(image.isNull());
    QWidget hote;
    hote.resize(200, 100);
    hote.show();
    for (int look = 1; look <= 3; ++look)
        for (int form = 0; form <= 3; ++form) {
            auto* b = new GxButton(&hote);
            b->setGeometry(0, 0, 90, 23);
            b->setButtonTheme(look);
            b->setButtonForm(form);
            b->setCaption(QStringLiteral("Ouvrir"));
            b->show();
            const QPoint o = echantillon(look, form);
            const QRegion forme = b->mask().isEmpty() ? QRegion(b->rect()) : b->mask();
            int differents = 0;
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 90; ++x)
                    if (forme.contains(QPoint(x, y)))
                        differents += opaque(image.pixel(o.x() + x, o.y() + y)) !=
                                      opaque(b->surface().pixel(x, y));
            EXPECT_EQ(differents, 0) << "look " << look << ", form " << form;
            delete b;
        }
}

// The captions of the picture buttons, in the box below the picture, are
// whole: their ink (grey pixels; the picture is green and blue) is at least
// as tall as a capital.
TEST(ControlsGallery, PictureButtonCaptionsAreWhole) {
    const QImage& image = galerie();
    ASSERT_FALSE(image.isNull());
    const int capitale = QFontMetrics(PoliceControles()).capHeight();
    ASSERT_GT(capitale, 6);
    for (int look = 1; look <= 3; ++look)
        for (int form = 0; form <= 3; ++form) {
            const QPoint o = echantillonImage(look, form);
            int haut = 36, bas = -1;
            for (int y = 0; y < 36; ++y)
                for (int x = 0; x < 110; ++x) {
                    const QRgb c = image.pixel(o.x() + x, o.y() + y);
                    if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) < 100) {
                        haut = std::min(haut, y);
                        bas = std::max(bas, y);
                    }
                }
            EXPECT_GE(bas - haut + 1, capitale) << "look " << look << ", form " << form;
            EXPECT_GE(haut, 16) << "look " << look << ", form " << form;
        }
}

// The status bar sits below the frames: the last line of each frame, its
// outline from x + 2 to x + W - 3, shows whole (the frames stand at x 480 and
// 800, 300 and 250 wide).
TEST(ControlsGallery, TheFramesLastLineShows) {
    const QImage& image = galerie();
    ASSERT_FALSE(image.isNull());
    const QRgb contour = RGB(0, 60, 115);
    auto ligne = [&](int y, int x, int w) {
        for (int i = x; i < x + w; ++i)
            if (opaque(image.pixel(i, y)) != contour)
                return false;
        return opaque(image.pixel(x - 1, y)) != contour && opaque(image.pixel(x + w, y)) != contour;
    };
    int lignes = 0;
    for (int y = 0; y < image.height(); ++y)
        lignes += ligne(y, 482, 296) && ligne(y, 802, 246);
    EXPECT_EQ(lignes, 1);
}
