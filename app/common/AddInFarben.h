#pragma once

#include <memory>

namespace VyxUtils { class CColor; }

namespace mdlDezuzorurodu50 {

// The colour object of an add-in object (the mobile data capture, the data connector): the
// five colours of gColor, border style 3 and the two VAT rates, as every caller hands them over. Nothing happens
// without the object; without gColor only the style and the rates are set.
void SetAddInFarben(const std::shared_ptr<VyxUtils::CColor> &color);

} // namespace mdlDezuzorurodu50
