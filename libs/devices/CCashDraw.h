#pragma once

#include "CDevice.h"

namespace VyxOposDllExt {

// The cash drawer. Only CApplication creates it; its settings come from section
// [CashDrawer] of the device configuration file. This part holds the settings; the opening
// pulse comes with the device side's command codes. Until then no drawer counts as active,
// so no caller opens a drawer, or counts an opening, that did not happen.
class VYXOPOSDLLEXT_EXPORT CCashDraw : public CDevice
{
public:
    CCashDraw();
    ~CCashDraw() override;

    // "Deaktiviert", "Über BON Drucker" or a model of CashDrawer.ini, as read.
    QString DrawerType() const;
    // False until the opening pulse is built (see above).
    bool IsActive() const override;
    // Sends the opening pulse: through the receipt printer for "Über BON Drucker" (when that is
    // active), else the model's code to the drawer's port. Never throws and reports nothing.
    virtual void OpenCashDrawer();

    // Library-internal: the section reader of CApplication::LoadConfig.
    void ReadConfig(const Internal::SectionReader &reader, bool disabledAll);
};

} // namespace VyxOposDllExt
