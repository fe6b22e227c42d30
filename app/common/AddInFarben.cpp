#include "AddInFarben.h"

#include "Globals.h"

#include <CColor.h>

namespace mdlDezuzorurodu50 {

void SetAddInFarben(const std::shared_ptr<VyxUtils::CColor> &color)
{
    if (!color)
        return;
    if (gColor) {
        color->setBackColor(gColor->BackColor());
        color->setForeColor(gColor->ForeColor());
        color->setButtonForeColor(gColor->ButtonForeColor());
        color->setTitleBackColor(gColor->TitleBackColor());
        color->setPanelBackColor(gColor->PanelBackColor());
    }
    color->setSevBorderStyle(3);
    color->setFullSteuerSatz(gFullSteuerSatz);
    color->setHalfSteuerSatz(gHalfSteuerSatz);
}

} // namespace mdlDezuzorurodu50
