#pragma once

#include "KasseZifferDialog.h"

// "Wiegeware": the weighed quantity of an article sold by weight. The caller sets gWiegeWare
// (bOK False, the article's unit, its quantity so far, which is not shown) and shows it
// modally; the field starts empty with the unit beside it. "Enter" hands back the number (0
// when the entry is none) with bOK True; "Abbruch" (Esc) hands back 0 and bOK False.
// Controls: wizPane, sevMenge and the keypad.
class frmKasseWiegeWare : public KasseZifferDialog
{
    Q_OBJECT
public:
    explicit frmKasseWiegeWare(QWidget *owner = nullptr);

    void cmdOK_Click() override;
    void cmdCancel_Click() override;
};
