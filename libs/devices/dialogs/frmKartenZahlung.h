#pragma once

#include "CApplication.h"

#include <QDialog>

class QLabel;

namespace platform::ui {
class Button;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

namespace VyxOposDllExt {

// The manual card payment: without a ready terminal the cashier runs the payment on a
// terminal the register does not drive and records here which card was used (a button or
// F2 to F8). It only sets the terminal object's results.
class frmKartenZahlung : public QDialog
{
    Q_OBJECT
public:
    frmKartenZahlung();
    ~frmKartenZahlung() override;

    void SetApplication(CApplication *application);
    CApplication *Application() const;

    void cmdCancel_Click();
    void Form_KeyUp(int &keyCode, int &shift);

protected:
    // Every way out sets the results: Esc does not end the dialog.
    void reject() override {}

private:
    void choose(const QString &kartenName);

    CApplication *m_application = nullptr;
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::TabStrip *m_register = nullptr;
    QLabel *m_betrag = nullptr;
    QLabel *m_info = nullptr;
    QList<platform::ui::Button *> m_cards;
    platform::ui::Button *m_cancel = nullptr;
};

} // namespace VyxOposDllExt
