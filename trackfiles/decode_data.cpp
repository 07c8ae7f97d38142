#include "trackfiles/decode_data.h"

#include "common/date_time.h"
#include "common/runtime_error.h"
#include "trackfiles/fit_protocol.h"
#include "trackfiles/track_format.h"
#include "trackfiles/track_readers.h"

#include <new>

bool DecodeData(int format, const QString& fileName, PerformanceList& tabPerf, ImportEnv& env) {
    const TrackFormat* f = TrouverFormat(format);
    if (!f || !f->lire) {
        env.messages.warning("ERR-001.118 Type d'import [" + QString::number(format) +
                             "]introuvable");
        return false;
    }
    env.waypoints.reset(5);
    env.nomsWaypoints.clear();
    LectureEnv lecture(env.progress, env.maintenant.isValid() ? env.maintenant : MaintenantLocal());
    RuntimeError erreur{0, {}};
    try {
        lecture.ligne = 10;
        std::optional<PerformanceList> lu = f->lire(fileName, f->tailleMax, lecture);
        if (!lu)
            return false; // Stop pressed: the list stays as it was
        if (lu->empty()) {
            if (lecture.waypoints.rows() > 0) {
                env.waypoints = std::move(lecture.waypoints);
                env.nomsWaypoints = std::move(lecture.nomsWaypoints);
            } else {
                env.messages.warning(QStringLiteral("Aucune performance dans ce fichier"));
            }
            return false;
        }
        tabPerf = std::move(*lu);
        return true;
    } catch (const RefusFIT& refus) {
        // A damaged FIT file: its own message says what is wrong and where.
        if (lecture.panneauOuvert)
            env.progress.MAJProgressBar(-1);
        env.messages.warning(refus.description);
        return false;
    } catch (const RuntimeError& e) {
        erreur = e;
    } catch (const std::bad_alloc&) {
        erreur = RuntimeError{7, QStringLiteral("Mémoire insuffisante")};
    }
    if (lecture.panneauOuvert)
        env.progress.MAJProgressBar(-1);
    env.messages.critical(MessageErreurA(QStringLiteral("ERR-001.109 "), erreur,
                                         QStringLiteral(" dans Feuille frmMain.DecodeData (ligne "),
                                         lecture.ligne));
    return false;
}
