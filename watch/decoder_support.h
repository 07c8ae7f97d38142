#pragma once
// What the three transfer decoders share: the debug files, the failure
// reports, the average-speed rule and the pacing of progress reports.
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


// Opens the wait panel of a performance decoding: "Décodage des données",
// the user's button style, a bar whose full value is the text's length.
void OuvrirPanneauDecodage(DecodeEnv& env, const QByteArray& text);

// The failures of a decoder that writes its debug file: a section that does
// not read ("ERR-001.010 Erreur de décodage :" ... with the record count and
// section) and a run-time error (layout A) of the 500/700 and waypoint
// decoders, each followed by what FichierEchec said.
Status EchecSection(const DecodeEnv& env, const QString& err, int count, const QString& section,
                    const QString& fileName, const QByteArray& text);
Status EchecExecution(const DecodeEnv& env, const QString& err, const RuntimeError& e, int line,
                      const QString& fileName, const QByteArray& text);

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
