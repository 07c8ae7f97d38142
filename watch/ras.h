#pragma once
// The serial link on a serial port (QSerialPort): a USB-to-serial bridge, or a
// pseudo-terminal such as the one of the watch simulator.
#include "watch/port_doctor.h"
#include "watch/serial_link.h"
#include "watch/serial_log.h"

#include <QSerialPort>

#include <optional>

class RAS : public SerialLink {
public:
    // journalPath: where every byte written and read is logged (debug mode);
    // empty: no journal.
    explicit RAS(const QString& journalPath = {});
    ~RAS() override;
    RAS(const RAS&) = delete;
    RAS& operator=(const RAS&) = delete;

    bool ConnectPort(const QString& port, int32_t baud) override;
    bool WriteData(const QByteArray& bytes) override;
    int32_t InBuffer() override;
    QByteArray ReadData() override;
    void FermePort() override;
    bool isOpen() const override { return m_port.isOpen(); }
    bool PortPerdu() const override { return m_lost; }
    QString ErrorNumber() const override { return m_errorNumber; }
    QString ErrorDescription() const override { return m_errorDescription; }

    // Most bytes held between two reads; beyond, they wait in the system's queue.
    static constexpr qint64 kTamponLecture = 1 << 20;
    // Longest wait for a frame to leave (a frame is a few bytes).
    static constexpr int kDelaiEcritureMs = 2000;

private:
    void setError(const char* code, int systemError, const QString& description);
    void clearErrors();
    void onError(QSerialPort::SerialPortError error);
    void describeOpenFailure();
    // Adds the port doctor's diagnosis, if any, to the error description.
    void ajouterDiagnostic(Symptome symptome);
    bool raiseLine(bool dtr);
    bool closeIfLost();

    QSerialPort m_port;
    QString m_name; // the port as the user knows it: ttyUSB0, /dev/pts/3
    int32_t m_inBuffer = 0;
    bool m_lost = false;
    QString m_errorNumber;
    QString m_errorDescription;
    SerialLog m_log;
};

// Why a port could not be opened: the system's error number and the words
// shown after the code ERR-002.001. accessDenied: the user has no right to the
// device file (not in the dialout group).
struct EchecOuverture {
    int systemError;
    QString description;
};
EchecOuverture DecrireEchecOuverture(QSerialPort::SerialPortError error, bool accessDenied,
                                     const QString& port, int systemError);

// What the port doctor looks into after a failed opening; nothing when the
// failure has no cause it can see.
std::optional<Symptome> SymptomeOuverture(QSerialPort::SerialPortError error, bool accessDenied);
