// Copies of a database in sauvegardes/: names, rotation, the copy made under
// a temporary name, the altitude originals that go with it, and copies
// stopped by a killed program or a full disk.
#include "database_test_support.h"

#include "database/backups.h"
#include "database/integrity.h"

#include <QCryptographicHash>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QDate lundi14(2026, 12, 14);

// n performances whose tracks fill about kilo kilobytes each.
void ajoutePerformancesSauvegarde(Database& db, int n, int kilo = 1) {
    Database::Transaction t(db);
    const QString trace = QString("4579108,-341880,12;").repeated(kilo * 1024 / 20);
    for (int i = 0; i < n; ++i)
        db.execute("INSERT INTO STRIVON(K_DATE_PERF,K_GPS) VALUES(?,?)",
                   {QString("2024-01-01 10:00:%1").arg(i % 60, 2, 10, QChar('0')), trace});
    t.commit();
}

QByteArray empreinteSauvegarde(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList nomsDans(const QString& dossier) {
    return QDir(dossier).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

class BackupsTest : public DatabaseTest {
protected:
    QString sauvegardes() const { return DossierSauvegardes(folder()); }
};

TEST(BackupRotation, KeepsSevenDaysAndOneCopyPerWeekForEightWeeks) {
    // One copy a day for 80 days up to Monday 14 December 2026, and a second
    // copy on 14 December and on 20 October.
    QList<Sauvegarde> copies;
    copies.append({"j0-2", lundi14, 2});
    for (int d = 0; d < 80; ++d) {
        const QDate date = lundi14.addDays(-d);
        copies.append({date.toString(Qt::ISODate), date, 1});
        if (date == QDate(2026, 10, 20))
            copies.append({"20-10-2", date, 2});
    }
    std::stable_sort(copies.begin(), copies.end(), [](const Sauvegarde& a, const Sauvegarde& b) {
        return a.date != b.date ? a.date > b.date : a.numero > b.numero;
    });
    const QStringList ecartees = SauvegardesAEcarter(copies, lundi14);
    QStringList gardees;
    for (const Sauvegarde& s : copies)
        if (!ecartees.contains(s.chemin))
            gardees << s.chemin;
    // 8 to 14 December every day (both copies of the 14th), then the Sunday
    // of each earlier week back to the week of Monday 26 October.
    EXPECT_EQ(gardees, (QStringList{"j0-2", "2026-12-14", "2026-12-13", "2026-12-12", "2026-12-11",
                                    "2026-12-10", "2026-12-09", "2026-12-08", "2026-12-06",
                                    "2026-11-29", "2026-11-22", "2026-11-15", "2026-11-08",
                                    "2026-11-01"}));
}

TEST(BackupRotation, CopiesOnFewDaysAndFromTheFutureAreKept) {
    struct Cas {
        const char* nom;
        QList<QDate> dates; // newest first
        QStringList gardees;
    };
    const QList<Cas> cas{
        // Seven days with a copy, months apart: each is one of the last 7.
        {"rare",
         {QDate(2026, 12, 1), QDate(2026, 9, 1), QDate(2026, 6, 1), QDate(2026, 3, 1),
          QDate(2025, 12, 1), QDate(2025, 9, 1), QDate(2025, 6, 1), QDate(2025, 3, 1)},
         {"2026-12-01", "2026-09-01", "2026-06-01", "2026-03-01", "2025-12-01", "2025-09-01",
          "2025-06-01"}},
        // A clock set back: a copy dated after today stays.
        {"futur", {QDate(2027, 1, 5), QDate(2026, 12, 14)}, {"2027-01-05", "2026-12-14"}},
        {"aucune", {}, {}},
    };
    for (const Cas& c : cas) {
        QList<Sauvegarde> copies;
        for (const QDate& d : c.dates)
            copies.append({d.toString(Qt::ISODate), d, 1});
        const QStringList ecartees = SauvegardesAEcarter(copies, lundi14);
        QStringList gardees;
        for (const Sauvegarde& s : copies)
            if (!ecartees.contains(s.chemin))
                gardees << s.chemin;
        EXPECT_EQ(gardees, c.gardees) << c.nom;
    }
}

TEST_F(BackupsTest, CopyIsASoundBaseUnderTheNextNameOfTheDayWithItsAltitudes) {
    DatabasePtr db = openBase();
    ajoutePerformancesSauvegarde(*db, 3);
    // Altitude originals of this base and of another whose name starts alike.
    QDir().mkpath(file("altitudes"));
    for (const QString& nom : QStringList{"Strivon_2.gps", "StrivonVelo_2.gps", "Strivon_x_2.gps"}) {
        QFile f(file("altitudes/" + nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nom.toUtf8());
    }
    const QString premiere = SauvegardeBase(*db, "Base", folder(), lundi14);
    EXPECT_EQ(premiere, sauvegardes() + "/Strivon-2026-12-14.db");
    ajoutePerformancesSauvegarde(*db, 1);
    const QString seconde = SauvegardeBase(*db, "Base", folder(), lundi14);
    EXPECT_EQ(seconde, sauvegardes() + "/Strivon-2026-12-14-2.db");
    EXPECT_EQ(VerifieFichierBase(premiere).performances, 3);
    EXPECT_TRUE(VerifieFichierBase(seconde).utilisable());
    EXPECT_EQ(VerifieFichierBase(seconde).performances, 4);
    EXPECT_EQ(nomsDans(sauvegardes() + "/Strivon-2026-12-14.altitudes"),
              QStringList{"Strivon_2.gps"});
    // Newest first; another base's copies are not among them.
    const DatabasePtr velo = openBase("Velo");
    SauvegardeBase(*velo, "Velo", folder(), lundi14.addDays(1));
    const QList<Sauvegarde> liste = ListeSauvegardes(folder(), "Base");
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].chemin, seconde);
    EXPECT_EQ(liste[0].numero, 2);
    EXPECT_EQ(liste[1].date, lundi14);
    EXPECT_EQ(ListeSauvegardes(folder(), "Velo").size(), 1);
}

TEST_F(BackupsTest, DailyCopyOnceADayAndTheRotationOverTwoMonths) {
    DatabasePtr db = openBase();
    EXPECT_NE(SauvegardeDuJour(*db, "Base", folder(), lundi14, messages), "");
    EXPECT_EQ(SauvegardeDuJour(*db, "Base", folder(), lundi14, messages), "");
    EXPECT_EQ(ListeSauvegardes(folder(), "Base").size(), 1);
    // Sixty more days, one start a day.
    for (int d = 1; d <= 60; ++d)
        SauvegardeDuJour(*db, "Base", folder(), lundi14.addDays(d), messages);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    const QDate dernier = lundi14.addDays(60); // Friday 12 February 2027
    QList<QDate> dates;
    for (const Sauvegarde& s : ListeSauvegardes(folder(), "Base"))
        dates << s.date;
    QList<QDate> attendues;
    for (int d = 0; d < 7; ++d)
        attendues << dernier.addDays(-d);
    // Then the Sunday of each earlier week back to the week of Monday 21
    // December (the week of Sunday 7 February is among the seven days).
    for (QDate dimanche(2027, 1, 31); dimanche >= QDate(2026, 12, 27); dimanche = dimanche.addDays(-7))
        attendues << dimanche;
    EXPECT_EQ(attendues.size(), 13);
    EXPECT_EQ(dates, attendues);
}

TEST_F(BackupsTest, CopyTakesItsNameOnlyWhenComplete) {
    DatabasePtr db = openBase();
    ajoutePerformancesSauvegarde(*db, 12, 512); // 6 MB: several steps of the copy
    int etapes = 0;
    SauvegardeBase(*db, "Base", folder(), lundi14, [&](int restantes, int) {
        ++etapes;
        if (restantes == 0)
            return;
        const QStringList noms = nomsDans(sauvegardes());
        ASSERT_EQ(noms.size(), 1);
        EXPECT_TRUE(noms[0].startsWith("Strivon-2026-12-14.db.partielle-")) << noms[0].toStdString();
    });
    EXPECT_GT(etapes, 1);
    EXPECT_EQ(nomsDans(sauvegardes()), QStringList{"Strivon-2026-12-14.db"});
    EXPECT_EQ(VerifieFichierBase(sauvegardes() + "/Strivon-2026-12-14.db").performances, 12);
}

// Runs f in a child process; its exit status as waitpid gives it.
template <typename F> int dansUnProcessus(F f) {
    const pid_t pid = fork();
    if (pid == 0) {
        f();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST_F(BackupsTest, KilledCopyLeavesTheBaseAndEarlierCopiesAsTheyWere) {
    DatabasePtr db = openBase();
    ajoutePerformancesSauvegarde(*db, 12, 512);
    const QString avant = SauvegardeBase(*db, "Base", folder(), lundi14);
    const QByteArray empreinteAvant = empreinteSauvegarde(avant);
    const QByteArray empreinteBase = empreinteSauvegarde(db->path());
    const int status = dansUnProcessus([&] {
        SauvegardeBase(*db, "Base", folder(), lundi14, [](int restantes, int total) {
            if (restantes > 0 && restantes < total)
                raise(SIGKILL); // halfway through
        });
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(empreinteSauvegarde(db->path()), empreinteBase);
    EXPECT_EQ(empreinteSauvegarde(avant), empreinteAvant);
    // Nothing under a copy's name: only the dead program's partial file.
    EXPECT_EQ(ListeSauvegardes(folder(), "Base").size(), 1);
    const QStringList noms = nomsDans(sauvegardes());
    ASSERT_EQ(noms.size(), 2);
    EXPECT_TRUE(noms[0].startsWith("Strivon-2026-12-14-2.db.partielle-")) << noms[0].toStdString();
    // The next copy clears it away.
    SauvegardeBase(*db, "Base", folder(), lundi14);
    EXPECT_EQ(nomsDans(sauvegardes()),
              (QStringList{"Strivon-2026-12-14-2.db", "Strivon-2026-12-14.db"}));
}

// The copy's pages are gathered into large writes: a copy many writes long
// holds every row, and a disk that fills up at the very last write (the one
// made just before the copy is closed) still fails the copy.
TEST_F(BackupsTest, ALargeCopyHoldsEveryRowAndItsLastWriteCounts) {
    DatabasePtr db = openBase();
    ajoutePerformancesSauvegarde(*db, 40, 64); // 2.5 MB
    const auto traces = [](Database& base) {
        QStringList t;
        for (Recordset r = base.query("SELECT K_GPS FROM STRIVON ORDER BY K_PRIMAIRE"); !r.eof();
             r.moveNext())
            t << r.text(0);
        return t;
    };
    const QString copie = SauvegardeBase(*db, "Base", folder(), lundi14);
    EXPECT_EQ(QFileInfo(copie).size(), QFileInfo(db->path()).size());
    ASSERT_TRUE(VerifieFichierBase(copie).utilisable());
    EXPECT_EQ(traces(*Database::open(copie)), traces(*db));

    QDir(sauvegardes()).removeRecursively();
    QDir().mkpath(sauvegardes());
    const rlim_t presque = rlim_t(QFileInfo(db->path()).size() - 8 * 1024);
    const int status = dansUnProcessus([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{presque, presque};
        setrlimit(RLIMIT_FSIZE, &limite);
        MessagesRecorder enfant;
        _exit(SauvegardeDuJour(*db, "Base", folder(), lundi14, enfant).isEmpty() &&
                      enfant.count() == 1
                  ? 3
                  : 4);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(nomsDans(sauvegardes()), QStringList());
}

TEST_F(BackupsTest, FullDiskLeavesNoCopyAndSaysWhy) {
    DatabasePtr db = openBase();
    ajoutePerformancesSauvegarde(*db, 8, 64); // 512 kB
    QDir().mkpath(sauvegardes());
    // The child may write at most 128 kB per file: the copy's writes fail
    // as on a full disk.
    const int status = dansUnProcessus([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{128 * 1024, 128 * 1024};
        setrlimit(RLIMIT_FSIZE, &limite);
        MessagesRecorder enfant;
        const QString copie = SauvegardeDuJour(*db, "Base", folder(), lundi14, enfant);
        const bool dit = enfant.count() == 1 &&
                         enfant.last().text.startsWith(
                             "La sauvegarde automatique de la base « Base » a échoué : ");
        _exit(copie.isEmpty() && dit ? 3 : 4);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(nomsDans(sauvegardes()), QStringList());
    EXPECT_TRUE(VerifieFichierBase(db->path()).utilisable());
}
} // namespace
