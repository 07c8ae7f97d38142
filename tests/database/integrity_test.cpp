// The check of a base at open and before a restore: a damaged page, files
// that are not bases of the program, and the restore that keeps what it replaces.
#include "database_test_support.h"

#include "database/backups.h"
#include "database/integrity.h"
#include "database/restauration.h"
#include "database/verification_differee.h"

#include <QCryptographicHash>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A fixed day makes the backup names predictable: a copy taken on it is named
// Strivon-2026-12-14.db, and one taken with addDays(-1) is Strivon-2026-12-13.db. The moment's
// time, 09:30:05, appears in the name of a base set aside, as in endommagee-20261214-093005.
const QDate jourIntegrite(2026, 12, 14);
const QDateTime momentIntegrite(jourIntegrite, QTime(9, 30, 5));

// Inserts n rows in one transaction, and they become visible only at the commit at the end. The
// track text repeats a 19-character point 200 times, which gives 3800 characters per row, about
// one 4096-byte page each. The seconds of the date cycle through i % 60 with two digits: i = 5 and
// i = 65 both give "10:00:05", so dates repeat.
void ajoutePerformancesIntegrite(Database& db, int n) {
    Database::Transaction t(db);
    const QString trace = QString("4579108,-341880,12;").repeated(200);
    for (int i = 0; i < n; ++i)
        db.execute("INSERT INTO STRIVON(K_DATE_PERF,K_GPS) VALUES(?,?)",
                   {QString("2024-01-02 10:00:%1").arg(i % 60, 2, 10, QChar('0')), trace});
    t.commit();
}

