#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QLabel;
class QRadioButton;
namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
class TabStripTab;
} // namespace platform::ui
namespace VyxUtils { class CColor; }
namespace VyxWizardControls { class WizardPane; }
namespace ProgrammSettingWriter { struct Entries; }

// The program settings form ("Einstellungen"): the settings of the company's Config.ini, the
// start switch of Firmen.ini, the company-management password of Def.ini and ten columns of
// the company row, on six tabs. The caller shows it modally and reads gSettingsSaved
// afterwards: True after a save, False after Abbrechen, unchanged after the close box.
//
// A scheme chosen in "Farbschema" colours only this form (its own colour object) until the
// save hands it to gColor. The tab "Digitaler Kassenbon" and the default receipt list show
// only under the TSE rules; under the RKSV the VAT rates are edited elsewhere and their fields
// are disabled here.
//
// The password field shows a fixed mask while a password is set: left as it is, the password
// stays; emptied, the protection is removed; typed anew, it becomes the new password.
// Saving: ProgrammSettingWriter. Enter and Esc do nothing of their own.
class frmProgrammSetting : public QDialog
{
    Q_OBJECT
public:
    explicit frmProgrammSetting(QWidget *owner = nullptr);
    ~frmProgrammSetting() override;

    void Form_Load();
    void LoadSettings();
    void LoadWarenGruppen();
    void LoadTicketVorlagen();
    void InitGUI();
    void sevFarbschema_Click();
    void sevRegister_Click(platform::ui::TabStripTab *tab);
    void cmdKelvane_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDatevKonten_Click();
    void cmdDR_OpenWebSite_Click();

    // The mask the password field shows for a password that is set.
    static QString PasswordMask();
    // The address of the digital-receipt service's web site (the button's caption).
    static QString DigitalReceiptWebSite();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void focusMoved(QWidget *now);
    ProgrammSettingWriter::Entries entries() const;
    // The fields with touch input, in the order of their table.
    QList<platform::ui::CaptionEdit *> touchFields() const;
    QList<QCheckBox *> labelledChecks() const;

    std::shared_ptr<VyxUtils::CColor> m_preview;
    bool m_loading = false;
    bool m_pwdEdited = false;

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::TabStrip *m_sevRegister;
    platform::ui::Button *m_cmdKelvane;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdDatevKonten;
    platform::ui::Button *m_cmdDR_OpenWebSite;

    platform::ui::CaptionEdit *m_sevFarbschema;
    platform::ui::CaptionEdit *m_sevEMail;
    platform::ui::CaptionEdit *m_sevPWD;
    platform::ui::CaptionEdit *m_sevTSEDefaultBelegTyp;
    QCheckBox *m_chkShowDlgFirma;
    QCheckBox *m_chkCompressOrderDB;
    QCheckBox *m_chkCompressGlobalDB;
    QCheckBox *m_chkShowWechselGeld;
    QCheckBox *m_chkAskKundenDaten;
    QCheckBox *m_chkAskPLZ;
    QCheckBox *m_chkLogoutAfterBuchung;
    QCheckBox *m_chkAskStornoGrund;
    QCheckBox *m_chkAskBackup;
    QCheckBox *m_chkShowTotalDialog;
    QList<QLabel *> m_lblBezeichnung;

    platform::ui::CaptionEdit *m_sevKontoDiverses;
    platform::ui::CaptionEdit *m_sevKontoEinlagen;
    platform::ui::CaptionEdit *m_sevKontoEntnahmen;
    platform::ui::CaptionEdit *m_sevKontoGutschein;
    platform::ui::CaptionEdit *m_sevVollerSteuersatz;
    platform::ui::CaptionEdit *m_sevHalberSteuersatz;
    QCheckBox *m_chkDatevAktiv;
    platform::ui::CaptionEdit *m_sevDatevKontoNr;
    QLabel *m_lblRSVKInfo;

    QCheckBox *m_chkVMPInstalled;
    platform::ui::CaptionEdit *m_sevKontoPresse;
    platform::ui::CaptionEdit *m_sevEHASTRA;
    platform::ui::CaptionEdit *m_sevPresseCode;
    platform::ui::CaptionEdit *m_sevPresseCodeExt;
    platform::ui::CaptionEdit *m_sevPresseVollerSteuersatz;
    platform::ui::CaptionEdit *m_sevPresseHalberSteuersatz;

    platform::ui::CaptionEdit *m_sevTicketDruckWarengruppe;
    platform::ui::CaptionEdit *m_sevTicketDruckVorlage;
    QLabel *m_lblTicketDruckInfo;

    QRadioButton *m_optGutscheinType0;
    QRadioButton *m_optGutscheinType1;
    platform::ui::CaptionEdit *m_sevGSSteuerSatz;
    QLabel *m_lblGutscheinInfo0;
    QLabel *m_lblGutscheinInfo1;

    platform::ui::CaptionEdit *m_sevDR_Url;
    platform::ui::CaptionEdit *m_sevDR_LoginEMail;
    platform::ui::CaptionEdit *m_sevDR_LoginPWD;
    platform::ui::CaptionEdit *m_sevDR_VertragNr;
    QCheckBox *m_chkDR_SendLangText;
    QCheckBox *m_chkDR_SendZusatz;
};
