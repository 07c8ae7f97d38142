#pragma once
// The debug journal of the serial link ("serie.log" in the data folder): every
// opening, byte written, byte read and closing, one line each, stamped with
// the milliseconds elapsed on a monotonic clock since the journal began:
//
//   0.000 O ttyUSB0 4800
//   0.412 W 2 0 1 133 132
//   1001.380 R 128 0 14 133 83 84 ...
//   2003.020 C
//
// The watch simulator replays such a journal (tools/watch_simulator).
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

class SerialLog {
public:
    // An empty path gives a journal that writes nothing.
    explicit SerialLog(const QString& path = {});

    bool enabled() const { return m_file.isOpen(); }
    void opened(const QString& port, int baud);
    void written(const QByteArray& bytes);
    // bytes in byte-text form, as ReadData returns them.
    void read(const QByteArray& byteText);
    void closed();

private:
    void line(const QByteArray& text);

    QFile m_file;
    QElapsedTimer m_clock;
};
