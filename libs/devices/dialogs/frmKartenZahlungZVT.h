#pragma once

#include "ZvtDialogFrame.h"

namespace VyxOposDllExt {

// The card payment at the terminal: started from the dialog's timer so that it shows before
// the blocking payment begins; the terminal's status texts while it runs; its cancel button
// asks the terminal to abort the waiting payment. The dialog stays, modal, until the
// terminal's answer is in or its time is up: an abort the terminal refuses leaves the payment
// running, and once the terminal approved it the dialog says so and cannot be cancelled. An
// unsuccessful payment asks whether to book it as a card payment all the same (No is the
// default answer), and then for the terminal's receipt number of it; one the terminal approved for its amount and then never completed counts
// as made; one approved for another amount is never booked: the terminal reverses it.
class frmKartenZahlungZVT : public ZvtDialogFrame
{
    Q_OBJECT
public:
    frmKartenZahlungZVT();
    ~frmKartenZahlungZVT() override;

    void mainTimer_Timer();
    void cmdCancel_Click();

protected:
    void setUp() override;
    QPoint pointerTarget() const override;
    void terminalStatus(const QString &text) override;
    void statusReported() override;

private:
    void otherAmountApproved(const VyxZVTBase::cStatusInfo &report);
    // The terminal's receipt number of a payment booked by hand, as the cashier gives it
    // (refused while the register keeps it for another receipt); empty when none is given.
    QString belegNrVonHand();

    platform::ui::Button *m_cancel = nullptr;
    QLabel *m_betrag = nullptr;
    bool m_running = false;
    // The terminal reported its approval of the running payment.
    bool m_approved = false;
};

} // namespace VyxOposDllExt
