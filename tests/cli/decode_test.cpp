/*
 * Runs the command-line program's decode command on transfer dumps saved as text files in
 * temporary folders, then compares its printed lines, exit code and error text. writeText saves
 * each dump and returns the path that is passed on the command line. dataFolder gives the folder
 * under XDG_DATA_HOME where the failure test plants a file of its own, to show that decode leaves
 * it alone. One test moves the current folder into its temporary folder and moves it back through
 * a scope guard, because a --debug run writes its file into the current folder.
 */
#include "support/qt_print.h"
#include "support/run_cli.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Writes the bytes exactly as given, so a dump's "\r\n" line end is kept.
QString writeText(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.path() + '/' + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}
// The desktop program's data folder. The failure test checks that decode writes nothing there.
QString dataFolder() { return qEnvironmentVariable("XDG_DATA_HOME") + "/strivon"; }
} // namespace

TEST(CliDecode, DumpsA300Transfer) {
    QTemporaryDir dir;
    // 7 May 2012 08:03:09, 2 points, then the end record; saved with a line end.
    const QString path = writeText(
        dir, "t.txt",
        "128 0 34 12 5 7 8 3 9 0 0 46 80 0 0 39 16 0 2 1 0 0 69 223 36 255 250 200 136 "
        "254 237 87 128 0 0 0 7 0 128 0 18 \r\n");
    // Model 300 reads this dump into one perf line and two point lines of four columns each.
    const CliResult r = RunCli({"decode", "--model", "300", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(),
              "perf 1 2012-05-07 08:03:09 temps=11856 distance=10000 vitmoy=30.36 vitmax=0.00 "
              "kcal=0 fcmoy=0 fcmax=0 points=2 cols=4\n"
              "pt 1 4579108 -341880 0 0\n"
              "pt 2 -18000000 7 0 0\n");
}

TEST(CliDecode, DumpsA500TransferAndWaypoints) {
    QTemporaryDir dir;
    const QString perf = writeText(
        dir, "p.txt",
        "128 0 61 12 5 7 8 3 9 0 0 0 46 80 0 0 39 16 0 200 8 52 170 140 0 0 0 0 0 1 0 0 0 0 "
        "2 186 183 107 255 203 213 73 0 120 0 1 2 0 3 0 138 ");
    // Model 700 reads this dump with nine columns per point.
    CliResult r = RunCli({"decode", "--model", "700", perf});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(),
              "perf 1 2012-05-07 08:03:09 temps=11856 distance=10000 vitmoy=30.36 vitmax=2100.00 "
              "kcal=200 fcmoy=140 fcmax=170 points=1 cols=9\n"
              "pt 1 4579108 -341880 120 0 0 0 1 3 2\n");

    const QString wp = writeText(dir, "w.txt",
                                 "119 0 0 87 80 51 1 2 3 4 5 6 9 2 186 183 107 255 203 213 73 77 \n");
    // The same waypoint file read as a 500 and as a 300 gives coordinates that differ by a factor
    // of ten.
    r = RunCli({"decode", "--model", "500", "--waypoints", wp});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(), "wp 1 4579108 -341880 9 0 3\n");
    r = RunCli({"decode", "--model", "300", "--waypoints", wp});
    EXPECT_EQ(r.outText(), "wp 1 45791083 -3418807 9 0 3\n") << "a 300 sends 1/100 000 degree";
}

// A failure never writes into the desktop program's data folder: without
// --debug no debug file is written, with it the file goes into the current
// folder and the message says where.
TEST(CliDecode, FailurePrintsTheProgramMessageAndWritesOnlyWhenAsked) {
    QTemporaryDir dir;
    const QString path = writeText(dir, "bad.txt", "12 0 18 \n");
    const QString section =
        "ERR-001.010 Erreur de décodage :\r\nPerformance : 0\r\nSection : En-tête";
    // The program's own debug file, which decode must leave alone.
    QDir().mkpath(dataFolder());
    QFile own(dataFolder() + "/buf.txt");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the program's own\r\n");
    own.close();

    // strivon-cli runs in the test's current folder: the temporary one.
    const QString before = QDir::currentPath();
    // The current folder becomes the temporary one, so the --debug run writes its file there.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Restores the current folder even when an ASSERT ends the test early.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });

    CliResult r = RunCli({"decode", "--model", "300", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.errText(), section + "\n");
    // Without --debug no file is written in the current folder either.
    EXPECT_FALSE(QFile::exists(dir.filePath("buf.txt")));

    r = RunCli({"decode", "--debug", "--model", "300", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errText(), section +
                               "\r\nUn fichier permettant de corriger l'erreur a été généré "
                               "dans " +
                               dir.path() + "/buf.txt\r\nMerci de le joindre à votre demande\n");
    QFile debug(dir.filePath("buf.txt"));
    ASSERT_TRUE(debug.open(QIODevice::ReadOnly));
    // The debug file holds the dump, followed by "\r\n".
    EXPECT_EQ(debug.readAll(), "12 0 18 \r\n");

    // Nor is a waypoint failure's file written without --debug.
    const QString wp = writeText(dir, "w.txt", "120 0 0 \n");
    r = RunCli({"decode", "--model", "500", "--waypoints", wp});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("bufWP.txt")));

    // The program's own file is unchanged, and no waypoint debug file appeared in its folder.
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "the program's own\r\n");
    EXPECT_FALSE(QFile::exists(dataFolder() + "/bufWP.txt"));
}

TEST(CliDecode, WrongCallsExitTwoWithUsage) {
    // No arguments, an unknown model, a missing file, an unknown option, an unknown command and an
    // empty call all exit with 2 and print the usage.
    for (const QStringList& args : {QStringList{"decode"}, QStringList{"decode", "--model", "400", "f"},
                                    QStringList{"decode", "--model", "300"},
                                    QStringList{"decode", "--bogus", "--model", "300", "f"},
                                    QStringList{"nonesuch"}, QStringList{}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.errText().contains("Usage :")) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}
