// Goods return at the register: the dialog books lines of a posted receipt back into the open
// sale.
#include "frmKasse.h"

#include "frmWarenRueckgabe.h"

#include "common/ErrorReport.h"
#include "shell/frmMDIMain.h"

#include <DataGrid.h>
#include <Error.h>

void frmKasse::WarenRueckgabe()
{
    try {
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