// An unreadable or missing file gives an empty array, so comparing contents cannot tell a missing
// file from an empty one.
QByteArray contenuIntegrite(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT_TRUE in this void helper returns from the helper only, not from the calling test.
void ecritIntegrite(const QString& path, const QByteArray& contenu) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

// Overwrites the middle of the page that holds the STRIVON rows' first cells.
void abimePage(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Assumes 4096-byte pages. The file must be larger than six pages so that the third page, at
    // bytes 8192 to 12287, lies well inside the data; that page is then filled with one repeated
    // byte.
    const qint64 page = 4096;
    ASSERT_GT(f.size(), 6 * page);
    f.seek(2 * page);
    f.write(QByteArray(page, '\xA5'));
}

// Adds a helper that builds a base by name before the checks are run against its file.
class IntegrityTest : public DatabaseTest {
protected:
    // A base of n rows at path, closed.
    void baseDe(const QString& name, int n) {
        // The pointer is released when the method ends, which closes the base before any test
        // reads or checks its file.
        DatabasePtr db = openBase(name);
        ajoutePerformancesIntegrite(*db, n);
    }
};

// Five rows inserted must come back as a performance count of 5 from the file check alone.
TEST_F(IntegrityTest, SoundBaseAndItsRowCount) {
    baseDe("Base", 5);
    const EtatBase etat = VerifieFichierBase(file("Strivon.db"));
    EXPECT_TRUE(etat.utilisable()) << etat.raison.toStdString();
    EXPECT_EQ(etat.performances, 5);
}

TEST_F(IntegrityTest, DamagedPageIsFoundAtOpenAndTheFileIsNeverWritten) {
    // The day's backup is taken with 40 rows, and then 2 more rows are added, so the live base has
    // 42. The report must therefore quote the copy's own count of 40, not the live base's.
    baseDe("Base", 40);
    {
        DatabasePtr db = openBase();
        SauvegardeBase(*db, "Base", folder(), jourIntegrite);
        ajoutePerformancesIntegrite(*db, 2);
    }
    // The page is damaged only after the base is closed, and its bytes are kept so the test can
    // prove the failed open wrote nothing.
    abimePage(file("Strivon.db"));
    const QByteArray abime = contenuIntegrite(file("Strivon.db"));
    EXPECT_FALSE(VerifieFichierBase(file("Strivon.db")).saine);
    messages.clear();
    // The damaged base must not open at all, and exactly one critical message must explain why.
    EXPECT_EQ(GestionDB("Base", folder(), messages, progress), nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    const QString texte = messages.last().text;
    EXPECT_TRUE(texte.startsWith("La base « Base » est endommagée : ")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("La dernière sauvegarde saine date du 14/12/2026 (40 performances) : " +
                               DossierSauvegardes(folder()) + "/Strivon-2026-12-14.db."))
        << texte.toStdString();
    // The file must be byte for byte as damaged, and no journal may be left that a later open
    // could replay.
    EXPECT_EQ(contenuIntegrite(file("Strivon.db")), abime);
    EXPECT_FALSE(QFile::exists(file("Strivon.db-journal")));
}

// The window opens a base on its structure and reads its pages in a thread:
// until then a write waits, and a base whose pages prove damaged is never
// written to nor copied; a sound one is written to and gets its day's copy.
TEST_F(IntegrityTest, TheLaterPageCheckHoldsEveryWriteUntilItsVerdict) {
    const QString insertion = "INSERT INTO STRIVON(K_DATE_PERF) VALUES('2024-01-01 08:00:00')";
    baseDe("Base", 40);
    abimePage(file("Strivon.db"));
    const QByteArray abime = contenuIntegrite(file("Strivon.db"));
    {
        // Opened with the structure check only, so the damaged pages are not yet seen and the open
        // succeeds.
        DatabasePtr db = GestionDB("Base", folder(), messages, progress, AttenteVerrouBaseMs,
                                   Verification::Structure);
        ASSERT_TRUE(db) << messages.texts().toStdString();
        VerificationDifferee verification(db, "Base", folder(), jourIntegrite);
        // The write throws, since it is held until the page check's verdict and that verdict is
        // damage.
        EXPECT_THROW(db->execute(insertion), RuntimeError);
        ASSERT_TRUE(verification.pret());
        EXPECT_TRUE(Endommagee(verification.etat()));
        // An empty copy path: no copy of the day is made from a damaged base.
        EXPECT_EQ(verification.copie().copie, QString());
        EXPECT_TRUE(db->query("SELECT COUNT(*) FROM VERSION").integer(0) >= 0); // reads go on
    }
    EXPECT_EQ(contenuIntegrite(file("Strivon.db")), abime);
    // The backup folder may exist but must hold nothing.
    EXPECT_FALSE(QDir(DossierSauvegardes(folder())).exists() &&
                 !QDir(DossierSauvegardes(folder())).isEmpty());

    // The same path is rebuilt as a sound base of 40 rows to show the other verdict.
    QFile::remove(file("Strivon.db"));
    baseDe("Base", 40);
    DatabasePtr db = GestionDB("Base", folder(), messages, progress, AttenteVerrouBaseMs,
                               Verification::Structure);
    VerificationDifferee verification(db, "Base", folder(), jourIntegrite);
    db->execute(insertion);
    EXPECT_FALSE(Endommagee(verification.etat()));
    const CopieDuJour copie = verification.copie();
    // On a sound verdict the day's copy is made under the fixed day's name, and it must itself
    // pass the file check.
    EXPECT_EQ(copie.copie, DossierSauvegardes(folder()) + "/Strivon-2026-12-14.db");
    EXPECT_EQ(copie.echecCopie, QString());
    EXPECT_TRUE(VerifieFichierBase(copie.copie).utilisable());
}

TEST_F(IntegrityTest, ReportSkipsDamagedCopiesAndSaysWhenThereIsNone) {
    baseDe("Base", 40);
    // A default state whose only content is a reason, which is enough to build the report text.
    EtatBase abimee;
    abimee.raison = "test";
    EXPECT_EQ(RapportBaseEndommagee("Base", folder(), abimee),
              "La base « Base » est endommagée : test.\nElle n'a pas été ouverte et n'a pas été "
              "modifiée.\nAucune sauvegarde saine n'a été trouvée dans " +
                  DossierSauvegardes(folder()) + ".");
    {
        DatabasePtr db = openBase();
        // A copy dated the 13th holds 40 rows; one more row is then added, so the copy dated the
        // 14th holds 41. Damaging the later copy makes the report fall back to the 13th with its
        // 40 rows.
        SauvegardeBase(*db, "Base", folder(), jourIntegrite.addDays(-1));
        ajoutePerformancesIntegrite(*db, 1);
        SauvegardeBase(*db, "Base", folder(), jourIntegrite);
    }
    abimePage(DossierSauvegardes(folder()) + "/Strivon-2026-12-14.db");
    EXPECT_TRUE(RapportBaseEndommagee("Base", folder(), abimee)
                    .endsWith("La dernière sauvegarde saine date du 13/12/2026 (40 performances) : " +
                              DossierSauvegardes(folder()) + "/Strivon-2026-12-13.db."));
}

TEST_F(IntegrityTest, FilesThatAreNotBasesOfTheProgramAreRefused) {
    baseDe("Base", 3);
    const QByteArray avant = contenuIntegrite(file("Strivon.db"));
    // Each case builds its file with its own function and gives the reason that must appear in the
    // refusal.
    struct Cas {
        const char* nom;
        std::function<void(const QString&)> fabrique;
        const char* raison;
    };
    const QList<Cas> cas{
        {"texte", [](const QString& p) { ecritIntegrite(p, "K_PRIMAIRE;K_GPS\n1;2\n"); },
         "ce n'est pas un fichier de base de données SQLite"},
        {"vide", [](const QString& p) { ecritIntegrite(p, ""); }, "le fichier est vide"},
        {"autre programme",
         [](const QString& p) {
             // A valid SQLite base whose STRIVON table has no K_PRIMAIRE column, so the schema
             // check fails on that column.
             const DatabasePtr db = Database::open(p, true);
             db->execute("CREATE TABLE STRIVON(ID INTEGER, NOM TEXT)");
         },
         "ce n'est pas une base de Strivon 300 (no such column: K_PRIMAIRE)"},
        {"plus récente",
         [this](const QString& p) {
             // A real base copied and marked with version 2, newer than the program accepts.
             QFile::copy(file("Strivon.db"), p);
             Database::open(p)->execute("UPDATE VERSION SET V_VERSION=2");
         },
         "elle vient d'une version plus récente du programme (version 2)"},
        {"introuvable", [](const QString&) {}, "le fichier est introuvable"},
    };
    int n = 0;
    for (const Cas& c : cas) {
        // The pre-increment names the files copie1.db through copie5.db, one per case; the
        // missing-file case leaves its path unwritten.
        const QString p = file(QString("copie%1.db").arg(++n));
        c.fabrique(p);
        const QString attendu =
            "ERR-004.010 (26) Le fichier « " + p +
            " » n'est pas une base de Strivon 300 utilisable : " + c.raison +
            " dans la fonction RestaureBase du Module modSauvegardes (ligne 10)";
        EXPECT_EQ(RefusCopie(p), attendu) << c.nom;
        // A restore from the same file must fail with the very text given by RefusCopie.
        const Restauration r = RestaureBase("Base", folder(), p, momentIntegrite);
        EXPECT_FALSE(r.faite) << c.nom;
        EXPECT_EQ(r.erreur, attendu) << c.nom;
    }
    // The refusals happen before anything is copied: the live base is unchanged and no backup
    // folder is created.
    EXPECT_EQ(contenuIntegrite(file("Strivon.db")), avant);
    EXPECT_FALSE(QDir(DossierSauvegardes(folder())).exists());
}

TEST_F(IntegrityTest, RestoreOfASoundBaseCopiesItFirstAndBringsBackTheAltitudes) {
    QDir().mkpath(file("altitudes"));
    // The base's altitude files live in a folder beside it, and the restore must bring them back
    // with the base.
    ecritIntegrite(file("altitudes/Strivon_1.gps"), "originale");
    QString copie;
    {
        DatabasePtr db = openBase();
        ajoutePerformancesIntegrite(*db, 4);
        // This copy is dated two days earlier and holds 4 rows; 3 more rows then make 7 in the
        // live base.
        copie = SauvegardeBase(*db, "Base", folder(), jourIntegrite.addDays(-2));
        ajoutePerformancesIntegrite(*db, 3);
    }
    // After the copy, one altitude file is changed and a new one is added, so the restore must
    // undo both.
    ecritIntegrite(file("altitudes/Strivon_1.gps"), "après la copie");
    ecritIntegrite(file("altitudes/Strivon_6.gps"), "nouvelle");
    const Restauration r = RestaureBase("Base", folder(), copie, momentIntegrite);
    ASSERT_TRUE(r.faite) << r.erreur.toStdString();
    EXPECT_EQ(r.performances, 4);
    // The live base is copied first under the restore moment's day, with its 7 rows and its
    // altitude folder, including the new file.
    EXPECT_EQ(r.copieAvant, DossierSauvegardes(folder()) + "/Strivon-2026-12-14.db");
    // A sound base is copied rather than set aside, so no set-aside path is given.
    EXPECT_EQ(r.baseEcartee, "");
    EXPECT_EQ(VerifieFichierBase(r.copieAvant).performances, 7);
    EXPECT_EQ(contenuIntegrite(DossierSauvegardes(folder()) + "/Strivon-2026-12-14.altitudes/Strivon_6.gps"),
              "nouvelle");
    EXPECT_EQ(VerifieFichierBase(file("Strivon.db")).performances, 4);
    // The altitude folder is returned to the copy's state: only Strivon_1.gps, with its original
    // text.
    EXPECT_EQ(QDir(file("altitudes")).entryList(QDir::Files), QStringList{"Strivon_1.gps"});
    EXPECT_EQ(contenuIntegrite(file("altitudes/Strivon_1.gps")), "originale");
    EXPECT_TRUE(openBase());
}

TEST_F(IntegrityTest, RestoreOverADamagedBaseKeepsItAsideUnchanged) {
    QString copie;
    {
        DatabasePtr db = openBase();
        ajoutePerformancesIntegrite(*db, 40);
        copie = SauvegardeBase(*db, "Base", folder(), jourIntegrite);
    }
    abimePage(file("Strivon.db"));
    const QByteArray abime = contenuIntegrite(file("Strivon.db"));
    const Restauration r = RestaureBase("Base", folder(), copie, momentIntegrite);
    ASSERT_TRUE(r.faite) << r.erreur.toStdString();
    // A damaged base gets no copy before the restore; it is renamed aside with the moment as a
    // suffix, and its bytes are kept unchanged.
    EXPECT_EQ(r.copieAvant, "");
    EXPECT_EQ(r.baseEcartee, file("Strivon.db.endommagee-20261214-093005"));
    EXPECT_EQ(contenuIntegrite(r.baseEcartee), abime);
    EXPECT_EQ(VerifieFichierBase(file("Strivon.db")).performances, 40);
    // Messages are cleared so that the open below is judged on its own.
    messages.clear();
    EXPECT_TRUE(openBase());
}

TEST_F(IntegrityTest, KilledRestoreLeavesTheBaseAsItWas) {
    QString copie;
    {
        DatabasePtr db = openBase();
        // 1500 rows of about a page each make the restore copy in several steps, which lets the
        // callback interrupt it partway.
        ajoutePerformancesIntegrite(*db, 1500); // a page each: several steps of the copy
        // The backup holds 1500 rows, and one more row makes the live base 1501.
        copie = SauvegardeBase(*db, "Base", folder(), jourIntegrite);
        ajoutePerformancesIntegrite(*db, 1);
    }
    const QByteArray avant = contenuIntegrite(file("Strivon.db"));
    // The restore runs in a child process so that SIGKILL ends only the child, mid-copy, without
    // any cleanup code running.
    const pid_t pid = fork();
    if (pid == 0) {
        RestaureBase("Base", folder(), copie, momentIntegrite, [](int restantes, int total) {
            // Kills the process only on a step strictly between the first and the last, so part of
            // the copy has been written.
            if (restantes > 0 && restantes < total)
                raise(SIGKILL);
        });
        // Reached only if the kill never happened; the WIFSIGNALED assertion below then fails.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The killed copy must have left the live base byte for byte as before.
    EXPECT_EQ(contenuIntegrite(file("Strivon.db")), avant);
    EXPECT_EQ(VerifieFichierBase(copie).performances, 1500);
    // The copy of the present base made first is whole.
    EXPECT_EQ(VerifieFichierBase(DossierSauvegardes(folder()) + "/Strivon-2026-12-14-2.db").performances,
              1501);
}

TEST_F(IntegrityTest, IndexAddedToAnOlderBaseOnlyAfterACopy) {
    {
        DatabasePtr db = openBase();
        ajoutePerformancesIntegrite(*db, 2);
        // Dropping the list index makes the base look like one made before that index existed.
        db->execute("DROP INDEX STRIVON_LISTE");
    }
    messages.clear();
    // This open adds the index back, but only after taking one copy of the base as it was.
    openBase();
    const QList<Sauvegarde> copies = ListeSauvegardes(folder(), "Base");
    ASSERT_EQ(copies.size(), 1);
    const DatabasePtr copie = Database::open(copies[0].chemin);
    // The copy was taken before the index was added, so it still lacks STRIVON_LISTE.
    EXPECT_TRUE(copie->scalar("SELECT name FROM sqlite_master WHERE name='STRIVON_LISTE'").isNull());
    // Opened again: the index is there, no further copy.
    openBase();
    // Once the index is present, a later open takes no further copy.
    EXPECT_EQ(ListeSauvegardes(folder(), "Base").size(), 1);
}
} // namespace
