// The copy of a legacy Jet file in the helper program: a file that makes the
// Jet reader crash, a helper that stays silent or cannot be run, each
// reported in French while the program goes on, with nothing left behind.
#include "database_test_support.h"

#include "database/migration_separee.h"

#include <QElapsedTimer>

namespace {

class MigrationSepareeTest : public DatabaseTest {
protected:
    // A legacy fixture with some bytes changed, as "StrivonX.mdb".
    QString jetAbime(const char* fixture, std::initializer_list<std::pair<int, char>> octets) {
        QFile source(QStringLiteral(STRIVON_TEST_FIXTURES "/database/") + fixture);
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray contenu = source.readAll();
        for (const auto& [position, valeur] : octets)
            contenu[position] = valeur;
        QFile cible(file("StrivonX.mdb"));
        EXPECT_TRUE(cible.open(QIODevice::WriteOnly));
        cible.write(contenu);
        return cible.fileName();
    }
    // A helper program of the test's own: a shell script.
    QString script(const char* corps) {
        const QString chemin = file("aide.sh");
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + corps + '\n');
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return chemin;
    }
};

// One byte of a table's definition page changed: the Jet reader dereferences
// a null pointer on it. Only the helper goes down; the opening reports the
// file as damaged, and neither a copy nor a temporary file is left.
TEST_F(MigrationSepareeTest, AFileThatCrashesTheReaderIsReportedAsDamaged) {
    const QString jet = jetAbime("StrivonAncien.mdb", {{106551, char(79)}});
    EXPECT_FALSE(GestionDB("X", folder(), messages, progress));
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    EXPECT_EQ(messages.last().text,
              "ERR-004.001 (3049) Impossible d'ouvrir la base de données '" + jet +
                  "'. Le fichier est peut-être endommagé. dans la fonction GestionDB du Module "
                  "modGestionDB (ligne 20)");
    EXPECT_FALSE(progress.open());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"StrivonX.mdb"});
}

// The helper's own messages and wait-panel texts reach the program as they
// would from a copy made in its process; a helper that says nothing for too
// long is ended.
TEST_F(MigrationSepareeTest, TheHelpersReportsAreShownAndASilentHelperIsEnded) {
    OptionsMigrationSeparee options;
    options.programme = script("cat <<'FIN'\nattente\tCopie\nmax\t2\nbarre\t0\ninfos\t1/2\n"
                               "message\t2\tLigne 1\\r\\nL\\\\igne\\t2\ttitre\nFIN\nexit 10");
    EXPECT_FALSE(
        MigrerJetSepare(file("a.mdb"), file("a.db"), "StrivonA", messages, progress, options));
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().text, "Ligne 1\r\nL\\igne\t2");
    EXPECT_EQ(messages.last().title, "titre");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_EQ(progress.values(), std::vector<int32_t>{0});
    EXPECT_EQ(progress.lastInfo(), "1/2");
    EXPECT_EQ(progress.titles(), QStringList{"Copie"});
    EXPECT_EQ(progress.max(), 2);

    messages.clear();
    options.programme = script("echo 'attente\tCopie'\nexec sleep 30");
    options.silenceMaxMs = 300;
    QElapsedTimer temps;
    temps.start();
    try {
        MigrerJetSepare(file("a.mdb"), file("a.db"), "StrivonA", messages, progress, options);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, 3049);
    }
    EXPECT_LT(temps.elapsed(), 10000);
    EXPECT_FALSE(progress.open());
}

TEST_F(MigrationSepareeTest, AHelperThatCannotBeRunIsAnError) {
    OptionsMigrationSeparee options;
    options.programme = file("absent");
    try {
        MigrerJetSepare(file("a.mdb"), file("a.db"), "StrivonA", messages, progress, options);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, 53);
        EXPECT_EQ(e.description, "Fichier introuvable (" + file("absent") + ')');
    }
    // An end without a word (a crash under a sanitizer exits with 1).
    options.programme = script("exit 1");
    EXPECT_THROW(
        MigrerJetSepare(file("a.mdb"), file("a.db"), "StrivonA", messages, progress, options),
        RuntimeError);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

// Installed, the helper is in ../libexec/strivon from the programs' bin
// folder; a copy beside the program is taken too; else the build's own.
TEST_F(MigrationSepareeTest, TheHelperIsFoundWhereItIsInstalled) {
    const auto executable = [&](const QString& chemin) {
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    };
    const QString bin = file("usr/bin");
    QDir().mkpath(bin);
    const QString construction = ProgrammeMigration(bin);
    EXPECT_TRUE(construction.endsWith("/database/strivon-migration")) << construction.toStdString();
    executable(bin + "/strivon-migration");
    EXPECT_EQ(ProgrammeMigration(bin), bin + "/strivon-migration");
    executable(file("usr/libexec/strivon/strivon-migration"));
    EXPECT_EQ(ProgrammeMigration(bin), file("usr/libexec/strivon/strivon-migration"));
}

} // namespace
