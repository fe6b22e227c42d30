#pragma once

#include "vyxoposdllext_export.h"

#include <ComObject.h>

#include <QImage>
#include <QString>

#include <memory>

namespace VyxUtils {
class CColor;
class CSystem;
} // namespace VyxUtils

namespace VyxOposDllExt {

class CCashDraw;
class CLineDisplay;
class CPrinter;
class CTerminal;
class frmObjects;

// The output a cashier chose in one of the output dialogs.
enum PrinterDialogResult : qint32 { pdrNone = 0, pdrBON = 1, pdrFormular = 2, pdrDigitalReceipt = 3 };

// The library's entry object ("VyxOposDllExt.CApplication"). The host creates one for the
// run, hands it its colour object and the company's device configuration file, sets the
// receipt printer's options and template names and calls LoadConfig. It owns the four
// devices and the library's hidden form; every device reaches the configuration file, the
// system object and the colours through it. The switches hold what the host last set; the
// library never changes them.
class VYXOPOSDLLEXT_EXPORT CApplication : public platform::com::ComObject
{
public:
    // Creates the devices, the hidden form and the system and colour objects; a part that
    // cannot be made stays missing. Reads nothing yet: every device is inactive until
    // LoadConfig.
    CApplication();
    ~CApplication() override;

    std::shared_ptr<CPrinter> Printer() const;
    std::shared_ptr<CLineDisplay> Display() const;
    std::shared_ptr<CCashDraw> CashDrawer() const;
    std::shared_ptr<CTerminal> Terminal() const;
    // Puts another drawer object in the library's place (the interface's Set; the host never
    // calls it, tests hand in a drawer double).
    void setCashDrawer(std::shared_ptr<CCashDraw> drawer);

    // The system object of every INI access of the library; there is no setter.
    std::shared_ptr<VyxUtils::CSystem> CSys() const;
    // The colour scheme of the library's dialogs, shared with the host; dialogs opened
    // afterwards take their colours from a new one.
    std::shared_ptr<VyxUtils::CColor> Color() const;
    void setColor(std::shared_ptr<VyxUtils::CColor> color);

    // Full path of the company's device configuration file; stored unchanged.
    QString ConfigFileName() const;
    void setConfigFileName(const QString &path);
    // All devices switched off as a whole; takes effect at the next LoadConfig.
    bool DisabledAll() const;
    void setDisabledAll(bool disabled);

    // Reads the sections [BonDrucker], [CashDrawer], [CostumerDisplay] and [EC-Terminal] of
    // ConfigFileName into the four devices, in this order; a missing file gives every
    // default. A second call reads everything again. Throws platform::Error 91 without a
    // system object; settings read before stay in the devices.
    void LoadConfig();

    // The output choice of a receipt, closing or voucher: receipt printer, template form or no
    // print ("Druckauswahl", frmPrintDialog). The answer is cleared before the dialog shows, so
    // a dialog closed without a choice answers pdrNone.
    PrinterDialogResult PrinterDialog();
    // Under the German receipt-issue duty: receipt printer or digital receipt
    // ("KassenSichV - Belegausgabepflicht", frmPrintDialogTSE); it cannot be left otherwise.
    PrinterDialogResult PrinterDialogTSE();
    // The publisher mode's choice: receipt print or none; with the receipt printer inactive
    // pdrNone at once, without a window.
    PrinterDialogResult PrinterDialogVerlag();
    // The device configuration dialog. It comes with the device side's configuration; until
    // then the library says so.
    void ShowConfigDialog();

    // German TSE mode: receipt prints add the TSE data block.
    bool TSE_Active() const;
    void setTSE_Active(bool active);
    // Austrian RKSV mode: receipt prints add the RKSV fields.
    bool RSVK_Active() const;
    void setRSVK_Active(bool active);
    // The QR-code picture of template receipts that carry none.
    QImage RSVK_DefaultQRCodePicture() const;
    void setRSVK_DefaultQRCodePicture(const QImage &picture);
    // What the configuration dialog's template list offers: the list at all (with a Windows
    // printer) and the voucher template.
    bool ShowTemplateSetup() const;
    void setShowTemplateSetup(bool show);
    bool ShowTemplateGutschein() const;
    void setShowTemplateGutschein(bool show);

    // Library-internal: the device definition files beside the library.
    QString PrintersIniPath() const;
    QString CashDrawerIniPath() const;
    QString LineDisplayIniPath() const;
    QString TerminalIniPath() const;
    // Library-internal: the last choices of the output dialogs.
    void SetPrinterDialogResult(PrinterDialogResult result);
    PrinterDialogResult printerDialogResult() const;
    void SetPrinterDialogVerlagResult(PrinterDialogResult result);
    PrinterDialogResult printerDialogVerlagResult() const;
    // Library-internal: the hidden form with the library's report engine.
    frmObjects *objectsForm() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxOposDllExt
