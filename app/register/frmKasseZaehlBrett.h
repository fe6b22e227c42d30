#pragma once

#include <Currency.h>

#include <QDialog>

#include <array>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The record between the closing dialog and the counting board: the caller sets bOK False and
// Summe 0; only "Über&nehmen" sets bOK with the counted total.
struct ZaehlBrettRecord
{
    bool bOK = false;
    Currency Summe;
};
extern ZaehlBrettRecord gZaehlBrett;

// "Zählbrett": one count field per coin and note from 1 cent to 500 euro, each starting at
// "0", and the running total "Gesamtsumme" (CalcSumme on every change; a field that is no
// number adds nothing). "Über&nehmen" (default, Enter) hands the total back, "A&bbrechen" and
// the close box leave gZaehlBrett as preset; Esc does nothing. Controls: wizPane, sev1Cent ...
// sev500Euro, sevSumme, cmdKelvane, cmdOK, cmdCancel.
class frmKasseZaehlBrett : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseZaehlBrett(QWidget *owner = nullptr);
    ~frmKasseZaehlBrett() override;

    void InitGUI();
    void CalcSumme();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

    static constexpr int Count = 15;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    std::array<platform::ui::CaptionEdit *, Count> m_fields{};
    platform::ui::CaptionEdit *m_sevSumme;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
};
