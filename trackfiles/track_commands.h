#pragma once
// The "Ouvrir" and "Enregistrer" commands of the main window, below their
// buttons: the file dialogs, then DecodeData or ExportData.
#include "common/performance.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/export_data.h"
#include "trackfiles/file_dialog.h"

#include <QString>

// "Ouvrir": asks for a track file, « Tous les fichiers de trace » (read by
// their content) offered first, then each format read (the chosen filter
// gives the format, DecodeData); reads it into tabPerf and sets
// cheminImport to its folder. True when tabPerf was replaced: the caller
// then refills the GPS list as after a transfer.
bool Ouvrir(DialogueFichier& dialogue, QString& cheminImport, PerformanceList& tabPerf,
            ImportEnv& env);

// "Enregistrer": asks for a file and its format (among those written) and
// writes env.perfCourante
// there; refuses a performance without GPS points.
void Enregistrer(DialogueFichier& dialogue, ExportEnv& env);
