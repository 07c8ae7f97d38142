// strivon-cli store --db NAME --sport S --lieu L [--souslieu SL] [--type T]
//                   [--comment C] [--date "YYYY-MM-DD HH:MM:SS"]
//                   (--format FMT FILE | --model M DUMPFILE | FOLDER)
// Stores every performance of a track file (read as "Ouvrir" does; auto: by
// its content) or of a transfer dump (decoded as decode does) into a
// database of the data folder, as "Importer" does: a sport, place,
// sub-place or type not yet in the database is created; a performance whose
// start is already stored is skipped; a track text over 100 000 characters
// keeps every other point. A performance whose file gives no date takes the
// one of --date; without it the store is refused.
// Prints "stored KEY YYYY-MM-DD HH:MM:SS" or "skipped YYYY-MM-DD HH:MM:SS"
// per performance, once all are written. Exit 0; 1 when the input cannot be
// read, the database cannot be opened, or a performance could not be stored
// (the program's message on standard error): the store is then undone as a
// whole, names created included.
//
// A FOLDER is stored as « Importer un dossier » does (import_dossier.h):
// every track file of it and its sub-folders read by its content, one
// transaction per file, the figures of each outing its own. One line per
// file, once it is done: "NAME: 2 stored, 1 skipped, 1 undated" (the parts
// that are not 0) or "NAME: unreadable: MESSAGE"; then the summary
// « 2 sorties rangées, 1 déjà présente, 1 fichier illisible : b.fit ».
// Exit 0 once the folder was gone through, unreadable files or not; 1 when
// the database cannot be opened or the names cannot be created.
#include "cli/arguments.h"
#include "cli/base_lecture.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/transfer_file.h"
#include "common/data_folder.h"
#include "common/date_time.h"
#include "common/progress.h"
#include "database/gestion_db.h"
#include "database/performance_store.h"
#include "database/reference_tables.h"
#include "trackfiles/decode_data.h"
#include "trackfiles/import_dossier.h"
#include "trackfiles/track_format.h"
#include "watch/decoders.h"

#include <QFileInfo>

#include <optional>

