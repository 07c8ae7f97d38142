// strivon-cli decode --model 300|500|700 [--waypoints] [--debug] FILE
// Decodes a transfer saved as byte text (as in the debug files) and prints
// the dump; a decoding failure prints the program's message on standard error.
// The desktop program's data folder is never written: with --debug a failure
// writes its debug file (buf.txt, bufWP.txt) into the current folder, without
// it none is written.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/dump.h"
#include "cli/output.h"
#include "cli/transfer_file.h"
#include "common/progress.h"
#include "watch/decoders.h"

#include <QDir>

namespace {

int run(const QStringList& args) {
    ArgumentsCommande a({"--model"}, {"--waypoints", "--debug"});
    if (QString probleme; !a.lire(args, probleme, 1))
        return UsageError("decode", probleme);
    const QString model = a.valeur("--model");
    const bool waypoints = a.present("--waypoints");
    const bool debug = a.present("--debug");
    const QString path = a.autres().value(0);
    if (path.isEmpty() || (model != "300" && model != "500" && model != "700"))
        return UsageError("decode");

    const std::optional<QByteArray> text = LireTransfert(path);
    if (!text)
        return 1;

    StderrMessages messages;
    NullProgress progress;
    DecodeEnv env{progress};
    env.debugFiles = debug;
    env.dataFolder = QDir::currentPath();
    if (waypoints) {
        WaypointTable table(5);
        if (const Status s = DecodeWayPoints(*text, "strivon" + model, table, env); !s) {
            Signale(messages, s);
            return 1;
        }
        for (int k = 1; k <= table.rows(); ++k)
            Out(DumpWaypoint(k, table, k));
        return 0;
    }
    PerformanceList list;
    if (const Status s = DecoderTransfert(model, *text, list, env); !s) {
        Signale(messages, s);
        return 1;
    }
    PrintPerformances(list);
    return 0;
}

const CommandRegistration
    registration({"decode", "decode --model 300|500|700 [--waypoints] [--debug] FICHIER", run});

} // namespace
