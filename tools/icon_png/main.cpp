// Draws the program's icon at the usual sizes; the shapes follow
// desktop/strivon.svg (a 256 x 256 design).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {
// Draws in the 256 x 256 space of the design, so the caller must scale the painter first. The
// order matters: the blue tabs and the big disc come first, then the light disc of radius 86
// covers all but a ring of width 14 (100 − 86), and the red profile, black trace and dot are
// painted over it.
void dessine(QPainter& p) {
    const QColor bleu(0x00, 0x3c, 0x73);
    p.setPen(Qt::NoPen);
    p.setBrush(bleu);
    p.drawRoundedRect(QRectF(92, 4, 72, 48), 10, 10);
    p.drawRoundedRect(QRectF(92, 204, 72, 48), 10, 10);
    p.drawEllipse(QPointF(128, 128), 100, 100);
    p.drawRoundedRect(QRectF(228, 112, 18, 32), 5, 5);
    p.setBrush(QColor(0xc0, 0xc0, 0xff));
    p.drawEllipse(QPointF(128, 128), 86, 86);
    QPainterPath profil;
    profil.moveTo(56, 170);
    for (const QPointF pt : {QPointF(84, 138), QPointF(104, 150), QPointF(130, 104),
                             QPointF(152, 126), QPointF(176, 84), QPointF(200, 170)})
        profil.lineTo(pt);
    // Closing the subpath joins (200, 170) back to (56, 170), which gives the profile its flat
    // base.
    profil.closeSubpath();
    p.setBrush(QColor(0xb0, 0, 0));
    p.drawPath(profil);
    QPainterPath trace;
    trace.moveTo(70, 96);
    trace.cubicTo(96, 60, 126, 120, 152, 80);
    trace.cubicTo(178, 40, 190, 70, 196, 104);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(trace);
    // The pen is cleared again so the red dot at the start of the trace, (70, 96), has no black
    // outline.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::red);
    p.drawEllipse(QPointF(70, 96), 9, 9);
}
} // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, so that no display is needed to render the images.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_png FOLDER\n");
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    for (int taille : {16, 32, 48, 64, 128, 256}) {
        QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Maps the 256-unit design onto each size; for 16 px the factor is 0.0625, for 256 px it
        // is 1.
        p.scale(taille / 256.0, taille / 256.0);
        dessine(p);
        p.end();
        if (!image.save(dossier.filePath(QStringLiteral("strivon-%1.png").arg(taille)))) {
            std::fprintf(stderr, "icon_png: cannot write in %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
