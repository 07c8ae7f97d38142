// What the program installs beside its executables: the menu entry and its
// AppStream metadata (checked by the distribution's validators when they are
// installed), the udev rule and the manual page under an install prefix.
#include "support/qt_print.h"
#include "support/run_cli.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The project's desktop folder, reached from the fixtures folder given at build time by joining
// string literals.
const QString kDesktop = STRIVON_TEST_FIXTURES "/../../desktop/";
const QString kMetainfo = "example.strivon.Strivon300.metainfo.xml";

// The code is -1 when the process did not exit normally. The output holds standard output and
// error together.
struct Resultat {
    int code = -1;
    QString sortie;
};

// Waits up to 60 seconds for the process. On a timeout it kills the process, waits for it and
// records a failure, but still returns what was read. Merged channels let a single readAll gather
// both streams.
Resultat lancer(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not end in time";
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// Skipped unless both validators are installed. The menu entry must pass with exit code 0 and no
// output at all. The metadata is checked without network access, and any line starting with "W:"
// after a newline counts as a warning.
TEST(DesktopFiles, TheValidatorsAcceptTheMenuEntryAndTheMetadata) {
    const QString desktopValidate = QStandardPaths::findExecutable("desktop-file-validate");
    const QString appstreamcli = QStandardPaths::findExecutable("appstreamcli");
    if (desktopValidate.isEmpty() || appstreamcli.isEmpty())
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed";
    const Resultat entry = lancer(desktopValidate, {kDesktop + "strivon.desktop"});
    EXPECT_EQ(entry.code, 0) << entry.sortie.toStdString();
    EXPECT_EQ(entry.sortie, QString()); // no warning either
    const Resultat metainfo = lancer(appstreamcli, {"validate", "--no-net", kDesktop + kMetainfo});
    EXPECT_EQ(metainfo.code, 0) << metainfo.sortie.toStdString();
    EXPECT_FALSE(metainfo.sortie.contains("\nW:")) << metainfo.sortie.toStdString();
}

// The texts of the metadata's elements, by name and language ("summary/fr").
QMultiMap<QString, QString> elements(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Keys are the element name, plus "/lang" when xml:lang is set. Each other attribute is stored
    // under "name@attribute". A multimap keeps repeated elements such as several "p" entries.
    QMultiMap<QString, QString> found;
    QXmlStreamReader xml(&file);
    const QStringList textes{"id",    "name",    "summary",         "p",         "li",
                             "image", "caption", "project_license", "launchable"};
    while (!xml.atEnd()) {
        // readElementText consumes the element's children, so elements nested inside a text
        // element are not visited on their own.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QString key = xml.name().toString();
        const QString lang = xml.attributes().value("xml:lang").toString();
        if (!lang.isEmpty())
            key += '/' + lang;
        for (const auto& a : xml.attributes())
            if (a.qualifiedName() != QLatin1String("xml:lang"))
                found.insert(key + '@' + a.qualifiedName().toString(), a.value().toString());
        if (textes.contains(xml.name().toString()))
            found.insert(key,
                         xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return found;
}

// The id must give the file name, the summary and description must exist in the default language
// and in French, and the licence must match the project's GPL text. The launchable file must exist
// beside the metadata, and the release version must equal what "version" prints.
TEST(DesktopFiles, TheMetadataNamesThisProgramItsReleaseAndItsPicture) {
    const QMultiMap<QString, QString> e = elements(kDesktop + kMetainfo);
    EXPECT_EQ(e.value("id") + ".metainfo.xml", kMetainfo);
    EXPECT_EQ(e.value("name"), "Strivon 300");
    EXPECT_FALSE(e.value("summary").isEmpty());
    EXPECT_FALSE(e.value("summary/fr").isEmpty());
    EXPECT_FALSE(e.value("p").isEmpty());
    EXPECT_FALSE(e.value("p/fr").isEmpty());
    // The program's licence, whose text is the project's LICENSE.
    EXPECT_EQ(e.value("project_license"), "GPL-3.0-or-later");
    QFile licence(kDesktop + "../LICENSE");
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    const QByteArray gpl = licence.readAll();
    EXPECT_TRUE(gpl.simplified().startsWith("GNU GENERAL PUBLIC LICENSE Version 3, 29 June 2007"));
    EXPECT_TRUE(gpl.contains("either version 3 of the License, or\n    (at your option) any later version."));
    EXPECT_TRUE(QFile::exists(kDesktop + e.value("launchable")));
    // The release is the program's own version.
    const CliResult version = RunCli({"version"});
    EXPECT_EQ(version.outText(), "Strivon 300 V" + e.value("release@version") + "\n");

    // The screenshot's picture lives in the project, with the size it states.
    const QString image = e.value("image");
    ASSERT_TRUE(image.startsWith("https://")) << image.toStdString();
    // The URL's last segment, such as "main.png" from ".../screenshots/main.png", names a local
    // picture whose size must match the stated width and height.
    const QImage picture(kDesktop + "screenshots/" + image.section('/', -1));
    ASSERT_FALSE(picture.isNull()) << image.toStdString();
    EXPECT_EQ(picture.width(), e.value("image@width").toInt());
    EXPECT_EQ(picture.height(), e.value("image@height").toInt());
}

// Installs the build into a temporary prefix, which is removed when the test ends. Each listed
// executable, rule, manual page, document, entry, metadata file and icon must be there.
TEST(DesktopFiles, CmakeInstallPutsTheRuleAndTheManualUnderThePrefix) {
    QTemporaryDir prefix;
    const Resultat install =
        lancer("cmake", {"--install", STRIVON_BINARY_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(install.code, 0) << install.sortie.toStdString();
    for (const char* path :
         {"bin/strivon", "bin/strivon-cli", "lib/udev/rules.d/70-strivon.rules",
          "share/man/man1/strivon-cli.1.gz", "share/man/man1/strivon.1.gz",
          "share/doc/strivon/copyright", "share/applications/strivon.desktop",
          "share/metainfo/example.strivon.Strivon300.metainfo.xml",
          "share/icons/hicolor/scalable/apps/strivon.svg",
          "share/icons/hicolor/48x48/apps/strivon.png"})
        EXPECT_TRUE(QFile::exists(prefix.path() + '/' + path)) << path;
}

} // namespace
