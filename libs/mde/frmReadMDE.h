#pragma once

#include "MDEReceiver.h"
#include "vyxmdedaten_export.h"

#include <QByteArray>
#include <QDialog>

class QLabel;

namespace platform::serial {
class SerialPort;
}
namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
class Timer;
} // namespace platform::ui
namespace VyxWizardControls {
class WizardPane;
}

namespace VyxMDEDaten {

class CMDE;

// "Vyx Group® MDE AddIn": reads the scanner's records into its device object, over the serial
// line or from a text file, and keeps the device settings (port and model) on its second tab.
//
// The exchange: the dialog sends "READ" CR; the device answers "ACK" CR (answered with "ACK"
// CR), then data lines of one framing character, a read record, two framing characters and CR
// (each answered with "ACK" CR), and ends with "OVER" CR. Every received character restarts
// the watchdog; when it runs out the port is closed and the user can start again, with the
// records taken so far kept.
class VYXMDEDATEN_EXPORT frmReadMDE : public QDialog
{
    Q_OBJECT
public:
    static constexpr int WatchdogMs = 6000;

    // Hands the device object over and prepares the dialog (colours, lists, status text, tab).
    explicit frmReadMDE(CMDE &mde, QWidget *parent = nullptr);
    ~frmReadMDE() override;

    // One read record "EAN;Anzahl;Datum;Zeit" into the device object's records, its count read
    // by counts (a file's, learned; by default as the device writes it); a record whose
    // quantity or date cannot be read goes with its reason to the lines filed unbooked; a line
    // of more or fewer than four fields is skipped (false).
    bool AddRecord(const QString &line, const AnzahlReader &counts = {});

    // The watchdog's interval (6000 ms unless a test shortens it).
    void setWatchdogInterval(int milliseconds);

    void cmdDatenTransfer_Click();
    void cmdLoadFromFile_Click();
    void cmdKonfigSave_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    void Init();
    void mainCom_OnComm();
    void takeCharacter(char c);
    void mainTimer_Timer();
    // Buttons and tabs for the ready state (true) or while a read runs (false).
    void setBusy(bool busy);
    void setInfo(const QString &text);
    void send(const QByteArray &text);

    CMDE &m_mde;
    MDEReceiver m_receiver;
    bool m_busyCursor = false;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::TabStrip *m_sevRegister = nullptr;
    QLabel *m_lblInfo0 = nullptr;
    QLabel *m_lblInfo1 = nullptr;
    platform::ui::Button *m_cmdLoadFromFile = nullptr;
    platform::ui::Button *m_cmdDatenTransfer = nullptr;
    platform::ui::Button *m_cmdKonfigSave = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    platform::ui::CaptionEdit *m_sevModel = nullptr;
    platform::ui::CaptionEdit *m_sevPort = nullptr;
    platform::serial::SerialPort *m_mainCom = nullptr;
    platform::ui::Timer *m_mainTimer = nullptr;
};

} // namespace VyxMDEDaten
