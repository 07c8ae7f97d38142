// The main window end to end: the database opened at start-up, the port
// label, and "Recevoir" against the watch simulator on a pseudo-terminal.
#include "common/data_folder.h"
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/pause.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_label.h"
#include "controls/souris.h"
#include "memory_store.h"
#include "shell/main_window.h"
#include "support/qt_print.h"
#include "support/watch_simulator_process.h"

#include "browser/gx_grid.h"
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Rows are numbered from 1 to NombreLigne(), so an empty grid gives an empty list.
QStringList rowTexts(GxGrid* list, int column) {
    QStringList texts;
    for (int i = 1; i <= list->NombreLigne(); ++i)
        texts << list->Rows(i).Texte(column);
    return texts;
}

// The pauses run at half speed during each test and are set back to 1.0 afterwards, so later tests
// in the same process keep the normal pace; store and messages start empty for each test.
struct MainWindowReceive : ::testing::Test {
    void SetUp() override { setPauseScale(0.5); }
    void TearDown() override { setPauseScale(1.0); }
    MemoryStore store;
    MessagesRecorder messages;
};
} // namespace

// The file is removed first so that finding it afterwards shows that start-up made it; the
// selected "Velo" gives the name StrivonVelo.db.
TEST_F(MainWindowReceive, StartUpOpensTheSelectedDatabase) {
    store.values["BDDSel"] = "Velo";
    store.values["strBDD"] = "Base;Velo;";
    QFile::remove(CheminDonnees("StrivonVelo.db"));
    frmMain w(store, messages);
    EXPECT_TRUE(w.Db() != nullptr) << messages.texts().toStdString();
    EXPECT_TRUE(QFile::exists(CheminDonnees("StrivonVelo.db")));
}

// The stored port appears after "Port : " in pure blue.
TEST_F(MainWindowReceive, PortSettingIsShownInBlue) {
    store.values["PortStrivon"] = "/dev/pts/77";
    frmMain w(store, messages);
    EXPECT_EQ(w.lblPort->Caption(), "Port : /dev/pts/77");
    EXPECT_EQ(w.lblPort->ForeColor(), qRgb(0, 0, 255));
}

