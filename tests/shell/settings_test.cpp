#include "common/messages_recorder.h"
#include "common/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// gtest builds a new fixture for each test, so each gets its own temporary folder, removed at its
// end, and an empty MessagesRecorder; the "strivon" subfolder is not made here.
struct SettingsFile : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/strivon/strivon.conf"; }
    // The folder is made first because the file cannot be opened in a missing folder; an ASSERT
    // failure here only leaves this helper, so the test goes on.
    void writeFile(const QByteArray& content) {
        QDir().mkpath(dir.path() + "/strivon");
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Gives an empty text when the file cannot be opened, so the contains() checks then fail
    // rather than crash.
    QString fileText() {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    MessagesRecorder messages;
};
} // namespace

TEST_F(SettingsFile, FirstStartGivesTheDefaults) {
    // No file exists yet at this path, so every value comes from ChargerReglages' defaults.
    IniSettingsStore store(messages, path());
    const Reglages r = ChargerReglages(store);
    EXPECT_EQ(r.WindowsTop, 0);
    EXPECT_EQ(r.WindowsLeft, 0);
    EXPECT_EQ(r.DimLogiciel, 1);
    EXPECT_EQ(r.WindowState, 0);
    EXPECT_EQ(r.BDDSel, "Base");
    EXPECT_EQ(r.strBDD, "Base");
    EXPECT_EQ(r.ButtonStyle, 1);
    EXPECT_EQ(r.ButtonForm, 1);
    EXPECT_EQ(r.TrajetMap, 1);
    EXPECT_EQ(r.TrajetCol, 1);
    EXPECT_EQ(r.FixAltitude, 0);
    EXPECT_FALSE(r.IconeStart || r.IconeAltMax || r.IconeAltMin || r.TrajetEchelle ||
                 r.GrilleType || r.GrillePedalage || r.GrilleCardio || r.UniteNautique ||
                 r.Forcage500);
    EXPECT_TRUE(r.PortStrivon.isEmpty());
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(QFile::exists(path())) << "reading never creates the store";
}

TEST_F(SettingsFile, SavedAsTextsAndReadBack) {
    IniSettingsStore store(messages, path());
    Reglages r;
    r.CheminImport = "/home/moi/traces";
    r.RequeteOrder = "3 DESC, 2 ASC";
    r.DimLogiciel = 3;
    r.WindowState = 2;
    r.ChainePreformatage = "Sport;Date AAAAMMJJ;";
    r.WindowsTop = 1500;
    r.WindowsLeft = 300;
    r.IconeStart = true;
    r.TrajetMap = 4;
    r.TrajetCol = 9;
    r.BDDSel = "Velo";
    r.strBDD = "Base;Velo;";
    r.UniteNautique = true;
    r.ButtonStyle = 3;
    r.ButtonForm = 2;
    r.FixAltitude = 2500;
    r.Forcage500 = true;
    r.PortStrivon = "/dev/pts/3";
    // The save returns true only when it also shows no message.
    ASSERT_TRUE(SauverReglages(store, r));
    EXPECT_TRUE(messages.empty());

    const QString text = fileText();
    // Booleans are written as True and False, and a field left at its default, such as
    // IconeAltMax, is written too.
    EXPECT_TRUE(text.contains("IconeStart=True")) << text.toStdString();
    EXPECT_TRUE(text.contains("IconeAltMax=False"));
    EXPECT_TRUE(text.contains("DimLogiciel=3"));

    const Reglages back = ChargerReglages(store);
    EXPECT_EQ(back.CheminImport, r.CheminImport);
    EXPECT_EQ(back.RequeteOrder, r.RequeteOrder);
    EXPECT_EQ(back.DimLogiciel, 3);
    EXPECT_EQ(back.WindowState, 2);
    EXPECT_EQ(back.ChainePreformatage, r.ChainePreformatage);
    EXPECT_EQ(back.WindowsTop, 1500);
    EXPECT_EQ(back.WindowsLeft, 300);
    EXPECT_TRUE(back.IconeStart);
    EXPECT_FALSE(back.IconeAltMax);
    EXPECT_EQ(back.TrajetMap, 4);
    EXPECT_EQ(back.TrajetCol, 9);
    EXPECT_EQ(back.BDDSel, "Velo");
    EXPECT_EQ(back.strBDD, "Base;Velo;");
    EXPECT_TRUE(back.UniteNautique);
    EXPECT_EQ(back.ButtonStyle, 3);
    EXPECT_EQ(back.ButtonForm, 2);
    EXPECT_EQ(back.FixAltitude, 2500);
    EXPECT_TRUE(back.Forcage500);
    EXPECT_EQ(back.PortStrivon, "/dev/pts/3");
}

