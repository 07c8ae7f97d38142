// "Conv. Alt" and the map sources of the main window.
#include "shell/main_window.h"

#include "browser/gx_grid.h"
#include "common/runtime_error.h"
#include "common/settings_sources.h"
#include "common/track_measures.h"
#include "controls/gx_attente.h"
#include "database/track_text.h"
#include "online/altitude.h"
#include "online/source_tuiles.h"
#include "trackview/affiche_trajet.h"
#include "trackview/gx_trajet.h"

#include <QFile>

namespace {
// Reads the main list's selected row again when it is that performance's.
void rafraichitLigne(GxGrid* liste, int32_t cle) {
    const int r = liste->RowSel();
    if (r >= 1 && r <= liste->NombreLigne() && liste->Rows(r).Texte(0).toInt() == cle)
        liste->RefreshCurrentRow();
}

// The record with a track just stored: its distances and climb figures are
// those of the new track, as when its row is chosen again.
void prendTrace(Performance& perf, const GpsTable& gps) {
    perf.tabGPS = gps;
    perf.NbPoints = gps.rows();
    CalculDistances(perf.tabGPS);
    CalculCumuls(perf);
}
} // namespace

void frmMain::installeSourceCarte() {
    // A source that cannot be used is turned off for this run only: the
    // user's own text stays in the settings (and in strivon.conf) to be
    // mended in Options.
    Reglages utilisables = m_reglages;
    for (const QString& refus : RefuseSourcesIncorrectes(utilisables))
        m_messages.warning(refus);
    const SourcesCarte sources = SourcesCarte::Depuis(utilisables);
    VerifieSourcesCache(sources);
    if (!m_sourceCarte)
        m_sourceCarte = std::make_unique<SourceTuilesHttp>(sources, m_messages);
    else
        m_sourceCarte->setSources(sources);
    GxTrajet1->setTileSource(m_sourceCarte.get());
}

void frmMain::cmdConvAlt_Click() {
    // The button stays enabled while a correction runs: a second click
    // would start another inside the first.
    if (m_altitudeEnCours)
        return;
    // Only a stored performance can be corrected: the one shown from the
    // main list, whose key the update must match.
    if (!PerfDepuisListe || PerfCourante.Primaire <= 0 || !m_db) {
        m_messages.warning(QStringLiteral("ERR-001.020 Il faut choisir une performance"));
        return;
    }
    QString erreur;
    const std::unique_ptr<SourceAltitude> source =
        SourceAltitudeReglee(m_reglages.DossierMNT, m_reglages.ServiceAltitude, erreur);
    if (!source) {
        m_messages.warning(erreur);
        return;
    }
    m_altitudeEnCours = true;
    Occupe(true, 1);
    GxAttente1->setButtonStyle(m_reglages.ButtonStyle);
    // Panel and busy state are closed whatever happens.
    auto fin = [this] {
        GxAttente1->MAJProgressBar(-1);
        Occupe(false, 0);
        m_altitudeEnCours = false;
    };
    int line = 10;
    try {
        const int32_t cle = PerfCourante.Primaire;
        const std::optional<CorrectionAltitude> c =
            CorrigeAltitudes(PerfCourante.tabGPS, *source, *GxAttente1, erreur);
        fin();
        if (!c) {
            if (!erreur.isEmpty())
                m_messages.warning(erreur);
            return;
        }
        line = 20;
        if (c->bilan.corriges == 0) {
            m_messages.information(c->bilan.Texte() + QStringLiteral("\n\n") +
                                       MessageAucuneAltitudeChangee(),
                                   QStringLiteral("Conv. Alt"));
            return;
        }
        if (!m_messages.ask(Messages::Icon::Question,
                            c->bilan.Texte() +
                                QStringLiteral("\n\nEnregistrer les altitudes corrigées ?"),
                            QStringLiteral("Conv. Alt")))
            return;
        line = 30;
        // The performance shown may have changed while the dialog was open.
        if (PerfCourante.Primaire != cle || !PerfDepuisListe) {
            m_messages.warning(QStringLiteral("ERR-001.020 Il faut choisir une performance"));
            return;
        }
        QString texte;
        if (!EnregistreAltitudes(*m_db, cle, c->tabGPS, texte, erreur)) {
            m_messages.warning(erreur);
            return;
        }
        line = 40;
        prendTrace(PerfCourante, c->tabGPS);
        rafraichitLigne(GxGrid1, cle);
        AffichePerf(PerfCourante);
    } catch (const RuntimeError& e) {
        if (m_altitudeEnCours)
            fin();
        m_messages.critical(MessageErreurB(
            QStringLiteral("ERR-001.021 "), e,
            QStringLiteral(
                ") dans la fonction cmdConvAltitude_Click de la Feuille frmMain (ligne "),
            line));
    }
}

bool frmMain::AltitudesOrigineGardees() const {
    return PerfDepuisListe && PerfCourante.Primaire > 0 && m_db &&
           QFile::exists(FichierAltitudesOrigine(m_db->path(), PerfCourante.Primaire));
}

bool frmMain::RetablirAltitudesOrigine() {
    if (!PerfDepuisListe || PerfCourante.Primaire <= 0 || !m_db) {
        m_messages.warning(QStringLiteral("ERR-001.020 Il faut choisir une performance"));
        return false;
    }
    QString texte, erreur;
    try {
        if (!RetablitAltitudes(*m_db, PerfCourante.Primaire, texte, erreur)) {
            m_messages.warning(erreur);
            return false;
        }
        prendTrace(PerfCourante, LireTexteGPS(texte));
        rafraichitLigne(GxGrid1, PerfCourante.Primaire);
        AffichePerf(PerfCourante);
    } catch (const RuntimeError& e) {
        m_messages.critical(QString::number(e.number) + " (" + e.description + ")");
        return false;
    }
    return true;
}
