#include "fuzz/fuzz_entries_fichiers.h"

#include "common/messages_recorder.h"
#include "common/progress.h"
#include "common/settings.h"
#include "common/settings_sources.h"
#include "database/gestion_db.h"
#include "database/integrity.h"
#include "database/restauration.h"
#include "database/recordset.h"
#include "trackview/tile_cache.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

void check(bool condition, const std::string& what) {
    if (!condition)
        throw FuzzFailure(what);
}

std::string str(const QString& s) {
    return s.toStdString();
}

// A folder of its own for the files of one target's runs.
QString dossierDe(const char* nom) {
    static std::unique_ptr<QTemporaryDir> racine = std::make_unique<QTemporaryDir>();
    const QString dossier = racine->filePath(QLatin1String(nom));
    QDir().mkpath(dossier);
    return dossier;
}

void ecrire(const QString& chemin, const uint8_t* data, size_t size) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        throw FuzzFailure("cannot write the input file " + str(chemin));
}

// --- Legacy Jet database, opened as the program opens an old base ---

// The file is StrivonFuzz.mdb in an otherwise empty data folder: opening the
// base "Fuzz" migrates it. Either the base opens, complete, without a word,
// or it does not and the user got exactly one message; in both cases nothing
// half-made is left in the folder.
void jetMigration(const uint8_t* data, size_t size) {
    const QString dossier = dossierDe("jet");
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    ecrire(CheminBaseJet(dossier, QStringLiteral("Fuzz")), data, size);

    MessagesRecorder messages;
    NullProgress progress;
    const DatabasePtr db = GestionDB(QStringLiteral("Fuzz"), dossier, messages, progress, 0);
    const QStringList restes =
        QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!db) {
        check(messages.count() == 1, "a failed opening with " + std::to_string(messages.count()) +
                                         " messages: " + str(messages.texts()));
        check(restes == QStringList{QStringLiteral("StrivonFuzz.mdb")} ||
                  restes == QStringList({QStringLiteral("StrivonFuzz.db.verrou"),
                                         QStringLiteral("StrivonFuzz.mdb")}),
              "a failed migration leaves " + str(restes.join(' ')));
        return;
    }
    check(messages.empty(), "an opened base with a message: " + str(messages.texts()));
    check(!restes.filter(QStringLiteral(".migration-")).size(),
          "a temporary file is left: " + str(restes.join(' ')));
    // The copy is a complete base: its version row, and dates in the stored form.
    check(db->scalar(QStringLiteral("SELECT COUNT(*) FROM VERSION")).toInt() == 1 &&
              db->scalar(QStringLiteral("SELECT V_VERSION FROM VERSION")).toInt() == 1,
          "the VERSION table is not one row of 1");
    static const QRegularExpression date(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)?$"));
    Recordset rs = db->query(QStringLiteral("SELECT K_DATE_PERF FROM STRIVON"));
    for (; !rs.eof(); rs.moveNext())
        check(date.match(rs.text(0)).hasMatch(), "a date stored as " + str(rs.text(0)));
}

// --- Map tile pictures, as the download keeps them and the mosaic reads them ---

