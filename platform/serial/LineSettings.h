#pragma once

#include "platform_serial_export.h"

#include <QtGlobal>

namespace platform::serial {

// Parity codes as the device configurations store them (keys Parity of OposConfig.ini).
namespace Parity {
constexpr int None = 0;
constexpr int Odd = 1;
constexpr int Even = 2;
constexpr int Mark = 3;
constexpr int Space = 4;
} // namespace Parity

// Stop-bit codes as the device configurations store them (keys StopBit). A line gives one
// and a half stop bits only with 5 data bits; with 6 to 8 data bits the code OneAndHalf
// gives one stop bit, and two stop bits with 5 data bits is a value no line can take.
namespace StopBits {
constexpr int One = 0;
constexpr int OneAndHalf = 1;
constexpr int Two = 2;
} // namespace StopBits

// The settings of a serial line. The default is what an unconfigured device gets: 9600 bits
// per second, 8 data bits, no parity, one stop bit.
struct LineSettings
{
    qint32 baudRate = 9600;
    int dataBits = 8;
    int parity = Parity::None;
    int stopBits = StopBits::One;

    friend bool operator==(const LineSettings &, const LineSettings &) = default;
};

// True when a line can take the settings: a rate the device dialogs offer (300 to 115200,
// 14400 among them), 5 to 8 data bits, a known parity and stop-bit code, and not two stop
// bits with 5 data bits.
PLATFORM_SERIAL_EXPORT bool IsValidLine(const LineSettings &settings);

} // namespace platform::serial
