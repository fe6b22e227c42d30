// Printing the goods receipt's list: print with the output dialog, preview, PDF by mail, and
// the designer on its template.
#include "frmArtikelWarenEingang.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "output/MainLabel.h"
#include "output/PrintJobProcedure.h"
#include "reports/PrintoutOutput.h"
#include "reports/frmSendMail.h"

#include <AdoConstants.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <Recordset.h>
#include <ReportEngine.h>
#include <Windows.h>

#include <QDate>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::TextOf;
using namespace print::Constants;

// The line's fields: name, column, numeric.
struct Feld
{
    const char *name;
    const char *column;
    bool numeric;
};
constexpr Feld Felder[] = {
    {"EAN", "EAN", false},         {"Artikelname", "Bezeichnung", false}, {"Menge", "Menge", true},
    {"Einheit", "Einheit", false}, {"Bestand", "IstBestand", true},       {"Eingang", "EingangDatum", false},
};

// The fields of the line rs stands on; empty values without a line (the designer's sample on an
// empty list).
void declareFields(print::ReportEngine &e, const ado::Recordset *rs)
{
    for (const Feld &feld : Felder) {
        const QString value =
            rs ? TextOf(GetFieldValue(rs->Fields(QString::fromLatin1(feld.column)))) : QString();
        e.declareField(QString::fromLatin1(feld.name), value, feld.numeric ? TypeNumber : TypeText);
    }
}

} // namespace

bool frmArtikelWarenEingang::DefineFieldList()
{
    return DefineListFields(m_rsWarenEingang, [](print::ReportEngine &e, const ado::Recordset *line) {
        DeclareCompanyBlock(e, FirmenKopf::Values(false), false);
        declareFields(e, line);
    });
}

void frmArtikelWarenEingang::PageSetup()
{
    DesignListTemplate(QStringLiteral("Wareneingang.lst"), [this] { return DefineFieldList(); });
}

void frmArtikelWarenEingang::PrintResult(int mode)
{
    try {
        if (!DefineFieldList()) {
            ShowPrintVariablesFailure();
            return;
        }
        const QDate heute = QDate::currentDate();
        if (mode == 2) {
            gSendMail.bOK = false;
            gSendMail.Title = QStringLiteral("Bericht senden...");
            gSendMail.Subject = QStringLiteral("Wareneingang ") + heute.toString(QStringLiteral("dd.MM.yyyy"));
            gSendMail.MailTo = gBerichtToEMail;
            gSendMail.Body = QString();
            if (!ShowSendMailDialog(this) || !gSendMail.bOK)
                return;
            platform::ui::DoEvents();
        }
        print::ReportEngine &e = MainLabel();
        PrintJobRequest request;
        if (!StartListPrint(request, mode, QStringLiteral("WarenEingang.lst"),
                            QStringLiteral("Wareneingang_") + heute.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".PDF")))
            return;
        request.catalogue = [] { return true; };
        request.declarePage = [&e] { DeclareCompanyBlock(e, FirmenKopf::Values(false), false); };
        request.nextLine = RecordsetLines(e, m_rsWarenEingang, [&e](const ado::Recordset &rs) { declareFields(e, &rs); });
        RunPrintJob(e, request);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.PrintResult"));
    }
}
