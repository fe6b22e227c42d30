#pragma once

#include "KasseZifferDialog.h"

class KasseSignOff;

// "Rabatt": the percentage of a line or total discount. The caller sets gKasseRabatt (bOK
// False, Rabatt 0) and shows it modally; the field starts empty. "Enter" takes the number (an
// empty field or none: 0) up to 100 and sets bOK; above 100 the register's message line says
// "Ungültiger Rabattsatz." and the dialog stays with an empty field; "Abbruch" (Esc) hands
// back 0 and bOK False. Controls: wizPane, sevRabatt and the keypad.
class frmKasseRabatt : public KasseZifferDialog
{
    Q_OBJECT
public:
    frmKasseRabatt(KasseSignOff &kasse, QWidget *owner = nullptr);

    void cmdOK_Click() override;
    void cmdCancel_Click() override;

private:
    KasseSignOff &m_kasse;
};
