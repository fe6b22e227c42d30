/*
 * Offers a receipt or no print and passes the answer to the application through a setter of its
 * own, apart from the one the other print dialogs use.
 */
#include "frmPrintDialogVerlag.h"

namespace VyxOposDllExt {

frmPrintDialogVerlag::frmPrintDialogVerlag()
    : PrintDialogFrame(QStringLiteral("Druckauswahl"), QSize(5355, 1905), QSize(5355, 2955),
                       QStringLiteral("Kassenbeleg drucken..."),
                       QStringLiteral("Bestätigen Sie jetzt mit ENTER, um einen Kassenbon zu drucken."))
{
    setObjectName(QStringLiteral("frmPrintDialogVerlag"));
    addChoice("cmdBON", QStringLiteral("BON Druck (ENTER)"), {180, 1050, 2445, 675}, Role::Default, pdrBON,
              Internal::ReceiptIcon());
    // No print is an answer too: pdrNone goes through storeAnswer like pdrBON, so the caller gets
    // a result either way.
    addChoice("cmdCancel", QStringLiteral("Kein Druck (ESC)"), {2730, 1050, 2445, 675}, Role::Cancel, pdrNone,
              Internal::NoPrintIcon());
}

frmPrintDialogVerlag::~frmPrintDialogVerlag() = default;

void frmPrintDialogVerlag::storeAnswer(PrinterDialogResult answer)
{
    Application()->SetPrinterDialogVerlagResult(answer);
}

} // namespace VyxOposDllExt
