#pragma once

#include "platform_serial_export.h"

#include <QString>

// The machine's table of ports: which device a port number (COM1, COM2, ..., LPT1, ...) stands
// for. "Ports.ini" in the data root, section [Ports], keys COM1, COM2, ... and LPT1, LPT2, ...
// in any letter case, values device paths (COM3=/dev/ttyUSB0, LPT1=/dev/usb/lp0). Without a
// key, COMn is /dev/ttyS<n-1> and LPTn the first existing of /dev/usb/lp<n-1> and
// /dev/lp<n-1>. Section [Settings] key WriteTimeout holds the write limit of every port in
// milliseconds. One table for every user of ports on the machine; it is read at each look-up.
namespace platform::serial::PortTable {

namespace Constants {
constexpr const char *FileName = "Ports.ini";
constexpr const char *Section = "Ports";
constexpr const char *SettingsSection = "Settings";
constexpr const char *WriteTimeoutKey = "WriteTimeout";
constexpr int DefaultWriteTimeoutMs = 5000;
} // namespace Constants

// The full path of Ports.ini.
PLATFORM_SERIAL_EXPORT QString FilePath();

// The device path of port number portNumber (1 = COM1); "" for a number below 1.
PLATFORM_SERIAL_EXPORT QString DevicePath(int portNumber);

// The device path of printer port number portNumber (1 = LPT1); "" for a number below 1.
PLATFORM_SERIAL_EXPORT QString LptDevicePath(int portNumber);

// How long a write may wait for the device to take data before it fails: [Settings]
// WriteTimeout in milliseconds, 5000 when missing or not a positive whole number.
PLATFORM_SERIAL_EXPORT int WriteTimeoutMs();

} // namespace platform::serial::PortTable
