/*
 * Writes the shown performance's track as KML to a temporary file and hands that file to a viewer.
 * The viewer is either the configured or found command, started detached, or the desktop opener
 * passed in. m_ecrit records whether this object wrote the file, so the next hand-off and the
 * destructor remove only that file. Any RuntimeError raised along the way becomes one critical
 * message tagged with the step reached.
 */
#include "trackfiles/google_earth.h"

#include "common/data_folder.h"
#include "common/runtime_error.h"
#include "trackfiles/export_data.h"
#include "trackfiles/file_text.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

const QString RemiseGoogleEarth::AucuneVisionneuse = QStringLiteral(
    "Aucun programme ne sait ouvrir les fichiers KML : installez une visionneuse KML, comme "
    "Google Earth Pro ou Marble, et le paquet xdg-utils");

RemiseGoogleEarth::RemiseGoogleEarth(Messages& messages, QString folder, OuvreurFichier ouvrir)
    : m_messages(messages), m_dossier(std::move(folder)), m_ouvrir(std::move(ouvrir)) {}

RemiseGoogleEarth::~RemiseGoogleEarth() {
    SupprimerTemporaire();
}

QString RemiseGoogleEarth::cheminTemporaire() const {
    // An empty folder falls back to the data folder, so both cases use the same "/temp.kml" name.
    return (m_dossier.isEmpty() ? DossierDonnees() : m_dossier) + QStringLiteral("/temp.kml");
}

void RemiseGoogleEarth::SupprimerTemporaire() {
    if (m_ecrit)
        QFile::remove(cheminTemporaire());
    m_ecrit = false;
}

QStringList RemiseGoogleEarth::CommandeVisionneuse(const QString& reglage) {
    const QString commande = reglage.trimmed();
    if (commande.isEmpty()) {
        const QString googleEarth =
            QStandardPaths::findExecutable(QStringLiteral("google-earth-pro"));
        if (googleEarth.isEmpty())
            return {};
        return {googleEarth};
    }
    const QFileInfo programme(commande);
    // An executable path is kept whole so that spaces in it are not split; otherwise "marble
    // --kiosk" becomes {"marble", "--kiosk"}.
    if (programme.isFile() && programme.isExecutable())
        return {commande};
    return QProcess::splitCommand(commande);
}

bool RemiseGoogleEarth::GoogleEarth(const Performance* perfCourante,
                                    const QString& visionneuseKML) {
    if (!perfCourante || perfCourante->tabGPS.rows() == 0) {
        m_messages.warning(QStringLiteral("ERR-001.030 Il faut afficher un trajet"));
        return false;
    }
    // Each step sets ligne, which the catch block puts into the error message.
    int ligne = 0;
    try {
        ligne = 10;
        ExportEnv export_(m_messages);
        export_.perfCourante = perfCourante;
        const std::optional<QByteArray> kml = ExportData(FormatKML, false, {}, false, false, export_);
        // An empty export returns false here without a critical message.
        if (!kml)
            return false;

        ligne = 20;
        SupprimerTemporaire();
        const QString chemin = cheminTemporaire();
        EcrireFichierTrace(chemin, *kml);
        // m_ecrit is set only after the write succeeds, so a failed write leaves nothing marked
        // for removal.
        m_ecrit = true;

        ligne = 30;
        QStringList arguments = CommandeVisionneuse(visionneuseKML);
        if (arguments.isEmpty()) {
            // The desktop's default program for KML, through its portal or
            // xdg-open.
            if (!m_ouvrir || !m_ouvrir(QUrl::fromLocalFile(chemin)))
                throw RuntimeError{53, AucuneVisionneuse};
            return true;
        }
        const QString programme = arguments.takeFirst();
        // The KML path always goes last: "marble --kiosk" starts marble with {"--kiosk", path}.
        arguments.append(chemin);
        if (!QProcess::startDetached(programme, arguments))
            throw RuntimeError{53, "Fichier introuvable : " + programme};
        return true;
    } catch (const RuntimeError& e) {
        m_messages.critical(MessageErreurB(
            QStringLiteral("ERR-001.031 "), e,
            QStringLiteral(") dans la fonction GoogleEarth de la Feuille frmMain (ligne "), ligne));
    }
    return false;
}
