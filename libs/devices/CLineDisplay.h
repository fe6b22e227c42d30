#pragma once

#include "CDevice.h"

namespace VyxOposDllExt {

// The customer display. Only CApplication creates it; its settings come from section
// [CostumerDisplay] of the device configuration file. This part holds the settings; the
// display's commands build on them.
class VYXOPOSDLLEXT_EXPORT CLineDisplay : public CDevice
{
public:
    CLineDisplay();
    ~CLineDisplay() override;

    // "Deaktiviert", the built-in model or a model of LineDisplay.ini, as read.
    QString DisplayType() const;
    // The two idle lines.
    QString DisplayText1() const;
    QString DisplayText2() const;

    // The display's port. The display's commands come with the device side's command codes;
    // until then the port is never opened: DisplayOpen gives false and the commands do nothing.
    bool DisplayOpen();
    void DisplayCommand_SetDefaultMsg();
    void DisplayClose();

    // Library-internal: the section reader of CApplication::LoadConfig.
    void ReadConfig(const Internal::SectionReader &reader, bool disabledAll);

private:
    QString m_text1;
    QString m_text2;
};

} // namespace VyxOposDllExt
