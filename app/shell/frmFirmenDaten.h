#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The company data form ("Firmendaten"): edits the one company row gFirmenDaten. The caller
// sets gFirmenDatenDlg (Mode -1: create the row, 0: edit it; bOK False), shows the form
// modally and requeries gFirmenDaten when bOK is True afterwards.
//
// Speichern checks the five required fields, writes the row and sets bOK; Abbrechen or Esc
// closes with bOK False. Under the Austrian country code the RKSV box activates the
// signature unit once for good: it stores only RSVKActive 1, drops the other unsaved entries
// and closes with bOK as the caller left it. Before the company row exists (new-row mode)
// the box stays disabled. Every way out requeries gFirmenDaten. There is no close box and no
// default button: Enter never saves.
//
// ShowFirmenDaten below is the whole opening sequence for callers that want it in one call.
//
// Controls: wizPane, the seventeen fields sevFirma1 ... sevBIC, sevRegister with the tab
// "Finanzdaten", lblInfo, chkVKBrutto, chkEnabledBestand, chkRKSVAktiv, cmdKelvane, cmdOK,
// cmdCancel.
class frmFirmenDaten : public QDialog
{
    Q_OBJECT
public:
    explicit frmFirmenDaten(QWidget *owner = nullptr);
    ~frmFirmenDaten() override;

    void Form_Load();
    void InitGUI();
    void LoadFirmenDaten();
    void cmdOK_Click();
    void cmdCancel_Click();
    void chkRKSVAktiv_Click();
    void cmdKelvane_Click();

    void done(int result) override;
    // Esc is Abbrechen.
    void reject() override;

private:
    void Form_QueryUnload();
    void focusMoved(QWidget *now);
    // The seventeen text fields in the order of their columns (EMailSignatur last).
    QList<platform::ui::CaptionEdit *> textFields() const;

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevFirma1;
    platform::ui::CaptionEdit *m_sevFirma2;
    platform::ui::CaptionEdit *m_sevStrasse;
    platform::ui::CaptionEdit *m_sevPLZ;
    platform::ui::CaptionEdit *m_sevOrt;
    platform::ui::CaptionEdit *m_sevLand;
    platform::ui::CaptionEdit *m_sevTelefon;
    platform::ui::CaptionEdit *m_sevTelefax;
    platform::ui::CaptionEdit *m_sevInternet;
    platform::ui::CaptionEdit *m_sevEMail;
    platform::ui::CaptionEdit *m_sevSignatur;
    platform::ui::CaptionEdit *m_sevUstID;
    platform::ui::CaptionEdit *m_sevBank;
    platform::ui::CaptionEdit *m_sevBLZ;
    platform::ui::CaptionEdit *m_sevKontoNr;
    platform::ui::CaptionEdit *m_sevIBAN;
    platform::ui::CaptionEdit *m_sevBIC;
    platform::ui::TabStrip *m_sevRegister;
    QWidget *m_lblInfo;
    QCheckBox *m_chkVKBrutto;
    QCheckBox *m_chkEnabledBestand;
    QCheckBox *m_chkRKSVAktiv;
    platform::ui::Button *m_cmdKelvane;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
};

// Sets gFirmenDatenDlg (Mode = mode, bOK False), shows the form modally with owner and gives
// back bOK: whether the row was saved.
bool ShowFirmenDaten(QWidget *owner, short mode);