// A body the download keeps as a picture is written to the cache and read
// back from there the way the mosaic reads it: it must give a picture of the
// same size (otherwise the user is asked to empty the cache for a tile that
// was good). The pixels of a picture cut short are the decoder's guess, not
// always the same from one decoding to the next: they are not compared.
void tuile(const uint8_t* data, size_t size) {
    const QByteArray corps(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage recue = ImageTuile(corps);
    if (recue.isNull())
        return;
    const QString chemin = dossierDe("tuiles") + QStringLiteral("/lo1la2z3.png");
    check(EcrireTuileCache(chemin, corps), "the tile could not be written to the cache");
    const QImage lue = LireTuileCache(chemin);
    check(!lue.isNull(), "a picture the download kept does not read back from the cache");
    check(lue.size() == recue.size() && lue.format() == recue.format(),
          "the cached tile reads back at another size or in another form");
}

// --- The settings file, as the program reads it at start-up ---

// Every setting read is in its range, reading says nothing to the user, the
// sources left on are usable, and what was kept is written back and read
// again unchanged.
void reglages(const uint8_t* data, size_t size) {
    // A new name for each input: the settings reader keeps what it read of a
    // file it saw unchanged.
    static int numero = 0;
    const QString dossier = dossierDe("reglages");
    const QString chemin = dossier + QStringLiteral("/strivon-%1.conf").arg(++numero);
    const QString copie = dossier + QStringLiteral("/copie-%1.conf").arg(numero);
    ecrire(chemin, data, size);
    MessagesRecorder messages;
    IniSettingsStore store(messages, chemin);
    Reglages r = ChargerReglages(store);
    QFile::remove(chemin);
    // The programs then turn off the sources they cannot use, each with one
    // message: what is left is usable, and a second look refuses nothing.
    const QStringList refus = RefuseSourcesIncorrectes(r);
    check(ErreurModeleTuiles(r.CarteRue).isEmpty() && ErreurModeleTuiles(r.CarteRelief).isEmpty() &&
              ErreurModeleTuiles(r.CarteSatellite).isEmpty() &&
              ErreurServiceAltitude(r.ServiceAltitude).isEmpty(),
          "a source left on cannot be used: " + str(refus.join('\n')));
    check(RefuseSourcesIncorrectes(r).isEmpty(), "a source is refused twice");
    check(messages.empty(), "reading the settings says: " + str(messages.texts()));
    check(r.DimLogiciel >= 1 && r.DimLogiciel <= 5, "DimLogiciel out of range");
    check(r.WindowState == 0 || r.WindowState == 2, "WindowState neither 0 nor 2");
    check(r.TrajetMap >= 1 && r.TrajetMap <= 5, "TrajetMap out of range");
    check(r.TrajetCol >= 1 && r.TrajetCol <= 9, "TrajetCol out of range");
    check(r.ButtonStyle >= 1 && r.ButtonStyle <= 3, "ButtonStyle out of range");
    check(r.ButtonForm >= 1 && r.ButtonForm <= 2, "ButtonForm out of range");
    check(std::isfinite(r.WindowsTop) && std::isfinite(r.WindowsLeft),
          "a window position is not finite");
    check(!r.BDDSel.isEmpty() && !r.strBDD.isEmpty(), "no database name");

    IniSettingsStore autre(messages, copie);
    check(SauverReglages(autre, r),
          "the settings read cannot be written: " + str(messages.texts()));
    const Reglages relus = ChargerReglages(autre);
    QFile::remove(copie);
    check(relus == r, "the settings written do not read back the same");
}

// --- A file offered for restore, in the place of a sound base ---

// Either it is refused with the program's message and the base is as it was,
// or it was a sound base of the program and now is the base, the one it
// replaced kept among the copies.
void restauration(const uint8_t* data, size_t size) {
    const QString dossier = dossierDe("restauration");
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    {
        MessagesRecorder messages;
        NullProgress progress;
        check(GestionDB(QStringLiteral("Fuzz"), dossier, messages, progress, 0) != nullptr,
              "the base to replace cannot be made: " + str(messages.texts()));
    }
    const QString base = CheminBase(dossier, QStringLiteral("Fuzz"));
    QFile lue(base);
    check(lue.open(QIODevice::ReadOnly), "the base cannot be read");
    const QByteArray avant = lue.readAll();
    lue.close();
    const QString copie = dossier + QStringLiteral("/copie.db");
    ecrire(copie, data, size);

    const Restauration r = RestaureBase(QStringLiteral("Fuzz"), dossier, copie,
                                        QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    if (!r.faite) {
        check(r.erreur.startsWith(QStringLiteral("ERR-004.010 (")),
              "a refusal without the program's message: " + str(r.erreur));
        check(lue.open(QIODevice::ReadOnly) && lue.readAll() == avant,
              "a refused restore changed the base");
        return;
    }
    check(VerifieFichierBase(base).utilisable(), "the restored base does not pass the check");
    check(VerifieFichierBase(r.copieAvant).utilisable(), "the replaced base was not kept");
}

const std::array<FuzzTarget, 4> kTargets{{
    {"jet_migration", jetMigration},
    {"tuile", tuile},
    {"reglages", reglages},
    {"restauration", restauration},
}};

} // namespace

std::span<const FuzzTarget> FuzzTargetsFichiers() {
    return kTargets;
}
