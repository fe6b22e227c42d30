#include "WizardGeometry_p.h"

#include <Twips.h>

#include <algorithm>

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

} // namespace VyxWizardControls::Internal
