/*
 * Forwards each call of the register's hand-over to order management's dialogs and routines, and
 * turns what these leave in the globals gSuche, gAuftragDetail and gPrint into return values and
 * out parameters. key and ausgabe are written only after a confirmed dialog; otherwise the
 * caller's value stays. VerwerfeAuftrag hands on gAuftragDetail.Inhalt as it stands, so it belongs
 * directly after the OpenAuftrag it undoes.
 */
#include "KasseAuftragVerwaltung.h"

#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"
#include "orders/editor/frmAuftragDetail.h"
#include "orders/frmAuftragPrintDialog.h"
#include "output/AuftragPrint.h"
#include "partners/customerdialogs/frmKundenSearch.h"
#include "reports/frmPrint.h"
#include "shell/frmMDIMain.h"

#include <Recordset.h>
#include <Windows.h>

#include <memory>

bool KasseAuftragVerwaltung::KundenSearch(QString &key)
{
    // The global outlives the search; cleared first, an earlier confirmation cannot pass for this
    // one.
    gSuche.bOK = false;
    gSuche.szValue.clear();
    {
        frmKundenSearch search(frmMDIMain::instance());
        search.exec();
    }
    if (!gSuche.bOK)
        return false;
    key = gSuche.szValue;
    return true;
}

bool KasseAuftragVerwaltung::OpenAuftrag(ado::Recordset &head, bool bNew, bool bReadOnly)
{
    // The editor works on the caller's recordset, which outlives the call.
    const std::shared_ptr<ado::Recordset> rs(&head, [](ado::Recordset *) {});
    mdlDezuzorurodu50::OpenAuftrag(rs, bNew, bReadOnly);
    return gAuftragDetail.bOK;
}

bool KasseAuftragVerwaltung::VerwerfeAuftrag(qint32 buchungID)
{
    return mdlDezuzorurodu50::VerwerfeNeuenBeleg(buchungID, gAuftragDetail.Inhalt);
}

qint32 KasseAuftragVerwaltung::AddNewAuftrag(int nKind, qint32 KundenNr)
{
    return mdlDezuzorurodu50::AddNewAuftrag(nKind, KundenNr);
}

bool KasseAuftragVerwaltung::AuftragPrintDialog(int &ausgabe)
{
    gPrint.bOK = false;
    {
        frmAuftragPrintDialog dialog(frmMDIMain::instance());
        dialog.exec();
    }
    platform::ui::DoEvents();
    if (!gPrint.bOK)
        return false;
    ausgabe = gPrint.Ausgabe;
    return true;
}

// The leading :: reaches the global routine; without it the name would find this method, which
// would call itself without end.
void KasseAuftragVerwaltung::PrintAuftrag(int ausgabe, ado::Recordset &head)
{
    ::PrintAuftrag(ausgabe, head);
}
