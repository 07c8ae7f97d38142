// strivon-cli store, run as a process, checked on the database file it wrote.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress.h"
#include "database/database.h"
#include "database/gestion_db.h"
#include "support/run_cli.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Writes contenu to a file named nom inside the folder and returns its full path; a failed open
// marks the test failed without stopping it.
QString ecrire(const QTemporaryDir& dossier, const char* nom, const QByteArray& contenu) {
    const QString chemin = dossier.filePath(QLatin1String(nom));
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    return chemin;
}

// Builds a GPX text with one track per given name, the name being where these tests put the start,
// and a single point in each: latitude 45.n with n counting from 1, longitude 5.5, elevation 210.
// {"2008-05-17:10:20:30", "2008-05-18:09:00:00"} gives points at 45.1 and 45.2.
QByteArray gpx(std::initializer_list<const char*> dates) {
    QByteArray texte = "<gpx>";
    int n = 0;
    for (const char* d : dates) {
        ++n;
        texte += QByteArray("<trk><name>") + d + "</name><trkseg><trkpt lat='45." +
                 QByteArray::number(n) + "' lon='5.5'><ele>210</ele></trkpt></trkseg></trk>";
    }
    return texte + "</gpx>";
}

// Opens, inside the test process, the database file that nom names under DossierDonnees(), so a
// test can read back what the child process wrote.
DatabasePtr base(const char* nom) {
    return Database::open(CheminBase(DossierDonnees(), QLatin1String(nom)));
}

// Runs a query that gives one value and turns it into text, so counts and keys compare as strings
// such as "1" or "0".
QString champ(Database& db, const QString& sql, const QVariantList& valeurs = {}) {
    return db.scalar(sql, valeurs).toString();
}
} // namespace

TEST(CliStore, StoresCreatesTheNamesAndSkipsWhatIsStored) {
    QTemporaryDir dossier;
    const QString deux =
        ecrire(dossier, "deux.gpx", gpx({"2008-05-17:10:20:30", "2008-05-18:09:00:00"}));
    // First run: both tracks are new, so they get keys 1 and 2 in file order, and the sport,
    // place, sub-place and type named are created.
    CliResult r =
        RunCli({"store", "--db", "Essai", "--sport", "Vélo", "--lieu", "Alpes", "--souslieu",
                "Lautaret", "--type", "Sortie", "--comment", "l'été", "--format", "gpx", deux});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // The track name "2008-05-17:10:20:30" is printed as "2008-05-17 10:20:30", with a space
    // between date and time.
    EXPECT_EQ(r.outText(), "stored 1 2008-05-17 10:20:30\nstored 2 2008-05-18 09:00:00\n");
    EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString();

    // Known names in other cases are found again, stored starts are skipped.
    const QString trois =
        ecrire(dossier, "trois.gpx", gpx({"2008-05-17:10:20:30", "2008-05-19:08:00:00"}));
    // The format name in capitals is accepted too; no --type and no --comment are given this time.
    r = RunCli({"store", "--db", "Essai", "--sport", "VÉLO", "--lieu", "alpes", "--souslieu",
                "lautaret", "--format", "GPX", trois});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_EQ(r.outText(), "skipped 2008-05-17 10:20:30\nstored 3 2008-05-19 08:00:00\n");

    const DatabasePtr db = base("Essai");
    // A single SPORT row holding the first spelling: VÉLO matched Vélo instead of adding a row,
    // and the stored name was not replaced.
    EXPECT_EQ(champ(*db, "SELECT COUNT(*) FROM SPORT"), "1");
    EXPECT_EQ(champ(*db, "SELECT P_SPORT FROM SPORT"), "Vélo");
    EXPECT_EQ(champ(*db, "SELECT COUNT(*) FROM SOUS_LIEU"), "1");
    // The sub-place points at the one place row; its key is compared with the place's rather than
    // with a fixed number.
    EXPECT_EQ(champ(*db, "SELECT S_KEY_LIEU FROM SOUS_LIEU"),
              champ(*db, "SELECT L_PRIMAIRE FROM LIEU"));
    EXPECT_EQ(champ(*db, "SELECT T_TYPE FROM TYPE"), "Sortie");
    EXPECT_EQ(champ(*db, "SELECT COUNT(*) FROM STRIVON"), "3");
    EXPECT_EQ(champ(*db, "SELECT K_COMMENT FROM STRIVON WHERE K_PRIMAIRE=1"), "l'été");
    // The second track's point at 45.2, 5.5, elevation 210 is stored as 4520000,550000,210:
    // degrees times 100000, fields split by commas, each point ended by a semicolon.
    EXPECT_EQ(champ(*db, "SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE=2"), "4520000,550000,210;");
    EXPECT_EQ(champ(*db, "SELECT K_KEY_TYPE FROM STRIVON WHERE K_PRIMAIRE=3"), "0")
        << "no --type: no type";
    // The third performance, stored with VÉLO, gets the same sport key as the first.
    EXPECT_EQ(champ(*db, "SELECT K_KEY_SPORT FROM STRIVON WHERE K_PRIMAIRE=3"),
              champ(*db, "SELECT K_KEY_SPORT FROM STRIVON WHERE K_PRIMAIRE=1"));
}

