// controls_gallery <file.png>: writes the gallery of the owner-drawn controls.
// Runs on the offscreen platform unless another one is asked for.
#include "gallery.h"

#include "controls/demarrage.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    PreparerApplication();
    if (argc != 2) {
        std::fprintf(stderr, "usage: controls_gallery <file.png>\n");
        return 2;
    }
    const QImage galerie = DessineGalerie();
    if (!galerie.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "controls_gallery: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
