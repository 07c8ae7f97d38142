#include "common/messages_recorder.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A store in memory that records the order of writes.
struct MemoryStore : SettingsStore {
    QMap<QString, QVariant> values;
    QStringList writes;
    QVariant read(const QString& name) override { return values.value(name, QString()); }
    bool write(const QString& name, const QVariant& value) override {
        writes << name;
        values[name] = value.typeId() == QMetaType::Bool
                           ? QVariant(value.toBool())
                           : QVariant(value.toString());
        return true;
    }
};
} // namespace

TEST(MainWindow, CaptionBarAndStatusPanels) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    EXPECT_EQ(w.windowTitle(), "Strivon 300 V1.0.15");
    QStringList captions;
    for (QPushButton* b : {w.cmdOuvrir, w.cmdEnregistrer, w.cmdImporter, w.cmdGoogleEarth,
                           w.cmdConvAlt, w.cmdOptions, w.cmdRecevoir, w.cmdQuitter})
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"Ouvrir", "Enregistrer", "Importer", "Goog. Earth",
                                     "Conv. Alt", "Options", "Recevoir", "Quitter"}));
    EXPECT_EQ(w.chkRecevoirWayPoints->text(), "WayPoints");
    EXPECT_EQ(w.lblPort->text(), "Port :");
    EXPECT_EQ(w.lblBDD->text(), "Base de données");
    EXPECT_EQ(w.cboBDD->currentText(), "Base");
    ASSERT_EQ(w.StatusBarPanels.size(), 5);
    for (QLabel* panel : w.StatusBarPanels)
        EXPECT_EQ(panel->width(), 80);
    EXPECT_FALSE(w.GxGridWP->isVisibleTo(&w)) << "the waypoint list starts hidden";
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
}

TEST(MainWindow, BusyStateKeepsQuitterAndTheExceptions) {
    MemoryStore store;
    MessagesRecorder messages;
    frmMain w(store, messages);
    w.Occupe(true, 0);
    for (QWidget* c : {static_cast<QWidget*>(w.cmdOuvrir), static_cast<QWidget*>(w.cmdRecevoir),
                       static_cast<QWidget*>(w.cmdConvAlt), static_cast<QWidget*>(w.cmdOptions),
                       static_cast<QWidget*>(w.cboBDD), static_cast<QWidget*>(w.GxGridGPS),
                       w.GxGrid1, w.GxTrajet1})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w.cmdQuitter->isEnabled());
    EXPECT_TRUE(w.chkRecevoirWayPoints->isEnabled());
    w.Occupe(true, 1);
    EXPECT_TRUE(w.cmdConvAlt->isEnabled());
    EXPECT_FALSE(w.cmdOptions->isEnabled());
    w.Occupe(true, 2);
    EXPECT_TRUE(w.cmdOptions->isEnabled());
    EXPECT_FALSE(w.cmdConvAlt->isEnabled());
    w.Occupe(false, 0);
    EXPECT_TRUE(w.cmdOuvrir->isEnabled());
    EXPECT_TRUE(w.cmdConvAlt->isEnabled());
}

TEST(MainWindow, QuitterSavesEverySettingInOrderOnce) {
    MemoryStore store;
    store.values["strBDD"] = "Base;Velo;";
    store.values["BDDSel"] = "Velo";
    store.values["WindowsLeft"] = "1500";
    store.values["WindowsTop"] = "750";
    MessagesRecorder messages;
    frmMain w(store, messages);
    EXPECT_EQ(w.cboBDD->count(), 2);
    EXPECT_EQ(w.cboBDD->currentText(), "Velo");
    w.cmdQuitter->click();
    EXPECT_EQ(store.writes,
              QStringList({"CheminImport", "RequeteOrder", "DimLogiciel", "WindowState",
                           "ChainePreformatage", "WindowsTop", "WindowsLeft", "IconeStart",
                           "IconeAltMax", "IconeAltMin", "TrajetMap", "TrajetEchelle", "TrajetCol",
                           "BDDSel", "strBDD", "GrilleType", "GrillePedalage", "GrilleCardio",
                           "UniteNautique", "ButtonStyle", "ButtonForm", "FixAltitude",
                           "Forcage500", "PortStrivon", "VisionneuseKML"}));
    EXPECT_EQ(store.values["BDDSel"].toString(), "Velo");
    EXPECT_EQ(store.values["strBDD"].toString(), "Base;Velo;");
    EXPECT_EQ(store.values["WindowState"].toString(), "0");
    w.close();
    EXPECT_EQ(store.writes.size(), 25) << "unloading happens once";
}

TEST(SingleInstance, SecondCopyIsRefused) {
    QTemporaryDir dir;
    SingleInstance first(dir.path() + "/strivon.lock");
    SingleInstance second(dir.path() + "/strivon.lock");
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(SingleInstance::refusalText(), "Logiciel déjà lancé");
}