TEST(CliStore, LongTracksKeepEveryOtherPoint) {
    QTemporaryDir dossier;
    QByteArray texte = "<gpx><trk><name>2008-05-17:10:20:30</name><trkseg>";
    const int n = 8001; // 8001 elements of 19 characters: over 100 000
    // Latitudes run from 45.10000 (i = 0) to 45.18000 (i = 8000), 0.00001 apart, so each stored
    // point shows which index it came from.
    for (int i = 0; i < n; ++i)
        texte += "<trkpt lat='45." + QByteArray::number(10000 + i) +
                 "' lon='5.5'><ele>210</ele></trkpt>";
    texte += "</trkseg></trk></gpx>";
    const CliResult r = RunCli({"store", "--db", "Longue", "--sport", "Course", "--lieu", "Parc",
                                "--format", "gpx", ecrire(dossier, "longue.gpx", texte)});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_EQ(r.outText(), "stored 1 2008-05-17 10:20:30\n");
    const QString gps = champ(*base("Longue"), "SELECT K_GPS FROM STRIVON");
    // Every other point is kept from the first: indexes 0, 2, ..., 8000, that is (8001 + 1) / 2 =
    // 4001 entries, so the second stored point is 4510002 and the last, i = 8000, is 4518000.
    EXPECT_EQ(gps.count(';'), 4001);
    EXPECT_TRUE(gps.startsWith("4510000,550000,210;4510002,550000,210;"));
    EXPECT_TRUE(gps.endsWith("4518000,550000,210;"));
}

TEST(CliStore, TransferDumpOfAWatch) {
    QTemporaryDir dossier;
    // 7 May 2012 08:03:09, two points, then the end record.
    const QString dump = ecrire(dossier, "t.txt",
                                "128 0 34 12 5 7 8 3 9 0 0 46 80 0 0 39 16 0 2 1 0 0 69 223 36 255 "
                                "250 200 136 254 237 87 128 0 0 0 7 0 128 0 18 \r\n");
    // --model 300 without --format reads the file as a watch transfer dump rather than a track
    // file.
    const CliResult r = RunCli(
        {"store", "--db", "Montre", "--sport", "Velo", "--lieu", "Ville", "--model", "300", dump});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_EQ(r.outText(), "stored 1 2012-05-07 08:03:09\n");
    // Time and distance are joined in one query so a single comparison checks both.
    EXPECT_EQ(champ(*base("Montre"), "SELECT K_TEMPS || ' ' || K_DISTANCE FROM STRIVON"),
              "11856 10000");
}

