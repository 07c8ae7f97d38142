// strivon-cli render ([--db NAME] --perf KEY | --format FMT FILE [--index N])
//                    [--size WxH] [--map 1..5] [--scale] OUT.png|OUT.bmp
// Draws the track view (plane and profile laid out as the window lays them
// out for that size, default 600x300) into a picture. The track colour, the
// markers and FixAltitude come from the settings; the background is --map
// (default 1, none): a background fetches what the cache lacks from the map
// sources of the settings, with its progress on standard error.
// KEY is the first field of "strivon-cli list".
//
// strivon-cli render [--db NAME] --all [--filter …]… [--between …]…
//                    [--size WxH] [--map 1..5] OUT.png|OUT.bmp
// draws every track of the main list's rows (the filters of "strivon-cli
// list") together, as « Carte de la liste » does (cmd_render_liste.cpp;
// default size 800x600).
#include "cli/arguments.h"
#include "cli/base_lecture.h"
#include "cli/cmd_render_liste.h"
#include "cli/command.h"
#include "cli/filtres_liste.h"
#include "cli/output.h"
#include "cli/progress_stderr.h"
#include "common/data_folder.h"
#include "common/progress.h"
#include "common/settings.h"
#include "database/stored_track.h"
#include "database/track_text.h"
#include "database/waypoint_text.h"
#include "online/source_tuiles.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/track_format.h"
#include "trackfiles/track_readers.h"
#include "trackfiles/track_writers.h"
#include "trackview/affiche_trajet.h"

#include <QDateTime>

#include <optional>

