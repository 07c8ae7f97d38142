// strivon-cli receive [--port PÉRIPHÉRIQUE] [--waypoints] [--force500] [--debug]
// Runs the exchange with the watch without a window: the wait panel's texts go
// to standard error, and on success standard output gets "model <id>" then
// the dump of what was decoded (exit code 3 when a later part of a list of
// more than 126 performances did not come: the dump holds the earlier ones).
// Ctrl-C is the wait panel's Stop: the exchange
// ends, closes the port, and the command fails.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/dump.h"
#include "cli/output.h"
#include "cli/progress_stderr.h"
#include "common/progress.h"
#include "watch/watch_exchange.h"

namespace {

// Exit code of a reception that kept only part of the watch's list.
constexpr int kReceptionIncomplete = 3;

int run(const QStringList& args) {
    ArgumentsCommande a({"--port"}, {"--waypoints", "--force500", "--debug"});
    if (QString probleme; !a.lire(args, probleme))
        return UsageError("receive", probleme);
    ParametresReception parametres;
    parametres.portStrivon = a.valeur("--port");
    parametres.wayPoints = a.present("--waypoints");
    parametres.forcage500 = a.present("--force500");
    parametres.debug = a.present("--debug");

    // The first Ctrl-C asks to stop; a second one ends the process at once.
    ArretParCtrlC();

    StderrMessages messages;
    ProgressStderr progress;
    ReceptionHooks hooks;
    hooks.afficherPort = [](const PortStrivon& port) { Err(port.labelText); };
    const ResultatReception result = Recevoir(parametres, messages, progress, hooks);

    using Issue = ResultatReception::Issue;
    if (CtrlCPresse() || result.issue == Issue::Arret) {
        Err(QStringLiteral("strivon-cli: réception arrêtée, rien n'a été reçu"));
        return 1;
    }
    switch (result.issue) {
    case Issue::Performances:
        Out("model " + result.modele);
        PrintPerformances(result.tabPerf);
        // A later part of a long list failed: what came is printed, and the
        // program's message on standard error says what is missing.
        return result.nonRecuesDe > 0 ? kReceptionIncomplete : 0;
    case Issue::WayPoints:
        Out("model " + result.modele);
        for (int k = 1; k <= result.tabWPMontre.rows(); ++k)
            Out(DumpWaypoint(k, result.tabWPMontre, k));
        return 0;
    default:
        return 1; // the program's message is already on standard error
    }
}

const CommandRegistration registration(
    {"receive", "receive [--port PÉRIPHÉRIQUE] [--waypoints] [--force500] [--debug]", run});

} // namespace