TEST(CliStore, WrongCallsAndUnreadableInput) {
    QTemporaryDir dossier;
    const QString f = ecrire(dossier, "a.gpx", gpx({"2008-05-17:10:20:30"}));
    // No --sport gives exit code 2, the code these tests expect for a wrong call.
    EXPECT_EQ(RunCli({"store", "--db", "X", "--lieu", "L", "--format", "gpx", f}).exitCode, 2);
    // --format and --model are refused together.
    EXPECT_EQ(RunCli({"store", "--db", "X", "--sport", "S", "--lieu", "L", "--format", "gpx",
                      "--model", "300", f})
                  .exitCode,
              2);
    // --model 400 gives 2 as well, where model 300 is accepted.
    EXPECT_EQ(
        RunCli({"store", "--db", "X", "--sport", "S", "--lieu", "L", "--model", "400", f}).exitCode,
        2);
    // An absent input is a failure of the run rather than of the call: exit 1, the program's error
    // line on stderr, nothing on stdout.
    const CliResult r = RunCli({"store", "--db", "X", "--sport", "S", "--lieu", "L", "--format",
                                "gpx", dossier.filePath("absent.gpx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().startsWith("ERR-001.109 (53) Fichier introuvable"));
    EXPECT_TRUE(r.out.isEmpty());
}

// A store that fails part way keeps nothing: no performance, and none of the
// sport, place, sub-place and type rows it created for them.
TEST(CliStore, AFailureLeavesNothingOfTheStoreBehind) {
    QTemporaryDir dossier;
    const QString deux =
        ecrire(dossier, "deux.gpx", gpx({"2008-05-17:10:20:30", "2008-05-18:09:00:00"}));
    // Each case refuses one start, so the failure comes at the first insert, or after the first
    // performance was already inserted.
    struct Cas {
        const char* quoi;
        const char* refusee; // start refused by the database
    };
    for (const Cas& c :
         {Cas{"first", "2008-05-17 10:20:30"}, Cas{"second", "2008-05-18 09:00:00"}}) {
        SCOPED_TRACE(c.quoi);
        const QString nom = QStringLiteral("Refus") + QLatin1String(c.quoi);
        {
            MessagesRecorder messages;
            NullProgress progress;
            const DatabasePtr db = GestionDB(nom, DossierDonnees(), messages, progress);
            ASSERT_TRUE(db);
            // BEFORE INSERT with RAISE(FAIL) stops only the insert whose K_DATE_PERF is the
            // refused start; its text "refusé" reaches the command line's error message.
            db->execute(QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON STRIVON WHEN "
                                       "NEW.K_DATE_PERF = '%1' BEGIN SELECT RAISE(FAIL, "
                                       "'refusé'); END")
                            .arg(QLatin1String(c.refusee)));
        }
        const CliResult r =
            RunCli({"store", "--db", nom, "--sport", "Vélo", "--lieu", "Alpes", "--souslieu",
                    "Lautaret", "--type", "Sortie", "--format", "gpx", deux});
        EXPECT_EQ(r.exitCode, 1);
        // 19 is SQLite's constraint result code, which RAISE(FAIL) gives.
        EXPECT_EQ(r.errText(), "ERR-001.111 (19) refusé dans la fonction ImportBDD de la Feuille "
                               "frmMain (ligne 40)\nAucune performance enregistrée\n");
        EXPECT_EQ(r.outText(), "");
        const DatabasePtr db = base(nom.toLatin1().constData());
        // All five tables are empty in both cases; in the "second" case the first performance and
        // its names had been inserted, so the whole store was undone together.
        for (const char* table : {"STRIVON", "SPORT", "LIEU", "SOUS_LIEU", "TYPE"})
            EXPECT_EQ(champ(*db, QStringLiteral("SELECT COUNT(*) FROM ") + table), "0") << table;
    }
}

// A database that refuses every write (another program holds it) is reported
// in the program's layout, and nothing is written.
TEST(CliStore, ABusyDatabaseIsReportedInTheProgramsLayout) {
    QTemporaryDir dossier;
    const QString un = ecrire(dossier, "un.gpx", gpx({"2008-05-17:10:20:30"}));
    MessagesRecorder messages;
    NullProgress progress;
    const DatabasePtr autre = GestionDB("Occupee", DossierDonnees(), messages, progress);
    ASSERT_TRUE(autre);
    // BEGIN IMMEDIATE holds SQLite's write lock in this process for the whole child run, so each
    // write the command line tries finds the database busy.
    autre->execute("BEGIN IMMEDIATE");
    const CliResult r = RunCli(
        {"store", "--db", "Occupee", "--sport", "Vélo", "--lieu", "Alpes", "--format", "gpx", un});
    autre->execute("ROLLBACK");
    EXPECT_EQ(r.exitCode, 1);
    // 5 is SQLite's busy result code.
    EXPECT_TRUE(r.errText().startsWith("ERR-001.111 (5) ")) << r.errText().toStdString();
    EXPECT_TRUE(r.errText().endsWith(" dans la fonction ImportBDD de la Feuille frmMain (ligne "
                                     "5)\nAucune performance enregistrée\n"))
        << r.errText().toStdString();
    EXPECT_EQ(r.outText(), "");
    // Read through the same handle after the rollback: no sport row was written.
    EXPECT_EQ(champ(*autre, "SELECT COUNT(*) FROM SPORT"), "0");
}

TEST(CliStore, AnUndatedPerformanceTakesTheGivenDateOrIsRefused) {
    QTemporaryDir dossier;
    // Longitude, latitude lines with no time, so the performance read from them has no start date.
    const QString csv = ecrire(dossier, "points.csv", "5.5, 45.1,\n5.5, 45.2,\n");
    CliResult r = RunCli({"store", "--db", "SansDate", "--sport", "Vélo", "--lieu", "Alpes",
                          "--format", "csv", csv});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.errText(), "Cette performance n'a pas de date : elle ne peut pas être enregistrée "
                           "sans sa date de départ.\nAucune performance enregistrée\n");
    EXPECT_EQ(champ(*base("SansDate"), "SELECT COUNT(*) FROM STRIVON"), "0");

    // --date gives the undated performance its start, and the store succeeds with key 1.
    r = RunCli({"store", "--db", "SansDate", "--sport", "Vélo", "--lieu", "Alpes", "--date",
                "2008-05-17 10:20:30", "--format", "csv", csv});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_EQ(r.outText(), "stored 1 2008-05-17 10:20:30\n");
    // Stored again: skipped by that date.
    r = RunCli({"store", "--db", "SansDate", "--sport", "Vélo", "--lieu", "Alpes", "--date",
                "2008-05-17 10:20:30", "--format", "csv", csv});
    EXPECT_EQ(r.outText(), "skipped 2008-05-17 10:20:30\n");
    // A dated performance keeps its own date.
    const QString datee = ecrire(dossier, "date.gpx", gpx({"2009-06-01:07:00:00"}));
    r = RunCli({"store", "--db", "SansDate", "--sport", "Vélo", "--lieu", "Alpes", "--date",
                "2008-05-17 10:20:30", "--format", "gpx", datee});
    EXPECT_EQ(r.outText(), "stored 2 2009-06-01 07:00:00\n");
    // A date not written like 2008-05-17 10:20:30, here 17/05/2008, is a wrong call, exit 2.
    EXPECT_EQ(RunCli({"store", "--db", "SansDate", "--sport", "Vélo", "--lieu", "Alpes",
                      "--date", "17/05/2008", "--format", "csv", csv})
                  .exitCode,
              2);
}

// A folder is stored as « Importer un dossier » does: every track file of it
// and its sub-folders by its content, a line per file, then the summary.
TEST(CliStore, AFolderIsStoredFileByFile) {
    QTemporaryDir dossier;
    ecrire(dossier, "a.gpx", gpx({"2008-05-17:10:20:30", "2008-05-18:09:00:00"}));
    ASSERT_TRUE(QDir(dossier.path()).mkdir("b"));
    // A track named "sans date" gives no start, so that file is reported as undated rather than
    // stored, and named again in the summary.
    ecrire(dossier, "b/c.gpx", gpx({"sans date"}));
    // The FIT fixture; its performance starts 2024-01-20 10:30:00, as the K_FCMAX query below
    // relies on.
    ASSERT_TRUE(
        QFile::copy(STRIVON_TEST_FIXTURES "/trackfiles/fit/course.fit", dossier.filePath("d.fit")));
    // An XML text cut short, which makes the one unreadable file, listed with its error.
    ecrire(dossier, "e.tcx", "<TrainingCenterDatabase><Activities>");
    CliResult r = RunCli({"store", "--db", "Dossier", "--sport", "Vélo", "--lieu", "Alpes",
                          "--comment", "archives", dossier.path()});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // Four file lines, the summary, then the empty string after the last newline: 6 parts.
    QStringList lignes = r.outText().split('\n');
    ASSERT_EQ(lignes.size(), 6) << r.outText().toStdString();
    // Each file is named by its path relative to the given folder, sub-folder included, followed
    // by its count and outcome.
    EXPECT_EQ(lignes[0], "a.gpx: 2 stored");
    EXPECT_EQ(lignes[1], "b/c.gpx: 1 undated");
    EXPECT_EQ(lignes[2], "d.fit: 1 stored");
    EXPECT_TRUE(lignes[3].startsWith("e.tcx: unreadable: ERR-001.109 (5) Fichier XML incorrect"))
        << lignes[3].toStdString();
    // 3 stored is a.gpx's two plus d.fit's one; nouns are singular for 0 and 1 ("0 déjà présente",
    // "1 fichier illisible") and plural above ("3 sorties rangées").
    EXPECT_EQ(lignes[4], "3 sorties rangées, 0 déjà présente, 1 fichier illisible : e.tcx, 1 "
                         "sortie sans date : b/c.gpx");
    EXPECT_EQ(lignes[5], "");
    const DatabasePtr db = base("Dossier");
    EXPECT_EQ(champ(*db, "SELECT COUNT(*) FROM STRIVON WHERE K_COMMENT = 'archives'"), "3");
    EXPECT_EQ(champ(*db, "SELECT K_FCMAX FROM STRIVON WHERE K_DATE_PERF = '2024-01-20 10:30:00'"),
              "171");

    // Same folder again with --format auto, which a folder accepts; every dated performance is
    // already stored.
    r = RunCli({"store", "--db", "Dossier", "--sport", "Vélo", "--lieu", "Alpes", "--format",
                "auto", dossier.path()});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    lignes = r.outText().split('\n');
    ASSERT_EQ(lignes.size(), 6) << r.outText().toStdString();
    EXPECT_EQ(lignes[0], "a.gpx: 2 skipped");
    EXPECT_EQ(lignes[2], "d.fit: 1 skipped");
    // Only the start of the summary is checked: 0 stored, 3 skipped.
    EXPECT_TRUE(lignes[4].startsWith("0 sortie rangée, 3 déjà présentes"));

    // A folder is read by content, without a dump's model nor a date.
    for (const QStringList& autres : {QStringList{"--format", "gpx"}, QStringList{"--model", "300"},
                                      QStringList{"--date", "2008-05-17 10:20:30"}})
        EXPECT_EQ(RunCli(QStringList{"store", "--db", "Dossier", "--sport", "S", "--lieu", "L"} +
                         autres + QStringList{dossier.path()})
                      .exitCode,
                  2)
            << autres.join(' ').toStdString();
}
