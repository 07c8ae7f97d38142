// "Sauvegarder la base…" and "Restaurer une sauvegarde…" of the Options
// dialog, and the list of copies to choose from.
#include "common/messages_recorder.h"
#include "controls/gx_button.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "database/backups.h"
#include "database/database.h"
#include "database/gestion_db.h"
#include "database/integrity.h"
#include "shell/frm_options.h"
#include "shell/frm_sauvegardes.h"
#include "shell/restauration_base.h"

#include "common/progress.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Fixture for the backup tests: a temporary folder holding the database "Base" with two rows, a
// combo listing Base and Velo with Base shown, and a recorder that collects each message shown and
// gives back the answers queued with answerNext.
class OptionsSauvegardeTest : public ::testing::Test {
protected:
    // Runs before each test body; the ASSERT_TRUE below ends SetUp on failure, and gtest then
    // skips the test body.
    void SetUp() override {
        // The list uses the semicolon-terminated form that CboToString gives back in the other
        // tests.
        cbo.StringToCbo("Base;Velo;");
        cbo.setText("Base");
        NullProgress progress;
        // GestionDB opens or creates the database named "Base" inside the temporary folder; a null
        // pointer means it failed.
        DatabasePtr db = GestionDB("Base", dir.path(), messages, progress);
        ASSERT_TRUE(db);
        // Two rows, so the first copy's messages report "2 performances".
        ajoute(*db, 2);
    }
    // Inserts n rows with the same fixed date; the tests use it to make the live base and its
    // copies hold different counts.
    static void ajoute(Database& db, int n) {
        for (int i = 0; i < n; ++i)
            db.execute("INSERT INTO STRIVON(K_DATE_PERF) VALUES('2024-05-01 08:00:00')");
    }
    // The file the tests check for the base named "Base"; it is read directly, not through the
    // combo.
    QString base() const { return dir.filePath("Strivon.db"); }
    // Today's date in the default locale's short format, the form used by both the copy list and
    // the restore confirmation text.
    QString aujourdhui() const {
        return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    }

    QTemporaryDir dir;
    MessagesRecorder messages;
    GxCombo cbo;
};

// rect() is in the frame's own coordinates and the buttons' geometry() is in their parent's, which
// is that frame, so the two can be compared.
TEST_F(OptionsSauvegardeTest, ButtonsSitInTheDatabaseFrame) {
    frmOptions f(OptionsCopies{}, &cbo, dir.path(), messages);
    EXPECT_EQ(f.cmdSauvegarderBDD->Caption(), "Sauvegarder la base…");
    EXPECT_EQ(f.cmdRestaurerBDD->Caption(), "Restaurer une sauvegarde…");
    auto* cadre = qobject_cast<GxFrame*>(f.cmdRestaurerBDD->parentWidget());
    ASSERT_TRUE(cadre);
    EXPECT_EQ(cadre->Caption(), "Gestion base de données");
    EXPECT_TRUE(cadre->rect().contains(f.cmdRestaurerBDD->geometry()));
    EXPECT_TRUE(cadre->rect().contains(f.cmdSauvegarderBDD->geometry()));
    EXPECT_FALSE(f.cmdSauvegarderBDD->geometry().intersects(f.cmdAjoutBDD->geometry()));
}

TEST_F(OptionsSauvegardeTest, SaveThenRestoreThroughTheDialog) {
    frmOptions f(OptionsCopies{}, &cbo, dir.path(), messages);
    QSignalSpy change(&cbo, &GxCombo::Change);
    // The click runs the whole save before returning, so the message and the file are there on the
    // next line.
    emit f.cmdSauvegarderBDD->Click();
    // Expected copy path: the backups folder, then Strivon-, today's ISO date (for example
    // 2024-05-01) and .db.
    const QString copie = DossierSauvegardes(dir.path()) + "/Strivon-" +
                          QDate::currentDate().toString(Qt::ISODate) + ".db";
    // Exactly one message; on failure every recorded text is printed.
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().icon, Messages::Icon::Information);
    EXPECT_EQ(messages.last().text,
              "La base « Base » a été sauvegardée (2 performances) :\n" + copie);
    // The temporary handle closes at the end of the statement, leaving the base at 7 rows while
    // the copy keeps 2.
    ajoute(*Database::open(base()), 5);

    // The list offers the copies, newest first, with their dates and rows.
    {
        frmSauvegardes d("Base", dir.path(), 2);
        // Only one copy exists yet, so the list holds just that path.
        ASSERT_EQ(d.Chemins, QStringList{copie});
        EXPECT_EQ(d.cboSauvegardes->Text(), aujourdhui() + " : 2 performances");
        // Clicking Restaurer stores the selected entry's path in Choix.
        emit d.cmdRestaurer->Click();
        EXPECT_EQ(d.Choix, copie);
    }

    QString demandee;
    // The chooser is replaced so no list window opens; it records which base name it was asked
    // about and returns the copy.
    f.ChoixSauvegarde = [&](const QString& nom) {
        demandee = nom;
        return copie;
    };
    messages.clear();
    // The first confirmation is answered no: nothing is replaced, the base keeps 7 rows and the
    // combo emits no Change.
    messages.answerNext(false);
    EXPECT_FALSE(f.RestaurerBDD());
    EXPECT_EQ(demandee, "Base");
    EXPECT_EQ(messages.last().text,
              "La base « Base » va être remplacée par " + aujourdhui() +
                  " : 2 performances.\nElle sera d'abord sauvegardée. Voulez-vous continuer ?");
    EXPECT_EQ(VerifieFichierBase(base()).performances, 7);
    EXPECT_EQ(change.count(), 0);

    // Answered yes this time: the base goes back to 2 rows and the combo raises Change once.
    messages.answerNext(true);
    emit f.cmdRestaurerBDD->Click();
    EXPECT_EQ(VerifieFichierBase(base()).performances, 2);
    EXPECT_EQ(change.count(), 1); // the window opens the base again
    // The copy of the replaced base takes the -2 suffix because today's plain name is already used
    // by the first save.
    const QString avant = DossierSauvegardes(dir.path()) + "/Strivon-" +
                          QDate::currentDate().toString(Qt::ISODate) + "-2.db";
    EXPECT_EQ(messages.last().text, "La base « Base » a été restaurée (2 performances).\nLa base "
                                    "remplacée a été sauvegardée : " +
                                        avant);
    EXPECT_EQ(VerifieFichierBase(avant).performances, 7);
}

