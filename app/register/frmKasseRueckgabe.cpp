// Goods return at the register: the dialog books lines of a posted receipt back into the open
// sale.
#include "frmKasse.h"

#include "frmWarenRueckgabe.h"

#include "common/ErrorReport.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <DataGrid.h>
#include <Error.h>

void frmKasse::WarenRueckgabe()
{
    try {
        // A return pays the goods' money out of the drawer, as a cancellation does: it asks the
        // cancellation's right, or another member's grant for this return.
        if (!CheckRecht(Rechte::BelegStorno, QStringLiteral("Warenrückgabe / Reklamation..."), &m_main)) {
            FocusInput();
            return;
        }
        {
            frmWarenRueckgabe dialog(*this, &m_main);
            dialog.exec();
        }
        RefreshBestellung();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.WarenRueckgabe"));
    }
}

void frmKasse::RefreshBestellung()
{
    {
        const HoldRowChange hold(m_holdRowChange);
        m_sevBestellung->Refresh();
        ShowGesamtSumme();
        m_sevBestellung->MoveLast();
    }
    if (m_sevBestellung->rowCount() > 0)
        showCurrentLine();
}
