// watch_simulator: a Strivon watch on a pseudo-terminal.
//
// Prints the path of the terminal the program must open on its first line
// (give it as the setting "PortStrivon", or to strivon-cli receive --port),
// then one line for each frame the program sends: "frame SPEED B1 B2 ...".
// Runs until it is ended (or until it vanishes, with --fault vanish).
#include "sim_data.h"
#include "sim_replay.h"
#include "simulated_watch.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {
// Prints the message with the program's prefix and returns false, so that a bool function can end
// with "return fail(...)".
bool fail(const QString& message) {
    std::fprintf(stderr, "watch_simulator: %s\n", qPrintable(message));
    return false;
}

// Fills o from the parsed options. It returns false at the first unknown model or fault, or at an
// unreadable data file or journal, after printing why; main then exits with 2.
bool readOptions(const QCommandLineParser& parser, SimOptions& o) {
    const QString model = parser.value("model");
    // "300" alone means the 2.7 layout. Only "300-2.6" clears layout27; every other model leaves
    // it as SimOptions holds it.
    if (model == "300" || model == "300-2.7") {
        o.model = SimModel::S300;
    } else if (model == "300-2.6") {
        o.model = SimModel::S300;
        o.layout27 = false;
    } else if (model == "500") {
        o.model = SimModel::S500;
    } else if (model == "700") {
        o.model = SimModel::S700;
    } else {
        return fail("modèle inconnu : " + model);
    }

    // The 300 talks at 4800 baud, the 500 and 700 at 57 600.
    const QString speed = parser.value("speed");
    // "any" gives speed 0. A given value is taken as toInt reads it, so text it cannot read also
    // gives 0. With no value, the speed follows the model.
    if (speed == "any")
        o.speed = 0;
    else if (!speed.isEmpty())
        o.speed = speed.toInt();
    else
        o.speed = o.model == SimModel::S300 ? 4800 : 57600;

    QString error;
    // A data file replaces generation entirely, so seed, performances, points and waypoints are
    // then ignored.
    if (parser.isSet("data")) {
        if (!ReadWatchData(parser.value("data"), o.data, error))
            return fail(error);
    } else {
        o.data =
            GenerateWatchData(parser.value("seed").toUInt(), parser.value("performances").toInt(),
                              parser.value("points").toInt(), parser.value("waypoints").toInt());
    }
    // The journal is optional; without --replay, o.replay is left as it is.
    if (parser.isSet("replay") && !ReadJournal(parser.value("replay"), o.replay, error))
        return fail(error);

    const QString fault = parser.value("fault");
    const std::pair<const char*, SimFault> faults[] = {{"none", SimFault::None},
                                                       {"silent", SimFault::Silent},
                                                       {"unknown-name", SimFault::UnknownName},
                                                       {"cut", SimFault::Cut},
                                                       {"garbage", SimFault::Garbage},
                                                       {"vanish", SimFault::Vanish},
                                                       {"slow", SimFault::Slow}};
    // The whole table is searched, and known records whether any name matched. An unknown --fault
    // therefore stops the program here.
    bool known = false;
    for (const auto& [name, value] : faults)
        if (fault == QLatin1String(name)) {
            o.fault = value;
            known = true;
        }
    if (!known)
        return fail("défaut inconnu : " + fault);
    // -1 stands for no --fault-at given.
    o.faultAt = parser.isSet("fault-at") ? parser.value("fault-at").toLongLong() : -1;
    // The numeric options are clamped. A negative fault-transfer becomes 0, byte counts stay at
    // least 1, the gap stays at least 0, and packet-points is held within 1..4000, so 5000 becomes
    // 4000.
    o.faultTransfer = std::max(0, parser.value("fault-transfer").toInt());
    o.pace = parser.isSet("pace");
    o.pieceBytes = std::max(1, parser.value("piece-bytes").toInt());
    o.pieceGapMs = std::max(0, parser.value("piece-gap-ms").toInt());
    o.partBytes = std::max(1, parser.value("part-bytes").toInt());
    o.pointsPerPacket = std::clamp(parser.value("packet-points").toInt(), 1, 4000);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Montre Strivon simulée sur un pseudo-terminal"));
    parser.addHelpOption();
    parser.addOptions({
        {"model", "300 (= 300-2.7), 300-2.6, 500 ou 700", "model", "300"},
        {"speed",
         "vitesse de la ligne où la montre écoute (défaut : 4800 pour la 300, 57600 "
         "sinon ; any : toutes)",
         "baud"},
        {"data", "fichier des performances et waypoints de la montre", "file"},
        {"seed", "graine des données générées", "n", "1"},
        {"performances", "nombre de performances générées", "n", "3"},
        {"points", "points par performance générée", "n", "20"},
        {"waypoints", "nombre de waypoints générés", "n", "4"},
        {"dump", "affiche ce que le programme doit décoder et s'arrête"},
        {"dump-waypoints", "affiche les waypoints que le programme doit décoder et s'arrête"},
        {"fault", "none, silent, unknown-name, cut, garbage, vanish ou slow", "fault", "none"},
        {"fault-at", "octet du transfert où cut et vanish frappent (défaut : le milieu)", "n"},
        {"fault-transfer",
         "cut, garbage et vanish ne frappent que ce transfert (1 : le premier ; défaut 0 : tous)",
         "n", "0"},
        {"pace", "envoie à la vitesse de la ligne"},
        {"piece-bytes", "slow : octets par morceau", "n", "16"},
        {"piece-gap-ms", "slow : pause entre deux morceaux", "ms", "40"},
        {"part-bytes", "taille d'une partie de transfert (envoyée à chaque 129)", "n", "4096"},
        {"packet-points", "500/700 : points par paquet", "n", "200"},
        {"replay", "rejoue un journal serie.log", "file"},
    });
    // process handles --help itself and stops the program on an unknown option before readOptions
    // runs.
    parser.process(app);

    SimOptions options;
    if (!readOptions(parser, options))
        return 2;
    // Either dump prints the lines the program should decode and exits with 0 without opening a
    // terminal. When both are given, --dump wins.
    if (parser.isSet("dump") || parser.isSet("dump-waypoints")) {
        const QStringList lines =
            parser.isSet("dump")
                ? ExpectedPerformances(options.data.performances, options.model == SimModel::S300,
                                       options.layout27)
                : ExpectedWaypoints(options.data.waypoints);
        for (const QString& line : lines)
            std::printf("%s\n", qPrintable(line));
        return 0;
    }

    // options is moved into the watch and must not be used after this line.
    SimulatedWatch watch(std::move(options));
    QString error;
    if (!watch.open(error)) {
        fail(error);
        return 1;
    }
    // The slave path must be the first line on stdout. It is flushed at once, because stdout sent
    // to a pipe is block-buffered and a reader would otherwise not see the line.
    std::printf("%s\n", qPrintable(watch.slavePath()));
    std::fflush(stdout);
    // The value returned by run becomes the exit status.
    return watch.run();
}
