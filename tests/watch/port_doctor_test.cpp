// The port doctor against fake system trees: brltty holding the bridge,
// ModemManager holding or probing the port, and a device the user may not
// open; then the same diagnoses as the serial link and the exchange show them.
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "support/arbre_systeme.h"
#include "support/qt_print.h"
#include "watch/port_discovery.h"
#include "watch/port_doctor.h"
#include "watch/ras.h"
#include "watch/watch_exchange.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kRegles = "usr/lib/udev/rules.d";
const QString kMaskBrltty = "  sudo systemctl mask --now brltty-udev.service brltty.path\n";
const QString kInstallerRegle = QString("  echo '") + kRegleUdevStrivon +
                                "' | sudo tee /etc/udev/rules.d/70-strivon.rules\n"
                                "  sudo udevadm control --reload-rules\n";

QString diagnostic(const ArbreSysteme& tree, Symptome symptome, const QString& port = {}) {
    return Diagnostic(symptome, port, ConstaterPort(tree.racine(), port));
}

// Points the port doctor of the program at a tree for one test.
struct RacineTemporaire {
    explicit RacineTemporaire(const QString& racine) { DefinirRacineSysteme(racine); }
    ~RacineTemporaire() { DefinirRacineSysteme({}); }
};

TEST(PortDoctor, BrlttyHoldingTheBridge) {
    // The bridge is on USB, its interface claimed through usbfs, no tty made,
    // and brltty runs (Debian's daemon) or its udev rules are there (Ubuntu's).
    ArbreSysteme running;
    running.usb("1-1.2", "067b", "usbfs").processus(812, "brltty");
    const QString text = diagnostic(running, Symptome::AucunPort);
    EXPECT_EQ(text, "Le câble de la montre (pont USB-série Prolific, USB 1-1.2) est branché mais "
                    "aucun port série n'existe pour lui : brltty, le service des afficheurs "
                    "braille, s'en est emparé.\n"
                    "Pour l'en empêcher :\n" +
                        kMaskBrltty +
                        "  sudo systemctl stop brltty.service\n"
                        "puis débranchez et rebranchez la montre.\n"
                        "Si aucun afficheur braille n'est utilisé, retirez plutôt brltty :\n"
                        "  sudo apt remove brltty");
    // The same when the port named in the settings is missing, or vanished.
    EXPECT_EQ(diagnostic(running, Symptome::PortIntrouvable, "ttyUSB0"), text);
    EXPECT_EQ(diagnostic(running, Symptome::PortPerdu, "ttyUSB0"), text);

    ArbreSysteme rules;
    rules.usb("3-4", "067B", "").regle(kRegles, "85-brltty.rules", "ENV{PRODUCT}==\"*\"\n");
    const QString byRules = diagnostic(rules, Symptome::AucunPort);
    EXPECT_TRUE(byRules.contains("USB 3-4")) << byRules.toStdString();
    EXPECT_TRUE(byRules.contains(kMaskBrltty)) << byRules.toStdString();
    EXPECT_FALSE(byRules.contains("stop brltty.service")) << byRules.toStdString();
    EXPECT_TRUE(byRules.endsWith("sudo apt remove brltty")) << byRules.toStdString();
}

TEST(PortDoctor, NoBrlttyDiagnosisWithoutItsSigns) {
    struct Case {
        const char* what;
        std::function<void(ArbreSysteme&)> build;
    };
    const Case cases[] = {
        {"no bridge", [](ArbreSysteme& t) { t.processus(5, "brltty"); }},
        {"the bridge has its tty",
         [](ArbreSysteme& t) {
             t.usb("1-1", "067b", "pl2303", {"ttyUSB0"}).processus(5, "brltty");
         }},
        {"another vendor",
         [](ArbreSysteme& t) { t.usb("1-1", "0403", "usbfs").processus(5, "brltty"); }},
        {"no brltty", [](ArbreSysteme& t) { t.usb("1-1", "067b", ""); }},
        {"its rules masked in /etc",
         [](ArbreSysteme& t) {
             t.usb("1-1", "067b", "")
                 .regle(kRegles, "85-brltty.rules", "x\n")
                 .masquer("85-brltty.rules");
         }},
    };
    for (const Case& c : cases) {
        ArbreSysteme tree;
        c.build(tree);
        EXPECT_EQ(diagnostic(tree, Symptome::AucunPort), QString()) << c.what;
    }
}

