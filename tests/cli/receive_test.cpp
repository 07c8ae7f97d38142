// strivon-cli receive against the watch simulator, at the program's own pace.
#include "support/qt_print.h"
#include "support/run_cli.h"
#include "support/watch_simulator_process.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Adds the trailing newline that the CLI's output ends with. For example, {"a","b"} gives
// "a\nb\n".
QString joined(const QStringList& lines) {
    return lines.join('\n') + '\n';
}

// The same data arguments go to the simulator and to expected(), so the dump computed offline
// matches what the watch sends.
TEST(CliReceive, PrintsTheModelThenTheDumpOfWhatCame) {
    const QStringList data{"--performances", "3", "--points", "30", "--seed", "11"};
    WatchSimulatorProcess sim(QStringList{"--model", "500"} + data);
    const CliResult r = RunCli({"receive", "--port", sim.port()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList expected =
        WatchSimulatorProcess::expected(QStringList{"--model", "500", "--dump"} + data);
    // The dump has one line per performance plus one per point: 3 × (1 + 30) = 93. The same count
    // gives 128 × 2 in the partial-transfer test.
    ASSERT_EQ(expected.size(), 3 + 3 * 30);
    EXPECT_EQ(r.outText(), "model strivon500\n" + joined(expected));
    // The wait panel's texts, as progress lines.
    EXPECT_TRUE(r.errText().contains("Port : " + sim.port() + '\n'));
    EXPECT_TRUE(r.errText().contains("Réception des informations de performance\n"));
    // The regex requires a positive byte count with no leading zero.
    EXPECT_TRUE(r.errText().contains(QRegularExpression("Données reçues : [1-9][0-9]* octets\n")));
}

TEST(CliReceive, Waypoints) {
    const QStringList data{"--waypoints", "5", "--seed", "4"};
    WatchSimulatorProcess sim(QStringList{"--model", "300"} + data);
    const CliResult r = RunCli({"receive", "--waypoints", "--port", sim.port()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(), "model strivon300\n" + joined(WatchSimulatorProcess::expected(
                                                      QStringList{"--dump-waypoints"} + data)));
}

// The simulator claims model 700, yet the output says strivon500. The expected dump is still built
// with --model 700, so the data decodes as that simulator sends it.
TEST(CliReceive, Force500TakesTheWatchAsA500WithoutAskingItsName) {
    const QStringList data{"--performances", "1", "--points", "2", "--seed", "5"};
    WatchSimulatorProcess sim(QStringList{"--model", "700"} + data);
    const CliResult r = RunCli({"receive", "--force500", "--port", sim.port()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outText(),
              "model strivon500\n" + joined(WatchSimulatorProcess::expected(
                                         QStringList{"--model", "700", "--dump"} + data)));
    // sim.stop() returns what the simulator recorded. The loop checks that no captured frame has
    // 133 at index 4.
    for (const auto& frame : WatchSimulatorProcess::frames(sim.stop()))
        EXPECT_NE(frame[4], 133);
}

TEST(CliReceive, FailuresExitWithTheProgramsMessage) {
    {
        // The unknown-name fault must end with exit 1, an empty standard output and the
        // ERR-001.135 text.
        WatchSimulatorProcess sim({"--model", "500", "--speed", "any", "--fault", "unknown-name"});
        const CliResult r = RunCli({"receive", "--port", sim.port()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.outText(), QString());
        EXPECT_TRUE(r.errText().contains("ERR-001.135 : Type de montre non reconnu\n"))
            << r.err.toStdString();
    }
    {
        // A silent simulator must make standard error end with the advice to check that the watch
        // is on, plugged in and in transfer mode.
        WatchSimulatorProcess sim({"--model", "300", "--fault", "silent"});
        const CliResult r = RunCli({"receive", "--port", sim.port()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.outText(), QString());
        EXPECT_TRUE(r.errText().endsWith(
            "La montre ne répond pas : vérifiez qu'elle est allumée, branchée et en mode "
            "transfert, puis réessayez.\n"))
            << r.err.toStdString();
    }
    // A device path that does not exist gives exit 1 and an ERR-002.001 message naming the path.
    const CliResult missing = RunCli({"receive", "--port", "/dev/strivon-absent"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errText().contains("ERR-002.001(2): Port /dev/strivon-absent introuvable"));

    // An unknown option is a wrong call, exit 2. This keeps it apart from 1 for a failure and 3
    // for a partial reception.
    EXPECT_EQ(RunCli({"receive", "--bogus"}).exitCode, 2);
}

// The cut fault on transfer 2 leaves 126 of the 128 performances. With one point each, standard
// output holds 2 × 126 = 252 dump lines, and the exit code is 3.
TEST(CliReceive, ALaterPartThatFailsPrintsWhatCameAndExitsThree) {
    const QStringList data{"--performances", "128", "--points", "1", "--seed", "2"};
    WatchSimulatorProcess sim(QStringList{"--model", "500", "--fault-transfer", "2", "--fault",
                                          "cut", "--fault-at", "0"} +
                              data);
    const CliResult r = RunCli({"receive", "--port", sim.port()});
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    // The first 126 performances with their points, as decode prints them.
    const QStringList expected =
        WatchSimulatorProcess::expected(QStringList{"--model", "500", "--dump"} + data);
    ASSERT_EQ(expected.size(), 2 * 128);
    EXPECT_EQ(r.outText(), "model strivon500\n" + joined(expected.mid(0, 2 * 126)));
    // The message names the missing range (127 à 128) and the count received out of the total.
    EXPECT_TRUE(r.errText().contains("Réception incomplète : les performances 127 à 128 n'ont "
                                     "pas été reçues (126 reçues sur 128).\n"))
        << r.err.toStdString();
}

// The slow fault with 4 performances of 300 points keeps the transfer running long enough to
// interrupt it. SIGINT must give a normal exit with code 1, no standard output, "réception
// arrêtée", and no decoding step.
TEST(CliReceive, CtrlCIsStop) {
    WatchSimulatorProcess sim(
        {"--model", "500", "--performances", "4", "--points", "300", "--fault", "slow"});
    QProcess cli;
    cli.start(CliPath(), {"receive", "--port", sim.port()});
    ASSERT_TRUE(cli.waitForStarted(10000));
    QByteArray err;
    QElapsedTimer clock;
    clock.start();
    // The loop polls standard error in 100 ms steps for at most 20 s. It stops early if the CLI
    // exits, so the signal is only sent once data has started to arrive.
    while (!err.contains("Données reçues") && clock.elapsed() < 20000 &&
           cli.state() == QProcess::Running) {
        cli.waitForReadyRead(100);
        err += cli.readAllStandardError();
    }
    ASSERT_TRUE(err.contains("Données reçues")) << err.toStdString();
    ::kill(pid_t(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(5000));
    err += cli.readAllStandardError();
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(cli.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(err.contains("réception arrêtée")) << err.toStdString();
    EXPECT_FALSE(err.contains("Décodage des données"));
}

} // namespace
