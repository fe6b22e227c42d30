#pragma once

#include "ZvtDialogFrame.h"

class Currency;
namespace platform::ui { class CaptionEdit; }
namespace VyxZVTBase { class cStatusInfo; }

namespace VyxOposDllExt {

// The reversal of a card payment at the terminal by the terminal's receipt number, which
// the cashier types. Where the register kept the payment's number (CTerminal's
// StornoBelegNr), the field offers it and no other number is sent. Where CTerminal's Betrag
// names the payment's amount, the terminal's report must give back that amount: a reversal
// of another amount is not taken (the cashier is told what came back), and one reported for
// that amount stands without its completion. A report without an amount proves nothing for a
// number the cashier typed: the cashier decides ("Nein" the default).
class frmStornoZVT : public ZvtDialogFrame
{
    Q_OBJECT
public:
    frmStornoZVT();
    ~frmStornoZVT() override;

    void sevBelegNr_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void setUp() override;
    QPoint pointerTarget() const override;

private:
    // The terminal gave back another amount than the payment's: the cashier is told the
    // amount and the receipt numbers, and the result says nothing was reversed.
    void otherPaymentReversed(qint32 belegNr, const VyxZVTBase::cStatusInfo &report, Currency expected);
    // Asked when a reversal of a typed number came back without an amount.
    bool ohneBetragVerbuchen(qint32 belegNr, Currency expected);
    // The field and the buttons usable again, for another number.
    void again();

    platform::ui::CaptionEdit *m_belegNr = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
};

} // namespace VyxOposDllExt
