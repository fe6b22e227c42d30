#include "frmKundenAnsprechPartner.h"

KundenAnsprechPartnerRecord gKundenAnsprechPartner;

struct frmKundenAnsprechPartner::Fields {};

frmKundenAnsprechPartner::frmKundenAnsprechPartner(QWidget *owner) : QDialog(owner), m_f(std::make_unique<Fields>()) {}
frmKundenAnsprechPartner::~frmKundenAnsprechPartner() = default;
void frmKundenAnsprechPartner::InitForm() {}
void frmKundenAnsprechPartner::cmdOK_Click() {}
void frmKundenAnsprechPartner::cmdCancel_Click() { gKundenAnsprechPartner.bOK = false; QDialog::reject(); }
void frmKundenAnsprechPartner::cmdKelvane_Click() {}
void frmKundenAnsprechPartner::reject() {}