// A valid SQLite file without the STRIVON table must be refused before any question is asked.
TEST_F(OptionsSauvegardeTest, RestoreRefusesAFileOfAnotherProgram) {
    frmOptions f(OptionsCopies{}, &cbo, dir.path(), messages);
    const QString autre = dir.filePath("autre.sqlite");
    Database::open(autre, true)->execute("CREATE TABLE CLIENTS(NOM TEXT)");
    f.ChoixSauvegarde = [&](const QString&) { return autre; };
    QSignalSpy change(&cbo, &GxCombo::Change);
    // One warning only, no confirmation, no Change, and the base keeps its 2 rows.
    EXPECT_FALSE(f.RestaurerBDD());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_EQ(messages.last().text,
              "ERR-004.010 (26) Le fichier « " + autre +
                  " » n'est pas une base de Strivon 300 utilisable : ce n'est pas une base de "
                  "Strivon 300 (no such table: STRIVON) dans la fonction RestaureBase du Module "
                  "modSauvegardes (ligne 10)");
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(VerifieFichierBase(base()).performances, 2);
}

TEST_F(OptionsSauvegardeTest, DamagedBaseAtOpenOffersItsNewestSoundCopy) {
    {
        const DatabasePtr db = Database::open(base());
        // 2 rows from SetUp plus 200 gives the 202 counted in the copy.
        ajoute(*db, 200);
        // Long K_GPS values grow the file well past the block overwritten below (202 rows × 3000
        // characters).
        db->execute("UPDATE STRIVON SET K_GPS=?", {QString(3000, 'x')});
        // Copy dated 13/12/2026, taken while the base is still sound.
        SauvegardeBase(*db, "Base", dir.path(), QDate(2026, 12, 13));
    }
    {
        QFile f(base());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites 4096 bytes starting at offset 8192; the scope closes the file before the
        // check.
        f.seek(2 * 4096);
        f.write(QByteArray(4096, '\xA5'));
    }
    messages.clear();
    messages.answerNext(true);
    // Returns true once the damaged base has been replaced by its copy.
    EXPECT_TRUE(ProposeRestauration("Base", dir.path(), messages));
    // Two messages: the yes/no question and the result.
    ASSERT_EQ(messages.count(), 2) << messages.texts().toStdString();
    EXPECT_EQ(messages.entries()[0].text,
              "Voulez-vous remplacer la base « Base » par sa sauvegarde du 13/12/2026 (202 "
              "performances) ?\nLa base endommagée sera gardée à part, renommée.");
    // The kept file's name ends after ".endommagee-" with a part that is not checked here.
    EXPECT_TRUE(messages.last().text.startsWith(
        "La base « Base » a été restaurée (202 performances).\nLa base endommagée est gardée sous "
        "le nom " +
        base() + ".endommagee-"));
    EXPECT_TRUE(VerifieFichierBase(base()).utilisable());
    // A sound base is not offered anything.
    messages.clear();
    // Called again on the restored base: returns false and shows nothing.
    EXPECT_FALSE(ProposeRestauration("Base", dir.path(), messages));
    EXPECT_TRUE(messages.empty());
}
} // namespace

namespace {
// The list of copies for a look by eye (STRIVON_SHOTS=folder).
TEST_F(OptionsSauvegardeTest, PictureWhenAsked) {
    // Runs only when STRIVON_SHOTS names a folder; the picture is written there.
    const QString dossierImages = qEnvironmentVariable("STRIVON_SHOTS");
    if (dossierImages.isEmpty())
        GTEST_SKIP();
    {
        const DatabasePtr db = Database::open(base());
        SauvegardeBase(*db, "Base", dir.path(), QDate(2026, 12, 13));
        // Two copies on consecutive days, so the list shows two entries.
        SauvegardeBase(*db, "Base", dir.path(), QDate(2026, 12, 14));
    }
    frmSauvegardes d("Base", dir.path(), 2);
    d.show();
    d.grab().save(dossierImages + "/frm_sauvegardes.png");
}
} // namespace
