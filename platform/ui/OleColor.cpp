#include "OleColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::ui {

namespace {

// The Windows system colour indexes (COLOR_*) mapped onto the nearest palette roles.
QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0: // scroll bar
        return palette.color(QPalette::Button);
    case 1: // desktop
    case 12: // application workspace
        return palette.color(QPalette::Dark);
    case 2: // active caption
    case 13: // highlight
    case 27: // active caption gradient
    case 29: // menu highlight
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 3: // inactive caption
    case 28:
        return palette.color(QPalette::Inactive, QPalette::Highlight);
    case 4: // menu
    case 15: // button face
    case 30: // menu bar
        return palette.color(QPalette::Button);
    case 5: // window
        return palette.color(QPalette::Base);
    case 6: // window frame
    case 21: // 3-D dark shadow
        return palette.color(QPalette::Shadow);
    case 7: // menu text
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 8: // window text
        return palette.color(QPalette::Text);
    case 9: // caption text
    case 14: // highlight text
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 10: // active border
    case 11: // inactive border
    case 22: // 3-D light
        return palette.color(QPalette::Midlight);
    case 16: // button shadow
        return palette.color(QPalette::Mid);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 19: // inactive caption text
        return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: // 3-D highlight
        return palette.color(QPalette::Light);
    case 23: // tooltip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tooltip back
        return palette.color(QPalette::ToolTipBase);
    case 26: // hot-tracked item
        return palette.color(QPalette::Link);
    default:
        return QColor();
    }
}

} // namespace

QColor ColorFromOle(OleColor ole)
{
    if (IsSystemColor(ole)) {
        const OleColor index = ole & ~Constants::SystemColorFlag;
        return index > 0xFF ? QColor() : systemColor(int(index));
    }
    if (ole > 0x00FFFFFFu)
        return QColor();
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

bool AssignColor(OleColor &slot, OleColor ole) noexcept
{
    try {
        if (!ColorFromOle(ole).isValid())
            return false;
    } catch (...) {
        return false;
    }
    slot = ole;
    return true;
}

OleColor OleFromColor(const QColor &color) noexcept
{
    if (!color.isValid())
        return 0;
    return Rgb(color.red(), color.green(), color.blue());
}

} // namespace platform::ui
