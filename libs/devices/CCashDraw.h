#pragma once

#include "CDevice.h"

namespace VyxOposDllExt {

// The cash drawer. Only CApplication creates it; its settings come from section
// [CashDrawer] of the device configuration file. "Über BON Drucker" opens through the
// receipt printer's drawer pulse; any other type names a model of CashDrawer.ini whose
// OpenCode is written to the drawer's own port.
class VYXOPOSDLLEXT_EXPORT CCashDraw : public CDevice
{
public:
    CCashDraw();
    ~CCashDraw() override;

    // "Deaktiviert", "Über BON Drucker" or a model of CashDrawer.ini, as read.
    QString DrawerType() const;
    void setDrawerType(const QString &type);
    // Sends the opening pulse: through the receipt printer for "Über BON Drucker" (only when
    // that is active), else the model's code to the drawer's port, after which every output
    // of the library is closed. Never throws and reports nothing; it does not look at
    // IsActive (the callers do, but for the configuration dialog's test).
    virtual void OpenCashDrawer();

    // Library-internal: the section reader of CApplication::LoadConfig.
    void ReadConfig(const Internal::SectionReader &reader, bool disabledAll);
};

} // namespace VyxOposDllExt
