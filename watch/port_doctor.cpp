/*
 * Inspects a system tree under a settable root (the real root by default) to explain why the
 * watch's serial port is missing, busy or refused. ConstaterPort gathers one snapshot: the USB
 * devices with vendor id 067b and the ttys they made, whether brltty or ModemManager processes
 * run, the udev rule files in force and what they say about the bridge, and whether the port is a
 * real device held open by ModemManager. Diagnostic maps a symptom to one of three text builders
 * that read only that snapshot, so a built ConstatPort or a fake root can drive them.
 * RapportConstat turns the same snapshot into report lines.
 */
#include "watch/port_doctor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

// The rule the user is told to install: it matches tty devices of vendor 067b, adds the uaccess
// tag and sets ID_MM_DEVICE_IGNORE, the two words regleDuPontAvec later looks for among the rules
// in force.
const char* const kRegleUdevStrivon = "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"067b\", "
                                      "TAG+=\"uaccess\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"";

namespace {
// A function-local static, so the root exists before any caller sets it; empty stands for the real
// root.
QString& racineDefinie() {
    static QString racine;
    return racine;
}

// Compared with the idVendor file's contents after they are trimmed and lowercased.
const QString kVendeurProlific = QStringLiteral("067b");

// udev reads its rules from these folders; a file of /etc overrides one of
// the same name in /run, which overrides the system folders.
const char* const kDossiersRegles[] = {
    "etc/udev/rules.d",     "run/udev/rules.d", "usr/local/lib/udev/rules.d",
    "usr/lib/udev/rules.d", "lib/udev/rules.d",
};

// A small file read whole (sysfs attributes, /proc entries, rules); empty
// when it cannot be read.
QByteArray lire(const QString& chemin, qint64 maximum = 256 * 1024) {
    // The read stops at maximum bytes; comm files are read with a limit of 64.
    QFile file(chemin);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(maximum);
}

QString nomDuPort(const QString& port) {
    // Keeps the last path component: "/dev/ttyUSB0" gives "ttyUSB0", and a bare name passes
    // through unchanged.
    return port.contains('/') ? port.section('/', -1) : port;
}

QString cheminDuPort(const QString& port) {
    // A bare name is placed under /dev, so "ttyUSB0" becomes "/dev/ttyUSB0", the form compared
    // with the fd link targets.
    return port.startsWith('/') ? port : QStringLiteral("/dev/") + port;
}

// The serial ports a USB interface made: "ttyUSB0" directly under it (USB
// serial drivers), or inside its "tty" folder (ACM modems).
QStringList ttysDeLInterface(const QDir& interface) {
    QStringList ttys;
    for (const QString& entry : interface.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Entries inside a "tty" folder are added sorted by name; direct "tty..." entries follow
        // the interface's own listing order.
        if (entry == QLatin1String("tty"))
            ttys += QDir(interface.filePath(entry))
                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        else if (entry.startsWith(QLatin1String("tty")))
            ttys += entry;
    }
    return ttys;
}

std::vector<PontProlific> pontsProlific(const QString& racine) {
    std::vector<PontProlific> ponts;
    const QDir devices(racine + QStringLiteral("/sys/bus/usb/devices"));
    for (const QString& usb : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir device(devices.filePath(usb));
        // An unreadable idVendor reads as empty and the device is skipped.
        if (lire(device.filePath(QStringLiteral("idVendor"))).trimmed().toLower() !=
            kVendeurProlific.toLatin1())
            continue;
        // USB device name, its ttys and its driver, filled in from its interfaces below.
        PontProlific pont{usb, {}, {}};
        // Its interfaces are the sub-folders "1-1.2:1.0".
        for (const QString& name :
             device.entryList({usb + QStringLiteral(":*")}, QDir::Dirs, QDir::Name)) {
            const QDir interface(device.filePath(name));
            pont.ttys += ttysDeLInterface(interface);
            const QFileInfo driver(interface.filePath(QStringLiteral("driver")));
            // The driver comes from the first interface whose driver entry is a link; with none,
            // pilote stays empty and RapportConstat shows "aucun".
            if (pont.pilote.isEmpty() && driver.isSymLink())
                pont.pilote = QFileInfo(driver.symLinkTarget()).fileName();
        }
        // A matching device is kept even when it made no tty, because an empty ttys list is
        // exactly what diagnosticBrltty looks for.
        ponts.push_back(pont);
    }
    return ponts;
}

// The rule files in force, by file name: the first folder that has a name
// wins. A file of that name that is empty or a link to /dev/null masks the
// others and is left out.
std::map<QString, QString> reglesEnVigueur(const QString& racine) {
    std::map<QString, QString> regles;
    QStringList masques;
    for (const char* dossier : kDossiersRegles) {
        const QDir dir(racine + '/' + QLatin1String(dossier));
        // QDir::System lets a link to /dev/null, a device rather than a regular file, be listed,
        // so it can mask later files.
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.rules")},
                                                       QDir::Files | QDir::System, QDir::Name)) {
            const QString name = info.fileName();
            // A name already seen in a higher-priority folder, whether kept or masked, hides every
            // later file of that name.
            if (regles.count(name) || masques.contains(name))
                continue;
            if (info.isSymLink() && info.symLinkTarget() == QLatin1String("/dev/null"))
                masques += name;
            else if (info.size() == 0)
                masques += name;
            else
                regles[name] = QLatin1String("/") + QLatin1String(dossier) + '/' + name;
        }
    }
    return regles;
}

