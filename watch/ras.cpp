#include "watch/ras.h"

#include "watch/port_doctor.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// Where QSerialPort finds a port named "ttyUSB0" or "/dev/pts/3".
QString deviceLocation(const QString& port) {
    return port.startsWith('/') ? port : QStringLiteral("/dev/") + port;
}

// A pseudo-terminal slave (Unix 98 ptys use majors 136 to 143). It has no
// modem lines, so raising DTR and RTS cannot work there and is not needed.
bool isPseudoTerminal(int fd) {
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned int m = major(st.st_rdev);
    return m >= 136 && m <= 143;
}
} // namespace

RAS::RAS(const QString& journalPath) : m_log(journalPath) {
    QObject::connect(&m_port, &QSerialPort::errorOccurred, &m_port,
                     [this](QSerialPort::SerialPortError e) { onError(e); });
}

RAS::~RAS() {
    FermePort();
}

void RAS::clearErrors() {
    m_errorNumber.clear();
    m_errorDescription.clear();
}

void RAS::setError(const char* code, int systemError, const QString& description) {
    m_errorNumber = QLatin1String(code) + '(' + QString::number(systemError) + ')';
    m_errorDescription = description;
}

bool RAS::ConnectPort(const QString& port, int32_t baud) {
    clearErrors();
    FermePort();
    m_lost = false;
    m_inBuffer = 0;
    m_name = port;

    m_port.setPortName(port);
    if (!m_port.open(QIODevice::ReadWrite)) {
        describeOpenFailure();
        m_port.clearError();
        return false;
    }
    m_log.opened(port, baud);

    if (!m_port.setBaudRate(baud) || !m_port.setDataBits(QSerialPort::Data8) ||
        !m_port.setParity(QSerialPort::NoParity) || !m_port.setStopBits(QSerialPort::OneStop)) {
        const int err = errno;
        FermePort();
        setError("ERR-002.002", err, " Port " + port + " SetCommState");
        return false;
    }
    if (!raiseLine(true) || !raiseLine(false)) {
        const int err = errno;
        FermePort();
        setError("ERR-002.003", err, " Port " + port + " EscapeCommFunction");
        return false;
    }
    // A device that streams without end must not fill the memory between two
    // reads: what does not fit waits in the system's queue.
    m_port.setReadBufferSize(kTamponLecture);
    return true;
}

// Raises DTR (dtr true) or RTS. A pseudo-terminal refuses the modem-line call
// as unsupported; that one refusal is accepted there and only there.
bool RAS::raiseLine(bool dtr) {
    const bool ok = dtr ? m_port.setDataTerminalReady(true) : m_port.setRequestToSend(true);
    if (ok)
        return true;
    const int err = errno;
    const bool unsupportedOnPty = m_port.error() == QSerialPort::UnsupportedOperationError &&
                                  isPseudoTerminal(int(m_port.handle()));
    m_port.clearError();
    errno = err;
    return unsupportedOnPty;
}

void RAS::describeOpenFailure() {
    const QByteArray location = deviceLocation(m_name).toLocal8Bit();
    const int err = errno;
    const bool accessDenied = ::access(location.constData(), R_OK | W_OK) != 0 && errno == EACCES;
    const EchecOuverture echec = DecrireEchecOuverture(m_port.error(), accessDenied, m_name, err);
    setError("ERR-002.001", echec.systemError, echec.description);
    // The port doctor adds what the system shows about the cause.
    const std::optional<Symptome> symptome = SymptomeOuverture(m_port.error(), accessDenied);
    if (symptome)
        ajouterDiagnostic(*symptome);
}

void RAS::ajouterDiagnostic(Symptome symptome) {
    const QString diagnostic = DiagnostiquerPort(symptome, m_name);
    if (!diagnostic.isEmpty())
        m_errorDescription += '\n' + diagnostic;
}

std::optional<Symptome> SymptomeOuverture(QSerialPort::SerialPortError error, bool accessDenied) {
    if (error == QSerialPort::DeviceNotFoundError)
        return Symptome::PortIntrouvable;
    if (error == QSerialPort::PermissionError)
        return accessDenied ? Symptome::AccesRefuse : Symptome::PortOccupe;
    return std::nullopt;
}

