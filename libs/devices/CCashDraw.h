#pragma once

#include "CDevice.h"

namespace VyxOposDllExt {

// The cash drawer. Only CApplication creates it; its settings come from section
// [CashDrawer] of the device configuration file. This part holds the settings; opening the
// drawer builds on them.
class VYXOPOSDLLEXT_EXPORT CCashDraw : public CDevice
{
public:
    CCashDraw();
    ~CCashDraw() override;

    // "Deaktiviert", "Über BON Drucker" or a model of CashDrawer.ini, as read.
    QString DrawerType() const;

    // Library-internal: the section reader of CApplication::LoadConfig.
    void ReadConfig(const Internal::SectionReader &reader, bool disabledAll);
};

} // namespace VyxOposDllExt
