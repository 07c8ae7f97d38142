#pragma once
// The port doctor: when the watch's port is not found, cannot be opened or
// goes away, it looks at what Linux tells any user (sysfs, /proc and the udev
// rules folders; no root, nothing to install) and says in French why, with
// the commands that mend it. Three causes are told apart:
// - brltty, the braille daemon, has taken the bridge: no tty exists for it;
// - ModemManager probes or holds the port;
// - the user may not open the device (group dialout, or the udev rule).
//
// Everything is read under a root folder, "/" for the program; tests point it
// at a fake tree.
#include <QString>
#include <QStringList>

#include <vector>

// The root under which sys/, proc/ and the rules folders are read.
QString RacineSysteme();
// Sets it; empty gives "/" back.
void DefinirRacineSysteme(const QString& racine);

// The udev rule the program installs as 70-strivon.rules (its one rule line).
extern const char* const kRegleUdevStrivon;

// What went wrong with the port.
enum class Symptome {
    AucunPort,       // the search found no bridge port
    PortIntrouvable, // the named device does not exist
    PortOccupe,      // another program holds the device
    AccesRefuse,     // the user has no right to the device file
    PortPerdu,       // the device went away while open
};

// One Prolific bridge (USB vendor 067b) present on USB.
struct PontProlific {
    QString usb;      // the USB device's name in sysfs: "1-1.2"
    QStringList ttys; // its serial ports: "ttyUSB0"; empty when none was made
    QString pilote;   // driver of its interface: "pl2303", "usbfs" (claimed by a program)
};

// What the system shows about the watch's port.
struct ConstatPort {
    std::vector<PontProlific> ponts;
    bool brlttyActif = false;
    QStringList reglesBrltty; // brltty's udev rules in force
    bool modemManagerActif = false;
    // ModemManager has the port open (seen only when its /proc entries are
    // readable: as root or as the same user).
    bool portTenuParModemManager = false;
    // The port is a real device (with a sysfs entry), not a pseudo-terminal.
    bool portMateriel = false;
    // Rules in force that tell ModemManager to ignore the bridge, and that
    // give its port to the desktop user ("uaccess"); empty when there is none.
    QString regleIgnoreModemManager;
    QString regleUaccess;
};

// Reads the facts under racine for the port ("ttyUSB0", "/dev/ttyUSB0" or
// empty when none was found).
ConstatPort ConstaterPort(const QString& racine, const QString& port);

// What the doctor says about the symptom, in French, one line per sentence or
// command; empty when it has nothing to add to the program's own message.
QString Diagnostic(Symptome symptome, const QString& port, const ConstatPort& constat);

// The same, reading the facts under RacineSysteme().
QString DiagnostiquerPort(Symptome symptome, const QString& port);

// The facts as lines for a report ("brltty : actif", …).
QStringList RapportConstat(const ConstatPort& constat);
