#include "KassenLade.h"

#include "KasseAccess.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"

#include <CApplication.h>
#include <CCashDraw.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

void OpenKassenLade()
{
    std::shared_ptr<ado::Recordset> period;
    try {
        // Without the device object there is no drawer, as with one switched off.
        const std::shared_ptr<VyxOposDllExt::CCashDraw> drawer = gOpos ? gOpos->CashDrawer() : nullptr;
        if (!drawer || !drawer->IsActive())
            return;
        drawer->OpenCashDrawer();
        // Counted whenever the drawer is configured: the drawer reports no failure of its own.
        if (KasseAccess *kasse = LoadedKasse())
            period = kasse->TillPeriod();
        if (!period || period->State() != ado::adStateOpen || period->RecordCount() <= 0)
            return;
        ado::Field &count = period->Fields(QStringLiteral("KassenOeffnungen"));
        count = mdlDezuzorurodu50::GetFieldValue(count).toInt() + 1;
        period->Update();
    } catch (const platform::Error &e) {
        if (period && period->State() == ado::adStateOpen && period->EditMode() != ado::adEditNone)
            period->CancelUpdate();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.OpenKassenLade"));
    }
}
