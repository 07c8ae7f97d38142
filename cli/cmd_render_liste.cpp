// strivon-cli render --all: every track of the main list's rows drawn
// together over the map background, as « Carte de la liste » draws them: the
// view fitted to them all, each track in its type's colour (the settings'
// track colour for an outing without a type) with some transparency. The
// tracks are read from the database one at a time, twice: to measure them,
// then to draw them.
#include "cli/cmd_render_liste.h"

#include "cli/base_lecture.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/progress_stderr.h"
#include "common/data_folder.h"
#include "common/settings.h"
#include "common/settings_store.h"
#include "common/shared_tables.h"
#include "controls/graphics.h"
#include "database/stored_track.h"
#include "listing/grid_data.h"
#include "listing/records.h"
#include "online/source_tuiles.h"
#include "trackview/carte_liste.h"
#include "trackview/fond_carte.h"
#include "trackview/vue_carte.h"

namespace {
const QString Nom = QStringLiteral("render");

// The outings of the list as the map draws them.
std::vector<SortieCarte> sortiesDeLaListe(const GrilleDonnees& g, const Reglages& reglages) {
    const CouleurRGB trace = TabCouleurTrajet[size_t(std::clamp<int>(reglages.TrajetCol, 1, 9))];
    std::vector<SortieCarte> sorties;
    for (const SortieRecord& s : SortiesDeLaGrille(g))
        sorties.push_back(
            {s.cle,
             s.couleurConnue ? CouleurDepuisLong(s.couleur) : RGB(trace.r, trace.g, trace.b),
             {}});
    return sorties;
}
} // namespace

int RenduListe(const DemandeRenduListe& d) {
    StderrMessages messages(false);
    IniSettingsStore store(messages);
    const Reglages reglages = ChargerReglages(store);
    GrilleDonnees g;
    PrepareListePrincipale(g, reglages);
    std::vector<FiltreDemande> demandes;
    if (QString probleme; !LireFiltres(d.filtres, g, demandes, probleme))
        return UsageError(Nom, probleme);
    const DatabasePtr db =
        OuvreBaseExistante(BaseDemandee(d.base, reglages), DossierDonnees(), messages);
    if (!db)
        return 1;

    // The network is used only when a background asks for it.
    const SourcesCarte sources = SourcesCarte::Depuis(reglages);
    SourceTuilesHttp source(sources, messages);
    ProgressStderr progres;
    FondDeCarte fond;
    fond.setMessages(&messages);
    if (d.map >= 2) {
        VerifieSourcesCache(sources);
        fond.setTileSource(&source);
        fond.setProgress(&progres);
    }
    const LecteurTraces lecteur = [&db](const std::vector<int64_t>& cles,
                                        const LecturePositionsCarte& lu) {
        ParcourtPositions(*db, cles, lu);
    };
    std::unique_ptr<CarteListe> carte;
    try {
        if (QString probleme; !AppliqueFiltres(g, *db, demandes, probleme))
            return UsageError(Nom, probleme);
        g.Charge(*db);
        std::vector<SortieCarte> sorties = sortiesDeLaListe(g, reglages);
        const std::optional<Bornes> tout = MesureTraces(sorties, lecteur);
        if (!tout)
            Err(QStringLiteral("Aucune performance de la liste n'a de tracé"));
        // Without a track there is no place to show: the plain background.
        carte = DessineCarteListe(fond, tout ? FondDuReglage(d.map) : FondCarte::Aucun,
                                  BornesAvecMarge(tout.value_or(Bornes{})), d.taille, 1, sorties,
                                  lecteur, false);
    } catch (const RuntimeError& e) {
        Err(QString::number(e.number) + " (" + e.description + ")");
        return 1;
    }
    if (!carte || !carte->image().save(d.sortie, d.png() ? "PNG" : "BMP")) {
        Err("Impossible d'écrire l'image : " + d.sortie);
        return 1;
    }
    return 0;
}
