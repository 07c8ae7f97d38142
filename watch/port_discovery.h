#pragma once
// Finding the watch's port: the USB-to-serial bridge of the watch is a
// Prolific chip, known by its friendly name "Prolific USB-to-Serial Comm Port
// (ttyUSB0)". The setting "PortStrivon" names a device directly and skips the
// search (other bridge chips, the watch simulator).
#include "common/messages.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the system tells of one serial port.
struct SerialPortDescription {
    QString portName; // ttyUSB0
    QString description;
    QString manufacturer;
    std::optional<uint16_t> vendorId;
};

// The serial ports present, in the system's enumeration order.
std::vector<SerialPortDescription> PortsSerie();

// The friendly name of a port: description + " (" + port name + ")", or
// "Prolific USB-to-Serial Comm Port (ttyUSB0)" for a Prolific bridge (vendor
// 0x067B, or "Prolific" in its manufacturer or description); the bare port
// name when the system gives no description.
QString NomConvivial(const SerialPortDescription& port);

// The friendly names of the given ports, in order.
QStringList getPort(const std::vector<SerialPortDescription>& ports);

// What the port label "lblPort" shows after a search.
struct PortStrivon {
    QString port;      // empty: no watch port
    QString labelText; // "Port : Aucun" or "Port : ttyUSB0"
    uint32_t labelRgb; // 0x000000 (black) when none, 0x0000FF (blue) when found
    // When no port was found: what the port doctor sees (brltty holding the
    // bridge, for one), to be shown after the program's message; else empty.
    QString diagnostic;
};

// The port of the watch: the setting when it names a device, else the first
// friendly name containing "Prolific USB-to-Serial Comm Port " gives the text
// inside its final parentheses.
PortStrivon getPortStrivon(const QString& settingPortStrivon, const QStringList& friendlyNames);
// The same over the ports present now, with the port doctor's diagnosis when
// none is found.
PortStrivon getPortStrivon(const QString& settingPortStrivon);
