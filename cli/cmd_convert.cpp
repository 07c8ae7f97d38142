// strivon-cli convert --from FMT --to FMT ENTRÉE SORTIE [--index N]
// Reads IN as "Ouvrir" does and writes its performance N (default 1) to OUT
// in the layout of FMT, as the exports do (txt, kml, gpx or csv).
#include "cli/command.h"
#include "cli/output.h"
#include "common/progress.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/export_data.h"
#include "trackfiles/track_format.h"

namespace {
int run(const QStringList& args) {
    int from = 0;
    int to = 0;
    int index = 1;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--from" && i + 1 < args.size()) {
            from = FormatDuNom(args[++i]);
        } else if (a == "--to" && i + 1 < args.size()) {
            to = FormatDuNom(args[++i]);
        } else if (a == "--index" && i + 1 < args.size()) {
            bool ok = false;
            index = args[++i].toInt(&ok);
            if (!ok || index < 1)
                return UsageError("convert", "index incorrect : " + args[i]);
        } else if (!a.startsWith("--") && paths.size() < 2) {
            paths.append(a);
        } else {
            return UsageError("convert", "argument inattendu : " + a);
        }
    }
    if (paths.size() != 2 || from == 0 || to == 0)
        return UsageError("convert");

    StderrMessages messages;
    NullProgress progress;
    ImportEnv import(messages, progress);
    PerformanceList list;
    if (!DecodeData(from, paths[0], list, import)) {
        if (import.waypoints.rows() > 0) // waypoints alone make no track file
            Err(QStringLiteral("Aucune performance dans ce fichier"));
        return 1;
    }
    if (index > int(list.size())) {
        Err(QStringLiteral("Performance %1 introuvable : le fichier %2 en contient %3")
                .arg(index)
                .arg(paths[0])
                .arg(list.size()));
        return 1;
    }
    ExportEnv exportEnv(messages);
    exportEnv.perfCourante = &list[size_t(index - 1)];
    return ExportData(to, false, paths[1], false, false, exportEnv) ? 0 : 1;
}

const CommandRegistration registration({"convert",
                                        "convert --from " + NomsDesFormats(UsageFormat::Lecture) +
                                            " --to " + NomsDesFormats(UsageFormat::Ecriture) +
                                            " ENTRÉE SORTIE [--index N]",
                                        run});
} // namespace
