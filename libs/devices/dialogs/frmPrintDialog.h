#pragma once

#include "PrintDialogFrame.h"

namespace VyxOposDllExt {

// "Druckauswahl": receipt printer (Enter), template form printer (F4 on release) or no print
// (Esc). The answer goes to CApplication::SetPrinterDialogResult. Shown by
// CApplication::PrinterDialog.
class frmPrintDialog : public PrintDialogFrame
{
    Q_OBJECT
public:
    frmPrintDialog();
    ~frmPrintDialog() override;

protected:
    void storeAnswer(PrinterDialogResult answer) override;
};

} // namespace VyxOposDllExt
