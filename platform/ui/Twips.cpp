/*
 * Converts between pixels and twips for single lengths, points and sizes, separately for each
 * axis. Each conversion reads the primary screen's resolution at the time of the call and nothing
 * is cached, so results follow a change of screen. The point, size and screen functions go through
 * the single-length ones and round the same way.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform::ui {

namespace {

constexpr double FallbackDpi = 96.0;

int toTwips(int pixels, double dpi)
{
    // Rounds to the nearest whole number, halves away from zero: 100 twips at 96 dpi are 6.67, so
    // 7 pixels, and those come back as 105 twips. A round trip can therefore change a value.
    return int(std::lround(pixels * double(Constants::TwipsPerInch) / dpi));
}

int toPixels(int twips, double dpi)
{
    return int(std::lround(twips * dpi / double(Constants::TwipsPerInch)));
}

} // namespace

double LogicalDpiX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : FallbackDpi;
    // The result is used as a divisor, so zero or less must not get through.
    return dpi > 0 ? dpi : FallbackDpi;
}

double LogicalDpiY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : FallbackDpi;
    return dpi > 0 ? dpi : FallbackDpi;
}

double TwipsPerPixelX()
{
    return Constants::TwipsPerInch / LogicalDpiX();
}

double TwipsPerPixelY()
{
    return Constants::TwipsPerInch / LogicalDpiY();
}

int PixelsToTwipsX(int pixels)
{
    return toTwips(pixels, LogicalDpiX());
}

int PixelsToTwipsY(int pixels)
{
    return toTwips(pixels, LogicalDpiY());
}

int TwipsToPixelsX(int twips)
{
    return toPixels(twips, LogicalDpiX());
}

int TwipsToPixelsY(int twips)
{
    return toPixels(twips, LogicalDpiY());
}

QPoint PixelsToTwips(const QPoint &pixels)
{
    return {PixelsToTwipsX(pixels.x()), PixelsToTwipsY(pixels.y())};
}

QPoint TwipsToPixels(const QPoint &twips)
{
    return {TwipsToPixelsX(twips.x()), TwipsToPixelsY(twips.y())};
}

QSize PixelsToTwips(const QSize &pixels)
{
    return {PixelsToTwipsX(pixels.width()), PixelsToTwipsY(pixels.height())};
}

QSize TwipsToPixels(const QSize &twips)
{
    return {TwipsToPixelsX(twips.width()), TwipsToPixelsY(twips.height())};
}

QSize ScreenSizeTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return PixelsToTwips(screen ? screen->size() : QSize(1024, 768));
}

} // namespace platform::ui