// A rule line (comments left out) that matches the Prolific vendor and holds
// the given words.
bool regleDuPontAvec(const QByteArray& texte, const QByteArray& mot) {
    // The vendor is matched case-insensitively and the word exactly; any single uncommented line
    // holding both is enough.
    for (const QByteArray& ligne : texte.split('\n')) {
        const QByteArray l = ligne.trimmed();
        if (l.startsWith('#'))
            continue;
        if (l.toLower().contains("067b") && l.contains(mot))
            return true;
    }
    return false;
}

// The processes of interest, by their command name.
struct Processus {
    bool brltty = false;
    // One entry per ModemManager process found, since every one of them is later checked for
    // holding the port.
    std::vector<QString> modemManager; // their /proc folders
};

Processus processus(const QString& racine) {
    Processus found;
    const QDir proc(racine + QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only entries starting with a digit are treated as process folders; others, such as self,
        // are skipped.
        if (pid.isEmpty() || !pid.front().isDigit())
            continue;
        // comm ends with a newline, hence the trim; brltty is kept only as a flag, while
        // ModemManager processes are each remembered by folder.
        const QByteArray comm = lire(proc.filePath(pid + QStringLiteral("/comm")), 64).trimmed();
        if (comm == "brltty")
            found.brltty = true;
        else if (comm == "ModemManager")
            found.modemManager.push_back(proc.filePath(pid));
    }
    return found;
}

// A process holds the device when one of its open files is it. Only readable
// as root or as the process's own user; unreadable counts as not held.
bool tientLePort(const QString& dossierProcessus, const QString& device) {
    const QDir fds(dossierProcessus + QStringLiteral("/fd"));
    for (const QFileInfo& fd :
         fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // Each fd entry is a link to an open file; its target must equal the device path exactly,
        // e.g. /dev/ttyUSB0.
        if (fd.isSymLink() && fd.symLinkTarget() == device)
            return true;
    }
    return false;
}

QString commandesRegle() {
    return QStringLiteral("  echo '") + QLatin1String(kRegleUdevStrivon) +
           QStringLiteral("' | sudo tee /etc/udev/rules.d/70-strivon.rules\n"
                          "  sudo udevadm control --reload-rules\n"
                          "puis débranchez et rebranchez la montre.");
}

