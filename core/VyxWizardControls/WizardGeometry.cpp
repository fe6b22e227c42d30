#include "WizardGeometry_p.h"

#include <Twips.h>

#include <QPalette>
#include <QWidget>

namespace VyxWizardControls::Internal {

int twipsWide(int pixels)
{
    return platform::ui::PixelsToTwipsX(pixels);
}

int twipsHigh(int pixels)
{
    return platform::ui::PixelsToTwipsY(pixels);
}

int twipsToPixelsX(int twips)
{
    return platform::ui::TwipsToPixelsX(twips);
}

int twipsToPixelsY(int twips)
{
    return platform::ui::TwipsToPixelsY(twips);
}

QRect pixels(int left, int top, int width, int height)
{
    return {twipsToPixelsX(left), twipsToPixelsY(top), std::max(0, twipsToPixelsX(width)),
            std::max(0, twipsToPixelsY(height))};
}

void fillBackground(QWidget *widget, platform::ui::OleColor color)
{
    const QColor c = platform::ui::ColorFromOle(color);
    if (!widget || !c.isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, c);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setTextColor(QWidget *widget, platform::ui::OleColor color)
{
    const QColor c = platform::ui::ColorFromOle(color);
    if (!widget || !c.isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, c);
    palette.setColor(QPalette::ButtonText, c);
    palette.setColor(QPalette::Text, c);
    widget->setPalette(palette);
}

} // namespace VyxWizardControls::Internal
