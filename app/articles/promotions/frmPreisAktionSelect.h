#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The record between the copy of the promotions window and frmPreisAktionSelect: the caller
// sets bOK False, AktionID 0 and SourceAktionID, the promotion whose articles are copied.
// bOK comes back True only with the AktionID of a promotion the list offered.
struct PreisAktionSelectRecord
{
    bool bOK = false;
    qint32 AktionID = 0;
    qint32 SourceAktionID = 0;
};
extern PreisAktionSelectRecord gPreisAktionSelect;

// "Preisaktion": the target of a copy among the running promotions (PreisAktionFilter),
// without the source. OK is enabled only while a promotion is selected. Controls: wizPane,
// sevPreisAktion, cmdOK, cmdCancel.
class frmPreisAktionSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmPreisAktionSelect(QWidget *owner = nullptr);
    ~frmPreisAktionSelect() override;

    void LoadPreisAktion();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void updateOK();

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevPreisAktion;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
};