EchecOuverture DecrireEchecOuverture(QSerialPort::SerialPortError error, bool accessDenied,
                                     const QString& port, int systemError) {
    const QString introuvable = " Port " + port + " introuvable";
    if (error == QSerialPort::DeviceNotFoundError)
        return {ENOENT, introuvable};
    if (error == QSerialPort::PermissionError) {
        // QSerialPort says "permission" both for a device held by another
        // program (its lock file, or the exclusive flag) and for a device the
        // user may not open: the file's own access rights tell them apart.
        if (accessDenied)
            return {EACCES, introuvable + " : accès refusé, l'utilisateur doit appartenir au "
                                          "groupe dialout (puis se reconnecter)"};
        return {EBUSY, introuvable + " : il est déjà utilisé par un autre programme"};
    }
    return {systemError ? systemError : EIO, introuvable};
}

bool RAS::WriteData(const QByteArray& bytes) {
    if (closeIfLost() || !m_port.isOpen())
        return false;
    clearErrors();
    m_log.written(bytes);
    QDeadlineTimer deadline(kDelaiEcritureMs);
    bool ok = m_port.write(bytes) == bytes.size();
    while (ok && m_port.bytesToWrite() > 0)
        ok = m_port.waitForBytesWritten(int(deadline.remainingTime()));
    if (!ok) {
        const int err = errno;
        m_port.clearError();
        if (closeIfLost())
            return false;
        setError("ERR-002.010", err ? err : EIO, QStringLiteral("WriteData Error"));
        return false;
    }
    return true;
}

int32_t RAS::InBuffer() {
    m_inBuffer = 0;
    if (closeIfLost() || !m_port.isOpen())
        return 0;
    // Pull what the system holds into the port's buffer without waiting.
    m_port.waitForReadyRead(0);
    if (closeIfLost())
        return 0;
    m_port.clearError();
    m_inBuffer = int32_t(std::min<qint64>(m_port.bytesAvailable(), INT32_MAX));
    return m_inBuffer;
}

QByteArray RAS::ReadData() {
    if (closeIfLost() || !m_port.isOpen() || m_inBuffer <= 0)
        return {};
    clearErrors();
    const qint64 wanted = m_inBuffer;
    m_inBuffer = 0;
    QByteArray bytes = m_port.read(wanted);
    // A read waits at most 50 ms plus 1 ms per byte for what was announced.
    if (bytes.size() < wanted) {
        QDeadlineTimer deadline(50 + wanted);
        while (bytes.size() < wanted && !deadline.hasExpired() && !closeIfLost()) {
            if (m_port.bytesAvailable() == 0 &&
                !m_port.waitForReadyRead(int(deadline.remainingTime())))
                break;
            bytes += m_port.read(wanted - bytes.size());
        }
        m_port.clearError();
    }
    if (bytes.isEmpty()) {
        if (!closeIfLost())
            setError("ERR-002.020", EIO, QStringLiteral("ReadData Error"));
        return {};
    }
    const QByteArray text = ToByteText(bytes);
    m_log.read(text);
    return text;
}

void RAS::FermePort() {
    m_inBuffer = 0;
    if (!m_port.isOpen())
        return;
    m_port.close();
    m_port.clearError();
    m_log.closed();
}

void RAS::onError(QSerialPort::SerialPortError error) {
    // A pulled bridge gives ResourceError, a hung-up terminal ReadError; Qt 6.4
    // keeps signalling either until the port is closed, so it is closed at the
    // next turn of the event loop (or at the next call, whichever comes first).
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) ||
        !m_port.isOpen() || m_lost)
        return;
    m_lost = true;
    setError("ERR-002.020", error == QSerialPort::ResourceError ? ENODEV : EIO,
             " Port " + m_name + " déconnecté (montre ou câble débranché)");
    ajouterDiagnostic(Symptome::PortPerdu);
    QMetaObject::invokeMethod(
        &m_port, [this] { closeIfLost(); }, Qt::QueuedConnection);
}

bool RAS::closeIfLost() {
    if (!m_lost)
        return false;
    FermePort();
    return true;
}
