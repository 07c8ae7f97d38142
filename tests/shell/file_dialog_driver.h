#pragma once
// Answers the next file dialog as a user would: runs action on it once it is
// shown (modal), from the event loop it runs.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

inline void whenFileDialogShown(std::function<void(QFileDialog&)> action) {
    QTimer::singleShot(0, [action] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        action(*d);
    });
}
