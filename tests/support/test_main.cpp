// Test entry point shared by every test executable.
//
// Pins what the tests must not inherit from the machine: time zone, locale,
// the window platform, and the data and configuration folders (a fresh
// temporary folder per run, so no test touches the user's own files). Then
// starts as the program does (Qt's French texts, the controls' font).
#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "common/pause.h"
#include "controls/demarrage.h"

int main(int argc, char** argv) {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("STRIVON_TEST_HOME", home.path().toLocal8Bit());

    QApplication app(argc, argv);
    // As every executable of the program starts: French conventions, Qt's
    // French texts, Tahoma. The locale is pinned to France whatever it chose.
    PreparerApplication();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
