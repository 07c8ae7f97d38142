#include "trackfiles/import_dossier.h"

#include "common/messages_recorder.h"
#include "common/runtime_error.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/track_format.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <vector>

namespace {
// The batch's wait panel as a file's reader sees it: its Stop is the
// batch's, its steps only let the window system run (the bar keeps the
// batch's place), and it neither opens nor closes the panel.
class ProgressDuFichier : public Progress {
public:
    ProgressDuFichier(Progress& lot, int32_t position) : m_lot(lot), m_position(position) {}

    void setTexteAttente(const QString&) override {}
    void setTexteInfos(const QString&) override {}
    void setMax(int32_t) override {}
    int32_t max() const override { return m_lot.max(); }
    void setButtonStyle(int) override {}
    void MAJProgressBar(int32_t valeur) override {
        if (valeur > 0)
            m_lot.MAJProgressBar(m_position);
    }
    bool stopAsked() const override { return m_lot.stopAsked(); }
    void setStopAsked(bool) override {}

private:
    Progress& m_lot;
    const int32_t m_position;
};

// The last message that is not a notice of success: why a file was refused.
QString raisonDe(const MessagesRecorder& messages) {
    const QList<MessagesRecorder::Entry>& entrees = messages.entries();
    for (auto it = entrees.rbegin(); it != entrees.rend(); ++it)
        if (!it->question && it->icon != Messages::Icon::Information)
            return it->text;
    return {};
}

enum class Suite { Continuer, Arreter };

// One file read and its outings stored, in one transaction. Arreter: Stop
// was pressed while it was read, or the qualification was given up; the
// file then counts for nothing.
Suite importerFichier(const QString& chemin, int32_t position, ImportDossierEnv& env,
                      std::optional<Qualification>& qualification, ResultatFichier& r) {
    MessagesRecorder lecture;
    ProgressDuFichier progress(env.progress, position);
    ImportEnv importEnv(lecture, progress);
    importEnv.maintenant = env.maintenant;
    PerformanceList perfs;
    if (!DecodeData(FormatAuto, chemin, perfs, importEnv)) {
        if (env.progress.stopAsked())
            return Suite::Arreter;
        r.illisible = true;
        // A GPX of waypoints alone is read without a word: it holds no outing.
        r.raison = importEnv.waypoints.rows() > 0
                       ? QStringLiteral("Aucune performance dans ce fichier")
                       : raisonDe(lecture);
        return Suite::Continuer;
    }
    int line = 10;
    try {
        // The outings to store: dated, not yet in the base.
        std::vector<const Performance*> aRanger;
        for (const Performance& perf : perfs) {
            if (!perf.DatePerf.isValid())
                ++r.sansDate;
            else if (PerformancePresente(env.db, perf.DatePerf))
                ++r.presentes;
            else
                aRanger.push_back(&perf);
        }
        if (aRanger.empty())
            return Suite::Continuer;
        // Asked before the transaction: the dialog's own edits of the
        // sports and places are kept whatever becomes of this file.
        if (!qualification) {
            qualification = env.qualifier ? env.qualifier(*aRanger.front()) : std::nullopt;
            if (!qualification)
                return Suite::Arreter;
        }
        line = 20;
        // Notices of success are not shown one by one; a track too long to
        // be stored whole keeps every other point (Yes).
        MessagesRecorder stockage;
        stockage.setDefaultAnswer(true);
        Database::Transaction transaction(env.db);
        for (const Performance* perf : aRanger) {
            if (PerformancePresente(env.db, perf->DatePerf)) { // twice in the same file
                ++r.presentes;
                continue;
            }
            const int64_t cle = ImportBDD(
                env.db, *perf, QualificationAvecChiffres(*qualification, *perf), stockage);
            if (cle <= 0) { // nothing of this file is kept
                r.cles.clear();
                r.illisible = true;
                r.raison = raisonDe(stockage);
                return Suite::Continuer;
            }
            r.cles << cle;
        }
        line = 30;
        transaction.commit();
    } catch (const RuntimeError& e) {
        r.cles.clear();
        r.illisible = true;
        r.raison = MessageErreurA(
            QStringLiteral("ERR-001.111 "), e,
            QStringLiteral(" dans la fonction ImportBDD de la Feuille frmMain (ligne "), line);
    }
    return Suite::Continuer;
}

QString nombre(qsizetype n, const char* un, const char* plusieurs) {
    return QString::number(n) + u' ' + QString::fromUtf8(n > 1 ? plusieurs : un);
}

// The names of the files, the first ones only when there are many.
QString listeFichiers(const QStringList& noms) {
    constexpr qsizetype kNomsMontres = 20;
    if (noms.size() <= kNomsMontres)
        return noms.join(QStringLiteral(", "));
    return noms.first(kNomsMontres).join(QStringLiteral(", ")) + QStringLiteral(", … (et ") +
           QString::number(noms.size() - kNomsMontres) + QStringLiteral(" autres)");
}
} // namespace

