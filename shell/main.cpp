// The desktop program: one instance per user, one main window.
#include "common/settings_store.h"
#include "controls/demarrage.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/single_instance.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("strivon"));
    QGuiApplication::setDesktopFileName(QStringLiteral("strivon"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("strivon")));
    // French regional conventions, Qt's French texts and Tahoma, before any window.
    PreparerApplication();

    // A second copy refuses to start, before it reads or writes any setting.
    SingleInstance instance;
    if (!instance.acquire()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Strivon 300"),
                        SingleInstance::refusalText(), QMessageBox::Ok);
        box.exec();
        return 0;
    }

    MessageBoxes messages;
    IniSettingsStore store(messages);
    frmMain window(store, messages);
    messages.setParent(&window);
    window.show();
    return app.exec();
}
