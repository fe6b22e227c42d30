/*
 * Holds the picker's global record and the dialog around it; cancelling clears bOK first and then
 * closes with a rejected result.
 */
#include "frmKontaktAuswahl.h"

KontaktAuswahlRecord gKontaktAuswahl;

struct frmKontaktAuswahl::Fields {};

frmKontaktAuswahl::frmKontaktAuswahl(QWidget *owner) : QDialog(owner), m_f(std::make_unique<Fields>()) {}
frmKontaktAuswahl::~frmKontaktAuswahl() = default;
void frmKontaktAuswahl::Form_Load() {}
void frmKontaktAuswahl::cmdOK_Click() {}
void frmKontaktAuswahl::cmdCancel_Click() { gKontaktAuswahl.bOK = false; QDialog::reject(); }
