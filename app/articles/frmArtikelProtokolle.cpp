// The protocol viewers: the stock protocol in the outside GoBD add-in; the price protocol has
// no viewer of its own here (the tax-audit views show it).
#include "frmArtikel.h"

#include "CGoBDAddIn.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"

#include <ComRegistry.h>
#include <Error.h>

void frmArtikel::ShowLagerProtokoll()
{
    try {
        const QString progId = QStringLiteral("VyxGoBDAddIn.Application");
        const auto addIn = platform::com::CreateObject<VyxGoBDAddIn::Application>(progId);
        if (!addIn)
            throw platform::Error(429, QStringLiteral("frmArtikel"),
                                  QStringLiteral("Die Komponente %1 konnte nicht erstellt werden.").arg(progId));
        addIn->setADOConnection(gConnection);
        addIn->setDialogType(0);
        addIn->ShowDialog();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.ShowLagerProtokoll"));
    }
}

void frmArtikel::ShowPreisProtokoll()
{
}
