// The Debian package, made by CPack from this build (as scripts/package.sh
// does from a Release build): its control fields, maintainer scripts, files
// and documents, and what the distribution's checker says of it. Runs when
// dpkg-deb is installed (and lintian, for its own check).
#include "support/qt_print.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString lancerPaquet(const QString& program, const QStringList& args, int* code = nullptr,
                     int limiteMs = 120000) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(limiteMs)) {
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

bool outilsPaquetPresents() {
    return !QStandardPaths::findExecutable("dpkg-deb").isEmpty() &&
           !QStandardPaths::findExecutable("dpkg-shlibdeps").isEmpty();
}

// Writes the package with CPack, once for every test of the process (it
// compresses the whole program); its path, empty on failure.
QString paquetConstruit() {
    static QTemporaryDir dir;
    static QString deb;
    static bool fait = false;
    if (fait)
        return deb;
    fait = true;
    int code = -1;
    const QString log =
        lancerPaquet("cpack",
               {"-G", "DEB", "-B", dir.path(), "--config", STRIVON_BINARY_DIR "/CPackConfig.cmake"},
               &code);
    EXPECT_EQ(code, 0) << log.toStdString();
    const QString arch = lancerPaquet("dpkg", {"--print-architecture"}).trimmed();
    const QString chemin = dir.filePath("strivon_1.0.15_" + arch + ".deb");
    EXPECT_TRUE(QFileInfo::exists(chemin)) << QDir(dir.path()).entryList().join(' ').toStdString();
    if (code == 0 && QFileInfo::exists(chemin))
        deb = chemin;
    return deb;
}

TEST(DebianPackage, ControlFieldsScriptsAndFiles) {
    if (!outilsPaquetPresents())
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed";
    const QString dpkgDeb = QStandardPaths::findExecutable("dpkg-deb");
    QTemporaryDir dir; // where the package is taken apart
    int code = -1;
    const QString deb = paquetConstruit();
    ASSERT_FALSE(deb.isEmpty());
    const QString arch = lancerPaquet("dpkg", {"--print-architecture"}).trimmed();

    const QString control = lancerPaquet(dpkgDeb, {"-f", deb});
    EXPECT_EQ(champ(control, "Package"), "strivon");
    EXPECT_EQ(champ(control, "Version"), "1.0.15");
    EXPECT_EQ(champ(control, "Architecture"), arch);
    // Depends comes from the executables' libraries.
    const QString depends = champ(control, "Depends");
    for (const char* library : {"libqt6widgets6", "libqt6serialport6", "libqt6network6",
                                "libsqlite3-0", "libmdb3", "libexpat1", "libc6"})
        EXPECT_TRUE(depends.contains(QString(library) + " (>= "))
            << library << depends.toStdString();
    EXPECT_EQ(champ(control, "Recommends"),
              "fonts-wine, qt6-translations-l10n, qt6-wayland, xdg-utils");
    EXPECT_FALSE(champ(control, "Maintainer").isEmpty());
    // The summary does not start with the package's name.
    const QString resume = champ(control, "Description");
    EXPECT_FALSE(resume.isEmpty());
    EXPECT_FALSE(resume.startsWith("strivon", Qt::CaseInsensitive)) << resume.toStdString();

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
        "./usr/share/doc/strivon/changelog.gz",
        "./usr/share/doc/strivon/copyright",
        "./usr/share/icons/hicolor/128x128/apps/strivon.png",
        "./usr/share/icons/hicolor/16x16/apps/strivon.png",
        "./usr/share/icons/hicolor/256x256/apps/strivon.png",
        "./usr/share/icons/hicolor/32x32/apps/strivon.png",
        "./usr/share/icons/hicolor/48x48/apps/strivon.png",
        "./usr/share/icons/hicolor/64x64/apps/strivon.png",
        "./usr/share/icons/hicolor/scalable/apps/strivon.svg",
        "./usr/share/man/man1/strivon-cli.1.gz",
        "./usr/share/man/man1/strivon.1.gz",
        "./usr/share/metainfo/example.strivon.Strivon300.metainfo.xml",
    };
    EXPECT_EQ(files, expected);

    // The documents: the licence in the machine-readable copyright format,
    // the changelog's latest entry this version.
    const QString arbre = dir.filePath("arbre");
    ASSERT_EQ(lancerPaquet(dpkgDeb, {"-x", deb, arbre}, &code), QString());
    QFile copyright(arbre + "/usr/share/doc/strivon/copyright");
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(copyright.readAll());
    EXPECT_TRUE(texte.startsWith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_TRUE(texte.contains("\nFiles: *\n")) << texte.toStdString();
    EXPECT_EQ(texte.count("License: GPL-3+\n"), 2) << "the files' licence and its text";
    EXPECT_TRUE(texte.contains("/usr/share/common-licenses/GPL-3"));
    const QString changelog =
        lancerPaquet("gzip", {"-dc", arbre + "/usr/share/doc/strivon/changelog.gz"}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(changelog.startsWith("strivon (" + champ(control, "Version") + ") "))
        << changelog.toStdString();
}

// The distribution's own checker finds neither an error nor a warning.
TEST(DebianPackage, LintianFindsNothingWrong) {
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (!outilsPaquetPresents() || lintian.isEmpty())
        GTEST_SKIP() << "dpkg-deb, dpkg-shlibdeps or lintian is not installed";
    const QString deb = paquetConstruit();
    ASSERT_FALSE(deb.isEmpty());
    int code = -1;
    // --allow-root: the tests may run as root (a container); lintian refuses
    // otherwise.
    const QString rapport = lancerPaquet(
        lintian, {"--allow-root", "--fail-on", "error,warning", deb}, &code, 600000);
    EXPECT_EQ(code, 0) << rapport.toStdString();
    for (const QString& ligne : rapport.split('\n'))
        EXPECT_FALSE(ligne.startsWith("E: ") || ligne.startsWith("W: ")) << ligne.toStdString();
}

} // namespace
