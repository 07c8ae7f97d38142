// strivon-cli render (--db NAME --perf KEY | --format FMT FILE [--index N])
//                    [--size WxH] [--map 1..5] [--scale] OUT.png|OUT.bmp
// Draws the track view (plane and profile laid out as the window lays them
// out for that size, default 600x300) into a picture. The track colour, the
// markers and FixAltitude come from the settings; the background is --map
// (default 1, none): a background fetches what the cache lacks from the map
// sources of the settings, with its progress on standard error.
// KEY is the first field of "strivon-cli list".
#include "cli/command.h"
#include "cli/output.h"
#include "cli/progress_stderr.h"
#include "common/data_folder.h"
#include "common/progress.h"
#include "common/settings.h"
#include "database/gestion_db.h"
#include "database/stored_track.h"
#include "database/track_text.h"
#include "database/waypoint_text.h"
#include "online/source_tuiles.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/track_readers.h"
#include "trackfiles/track_writers.h"
#include "trackview/affiche_trajet.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {
bool lireBase(const QString& nom, int cle, Performance& perf) {
    StderrMessages messages(false);
    NullProgress progress;
    const DatabasePtr db = GestionDB(nom, DossierDonnees(), messages, progress);
    if (!db)
        return false;
    try {
        const std::optional<TraceStockee> stockee = LitTraceStockee(*db, cle);
        if (!stockee) {
            Err(QStringLiteral("Performance %1 introuvable dans la base %2").arg(cle).arg(nom));
            return false;
        }
        perf.Primaire = cle;
        perf.tabGPS = LireTexteGPS(stockee->gps);
        perf.NbPoints = perf.tabGPS.rows();
        LireTexteWayPoints(stockee->waypoints, perf.tabWP, perf.NomsWP);
        perf.NbWayPoints = perf.tabWP.rows();
        LectureEnv env(progress, QDateTime::currentDateTime());
        CalculerDistances(perf, QString(), env);
    } catch (const RuntimeError& e) {
        Err(QString::number(e.number) + " (" + e.description + ")");
        return false;
    }
    return true;
}

int run(const QStringList& args) {
    QString base, fichier, sortie;
    int cle = 0, format = 0, index = 1, map = 1;
    bool avecCle = false, echelle = false;
    int largeur = 600, hauteur = 300;
    auto entier = [](const QString& text, int& value) {
        bool ok = false;
        value = text.toInt(&ok);
        return ok;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool suite = i + 1 < args.size();
        if (a == "--db" && suite) {
            base = args[++i];
        } else if (a == "--perf" && suite) {
            if (!entier(args[++i], cle))
                return UsageError("render", "clé incorrecte : " + args[i]);
            avecCle = true;
        } else if (a == "--format" && suite && i + 2 < args.size()) {
            format = FormatDuNom(args[++i]);
            if (format == 0)
                return UsageError("render", "format inconnu : " + args[i]);
            fichier = args[++i];
        } else if (a == "--index" && suite) {
            if (!entier(args[++i], index) || index < 1)
                return UsageError("render", "index incorrect : " + args[i]);
        } else if (a == "--size" && suite) {
            static const QRegularExpression taille(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
            const auto m = taille.match(args[++i]);
            if (!m.hasMatch())
                return UsageError("render", "taille incorrecte : " + args[i]);
            largeur = m.captured(1).toInt();
            hauteur = m.captured(2).toInt();
            if (largeur < 1 || hauteur < 1 || largeur > 8000 || hauteur > 8000)
                return UsageError("render", "taille incorrecte : " + args[i]);
        } else if (a == "--map" && suite) {
            if (!entier(args[++i], map) || map < 1 || map > 5)
                return UsageError("render", "fond incorrect : " + args[i]);
        } else if (a == "--scale") {
            echelle = true;
        } else if (!a.startsWith("--") && sortie.isEmpty()) {
            sortie = a;
        } else {
            return UsageError("render", "argument inattendu : " + a);
        }
    }
    const bool depuisBase = !base.isEmpty() && avecCle;
    if (sortie.isEmpty() || depuisBase == (format != 0) || (!base.isEmpty() && !avecCle) ||
        (base.isEmpty() && avecCle))
        return UsageError("render");
    const bool png = sortie.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    if (!png && !sortie.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        return UsageError("render", "l'image doit finir par .png ou .bmp : " + sortie);

    Performance perf;
    if (depuisBase) {
        if (!lireBase(base, cle, perf))
            return 1;
    } else {
        StderrMessages messages;
        NullProgress progress;
        ImportEnv import(messages, progress);
        PerformanceList list;
        if (!DecodeData(format, fichier, list, import))
            return 1;
        if (index > int(list.size())) {
            Err(QStringLiteral("Performance %1 introuvable : le fichier %2 en contient %3")
                    .arg(index)
                    .arg(fichier)
                    .arg(list.size()));
            return 1;
        }
        perf = list[size_t(index - 1)];
    }

    StderrMessages messages(false);
    IniSettingsStore store(messages);
    Reglages reglages = ChargerReglages(store);
    reglages.TrajetMap = int16_t(map);
    reglages.TrajetEchelle = echelle;

    TrajetDessin vue;
    vue.setMessages(&messages);
    vue.setTaille(largeur, hauteur);
    // The network is used only when a background asks for it.
    const SourcesCarte sources = SourcesCarte::Depuis(reglages);
    SourceTuilesHttp source(sources, &messages);
    ProgressStderr progres;
    if (map >= 2) {
        VerifieSourcesCache(sources);
        vue.setTileSource(&source);
        vue.setProgress(&progres);
    }
    if (perf.tabGPS.rows() > 0)
        AfficheTrajet(vue, perf, reglages);
    else
        AfficheWayPointsTrajet(vue, perf.tabWP, reglages);
    if (!vue.Image().save(sortie, png ? "PNG" : "BMP")) {
        Err("Impossible d'écrire l'image : " + sortie);
        return 1;
    }
    return 0;
}

const CommandRegistration
    registration({"render",
                  "render (--db NOM --perf CLE | --format txt|kml|gpx|csv FICHIER [--index N]) "
                  "[--size LxH] [--map 1..5] [--scale] SORTIE.png|SORTIE.bmp",
                  run, true});
} // namespace
