#pragma once

#include <QDialog>

#include <functional>

class QLabel;
namespace platform::ui {
class Button;
class CaptionEdit;
class Panel;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Kassenabschluss": the figures of the till period in gKassenAbschluss, in two modes fixed at
// load by gKassenAbschluss.bAbschluss.
//  - Z mode ("&Kasse abrechnen"): the counted cash is typed into sevBestand or taken from the
//    counting board; a count equal to the expected cash confirms at once, any other opens the
//    error panel, where "&Kasse abrechnen" accepts the count with its difference and "Kasse
//    erneut zählen" starts the count again at 0. Confirming sets gKassenAbschluss.IstBestand
//    and bOK.
//  - X mode ("&Zwischenbericht"): the count takes no input; the button prints the interim
//    report (printInterim) and the dialog stays open, so it can print again.
// Blind count: without the signed-in user's right XBON every amount and the difference read
// "Gesperrt"; counts, drawer openings and the opening float always show. "A&bbrechen" (Esc)
// leaves bOK False; Enter confirms nothing. Controls: wizPane, lblKasseName, lblZeitraum,
// lblAnzahlStornos, lblSummeStorno, lblAnzahlKarte, lblSummeKarte, lblAnzahlBAR, lblSummeBAR,
// lblAnzahlEinlagen, lblSummeEinlagen, lblAnzahlEntnahmen, lblSummeEntnahmen, lblSollBestand,
// sevBestand, lblWechselGeld, lblDifferenz, lblAnzahlKassenOeffnungen, lblAnzahlKunden,
// lblSummeKunden, cmdZaehlBrett, cmdOK, cmdCancel, sspErrorMsg (lblErrorTitle, lblErrorMsg,
// cmdErrorOK, cmdErrorCancel), cmdKelvane.
class frmKasseKassenAbschluss : public QDialog
{
    Q_OBJECT
public:
    // printInterim prints the interim report; without it the output dialog of the device
    // library is asked and the report printed through the closing print.
    explicit frmKasseKassenAbschluss(QWidget *owner = nullptr, std::function<void()> printInterim = {});
    ~frmKasseKassenAbschluss() override;

    void InitGUI();
    void sevBestand_Change();
    void cmdOK_Click();
    void cmdErrorOK_Click();
    void cmdErrorCancel_Click();
    void cmdCancel_Click();
    void cmdZaehlBrett_Click();

private:
    QLabel *valueLabel(const char *name);
    // The amount, or "Gesperrt" without the right XBON.
    bool blind() const;

    std::function<void()> m_printInterim;
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevBestand;
    QLabel *m_lblDifferenz = nullptr;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdZaehlBrett;
    platform::ui::Button *m_cmdKelvane;
    platform::ui::Panel *m_sspErrorMsg;
    QLabel *m_lblErrorTitle;
    QLabel *m_lblErrorMsg;
    platform::ui::Button *m_cmdErrorOK;
    platform::ui::Button *m_cmdErrorCancel;
    QList<QLabel *> m_labels;
};
