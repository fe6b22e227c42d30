/*
 * Prints a voucher in three steps that build on each other: the row is filled into the voucher
 * content, the card's variables are declared from that content, and the output dialog decides
 * between receipt printer and card. Both outputs read the shared content object, not the row, so
 * the fill has to come first.
 */
#include "GutscheinPrint.h"

#include "FirmenKopf.h"
#include "GutscheinContent.h"
#include "MainLabel.h"
#include "PrintJobProcedure.h"
#include "PrintValues_p.h"
#include "common/ErrorReport.h"

#include <CPrinter.h>
#include <DialogSeam.h>
#include <content/CGutschein.h>

using namespace PrintValues;

namespace {

// The 23 variables from the voucher content as it stands.
void declareVoucher(print::ReportEngine &e)
{
    // Fetched anew at each call, so the variables show what the content holds at that moment.
    const std::shared_ptr<VyxOposDllExt::CGutschein> g = Opos().Printer()->Gutschein();
    DeclareCompanyBlock(e, FirmenKopf::Values(*g), false);
    Variable(e, "Nummer", g->GutscheinNr());
    // The number is declared twice, as text and as barcode, so that a template can place either or
    // both.
    e.declareVariable(QStringLiteral("Barcode_EAN128"), g->GutscheinNr(), print::Constants::TypeBarcode);
    Variable(e, "Mitarbeiter", g->PersonalName());
    Variable(e, "Bezeichnung", g->Bezeichnung());
    Variable(e, "Zusatztext", g->LangText());
    Variable(e, "Datum", g->Datum());
    e.declareVariable(QStringLiteral("Betrag"), Amount(g->Betrag()), print::Constants::TypeNumber);
}

bool printCard()
{
    print::ReportEngine &engine = MainLabel();
    PrintJobRequest request;
    request.start = PrintStart::WithChoice;
    request.projectType = print::Constants::ProjectCard;
    request.templatePath = gFormularPath + QStringLiteral("Gutschein.crd");
    request.window = MainWindow();
    // Declared before the output was chosen; the voucher has not changed since.
    request.catalogue = [] { return true; };
    // Called by the job to supply the page's values again from the content, which still holds the
    // voucher filled by PrintGutschein.
    request.declarePage = [&engine] { declareVoucher(engine); };
    request.reportStartFailure = true;
    return RunPrintJob(engine, request).delivered;
}

} // namespace

bool PrintGutschein(ado::Recordset &voucher)
{
    try {
        // The fill has already reported a run-time error of its own; this message then follows as
        // a second one.
        if (!FillOposObject_Gutschein(voucher)) {
            platform::ui::MsgBox(QStringLiteral("Das System konnte die Datenstruktur des Gutscheins nicht erstellen."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return false;
        }
        // Done before the output is chosen, so a failure here also stops a voucher meant for the
        // receipt printer.
        if (!DefineVarList_Gutschein()) {
            ShowPrintVariablesFailure();
            return false;
        }
        VyxOposDllExt::CApplication &opos = Opos();
        switch (opos.PrinterDialog()) {
        case VyxOposDllExt::pdrBON:
            if (!opos.Printer()->IsActive()) {
                ShowNoReceiptPrinter();
                return false;
            }
            return opos.Printer()->PrintGutschein();
        case VyxOposDllExt::pdrFormular:
            return printCard();
        default:
            return false;
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.PrintGutschein"));
        return false;
    }
}

bool DefineVarList_Gutschein()
{
    try {
        print::ReportEngine &e = MainLabel();
        // Without the clearing, variables declared earlier on this engine would stay beside those
        // of the voucher.
        e.clearDeclarations();
        declareVoucher(e);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
