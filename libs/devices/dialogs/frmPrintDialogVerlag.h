#pragma once

#include "PrintDialogFrame.h"

namespace VyxOposDllExt {

// "Druckauswahl" of the publisher mode: receipt print (Enter) or no print (Esc); F4 does
// nothing. The answer goes to CApplication::SetPrinterDialogVerlagResult. Shown by
// CApplication::PrinterDialogVerlag.
class frmPrintDialogVerlag : public PrintDialogFrame
{
    Q_OBJECT
public:
    frmPrintDialogVerlag();
    ~frmPrintDialogVerlag() override;

protected:
    void storeAnswer(PrinterDialogResult answer) override;
};

} // namespace VyxOposDllExt
