#pragma once
// What the three transfer decoders share: the debug files, the failure
// messages, the average-speed rule and the pacing of progress reports.
#include "common/currency.h"
#include "common/progress.h"
#include "common/runtime_error.h"
#include "watch/decoders.h"

#include <QByteArray>
#include <QString>

// Folder of the debug files: the one given to the decoder, else the data folder.
QString DossierDebug(const DecodeEnv& env);

// Writes the whole received text followed by CR LF to folder/fileName,
// overwriting it. False when the file could not be written whole.
bool EcrireFichierDebug(const QString& folder, const QString& fileName, const QByteArray& text);

// The debug file of a decoding failure: writes it (unless the decoder writes
// no files) and returns what the failure report says about it: CR LF "Un
// fichier permettant de corriger l'erreur a été généré dans " ... once it is
// written, that it could not be written, or nothing when none was asked for.
QString FichierEchec(const DecodeEnv& env, const QString& fileName, const QByteArray& text);

// "ERR-001.010 Erreur de décodage :" ... with the record count and section,
// followed by what FichierEchec said.
QString MessageSection(const QString& code, int count, const QString& section,
                       const QString& fichier);

// Opens the wait panel of a performance decoding: "Décodage des données",
// the user's button style, a bar whose full value is the text's length.
void OuvrirPanneauDecodage(DecodeEnv& env, const QByteArray& text);

// The run-time failure report of the 500/700 and waypoint decoders: writes
// the debug file, then shows code + "(n) description" + words + line + ")"
// followed by what FichierEchec said.
void RapportErreurExecution(DecodeEnv& env, const QString& code, const RuntimeError& e,
                            const QString& words, int line, const QString& fileName,
                            const QByteArray& text);

// Reports progress (the bar, then "start/length") no more often than every
// 1/200 of the text, so that serving the window system stays cheap; flush()
// sends the last position if it was held back.
class ProgressPacer {
public:
    ProgressPacer(Progress& progress, int64_t length);
    void report(int64_t start) {
        m_last = start;
        if (start >= m_next)
            send();
    }
    void flush() {
        if (m_last != m_sent)
            send();
    }

private:
    void send();

    Progress& m_progress;
    int64_t m_step;
    int64_t m_next = 0;
    int64_t m_last = -1;
    int64_t m_sent = -1;
    QString m_suffix;
};
