/*
 * Asks where a receipt is to be printed. Each button is registered with the PrinterDialogResult it
 * stands for, and storeAnswer passes a given answer on to the application object, where it
 * outlives the dialog.
 */
#include "frmPrintDialog.h"

namespace VyxOposDllExt {

frmPrintDialog::frmPrintDialog()
    : PrintDialogFrame(QStringLiteral("Druckauswahl"), QSize(5850, 2310), QSize(5850, 2955),
                       QStringLiteral("Beleg drucken..."),
                       QStringLiteral("Wählen Sie aus, auf welchem Gerät der Beleg gedruckt werden soll."))
{
    setObjectName(QStringLiteral("frmPrintDialog"));
    addChoice("cmdBON", QStringLiteral("BON Drucker (ENTER)"), {150, 1020, 1815, 1125}, Role::Default, pdrBON,
              Internal::ReceiptIcon());
    // This choice is neither default nor cancel, so its button is also handed to setF4Button to
    // get its key.
    setF4Button(addChoice("cmdFormular", QStringLiteral("Formular Drucker (F4)"), {2040, 1020, 1815, 1125}, Role::None,
                          pdrFormular, Internal::FormIcon()));
    addChoice("cmdCancel", QStringLiteral("Kein Druck (ESC)"), {3930, 1020, 1815, 1125}, Role::Cancel, pdrNone,
              Internal::NoPrintIcon());
}

frmPrintDialog::~frmPrintDialog() = default;

void frmPrintDialog::storeAnswer(PrinterDialogResult answer)
{
    Application()->SetPrinterDialogResult(answer);
}

} // namespace VyxOposDllExt
