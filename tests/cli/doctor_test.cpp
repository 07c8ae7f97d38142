// strivon-cli doctor: the watch simulator's terminal as the port of the
// setting PortStrivon, and fake system trees for what the doctor reads.
#include "support/arbre_systeme.h"
#include "support/qt_print.h"
#include "support/run_cli.h"
#include "support/watch_simulator_process.h"
#include "watch/ras.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A configuration folder whose strivon.conf names the port.
struct Configuration {
    // The folder lives as long as the Configuration, so the XDG_CONFIG_HOME that env() hands out
    // stays valid for the whole test.
    QTemporaryDir dir;
    // Writes a [General] group with a single PortStrivon key. An empty port, as in the brltty
    // test, writes "PortStrivon=" with nothing after it.
    explicit Configuration(const QString& port) {
        EXPECT_TRUE(QDir(dir.path()).mkpath("strivon"));
        QFile file(dir.path() + "/strivon/strivon.conf");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nPortStrivon=" + port.toUtf8() + "\n");
    }
    // Starts from an empty QProcessEnvironment, so the result holds only XDG_CONFIG_HOME, which
    // points at this folder.
    QProcessEnvironment env() const {
        QProcessEnvironment e;
        e.insert("XDG_CONFIG_HOME", dir.path());
        return e;
    }
};

// The untouched ArbreSysteme gives a tree in which every check reads negative: no bridge, brltty
// and ModemManager inactive, no udev rules. Only the port check succeeds, so the exit code is 0,
// standard error is empty, and the last line says the port opens.
TEST(CliDoctor, TheSimulatorsPortOpens) {
    WatchSimulatorProcess sim({"--model", "300"});
    ArbreSysteme empty;
    Configuration config(sim.port());
    const CliResult r = RunCli({"doctor", "--racine", empty.racine()}, 60000, config.env());
    EXPECT_EQ(r.exitCode, 0) << r.outText().toStdString();
    EXPECT_EQ(r.outText(), "Port : " + sim.port() +
                               "\n"
                               "Pont USB-série Prolific (067b) : aucun\n"
                               "brltty : inactif\n"
                               "ModemManager : inactif\n"
                               "Règle udev « uaccess » du pont : absente\n"
                               "Règle udev « ModemManager ignore le pont » : absente\n"
                               "Le port " +
                               sim.port() +
                               " s'ouvre : la montre peut être reçue dès qu'elle répond.\n");
    EXPECT_EQ(r.errText(), QString());
}

TEST(CliDoctor, APortHeldByModemManagerIsToldWithItsRemedy) {
    WatchSimulatorProcess sim({"--model", "300"});
    // Opening the simulator's port at 4800 keeps it busy, so the doctor's own open fails while the
    // tree blames ModemManager.
    RAS holder;
    ASSERT_TRUE(holder.ConnectPort(sim.port(), 4800));
    // The tree shows the terminal as a real serial device that ModemManager
    // has open.
    const QString name = sim.port().section('/', -1);
    ArbreSysteme tree;
    // Process 640 is named ModemManager and lists the port among its open files. This is what
    // makes the doctor print "ModemManager : actif" and name it as the holder.
    tree.tty(name).processus(640, "ModemManager", {sim.port()});
    Configuration config(sim.port());
    const CliResult r = RunCli({"doctor", "--racine", tree.racine()}, 60000, config.env());
    // A port that cannot be opened ends with exit code 1, not 0.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.outText().contains("ModemManager : actif\n")) << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains("ERR-002.001(16): Port " + sim.port() +
                                     " introuvable : il est déjà utilisé par un autre programme\n"
                                     "ModemManager, le service des modems, tient le port " +
                                     name + " ouvert"))
        << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains("sudo udevadm control --reload-rules\n"))
        << r.outText().toStdString();

    // --port names the device as well; once free, it opens.
    holder.FermePort();
    // Here the run passes no configuration environment, so only --port names the device. Exit 0
    // shows the port opens once FermePort has released it.
    const CliResult freed = RunCli({"doctor", "--port", sim.port(), "--racine", tree.racine()});
    EXPECT_EQ(freed.exitCode, 0) << freed.outText().toStdString();
}

// No port is configured, because PortStrivon is empty. USB device 1-1 has vendor 067b, is bound to
// usbfs and is held by brltty as process 812. The doctor must report a bridge with no serial port
// and give the brltty remedies.
TEST(CliDoctor, NoPortAndABridgeTakenByBrltty) {
    ArbreSysteme tree;
    tree.usb("1-1", "067b", "usbfs").processus(812, "brltty");
    Configuration config("");
    const CliResult r = RunCli({"doctor", "--racine", tree.racine()}, 60000, config.env());
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.outText().split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], "Port : Aucun");
    EXPECT_EQ(lines[1], "Pont USB-série Prolific (067b) : USB 1-1, aucun port série, pilote usbfs");
    EXPECT_EQ(lines[2], "brltty : actif");
    EXPECT_EQ(lines[6], "ERR-001.001 Veuillez brancher la montre GPS");
    EXPECT_TRUE(lines[7].startsWith("Le câble de la montre (pont USB-série Prolific, USB 1-1) est "
                                    "branché mais aucun port série n'existe pour lui : brltty"));
    EXPECT_TRUE(
        r.outText().contains("sudo systemctl mask --now brltty-udev.service brltty.path\n"));
    EXPECT_TRUE(r.outText().endsWith("  sudo apt remove brltty\n"));

    // "--racine" with no value after it is a wrong call, which exits 2. That is distinct from 1,
    // the exit code for a failed diagnosis.
    const CliResult wrong = RunCli({"doctor", "--racine"});
    EXPECT_EQ(wrong.exitCode, 2);
}

} // namespace
