#pragma once

#include "ZvtDialogFrame.h"

namespace platform::ui { class CaptionEdit; }

namespace VyxOposDllExt {

// The reversal of a card payment at the terminal by the terminal's receipt number, which
// the cashier types.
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
    platform::ui::CaptionEdit *m_belegNr = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
};

} // namespace VyxOposDllExt
