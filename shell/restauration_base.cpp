/*
 * Wraps the database layer's backup and restore calls in questions and reports through Messages.
 * Each public function reports its own outcome as a warning, a critical message or information, so
 * callers get back only a bool or a path. ProposeRestauration acts only on an existing base that
 * fails VerifieFichierBase. RestaurerSauvegarde turns down an unusable copy before asking
 * anything. Their texts describe a copy through dateCopie, whose date and number copieListee reads
 * from the copy's file name.
 */
#include "shell/restauration_base.h"

#include "common/messages.h"
#include "common/runtime_error.h"
#include "database/backups.h"
#include "database/database.h"
#include "database/gestion_db.h"
#include "database/integrity.h"
#include "database/restauration.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace {
QString dateCopie(const Sauvegarde& s) {
    // The date uses the locale's short format. The number is appended only from 2 upward, so a
    // day's first copy shows just its date.
    QString t = QLocale().toString(s.date, QLocale::ShortFormat);
    if (s.numero > 1)
        t += " (" + QString::number(s.numero) + ')';
    return t;
}

// The copy's date and number when it lies in sauvegardes/ under a copy's name.
std::optional<Sauvegarde> copieListee(const QString& chemin) {
    const QFileInfo f(chemin);
    const QString nom = f.completeBaseName(); // Strivon…-AAAA-MM-JJ[-N]
    const QStringList parts = nom.split('-');
    // Scans from the right for three parts that form an ISO date, and stops at 1 so the name's
    // first part is never taken as a year. For "X-2024-12-14-2" the parts are five: i=2 gives
    // "12-14-2", which is invalid, and i=1 gives 2024-12-14 with a trailing part, so number 2.
    // Without the suffix there are four parts and the number is 1.
    for (int i = parts.size() - 3; i >= 1; --i) {
        const QDate d = QDate::fromString(parts.mid(i, 3).join('-'), Qt::ISODate);
        if (d.isValid())
            return Sauvegarde{chemin, d, i + 3 < parts.size() ? parts.last().toInt() : 1};
    }
    return std::nullopt;
}
} // namespace

QString TexteSauvegarde(const QString& chemin) {
    const std::optional<Sauvegarde> s = copieListee(chemin);
    // A file not named like a copy is described by its bare file name instead.
    const QString debut = s ? dateCopie(*s) : QFileInfo(chemin).fileName();
    const EtatBase etat = VerifieFichierBase(chemin);
    return debut + " : " +
           (etat.utilisable() ? TextePerformances(etat.performances) : QStringLiteral("inutilisable"));
}

bool ProposeRestauration(const QString& name, const QString& dataFolder, Messages& messages) {
    const QString base = CheminBase(dataFolder, name);
    if (!QFileInfo::exists(base) || VerifieFichierBase(base).saine)
        return false; // refused for another reason, already reported
    // Without a sound copy to offer, it returns false with nothing shown.
    const std::optional<SauvegardeSaine> s = DerniereSauvegardeSaine(dataFolder, name);
    if (!s)
        return false;
    if (!messages.ask(Messages::Icon::Question,
                      "Voulez-vous remplacer la base « " + name + " » par sa sauvegarde du " +
                          dateCopie(s->sauvegarde) + " (" + TextePerformances(s->performances) +
                          ") ?\nLa base endommagée sera gardée à part, renommée."))
        return false;
    const Restauration r =
        RestaureBase(name, dataFolder, s->sauvegarde.chemin, QDateTime::currentDateTime());
    // Here a failed restore is reported as critical; RestaurerSauvegarde reports the same failure
    // as a warning.
    if (!r.faite) {
        messages.critical(r.erreur);
        return false;
    }
    messages.information("La base « " + name + " » a été restaurée (" +
                         TextePerformances(r.performances) +
                         ").\nLa base endommagée est gardée sous le nom " + r.baseEcartee + '.');
    return true;
}

QString SauvegarderBase(const QString& name, const QString& dataFolder, Messages& messages) {
    const QString base = CheminBase(dataFolder, name);
    const EtatBase etat = VerifieFichierBase(base);
    // A base that fails the check is never opened or copied. The damage report replaces the
    // backup, and the empty return means no copy was made.
    if (!etat.saine) {
        messages.warning(RapportBaseEndommagee(name, dataFolder, etat));
        return {};
    }
    // Only RuntimeError from opening or copying is caught and reported; any other exception
    // propagates to the caller.
    try {
        const DatabasePtr db = Database::open(base);
        const QString copie = SauvegardeBase(*db, name, dataFolder, QDate::currentDate());
        messages.information("La base « " + name + " » a été sauvegardée (" +
                             TextePerformances(etat.performances) + ") :\n" + copie);
        return copie;
    } catch (const RuntimeError& e) {
        messages.critical(MessageErreurA(QStringLiteral("ERR-004.011 "), e,
                                         QStringLiteral(" dans la fonction SauvegardeBase du "
                                                        "Module modSauvegardes (ligne "),
                                         10));
        return {};
    }
}

bool RestaurerSauvegarde(const QString& name, const QString& dataFolder, const QString& copie,
                         Messages& messages) {
    // An empty refusal means the copy is acceptable, and the confirmation comes next.
    if (const QString refus = RefusCopie(copie); !refus.isEmpty()) {
        messages.warning(refus); // before any question
        return false;
    }
    if (!messages.ask(Messages::Icon::Question,
                      "La base « " + name + " » va être remplacée par " + TexteSauvegarde(copie) +
                          ".\nElle sera d'abord sauvegardée. Voulez-vous continuer ?"))
        return false;
    const Restauration r = RestaureBase(name, dataFolder, copie, QDateTime::currentDateTime());
    if (!r.faite) {
        messages.warning(r.erreur);
        return false;
    }
    QString texte = "La base « " + name + " » a été restaurée (" +
                    TextePerformances(r.performances) + ").";
    // Each extra line is added only when the restore produced that file.
    if (!r.copieAvant.isEmpty())
        texte += "\nLa base remplacée a été sauvegardée : " + r.copieAvant;
    if (!r.baseEcartee.isEmpty())
        texte += "\nLa base endommagée est gardée sous le nom " + r.baseEcartee;
    messages.information(texte);
    return true;
}
