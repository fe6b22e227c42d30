// Printing the goods receipt's list: print with the output dialog, preview, PDF by mail, and
// the designer on its template.
#include "frmArtikelWarenEingang.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "output/MainLabel.h"
#include "output/PrintJobProcedure.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"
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
    try {
        print::ReportEngine &e = MainLabel();
        e.clearVariables();
        e.clearFields();
        const bool lines = m_rsWarenEingang->State() == ado::adStateOpen && m_rsWarenEingang->RecordCount() > 0;
        if (lines)
            m_rsWarenEingang->MoveFirst();
        DeclareCompanyBlock(e, FirmenKopf::Values(false), false);
        declareFields(e, lines ? m_rsWarenEingang.get() : nullptr);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void frmArtikelWarenEingang::PageSetup()
{
    try {
        if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
            return;
        DesignTemplate(MainLabel(), this, ProjectList, gFormularPath + QStringLiteral("Wareneingang.lst"),
                       [this] { return DefineFieldList(); });
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.PageSetup"));
    }
}

void frmArtikelWarenEingang::PrintResult(int mode)
{
    try {
        if (!DefineFieldList()) {
            ShowPrintVariablesFailure();
            return;
        }
        print::ReportEngine &e = MainLabel();
        PrintJobRequest request;
        request.projectType = ProjectList;
        request.templatePath = gFormularPath + QStringLiteral("WarenEingang.lst");
        request.window = this;
        request.reportStartFailure = true;
        request.catalogue = [] { return true; };
        switch (mode) {
        case 0:
            request.start = PrintStart::WithChoice;
            break;
        case 1:
            request.start = PrintStart::Preview;
            break;
        case 2: {
            const QDate heute = QDate::currentDate();
            gSendMail.bOK = false;
            gSendMail.Title = QStringLiteral("Bericht senden...");
            gSendMail.Subject = QStringLiteral("Wareneingang ") + heute.toString(QStringLiteral("dd.MM.yyyy"));
            gSendMail.MailTo = gBerichtToEMail;
            gSendMail.Body = QString();
            if (!ShowSendMailDialog(this) || !gSendMail.bOK)
                return;
            platform::ui::DoEvents();
            request.start = PrintStart::PdfMail;
            request.pdfFile = QStringLiteral("Wareneingang_") + heute.toString(QStringLiteral("yyyyMMdd"))
                              + QStringLiteral(".PDF");
            request.pdfFolder = gPDFPath;
            request.mailTo = gSendMail.MailTo;
            request.mailSubject = gSendMail.Subject;
            request.mailBody = gSendMail.Body;
            break;
        }
        default:
            return;
        }
        request.declarePage = [&e] { DeclareCompanyBlock(e, FirmenKopf::Values(false), false); };
        request.nextLine = RecordsetLines(e, m_rsWarenEingang, [&e](const ado::Recordset &rs) { declareFields(e, &rs); });
        RunPrintJob(e, request);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.PrintResult"));
    }
}