QStringList FichiersDeTrace(const QString& dossier) {
    QSet<QString> extensions;
    for (const TrackFormat& f : FormatsDeTrace())
        if (f.lire)
            extensions.insert(QString(f.extension));
    QStringList fichiers;
    QDirIterator it(dossier, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        if (extensions.contains(it.fileInfo().suffix().toLower()))
            fichiers << chemin;
    }
    fichiers.sort();
    return fichiers;
}

QString TexteBilanImport(const BilanImport& bilan) {
    QString texte =
        nombre(bilan.rangees, "sortie rangée", "sorties rangées") + QStringLiteral(", ") +
        nombre(bilan.presentes, "déjà présente", "déjà présentes") + QStringLiteral(", ") +
        nombre(bilan.illisibles.size(), "fichier illisible", "fichiers illisibles");
    if (!bilan.illisibles.isEmpty())
        texte += QStringLiteral(" : ") + listeFichiers(bilan.illisibles);
    if (bilan.sansDate > 0)
        texte += QStringLiteral(", ") +
                 nombre(bilan.sansDate, "sortie sans date", "sorties sans date") +
                 QStringLiteral(" : ") + listeFichiers(bilan.fichiersSansDate);
    return texte;
}

BilanImport ImporterDossier(const QString& dossier, ImportDossierEnv& env) {
    BilanImport bilan;
    // Absolute, so that each file's name is its path from the folder
    // whatever the folder was given as ("lot", "../lot").
    const QDir racine(QFileInfo(dossier).absoluteFilePath());
    const QStringList fichiers = FichiersDeTrace(racine.path());
    Progress& p = env.progress;
    p.setTexteAttente(QStringLiteral("Importation du dossier"));
    p.MAJProgressBar(0);
    p.setMax(int32_t(fichiers.size()));
    std::optional<Qualification> qualification;
    int32_t position = 0;
    for (const QString& chemin : fichiers) {
        ++position;
        ResultatFichier r;
        r.nom = racine.relativeFilePath(chemin);
        p.setTexteInfos(QString::number(position) + u'/' + QString::number(fichiers.size()) +
                        QStringLiteral(" : ") + r.nom);
        p.MAJProgressBar(position);
        if (p.stopAsked() ||
            importerFichier(chemin, position, env, qualification, r) == Suite::Arreter) {
            bilan.arrete = true;
            break;
        }
        bilan.rangees += int(r.cles.size());
        bilan.presentes += r.presentes;
        if (r.sansDate > 0) {
            bilan.sansDate += r.sansDate;
            bilan.fichiersSansDate << r.nom;
        }
        if (r.illisible)
            bilan.illisibles << r.nom;
        if (env.fichierFait)
            env.fichierFait(r);
    }
    p.MAJProgressBar(-1);
    return bilan;
}
