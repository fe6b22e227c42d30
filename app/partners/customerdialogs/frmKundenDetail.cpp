#include "frmKundenDetail.h"

KundenDetailRecord gKundenDetail;

struct frmKundenDetail::Fields {};

frmKundenDetail::frmKundenDetail(QWidget *owner) : QDialog(owner), m_f(std::make_unique<Fields>()) {}
frmKundenDetail::~frmKundenDetail() = default;
void frmKundenDetail::Form_Load() { gKundenDetail.bLoaded = false; }
void frmKundenDetail::InitForm() {}
void frmKundenDetail::LoadAnreden() {}
void frmKundenDetail::LoadLaender() {}
void frmKundenDetail::LoadZahlArten() {}
bool frmKundenDetail::LoadKundenDaten() { return false; }
bool frmKundenDetail::SaveKunde() { return false; }
void frmKundenDetail::cmdOK_Click() {}
void frmKundenDetail::cmdNew_Click() {}
void frmKundenDetail::cmdCancel_Click() { gKundenDetail.bOK = false; close(); }
void frmKundenDetail::cmdKelvane_Click() {}
void frmKundenDetail::sevKundenNr_ButtonClick() {}
void frmKundenDetail::sevFileName_ButtonClick(bool &handled) { handled = true; }
void frmKundenDetail::sevRegister_SelectChanged(platform::ui::TabStripTab *) {}

bool ShowKundenDetail(QWidget *owner, const std::function<void(bool)> &listChanged)
{
    frmKundenDetail dialog(owner ? owner->window() : nullptr);
    if (listChanged)
        QObject::connect(&dialog, &frmKundenDetail::KundenListChanged, &dialog, listChanged);
    dialog.Form_Load();
    if (!gKundenDetail.bLoaded)
        return gKundenDetail.bOK;
    dialog.exec();
    return gKundenDetail.bOK;
}
