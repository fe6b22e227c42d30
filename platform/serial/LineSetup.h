#pragma once

#include "LineSettings.h"
#include "platform_serial_export.h"

#include <QString>

namespace platform::serial {

// The line set-up of a COM port that devices written like files rely on: opens the port
// named portName ("Com3:" or "Com3"), sets baud rate, data bits, parity code and stop-bit
// code in this order, each on its own, and closes the port again; the line keeps the
// settings (and this process remembers them for the port's later openers, see SerialPort).
// A value the line cannot take is left undone and the others are still set. False, with
// nothing set, when portName names no COM port or the port does not open.
PLATFORM_SERIAL_EXPORT bool SetUpLine(const QString &portName, const LineSettings &wanted);

} // namespace platform::serial