QString diagnosticBrltty(const ConstatPort& constat) {
    // Takes the first bridge that made no tty, and speaks only when brltty runs or has a rule in
    // force; otherwise the text stays empty.
    const PontProlific* pris = nullptr;
    for (const PontProlific& pont : constat.ponts)
        if (pont.ttys.isEmpty()) {
            pris = &pont;
            break;
        }
    if (!pris || (!constat.brlttyActif && constat.reglesBrltty.isEmpty()))
        return {};
    QString texte = QStringLiteral("Le câble de la montre (pont USB-série Prolific, USB %1) est "
                                   "branché mais aucun port série n'existe pour lui : brltty, le "
                                   "service des afficheurs braille, s'en est emparé.\n"
                                   "Pour l'en empêcher :\n"
                                   "  sudo systemctl mask --now brltty-udev.service brltty.path\n")
                        .arg(pris->usb);
    // Stopping the running service is added only when a brltty process was seen.
    if (constat.brlttyActif)
        texte += QStringLiteral("  sudo systemctl stop brltty.service\n");
    texte += QStringLiteral("puis débranchez et rebranchez la montre.\n"
                            "Si aucun afficheur braille n'est utilisé, retirez plutôt brltty :\n"
                            "  sudo apt remove brltty");
    return texte;
}

QString diagnosticModemManager(const QString& port, const ConstatPort& constat) {
    // Nothing is said unless the port is a real device and a ModemManager process runs.
    if (!constat.portMateriel || !constat.modemManagerActif)
        return {};
    if (constat.portTenuParModemManager) {
        QString texte = QStringLiteral("ModemManager, le service des modems, tient le port %1 "
                                       "ouvert : il interroge les ports série pendant quelques "
                                       "secondes après chaque branchement. Attendez une dizaine "
                                       "de secondes et recommencez.")
                            .arg(port);
        // The rule commands are offered only when no ignore rule is in force.
        if (constat.regleIgnoreModemManager.isEmpty())
            texte += QStringLiteral("\nPour qu'il laisse la montre tranquille, installez la "
                                    "règle udev du programme :\n") +
                     commandesRegle();
        return texte;
    }
    // Its /proc entries cannot be read: it is the likely holder unless a rule
    // tells it to leave the bridge alone.
    if (!constat.regleIgnoreModemManager.isEmpty())
        return {};
    return QStringLiteral("ModemManager, le service des modems, est actif : il interroge les "
                          "ports série pendant quelques secondes après chaque branchement. Si la "
                          "montre vient d'être branchée, attendez une dizaine de secondes et "
                          "recommencez.\n"
                          "Pour qu'il laisse la montre tranquille, installez la règle udev du "
                          "programme :\n") +
           commandesRegle();
}

QString diagnosticAcces(const ConstatPort& constat) {
    // With a uaccess rule already in force, the advice is to replug the watch; otherwise it is to
    // join the dialout group, plus the rule when the port is a real device.
    if (!constat.regleUaccess.isEmpty())
        return QStringLiteral("La règle udev %1 donne le port à la personne connectée au bureau, "
                              "mais elle ne s'est pas appliquée à ce port : débranchez et "
                              "rebranchez la montre (elle ne vaut que pour une session ouverte "
                              "sur cet ordinateur, pas à distance).")
            .arg(constat.regleUaccess);
    QString texte = QStringLiteral("Pour l'y ajouter :\n"
                                   "  sudo adduser $USER dialout\n"
                                   "puis fermez la session et rouvrez-la.");
    if (constat.portMateriel)
        texte += QStringLiteral("\nOu, sans changer de groupe, installez la règle udev du "
                                "programme, qui donne le port à la personne connectée au "
                                "bureau :\n") +
                 commandesRegle();
    return texte;
}
} // namespace

QString RacineSysteme() {
    return racineDefinie().isEmpty() ? QStringLiteral("/") : racineDefinie();
}

void DefinirRacineSysteme(const QString& racine) {
    racineDefinie() = racine;
}

