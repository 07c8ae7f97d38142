// The main window end to end: the database opened at start-up, the port
// label, and "Recevoir" against the watch simulator on a pseudo-terminal.
#include "common/data_folder.h"
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/pause.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_label.h"
#include "shell/main_window.h"
#include "memory_store.h"
#include "support/qt_print.h"
#include "support/watch_simulator_process.h"

#include <QFile>
#include "browser/gx_grid.h"
#include <gtest/gtest.h>

namespace {

QStringList rowTexts(GxGrid* list, int column) {
    QStringList texts;
    for (int i = 1; i <= list->NombreLigne(); ++i)
        texts << list->Rows(i).Texte(column);
    return texts;
}

struct MainWindowReceive : ::testing::Test {
    void SetUp() override { setPauseScale(0.5); }
    void TearDown() override { setPauseScale(1.0); }
    MemoryStore store;
    MessagesRecorder messages;
};
} // namespace

TEST_F(MainWindowReceive, StartUpOpensTheSelectedDatabase) {
    store.values["BDDSel"] = "Velo";
    store.values["strBDD"] = "Base;Velo;";
    QFile::remove(CheminDonnees("StrivonVelo.db"));
    frmMain w(store, messages);
    EXPECT_TRUE(w.Db() != nullptr) << messages.texts().toStdString();
    EXPECT_TRUE(QFile::exists(CheminDonnees("StrivonVelo.db")));
}

TEST_F(MainWindowReceive, PortSettingIsShownInBlue) {
    store.values["PortStrivon"] = "/dev/pts/77";
    frmMain w(store, messages);
    EXPECT_EQ(w.lblPort->Caption(), "Port : /dev/pts/77");
    EXPECT_EQ(w.lblPort->ForeColor(), qRgb(0, 0, 255));
}

TEST_F(MainWindowReceive, RecevoirFillsTheGpsListAndAFailureLeavesItAlone) {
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
    EXPECT_EQ(rowTexts(w.GxGridGPS, 1), dates);
    EXPECT_EQ(rowTexts(w.GxGridGPS, 0), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(w.cmdOuvrir->isEnabled()) << "the busy state is off again";

    // Selecting a row shows that performance.
    w.GxGridGPS->setRowSel(2);
    EXPECT_EQ(w.PerfCourante.DatePerf, w.tabPerf[1].DatePerf);
    EXPECT_FALSE(w.PerfDepuisListe);
    sim.stop();

    // A watch that never answers: the list and tabPerf stay as they were.
    WatchSimulatorProcess silent({"--model", "500", "--fault", "silent"});
    w.reglages().PortStrivon = silent.port();
    w.cmdRecevoir_Click();
    EXPECT_EQ(w.tabPerf.size(), 3u);
    EXPECT_EQ(w.GxGridGPS->NombreLigne(), 3);
    EXPECT_EQ(rowTexts(w.GxGridGPS, 1), dates);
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
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(w.GxGridGPS->Rows(i).Texte(1),
                  QStringLiteral("%1").arg(w.tabWPMontre.value(5, i), 3, 10, QLatin1Char('0')));
}

TEST_F(MainWindowReceive, ALaterPartThatFailsListsWhatCameAndSaysWhatIsMissing) {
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
