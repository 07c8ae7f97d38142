#include "common/messages_recorder.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

namespace {
struct MapStore : SettingsStore {
    QMap<QString, QString> values;
    QVariant read(const QString& name) override { return values.value(name); }
    bool write(const QString& name, const QVariant& value) override {
        values[name] = value.typeId() == QMetaType::Bool ? (value.toBool() ? "True" : "False")
                                                         : value.toString();
        return true;
    }
};
} // namespace

TEST(WindowState, MaximizedStartIsLaidOutAtTheFirstResizeAndNeverSavedAsMinusOne) {
    MapStore store;
    store.values["WindowState"] = "2";
    MessagesRecorder messages;
    frmMain w(store, messages);
    EXPECT_EQ(w.reglages().WindowState, -1) << "waiting for the first resize";
    w.Unload();
    EXPECT_EQ(store.values["WindowState"], "0");
}

TEST(WindowState, NormalStartTakesThePresetSize) {
    MapStore store;
    store.values["DimLogiciel"] = "2";
    MessagesRecorder messages;
    frmMain w(store, messages);
    EXPECT_EQ(w.reglages().WindowState, 0);
    EXPECT_EQ(w.reglages().DimLogiciel, 2);
}
