#pragma once

#include "platform_ui_export.h"

#include <QPoint>
#include <QSize>

namespace platform::ui {

// Positions, sizes and widths cross the boundary of every control in twips: 1440 per inch
// at the screen's logical resolution, so 15 per pixel at 96 dpi. Widths a caller stored come
// back unchanged (the controls keep the twips they were given); only a size the user
// changed is measured, as round(px * 1440 / dpi).
namespace Constants {
constexpr int TwipsPerInch = 1440;
} // namespace Constants

// The logical resolution of the primary screen; 96 when there is no screen.
PLATFORM_UI_EXPORT double LogicalDpiX();
PLATFORM_UI_EXPORT double LogicalDpiY();

PLATFORM_UI_EXPORT double TwipsPerPixelX();
PLATFORM_UI_EXPORT double TwipsPerPixelY();

PLATFORM_UI_EXPORT int PixelsToTwipsX(int pixels);
PLATFORM_UI_EXPORT int PixelsToTwipsY(int pixels);
PLATFORM_UI_EXPORT int TwipsToPixelsX(int twips);
PLATFORM_UI_EXPORT int TwipsToPixelsY(int twips);

PLATFORM_UI_EXPORT QPoint PixelsToTwips(const QPoint &pixels);
PLATFORM_UI_EXPORT QPoint TwipsToPixels(const QPoint &twips);
PLATFORM_UI_EXPORT QSize PixelsToTwips(const QSize &pixels);
PLATFORM_UI_EXPORT QSize TwipsToPixels(const QSize &twips);

// The primary screen's size in twips (Screen.Width / Screen.Height).
PLATFORM_UI_EXPORT QSize ScreenSizeTwips();

} // namespace platform::ui
