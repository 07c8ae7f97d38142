/*
 * Checks how frmMain reads the window state from a MemoryStore: a stored "2" leaves WindowState at
 * -1 until the first resize, and a stored DimLogiciel is kept on a normal start.
 */
#include "common/messages_recorder.h"
#include "shell/main_window.h"
#include "memory_store.h"

#include <gtest/gtest.h>

namespace {
} // namespace

TEST(WindowState, MaximizedStartIsLaidOutAtTheFirstResizeAndNeverSavedAsMinusOne) {
    MemoryStore store;
    store.values["WindowState"] = "2";
    MessagesRecorder messages;
    frmMain w(store, messages);
    EXPECT_EQ(w.reglages().WindowState, -1) << "waiting for the first resize";
    // Unloading before any resize saves "0", so the -1 that means "waiting" never reaches the
    // store.
    w.Unload();
    EXPECT_EQ(store.values["WindowState"], "0");
}

TEST(WindowState, NormalStartTakesThePresetSize) {
    MemoryStore store;
    store.values["DimLogiciel"] = "2";
    MessagesRecorder messages;
    frmMain w(store, messages);
    EXPECT_EQ(w.reglages().WindowState, 0);
    EXPECT_EQ(w.reglages().DimLogiciel, 2);
}
