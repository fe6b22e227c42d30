#pragma once

#include "CDevice.h"

namespace VyxOposDllExt {

// The card terminal. Only CApplication creates it; its settings come from section
// [EC-Terminal] of the device configuration file. This part holds the settings the terminal
// is chosen by; its merchant password (kept protected in the file), the log-on and the
// payments come with the card-payment side.
class VYXOPOSDLLEXT_EXPORT CTerminal : public CDevice
{
public:
    CTerminal();
    ~CTerminal() override;

    // "Deaktiviert" or a line of Terminal.ini, as read.
    QString TerminalType() const;
    // The terminal's currency code (digits).
    QString WKZ() const;
    bool ProtokollActive() const;

    // Library-internal: the section reader of CApplication::LoadConfig.
    void ReadConfig(const Internal::SectionReader &reader, bool disabledAll);

private:
    QString m_wkz;
    bool m_protokollActive = false;
};

} // namespace VyxOposDllExt