TEST(PortDoctor, ModemManagerHoldingOrProbingTheBridgePort) {
    ArbreSysteme held;
    held.usb("1-1", "067b", "pl2303", {"ttyUSB0"})
        .processus(640, "ModemManager", {"/dev/null", "/dev/ttyUSB0"});
    EXPECT_EQ(diagnostic(held, Symptome::PortOccupe, "ttyUSB0"),
              "ModemManager, le service des modems, tient le port ttyUSB0 ouvert : il interroge "
              "les ports série pendant quelques secondes après chaque branchement. Attendez une "
              "dizaine de secondes et recommencez.\n"
              "Pour qu'il laisse la montre tranquille, installez la règle udev du programme :\n" +
                  kInstallerRegle + "puis débranchez et rebranchez la montre.");
    // A full device path names the same port.
    EXPECT_TRUE(diagnostic(held, Symptome::PortOccupe, "/dev/ttyUSB0").contains("tient le port"));

    // Its open files unreadable (another user): running is enough to suspect it.
    ArbreSysteme probing;
    probing.usb("1-1", "067b", "pl2303", {"ttyUSB0"}).processus(640, "ModemManager");
    const QString text = diagnostic(probing, Symptome::PortOccupe, "ttyUSB0");
    EXPECT_TRUE(text.startsWith("ModemManager, le service des modems, est actif"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(kInstallerRegle)) << text.toStdString();

    // With the program's rule installed, ModemManager leaves the bridge alone:
    // only a proven hold is told, without the rule's commands.
    probing.regle(kRegles, "70-strivon.rules", QString(kRegleUdevStrivon) + "\n");
    EXPECT_EQ(diagnostic(probing, Symptome::PortOccupe, "ttyUSB0"), QString());
    held.regle("etc/udev/rules.d", "70-strivon.rules", QString(kRegleUdevStrivon) + "\n");
    const QString waitOnly = diagnostic(held, Symptome::PortOccupe, "ttyUSB0");
    EXPECT_TRUE(waitOnly.endsWith("Attendez une dizaine de secondes et recommencez."))
        << waitOnly.toStdString();

    // A pseudo-terminal (the simulator) is never ModemManager's, nor is a
    // port held by another program while ModemManager is not running.
    EXPECT_EQ(diagnostic(probing, Symptome::PortOccupe, "/dev/pts/3"), QString());
    ArbreSysteme noModemManager;
    noModemManager.usb("1-1", "067b", "pl2303", {"ttyUSB0"});
    EXPECT_EQ(diagnostic(noModemManager, Symptome::PortOccupe, "ttyUSB0"), QString());
}

TEST(PortDoctor, AccessRefusedTellsTheGroupOrTheRule) {
    ArbreSysteme none;
    none.usb("1-1", "067b", "pl2303", {"ttyUSB0"});
    EXPECT_EQ(diagnostic(none, Symptome::AccesRefuse, "ttyUSB0"),
              "Pour l'y ajouter :\n"
              "  sudo adduser $USER dialout\n"
              "puis fermez la session et rouvrez-la.\n"
              "Ou, sans changer de groupe, installez la règle udev du programme, qui donne le "
              "port à la personne connectée au bureau :\n" +
                  kInstallerRegle + "puis débranchez et rebranchez la montre.");
    // A pseudo-terminal: the group only.
    EXPECT_FALSE(diagnostic(none, Symptome::AccesRefuse, "/dev/pts/4").contains("udev"));

    // The rule is there but did not act on the port (plugged before, or a
    // remote session).
    ArbreSysteme rule;
    rule.tty("ttyUSB0").regle("usr/local/lib/udev/rules.d", "70-strivon.rules",
                              "# comment 067b uaccess\n" + QString(kRegleUdevStrivon) + "\n");
    EXPECT_EQ(diagnostic(rule, Symptome::AccesRefuse, "ttyUSB0"),
              "La règle udev /usr/local/lib/udev/rules.d/70-strivon.rules donne le port à la "
              "personne connectée au bureau, mais elle ne s'est pas appliquée à ce port : "
              "débranchez et rebranchez la montre (elle ne vaut que pour une session ouverte "
              "sur cet ordinateur, pas à distance).");
    // A comment that names the vendor and the tag is no rule.
    ArbreSysteme comment;
    comment.regle(kRegles, "70-strivon.rules", "# 067b uaccess ID_MM_DEVICE_IGNORE\n");
    EXPECT_EQ(ConstaterPort(comment.racine(), "ttyUSB0").regleUaccess, QString());
}

TEST(PortDoctor, TheShippedRuleIsTheOneTheDoctorKnowsAndRunsBeforeTheSeatRules) {
    const QString path = STRIVON_TEST_FIXTURES "/../../desktop/70-strivon.rules";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray text = file.readAll();
    QStringList rules;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith('#'))
            rules += QString::fromUtf8(line);
    EXPECT_EQ(rules, QStringList{kRegleUdevStrivon});
    // uaccess is acted upon by 73-seat-late.rules: this file sorts before it.
    EXPECT_LT(QString("70-strivon.rules"), QString("73-seat-late.rules"));
    EXPECT_TRUE(rules.value(0).contains("TAG+=\"uaccess\""));
    EXPECT_TRUE(rules.value(0).contains("ENV{ID_MM_DEVICE_IGNORE}=\"1\""));
    EXPECT_TRUE(rules.value(0).contains("ATTRS{idVendor}==\"067b\""));

    // Installed, the doctor sees it as both rules.
    ArbreSysteme tree;
    tree.regle(kRegles, "70-strivon.rules", QString::fromUtf8(text));
    const ConstatPort constat = ConstaterPort(tree.racine(), "ttyUSB0");
    EXPECT_EQ(constat.regleUaccess, QString("/usr/lib/udev/rules.d/70-strivon.rules"));
    EXPECT_EQ(constat.regleIgnoreModemManager, constat.regleUaccess);
}

