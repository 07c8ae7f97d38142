#pragma once
// The wait panel of every strivon-cli command: each title on standard error
// when it changes, and the text over the bar at most four times a second
// (the last one always). Stop is asked once Ctrl-C was pressed in a command
// that stops cleanly (ArretParCtrlC); the others end at Ctrl-C at once, with
// nothing stored, as any program does.
#include "common/progress.h"

#include <QElapsedTimer>
#include <QString>

class ProgressStderr : public Progress {
public:
    void setTexteAttente(const QString& text) override;
    void setTexteInfos(const QString& text) override;
    void setMax(int32_t value) override { m_max = value; }
    int32_t max() const override { return m_max; }
    void setButtonStyle(int) override {}
    void MAJProgressBar(int32_t value) override;
    bool stopAsked() const override;
    void setStopAsked(bool asked) override { m_stop = asked; }

private:
    void ecritInfos();

    QString m_titre;
    QString m_enAttente;
    QString m_montre;
    QElapsedTimer m_horloge;
    int32_t m_max = 0;
    bool m_stop = false;
};

// From now on, the first Ctrl-C asks the running operation to stop (its
// ProgressStderr says so); a second one ends the process at once.
void ArretParCtrlC();
// Whether Ctrl-C was pressed since then.
bool CtrlCPresse();
