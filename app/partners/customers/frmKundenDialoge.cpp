// The window's hand-overs to its dialogs: each shows the dialog modally over the main window
// with its record as the calling routine filled it.
#include "frmKunden.h"

#include "common/Globals.h"
#include "output/AuftragPrint.h"
#include "partners/customerdialogs/frmKundenAnsprechPartner.h"
#include "partners/customerdialogs/frmKundenDetail.h"
#include "partners/customerdialogs/frmKundenLieferAdresse.h"
#include "partners/customerdialogs/frmKundenNotiz.h"
#include "partners/customerdialogs/frmKundenSearch.h"
#include "register/frmKundenKassenBeleg.h"
#include "shell/frmMDIMain.h"

#include <DataGrid.h>
#include <Recordset.h>

bool frmKunden::ShowKundenSearch()
{
    frmKundenSearch(&m_main).exec();
    return gSuche.bOK;
}

bool frmKunden::ShowKundenDetail()
{
    // After each save the dialog has requeried RS_Kunden: the grid shows it and, after
    // "Speichern && Neu", the tools follow the new row count.
    return ::ShowKundenDetail(&m_main, [this](bool afterNew) {
        m_sevKunden->Refresh();
        if (afterNew)
            UpdateToolBar();
    });
}

bool frmKunden::ShowAnsprechPartner()
{
    frmKundenAnsprechPartner(&m_main).exec();
    return gKundenAnsprechPartner.bOK;
}

bool frmKunden::ShowLieferAdresse()
{
    frmKundenLieferAdresse(&m_main).exec();
    return gLieferAdresse.bOK;
}

bool frmKunden::ShowNotiz()
{
    frmKundenNotiz(&m_main).exec();
    return gKundenNotiz.bOK;
}

void frmKunden::ShowKundenKassenBeleg()
{
    frmKundenKassenBeleg(RS_KassenBelege, &m_main).exec();
}

void frmKunden::PrintAuftrag(qint32 nPrintType, const std::shared_ptr<ado::Recordset> &rs)
{
    ::PrintAuftrag(nPrintType, *rs);
}
