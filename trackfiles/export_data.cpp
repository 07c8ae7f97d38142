/*
 * Runs one export end to end. It asks for confirmation above ten rows, builds the text through the
 * format table's writer, then chooses the destination (save dialog, given name, or none) and
 * writes to it. Each RuntimeError or bad_alloc thrown along the way is caught, reported as
 * ERR-001.110 with the stage reached, and turned into an empty result.
 */
#include "trackfiles/export_data.h"

#include "common/date_time.h"
#include "common/runtime_error.h"
#include "trackfiles/export_content.h"
#include "trackfiles/file_text.h"
#include "trackfiles/track_format.h"

#include <new>

namespace {
// Rows of the main list beyond which an export asks first.
constexpr int kLignesSansQuestion = 10;
} // namespace

std::optional<QByteArray> ExportData(int format, bool askFile, const QString& fileName,
                                     bool gridRows, bool fromGrid, ExportEnv& env) {
    // ligne records the stage reached (10 confirmation, 20 building the text, 30 choosing the
    // file, 40 writing) and is quoted in the error message.
    int ligne = 0;
    try {
        ligne = 10;
        const int lignes = env.grille ? env.grille->nombreLignes() : 0;
        if (fromGrid && lignes > kLignesSansQuestion &&
            !env.messages.question(QStringLiteral("Le tableau contient plus de 10 "
                                                  "enregistrements, êtes-vous sûr de vouloir "
                                                  "exporter ?")))
            return std::nullopt;

        ligne = 20;
        const QDateTime moment = env.moment.isValid() ? env.moment : MaintenantLocal();
        // With no shown performance, an empty static Performance is used, so SourceExport always
        // gets a reference that outlives the call.
        static const Performance aucune;
        const Performance& perf = env.perfCourante ? *env.perfCourante : aucune;
        const TrackFormat* f = TrouverFormat(format);
        if (!f || !f->ecrire) {
            env.messages.warning("ERR-001.117 Type d'export [" + QString::number(format) +
                                 "]introuvable");
            return std::nullopt;
        }
        // The text is built before any dialog, so an unknown format or an overflowing sum stops
        // the export before the user is asked for a file.
        const QByteArray contenu =
            f->ecrire(SourceExport{perf, env.grille, fromGrid, gridRows, moment});

        ligne = 30;
        QString chemin;
        if (askFile) {
            // askFile with no dialog gives no result; it does not fall back to fileName.
            if (!env.dialogue)
                return std::nullopt;
            DialogueFichier& d = *env.dialogue;
            d.InitDir = env.cheminImport ? *env.cheminImport : QString();
            // The preformatted name is offered only when the performance came from the main list
            // and a name function is set.
            d.FileName = env.perfDepuisListe && env.nomPreformate ? env.nomPreformate() : QString();
            d.Filter = FiltreDuFormat(*f);
            d.FilterIndex = 1;
            d.Flags = DialogueFichier::kDemanderEcrasement;
            if (!d.ShowSave() || d.FileName.isEmpty())
                return std::nullopt;
            chemin = d.FileName;
        } else if (!fileName.isEmpty()) {
            chemin = fileName;
        } else {
            // With neither a dialog nor a name, the text is returned and nothing is written.
            return contenu;
        }

        ligne = 40;
        EcrireFichierTrace(chemin, contenu);
        // The import folder changes only after EcrireFichierTrace returned, since it throws on any
        // failure.
        if (env.cheminImport)
            *env.cheminImport = DossierDuFichier(chemin);
        return contenu;
    } catch (const RuntimeError& e) {
        env.messages.critical(
            MessageErreurA(QStringLiteral("ERR-001.110 "), e,
                           QStringLiteral(" dans Feuille frmMain.ExportData (ligne "), ligne));
    } catch (const std::bad_alloc&) {
        // Memory exhaustion is reported as RuntimeError 7 through the same message layout as other
        // failures.
        env.messages.critical(MessageErreurA(
            QStringLiteral("ERR-001.110 "), RuntimeError{7, QStringLiteral("Mémoire insuffisante")},
            QStringLiteral(" dans Feuille frmMain.ExportData (ligne "), ligne));
    }
    return std::nullopt;
}
