#include "trackfiles/decode_data.h"

#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/runtime_error.h"
#include "trackfiles/file_text.h"
#include "trackfiles/fit_protocol.h"
#include "trackfiles/track_format.h"
#include "trackfiles/track_readers.h"

#include <algorithm>
#include <new>

namespace {
// How one reading of the file ended.
enum class Issue {
    Lue,       // tabPerf replaced
    Arretee,   // Stop pressed
    Waypoints, // waypoints only, in env.waypoints
    Refusee,   // its reason shown through the reading's messages
};

void signalerErreur(const RuntimeError& erreur, int ligne, Messages& messages) {
    messages.critical(MessageErreurA(QStringLiteral("ERR-001.109 "), erreur,
                                     QStringLiteral(" dans Feuille frmMain.DecodeData (ligne "),
                                     ligne));
}

// The file read as a file of that format; what goes wrong is told through
// messages.
Issue lireComme(const TrackFormat& f, const QString& fileName, PerformanceList& tabPerf,
                ImportEnv& env, Messages& messages) {
    LectureEnv lecture(env.progress, env.maintenant.isValid() ? env.maintenant : MaintenantLocal());
    RuntimeError erreur{0, {}};
    try {
        lecture.ligne = 10;
        std::optional<PerformanceList> lu = f.lire(fileName, f.tailleMax, lecture);
        if (!lu)
            return Issue::Arretee; // the list stays as it was
        if (lu->empty()) {
            if (lecture.waypoints.rows() > 0) {
                env.waypoints = std::move(lecture.waypoints);
                env.nomsWaypoints = std::move(lecture.nomsWaypoints);
                return Issue::Waypoints;
            }
            messages.warning(QStringLiteral("Aucune performance dans ce fichier"));
            return Issue::Refusee;
        }
        tabPerf = std::move(*lu);
        return Issue::Lue;
    } catch (const RefusFIT& refus) {
        // A damaged FIT file: its own message says what is wrong and where.
        if (lecture.panneauOuvert)
            env.progress.MAJProgressBar(-1);
        messages.warning(refus.description);
        return Issue::Refusee;
    } catch (const RuntimeError& e) {
        erreur = e;
    } catch (const std::bad_alloc&) {
        erreur = RuntimeError{7, QStringLiteral("Mémoire insuffisante")};
    }
    if (lecture.panneauOuvert)
        env.progress.MAJProgressBar(-1);
    signalerErreur(erreur, lecture.ligne, messages);
    return Issue::Refusee;
}

void rejouer(const MessagesRecorder& differes, Messages& messages) {
    for (const MessagesRecorder::Entry& e : differes.entries())
        messages.show(e.icon, e.text, e.title);
}

const TrackFormat* formatLu(int numero) {
    const TrackFormat* f = TrouverFormat(numero);
    return f && f->lire ? f : nullptr;
}
} // namespace

int FormatDuFichier(const QString& fileName) {
    qint64 tailleMax = 0;
    for (const TrackFormat& f : FormatsDeTrace())
        tailleMax = std::max(tailleMax, f.tailleMax);
    const std::unique_ptr<QFile> fichier = OuvrirFichierLecture(fileName, tailleMax);
    const QByteArray debut = fichier->read(kDebutReconnu);
    if (fichier->error() != QFileDevice::NoError)
        throw RuntimeError{75, QStringLiteral("Erreur d'accès au chemin/fichier")};
    return FormatDuContenu(debut);
}

bool DecodeData(int format, const QString& fileName, PerformanceList& tabPerf, ImportEnv& env) {
    env.waypoints.reset(5);
    env.nomsWaypoints.clear();
    if (format == FormatAuto) {
        int numero = 0;
        try {
            numero = FormatDuFichier(fileName);
        } catch (const RuntimeError& e) {
            signalerErreur(e, 10, env.messages);
            return false;
        }
        return lireComme(*formatLu(numero), fileName, tabPerf, env, env.messages) == Issue::Lue;
    }
    const TrackFormat* choisi = formatLu(format);
    if (!choisi) {
        env.messages.warning("ERR-001.118 Type d'import [" + QString::number(format) +
                             "]introuvable");
        return false;
    }
    // The chosen format's reason for refusing the file is told only when the
    // file is not another format's that reads it.
    MessagesRecorder raisonChoisi;
    const Issue issue = lireComme(*choisi, fileName, tabPerf, env, raisonChoisi);
    if (issue != Issue::Refusee) {
        rejouer(raisonChoisi, env.messages);
        return issue == Issue::Lue;
    }
    // A GPX chosen as TXT, a FIT as GPX...: the format its content shows.
    const TrackFormat* autre = nullptr;
    try {
        autre = formatLu(FormatDuFichier(fileName));
    } catch (const RuntimeError&) {
    }
    if (!autre || autre == choisi) {
        rejouer(raisonChoisi, env.messages);
        return false;
    }
    MessagesRecorder raisonAutre;
    const Issue issueAutre = lireComme(*autre, fileName, tabPerf, env, raisonAutre);
    // A file recognised by its own mark is told by that format's reason; one
    // taken as CSV only because no format recognised it, by the chosen one's.
    const bool reconnu = autre->reconnait != nullptr;
    rejouer(issueAutre == Issue::Refusee && !reconnu ? raisonChoisi : raisonAutre, env.messages);
    return issueAutre == Issue::Lue;
}