namespace {
bool lireBase(const QString& argumentDb, int cle, Performance& perf) {
    StderrMessages messages(false);
    NullProgress progress;
    IniSettingsStore store(messages);
    const QString nom = BaseDemandee(argumentDb, ChargerReglages(store));
    const DatabasePtr db = OuvreBaseExistante(nom, DossierDonnees(), messages);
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

// What the command line asks for.
struct Demande {
    QString base, fichier, sortie;
    int cle = 0, format = 0, index = 1, map = 1;
    bool avecCle = false, echelle = false;
    int largeur = 600, hauteur = 300;

    bool depuisBase() const { return avecCle; }
    bool png() const { return sortie.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive); }
};

// Reads the arguments into d (or, with --all, into liste); the usage
// error's exit code when they are wrong (its text already on standard
// error), nothing when they are right.
std::optional<int> lireArguments(const QStringList& args, Demande& d,
                                 std::optional<DemandeRenduListe>& liste) {
    ArgumentsCommande a(
        {"--db", "--perf", "--format", "--index", "--size", "--map", "--filter", "--between"},
        {"--scale", "--all"});
    // The track file after --format's value, then the picture.
    if (QString probleme; !a.lire(args, probleme, 2))
        return UsageError("render", probleme);
    if (a.present("--all")) {
        // Every track of the list: no single performance, no scale.
        if (a.present("--perf") || a.present("--format") || a.present("--index") ||
            a.present("--scale") || a.autres().size() != 1)
            return UsageError("render");
        liste.emplace();
        liste->base = a.valeur("--db");
        liste->filtres = FiltresDonnes(a);
        liste->sortie = a.autres().front();
        if (a.present("--size")) {
            const std::optional<QSize> taille = LireTaille(a.valeur("--size"), QSize(1, 1));
            if (!taille)
                return UsageError("render", "taille incorrecte : " + a.valeur("--size"));
            liste->taille = *taille;
        }
        if (a.present("--map")) {
            bool ok = false;
            liste->map = a.valeur("--map").toInt(&ok);
            if (!ok || liste->map < 1 || liste->map > 5)
                return UsageError("render", "fond incorrect : " + a.valeur("--map"));
        }
        if (!liste->png() && !liste->sortie.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
            return UsageError("render", "l'image doit finir par .png ou .bmp : " + liste->sortie);
        return std::nullopt;
    }
    if (a.present("--filter") || a.present("--between"))
        return UsageError("render", QStringLiteral("les filtres vont avec --all"));
    if (!a.present("--format") && a.autres().size() > 1)
        return UsageError("render", "argument inattendu : " + a.autres().back());
    auto entier = [](const QString& text, int& value) {
        bool ok = false;
        value = text.toInt(&ok);
        return ok;
    };
    d.base = a.valeur("--db");
    if ((d.avecCle = a.present("--perf")) && !entier(a.valeur("--perf"), d.cle))
        return UsageError("render", "clé incorrecte : " + a.valeur("--perf"));
    if (a.present("--format")) {
        d.format = FormatDuNom(a.valeur("--format"));
        if (d.format == 0)
            return UsageError("render", "format inconnu : " + a.valeur("--format"));
        if (a.autres().size() != 2)
            return UsageError("render");
        d.fichier = a.autres().front();
    }
    if (a.present("--index") && (!entier(a.valeur("--index"), d.index) || d.index < 1))
        return UsageError("render", "index incorrect : " + a.valeur("--index"));
    if (a.present("--size")) {
        const std::optional<QSize> taille = LireTaille(a.valeur("--size"), QSize(1, 1));
        if (!taille)
            return UsageError("render", "taille incorrecte : " + a.valeur("--size"));
        d.largeur = taille->width();
        d.hauteur = taille->height();
    }
    if (a.present("--map") && (!entier(a.valeur("--map"), d.map) || d.map < 1 || d.map > 5))
        return UsageError("render", "fond incorrect : " + a.valeur("--map"));
    d.echelle = a.present("--scale");
    if (!a.autres().isEmpty())
        d.sortie = a.autres().back();
    if (d.sortie.isEmpty() || d.avecCle == (d.format != 0) || (!d.base.isEmpty() && !d.avecCle))
        return UsageError("render");
    if (!d.png() && !d.sortie.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        return UsageError("render", "l'image doit finir par .png ou .bmp : " + d.sortie);
    return std::nullopt;
}

// The performance number index of a track file.
bool lireFichier(const Demande& d, Performance& perf) {
    StderrMessages messages;
    NullProgress progress;
    ImportEnv import(messages, progress);
    PerformanceList list;
    if (!DecodeData(d.format, d.fichier, list, import))
        return false;
    if (d.index > int(list.size())) {
        Err(QStringLiteral("Performance %1 introuvable : le fichier %2 en contient %3")
                .arg(d.index)
                .arg(d.fichier)
                .arg(list.size()));
        return false;
    }
    perf = list[size_t(d.index - 1)];
    return true;
}

// Draws the performance with the settings' colours and markers and the
// asked background, and writes the picture.
int dessine(Performance& perf, const Demande& d) {
    StderrMessages messages(false);
    IniSettingsStore store(messages);
    Reglages reglages = ChargerReglages(store);
    reglages.TrajetMap = int16_t(d.map);
    reglages.TrajetEchelle = d.echelle;

    TrajetDessin vue;
    vue.setMessages(&messages);
    vue.setTaille(d.largeur, d.hauteur);
    // The network is used only when a background asks for it.
    const SourcesCarte sources = SourcesCarte::Depuis(reglages);
    SourceTuilesHttp source(sources, messages);
    ProgressStderr progres;
    if (d.map >= 2) {
        VerifieSourcesCache(sources);
        vue.setTileSource(&source);
        vue.setProgress(&progres);
    }
    if (perf.tabGPS.rows() > 0)
        AfficheTrajet(vue, perf, reglages);
    else
        AfficheWayPointsTrajet(vue, perf.tabWP, reglages);
    if (!vue.Image().save(d.sortie, d.png() ? "PNG" : "BMP")) {
        Err("Impossible d'écrire l'image : " + d.sortie);
        return 1;
    }
    return 0;
}

int run(const QStringList& args) {
    Demande d;
    std::optional<DemandeRenduListe> liste;
    if (const std::optional<int> usage = lireArguments(args, d, liste))
        return *usage;
    if (liste)
        return RenduListe(*liste);
    Performance perf;
    const bool lue = d.depuisBase() ? lireBase(d.base, d.cle, perf) : lireFichier(d, perf);
    if (!lue)
        return 1;
    return dessine(perf, d);
}

const CommandRegistration registration(
    {"render",
     "render ([--db NOM] --perf CLE | --format " + NomsDesFormats(UsageFormat::Lecture) +
         " FICHIER [--index N]) "
         "[--size LxH] [--map 1..5] [--scale] SORTIE.png|SORTIE.bmp\n"
         "render [--db NOM] --all [--filter \"COL=V1|V2|...\"]... "
         "[--between \"COL=A|B\"]... [--size LxH] [--map 1..5] SORTIE.png|SORTIE.bmp",
     run, true});
} // namespace
