#pragma once

#include <QDialog>

namespace platform::ui { class Button; }
namespace VyxWizardControls { class WizardPane; }
class QLabel;

// The product information ("Info"): name and version from gError, the legal notice and the
// report and print module. Modal, fixed size; Schließen, Esc or the close box close it. It
// reads gError and gColor and writes nothing. Controls: wizPane, lblInfo, cmdCancel.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner = nullptr);
    ~frmAbout() override;

    void Form_Load();
    void InitGUI();
    void cmdCancel_Click();

    // The two lines of the notice: legal notice, then the report and print module.
    static QString NoticeText();

private:
    VyxWizardControls::WizardPane *m_wizPane;
    QLabel *m_lblInfo;
    platform::ui::Button *m_cmdCancel;
};
