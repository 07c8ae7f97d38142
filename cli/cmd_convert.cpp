// strivon-cli convert --from FMT --to FMT ENTRÉE SORTIE [--index N]
// Reads IN as "Ouvrir" does (--from auto: by its content) and writes its
// performance N (default 1) to OUT in the layout of FMT, as the exports do
// (txt, kml, gpx or csv).
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/output.h"
#include "common/progress.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/export_data.h"
#include "trackfiles/track_format.h"

namespace {
int run(const QStringList& args) {
    ArgumentsCommande a({"--from", "--to", "--index"}, {});
    if (QString probleme; !a.lire(args, probleme, 2))
        return UsageError("convert", probleme);
    const int from = FormatDuNom(a.valeur("--from"));
    const int to = FormatDuNom(a.valeur("--to"));
    int index = 1;
    if (a.present("--index")) {
        bool ok = false;
        index = a.valeur("--index").toInt(&ok);
        if (!ok || index < 1)
            return UsageError("convert", "index incorrect : " + a.valeur("--index"));
    }
    const QStringList paths = a.autres();
    if (paths.size() != 2 || from == 0 || to == 0 || to == FormatAuto)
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