ConstatPort ConstaterPort(const QString& racine, const QString& port) {
    ConstatPort constat;
    constat.ponts = pontsProlific(racine);

    const Processus actifs = processus(racine);
    constat.brlttyActif = actifs.brltty;
    constat.modemManagerActif = !actifs.modemManager.empty();

    // Files whose name contains "brltty" are only listed, never read. Every other file is read,
    // and the map's name order decides which file is recorded for each word, since only the first
    // match of each is kept.
    for (const auto& [name, chemin] : reglesEnVigueur(racine)) {
        if (name.contains(QLatin1String("brltty"))) {
            constat.reglesBrltty += chemin;
            continue;
        }
        const QByteArray texte = lire(racine + chemin);
        if (constat.regleIgnoreModemManager.isEmpty() &&
            regleDuPontAvec(texte, "ID_MM_DEVICE_IGNORE"))
            constat.regleIgnoreModemManager = chemin;
        if (constat.regleUaccess.isEmpty() && regleDuPontAvec(texte, "uaccess"))
            constat.regleUaccess = chemin;
    }

    // Without a port, portMateriel and portTenuParModemManager keep their defaults.
    if (!port.isEmpty()) {
        const QString name = nomDuPort(port);
        // True only when the root's sysfs tty entry for that name has a device entry.
        constat.portMateriel =
            QFileInfo::exists(racine + QStringLiteral("/sys/class/tty/") + name + "/device");
        // Every ModemManager process is checked; one that holds the port is enough.
        for (const QString& dossier : actifs.modemManager)
            constat.portTenuParModemManager =
                constat.portTenuParModemManager || tientLePort(dossier, cheminDuPort(port));
    }
    return constat;
}

QString Diagnostic(Symptome symptome, const QString& port, const ConstatPort& constat) {
    // Only the last path component of the port appears in the ModemManager text.
    const QString name = nomDuPort(port);
    switch (symptome) {
    case Symptome::AucunPort:
    case Symptome::PortIntrouvable:
    case Symptome::PortPerdu:
        return diagnosticBrltty(constat);
    case Symptome::PortOccupe:
        return diagnosticModemManager(name, constat);
    case Symptome::AccesRefuse:
        return diagnosticAcces(constat);
    }
    // Reached only for a symptom value outside the listed cases.
    return {};
}

QString DiagnostiquerPort(Symptome symptome, const QString& port) {
    // Each call takes a fresh snapshot of the current root.
    return Diagnostic(symptome, port, ConstaterPort(RacineSysteme(), port));
}

// One line per bridge, or a single line when there is none, then one line each for brltty,
// ModemManager and the two rules; a bridge at 1-1.2 with ttyUSB0 and no driver gives "Pont
// USB-série Prolific (067b) : USB 1-1.2, ttyUSB0, pilote aucun".
QStringList RapportConstat(const ConstatPort& constat) {
    QStringList lignes;
    if (constat.ponts.empty())
        lignes += QStringLiteral("Pont USB-série Prolific (067b) : aucun");
    for (const PontProlific& pont : constat.ponts) {
        const QString ports = pont.ttys.isEmpty() ? QStringLiteral("aucun port série")
                                                  : pont.ttys.join(QStringLiteral(", "));
        const QString pilote = pont.pilote.isEmpty() ? QStringLiteral("aucun") : pont.pilote;
        lignes += QStringLiteral("Pont USB-série Prolific (067b) : USB %1, %2, pilote %3")
                      .arg(pont.usb, ports, pilote);
    }
    QString brltty = constat.brlttyActif ? QStringLiteral("actif") : QStringLiteral("inactif");
    if (!constat.reglesBrltty.isEmpty())
        brltty +=
            QStringLiteral(", règles udev ") + constat.reglesBrltty.join(QStringLiteral(", "));
    lignes += QStringLiteral("brltty : ") + brltty;
    lignes += QStringLiteral("ModemManager : ") +
              (constat.modemManagerActif ? QStringLiteral("actif") : QStringLiteral("inactif"));
    lignes += QStringLiteral("Règle udev « uaccess » du pont : ") +
              (constat.regleUaccess.isEmpty() ? QStringLiteral("absente") : constat.regleUaccess);
    lignes += QStringLiteral("Règle udev « ModemManager ignore le pont » : ") +
              (constat.regleIgnoreModemManager.isEmpty() ? QStringLiteral("absente")
                                                         : constat.regleIgnoreModemManager);
    return lignes;
}
