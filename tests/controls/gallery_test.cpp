// The controls gallery tool writes one picture holding every control.
#include "controls/graphics.h"

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ControlsGallery, WritesOnePictureWithEveryControl) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("galerie.png"));
    QProcess tool;
    tool.start(QStringLiteral(STRIVON_BINARY_DIR "/tools/controls_gallery/controls_gallery"),
               {png});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1180);
    EXPECT_GT(image.height(), 1000);

    QSet<QRgb> couleurs;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            couleurs.insert(image.pixel(x, y) | 0xff000000u);
    // Colours only these controls draw: the filled bar of the wait panel, the
    // orange filter mark, look 2's hover outline, look 3's hover rim, the
    // status bar's sunken frame, the combo's chosen row.
    for (QRgb c : {RGB(63, 112, 233), RGB(192, 96, 0), RGB(57, 125, 181), RGB(0, 38, 160),
                   RGB(117, 117, 117), RGB(206, 229, 255)})
        EXPECT_TRUE(couleurs.contains(c)) << qRed(c) << "," << qGreen(c) << "," << qBlue(c);

    QProcess sansFichier;
    sansFichier.start(QStringLiteral(STRIVON_BINARY_DIR "/tools/controls_gallery/controls_gallery"),
                      {});
    ASSERT_TRUE(sansFichier.waitForFinished(60000));
    EXPECT_EQ(sansFichier.exitCode(), 2);
}
