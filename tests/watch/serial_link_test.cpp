// The serial link on a real pseudo-terminal: the test holds the master side.
#include "support/qt_print.h"
#include "watch/ras.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair; the link opens the slave by its path.
struct Pty {
    // -1 means no master is open; closeMaster and the destructor rely on it.
    int master = -1;
    QString slave;
    Pty() {
        // O_NOCTTY keeps the test process from taking the pseudo-terminal as its controlling
        // terminal. grantpt and unlockpt must succeed before the slave can be opened; otherwise
        // slave stays empty and the tests that need it stop at their assertion.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~Pty() { closeMaster(); }
    // Resetting to -1 keeps the destructor from closing a descriptor twice after a test has
    // simulated unplugging the bridge.
    void closeMaster() {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    void write(const QByteArray& bytes) const {
        // A gtest ASSERT only compiles in a function returning void, which is why write returns
        // nothing.
        ASSERT_EQ(::write(master, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    // What the link wrote, waiting up to a second for count bytes.
    QByteArray read(int count) const {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        // Polls in 50 ms slices, so it may return fewer than count bytes if the link wrote less
        // within the second.
        while (got.size() < count && clock.elapsed() < 1000) {
            pollfd pfd{master, POLLIN, 0};
            if (::poll(&pfd, 1, 50) > 0) {
                char buffer[256];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0)
                    got.append(buffer, n);
            }
        }
        return got;
    }
};

// InBuffer, polled until the bytes written by the master have crossed the
// terminal (the kernel hands them over shortly after the write).
int32_t waitInBuffer(SerialLink& link, int32_t expected) {
    // Retries every 5 ms up to one second and returns the last count, which a test compares to
    // expected.
    QElapsedTimer clock;
    clock.start();
    int32_t n = link.InBuffer();
    while (n < expected && clock.elapsed() < 1000) {
        usleep(5000);
        n = link.InBuffer();
    }
    return n;
}

// char(v) keeps the low eight bits, so 128 to 255 become negative chars with the right byte
// pattern.
QByteArray octetsDe(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Each byte is written as its decimal value followed by one blank: {128, 0, 18} gives "128 0 18 ".
// FromByteText also accepts a missing final blank. The value 256 and the token x1 both become 0.
TEST(ByteText, EachByteAsItsDecimalValueAndOneBlank) {
    EXPECT_EQ(ToByteText(octetsDe({128, 0, 18})), QByteArray("128 0 18 "));
    EXPECT_EQ(ToByteText(octetsDe({255, 9, 10, 99, 100})), QByteArray("255 9 10 99 100 "));
    EXPECT_EQ(ToByteText({}), QByteArray());
    EXPECT_EQ(FromByteText("128 0 18 "), octetsDe({128, 0, 18}));
    EXPECT_EQ(FromByteText("7 255"), octetsDe({7, 255}));
    // A token that is no byte value reads as 0.
    EXPECT_EQ(FromByteText("256 x1 12 "), octetsDe({0, 0, 12}));
}

// The codes are the errno values ENOENT, EBUSY and EACCES. A PermissionError is told as a busy
// port unless the boolean is true, in which case it is told as refused access and points to the
// dialout group.
TEST(OpenFailure, TellsAMissingDeviceAHeldOneAndAMissingRightApart) {
    const EchecOuverture missing =
        DecrireEchecOuverture(QSerialPort::DeviceNotFoundError, false, "ttyUSB3", 0);
    EXPECT_EQ(missing.systemError, 2);
    EXPECT_EQ(missing.description, QString(" Port ttyUSB3 introuvable"));

    const EchecOuverture held =
        DecrireEchecOuverture(QSerialPort::PermissionError, false, "ttyUSB3", 0);
    EXPECT_EQ(held.systemError, 16);
    EXPECT_EQ(held.description,
              QString(" Port ttyUSB3 introuvable : il est déjà utilisé par un autre programme"));

    const EchecOuverture denied =
        DecrireEchecOuverture(QSerialPort::PermissionError, true, "ttyUSB3", 0);
    EXPECT_EQ(denied.systemError, 13);
    EXPECT_TRUE(denied.description.startsWith(" Port ttyUSB3 introuvable : accès refusé"));
    EXPECT_TRUE(denied.description.contains("groupe dialout"));
}

// ReadData returns the byte text, not the raw bytes, and empties the input count.
TEST(Ras, WritesReadsAndClosesOnAPseudoTerminal) {
    Pty pty;
    ASSERT_FALSE(pty.slave.isEmpty());
    RAS link;
    // A pseudo-terminal has no modem lines: raising DTR and RTS is skipped there.
    ASSERT_TRUE(link.ConnectPort(pty.slave, 4800)) << link.ErrorNumber().toStdString();
    EXPECT_TRUE(link.isOpen());
    EXPECT_EQ(link.ErrorNumber(), QString());

    EXPECT_TRUE(link.WriteData(octetsDe({2, 0, 1, 133, 132})));
    EXPECT_EQ(pty.read(5), octetsDe({2, 0, 1, 133, 132}));

    EXPECT_EQ(link.InBuffer(), 0);
    EXPECT_EQ(link.ReadData(), QByteArray());
    pty.write(octetsDe({128, 0, 18}));
    EXPECT_EQ(waitInBuffer(link, 3), 3);
    EXPECT_EQ(link.ReadData(), QByteArray("128 0 18 "));
    EXPECT_EQ(link.InBuffer(), 0);

    // Once closed, the link refuses writes.
    link.FermePort();
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.WriteData(octetsDe({1})));
}

// Closing must release the device so the same path can be reopened at another speed.
TEST(Ras, ReopensAtAnotherSpeed) {
    Pty pty;
    RAS link;
    ASSERT_TRUE(link.ConnectPort(pty.slave, 4800));
    link.FermePort();
    ASSERT_TRUE(link.ConnectPort(pty.slave, 57600));
    EXPECT_TRUE(link.WriteData(octetsDe({2, 0, 1, 120, 121})));
    EXPECT_EQ(pty.read(5), octetsDe({2, 0, 1, 120, 121}));
}

// A failed write leaves the error number from the failed open unchanged. InBuffer reports 0 on a
// closed link.
TEST(Ras, WriteBeforeOpeningFailsAndKeepsTheErrorTexts) {
    RAS link;
    EXPECT_FALSE(link.ConnectPort("/dev/strivon-absent", 4800));
    const QString number = link.ErrorNumber();
    EXPECT_EQ(number, QString("ERR-002.001(2)"));
    EXPECT_EQ(link.ErrorDescription(), QString(" Port /dev/strivon-absent introuvable"));
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.WriteData(octetsDe({2, 0, 1, 133, 132})));
    EXPECT_EQ(link.ErrorNumber(), number);
    EXPECT_EQ(link.InBuffer(), 0);
}

// The second link fails with 16 while the first holds the pseudo-terminal, and opens once the
// first has closed it.
TEST(Ras, APortHeldByAnotherLinkIsToldAsSuch) {
    Pty pty;
    RAS first;
    ASSERT_TRUE(first.ConnectPort(pty.slave, 4800));
    RAS second;
    EXPECT_FALSE(second.ConnectPort(pty.slave, 4800));
    EXPECT_EQ(second.ErrorNumber(), QString("ERR-002.001(16)"));
    EXPECT_EQ(second.ErrorDescription(),
              " Port " + pty.slave + " introuvable : il est déjà utilisé par un autre programme");
    EXPECT_FALSE(second.isOpen());
    first.FermePort();
    EXPECT_TRUE(second.ConnectPort(pty.slave, 4800));
}

TEST(Ras, ADeviceThatGoesAwayClosesThePortWithAClearError) {
    Pty pty;
    RAS link;
    ASSERT_TRUE(link.ConnectPort(pty.slave, 57600));
    pty.write(octetsDe({128, 0}));
    EXPECT_EQ(waitInBuffer(link, 2), 2);
    EXPECT_EQ(link.ReadData(), QByteArray("128 0 "));
    pty.closeMaster(); // the bridge is pulled out

    QElapsedTimer clock;
    clock.start();
    // InBuffer is called in the loop because polling the link is what lets it notice the hangup
    // and close itself.
    while (!link.PortPerdu() && clock.elapsed() < 2000) {
        link.InBuffer();
        usleep(5000);
    }
    EXPECT_TRUE(link.PortPerdu());
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.ErrorNumber(), QString("ERR-002.020(5)"));
    EXPECT_EQ(link.ErrorDescription(),
              " Port " + pty.slave + " déconnecté (montre ou câble débranché)");
    // Writing afterwards fails and keeps the reason.
    EXPECT_FALSE(link.WriteData(octetsDe({2, 0, 1, 129, 128})));
    // The disconnect reason stays in place after the failed write.
    EXPECT_EQ(link.ErrorNumber(), QString("ERR-002.020(5)"));
}

TEST(Ras, JournalLogsEveryByteWithARisingTimeStamp) {
    QTemporaryDir folder;
    const QString journal = folder.filePath("serie.log");
    Pty pty;
    {
        RAS link(journal);
        ASSERT_TRUE(link.ConnectPort(pty.slave, 4800));
        ASSERT_TRUE(link.WriteData(octetsDe({2, 0, 1, 133, 132})));
        pty.write(octetsDe({128, 0, 18}));
        ASSERT_EQ(waitInBuffer(link, 3), 3);
        link.ReadData();
    }
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // At least four lines are required: the split on the final newline adds an empty element.
    ASSERT_GE(lines.size(), 4);
    const QByteArray expected[] = {"O " + pty.slave.toUtf8() + " 4800", "W 2 0 1 133 132",
                                   "R 128 0 18", "C"};
    double previous = -1;
    // Each line is a timestamp, one blank, then the record: O with the port and speed, W or R with
    // the bytes, and C. The timestamps must never decrease.
    for (int i = 0; i < 4; ++i) {
        const qsizetype blank = lines[i].indexOf(' ');
        bool ok = false;
        const double time = lines[i].left(blank).toDouble(&ok);
        EXPECT_TRUE(ok) << lines[i].toStdString();
        EXPECT_GE(time, previous);
        previous = time;
        EXPECT_EQ(lines[i].mid(blank + 1), expected[i]);
    }
}

} // namespace