namespace {
// The program's messages on standard error, without the success notices that
// the printed lines already give; questions (halving a long track) get Yes.
class MessagesStockage : public StderrMessages {
public:
    void show(Icon icon, const QString& text, const QString& title = {}) override {
        if (icon != Icon::Information)
            StderrMessages::show(icon, text, title);
    }
};

struct Arguments {
    QString base;
    QString sport, lieu, sousLieu, type, commentaire;
    QDateTime date; // for performances without one
    int format = 0;
    QString modele;
    QString chemin;
};

Qualification qualification(Database& db, const Arguments& a) {
    Qualification q;
    q.KeySport = CleReference(db, TableSport, a.sport);
    q.KeyLieu = CleReference(db, TableLieu, a.lieu);
    if (!a.sousLieu.isEmpty())
        q.KeySousLieu = CleReference(db, TableSousLieu, a.sousLieu, q.KeyLieu);
    if (!a.type.isEmpty())
        q.KeyType = CleReference(db, TableType, a.type);
    q.Commentaire = a.commentaire;
    return q;
}

// The performances of the input; nothing after a reported failure.
std::optional<PerformanceList> lire(const Arguments& a, Messages& messages) {
    NullProgress progress;
    PerformanceList liste;
    if (a.format != 0) {
        ImportEnv env(messages, progress);
        if (!DecodeData(a.format, a.chemin, liste, env))
            return std::nullopt;
        return liste;
    }
    const std::optional<QByteArray> texte = LireTransfert(a.chemin);
    if (!texte)
        return std::nullopt;
    DecodeEnv env{progress};
    if (const Status s = DecoderTransfert(a.modele, *texte, liste, env); !s) {
        Signale(messages, s);
        return std::nullopt;
    }
    return liste;
}

// "NAME: 2 stored, 1 skipped, 1 undated", "NAME: unreadable: MESSAGE".
QString ligneFichier(const ResultatFichier& r) {
    if (r.illisible)
        return r.nom + QStringLiteral(": unreadable: ") + r.raison;
    QStringList parties;
    const auto partie = [&](qsizetype n, const char* quoi) {
        if (n > 0)
            parties << QString::number(n) + u' ' + QLatin1String(quoi);
    };
    partie(r.cles.size(), "stored");
    partie(r.presentes, "skipped");
    partie(r.sansDate, "undated");
    return r.nom + QStringLiteral(": ") + parties.join(QStringLiteral(", "));
}

int rangerDossier(const Arguments& a, Messages& messages) {
    NullProgress progress;
    const DatabasePtr db = GestionDB(a.base, DossierDonnees(), messages, progress);
    if (!db)
        return 1;
    ImportDossierEnv env(*db, progress);
    // The names are created when the first outing is stored, and kept
    // whatever becomes of the files.
    env.qualifier = [&](const Performance&) -> std::optional<Qualification> {
        try {
            Database::Transaction transaction(*db);
            const Qualification q = qualification(*db, a);
            transaction.commit();
            return q;
        } catch (const RuntimeError& e) {
            messages.critical(MessageErreurA(
                QStringLiteral("ERR-001.111 "), e,
                QStringLiteral(" dans la fonction ImportBDD de la Feuille frmMain (ligne "), 5));
            return std::nullopt;
        }
    };
    env.fichierFait = [](const ResultatFichier& r) { Out(ligneFichier(r)); };
    const BilanImport bilan = ImporterDossier(a.chemin, env);
    Out(TexteBilanImport(bilan));
    return bilan.arrete ? 1 : 0;
}

int run(const QStringList& args) {
    ArgumentsCommande lus({"--db", "--sport", "--lieu", "--souslieu", "--type", "--comment",
                           "--date", "--format", "--model"},
                          {});
    if (QString probleme; !lus.lire(args, probleme, 1))
        return UsageError("store", probleme);
    if (lus.present("--format") && lus.present("--model"))
        return UsageError("store");
    Arguments a;
    a.base = NomBaseArgument(lus.valeur("--db"));
    a.sport = lus.valeur("--sport");
    a.lieu = lus.valeur("--lieu");
    a.sousLieu = lus.valeur("--souslieu");
    a.type = lus.valeur("--type");
    a.commentaire = lus.valeur("--comment");
    a.format = lus.present("--format") ? FormatDuNom(lus.valeur("--format")) : 0;
    a.modele = lus.valeur("--model");
    a.chemin = lus.autres().value(0);
    if (lus.present("--date")) {
        a.date = LireDateStockage(lus.valeur("--date"));
        if (!a.date.isValid())
            return UsageError("store", "date incorrecte : " + lus.valeur("--date"));
    }
    const bool modeleConnu = a.modele == "300" || a.modele == "500" || a.modele == "700";
    const bool dossier = !a.chemin.isEmpty() && QFileInfo(a.chemin).isDir();
    if (dossier && (lus.present("--model") || lus.present("--date") ||
                    (a.format != 0 && a.format != FormatAuto)))
        return UsageError("store", QStringLiteral("un dossier se lit fichier par fichier, par leur "
                                                  "contenu, sans --model, --date ni autre format "
                                                  "que auto"));
    if (a.base.isEmpty() || a.sport.trimmed().isEmpty() || a.lieu.trimmed().isEmpty() ||
        a.chemin.isEmpty() || (!dossier && (a.format == 0) == !modeleConnu))
        return UsageError("store");

    MessagesStockage messages;
    if (dossier)
        return rangerDossier(a, messages);
    const std::optional<PerformanceList> liste = lire(a, messages);
    if (!liste)
        return 1;
    NullProgress progress;
    const DatabasePtr db = GestionDB(a.base, DossierDonnees(), messages, progress);
    if (!db)
        return 1;

    // One transaction for the whole store: the names created and the
    // performances land together or not at all, whatever stops the command.
    QStringList lignes; // printed once everything is written
    int line = 0;
    try {
        line = 5;
        Database::Transaction transaction(*db);
        std::optional<Qualification> q; // the names are looked up (or created) on first use
        for (const Performance& perf : *liste) {
            const QDateTime datePerf = perf.DatePerf.isValid() ? perf.DatePerf : a.date;
            const QString date = DateStockage(datePerf);
            line = 10;
            if (datePerf.isValid() && PerformancePresente(*db, datePerf)) {
                lignes << "skipped " + date;
                continue;
            }
            line = 20;
            if (!q)
                q = qualification(*db, a);
            Qualification pourCelleCi = QualificationAvecChiffres(*q, perf);
            pourCelleCi.DatePerf = datePerf;
            const int64_t cle = ImportBDD(*db, perf, pourCelleCi, messages);
            if (cle <= 0) { // reported; nothing of this store is kept
                Err(QStringLiteral("Aucune performance enregistrée"));
                return 1;
            }
            lignes << "stored " + QString::number(cle) + ' ' + date;
        }
        line = 30;
        transaction.commit();
    } catch (const RuntimeError& e) {
        messages.critical(MessageErreurA(
            QStringLiteral("ERR-001.111 "), e,
            QStringLiteral(" dans la fonction ImportBDD de la Feuille frmMain (ligne "), line));
        Err(QStringLiteral("Aucune performance enregistrée"));
        return 1;
    }
    for (const QString& ligne : lignes)
        Out(ligne);
    return 0;
}

const CommandRegistration
    registration({"store",
                  "store --db NOM --sport S --lieu L [--souslieu SL] [--type T] [--comment C] "
                  "[--date \"AAAA-MM-JJ HH:MM:SS\"] --format " +
                      NomsDesFormats(UsageFormat::Lecture) +
                      " FICHIER\n"
                      "store --db NOM --sport S --lieu L [--souslieu SL] [--type T] [--comment C] "
                      "--model 300|500|700 FICHIER_TRANSFERT\n"
                      "store --db NOM --sport S --lieu L [--souslieu SL] [--type T] [--comment C] "
                      "DOSSIER",
                  run});
} // namespace
