#pragma once

#include <Currency.h>

#include <QDialog>
#include <QString>

#include <optional>

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The record between the promotions window and frmPreisAktionArtikel: the caller sets bOK
// False and the article's Bezeichnung, SteuerSatz, EKPreis, VKPreis1 and the start price
// Aktionspreis, all net; after "&Speichern" bOK is True and Aktionspreis the chosen net price.
struct PreisAktionArtikelRecord
{
    bool bOK = false;
    QString Bezeichnung;
    double SteuerSatz = 0;
    Currency EKPreis;
    Currency VKPreis1;
    Currency Aktionspreis;
};
extern PreisAktionArtikelRecord gPreisAktionArtikel;

// "Preisaktion": the promotion price of one article, typed or reduced from its sale price 1
// by a percentage. With the company's VKBrutto 1 the sale and promotion prices are shown and
// typed gross (net times 1 + SteuerSatz / 100); the price handed back is always net, with
// four decimals. Writes nothing to the database. Controls: wizPane, sevName, sevEKPreis,
// sevVKPreis, sevProzent, cmdCalc, sevAktionspreis, cmdOK, cmdCancel (Esc), cmdKelvane.
class frmPreisAktionArtikel : public QDialog
{
    Q_OBJECT
public:
    explicit frmPreisAktionArtikel(QWidget *owner = nullptr);
    ~frmPreisAktionArtikel() override;

    void Form_Load();
    void cmdCalc_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    void reject() override;

private:
    // The promotion price field's value: the unrounded figure the dialog put there while its
    // text is unchanged, else the typed number; throws when the text is no number.
    double aktionspreis() const;
    void showAktionspreis(double value);

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevName;
    platform::ui::CaptionEdit *m_sevEKPreis;
    platform::ui::CaptionEdit *m_sevVKPreis;
    platform::ui::CaptionEdit *m_sevProzent;
    platform::ui::CaptionEdit *m_sevAktionspreis;
    platform::ui::Button *m_cmdCalc;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
    bool m_brutto = false;
    double m_faktor = 1;
    // The figure behind the promotion price field and the text it was shown as.
    std::optional<std::pair<double, QString>> m_exact;
};
