#pragma once

#include "KasseZifferDialog.h"

class KasseSignOff;

// "Preisangabe": the gross price of an article whose price is entered at the register. The
// caller sets gKassePreisAngabe (bOK False, the offered gross price) and shows it modally; the
// offered price stands selected, so the first key replaces it. "Enter" takes a number of 0 or
// more and sets bOK; an invalid entry goes to the register's message line and the dialog
// stays with an empty field; "Abbruch" (Esc) hands back 0 and bOK False. Controls: wizPane,
// sevPreis and the keypad.
class frmKassePreisAngabe : public KasseZifferDialog
{
    Q_OBJECT
public:
    frmKassePreisAngabe(KasseSignOff &kasse, QWidget *owner = nullptr);

    void cmdOK_Click() override;
    void cmdCancel_Click() override;

private:
    KasseSignOff &m_kasse;
};
