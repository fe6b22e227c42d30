/*
 * Builds the receipt dialog with its two choices and blocks Esc and the closing of the window. The
 * inherited frame runs the dialog and hands the PrinterDialogResult of the chosen button to
 * storeAnswer.
 */
#include "frmPrintDialogTSE.h"

#include <QCloseEvent>

namespace VyxOposDllExt {

frmPrintDialogTSE::frmPrintDialogTSE()
    : PrintDialogFrame(QStringLiteral("KassenSichV - Belegausgabepflicht"), QSize(6525, 2355), QSize(6525, 3465),
                       QStringLiteral("Kassenbon drucken..."),
                       QStringLiteral("Wählen Sie aus, wo der Kassenbon ausgegeben werden soll. Sie können den "
                                      "Kassenbeleg in digitaler Form dem Kunden übermitteln."))
{
    setObjectName(QStringLiteral("frmPrintDialogTSE"));
    addChoice("cmdBON", QStringLiteral("BON Drucker (ENTER)"), {150, 1020, 3000, 1125}, Role::Default, pdrBON,
              Internal::ReceiptIcon(), true, 10);
    // addChoice hands back the button it made; passing it on ties F4 to the same answer as a
    // click, pdrDigitalReceipt.
    setF4Button(addChoice("cmdDigital", QStringLiteral("Digitaler Kassenbon (F4)"), {3330, 1020, 3000, 1125},
                          Role::None, pdrDigitalReceipt, Internal::DigitalIcon(), false, 10));
}

frmPrintDialogTSE::~frmPrintDialogTSE() = default;

void frmPrintDialogTSE::reject()
{
    // Esc: the receipt must be given out.
}

void frmPrintDialogTSE::storeAnswer(PrinterDialogResult answer)
{
    Application()->SetPrinterDialogResult(answer);
}

void frmPrintDialogTSE::closeEvent(QCloseEvent *event)
{
    // An ignored close event makes Qt keep the window open.
    event->ignore();
}

} // namespace VyxOposDllExt
