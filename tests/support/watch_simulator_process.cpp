/*
 * Drives the watch simulator executable for a test. The constructor starts it and reads its first
 * stdout line as the terminal path. The rest of its output stays in the pipe until stop, which
 * ends the process and keeps every line printed after the path. stop caches those lines, so the
 * destructor's call and any later call return the same list. frames and expected turn printed
 * lines into data to compare.
 */
#include "support/watch_simulator_process.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

QString WatchSimulatorProcess::path() {
    return QStringLiteral(STRIVON_BINARY_DIR "/tools/watch_simulator/watch_simulator");
}

WatchSimulatorProcess::WatchSimulatorProcess(const QStringList& args) {
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(path(), args);
    if (!m_process.waitForStarted(10000)) {
        ADD_FAILURE() << "the watch simulator did not start";
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Polls in 100 ms steps for one whole line, for at most 10 s, and stops early when the process
    // exits.
    while (!m_process.canReadLine() && clock.elapsed() < 10000 && running())
        m_process.waitForReadyRead(100);
    m_port = QString::fromUtf8(m_process.readLine()).trimmed();
    if (m_port.isEmpty())
        ADD_FAILURE() << "the watch simulator gave no terminal: "
                      << m_process.readAllStandardError().toStdString();
}

WatchSimulatorProcess::~WatchSimulatorProcess() {
    stop();
}

QStringList WatchSimulatorProcess::stop() {
    if (m_stopped)
        return m_lines;
    m_stopped = true;
    if (running()) {
        // terminate lets the simulator end on its own; kill follows only when it has not ended
        // after 5 s.
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    const QString out = QString::fromUtf8(m_process.readAllStandardOutput());
    m_lines = out.split('\n', Qt::SkipEmptyParts);
    return m_lines;
}

std::vector<std::vector<int>> WatchSimulatorProcess::frames(const QStringList& lines) {
    std::vector<std::vector<int>> result;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("frame ")))
            continue;
        std::vector<int> numbers;
        // "frame 12 3 4" gives {12, 3, 4}; a field that is not a number becomes 0 through toInt.
        for (const QString& field : line.mid(6).split(' ', Qt::SkipEmptyParts))
            numbers.push_back(field.toInt());
        result.push_back(numbers);
    }
    return result;
}

QStringList WatchSimulatorProcess::expected(const QStringList& args) {
    QProcess process;
    process.start(path(), args);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        ADD_FAILURE() << "the watch simulator did not give its data";
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}
