// The report window's printing: the catalogue of a report template, the designer and the
// printout of the result through the report's own list template "Berichte/<Name>.lst".
#include "frmBerichte.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "output/PrintJobProcedure.h"
#include "partners/rights/frmRechteTemp.h"
#include "reports/ErgebnisFelder.h"
#include "reports/GridRecords.h"
#include "reports/PrintoutOutput.h"
#include "shell/frmMDIMain.h"

#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Folders.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>
#include <TemplateFiles.h>

#include <QDir>

// The name is read from the current record of RS_Berichte, so that recordset must stand on a
// report before page setup, printing or export call this.
QString frmBerichte::currentName() const
{
    return mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("Name")).Value());
}

// The parts are simply joined, so berichtFolder() has to end with its slash: the name "Umsatz"
// gives ".../Berichte/Umsatz.lst". Nothing is checked here; callers pass names that have already
// been tested as file names.
QString frmBerichte::templatePath(const QString &name)
{
    return berichtFolder() + name + QStringLiteral(".lst");
}

// Builds the template's catalogue anew on each call. It is handed as a callback to both the
// designer and the printout, so a template is designed and printed against the same names. An
// error from the platform becomes false and no message is shown here.
bool frmBerichte::DefineFieldList()
{
    try {
        print::ReportEngine &engine = m_main.mainLabel();
        // The engine belongs to the main window and is borrowed here, so whatever was declared in
        // it before has to go first.
        engine.clearVariables();
        engine.clearFields();
        DeclareCompanyBlock(engine, FirmenKopf::Values(gOverLoadCDataBerichte), true);
        engine.declareVariable(QStringLiteral("Titel"), m_sevResult->caption(), print::Constants::TypeText);
        // The fields come from the grid's columns, so the catalogue follows the result that the
        // grid holds at this moment.
        ErgebnisFelder::DeclareSamples(engine, *m_sevResult);
        return true;
    } catch (const platform::Error &) {
        return false;
    }
}

void frmBerichte::PageSetup()
{
    try {
        const QString name = currentName();
        if (!BerichtNameUsable(name))
            return;
        // The right is asked for before the folder is made, so a refused user leaves nothing on
        // the disk.
        if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
            return;
        platform::file::MakeFolder(berichtFolder());
        // An existing template is opened under the path found for it; without one the expected
        // path is passed on, and the designer works on a file of that name.
        const QString path = print::ResolveExistingPath(templatePath(name)).value_or(templatePath(name));
        DesignTemplate(m_main.mainLabel(), this, print::Constants::ProjectList, path, [this] { return DefineFieldList(); });
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.PageSetup"));
    }
}

void frmBerichte::PrintResult(int outputKind)
{
    try {
        const QString name = currentName();
        if (!BerichtNameUsable(name))
            return;
        // The printout needs an existing template. If there is none, the user can create it now,
        // and printing goes on in the same call.
        std::optional<QString> path = print::ResolveExistingPath(templatePath(name));
        if (!path) {
            const int answer = platform::ui::MsgBox(
                QStringLiteral("Das System konnte die benötigte Druckvorlage nicht finden.\n\nMöchten Sie jetzt den "
                               "Assistent zum Erstellen der Vorlage ausführen?"),
                platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Systemmeldung..."));
            if (answer != platform::ui::vbYes)
                return;
            PageSetup();
            // PageSetup() returns no result: it may have ended at the missing right, at an error
            // or without a saved file. Only a second look at the disk tells whether there is a
            // template now.
            path = print::ResolveExistingPath(templatePath(name));
            if (!path)
                return;
        }
        // The column list is worked out once and the lambda below refers to it for each record, so
        // it has to live until the printout has returned.
        const std::vector<std::pair<QString, int>> columns = ErgebnisFelder::Columns(*m_sevResult);
        GridRecords records(*m_sevResult, *RS_Result, [&columns](print::ReportEngine &engine, const ado::Recordset &record) {
            ErgebnisFelder::DeclareRecord(engine, record, columns);
        });
        PrintoutRequest request;
        request.outputKind = outputKind;
        request.templatePath = *path;
        request.window = this;
        request.gridCaption = m_sevResult->caption();
        request.catalogue = [this] { return DefineFieldList(); };
        request.company = FirmenKopf::Values(gOverLoadCDataBerichte);
        request.companyLabels = true;
        // The request holds the address of a local object, so request and records are used up
        // within this call.
        request.records = &records;
        request.mailTitle = QStringLiteral("Bericht senden...");
        request.pdfBaseName = name;
        request.pdfFolder = gPDFPath;
        request.presetRecipient = gBerichtToEMail;
        request.errorName = QStringLiteral("frmBerichte.PrintResult");
        RunPrintoutOutput(m_main.mainLabel(), request);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.PrintResult"));
    }
}
