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
    if (!env.debugFiles)
        return {};
    const QString folder = DossierDebug(env);
    const QString path = folder + '/' + fileName;
    if (!EcrireFichierDebug(folder, fileName, text))
        return "\r\nLe fichier permettant de corriger l'erreur n'a pas pu être écrit dans " + path;
    return "\r\nUn fichier permettant de corriger l'erreur a été généré dans " + path +
           "\r\nMerci de le joindre à votre demande";
}

QString MessageSection(const QString& code, int count, const QString& section,
                       const QString& fichier) {
    return code + " Erreur de décodage :\r\nPerformance : " + QString::number(count) +
           "\r\nSection : " + section + fichier;
}

void OuvrirPanneauDecodage(DecodeEnv& env, const QByteArray& text) {
    env.progress.setTexteAttente(QStringLiteral("Décodage des données"));
    env.progress.setButtonStyle(env.buttonStyle);
    env.progress.MAJProgressBar(0);
    env.progress.setMax(int32_t(std::min<qsizetype>(text.size(), INT32_MAX)));
}

void RapportErreurExecution(DecodeEnv& env, const QString& code, const RuntimeError& e,
                            const QString& words, int line, const QString& fileName,
                            const QByteArray& text) {
    const QString fichier = FichierEchec(env, fileName, text);
    env.messages.critical(MessageErreurA(code, e, words, line) + fichier);
}

ProgressPacer::ProgressPacer(Progress& progress, int64_t length)
    : m_progress(progress), m_step(std::max<int64_t>(1, length / 200)),
      m_suffix('/' + QString::number(length)) {}

void ProgressPacer::send() {
    m_progress.MAJProgressBar(int32_t(std::min<int64_t>(m_last, INT32_MAX)));
    m_progress.setTexteInfos(QString::number(m_last) + m_suffix);
    m_sent = m_last;
    m_next = m_last + m_step;
}
