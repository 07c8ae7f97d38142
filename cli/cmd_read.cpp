// strivon-cli read --format auto|txt|kml|gpx|csv|fit|tcx FILE
// Reads a track file as "Ouvrir" does (auto: by its content, whatever its
// name) and prints what it put into the list of
// performances: the dump of decode, each performance followed by its
// waypoints as "wp k v1 v2 v3 v4 v5 NAME" (NAME empty when the waypoint has
// none); a file of waypoints only prints its waypoints alone. A reading
// failure, or a file without performance or waypoint, prints the program's
// message on standard error.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/dump.h"
#include "cli/output.h"
#include "common/progress.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/track_format.h"

namespace {
int run(const QStringList& args) {
    ArgumentsCommande a({"--format"}, {});
    if (QString probleme; !a.lire(args, probleme, 1))
        return UsageError("read", probleme);
    const int format = FormatDuNom(a.valeur("--format"));
    const QString path = a.autres().value(0);
    if (path.isEmpty() || format == 0)
        return UsageError("read");

    StderrMessages messages;
    NullProgress progress;
    ImportEnv env(messages, progress);
    PerformanceList list;
    if (!DecodeData(format, path, list, env)) {
        for (int k = 1; k <= env.waypoints.rows(); ++k)
            Out(DumpWaypoint(k, env.waypoints, k) + ' ' + env.nomsWaypoints.value(k - 1));
        return env.waypoints.rows() > 0 ? 0 : 1;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Performance& p = list[i];
        PrintPerformance(int(i + 1), p);
        for (int k = 1; k <= p.tabWP.rows(); ++k)
            Out(DumpWaypoint(k, p.tabWP, k) + ' ' + p.NomsWP.value(k - 1));
    }
    return 0;
}

const CommandRegistration registration(
    {"read", "read --format " + NomsDesFormats(UsageFormat::Lecture) + " FICHIER", run});
} // namespace