TEST_F(MainWindowReceive, RecevoirFillsTheGpsListAndAFailureLeavesItAlone) {
    // Seed 7 with 3 performances of 40 points; these options are appended after the model options.
    const QStringList data{"--seed", "7", "--performances", "3", "--points", "40"};
    WatchSimulatorProcess sim(QStringList{"--model", "500"} + data);
    store.values["PortStrivon"] = sim.port();
    frmMain w(store, messages);
    w.cmdRecevoir_Click();
    ASSERT_TRUE(messages.empty()) << messages.texts().toStdString();
    ASSERT_EQ(w.tabPerf.size(), 3u);
    EXPECT_EQ(w.GxGridGPS->Columns(1).Caption, "Performances");
    QStringList dates;
    for (const Performance& p : w.tabPerf)
        dates << DateStockage(p.DatePerf);
    // Column 1 holds each date in its stored form, in the order of tabPerf.
    EXPECT_EQ(rowTexts(w.GxGridGPS, 1), dates);
    EXPECT_EQ(rowTexts(w.GxGridGPS, 0), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(w.cmdOuvrir->isEnabled()) << "the busy state is off again";

    // Selecting a row shows that performance.
    w.GxGridGPS->setRowSel(2);
    // Grid rows start at 1 while tabPerf starts at 0, so row 2 is tabPerf[1].
    EXPECT_EQ(w.PerfCourante.DatePerf, w.tabPerf[1].DatePerf);
    EXPECT_FALSE(w.PerfDepuisListe);
    // The first simulator is stopped before the silent one is started.
    sim.stop();

    // A watch that never answers: the list and tabPerf stay as they were.
    WatchSimulatorProcess silent({"--model", "500", "--fault", "silent"});
    // The port is changed in the window's own settings, not in the store, so the second receive
    // uses the silent simulator.
    w.reglages().PortStrivon = silent.port();
    w.cmdRecevoir_Click();
    EXPECT_EQ(w.tabPerf.size(), 3u);
    EXPECT_EQ(w.GxGridGPS->NombreLigne(), 3);
    EXPECT_EQ(rowTexts(w.GxGridGPS, 1), dates);
}

// A watch that answers nothing: once the identification has waited in vain
// and the request brought nothing, the user is told what to check, with the
// window already as it was (panel closed, commands enabled, port closed).
TEST_F(MainWindowReceive, ASilentWatchGetsAnAnswerWithTheWindowAsBefore) {
    struct Etat {
        QString texte;
        Messages::Icon icone;
        bool panneauVisible;
        bool boutonsActifs;
    };
    // Records the window's state at the moment each message is shown, then also records the
    // message as usual so that texts() and count() still work.
    struct Temoin : MessagesRecorder {
        std::function<Etat(const QString&, Icon)> etat;
        std::vector<Etat> vus;
        void show(Icon icon, const QString& text, const QString& title) override {
            MessagesRecorder::show(icon, text, title);
            vus.push_back(etat(text, icon));
        }
    } temoin;
    WatchSimulatorProcess silent({"--model", "300", "--fault", "silent"});
    store.values["PortStrivon"] = silent.port();
    frmMain w(store, temoin);
    // Set once w exists because it reads w's controls.
    temoin.etat = [&w](const QString& texte, Messages::Icon icone) {
        return Etat{texte, icone, w.GxAttente1->isVisible(),
                    w.cmdOuvrir->isEnabled() && w.cmdRecevoir->isEnabled()};
    };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A real mouse click on the button, rather than a direct call to cmdRecevoir_Click.
    clique(w.cmdRecevoir, w.cmdRecevoir->rect().center());

    ASSERT_EQ(temoin.vus.size(), 1u) << temoin.texts().toStdString();
    EXPECT_EQ(temoin.vus[0].texte, "La montre ne répond pas : vérifiez qu'elle est allumée, "
                                   "branchée et en mode transfert, puis réessayez.");
    EXPECT_EQ(temoin.vus[0].icone, Messages::Icon::Warning);
    EXPECT_FALSE(temoin.vus[0].panneauVisible);
    EXPECT_TRUE(temoin.vus[0].boutonsActifs);
    EXPECT_EQ(w.GxGridGPS->NombreLigne(), 0);
    // The identification at 4800 baud, then the 300's request: nothing more.
    const auto frames = WatchSimulatorProcess::frames(silent.stop());
    // Exactly two frames, both at 4800 baud, are expected, so nothing was sent after the request.
    EXPECT_EQ(frames, (std::vector<std::vector<int>>{{4800, 2, 0, 1, 133, 132},
                                                     {4800, 2, 0, 1, 128, 129}}));
}

TEST_F(MainWindowReceive, WaypointTransferIsListedAsWayPoints) {
    WatchSimulatorProcess sim({"--model", "300", "--seed", "3", "--waypoints", "4"});
    store.values["PortStrivon"] = sim.port();
    frmMain w(store, messages);
    w.chkRecevoirWayPoints->setValue(true);
    w.cmdRecevoir_Click();
    ASSERT_TRUE(messages.empty()) << messages.texts().toStdString();
    ASSERT_EQ(w.tabWPMontre.rows(), 4);
    EXPECT_EQ(w.GxGridGPS->Columns(1).Caption, "WayPoints");
    ASSERT_EQ(w.GxGridGPS->NombreLigne(), 4);
    // Column 1 shows row i's value at index 5 of tabWPMontre padded to three digits, so 7 would
    // read "007".
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(w.GxGridGPS->Rows(i).Texte(1),
                  QStringLiteral("%1").arg(w.tabWPMontre.value(5, i), 3, 10, QLatin1Char('0')));
}

TEST_F(MainWindowReceive, ALaterPartThatFailsListsWhatCameAndSaysWhatIsMissing) {
    // With the second transfer cut, the expectations are that the 126 performances already
    // received stay listed and that one message names the missing one with the counts.
    WatchSimulatorProcess sim({"--model", "500", "--performances", "127", "--points", "1",
                               "--fault-transfer", "2", "--fault", "cut", "--fault-at", "0"});
    store.values["PortStrivon"] = sim.port();
    frmMain w(store, messages);
    w.cmdRecevoir_Click();
    ASSERT_EQ(messages.count(), 1) << messages.texts().toStdString();
    EXPECT_EQ(messages.last().text,
              "Réception incomplète : la performance 127 n'a pas été reçue (126 reçues sur 127).");
    EXPECT_EQ(w.tabPerf.size(), 126u);
    EXPECT_EQ(w.GxGridGPS->NombreLigne(), 126);
    EXPECT_EQ(w.GxGridGPS->Columns(1).Caption, "Performances");
}
