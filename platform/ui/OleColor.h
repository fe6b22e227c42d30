#pragma once

#include "platform_ui_export.h"

#include <QColor>

namespace platform::ui {

// Colours cross the boundary of every control as OLE colour integers: 0x00BBGGRR, or, with
// bit 31 set, the index of a system colour (0x80000005 window, 0x8000000F button face).
// Callers hold them as 32-bit Longs, so both the unsigned spelling and the negative signed
// one arrive here as the same bits.
using OleColor = quint32;

namespace Constants {
constexpr OleColor SystemColorFlag = 0x80000000u;
constexpr OleColor ColorWindow = 0x80000005u;
constexpr OleColor ColorWindowText = 0x80000008u;
constexpr OleColor ColorButtonFace = 0x8000000Fu;
constexpr OleColor ColorButtonText = 0x80000012u;
constexpr OleColor ColorHighlight = 0x8000000Du;
constexpr OleColor Color3DHighlight = 0x80000014u;
} // namespace Constants

constexpr bool IsSystemColor(OleColor ole) noexcept
{
    return (ole & Constants::SystemColorFlag) != 0;
}

// The colour an OLE value stands for. System colour indexes resolve through the
// application's palette at the time of the call. A value that names nothing (an unknown
// system index, bits set in the top byte of a plain colour) gives an invalid QColor;
// colour setters ignore those instead of failing.
PLATFORM_UI_EXPORT QColor ColorFromOle(OleColor ole);

// Stores ole in slot when it names a colour; false (and slot unchanged) when it does not. The
// controls' colour setters use it, so that a value they cannot show is ignored, not thrown.
PLATFORM_UI_EXPORT bool AssignColor(OleColor &slot, OleColor ole) noexcept;

// The plain OLE value (0x00BBGGRR) of a colour; an invalid colour gives 0 (black).
PLATFORM_UI_EXPORT OleColor OleFromColor(const QColor &color) noexcept;

// 0x00BBGGRR from the three components, as the system's RGB() built it.
constexpr OleColor Rgb(int red, int green, int blue) noexcept
{
    return OleColor(red & 0xFF) | (OleColor(green & 0xFF) << 8) | (OleColor(blue & 0xFF) << 16);
}

} // namespace platform::ui
