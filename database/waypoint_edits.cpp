/*
 * Carries out the five waypoint edits of a stored performance by passing each through run. Each
 * public function first checks the selected key, and where needed a confirmation or the new name,
 * then hands run a lambda that maps the stored K_WAYPOINT text to its new value. run opens a
 * transaction, reads the row with storedText, applies the lambda, writes the result with writeText
 * and commits. A RuntimeError at any step is shown with the command's code and words and with the
 * step number reached.
 */
#include "database/waypoint_edits.h"

#include <functional>
#include <optional>

namespace {
// Shared by every edit through performanceChoisie, so all five show the same warning when nothing
// is selected.
const QString choisirPerformance = QStringLiteral("Il faut choisir une performance");

// False, with the warning shown, when no stored performance is selected.
bool performanceChoisie(int64_t key, Messages& messages) {
    // Keys are K_PRIMAIRE values. For example, key 0 shows the warning, and the edit stops before
    // any database access.
    if (key > 0)
        return true;
    messages.warning(choisirPerformance);
    return false;
}

// code opens the critical message and words follow the error in MessageErreurB; each public edit
// has its own constant, so a failure names its own menu command.
struct Command {
    QString code;
    QString words;
};
const Command enregistrerWP{
    QStringLiteral("ERR-001.128 "),
    QStringLiteral(") dans la fonction mnuEnregWPI_Click de la Feuille frmMain (ligne ")};
const Command enregistrerWayPoints{
    QStringLiteral("ERR-001.127 "),
    QStringLiteral(") dans la fonction mnuEnregWP_Click de la Feuille frmMain (ligne ")};
const Command supprimerWP{
    QStringLiteral("ERR-001.130 "),
    QStringLiteral(") dans la fonction mnuSupWPI_Click de la Feuille frmMain (ligne ")};
const Command renommerWP{QStringLiteral("ERR-001.131 "),
                         QStringLiteral(") dans la fonction mnuRenommeWP_Click (ligne ")};
const Command supprimerWayPoints{
    QStringLiteral("ERR-001.129 "),
    QStringLiteral(") dans la fonction mnuSupWP_Click de la Feuille frmMain (ligne ")};

// A missing row raises RuntimeError 3021, which run catches and reports at step 20, as for any
// failed read.
QString storedText(Database& db, int64_t key) {
    Recordset rs = db.query(QStringLiteral("SELECT K_WAYPOINT FROM STRIVON WHERE K_PRIMAIRE = ?"),
                            {qint64(key)});
    if (rs.eof())
        throw RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours"));
    return rs.text(0);
}

void writeText(Database& db, int64_t key, const QString& text) {
    // No waypoint left is NULL, never an empty text.
    db.execute(QStringLiteral("UPDATE STRIVON SET K_WAYPOINT = ?  WHERE K_PRIMAIRE = ?"),
               {text.isEmpty() ? QVariant() : QVariant(text), qint64(key)});
}

// Runs one edit: transform maps the stored text to the new one, or to nothing
// when the edit is refused (already reported). Errors are shown in the
// command's layout; line tells the step reached.
bool run(Database& db, int64_t key, const Command& command, Messages& messages,
         const std::function<std::optional<QString>(const QString&, int& line)>& transform) {
    int line = 0;
    try {
        line = 10;
        // The transaction is opened before the read, so the text transformed and the text written
        // back belong to the same transaction.
        Database::Transaction transaction(db);
        line = 20;
        const std::optional<QString> text = transform(storedText(db, key), line);
        // nullopt means the lambda has already warned, so false is returned with nothing written
        // and no commit.
        if (!text)
            return false;
        line = 40;
        writeText(db, key, *text);
        // Reached only when writeText returned; a throw from the UPDATE skips the commit.
        transaction.commit();
        return true;
    } catch (const RuntimeError& e) {
        // Only RuntimeError is caught; any other exception leaves this function.
        messages.critical(MessageErreurB(command.code, e, command.words, line));
        return false;
    }
}
} // namespace

bool EnregistrerWP(Database& db, int64_t key, const LigneWayPoint& waypoint, Messages& messages) {
    if (!performanceChoisie(key, messages))
        return false;
    return run(db, key, enregistrerWP, messages,
               [&](const QString& text, int& line) -> std::optional<QString> {
                   if (WayPointPresent(text, waypoint.latitude, waypoint.longitude)) {
                       messages.warning(QStringLiteral(
                           "Ce WayPoint existe déjà dans la performance sélectionnée"));
                       return std::nullopt;
                   }
                   line = 30;
                   return AjouteWayPoint(text, waypoint);
               });
}

bool EnregistrerWayPoints(Database& db, int64_t key, const WaypointTable& tabWPMontre,
                          Messages& messages) {
    if (!performanceChoisie(key, messages))
        return false;
    // The stored text is read but ignored; the whole list is replaced by the table's rows.
    return run(db, key, enregistrerWayPoints, messages,
               [&](const QString&, int& line) -> std::optional<QString> {
                   // The error thrown below is reported at step 30 in the "ERR-001.127 " layout,
                   // because it is raised inside run.
                   line = 30;
                   // No waypoint transfer yet: there is no table to read.
                   if (tabWPMontre.rows() < 1)
                       throw RuntimeError::indiceHorsPlage();
                   return TexteWayPointsMontre(tabWPMontre);
               });
}

bool SupprimerWP(Database& db, int64_t key, const LigneWayPoint& waypoint, Messages& messages) {
    if (!performanceChoisie(key, messages))
        return false;
    // The confirmation comes before run, so a No answer opens no transaction.
    if (!messages.ask(
            Messages::Icon::Warning,
            QStringLiteral(
                "Êtes-vous sûr de vouloir supprimer ce WayPoints de cette performance ?")))
        return false;
    return run(db, key, supprimerWP, messages,
               [&](const QString& text, int& line) -> std::optional<QString> {
                   line = 30;
                   // When the last element goes, SupprimeWayPoint returns an empty text, which
                   // writeText stores as NULL.
                   return SupprimeWayPoint(text, waypoint.latitude, waypoint.longitude);
               });
}

bool RenommerWP(Database& db, int64_t key, const LigneWayPoint& waypoint, const QString& name,
                Messages& messages) {
    if (!performanceChoisie(key, messages))
        return false;
    // The name is checked before any transaction is opened; a refused name has already been
    // reported by ControleNomWayPoint.
    if (!ControleNomWayPoint(name, messages))
        return false;
    return run(db, key, renommerWP, messages,
               [&](const QString& text, int& line) -> std::optional<QString> {
                   line = 30;
                   return RenommeWayPoint(text, waypoint.latitude, waypoint.longitude, name);
               });
}

bool SupprimerWayPoints(Database& db, int64_t key, Messages& messages,
                        const std::function<bool()>& avant) {
    if (!performanceChoisie(key, messages))
        return false;
    if (!messages.ask(
            Messages::Icon::Warning,
            QStringLiteral(
                "Êtes-vous sûr de vouloir supprimer tous les WayPoints de cette performance ?")))
        return false;
    // avant runs after the Yes answer and before the transaction; a false result stops the
    // deletion with the row untouched.
    if (avant && !avant())
        return false;
    // The row is still read first, so a missing row is reported as error 3021. The empty text is
    // then stored as NULL.
    return run(db, key, supprimerWayPoints, messages,
               [](const QString&, int&) -> std::optional<QString> { return QString(); });
}
