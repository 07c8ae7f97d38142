/*
 * Lists the serial ports the system reports, gives each a display name, and picks the watch's port
 * either from the setting or from the first display name that carries the bridge prefix. The
 * search depends on NomConvivial and getPortStrivon sharing kProlific: the port name is recovered
 * from the text inside that display name's last parentheses. When the setting is blank and the
 * search finds nothing, the one-argument getPortStrivon asks the port doctor why.
 */
#include "watch/port_discovery.h"

#include "watch/port_doctor.h"

#include <QSerialPortInfo>

namespace {
// The trailing blank belongs to the prefix, and NomConvivial appends the opening parenthesis right
// after it.
const QString kProlific = QStringLiteral("Prolific USB-to-Serial Comm Port ");
constexpr uint16_t kProlificVendor = 0x067B;
// Label colours: black when no port is known, blue once one is.
constexpr uint32_t kNoir = 0x000000;
constexpr uint32_t kBleu = 0x0000FF;
} // namespace

std::vector<SerialPortDescription> PortsSerie() {
    std::vector<SerialPortDescription> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortDescription port{info.portName(), info.description(), info.manufacturer(), {}};
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        ports.push_back(port);
    }
    return ports;
}

QString NomConvivial(const SerialPortDescription& port) {
    // Any one of the three signs is enough; the vendor id counts only when the system reported
    // one.
    const bool prolific = port.vendorId == kProlificVendor ||
                          port.manufacturer.contains(QLatin1String("Prolific")) ||
                          port.description.contains(QLatin1String("Prolific"));
    if (prolific)
        return kProlific + '(' + port.portName + ')';
    if (port.description.isEmpty())
        return port.portName;
    return port.description + " (" + port.portName + ')';
}

QStringList getPort(const std::vector<SerialPortDescription>& ports) {
    QStringList names;
    for (const SerialPortDescription& port : ports)
        names.push_back(NomConvivial(port));
    return names;
}

PortStrivon getPortStrivon(const QString& settingPortStrivon, const QStringList& friendlyNames) {
    PortStrivon result{{}, QStringLiteral("Port : Aucun"), kNoir, {}};
    // A setting made only of blanks counts as empty and starts the search.
    QString port = settingPortStrivon.trimmed();
    if (port.isEmpty()) {
        for (const QString& name : friendlyNames) {
            if (!name.contains(kProlific))
                continue;
            // The text inside the final parentheses.
            const qsizetype open = name.lastIndexOf('(');
            // For "...Port (ttyUSB0)", mid takes size - open - 2 characters after the "(",
            // dropping both parentheses to leave ttyUSB0. A matching name without a closing ")"
            // still ends the search, with no port.
            if (open >= 0 && name.endsWith(')'))
                port = name.mid(open + 1, name.size() - open - 2);
            break;
        }
    }
    if (port.isEmpty())
        return result;
    result.port = port;
    result.labelText = "Port : " + port;
    result.labelRgb = kBleu;
    return result;
}

PortStrivon getPortStrivon(const QString& settingPortStrivon) {
    // A non-blank setting never enumerates ports and never gets a diagnosis.
    if (!settingPortStrivon.trimmed().isEmpty())
        return getPortStrivon(settingPortStrivon, {});
    PortStrivon found = getPortStrivon(settingPortStrivon, getPort(PortsSerie()));
    // A diagnosis is asked for only when the search over present ports found nothing.
    if (found.port.isEmpty())
        found.diagnostic = DiagnostiquerPort(Symptome::AucunPort, {});
    return found;
}
