#pragma once

#include <QDialog>
#include <QString>

class QRadioButton;
namespace VyxWizardControls { class WizardPane; }
namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui

// The new-template dialog's record: bOK cleared by the caller; when True afterwards, FileName
// (typed name + the type's extension) and Typ (1 label, 2 list, 3 card).
struct PrintTemplateSelectRecord
{
    bool bOK = false;
    QString FileName;
    qint32 Typ = 0;
};
extern PrintTemplateSelectRecord gPrintTemplateSelect;

// The new-template dialog of the chooser: a name and one of the three template types; hands
// the file name (name + the type's extension) and the type back through gPrintTemplateSelect.
// Refuses a name that is no bare file name, and one whose file exists in gFormularPath +
// gPrint.Folder. Creates no file. No close box; Esc does not cancel. Controls: wizPane,
// sevFileName, optWahl(0..2), cmdOK, cmdCancel, cmdKelvane.
class frmPrintTemplateSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintTemplateSelect(QWidget *owner = nullptr);
    ~frmPrintTemplateSelect() override;

    void InitGUI();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::CaptionEdit *m_sevFileName = nullptr;
    QRadioButton *m_optWahl[3] = {nullptr, nullptr, nullptr};
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    platform::ui::Button *m_cmdKelvane = nullptr;
    bool m_closing = false;
};
