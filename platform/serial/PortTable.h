#pragma once

#include "platform_serial_export.h"

#include <QString>

// The machine's table of serial ports: which device a port number (COM1, COM2, ...) stands
// for. "Ports.ini" in the data root, section [Ports], keys COM1, COM2, ... in any letter case,
// values device paths (COM3=/dev/ttyUSB0). Without a key, COMn is /dev/ttyS<n-1>. One table
// for every user of serial ports on the machine; it is read at each look-up.
namespace platform::serial::PortTable {

namespace Constants {
constexpr const char *FileName = "Ports.ini";
constexpr const char *Section = "Ports";
} // namespace Constants

// The full path of Ports.ini.
PLATFORM_SERIAL_EXPORT QString FilePath();

// The device path of port number portNumber (1 = COM1); "" for a number below 1.
PLATFORM_SERIAL_EXPORT QString DevicePath(int portNumber);

} // namespace platform::serial::PortTable
