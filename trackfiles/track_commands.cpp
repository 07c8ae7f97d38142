#include "trackfiles/track_commands.h"

#include "trackfiles/file_text.h"

namespace {
const QString kFiltreTraces =
    QStringLiteral("Fichiers txt (*.txt)|*.txt|Fichiers KML (*.kml)|*.kml|"
                   "Fichiers GPX (*.gpx)|*.gpx|Fichiers CSV (*.csv)|*.csv");
} // namespace

bool Ouvrir(DialogueFichier& dialogue, QString& cheminImport, PerformanceList& tabPerf,
            ImportEnv& env) {
    dialogue.InitDir = cheminImport;
    dialogue.FileName.clear();
    dialogue.Filter = kFiltreTraces;
    dialogue.Flags = DialogueFichier::kFichierExistant;
    if (!dialogue.ShowOpen() || dialogue.FileName.isEmpty())
        return false;
    const bool lu = DecodeData(dialogue.FilterIndex, dialogue.FileName, tabPerf, env);
    cheminImport = DossierDuFichier(dialogue.FileName);
    return lu;
}

void Enregistrer(DialogueFichier& dialogue, ExportEnv& env) {
    if (!env.perfCourante || env.perfCourante->tabGPS.rows() == 0) {
        env.messages.warning(QStringLiteral("ERR-001.053 Il faut sélectionner au moins une "
                                            "performance pour pouvoir l'enregistrer"),
                             QStringLiteral("Importation impossible"));
        return;
    }
    dialogue.FileName = env.nomPreformate ? env.nomPreformate() : QString();
    dialogue.FilterIndex = 0;
    dialogue.InitDir = env.cheminImport ? *env.cheminImport : QString();
    dialogue.Filter = kFiltreTraces;
    dialogue.Flags = DialogueFichier::kDemanderEcrasement;
    if (!dialogue.ShowSave() || dialogue.FileName.isEmpty() || dialogue.FilterIndex == 0)
        return;
    ExportData(dialogue.FilterIndex, false, dialogue.FileName, false, false, env);
}
