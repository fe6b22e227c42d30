/*
 * Copies one voucher row, the company header and the station name into the device library's
 * voucher object, which the receipt printer and the card both print from afterwards.
 */
#include "GutscheinContent.h"

#include "FirmenKopf.h"
#include "ReceiptValues_p.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <Error.h>
#include <content/CGutschein.h>

bool FillOposObject_Gutschein(ado::Recordset &voucher)
{
    using namespace ReceiptValues;
    try {
        // gSystem is needed even when the header comes from the company record, because the
        // station name is read from it.
        if (!gOpos || !gSystem)
            throw platform::Error(91, QStringLiteral("frmMDIMain"), QStringLiteral("Objektvariable nicht festgelegt"));
        const std::shared_ptr<VyxOposDllExt::CGutschein> g = gOpos->Printer()->Gutschein();
        FirmenKopf::Fill(*g, gOverLoadCDataGutschein, FirmenKopf::Labels::TelefonOnly);
        g->setMaschine(gSystem->ComputerName());
        g->setPersonalName(text(voucher, "PersonalName"));
        // A GutscheinID of 42 gives "WGS42", without padding; the card prints the same text as its
        // barcode.
        g->setGutscheinNr(QStringLiteral("WGS") + QString::number(value(voucher, "GutscheinID").toLongLong()));
        g->setBetrag(money(voucher, "Betrag"));
        g->setBezeichnung(text(voucher, "Bezeichnung"));
        // The standard date text: the day, and the time when it is not midnight.
        g->setDatum(text(voucher, "Datum"));
        g->setLangText(text(voucher, "LangText"));
        return true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.FillOposObject_Gutschein"));
        return false;
    }
}
