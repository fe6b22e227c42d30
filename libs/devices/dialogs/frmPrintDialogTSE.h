#pragma once

#include "PrintDialogFrame.h"

namespace VyxOposDllExt {

// "KassenSichV - Belegausgabepflicht": receipt printer (Enter) or digital receipt (F4 on
// release); under the receipt-issue duty there is no way out without a choice: Esc and a
// close from outside do nothing. The answer goes to CApplication::SetPrinterDialogResult.
// Shown by CApplication::PrinterDialogTSE.
class frmPrintDialogTSE : public PrintDialogFrame
{
    Q_OBJECT
public:
    frmPrintDialogTSE();
    ~frmPrintDialogTSE() override;

    void reject() override;

protected:
    void storeAnswer(PrinterDialogResult answer) override;
    void closeEvent(QCloseEvent *event) override;
};

} // namespace VyxOposDllExt
