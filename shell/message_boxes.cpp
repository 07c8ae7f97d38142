/*
 * Shows messages as modal QMessageBox dialogs over m_parent. show waits for OK, and ask returns
 * whether Yes was pressed. Icons map one to one onto Qt's; None, and any value outside the switch,
 * fall through to NoIcon. An empty title is replaced by the program's default title.
 */
#include "shell/message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
QMessageBox::Icon toQt(Messages::Icon icon) {
    switch (icon) {
    case Messages::Icon::Information:
        return QMessageBox::Information;
    case Messages::Icon::Warning:
        return QMessageBox::Warning;
    case Messages::Icon::Critical:
        return QMessageBox::Critical;
    case Messages::Icon::Question:
        return QMessageBox::Question;
    case Messages::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString titleOrDefault(const QString& title) {
    return title.isEmpty() ? QStringLiteral("Strivon 300") : title;
}
} // namespace

void MessageBoxes::show(Icon icon, const QString& text, const QString& title) {
    QMessageBox box(toQt(icon), titleOrDefault(title), text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool MessageBoxes::ask(Icon icon, const QString& text, const QString& title) {
    QMessageBox box(toQt(icon), titleOrDefault(title), text, QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    // The labels change only on screen: exec still returns the standard Yes code, so the
    // comparison below keeps working.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Oui"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Non"));
    return box.exec() == QMessageBox::Yes;
}
