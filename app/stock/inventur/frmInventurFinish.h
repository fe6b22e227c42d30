#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QRadioButton;
namespace platform::ui {
class Button;
class ProgressBar;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Inventur": finishes the stock-taking in gInventur into the article master with the option
// chosen for the uncounted articles (InventurAbgleich). A finish begun and cut off comes back
// with its stored option fixed and applies the rows not yet applied. Its result is
// gInventur.bFinishOK. It closes only through its two buttons.
// Controls: wizPane, lblInfo, optUpdate(0..3), lblStatus, mainProgressBar, cmdOK, cmdCancel.
class frmInventurFinish : public QDialog
{
    Q_OBJECT
public:
    explicit frmInventurFinish(QWidget *parent = nullptr);
    ~frmInventurFinish() override;

    void InitGUI();
    void optUpdate_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    void setWorking(bool working);

    VyxWizardControls::WizardPane *m_wizPane;
    QLabel *m_lblInfo;
    QRadioButton *m_optUpdate[4];
    QLabel *m_lblStatus;
    platform::ui::ProgressBar *m_mainProgressBar;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    std::optional<int> m_stored;
    bool m_running = false;
    qint64 m_lastRepaint = -1;
};
