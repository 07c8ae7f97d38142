#pragma once
// « Importer un dossier… »: every track file of a folder and its sub-folders
// read by its content (DecodeData with FormatAuto) and its outings stored in
// the open database as "Importer" stores one (ImportBDD), with one
// qualification asked once for the whole batch. The window and strivon-cli
// store both go through it.
//
// Each file is stored in one transaction: a file that cannot be read, or one
// of whose outings cannot be stored, leaves nothing in the base and never
// stops the batch. An outing whose start is already stored is skipped and
// counted; one whose file gives no date is counted apart (there is no one to
// ask its start of).
#include "common/performance.h"
#include "common/progress.h"
#include "database/database.h"
#include "database/performance_store.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The track files of a folder and its sub-folders: those whose extension is
// that of a format read, in any case (a device's ACTIVITY.FIT); hidden files
// and folders left out; in the order of their paths.
QStringList FichiersDeTrace(const QString& dossier);

// What became of one file.
struct ResultatFichier {
    QString nom;         // its path from the folder ("2024/sortie.fit")
    QList<int64_t> cles; // the keys of its outings stored
    int presentes = 0;   // its outings already in the base
    int sansDate = 0;    // its outings without a date
    bool illisible = false;
    QString raison; // why it could not be read or stored (the program's message)
};

// The batch's summary.
struct BilanImport {
    int rangees = 0;
    int presentes = 0;
    int sansDate = 0;
    QStringList fichiersSansDate; // the files of those outings
    QStringList illisibles;       // the files that could not be read or stored
    bool arrete = false;          // Stop pressed, or the qualification given up
};

// « 212 sorties rangées, 14 déjà présentes, 2 fichiers illisibles : a.gpx,
// b.fit », then, when some outings have no date, « , 1 sortie sans date :
// c.gpx ».
QString TexteBilanImport(const BilanImport& bilan);

struct ImportDossierEnv {
    ImportDossierEnv(Database& d, Progress& p) : db(d), progress(p) {}

    Database& db;
    // The wait panel: a step per file, its Stop ends the batch (a file being
    // read is then left out whole).
    Progress& progress;
    QDateTime maintenant; // the present moment (a later time in a file is no time); invalid: now
    // Asked once, before the first outing is stored, with that outing (its
    // device's sport to offer): the sport, place, sub-place, type and
    // comment of every outing of the batch; its figures are each outing's
    // own. Nothing: the batch stops there.
    std::function<std::optional<Qualification>(const Performance& premiere)> qualifier;
    // Told of each file once it is done (the command line prints a line).
    std::function<void(const ResultatFichier&)> fichierFait;
};

BilanImport ImporterDossier(const QString& dossier, ImportDossierEnv& env);
