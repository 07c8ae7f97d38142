// strivon-cli read and convert, run as a user or a script would.
#include "support/run_cli.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <utility>

namespace {
// Path of a trackfiles fixture under STRIVON_TEST_FIXTURES, a directory fixed when the tests are
// built.
QString fixture(const char* nom) {
    return QStringLiteral(STRIVON_TEST_FIXTURES "/trackfiles/") + QLatin1String(nom);
}
} // namespace

TEST(CliRead, PrintsTheDumpWithWaypointsAndTheirNames) {
    const CliResult r = RunCli({"read", "--format", "gpx", fixture("prefixed_route.gpx")});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // One perf line with the start and totals, a pt line per point, then a wp line per waypoint
    // with its number and name. Coordinates are degrees times 100000, so 45.2 becomes 4520000, and
    // an unnamed waypoint still ends with the space before its empty name.
    EXPECT_EQ(r.outText(),
              "perf 1 2010-07-14 09:00:00 temps=0 distance=1111 vitmoy=0.00 vitmax=0.00 kcal=0 "
              "fcmoy=0 fcmax=0 points=2 cols=4\n"
              "pt 1 -50000 -500010 12 0\n"
              "pt 2 -51000 -500010 12 1111\n"
              "wp 1 4520000 560000 0 0 1 " +
                  QString::fromUtf8("Col de l’Épée") +
                  "\n"
                  "wp 2 4530000 570000 0 0 2 \n"
                  "wp 3 4540000 580000 0 0 3 Refuge\n");
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(CliRead, TimedAndUndatedFiles) {
    // The figures the points' times and heart rates give; "-" for no date.
    const CliResult timed = RunCli({"read", "--format", "gpx", fixture("timed_gpx10.gpx")});
    EXPECT_EQ(timed.exitCode, 0) << timed.errText().toStdString();
    EXPECT_TRUE(timed.outText().startsWith(
        "perf 1 2021-01-15 10:30:00 temps=800 distance=2222 vitmoy=99.99 vitmax=9999.00 kcal=0 "
        "fcmoy=90 fcmax=110 points=3 cols=4\n"))
        << timed.outText().toStdString();
    const CliResult undated = RunCli({"read", "--format", "gpx", fixture("no_time_no_ele.gpx")});
    EXPECT_EQ(undated.exitCode, 0) << undated.errText().toStdString();
    // With no date the perf line shows "-" where date and time go.
    EXPECT_TRUE(undated.outText().startsWith("perf 1 - temps=0 distance=2222 vitmoy=0.00 "
                                             "vitmax=0.00 kcal=0 fcmoy=0 fcmax=0 points=3 cols=4\n"
                                             "pt 1 4500000 550000 0 0\n"))
        << undated.outText().toStdString();
}

TEST(CliRead, FailuresAndWrongCalls) {
    const CliResult absent = RunCli({"read", "--format", "txt", "/nulle/part.txt"});
    EXPECT_EQ(absent.exitCode, 1);
    // The error line carries code 53 and the place in the program that raised it.
    EXPECT_EQ(absent.errText(), "ERR-001.109 (53) Fichier introuvable dans Feuille "
                                "frmMain.DecodeData (ligne 10)\n");
    EXPECT_TRUE(absent.out.isEmpty());
    // An unknown format and no --format at all are both wrong calls, exit 2.
    EXPECT_EQ(RunCli({"read", "--format", "xls", fixture("one_line.kml")}).exitCode, 2);
    EXPECT_EQ(RunCli({"read", fixture("one_line.kml")}).exitCode, 2);
}

// --format auto reads a file by its content, whatever its name: the same
// lines as with its own format; convert writes no "auto" format.
TEST(CliRead, AutoReadsByContent) {
    QTemporaryDir dossier;
    for (const auto& [nom, format] : {std::pair{"fit/course.fit", "fit"},
                                      std::pair{"tcx/deux_tours.tcx", "tcx"},
                                      std::pair{"gx_track.kml", "kml"},
                                      std::pair{"timed_garmin.gpx", "gpx"}}) {
        SCOPED_TRACE(nom);
        // Every fixture is copied to the same name with no extension, so only the content tells
        // the format; the earlier copy is removed first because QFile::copy does not overwrite an
        // existing file.
        const QString copie = dossier.filePath(QStringLiteral("sans_extension"));
        QFile::remove(copie);
        ASSERT_TRUE(QFile::copy(fixture(nom), copie));
        const CliResult propre = RunCli({"read", "--format", format, fixture(nom)});
        const CliResult auto_ = RunCli({"read", "--format", "auto", copie});
        EXPECT_EQ(auto_.exitCode, 0) << auto_.errText().toStdString();
        EXPECT_FALSE(auto_.out.isEmpty());
        // Auto must print exactly what the explicit format prints for the original file.
        EXPECT_EQ(auto_.outText(), propre.outText());
    }
    const QString gpx = dossier.filePath("sortie.gpx");
    // --from auto works for convert; the GPX written is read back as a check.
    EXPECT_EQ(RunCli({"convert", "--from", "auto", "--to", "gpx", fixture("fit/course.fit"), gpx})
                  .exitCode,
              0);
    EXPECT_TRUE(RunCli({"read", "--format", "gpx", gpx}).outText().startsWith("perf 1 "));
    // auto as the output format is a wrong call.
    EXPECT_EQ(
        RunCli({"convert", "--from", "gpx", "--to", "auto", fixture("timed_garmin.gpx"), gpx})
            .exitCode,
        2);
}

TEST(CliConvert, WritesTheChosenPerformanceInTheOtherLayout) {
    QTemporaryDir dossier;
    const QString sortie = dossier.filePath("sortie.csv");
    const CliResult r =
        RunCli({"convert", "--from", "kml", "--to", "csv", fixture("one_line.kml"), sortie});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    QFile f(sortie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end in CRLF, degrees carry five decimals, and an empty line closes the file; the
    // header is compared exactly as written.
    EXPECT_EQ(f.readAll(), " Longtitude, Latitude,\r\n5.50000, 45.00000,\r\n5.50000, 45.01000,\r\n"
                           "5.50000, 45.02000,\r\n5.50000, 45.03000,\r\n\r\n");

    const QString gpx = dossier.filePath("deux.gpx");
    QFile g(gpx);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("<gpx><trk><name>2008-05-17:10:20:30</name><trkseg><trkpt lat='1' lon='2'/></trkseg>"
            "</trk><trk><name>2008-05-18:10:20:30</name><trkseg><trkpt lat='3' lon='4'><ele>5</ele>"
            "</trkpt></trkseg></trk></gpx>");
    g.close();
    const QString kml = dossier.filePath("deux.kml");
    EXPECT_EQ(
        RunCli({"convert", "--from", "GPX", "--to", "KML", gpx, kml, "--index", "2"}).exitCode, 0);
    const CliResult relu = RunCli({"read", "--format", "kml", kml});
    EXPECT_EQ(relu.outText(), "perf 1 2008-05-18 10:20:30 temps=0 distance=0 vitmoy=0.00 "
                              "vitmax=0.00 kcal=0 fcmoy=0 fcmax=0 points=1 cols=4\n"
                              "pt 1 300000 400000 5 0\n");

    const CliResult horsLimite =
        RunCli({"convert", "--from", "gpx", "--to", "kml", gpx, kml, "--index", "3"});
    // An index past the two tracks fails the run, exit 1, rather than the call.
    EXPECT_EQ(horsLimite.exitCode, 1);
    EXPECT_FALSE(horsLimite.err.isEmpty());
    // No output path: exit 2.
    EXPECT_EQ(RunCli({"convert", "--from", "gpx", "--to", "kml", gpx}).exitCode, 2);
}

TEST(CliFiles, OnlyPlainFilesAreRead) {
    QTemporaryDir dossier;
    const QString fifo = dossier.filePath("transfert.txt");
    // A named pipe with no writer: opening it for reading would wait forever. The exact message
    // shows the command line refuses it by its file type, and the 20 s limit catches a hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString message = fifo + " n'est pas un fichier\n";
    const CliResult decode = RunCli({"decode", "--model", "300", fifo}, 20000);
    EXPECT_EQ(decode.exitCode, 1);
    EXPECT_EQ(decode.errText(), message);
    EXPECT_TRUE(decode.out.isEmpty());

    // A character device that never ends is refused the same way.
    const CliResult zero = RunCli({"decode", "--model", "500", "/dev/zero"}, 20000);
    EXPECT_EQ(zero.exitCode, 1);
    EXPECT_EQ(zero.errText(), "/dev/zero n'est pas un fichier\n");

    const CliResult read = RunCli({"read", "--format", "gpx", fifo}, 20000);
    EXPECT_EQ(read.exitCode, 1);
    // read gives the same refusal in the program's error layout, with code 75.
    EXPECT_EQ(read.errText(),
              "ERR-001.109 (75) " + fifo +
                  " n'est pas un fichier dans Feuille frmMain.DecodeData (ligne 10)\n");

    const QString grand = dossier.filePath("grand.txt");
    QFile f(grand);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 100 × 1024 × 1024 = 104 857 600 bytes, refused for its size, with the limit named in the
    // message.
    ASSERT_TRUE(f.resize(qint64(100) * 1024 * 1024)); // sparse
    f.close();
    const CliResult trop = RunCli({"decode", "--model", "300", grand}, 20000);
    EXPECT_EQ(trop.exitCode, 1);
    EXPECT_TRUE(trop.errText().startsWith(grand + " : fichier trop volumineux (plus de "))
        << trop.errText().toStdString();
}

TEST(CliRead, FilesWithoutPerformance) {
    QTemporaryDir dossier;
    const QString kml = dossier.filePath("points.kml");
    QFile k(kml);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    // A placemark point alone, so the file holds no performance.
    k.write("<kml><Placemark><name>Col</name><Point><coordinates>5.5,45</coordinates></Point>"
            "</Placemark></kml>");
    k.close();
    const QString sortie = dossier.filePath("sortie.gpx");
    // read and convert fail alike: exit 1 with one message.
    for (const QStringList& args :
         {QStringList{"read", "--format", "kml", kml},
          QStringList{"convert", "--from", "kml", "--to", "gpx", kml, sortie}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.errText(), "Aucune performance dans ce fichier\n");
        EXPECT_TRUE(r.out.isEmpty());
    }

    const QString gpx = dossier.filePath("points.gpx");
    QFile g(gpx);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // Waypoints only: read still succeeds and lists them, but convert has nothing to write.
    g.write("<gpx><wpt lat='45.2' lon='5.6'><name>Col</name></wpt><wpt lat='1' lon='2'/></gpx>");
    g.close();
    const CliResult lu = RunCli({"read", "--format", "gpx", gpx});
    EXPECT_EQ(lu.exitCode, 0) << lu.errText().toStdString();
    // The point at 1, 2 prints as 100000 200000.
    EXPECT_EQ(lu.outText(), "wp 1 4520000 560000 0 0 1 Col\nwp 2 100000 200000 0 0 2 \n");
    const CliResult converti = RunCli({"convert", "--from", "gpx", "--to", "kml", gpx, sortie});
    EXPECT_EQ(converti.exitCode, 1);
    EXPECT_EQ(converti.errText(), "Aucune performance dans ce fichier\n");
    // A failed convert leaves no output file.
    EXPECT_FALSE(QFile::exists(sortie));
}
