/*
 * Helpers shared by the transfer decoders: they choose the debug folder, write the received text
 * to a debug file, build failure results whose message ends with what became of that file, set up
 * the wait panel and pace progress reports. FichierEchec both writes the file and builds the note,
 * so EchecSection and EchecExecution write the file as a side effect. ProgressPacer keeps the
 * latest position it was given and sends it only once it is a step past the previous send.
 */
#include "watch/decoder_support.h"

#include "common/data_folder.h"

#include <QFile>

#include <cmath>

QString DossierDebug(const DecodeEnv& env) {
    return env.dataFolder.isEmpty() ? DossierDonnees() : env.dataFolder;
}

bool EcrireFichierDebug(const QString& folder, const QString& fileName, const QByteArray& text) {
    QFile file(folder + '/' + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A full disk shows only when the buffered bytes are flushed.
    return file.write(text) == text.size() && file.write("\r\n") == 2 && file.flush();
}

QString FichierEchec(const DecodeEnv& env, const QString& fileName, const QByteArray& text) {
    // With debug files off, nothing is written and the note is empty, whatever the debug flag
    // says.
    if (!env.debugFiles)
        return {};
    const QString folder = DossierDebug(env);
    const QString path = folder + '/' + fileName;
    if (!EcrireFichierDebug(folder, fileName, text))
        return "\r\nLe fichier permettant de corriger l'erreur n'a pas pu être écrit dans " + path;
    return "\r\nUn fichier permettant de corriger l'erreur a été généré dans " + path +
           "\r\nMerci de le joindre à votre demande";
}

Status EchecSection(const DecodeEnv& env, const QString& err, int count, const QString& section,
                    const QString& fileName, const QByteArray& text) {
    return Status::Section(err, count, section, FichierEchec(env, fileName, text));
}

Status EchecExecution(const DecodeEnv& env, const QString& err, const RuntimeError& e, int line,
                      const QString& fileName, const QByteArray& text) {
    return Status::Execution(err, e, line, FichierEchec(env, fileName, text));
}

void OuvrirPanneauDecodage(DecodeEnv& env, const QByteArray& text) {
    env.progress.setTexteAttente(QStringLiteral("Décodage des données"));
    env.progress.setButtonStyle(env.buttonStyle);
    env.progress.MAJProgressBar(0);
    // The maximum is capped at INT32_MAX because the bar takes a 32-bit value; send() caps each
    // position the same way.
    env.progress.setMax(int32_t(std::min<qsizetype>(text.size(), INT32_MAX)));
}

// The step is 1/200 of the length but at least 1: a 1000-byte text gives a step of 5, a 150-byte
// text a step of 1. Since m_next starts at 0, the first report is always sent.
ProgressPacer::ProgressPacer(Progress& progress, int64_t length)
    : m_progress(progress), m_step(std::max<int64_t>(1, length / 200)),
      m_suffix('/' + QString::number(length)) {}

// Sends the held position, then sets the next threshold a step past it; m_sent lets flush() skip
// resending a position already shown.
void ProgressPacer::send() {
    m_progress.MAJProgressBar(int32_t(std::min<int64_t>(m_last, INT32_MAX)));
    m_progress.setTexteInfos(QString::number(m_last) + m_suffix);
    m_sent = m_last;
    m_next = m_last + m_step;
}
