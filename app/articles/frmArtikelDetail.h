#pragma once

#include <Variant.h>

#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>

class QCheckBox;
namespace ado { class Recordset; }
class QLabel;
class QListWidget;

namespace platform::ui { class Button; class CaptionEdit; class TabStrip; }
namespace VyxWizardControls { class WizardPane; }

// "Artikelstammblatt": one row of tbArtikel in the modes gArtikelDetail sets (new, copy,
// edit). The caller's recordset gArtikelDetail.RS is read and written; the dialog never opens
// or closes it. A save writes the article row, the supplier purchase price and its stock and
// price protocol rows in one transaction: when a protocol row cannot be written nothing of
// the save stays. Prices are Doubles as the columns store them; with the company's VKBrutto 1
// the sales and deposit prices are shown and typed gross (net x (1 + rate / 100)) and stored
// net, both unrounded. A price field left as loaded (with its rate unchanged) writes back the
// stored value, and prices are compared at four decimals, so an unchanged save writes no
// protocol row.
// Controls: wizPane, sevTabArtikelData, sevRegister, sevEAN, sevPLU, sevWarenGruppe,
// sevBezeichnung, sevLangText, sevZusatz1..3, sevMenge, sevEinheit, sevVEEinheit, sevVEMenge,
// sevFileName, chkIsSNAngabe, chkIsPreisAngabe, chkIsNegativBuchung, chkIsRabatt, chkIsLager,
// chkIsWiegeWare, sevVKPreis1..3, sevSteuerSatz, sevEKPreis, sevKonto, sevSollBestand,
// sevIstBestand, sevSoll, sevIst, lblPreisInfo, chkIsPfand, sevPfandVKPreis,
// sevPfandSteuerSatz, sevPfandBezeichnung, sevPfandKonto, lblPfandInfo, listScanCodes,
// cmdScanCodeAdd, cmdScanCodeDelete, cmdNew, cmdOK, cmdCancel, cmdKelvane.
class frmArtikelDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmArtikelDetail(QWidget *parent = nullptr);
    ~frmArtikelDetail() override;

    // The load: company record requeried, set-up, fields, purchase-price field; bLoaded
    // becomes true only when the fields could be filled.
    void Form_Load();
    // Pointer onto cmdOK (only while the installation's mouse-positioning option is on).
    void Form_Activate();
    void InitDialog();

    // Fills the fields for gArtikelDetail's mode; false (reported) when that failed.
    bool LoadArtikelDaten();
    // Checks the fields (a message and the focus on the first failing one) and writes the
    // row; false when nothing was saved.
    bool SaveArtikel();
    // Whether a tbArtikel row has exactly this EAN; false on any error.
    bool ArtikelExists(const QString &ean);
    // The scan codes in list order joined by "#"; the empty text for an empty list.
    QString GetScanCodes() const;
    void LoadScanCodes();
    void LoadWarenGruppenListe();
    void LoadEinheitListe();
    void LoadVEEinheitListe();
    void LoadPfandBezeichnungListe();

    void cmdOK_Click();
    void cmdNew_Click();
    void cmdCancel_Click();
    void cmdScanCodeAdd_Click();
    void cmdScanCodeDelete_Click();
    // Next free article number.
    void sevEAN_ButtonClick(bool &handled);
    // The Enter check of a new article's number; sets keyAscii 0 to swallow the key.
    void sevEAN_KeyPress(int &keyAscii);
    void sevFileName_ButtonClick(bool &handled);
    void sevEinheit_Change();
    void sevVEEinheit_Change();
    void sevVEMenge_Change();
    void sevSollBestand_Change();
    void sevIstBestand_Change();
    void cmdKelvane_Click();

protected:
    bool event(QEvent *event) override;

