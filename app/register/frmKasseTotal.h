#pragma once

#include <Currency.h>

#include <QDialog>

#include <array>
#include <utility>

class frmKasse;
class QFrame;
namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Total": the tendered amount of a cash payment and the change. The caller fills
// gKasseZahlung (bOK False, curBrutto the total, curGegeben and curZurueck 0) and shows it
// modally; bOK then tells whether the payment is confirmed, curGegeben and curZurueck hold the
// amounts. Two panes replace each other: the tendered pane (wizPane: sevGesamt, sevGegeben,
// cmdNumber 0..9, cmdDecimal, cmdClear, cmdValue 0..6, cmdOK "Enter", cmdCancel "Abbruch") and
// the change pane (wizPaneRueckGeld: sevFinishGesamt, sevFinishGegeben, sevFinishRueckGeld,
// Line1, cmdFinish "Enter", cmdBack "Zurück"). A total of 0 or less opens on the change pane.
// The dialog opens no drawer and shows the change on no customer display: the payment does
// that once its posting has committed (AnzeigeZeilen). Messages go to the register's message
// line, the total to its display lines and the customer display.
class frmKasseTotal : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseTotal(frmKasse &kasse, QWidget *owner = nullptr);
    ~frmKasseTotal() override;

    void Form_Load();
    void Form_Activate();
    void cmdNumber_Click(int Index);
    void cmdDecimal_Click();
    void cmdClear_Click();
    void cmdValue_Click(int Index);
    void sevGegeben_Change();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdBack_Click();
    void cmdFinish_Click();

    // Which pane is shown: true for the change pane.
    bool rueckGeldPane() const;
    // The customer display's two lines of a confirmed payment of brutto: what was given and the
    // change ("Gegeben   20,00", "Rueckgeld    7,50"; a payout "Gegeben 0,00", "Rückgeld 5,00").
    static std::pair<QString, QString> AnzeigeZeilen(Currency brutto, Currency gegeben, Currency rueckGeld);

protected:
    bool event(QEvent *event) override;
    void reject() override;

private:
    void showRueckGeldPane(bool show);
    void selectGegeben();
    void caretToEnd();
    void showGesamtbetrag();

    frmKasse &m_kasse;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    VyxWizardControls::WizardPane *m_wizPaneRueckGeld = nullptr;
    platform::ui::CaptionEdit *m_sevGesamt = nullptr;
    platform::ui::CaptionEdit *m_sevGegeben = nullptr;
    platform::ui::CaptionEdit *m_sevFinishGesamt = nullptr;
    platform::ui::CaptionEdit *m_sevFinishGegeben = nullptr;
    platform::ui::CaptionEdit *m_sevFinishRueckGeld = nullptr;
    std::array<platform::ui::Button *, 10> m_cmdNumber{};
    std::array<platform::ui::Button *, 7> m_cmdValue{};
    platform::ui::Button *m_cmdDecimal = nullptr;
    platform::ui::Button *m_cmdClear = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    platform::ui::Button *m_cmdFinish = nullptr;
    platform::ui::Button *m_cmdBack = nullptr;
    QFrame *m_line1 = nullptr;
    Currency m_gegeben;
    Currency m_rueckGeld;
};
