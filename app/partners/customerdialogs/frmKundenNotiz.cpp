/*
 * Defines gKundenNotiz; cancelling clears bOK and calls QDialog::reject by its qualified name,
 * since the empty override below would leave the dialog open.
 */
#include "frmKundenNotiz.h"

KundenNotizRecord gKundenNotiz;

struct frmKundenNotiz::Fields {};

frmKundenNotiz::frmKundenNotiz(QWidget *owner) : QDialog(owner), m_f(std::make_unique<Fields>()) {}
frmKundenNotiz::~frmKundenNotiz() = default;
void frmKundenNotiz::InitForm() {}
void frmKundenNotiz::cmdOK_Click() {}
void frmKundenNotiz::cmdCancel_Click() { gKundenNotiz.bOK = false; QDialog::reject(); }
void frmKundenNotiz::cmdKelvane_Click() {}
void frmKundenNotiz::reject() {}
