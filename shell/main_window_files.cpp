// The main window's track-file commands: "Ouvrir", "Enregistrer" and the
// hand-off to the KML viewer.
#include "controls/gx_attente.h"
#include "shell/main_window.h"
#include "trackfiles/google_earth.h"
#include "trackfiles/track_commands.h"

void frmMain::cmdOuvrir_Click() {
    Occupe(true, 0);
    ImportEnv env(m_messages, *GxAttente1);
    // The list is refilled only when the file was read: a failure or a Stop
    // leaves the GPS list and tabPerf as they were. A file of waypoints only
    // lists them as a waypoints-only transfer does.
    if (Ouvrir(m_dialogue, m_reglages.CheminImport, tabPerf, env)) {
        AddGridGPS(tabPerf);
    } else if (env.waypoints.rows() > 0) {
        tabWPMontre = std::move(env.waypoints);
        AfficheWayPointsMontre(env.nomsWaypoints);
    }
    Occupe(false, 0);
}

void frmMain::cmdEnregistrer_Click() {
    ExportEnv env(m_messages);
    env.dialogue = &m_dialogue;
    env.perfCourante = &PerfCourante;
    env.perfDepuisListe = PerfDepuisListe;
    env.cheminImport = &m_reglages.CheminImport;
    // The pre-formatted name takes the main list's selected row; a
    // performance of the GPS list gets no name.
    env.nomPreformate = [this] { return nomPreformate(); };
    Enregistrer(m_dialogue, env);
}

void frmMain::cmdGoogleEarth_Click() {
    m_remiseGE->GoogleEarth(&PerfCourante, m_reglages.VisionneuseKML);
}
