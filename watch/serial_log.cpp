/*
 * Writes the debug journal: each event method builds one line and hands it to line(), which stamps
 * it and writes it.
 */
#include "watch/serial_log.h"

#include "watch/serial_link.h"

SerialLog::SerialLog(const QString& path) {
    if (path.isEmpty())
        return;
    m_file.setFileName(path);
    // A journal that cannot be written must not stop the exchange.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        m_clock.start();
}

void SerialLog::opened(const QString& port, int baud) {
    line("O " + port.toUtf8() + ' ' + QByteArray::number(baud));
}

void SerialLog::written(const QByteArray& bytes) {
    line("W " + ToByteText(bytes).trimmed());
}

void SerialLog::read(const QByteArray& byteText) {
    if (!byteText.isEmpty())
        line("R " + byteText.trimmed());
}

void SerialLog::closed() {
    line("C");
}

void SerialLog::line(const QByteArray& text) {
    // With no open file, from an empty path or a failed open, nothing is written, and the clock,
    // started only on a successful open, is never read.
    if (!m_file.isOpen())
        return;
    const double ms = double(m_clock.nsecsElapsed()) / 1e6;
    m_file.write(QByteArray::number(ms, 'f', 3) + ' ' + text + '\n');
    m_file.flush();
}
