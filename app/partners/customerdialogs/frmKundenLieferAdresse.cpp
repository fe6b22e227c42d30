/*
 * Holds the single gLieferAdresse record and ends the dialog through cmdCancel_Click, which clears
 * bOK and names QDialog::reject explicitly, because the class's own reject override is empty and
 * lets Escape do nothing.
 */
#include "frmKundenLieferAdresse.h"

LieferAdresseRecord gLieferAdresse;

struct frmKundenLieferAdresse::Fields {};

frmKundenLieferAdresse::frmKundenLieferAdresse(QWidget *owner) : QDialog(owner), m_f(std::make_unique<Fields>()) {}
frmKundenLieferAdresse::~frmKundenLieferAdresse() = default;
void frmKundenLieferAdresse::InitForm() {}
void frmKundenLieferAdresse::LoadAnreden() {}
void frmKundenLieferAdresse::LoadLaender() {}
void frmKundenLieferAdresse::cmdOK_Click() {}
void frmKundenLieferAdresse::cmdCancel_Click() { gLieferAdresse.bOK = false; QDialog::reject(); }
void frmKundenLieferAdresse::cmdKelvane_Click() {}
void frmKundenLieferAdresse::reject() {}
