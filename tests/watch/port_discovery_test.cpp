/*
 * Checks how serial ports get a display name and how the watch's port is chosen from a setting and
 * a list of such names. NomConvivial turns a port description into the name the user sees.
 * getPortStrivon takes that setting and list and returns the port, its label text and the label
 * colour: blue when a port is found, black with "Aucun" otherwise.
 */
#include "support/qt_print.h"
#include "watch/port_discovery.h"

#include <gtest/gtest.h>

namespace {

TEST(PortDiscovery, FriendlyNames) {
    struct Case {
        SerialPortDescription port;
        const char* name;
    };
    // The first three cases are each recognised as Prolific by a different field: the vendor id
    // 0x067B, the manufacturer text, or the description. Other bridges keep their description, and
    // an empty description leaves the bare port name.
    const Case cases[] = {
        {{"ttyUSB0", "USB-Serial Controller", "", uint16_t(0x067B)},
         "Prolific USB-to-Serial Comm Port (ttyUSB0)"},
        {{"ttyUSB1", "USB-Serial Controller D", "Prolific Technology Inc.", {}},
         "Prolific USB-to-Serial Comm Port (ttyUSB1)"},
        {{"ttyUSB2", "Prolific PL2303", "", {}}, "Prolific USB-to-Serial Comm Port (ttyUSB2)"},
        {{"ttyUSB3", "FT232R USB UART", "FTDI", uint16_t(0x0403)}, "FT232R USB UART (ttyUSB3)"},
        {{"ttyS0", "", "", {}}, "ttyS0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NomConvivial(c.port), QString::fromUtf8(c.name));
}

TEST(PortDiscovery, NoBridgeGivesNoPortAndABlackLabel) {
    const PortStrivon none = getPortStrivon("", QStringList());
    EXPECT_EQ(none.port, QString());
    EXPECT_EQ(none.labelText, QString("Port : Aucun"));
    EXPECT_EQ(none.labelRgb, 0x000000u);

    // The lower-case Prolific name is not taken, so the match is case-sensitive.
    const PortStrivon other = getPortStrivon(
        "", {"ttyS0", "FT232R USB UART (ttyUSB3)", "prolific usb-to-serial comm port (ttyUSB4)"});
    EXPECT_EQ(other.port, QString());
    EXPECT_EQ(other.labelText, QString("Port : Aucun"));
}

// The port is the text between the parentheses, taken from the first matching entry even when a
// later one also matches.
TEST(PortDiscovery, TheFirstBridgeWins) {
    const PortStrivon found =
        getPortStrivon("", {"ttyS0", "Prolific USB-to-Serial Comm Port (COM12)",
                            "Prolific USB-to-Serial Comm Port (ttyUSB1)"});
    EXPECT_EQ(found.port, QString("COM12"));
    EXPECT_EQ(found.labelText, QString("Port : COM12"));
    EXPECT_EQ(found.labelRgb, 0x0000FFu);
}

// A non-empty setting is used verbatim, even a pseudo-terminal path.
TEST(PortDiscovery, TheSettingNamesTheDeviceAndSkipsTheSearch) {
    const PortStrivon set =
        getPortStrivon("/dev/pts/7", {"Prolific USB-to-Serial Comm Port (ttyUSB0)"});
    EXPECT_EQ(set.port, QString("/dev/pts/7"));
    EXPECT_EQ(set.labelText, QString("Port : /dev/pts/7"));
    EXPECT_EQ(set.labelRgb, 0x0000FFu);
}

} // namespace