TEST(PortDoctor, TheLinkAndTheSearchShowTheDiagnosis) {
    ArbreSysteme tree;
    tree.usb("2-1", "067b", "usbfs").processus(77, "brltty");
    RacineTemporaire racine(tree.racine());
    const QString brltty = diagnostic(tree, Symptome::AucunPort);
    ASSERT_FALSE(brltty.isEmpty());

    RAS link;
    EXPECT_FALSE(link.ConnectPort("/dev/ttyUSB-strivon-absent", 4800));
    EXPECT_EQ(link.ErrorNumber(), QString("ERR-002.001(2)"));
    EXPECT_EQ(link.ErrorDescription(), " Port /dev/ttyUSB-strivon-absent introuvable\n" + brltty);

    // No Prolific port on this machine: the search finds none and tells why.
    const PortStrivon none = getPortStrivon(QString());
    EXPECT_EQ(none.port, QString());
    EXPECT_EQ(none.diagnostic, brltty);

    // The exchange shows it under its own message.
    MessagesRecorder messages;
    ProgressRecorder progress;
    ReceptionHooks hooks;
    hooks.chercherPort = [](const QString& setting) { return getPortStrivon(setting); };
    Recevoir(ParametresReception{}, messages, progress, hooks);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "ERR-001.001 Veuillez brancher la montre GPS\n" + brltty);
}

TEST(PortDoctor, TheReportListsWhatItSaw) {
    ArbreSysteme tree;
    tree.usb("1-1", "067b", "usbfs")
        .processus(9, "ModemManager")
        .regle(kRegles, "85-brltty.rules", "x\n")
        .regle(kRegles, "70-strivon.rules", QString(kRegleUdevStrivon) + "\n");
    EXPECT_EQ(
        RapportConstat(ConstaterPort(tree.racine(), {})),
        QStringList({"Pont USB-série Prolific (067b) : USB 1-1, aucun port série, pilote "
                     "usbfs",
                     "brltty : inactif, règles udev /usr/lib/udev/rules.d/85-brltty.rules",
                     "ModemManager : actif",
                     "Règle udev « uaccess » du pont : /usr/lib/udev/rules.d/70-strivon.rules",
                     "Règle udev « ModemManager ignore le pont » : "
                     "/usr/lib/udev/rules.d/70-strivon.rules"}));
}

} // namespace
