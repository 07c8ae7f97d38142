// Starts the main window offscreen on the data folder and settings of the
// environment (settings are read, never written), selects a row of the main
// list and writes the window's picture.
#include "browser/gx_grid.h"
#include "common/messages_recorder.h"
#include "common/settings_store.h"
#include "controls/demarrage.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPixmap>

#include <cstdio>
#include <cstring>

namespace {
// The user's settings with a few values replaced; nothing is written back.
class StoreLecture : public SettingsStore {
public:
    explicit StoreLecture(Messages& messages) : m_ini(messages) {}
    // A name present in m_valeurs takes that value; any other name is read from the ini store.
    QVariant read(const QString& name) override {
        return m_valeurs.contains(name) ? QVariant(m_valeurs.value(name)) : m_ini.read(name);
    }
    // Reports success without storing, so whatever the window saves is dropped.
    bool write(const QString&, const QVariant&) override { return true; }
    // Public so that main can fill it before the window is built and reads it.
    QMap<QString, QString> m_valeurs;

private:
    IniSettingsStore m_ini;
};

// Returns 2, which main uses as its exit status.
int usage() {
    std::fprintf(stderr, "usage: window_shot [--size WxH] [--preset 1-5] [--form 1|2] "
                         "[--theme 0-2] [--select N] [--ratio 1|2] OUT.png\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    QSize taille;
    int select = 1;
    int ratio = 1;
    QString preset, forme, style, sortie;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        // An option that takes a value matches only when another argument follows; otherwise it
        // reaches the "--" branch and prints the usage.
        const bool valeur = i + 1 < argc;
        if (a == "--size" && valeur) {
            // "1280x800" gives 1280 by 800; any split into other than two pieces is refused.
            const QList<QByteArray> wh = QByteArray(argv[++i]).split('x');
            if (wh.size() != 2)
                return usage();
            taille = QSize(wh[0].toInt(), wh[1].toInt());
        } else if (a == "--select" && valeur) {
            select = std::atoi(argv[++i]);
        } else if (a == "--ratio" && valeur) {
            // Any value other than 2 gives a ratio of 1.
            ratio = std::atoi(argv[++i]) == 2 ? 2 : 1;
        } else if (a == "--preset" && valeur) {
            preset = QString::fromLocal8Bit(argv[++i]);
        } else if (a == "--form" && valeur) {
            forme = QString::fromLocal8Bit(argv[++i]);
        } else if (a == "--theme" && valeur) {
            style = QString::fromLocal8Bit(argv[++i]);
        } else if (a.startsWith("--")) {
            return usage();
        } else {
            // Several plain arguments leave the last one as the output path.
            sortie = QString::fromLocal8Bit(argv[i]);
        }
    }
    if (sortie.isEmpty())
        return usage();
    // A screen large enough for every preset.
    const QString ecran = QDir::temp().filePath(QStringLiteral("window_shot_screen.json"));
    {
        QFile f(ecran);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral(R"({"screens":[{"name":"shot","x":0,"y":0,"width":%1,)"
                                   R"("height":%2,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                        .arg(1920 * ratio)
                        .arg(1200 * ratio)
                        .toUtf8());
    }
    // The offscreen platform and scale factor are taken from the environment when QApplication is
    // constructed, so both are set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + ecran.toLocal8Bit());
    if (ratio == 2)
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("strivon"));
    PreparerApplication();

    MessagesRecorder messages;
    StoreLecture store(messages);
    if (!preset.isEmpty())
        store.m_valeurs.insert(QStringLiteral("DimLogiciel"), preset);
    if (!forme.isEmpty())
        store.m_valeurs.insert(QStringLiteral("ButtonForm"), forme);
    if (!style.isEmpty())
        store.m_valeurs.insert(QStringLiteral("ButtonStyle"), style);
    // WindowState is always replaced by 0, whatever the user's settings hold.
    store.m_valeurs.insert(QStringLiteral("WindowState"), QStringLiteral("0"));

    frmMain window(store, messages);
    // No frame, as on a display without a window manager: the picture is
    // the whole window, of the preset's size.
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.show();
    QApplication::processEvents();
    // The resize happens only with --size, then RedimFenetre lays the window out again; processing
    // events between the steps lets each take effect before the next.
    if (taille.isValid()) {
        window.resize(taille);
        QApplication::processEvents();
        window.RedimFenetre(4, false, false);
    }
    QApplication::processEvents();
    // A row is selected only when it lies between 1 and the list's row count.
    if (select > 0 && select <= window.GxGrid1->NombreLigne())
        window.GxGrid1->setRowSel(select);
    QApplication::processEvents();
    // Messages the window raised are gathered by the recorder rather than shown, and printed on
    // standard error.
    if (messages.count() > 0)
        std::fprintf(stderr, "window_shot: %s\n", qPrintable(messages.texts()));
    const QPixmap image = window.grab();
    if (!image.save(sortie, "PNG")) {
        std::fprintf(stderr, "window_shot: cannot write %s\n", qPrintable(sortie));
        return 1;
    }
    // A one-line summary on standard output gives the row count, picture size and the heights of
    // the main list and the button bar.
    std::printf("%d rows, %dx%d pixels, main list %d pixels high under a %d-pixel bar\n",
                window.GxGrid1->NombreLigne(), image.width(), image.height(),
                window.GxGrid1->height(), window.fraButtonBar->height());
    window.Unload();
    return 0;
}
