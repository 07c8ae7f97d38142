/*
 * Runs the Jet-to-SQLite copy in a separate helper process and relays what it reports. In the
 * helper, ExecuterMigrationSeparee runs MigrerFichierJet with a Messages and a Progress that turn
 * each call into one escaped, tab-separated line on standard output, then exits with one of the
 * codes below. In the program, MigrerJetSepare starts the helper, reads its output line by line,
 * replays each line on the real Messages and Progress, kills it on Stop or long silence, and turns
 * its exit code into a result or an exception.
 */
#include "database/migration_separee.h"

#include "common/pause.h"
#include "common/runtime_error.h"
#include "database/database.h"
#include "database/jet_file.h"
#include "database/migration.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <optional>

namespace {
// The helper's exit codes; any other end means it failed on its own.
constexpr int kCopieFaite = 0;
constexpr int kCopieRefusee = 10;   // its failure was sent as a message
constexpr int kErreurLecture = 11;  // a RuntimeError was sent ("erreur" line)
constexpr int kAppelIncorrect = 12; // not called with its three arguments

// One line of the helper: fields separated by a tabulation; in each field "\"
// is written "\\", a tabulation "\t", CR "\r" and LF "\n".
QByteArray ligne(std::initializer_list<QString> champs) {
    // Escapes byte by byte on the UTF-8 form, whose multi-byte characters hold no ASCII byte. A
    // field "a<TAB>b" becomes a, backslash, t, b, and the final LF is the only raw one, which the
    // reader splits on.
    QByteArray l;
    for (const QString& champ : champs) {
        if (!l.isEmpty())
            l += '\t';
        for (const char c : champ.toUtf8()) {
            switch (c) {
            case '\\':
                l += "\\\\";
                break;
            case '\t':
                l += "\\t";
                break;
            case '\r':
                l += "\\r";
                break;
            case '\n':
                l += "\\n";
                break;
            default:
                l += c;
            }
        }
    }
    return l + '\n';
}

QStringList champs(const QByteArray& l) {
    QStringList liste;
    // Splitting on raw tabulations first works because ligne escapes every tabulation inside a
    // field. After a backslash, t, r and n give their characters and any other byte stays as it
    // is, so a doubled backslash gives one; a backslash ending the field is kept.
    for (const QByteArray& brut : l.split('\t')) {
        QByteArray champ;
        for (qsizetype i = 0; i < brut.size(); ++i) {
            if (brut[i] != '\\' || i + 1 == brut.size()) {
                champ += brut[i];
                continue;
            }
            const char c = brut[++i];
            champ += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
        }
        liste << QString::fromUtf8(champ);
    }
    return liste;
}

void envoyer(std::initializer_list<QString> champs) {
    const QByteArray l = ligne(champs);
    std::fwrite(l.constData(), 1, size_t(l.size()), stdout);
    // Flushing after each line lets the program see it at once rather than when the output buffer
    // fills.
    std::fflush(stdout);
}

// The helper's Messages and Progress: every call becomes a line for the
// program. The helper is never asked to stop: the program ends it.
class MessagesVersProgramme : public Messages {
public:
    void show(Icon icon, const QString& text, const QString& title) override {
        envoyer({QStringLiteral("message"), QString::number(int(icon)), text, title});
    }
    bool ask(Icon icon, const QString& text, const QString& title) override {
        show(icon, text, title);
        // The helper cannot wait for an answer, so each question is shown and answered no.
        return false;
    }
};

class ProgressVersProgramme : public Progress {
public:
    void setTexteAttente(const QString& text) override {
        envoyer({QStringLiteral("attente"), text});
    }
    void setTexteInfos(const QString& text) override { envoyer({QStringLiteral("infos"), text}); }
    void setMax(int32_t value) override {
        // The copy reads max() back for its "r/max" text, so the value is kept here as well as
        // sent.
        m_max = value;
        envoyer({QStringLiteral("max"), QString::number(value)});
    }
    int32_t max() const override { return m_max; }
    void setButtonStyle(int) override {}
    void MAJProgressBar(int32_t value) override {
        envoyer({QStringLiteral("barre"), QString::number(value)});
    }
    bool stopAsked() const override { return false; }
    void setStopAsked(bool) override {}

private:
    int32_t m_max = 0;
};

// Shows one line of the helper; a RuntimeError it sent is kept in erreur.
void relayer(const QStringList& l, Messages& messages, Progress& progress,
             std::optional<RuntimeError>& erreur) {
    // A missing field reads as empty text or 0; an unknown kind is ignored.
    const QString& genre = l.value(0);
    if (genre == QLatin1String("attente"))
        progress.setTexteAttente(l.value(1));
    else if (genre == QLatin1String("infos"))
        progress.setTexteInfos(l.value(1));
    else if (genre == QLatin1String("max"))
        progress.setMax(l.value(1).toInt());
    else if (genre == QLatin1String("barre"))
        progress.MAJProgressBar(l.value(1).toInt());
    else if (genre == QLatin1String("message"))
        messages.show(Messages::Icon(l.value(1).toInt()), l.value(2), l.value(3));
    else if (genre == QLatin1String("erreur"))
        erreur = RuntimeError{l.value(1).toInt(), l.value(2)};
}

void terminer(QProcess& processus) {
    processus.kill();
    processus.waitForFinished(5000);
}
} // namespace

