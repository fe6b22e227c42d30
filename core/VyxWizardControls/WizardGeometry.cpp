/*
 * Turns a rectangle in twips into pixels, converting each value separately; a negative width or
 * height becomes 0.
 */
#include "WizardGeometry_p.h"

#include <Twips.h>

#include <algorithm>

namespace VyxWizardControls::Internal {

QRect pixels(int left, int top, int width, int height)
{
    using namespace platform::ui;
    return {TwipsToPixelsX(left), TwipsToPixelsY(top), std::max(0, TwipsToPixelsX(width)),
            std::max(0, TwipsToPixelsY(height))};
}

} // namespace VyxWizardControls::Internal
