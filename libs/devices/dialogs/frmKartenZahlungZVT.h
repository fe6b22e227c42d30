#pragma once

#include "ZvtDialogFrame.h"

namespace VyxOposDllExt {

// The card payment at the terminal: started from the dialog's timer so that it shows before
// the blocking payment begins; the terminal's status texts while it runs; its cancel button
// aborts the waiting payment. An unsuccessful payment asks whether to book it as a card
// payment all the same (No is the default answer); one the terminal approved for its amount
// and then never completed counts as made.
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

private:
    void ended();

    platform::ui::Button *m_cancel = nullptr;
    QLabel *m_betrag = nullptr;
    bool m_running = false;
    bool m_windowClosed = false;
};

} // namespace VyxOposDllExt