private:
    QList<platform::ui::CaptionEdit *> textFields() const;
    QList<QCheckBox *> checkBoxes() const;
    void focusMoved(QWidget *now);
    void recalcStock();
    // The purchase-price field's caption and state from the number of supplier rows of ean.
    void setEKPreisField(const QString &ean);
    // What the number fields showed after the load, with the values behind them, to tell a
    // field left as loaded from a typed one; forget() after save and new.
    void remember(const std::shared_ptr<ado::Recordset> &row);
    bool untouched(const platform::ui::CaptionEdit *field) const;
    // The stored value behind an untouched field, else the field's number (empty as 0).
    double numberOf(const platform::ui::CaptionEdit *field) const;
    // A sales or deposit price to store: the stored value (Null too) while neither the field nor
    // its rate was touched, else the field's value, by the gross rule with rate.
    ado::Variant netPrice(const platform::ui::CaptionEdit *price, const platform::ui::CaptionEdit *rateField,
                    double rate) const;
    // The fields of a new article, the same for the dialog's first one and for every one after
    // "Speichern & Neu": empty texts, quantities 1, the full rate, stock kept, the code
    // gArtikelDetail.EAN and the article window's selected group.
    void clearForNew();
    void refreshArtikelWindow(bool select);

    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::TabStrip *m_tabData = nullptr;
    platform::ui::TabStrip *m_register = nullptr;
    platform::ui::CaptionEdit *m_ean = nullptr;
    platform::ui::CaptionEdit *m_plu = nullptr;
    platform::ui::CaptionEdit *m_warenGruppe = nullptr;
    platform::ui::CaptionEdit *m_bezeichnung = nullptr;
    platform::ui::CaptionEdit *m_langText = nullptr;
    platform::ui::CaptionEdit *m_zusatz1 = nullptr;
    platform::ui::CaptionEdit *m_zusatz2 = nullptr;
    platform::ui::CaptionEdit *m_zusatz3 = nullptr;
    platform::ui::CaptionEdit *m_menge = nullptr;
    platform::ui::CaptionEdit *m_einheit = nullptr;
    platform::ui::CaptionEdit *m_veEinheit = nullptr;
    platform::ui::CaptionEdit *m_veMenge = nullptr;
    platform::ui::CaptionEdit *m_fileName = nullptr;
    QCheckBox *m_isSNAngabe = nullptr;
    QCheckBox *m_isPreisAngabe = nullptr;
    QCheckBox *m_isNegativBuchung = nullptr;
    QCheckBox *m_isRabatt = nullptr;
    QCheckBox *m_isLager = nullptr;
    QCheckBox *m_isWiegeWare = nullptr;
    platform::ui::CaptionEdit *m_vkPreis1 = nullptr;
    platform::ui::CaptionEdit *m_vkPreis2 = nullptr;
    platform::ui::CaptionEdit *m_vkPreis3 = nullptr;
    platform::ui::CaptionEdit *m_steuerSatz = nullptr;
    platform::ui::CaptionEdit *m_ekPreis = nullptr;
    platform::ui::CaptionEdit *m_konto = nullptr;
    platform::ui::CaptionEdit *m_sollBestand = nullptr;
    platform::ui::CaptionEdit *m_istBestand = nullptr;
    platform::ui::CaptionEdit *m_soll = nullptr;
    platform::ui::CaptionEdit *m_ist = nullptr;
    QLabel *m_preisInfo = nullptr;
    QCheckBox *m_isPfand = nullptr;
    platform::ui::CaptionEdit *m_pfandVKPreis = nullptr;
    platform::ui::CaptionEdit *m_pfandSteuerSatz = nullptr;
    platform::ui::CaptionEdit *m_pfandBezeichnung = nullptr;
    platform::ui::CaptionEdit *m_pfandKonto = nullptr;
    QLabel *m_pfandInfo = nullptr;
    QListWidget *m_scanCodes = nullptr;
    platform::ui::Button *m_scanCodeAdd = nullptr;
    platform::ui::Button *m_scanCodeDelete = nullptr;
    platform::ui::Button *m_new = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    platform::ui::Button *m_kelvane = nullptr;

    struct Loaded
    {
        QString text;
        ado::Variant stored;
    };
    QHash<const platform::ui::CaptionEdit *, Loaded> m_loaded;
    // The company's VKBrutto is 1: sales and deposit prices are shown and typed gross.
    bool m_brutto = false;
};

// The calling protocol of the article window and of goods receipt: with gArtikelDetail filled
// (bOK false, RS on the row to edit or copy), loads the dialog and shows it modally over owner
// when its load reports bLoaded. Returns gArtikelDetail.bOK.
bool ShowArtikelDetail(QWidget *owner);