bool MigrerFichierJet(const QString& jetPath, const QString& sqlitePath, const QString& baseName,
                      Messages& messages, Progress& progress) {
    // The Jet file is opened first, so a file that cannot be read throws before Database::open is
    // called.
    JetFile jet(jetPath);
    DatabasePtr db;
    try {
        db = Database::open(sqlitePath, true);
    } catch (const RuntimeError&) {
        messages.warning(QStringLiteral("Erreur de création de la base SQLITE"));
        return false;
    }
    return MigrerBase(jet, *db, baseName, messages, progress);
}

int ExecuterMigrationSeparee(const QString& jetPath, const QString& sqlitePath,
                             const QString& baseName) {
    MessagesVersProgramme messages;
    ProgressVersProgramme progress;
    try {
        return MigrerFichierJet(jetPath, sqlitePath, baseName, messages, progress) ? kCopieFaite
                                                                                   : kCopieRefusee;
    } catch (const RuntimeError& e) {
        // The error goes out as a line before the exit code, so the program has its number and
        // text when it sees kErreurLecture.
        envoyer({QStringLiteral("erreur"), QString::number(e.number), e.description});
        return kErreurLecture;
    }
}

QString ProgrammeMigration(const QString& dossierProgramme) {
    const QString nom = QStringLiteral("strivon-migration");
    QString dossier = dossierProgramme;
    if (dossier.isEmpty() && QCoreApplication::instance())
        dossier = QCoreApplication::applicationDirPath();
    // Looks in the STRIVON_LIBEXEC_RELATIF folder relative to the program, then beside it; failing
    // both, returns STRIVON_MIGRATION_CONSTRUCTION.
    if (!dossier.isEmpty())
        for (const QString& chemin :
             {QDir::cleanPath(dossier + QStringLiteral("/" STRIVON_LIBEXEC_RELATIF "/") + nom),
              dossier + '/' + nom})
            if (QFileInfo(chemin).isExecutable())
                return chemin;
    return QStringLiteral(STRIVON_MIGRATION_CONSTRUCTION);
}

bool MigrerJetSepare(const QString& jetPath, const QString& sqlitePath, const QString& baseName,
                     Messages& messages, Progress& progress,
                     const OptionsMigrationSeparee& options) {
    const QString programme =
        options.programme.isEmpty() ? ProgrammeMigration() : options.programme;
    QProcess processus;
    // What libmdb says of a damaged file goes where the program's own
    // warnings go.
    processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processus.start(programme, {jetPath, sqlitePath, baseName});
    // A helper not started within 10 seconds is killed and reported as a missing file.
    if (!processus.waitForStarted(10000)) {
        terminer(processus);
        throw RuntimeError{53, "Fichier introuvable (" + programme + ')'};
    }

    std::optional<RuntimeError> erreur;
    QByteArray recu;
    QElapsedTimer silence;
    silence.start();
    const auto arret = [&] {
        terminer(processus);
        progress.MAJProgressBar(-1);
        messages.warning("Migration de la base de données " + baseName + " interrompue");
        return false;
    };
    for (;;) {
        if (progress.stopAsked())
            return arret();
        // Taken before reading, so output written just before the helper ended is still read in
        // this pass before the loop breaks.
        const bool fini = processus.state() == QProcess::NotRunning;
        if (!fini)
            processus.waitForReadyRead(50);
        recu += processus.readAllStandardOutput();
        // Only complete lines are handled; a partial line stays in recu until its LF arrives.
        for (qsizetype fin; (fin = recu.indexOf('\n')) >= 0;) {
            // Stop pressed between two lines is seen before the next one
            // (which may reopen the panel and clear it).
            if (progress.stopAsked())
                return arret();
            const QByteArray l = recu.left(fin);
            recu.remove(0, fin + 1);
            relayer(champs(l), messages, progress, erreur);
            silence.restart();
        }
        if (fini)
            break;
        // No line for silenceMaxMs is taken as the helper stuck on a damaged file: it is killed
        // and the file reported damaged.
        if (silence.elapsed() > options.silenceMaxMs) {
            terminer(processus);
            progress.MAJProgressBar(-1);
            throw ErreurJetEndommage(jetPath);
        }
        serviceEvents();
    }

    // A crash counts as -1, which matches no helper code.
    const int code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    if (code == kCopieFaite)
        return true;
    if (code == kCopieRefusee)
        return false;
    // A helper that failed may not have closed the panel, so it is closed before any exception.
    progress.MAJProgressBar(-1);
    // kErreurLecture without an "erreur" line falls through to the damaged-file error.
    if (code == kErreurLecture && erreur)
        throw *erreur;
    if (code == kAppelIncorrect)
        throw RuntimeError{5, "Argument ou appel de procédure incorrect (" + programme + ')'};
    // A crash, or an end without a word: the file is what the helper could
    // not read.
    throw ErreurJetEndommage(jetPath);
}
