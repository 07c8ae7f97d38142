#pragma once
// The serial link through which the exchange talks to the watch: open, write,
// bytes waiting, read, close. RAS implements it on a serial port (a real
// bridge or a pseudo-terminal); each failing operation leaves a code and a
// description for the caller to show.
#include <QByteArray>
#include <QString>

#include <cstdint>

class SerialLink {
public:
    virtual ~SerialLink() = default;

    // Opens the device (ttyUSB0, /dev/pts/3) exclusively at the given speed,
    // 8 data bits, no parity, one stop bit, and raises DTR then RTS. A failure
    // leaves the port closed.
    virtual bool ConnectPort(const QString& port, int32_t baud) = 0;
    // Writes the bytes in one write. False without touching the error texts
    // when no port is open.
    virtual bool WriteData(const QByteArray& bytes) = 0;
    // Counts the bytes waiting in the input queue and keeps the count.
    virtual int32_t InBuffer() = 0;
    // Reads the bytes found by the last InBuffer, in byte-text form ("128 0 18 ").
    virtual QByteArray ReadData() = 0;
    virtual void FermePort() = 0;
    virtual bool isOpen() const = 0;
    // True once the device went away while open (bridge unplugged, simulator
    // gone); the port is then closed and the error texts say so.
    virtual bool PortPerdu() const = 0;

    // Code ("ERR-002.001(2)") and words of the last failure; empty after a success.
    virtual QString ErrorNumber() const = 0;
    virtual QString ErrorDescription() const = 0;
};

// Bytes in byte-text form: each byte as its decimal value followed by one blank.
QByteArray ToByteText(const QByteArray& bytes);
// Back from byte-text form; a token that is not a byte value gives 0.
QByteArray FromByteText(const QByteArray& text);
