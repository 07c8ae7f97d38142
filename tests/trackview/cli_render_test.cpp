// strivon-cli render, run as a process.
#include "support/run_cli.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Two points at 60 N, 0.02 degree apart east-west: on a 200 x 200 plane the
// segment runs along row 100 from x 0 to x 200 (r = 0.5, s = 5, my = 100).
const char* kGpx =
    "<?xml version=\"1.0\"?>\n"
    "<gpx version=\"1.1\" creator=\"essai\"><trk><name>a</name><trkseg>"
    "<trkpt lat=\"60.00000\" lon=\"0.00000\"><time>2020-01-01T10:00:00Z</time></trkpt>"
    "<trkpt lat=\"60.00000\" lon=\"0.02000\"><time>2020-01-01T10:01:00Z</time></trkpt>"
    "</trkseg></trk></gpx>\n";

// Writes texte to nom inside dir and returns its full path. A failed open fails the test without
// stopping it. The QFile closes on return, so the bytes are on disk before the CLI reads them.
QString ecrire(const QTemporaryDir& dir, const QString& nom, const QByteArray& texte) {
    QFile f(dir.filePath(nom));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte);
    return f.fileName();
}

// Checks a picture of 404 x 202 whose left half frames the 200 x 200 plane from the kGpx comment.
// OR-ing 0xff000000 ignores alpha, so PNG and BMP pixels compare alike.
void verifiePlan(const QString& chemin) {
    const QImage img(chemin);
    // ASSERT stops here, so an unreadable or wrongly sized picture never reaches the pixel reads
    // below.
    ASSERT_EQ(img.size(), QSize(404, 202));
    // Inside the one-pixel frame: plane pixel (x, 100) is at (x + 1, 101).
    EXPECT_EQ(img.pixel(11, 101) | 0xff000000u, 0xffff0000u);
    EXPECT_EQ(img.pixel(150, 101) | 0xff000000u, 0xffff0000u);
    // Plane pixel (149, 102) lies two rows under the one-pixel segment and holds the background
    // colour.
    EXPECT_EQ(img.pixel(150, 103) | 0xff000000u, 0xffc0c0ffu);
}

TEST(CliRender, DrawsATrackFileAndAStoredPerformance) {
    QTemporaryDir dir;
    const QString gpx = ecrire(dir, "deux.gpx", kGpx);
    CliResult r =
        RunCli({"render", "--format", "gpx", gpx, "--size", "404x202", dir.filePath("f.png")});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    verifiePlan(dir.filePath("f.png"));

    // Stores the same track in a new base "Rendu", so the render below can fetch it as performance
    // 1.
    r = RunCli(
        {"store", "--db", "Rendu", "--sport", "Velo", "--lieu", "Ici", "--format", "gpx", gpx});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    r = RunCli(
        {"render", "--db", "Rendu", "--perf", "1", "--size", "404x202", dir.filePath("b.bmp")});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    QFile bmp(dir.filePath("b.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // The "BM" signature shows that the .bmp extension chose the format.
    EXPECT_EQ(bmp.read(2), "BM");
    bmp.close();
    verifiePlan(dir.filePath("b.bmp"));

    // An absent key exits with 1 and writes no file, while the malformed calls in WrongCalls exit
    // with 2.
    r = RunCli({"render", "--db", "Rendu", "--perf", "99", dir.filePath("c.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("c.png")));
}

TEST(CliRender, WrongCalls) {
    QTemporaryDir dir;
    const QString gpx = ecrire(dir, "deux.gpx", kGpx);
    const QList<QStringList> appels = {
        {"render", "--format", "gpx", gpx},                        // no picture
        {"render", "--format", "gpx", gpx, dir.filePath("x.jpg")}, // not png/bmp
        {"render", "--format", "gpx", gpx, "--size", "0x10", dir.filePath("x.png")},
        {"render", "--format", "gpx", gpx, "--map", "6", dir.filePath("x.png")},
        {"render", "--db", "Base", dir.filePath("x.png")}, // no key
        {"render", "--db", "Base", "--perf", "1", "--format", "gpx", gpx, dir.filePath("x.png")},
    };
    for (const QStringList& a : appels) {
        const CliResult r = RunCli(a);
        // Joining the arguments names the failing call in the message.
        EXPECT_EQ(r.exitCode, 2) << a.join(' ').toStdString();
    }
}
} // namespace
