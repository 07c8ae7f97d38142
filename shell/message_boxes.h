#pragma once
// Messages shown as real message boxes over the main window.
#include "common/messages.h"

class QWidget;

class MessageBoxes : public Messages {
public:
    explicit MessageBoxes(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void show(Icon icon, const QString& text, const QString& title = {}) override;
    bool ask(Icon icon, const QString& text, const QString& title = {}) override;

private:
    QWidget* m_parent;
};
