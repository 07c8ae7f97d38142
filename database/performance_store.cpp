/*
 * Stores performances as new STRIVON rows and rewrites the qualification of stored ones. Typed
 * figures pass through ValeurChiffre, so each lands as a whole number or NULL before binding.
 * ControleImport looks for a row with the same start date-time and is meant to run before
 * ImportBDD, which then dates, encodes and inserts the row. Engine errors are caught here and
 * shown through Messages with an ERR code and a stage number, so callers only see 0 or false.
 */
#include "database/performance_store.h"

#include "common/date_time.h"
#include "database/track_text.h"
#include "database/waypoint_text.h"

#include <QLocale>

#include <cmath>

// Converts a typed figure for binding: empty text or text that is not a number becomes a null
// QVariant, and a number becomes an integer, so the column gets NULL rather than a string.
QVariant ValeurChiffre(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    // A plain integer is taken by LireEntier; any text it throws on falls through to the decimal
    // parse below.
    try {
        return qint64(LireEntier(text));
    } catch (const RuntimeError&) {
    }
    // As the engine converts a quoted text: the regional form first.
    bool ok = false;
    // The regional form is tried first: under a French locale "2,5" reads as 2.5. When that fails,
    // the C locale accepts "2.5".
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    // Infinities and NaN would survive the range check below, so they are rejected here.
    if (!ok || !std::isfinite(value))
        return {};
    // With the default rounding mode, 2.5 gives 2, 3.5 gives 4 and 72.4 gives 72.
    value = std::nearbyint(value); // halves to even
    // A value outside the 32-bit range, such as 3e9, is stored as NULL rather than as a number.
    if (value > INT32_MAX || value < INT32_MIN)
        return {};
    return qint64(value);
}

// Only figures over 0 replace the typed text, so a device that gave no heart rate keeps what q
// already held.
Qualification QualificationAvecChiffres(Qualification q, const Performance& perf) {
    if (perf.FCMoy > 0)
        q.FCMoy = QString::number(perf.FCMoy);
    if (perf.FCMax > 0)
        q.FCMax = QString::number(perf.FCMax);
    if (perf.KCal > 0)
        q.KCal = QString::number(perf.KCal);
    return q;
}

// The date is written by DateStockage, the same function ImportBDD uses to write K_DATE_PERF, so
// equal starts compare equal as stored text.
bool PerformancePresente(Database& db, const QDateTime& datePerf) {
    const QVariant count =
        db.scalar(QStringLiteral("SELECT COUNT(*) AS COMPTE FROM STRIVON WHERE K_DATE_PERF = ?"),
                  {DateStockage(datePerf)});
    return count.toLongLong() > 0;
}

// Returns true only when the check ran and found no row; a duplicate or a failed query both show a
// message and give false.
bool ControleImport(Database& db, const Performance& perf, Messages& messages) {
    try {
        if (!PerformancePresente(db, perf.DatePerf))
            return true;
        messages.warning(
            QStringLiteral("ERR-001.052 Cet enregistrement est déjà présent dans la base"),
            QStringLiteral("Importation impossible"));
    } catch (const RuntimeError& e) {
        messages.critical(MessageErreurA(
            QStringLiteral("ERR-001.052 "), e,
            QStringLiteral(" dans la fonction cmdImporter_Click de la Feuille frmMain (ligne "),
            30));
    }
    return false;
}