TEST_F(SettingsFile, QuirksAndGarbageReadAsDefaults) {
    writeFile("[General]\n"
              "WindowState=1\n"
              "TrajetMap=0\n"
              "BDDSel=\n"
              "DimLogiciel=abc\n"
              "ButtonStyle=99999999999\n"
              "TrajetCol=12\n"
              "WindowsTop=n'importe\n"
              "IconeStart=oui\n"
              "FixAltitude=-3\n"
              "GrilleType=True\n");
    IniSettingsStore store(messages, path());
    const Reglages r = ChargerReglages(store);
    // The bad values fall back in these ways: TrajetMap 0 and TrajetCol 12 give 1, an empty BDDSel
    // gives "Base", "abc" and a number too large for an int give DimLogiciel and ButtonStyle 1,
    // "oui" reads as false, while FixAltitude -3 is kept as it is.
    EXPECT_EQ(r.WindowState, 0) << "minimized starts normal";
    EXPECT_EQ(r.TrajetMap, 1);
    EXPECT_EQ(r.BDDSel, "Base");
    EXPECT_EQ(r.DimLogiciel, 1);
    EXPECT_EQ(r.ButtonStyle, 1);
    EXPECT_EQ(r.TrajetCol, 1);
    EXPECT_EQ(r.WindowsTop, 0);
    EXPECT_FALSE(r.IconeStart);
    EXPECT_EQ(r.FixAltitude, -3);
    EXPECT_TRUE(r.GrilleType);

    // The same store reads the file again after it is overwritten, so content with no valid
    // section still gives the defaults.
    writeFile("\x01\x02garbage without section = = =\n[[[");
    const Reglages g = ChargerReglages(store);
    EXPECT_EQ(g.DimLogiciel, 1);
    EXPECT_EQ(g.BDDSel, "Base");
}

TEST_F(SettingsFile, WindowStateOtherThanNormalOrMaximizedIsSavedAsZero) {
    IniSettingsStore store(messages, path());
    Reglages r;
    r.WindowState = -1;
    // A WindowState of -1 is written as 0.
    SauverReglages(store, r);
    EXPECT_TRUE(fileText().contains("WindowState=0"));
}

TEST_F(SettingsFile, FailingWritesShowTwoMessagesPerKeyAndTheSaveGoesOn) {
    // The store's folder cannot be made: a plain file stands where it should be.
    QFile blocker(dir.path() + "/strivon");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniSettingsStore store(messages, path());
    // Every one of the 33 keys is still tried: each gives a message for the key's folder and one
    // naming the key, so 66 in all, and the last one names DossierMNT, the last key.
    EXPECT_FALSE(SauverReglages(store, Reglages()));
    ASSERT_EQ(messages.count(), 2 * 33);
    EXPECT_EQ(messages.entries()[0].text,
              "Erreur de mise à jour de la base de registre (-2147483646\\Software\\strivon)");
    EXPECT_EQ(messages.entries()[0].title, "RegCreateNewKey");
    EXPECT_EQ(messages.entries()[0].icon, Messages::Icon::Critical);
    EXPECT_EQ(messages.entries()[1].text, "Erreur de mise à jour de la base de registre "
                                          "(-2147483646\\Software\\strivon\\CheminImport)");
    EXPECT_EQ(messages.entries()[1].title, "RaDur.J_RegSubSetKeyValue");
    EXPECT_TRUE(messages.entries().back().text.endsWith("\\DossierMNT)"));
}
