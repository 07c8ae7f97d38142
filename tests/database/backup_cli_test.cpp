// strivon-cli backup, restore and check, and the readers on a damaged base:
// exit codes and texts.
#include "support/run_cli.h"

#include "database/backups.h"
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "database/database.h"
#include "database/gestion_db.h"
#include "database/integrity.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class CliSauvegardeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The CLI child finds its data under XDG_DATA_HOME, so donnees() and base() name the same
        // files that strivon-cli opens.
        env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        QDir().mkpath(donnees());
    }
    QString donnees() const { return m_dir.filePath("data/strivon"); }
    QString base() const { return donnees() + "/Strivon.db"; }
    // Every call shares env, so each child sees this test's private data folder and never the
    // user's own.
    CliResult cli(const QStringList& args) { return RunCli(args, 60000, env); }

    // The default base with n performances, made as the program makes it.
    void baseAvec(int n) {
        MessagesRecorder messages;
        ProgressRecorder progress;
        // GestionDB builds the default base in the same way the program does, and Database::open
        // then reopens that same file to add the rows.
        ASSERT_TRUE(GestionDB("Base", donnees(), messages, progress));
        const DatabasePtr db = Database::open(base());
        // "4579108,-341880,12;" is 19 characters, so each track is 3800 characters. With 40 rows
        // that comes to about 152000 bytes, which makes the file larger than the block that abime
        // overwrites.
        const QString trace = QString("4579108,-341880,12;").repeated(200);
        for (int i = 0; i < n; ++i)
            db->execute("INSERT INTO STRIVON(K_DATE_PERF,K_GPS) VALUES('2024-01-01 10:00:00',?)",
                        {trace});
    }
    QByteArray contenu(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Overwrites bytes 8192 to 12287 with one fixed byte, in place, without truncating. The file
    // must already reach that far.
    void abime(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(2 * 4096);
        f.write(QByteArray(4096, '\xA5'));
    }

    QTemporaryDir m_dir;
    QProcessEnvironment env;
};

TEST_F(CliSauvegardeTest, BackupCheckAndRestoreOfASoundBase) {
    baseAvec(3);
    const QString jour = QDate::currentDate().toString(Qt::ISODate);
    const QString copie = donnees() + "/sauvegardes/Strivon-" + jour + ".db";
    CliResult r = cli({"backup"});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // The first copy of the day has no number suffix, and the count of performances is taken from
    // the copy.
    EXPECT_EQ(r.outText(), "Sauvegarde : " + copie + " (3 performances)\n");
    EXPECT_EQ(VerifieFichierBase(copie).performances, 3);

    const QString ailleurs = m_dir.filePath("ma-copie.db");
    r = cli({"backup", "--db", "Base", ailleurs});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_EQ(VerifieFichierBase(ailleurs).performances, 3);
    // An existing file is never overwritten.
    r = cli({"backup", ailleurs});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errText().startsWith("ERR-004.011 (58) Le fichier existe déjà : " + ailleurs))
        << r.errText().toStdString();

    r = cli({"check"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.outText(), "La base « Base » est saine (3 performances).\n");

    Database::open(base())->execute("DELETE FROM STRIVON");
    r = cli({"restore", copie});
    EXPECT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // The day's unnumbered name is already taken by copie, so the base being replaced is saved
    // under the -2 name before copie is restored.
    EXPECT_EQ(r.outText(), "Base précédente sauvegardée : " + donnees() + "/sauvegardes/Strivon-" +
                               jour + "-2.db\nBase « Base » restaurée (3 performances)\n");
    EXPECT_EQ(VerifieFichierBase(base()).performances, 3);
    // A missing option value, a missing argument or an extra argument each give exit code 2, which
    // the CLI keeps apart from the runtime failures that give 1.
    EXPECT_EQ(cli({"backup", "--db"}).exitCode, 2);
    EXPECT_EQ(cli({"restore"}).exitCode, 2);
    EXPECT_EQ(cli({"check", "x"}).exitCode, 2);
}

TEST_F(CliSauvegardeTest, DamagedBaseIsReportedAndReadersWriteNothing) {
    baseAvec(40);
    // This sound copy, made before the damage, is what the check message reports as the last sound
    // backup and what the later restore uses.
    ASSERT_EQ(cli({"backup"}).exitCode, 0);
    abime(base());
    // A snapshot of the damaged bytes, compared later to show that no reader touched the file.
    const QByteArray abimee = contenu(base());
    const CliResult r = cli({"check"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.outText(), "");
    EXPECT_TRUE(r.errText().startsWith("La base « Base » est endommagée : ")) << r.errText().toStdString();
    EXPECT_TRUE(r.errText().contains(
        "La dernière sauvegarde saine date du " +
        QLocale(QLocale::French, QLocale::France).toString(QDate::currentDate(), QLocale::ShortFormat) +
        " (40 performances)"))
        << r.errText().toStdString();
    // Each of these commands must refuse the damaged base with exit code 1, print nothing on
    // standard output, and create no output file.
    for (const QStringList& args : {QStringList{"list"}, QStringList{"stats", "--db", "Base", "--by", "month"},
                                    QStringList{"render", "--db", "Base", "--perf", "1", m_dir.filePath("x.png")},
                                    QStringList{"backup"}}) {
        const CliResult lecteur = cli(args);
        EXPECT_EQ(lecteur.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(lecteur.errText().contains("La base « Base » est endommagée : "))
            << lecteur.errText().toStdString();
        EXPECT_EQ(lecteur.outText(), "");
    }
    EXPECT_EQ(contenu(base()), abimee);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("x.png")));
    // The restore puts the damaged file aside, unchanged.
    const CliResult restauration =
        cli({"restore", ListeSauvegardes(donnees(), "Base").first().chemin});
    EXPECT_EQ(restauration.exitCode, 0) << restauration.errText().toStdString();
    // The restore renames the damaged file with the .endommagee- prefix; exactly one such file
    // must appear.
    const QStringList ecartes = QDir(donnees()).entryList({"Strivon.db.endommagee-*"});
    ASSERT_EQ(ecartes.size(), 1);
    EXPECT_EQ(contenu(donnees() + '/' + ecartes[0]), abimee);
    EXPECT_TRUE(restauration.outText().startsWith("Base endommagée gardée sous le nom : " + donnees() +
                                                  '/' + ecartes[0] + '\n'));
    EXPECT_EQ(cli({"check"}).exitCode, 0);
}

TEST_F(CliSauvegardeTest, RestoreRefusesATextFile) {
    baseAvec(1);
    const QString texte = m_dir.filePath("notes.txt");
    QFile f(texte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas une base\n");
    f.close();
    const QByteArray avant = contenu(base());
    const CliResult r = cli({"restore", texte});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errText(), "ERR-004.010 (26) Le fichier « " + texte +
                               " » n'est pas une base de Strivon 300 utilisable : ce n'est pas un "
                               "fichier de base de données SQLite dans la fonction RestaureBase du "
                               "Module modSauvegardes (ligne 10)\n");
    // A refused restore leaves the current base byte for byte as it was.
    EXPECT_EQ(contenu(base()), avant);
    const CliResult manquante = cli({"check", "--db", "Velo"});
    EXPECT_EQ(manquante.exitCode, 1);
    // A base name other than Base maps to Strivon<name>.db, so "Velo" is looked for as
    // StrivonVelo.db.
    EXPECT_EQ(manquante.errText(), "La base « Velo » n'existe pas : " + donnees() + "/StrivonVelo.db\n");
}
} // namespace
