/*
 * Applies four values one by one through a SerialPort, where line holds the last combination the
 * port accepted.
 */
#include "LineSetup.h"

#include "PortName.h"
#include "SerialPort.h"

#include <functional>

namespace platform::serial {

bool SetUpLine(const QString &portName, const LineSettings &wanted)
{
    const PortName name(portName);
    if (name.kind() != PortName::Kind::Com)
        return false;
    const QString path = name.DevicePath();
    if (path.isEmpty())
        return false;
    SerialPort port;
    // Set before opening, because OpenDevice applies the line the port already holds.
    LineSettings line = SerialPort::LastLineOf(path).value_or(LineSettings());
    port.SetLine(line);
    if (!port.OpenDevice(path))
        return false;
    const std::function<void(LineSettings &)> items[] = {
        [&](LineSettings &l) { l.baudRate = wanted.baudRate; },
        [&](LineSettings &l) { l.dataBits = wanted.dataBits; },
        [&](LineSettings &l) { l.parity = wanted.parity; },
        [&](LineSettings &l) { l.stopBits = wanted.stopBits; },
    };
    // Each value is judged with those accepted so far: from 8 data bits and One, wanting 5 and Two
    // ends at 5 and One.
    for (const auto &item : items) {
        LineSettings candidate = line;
        item(candidate);
        if (port.SetLine(candidate))
            line = candidate;
    }
    port.CloseKeepingLine();
    return true;
}

} // namespace platform::serial
