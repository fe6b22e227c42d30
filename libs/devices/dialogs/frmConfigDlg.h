#pragma once

#include "CApplication.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class QCheckBox;
class QLabel;

namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

namespace VyxOposDllExt {

// The device configuration ("Konfiguration"): receipt printer, cash drawer, customer
// display and card terminal on four tab pages. The dialog shows what the owner's device
// objects hold, offers the models of the definition files beside the library, shows or
// hides each field by the type and port chosen, tests the device of the page shown with the
// values entered ("&Testen"), opens the template designer ("Beleg einrichten") and writes
// OposConfig.ini ("&Speichern"), all keys in one rewrite, before it reloads the devices.
// "A&bbrechen" writes nothing. Every set-up step stands alone: one that fails is skipped.
//
// The printer type "Installierter Windows Drucker" is offered as "Installierter Drucker";
// wherever the dialog reads the list (loading, layout, tests, saving) that entry stands for
// the stored value.
class frmConfigDlg : public QDialog
{
    Q_OBJECT
public:
    frmConfigDlg();
    ~frmConfigDlg() override;

    // Keeps the owner, fills the type lists from the definition files and loads the owner's
    // settings.
    void InitDialog(CApplication *application);
    CApplication *Application() const;

    void cmdTest_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdPrinterBonSetup_Click();

    // Whether the port can be opened for writing (it is opened and closed again).
    bool PortAvailable(const QString &port);

    // The list text of a stored printer type, and the stored value of a list text.
    static QString PrinterTypeShown(const QString &stored);
    static QString PrinterTypeStored(const QString &shown);

protected:
    // No close box: Esc does not end the dialog either.
    void reject() override {}

private:
    void FillPrinterPortLists();
    void FillWindowsPrinterList();
    void FillCashDrawerPortLists();
    void FillDisplayPortLists();
    void FillTerminalPortList();
    void LoadPrinterTypes();
    void LoadCashDrawerTypes();
    void LoadDisplayTypes();
    void LoadTerminalTypes();
    void LoadSettings();

    void printerTypeChanged();
    void printerPortChanged();
    // A pick in a port list: true for a port; "Datei..." asks for the file, selects it (or the
    // port shown before when the dialog was cancelled) and gives false.
    bool portPicked(platform::ui::CaptionEdit *port);
    void cashTypeChanged();
    void cashPortChanged();
    void displayTypeChanged();
    void terminalTypeChanged();

    void TestPrinter();
    void TestCashDrawer();
    void TestDisplay();
    void TestTerminal();
    void copyPrinterValues();
    void showPortMessage();

    bool save();
    void colour();

    platform::ui::CaptionEdit *field(QWidget *page, const char *name, const QString &caption, bool list);

    CApplication *m_application = nullptr;
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::TabStrip *m_register = nullptr;
    QLabel *m_version = nullptr;
    platform::ui::Button *m_test = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    platform::ui::Button *m_bonSetup = nullptr;

    platform::ui::CaptionEdit *m_printerName = nullptr;
    platform::ui::CaptionEdit *m_printerPort = nullptr;
    platform::ui::CaptionEdit *m_printerWindows = nullptr;
    platform::ui::CaptionEdit *m_printerBaud = nullptr;
    platform::ui::CaptionEdit *m_printerWidth = nullptr;
    platform::ui::CaptionEdit *m_printerByte = nullptr;
    platform::ui::CaptionEdit *m_printerParity = nullptr;
    platform::ui::CaptionEdit *m_printerStop = nullptr;
    platform::ui::CaptionEdit *m_printerLine1 = nullptr;
    platform::ui::CaptionEdit *m_printerLine2 = nullptr;
    platform::ui::CaptionEdit *m_belegName = nullptr;

    platform::ui::CaptionEdit *m_cashName = nullptr;
    platform::ui::CaptionEdit *m_cashPort = nullptr;
    platform::ui::CaptionEdit *m_cashBaud = nullptr;
    platform::ui::CaptionEdit *m_cashByte = nullptr;
    platform::ui::CaptionEdit *m_cashParity = nullptr;
    platform::ui::CaptionEdit *m_cashStop = nullptr;

    platform::ui::CaptionEdit *m_displayName = nullptr;
    platform::ui::CaptionEdit *m_displayPort = nullptr;
    platform::ui::CaptionEdit *m_displayBaud = nullptr;
    platform::ui::CaptionEdit *m_displayByte = nullptr;
    platform::ui::CaptionEdit *m_displayParity = nullptr;
    platform::ui::CaptionEdit *m_displayStop = nullptr;
    platform::ui::CaptionEdit *m_displayLine1 = nullptr;
    platform::ui::CaptionEdit *m_displayLine2 = nullptr;

    platform::ui::CaptionEdit *m_terminalName = nullptr;
    platform::ui::CaptionEdit *m_terminalPort = nullptr;
    platform::ui::CaptionEdit *m_terminalPassword = nullptr;
    platform::ui::CaptionEdit *m_terminalWKZ = nullptr;
    QCheckBox *m_terminalProtokoll = nullptr;
    QLabel *m_terminalProtokollLabel = nullptr;
    QLabel *m_terminalInfoImage = nullptr;
    QLabel *m_terminalInfo = nullptr;

    QList<platform::ui::CaptionEdit *> m_fields;
    QHash<platform::ui::CaptionEdit *, QString> m_portShown;
};

} // namespace VyxOposDllExt
