/*
 * Tests line values before a port takes them: the rate by look-up in a fixed list, the other
 * fields by range, then one forbidden pair.
 */
#include "LineSettings.h"

#include <algorithm>
#include <array>

namespace platform::serial {

namespace {

// The rates the device dialogs offer, and 57600 between them.
constexpr std::array<qint32, 11> Rates = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400,
                                          57600, 115200};

} // namespace

bool IsValidLine(const LineSettings &settings)
{
    if (std::find(Rates.begin(), Rates.end(), settings.baudRate) == Rates.end())
        return false;
    if (settings.dataBits < 5 || settings.dataBits > 8)
        return false;
    // The codes are plain ints, so this range test holds only while None to Space stay
    // consecutive, 0 to 4.
    if (settings.parity < Parity::None || settings.parity > Parity::Space)
        return false;
    if (settings.stopBits < StopBits::One || settings.stopBits > StopBits::Two)
        return false;
    return !(settings.stopBits == StopBits::Two && settings.dataBits == 5);
}

} // namespace platform::serial
