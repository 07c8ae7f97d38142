#pragma once
// The watch simulator (tools/watch_simulator) run as a process for a test:
// it opens a pseudo-terminal, gives its path, and reports every frame it
// receives.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

class WatchSimulatorProcess {
public:
    // Starts the simulator with the arguments and waits for its terminal's
    // path; fails the test when it does not come.
    explicit WatchSimulatorProcess(const QStringList& args);
    ~WatchSimulatorProcess();

    // The terminal the program opens as its serial port.
    QString port() const { return m_port; }
    // Ends the simulator (if still running) and returns what it printed after
    // the path, one line each.
    QStringList stop();
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // The frames among the lines: each "frame SPEED B1 B2 ..." as the numbers
    // SPEED, B1, B2, ...
    static std::vector<std::vector<int>> frames(const QStringList& lines);
    // What the simulator says the program must decode (--dump or
    // --dump-waypoints with the same data options).
    static QStringList expected(const QStringList& args);
    static QString path();

private:
    QProcess m_process;
    QString m_port;
    QStringList m_lines;
    bool m_stopped = false;
};
