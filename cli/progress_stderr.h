#pragma once
// The wait panel of strivon-cli: its texts go to standard error, one line each
// time they change; it never asks to stop.
#include "common/progress.h"

#include <QTextStream>

class ProgressStderr : public NullProgress {
public:
    void setTexteAttente(const QString& text) override { ecrit(text); }
    void setTexteInfos(const QString& text) override { ecrit(text); }

private:
    void ecrit(const QString& text) {
        if (text == m_dernier)
            return;
        m_dernier = text;
        QTextStream(stderr) << text << Qt::endl;
    }
    QString m_dernier;
};