int64_t ImportBDD(Database& db, const Performance& perf, const Qualification& q,
                  Messages& messages) {
    // The dialog's date is used only when the performance carries none.
    const QDateTime date = perf.DatePerf.isValid() ? perf.DatePerf : q.DatePerf;
    if (!date.isValid()) {
        messages.warning(QStringLiteral("Cette performance n'a pas de date : elle ne peut pas "
                                        "être enregistrée sans sa date de départ."),
                         QStringLiteral("Importation impossible"));
        return 0;
    }
    // line records the stage reached, so the error message names where the failure happened: 10
    // while encoding the track, 40 during the insert, and so on.
    int line = 0;
    try {
        line = 10;
        QString track = TexteGPS(perf.tabGPS);
        line = 20;
        // An over-long track is re-encoded from tabGPS with the halving flag set, after the user
        // agrees.
        if (track.size() > LongueurMaxGPS) {
            if (!messages.ask(Messages::Icon::Information,
                              "Il y'a trop de points GPS [" + QString::number(perf.NbPoints) +
                                  "] voulez-vous réduire leur nombre par deux ?")) {
                messages.warning(QStringLiteral("Import impossible"));
                return 0;
            }
            track = TexteGPS(perf.tabGPS, true);
        }
        line = 30;
        // Without waypoint rows the column receives NULL instead of an empty text.
        const QVariant waypoints =
            perf.tabWP.rows() > 0 ? QVariant(TexteWayPoints(perf.tabWP)) : QVariant();
        line = 40;
        db.execute(
            QStringLiteral(
                "INSERT INTO STRIVON(K_KEY_SPORT,K_KEY_LIEU,K_KEY_SOUSLIEU,K_KEY_TYPE,K_TEMPS,"
                "K_DISTANCE,K_VITMOY,K_VITMAX,K_COMMENT,K_DATE_PERF,K_GPS,K_WAYPOINT,K_CADMOY,"
                "K_CADMAX,K_FCMOY,K_FCMAX,K_KCAL)VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {qint64(q.KeySport), qint64(q.KeyLieu), qint64(q.KeySousLieu), qint64(q.KeyType),
             qint64(perf.Temps), qint64(perf.Distance), perf.VitMoy.toDouble(),
             perf.VitMax.toDouble(), q.Commentaire, DateStockage(date), track, waypoints,
             ValeurChiffre(q.CadMoy), ValeurChiffre(q.CadMax), ValeurChiffre(q.FCMoy),
             ValeurChiffre(q.FCMax), ValeurChiffre(q.KCal)});
        // The key is read right after the insert, before showing a message, so it belongs to this
        // row.
        const int64_t key = db.lastInsertKey();
        line = 50;
        messages.information(QStringLiteral("Importation réussie"));
        return key;
    } catch (const RuntimeError& e) {
        messages.critical(MessageErreurA(
            QStringLiteral("ERR-001.111 "), e,
            QStringLiteral(" dans la fonction ImportBDD de la Feuille frmMain (ligne "), line));
        return 0;
    }
}

// Returns true only when the UPDATE changed at least one row; any RuntimeError, including the one
// raised here for zero changes, is shown and turned into false.
bool MajPerformance(Database& db, int64_t key, const Qualification& q, Messages& messages,
                    bool avecType) {
    try {
        // Without the type grid the dialog chose no type: the stored one stays.
        if (avecType)
            db.execute(QStringLiteral("UPDATE STRIVON SET K_KEY_SPORT =?, K_KEY_LIEU =?, "
                                      "K_KEY_SOUSLIEU =?, K_KEY_TYPE =?, K_COMMENT =?, K_CADMOY =?,"
                                      "K_CADMAX =?,K_FCMOY =?,K_FCMAX =?,K_KCAL =?  WHERE "
                                      "K_PRIMAIRE =?"),
                       {qint64(q.KeySport), qint64(q.KeyLieu), qint64(q.KeySousLieu),
                        qint64(q.KeyType), q.Commentaire, ValeurChiffre(q.CadMoy),
                        ValeurChiffre(q.CadMax), ValeurChiffre(q.FCMoy), ValeurChiffre(q.FCMax),
                        ValeurChiffre(q.KCal), qint64(key)});
        else
            db.execute(QStringLiteral("UPDATE STRIVON SET K_KEY_SPORT =?, K_KEY_LIEU =?, "
                                      "K_KEY_SOUSLIEU =?, K_COMMENT =?, K_CADMOY =?,"
                                      "K_CADMAX =?,K_FCMOY =?,K_FCMAX =?,K_KCAL =?  WHERE "
                                      "K_PRIMAIRE =?"),
                       {qint64(q.KeySport), qint64(q.KeyLieu), qint64(q.KeySousLieu), q.Commentaire,
                        ValeurChiffre(q.CadMoy), ValeurChiffre(q.CadMax), ValeurChiffre(q.FCMoy),
                        ValeurChiffre(q.FCMax), ValeurChiffre(q.KCal), qint64(key)});
        // A row deleted meanwhile (or a key that no longer exists) is a failure.
        if (db.changes() == 0)
            throw RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
        return true;
    } catch (const RuntimeError& e) {
        messages.critical(MessageErreurA(
            QStringLiteral("ERR-001.112 "), e,
            QStringLiteral(" dans la fonction MajPerformance de la Feuille frmMain (ligne "), 10));
        return false;
    }
}
