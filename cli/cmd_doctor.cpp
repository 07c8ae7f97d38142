// strivon-cli doctor [--port PÉRIPHÉRIQUE] [--racine DOSSIER]
// Looks for the watch's port as "Recevoir" does (the setting PortStrivon, else
// the first Prolific bridge), prints what the system shows about the bridge,
// brltty, ModemManager and the udev rules, then tries to open the port: exit
// code 0 when it opens, 1 with the program's message and the port doctor's
// diagnosis otherwise. --racine reads sysfs, /proc and the rules under
// another root (a mounted system, or a test's fake tree).
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/output.h"
#include "common/settings.h"
#include "common/settings_store.h"
#include "watch/port_discovery.h"
#include "watch/port_doctor.h"
#include "watch/ras.h"

namespace {

// The speed of the watch's first identification.
constexpr int32_t kVitesseEssai = 4800;

int run(const QStringList& args) {
    ArgumentsCommande a({"--port", "--racine"}, {});
    if (QString probleme; !a.lire(args, probleme))
        return UsageError("doctor", probleme);
    if (a.present("--racine"))
        DefinirRacineSysteme(a.valeur("--racine"));
    QString port = a.valeur("--port");
    const bool portDonne = a.present("--port");
    if (!portDonne) {
        StderrMessages messages(false);
        IniSettingsStore store(messages);
        port = ChargerReglages(store).PortStrivon;
    }

    const PortStrivon trouve = getPortStrivon(port);
    Out(trouve.labelText);
    for (const QString& ligne : RapportConstat(ConstaterPort(RacineSysteme(), trouve.port)))
        Out(ligne);

    if (trouve.port.isEmpty()) {
        Out(QStringLiteral("ERR-001.001 Veuillez brancher la montre GPS"));
        if (!trouve.diagnostic.isEmpty())
            Out(trouve.diagnostic);
        return 1;
    }
    RAS link;
    if (!link.ConnectPort(trouve.port, kVitesseEssai)) {
        Out(link.ErrorNumber() + ':' + link.ErrorDescription());
        return 1;
    }
    link.FermePort();
    Out(QStringLiteral("Le port %1 s'ouvre : la montre peut être reçue dès qu'elle répond.")
            .arg(trouve.port));
    return 0;
}

const CommandRegistration registration({"doctor", "doctor [--port PÉRIPHÉRIQUE] [--racine DOSSIER]",
                                        run});

} // namespace
