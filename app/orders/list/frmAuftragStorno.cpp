// The cancellation of the selected document.
#include "frmAuftrag.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "orders/list/AuftragStornoRoutinen.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"
#include "register/frmSetBelegStorno.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

// Waits for the reason dialog and returns its answer from gBelegStorno, where the reason itself
// stays for AuftragStorno to pick up.
bool frmAuftrag::ShowBelegStorno()
{
    frmSetBelegStorno(&m_main).exec();
    return gBelegStorno.bOK;
}

// Runs the checks that need no input first, so nobody is asked for a right or a reason for a
// document that cannot be cancelled anyway.
void frmAuftrag::AuftragStorno()
{
    try {
        SetRechteTempUser();
        if (!hasCurrent(RS_Auftrag))
            return;
        // The document chosen, by its key: the list may be read again while the reason is typed.
        const mdlDezuzorurodu50::BelegStand gewaehlt = Gewaehlt(RS_Auftrag);
        QString refusal = AuftragStornoRoutinen::KassenZahlungVerweigerung(gewaehlt.buchungID, QStringLiteral("Stornierung"));
        // Asked only if the cash payment check had no objection; the first refusal found is the
        // one shown.
        if (refusal.isEmpty())
            refusal = AuftragStornoRoutinen::Verweigerung(gewaehlt.typ, gewaehlt.storniert, gewaehlt.verbucht, gewaehlt.inBeleg);
        if (!refusal.isEmpty()) {
            platform::ui::MsgBox(refusal, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return;
        }
        if (!CheckRecht(Rechte::BelegStorno, QStringLiteral("Auftrag stornieren..."), &m_main))
            return;
        // A fresh record drops the answer and reason of the previous cancellation. The document's
        // name has to be set after this, or it would be wiped again.
        gBelegStorno = BelegStornoRecord{};
        gBelegStorno.Beleg = mdlDezuzorurodu50::BelegName(gewaehlt);
        if (!ShowBelegStorno())
            return;
        // Has its own handler so that a refused or failed cancellation still goes on to the two
        // reloads below.
        try {
            AuftragStornoRoutinen::StorniereAuftrag(gewaehlt, gRechteTemp.PersonalNr, gRechteTemp.LoginName,
                                                    gBelegStorno.StornoGrund);
        } catch (const platform::Error &e) {
            if (!mdlDezuzorurodu50::ZeigeBelegVerweigerung(e))
                mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.AuftragStorno"));
        }
        // The list shows what is stored, cancelled or not.
        RequeryAuftraege();
        LoadOPListe();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftrag.AuftragStorno"));
    }
}
