/*
 * Runs the two file commands. Each one fills a DialogueFichier, shows it, and turns the chosen
 * filter index into a format number with FormatDuFiltre. It passes the same UsageFormat that built
 * the filter, so that the indices line up. Ouvrir returns what DecodeData returns.
 */
#include "trackfiles/track_commands.h"

#include "trackfiles/file_text.h"
#include "trackfiles/track_format.h"

bool Ouvrir(DialogueFichier& dialogue, QString& cheminImport, PerformanceList& tabPerf,
            ImportEnv& env) {
    dialogue.InitDir = cheminImport;
    dialogue.FileName.clear();
    dialogue.Filter = FiltreDesFormats(UsageFormat::Lecture);
    // Always on « Tous les fichiers de trace »: the index left by another
    // dialog (an export's) would name another format here.
    dialogue.FilterIndex = 1;
    dialogue.Flags = DialogueFichier::kFichierExistant;
    if (!dialogue.ShowOpen() || dialogue.FileName.isEmpty())
        return false;
    const bool lu = DecodeData(FormatDuFiltre(UsageFormat::Lecture, dialogue.FilterIndex),
                               dialogue.FileName, tabPerf, env);
    // Set whenever a file was chosen, even if the read failed.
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
    // Reset so that the check below refuses a dialog left without a filter. For writing, index 1
    // is the first written format, since no « Tous » entry is counted.
    dialogue.FilterIndex = 0;
    dialogue.InitDir = env.cheminImport ? *env.cheminImport : QString();
    dialogue.Filter = FiltreDesFormats(UsageFormat::Ecriture);
    dialogue.Flags = DialogueFichier::kDemanderEcrasement;
    if (!dialogue.ShowSave() || dialogue.FileName.isEmpty() || dialogue.FilterIndex == 0)
        return;
    ExportData(FormatDuFiltre(UsageFormat::Ecriture, dialogue.FilterIndex), false,
               dialogue.FileName, false, false, env);
}
