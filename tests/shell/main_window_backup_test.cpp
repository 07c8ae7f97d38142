// The main window and the copies of its bases: the day's copy when a base is
// opened, and a damaged base at start-up offered its newest sound copy.
#include "common/data_folder.h"
#include "common/messages_recorder.h"
#include "common/progress.h"
#include "database/backups.h"
#include "database/database.h"
#include "database/gestion_db.h"
#include "database/integrity.h"
#include "memory_store.h"
#include "shell/main_window.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
QString copieDuJourFenetre() {
    return DossierSauvegardes(DossierDonnees()) + "/Strivon-" +
           QDate::currentDate().toString(Qt::ISODate) + ".db";
}

TEST(MainWindowSauvegardes, TheOpenedBaseIsCopiedOnceADay) {
    QDir(DossierSauvegardes(DossierDonnees())).removeRecursively();
    MemoryStore store;
    MessagesRecorder messages;
    {
        frmMain w(store, messages);
        w.AttendVerificationBase(); // the pages are read, then the copy made, in a thread
        EXPECT_TRUE(QFile::exists(copieDuJourFenetre()));
    }
    frmMain again(store, messages);
    again.AttendVerificationBase();
    EXPECT_EQ(ListeSauvegardes(DossierDonnees(), "Base").size(), 1);
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

TEST(MainWindowSauvegardes, ADamagedBaseAtStartIsReplacedByItsNewestSoundCopyWhenAsked) {
    const QString base = CheminBase(DossierDonnees(), "Base");
    QFile::remove(base);
    QDir(DossierSauvegardes(DossierDonnees())).removeRecursively();
    {
        MessagesRecorder silence;
        NullProgress progress;
        const DatabasePtr db = GestionDB("Base", DossierDonnees(), silence, progress);
        ASSERT_TRUE(db);
        for (int i = 0; i < 60; ++i)
            db->execute("INSERT INTO STRIVON(K_DATE_PERF,K_GPS) VALUES('2024-01-01 10:00:00',?)",
                        {QString(3000, 'x')});
        SauvegardeBase(*db, "Base", DossierDonnees(), QDate(2026, 12, 13));
    }
    {
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(2 * 4096);
        f.write(QByteArray(4096, '\xA5'));
    }
    MemoryStore store;
    MessagesRecorder messages;
    messages.setDefaultAnswer(true);
    frmMain w(store, messages);
    // The window opens the base on its structure; its pages, read in a
    // thread, prove it damaged: closed, reported, and its copy offered.
    w.AttendVerificationBase();
    ASSERT_GE(messages.count(), 3) << messages.texts().toStdString();
    EXPECT_EQ(messages.entries()[0].icon, Messages::Icon::Critical);
    EXPECT_TRUE(messages.entries()[0].text.startsWith("La base « Base » est endommagée : "));
    EXPECT_TRUE(messages.entries()[1].question);
    EXPECT_TRUE(messages.entries()[2].text.startsWith("La base « Base » a été restaurée (60 performances)."));
    EXPECT_TRUE(VerifieFichierBase(base).utilisable());
    EXPECT_EQ(QDir(DossierDonnees()).entryList({"Strivon.db.endommagee-*"}).size(), 1);
    ASSERT_TRUE(w.Db());
    EXPECT_EQ(w.Db()->scalar("SELECT COUNT(*) FROM STRIVON").toInt(), 60);
}
} // namespace
