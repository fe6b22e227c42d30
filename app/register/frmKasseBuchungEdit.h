#pragma once

#include <QDialog>

class QLabel;
namespace platform::ui {
class Button;
class CaptionEdit;
class TabStrip;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "Bearbeiten": texts, quantity, VAT rate and gross unit price of the sale line on which
// gKasseBuchungEdit.RS_Bestellung stands. "Über&nehmen" writes the fields back and recomputes
// the line's four prices from the gross unit price by the sign rule of every new line (the
// dialog shows the price as an amount; the line keeps its article's sign, negated for a
// quantity below 0, so a return keeps refunding and empties taken back keep charging) and sets
// bOK. A line that takes back a receipt's line stays a return whatever quantity is typed and
// may not take back more than is left of its sold line (the message says how much is left,
// nothing written); quantity 0 writes nothing and sets bEntfernen, for the register to void
// the line; "A&bbrechen" leaves the line.
// Such a return keeps the rate its sold line had (the rate field is locked). The quantity field
// shows the places the line holds (three for a weighed article); a field left as shown takes
// the line's own value, and with quantity, price and rate left so only the texts are written.
// The price is locked on promotion lines and lines without discount. Controls: wizPane,
// sevBezeichnung, sevLangText, sevZusatz1..3, sevRegister with sevMenge, sevVKPreis,
// sevSteuerSatz, lblInfo; cmdOK, cmdCancel, cmdKelvane.
class frmKasseBuchungEdit : public QDialog
{
    Q_OBJECT
public:
    explicit frmKasseBuchungEdit(QWidget *owner = nullptr);
    ~frmKasseBuchungEdit() override;

    void InitGUI();
    void LoadBestellDaten();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

protected:
    bool event(QEvent *event) override;
    void reject() override;

private:
    QList<platform::ui::CaptionEdit *> fields() const;

    VyxWizardControls::WizardPane *m_wizPane;
    platform::ui::CaptionEdit *m_sevBezeichnung;
    platform::ui::CaptionEdit *m_sevLangText;
    platform::ui::CaptionEdit *m_sevZusatz[3];
    platform::ui::TabStrip *m_sevRegister;
    platform::ui::CaptionEdit *m_sevMenge;
    platform::ui::CaptionEdit *m_sevVKPreis;
    platform::ui::CaptionEdit *m_sevSteuerSatz;
    QLabel *m_lblInfo;
    // The quantity, price and rate as the fields showed them on loading.
    struct Geladen
    {
        QString menge;
        QString preis;
        QString satz;
    } m_geladen;
    platform::ui::Button *m_cmdOK;
    platform::ui::Button *m_cmdCancel;
    platform::ui::Button *m_cmdKelvane;
};
