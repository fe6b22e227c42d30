#pragma once

#include "KasseEingabeDialog.h"

// "Diverses": text, long text, gross amount and VAT rate of a miscellaneous article. The
// caller fills gKasseDiverserArtikel and shows it modally; "B&uchen" checks text, amount and
// rate in this order (each refusal a message box, the dialog stays) and writes the four values
// back with bOK True; "A&bbrechen" leaves them and sets bOK False. With the setting
// DisabledSteuerSatzAtKasse the rate is picked from the rates the articles use. Controls:
// wizPane, sevBezeichnung, sevLangText, sevBetrag, sevSteuerSatz, cmdOK, cmdCancel, cmdKelvane.
class frmKasseDiverserArtikel : public KasseEingabeDialog
{
    Q_OBJECT
public:
    explicit frmKasseDiverserArtikel(QWidget *owner = nullptr);
    ~frmKasseDiverserArtikel() override;

    void InitGUI();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    platform::ui::CaptionEdit *m_sevSteuerSatz;
};
