#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace ado {
class Connection;
class Recordset;
} // namespace ado

namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
} // namespace platform::ui

namespace VyxWizardControls {
class WizardPane;
}

namespace VyxErrObject {

class CError;

// The error dialog: the error, a block of system information, a warning beep, and a button
// that sends the report as a row of the remote table tbError (shown only when the error
// object's ShowSendButton is set) besides the one that closes it.
class frmError : public QDialog
{
    Q_OBJECT
public:
    explicit frmError(QWidget *parent = nullptr);
    ~frmError() override;

    // Takes the error object (not owned; it outlives the dialog) and fills the dialog from it.
    void setErrorObject(CError *error);
    CError *ErrorObject() const;

    void InitGUI();
    // Sends the report; the dialog stays open either way and says how it went.
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    // Escape closes only while the close button could.
    void reject() override;

private:
    void sendReport();
    void closeDataObjects();
    void setBusy(bool busy);

    CError *m_error = nullptr;
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevNumber;
    platform::ui::CaptionEdit *m_sevSource;
    platform::ui::CaptionEdit *m_sevModul;
    platform::ui::CaptionEdit *m_sevBeschreibung;
    platform::ui::TabStrip *m_sevTab;
    QLabel *m_lblInfo;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    std::shared_ptr<ado::Connection> m_connection;
    std::shared_ptr<ado::Recordset> m_recordset;
};

} // namespace VyxErrObject
