#pragma once

#include "ZvtDialogFrame.h"

namespace VyxOposDllExt {

// The terminal's end of day, started from the dialog's timer; it has no button and always
// runs to its end.
class frmKassenSchnittZVT : public ZvtDialogFrame
{
    Q_OBJECT
public:
    frmKassenSchnittZVT();
    ~frmKassenSchnittZVT() override;

    void mainTimer_Timer();

protected:
    void setUp() override;
    QPoint pointerTarget() const override;

private:
    // The end of day's completion still taken for a short while after the library's limit.
    bool spaeterAbschluss();
};

} // namespace VyxOposDllExt
