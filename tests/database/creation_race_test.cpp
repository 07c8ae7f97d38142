// Several programs opening the same new database at once (the program and
// strivon-cli, or two strivon-cli): one builds it, the others wait and open
// the finished file; nobody sees or leaves a half-made database.
#include "database_test_support.h"

#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <memory>
#include <vector>

namespace {
const QString motsGestionDB = " dans la fonction GestionDB du Module modGestionDB (ligne ";

// Rounds of each race: 20 in the suite; STRIVON_RACE_ROUNDS=200 for a longer run.
int rounds() {
    const int fromEnvironment = qEnvironmentVariableIntValue("STRIVON_RACE_ROUNDS");
    return fromEnvironment > 0 ? fromEnvironment : 20;
}

class CreationRaceTest : public DatabaseTest {
protected:
    struct Outcome {
        int exitCode;
        QString out;
        QString err;
    };

    // Starts `openers` strivon-cli with those arguments at the same time in a
    // data folder of its own; returns when all have ended.
    std::vector<Outcome> race(const QString& dataHome, const QStringList& arguments, int openers) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", dataHome);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < openers; ++i) {
            auto& p = processes.emplace_back(std::make_unique<QProcess>());
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(STRIVON_BINARY_DIR "/cli/strivon-cli"), arguments);
        }
        std::vector<Outcome> outcomes;
        for (auto& p : processes) {
            EXPECT_TRUE(p->waitForFinished(60000));
            outcomes.push_back({p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                                QString::fromUtf8(p->readAllStandardOutput()),
                                QString::fromUtf8(p->readAllStandardError())});
        }
        return outcomes;
    }

    // Runs the races on the database of that name, from a legacy file when
    // one is given: `list` when the database exists (every opener must print
    // the same list of `performances` lines), `store` of a one-track file
    // when it is new (each stores it or finds it stored). Every opener must
    // succeed, and the folder must then hold the complete file and nothing
    // half-made.
    void runRaces(const QString& name, const QString& legacyFixture, int performances) {
        const QStringList arguments =
            legacyFixture.isEmpty()
                ? QStringList{"store", "--db", name, "--sport", "Vélo", "--lieu", "Lyon",
                              "--format", "gpx", STRIVON_TEST_FIXTURES "/trackfiles/heartrate.gpx"}
                : QStringList{"list", "--db", name};
        const QString base = NomBase(name);
        int broken = 0;
        for (int round = 0; round < rounds() && broken < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const QString dataHome = file("r" + QString::number(round));
            const QString dataFolder = dataHome + "/strivon";
            ASSERT_TRUE(QDir().mkpath(dataFolder));
            QStringList expectedFiles{base + ".db"};
            if (!legacyFixture.isEmpty()) {
                ASSERT_TRUE(QFile::copy(STRIVON_TEST_FIXTURES "/database/" + legacyFixture,
                                        dataFolder + '/' + base + ".mdb"));
                expectedFiles << base + ".mdb";
            }
            bool ok = true;
            const std::vector<Outcome> outcomes = race(dataHome, arguments, 3);
            for (const Outcome& o : outcomes) {
                EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
                EXPECT_EQ(o.err, "");
                ok = ok && o.exitCode == 0 && o.err.isEmpty();
                if (!legacyFixture.isEmpty()) {
                    EXPECT_EQ(o.out.count('\n'), performances);
                    EXPECT_EQ(o.out, outcomes[0].out);
                    ok = ok && o.out.count('\n') == performances && o.out == outcomes[0].out;
                }
            }
            const QStringList left = QDir(dataFolder).entryList(QDir::Files, QDir::Name);
            EXPECT_EQ(left, expectedFiles);
            ok = ok && left == expectedFiles;
            try {
                const DatabasePtr db = Database::open(dataFolder + '/' + base + ".db");
                EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM VERSION").toInt(), 1);
                EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STRIVON").toInt(), performances);
            } catch (const RuntimeError& e) {
                ADD_FAILURE() << "the database left behind does not open: "
                              << e.description.toStdString();
                ok = false;
            }
            broken += ok ? 0 : 1;
        }
    }
};

TEST_F(CreationRaceTest, OpenersOfANewDatabaseAllGetTheSameCompleteFile) {
    runRaces("Velo", {}, 1);
}

TEST_F(CreationRaceTest, OpenersOfALegacyDatabaseAllGetTheSameCompleteCopy) {
    runRaces("Base", "Strivon.mdb", 3);
}

TEST_F(CreationRaceTest, AnOpenerThatWaitsTooLongIsToldWhyAndLeavesNothing) {
    QLockFile other(file("Strivon.db.verrou"));
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_FALSE(GestionDB("Base", folder(), messages, progress, 300));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    EXPECT_EQ(messages.last().text,
              "ERR-004.001 (5) La base de données Strivon est en cours de création par un autre "
              "programme ; réessayez plus tard" +
                  motsGestionDB + "15)");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Strivon.db.verrou"});

    // Once the other program is done, the database opens.
    other.unlock();
    messages.clear();
    EXPECT_TRUE(GestionDB("Base", folder(), messages, progress, 300));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Strivon.db"});
}

TEST_F(CreationRaceTest, AFileFinishedByAnotherProgramWhileWaitingIsOpenedAsItIs) {
    // The other program's finished file, with a row of its own.
    ASSERT_TRUE(QDir().mkpath(file("ailleurs")));
    {
        const DatabasePtr made = GestionDB("Base", file("ailleurs"), messages, progress);
        ASSERT_TRUE(made);
        made->execute("INSERT INTO SPORT(P_SPORT) VALUES('Aviron')");
    }
    QLockFile other(file("Strivon.db.verrou"));
    ASSERT_TRUE(other.tryLock(0));
    // It puts its file in place and releases the name while this one waits.
    QTimer::singleShot(200, [&] {
        QFile::rename(file("ailleurs/Strivon.db"), file("Strivon.db"));
        other.unlock();
    });
    const DatabasePtr db = GestionDB("Base", folder(), messages, progress, 10000);
    ASSERT_TRUE(db) << messages.texts().toStdString();
    EXPECT_EQ(rowsOf(*db, "SELECT P_SPORT FROM SPORT"), QList<QStringList>{{"Aviron"}});
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Strivon.db"});
}
TEST_F(CreationRaceTest, WhatAKilledProgramLeftHalfMadeIsCleared) {
    for (const char* leftover :
         {"Strivon.db.creation-4242-1x2y", "Strivon.db.creation-4242-1x2y-journal",
          "Strivon.db.migration-77-zz"}) {
        QFile f(file(leftover));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(openBase());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Strivon.db"});
}
} // namespace
