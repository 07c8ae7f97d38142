// The Debian package, made by CPack from this build (as scripts/package.sh
// does from a Release build): its control fields, maintainer scripts and
// files. Runs when dpkg-deb is installed.
#include "support/qt_print.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString lancerPaquet(const QString& program, const QStringList& args, int* code = nullptr) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not end in time";
    }
    if (code)
        *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The value of a control field ("Depends: a, b").
QString champ(const QString& control, const QString& name) {
    for (const QString& line : control.split('\n'))
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2);
    return {};
}

TEST(DebianPackage, ControlFieldsScriptsAndFiles) {
    const QString dpkgDeb = QStandardPaths::findExecutable("dpkg-deb");
    if (dpkgDeb.isEmpty() || QStandardPaths::findExecutable("dpkg-shlibdeps").isEmpty())
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed";
    QTemporaryDir dir;
    int code = -1;
    const QString log =
        lancerPaquet("cpack",
               {"-G", "DEB", "-B", dir.path(), "--config", STRIVON_BINARY_DIR "/CPackConfig.cmake"},
               &code);
    ASSERT_EQ(code, 0) << log.toStdString();
    const QString arch = lancerPaquet("dpkg", {"--print-architecture"}).trimmed();
    const QString deb = dir.filePath("strivon_1.0.15_" + arch + ".deb");
    ASSERT_TRUE(QFileInfo::exists(deb)) << QDir(dir.path()).entryList().join(' ').toStdString();

    const QString control = lancerPaquet(dpkgDeb, {"-f", deb});
    EXPECT_EQ(champ(control, "Package"), "strivon");
    EXPECT_EQ(champ(control, "Version"), "1.0.15");
    EXPECT_EQ(champ(control, "Architecture"), arch);
    // Depends comes from the executables' libraries.
    const QString depends = champ(control, "Depends");
    for (const char* library : {"libqt6widgets6", "libqt6serialport6", "libqt6network6",
                                "libsqlite3-0", "libmdb3", "libc6"})
        EXPECT_TRUE(depends.contains(QString(library) + " (>= "))
            << library << depends.toStdString();
    EXPECT_EQ(champ(control, "Recommends"), "fonts-wine, qt6-translations-l10n, xdg-utils");
    EXPECT_FALSE(champ(control, "Maintainer").isEmpty());
    EXPECT_FALSE(champ(control, "Description").isEmpty());

    // The maintainer scripts reload the udev rules when udevadm is there.
    const QString scripts = dir.filePath("control");
    ASSERT_EQ(lancerPaquet(dpkgDeb, {"-e", deb, scripts}, &code), QString());
    for (const char* name : {"postinst", "postrm"}) {
        const QFileInfo script(scripts + '/' + name);
        EXPECT_TRUE(script.isExecutable()) << name;
        QFile file(script.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.contains("command -v udevadm")) << name;
        EXPECT_TRUE(text.contains("udevadm control --reload-rules")) << name;
        lancerPaquet("sh", {"-n", script.filePath()}, &code);
        EXPECT_EQ(code, 0) << name;
    }

    // Exactly the program's files, under /usr.
    QStringList files;
    for (const QString& line : lancerPaquet(dpkgDeb, {"-c", deb}).split('\n'))
        if (line.startsWith('-'))
            files += line.section(' ', -1);
    files.sort();
    const QStringList expected{
        "./usr/bin/strivon",
        "./usr/bin/strivon-cli",
        "./usr/lib/udev/rules.d/70-strivon.rules",
        "./usr/libexec/strivon/strivon-migration",
        "./usr/share/applications/strivon.desktop",
        "./usr/share/icons/hicolor/128x128/apps/strivon.png",
        "./usr/share/icons/hicolor/16x16/apps/strivon.png",
        "./usr/share/icons/hicolor/256x256/apps/strivon.png",
        "./usr/share/icons/hicolor/32x32/apps/strivon.png",
        "./usr/share/icons/hicolor/48x48/apps/strivon.png",
        "./usr/share/icons/hicolor/64x64/apps/strivon.png",
        "./usr/share/icons/hicolor/scalable/apps/strivon.svg",
        "./usr/share/man/man1/strivon-cli.1.gz",
        "./usr/share/metainfo/example.strivon.Strivon300.metainfo.xml",
    };
    EXPECT_EQ(files, expected);
}

} // namespace
