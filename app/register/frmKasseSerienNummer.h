#pragma once

#include <QDialog>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Seriennummer": the serial number of an article that needs one. The caller sets
// gKasseSerienNummer (bOK False, the article's EAN) and shows it modally. "&OK" checks the
// number against tbArtikelSerienNummern: one booked on a receipt is refused, a free one is
// taken as stored, one not yet held is recorded at once as a free number of the article.
// "A&bbrechen" hands back an empty number and bOK False. No close box. Controls: wizPane,
// sevSerienNummer, cmdOK, cmdCancel, cmdKelvane.
class frmKasseSerienNummer : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseSerienNummer(QWidget *owner = nullptr);
    ~frmKasseSerienNummer() override;

    void InitGUI();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    bool event(QEvent *event) override;
    void reject() override;

private:
    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevSerienNummer;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
};
