// Reports from the register: a stored report of tbBerichte runs with its criteria prompts and
// prints through its own list template, "Berichte/<Name>.lst" in the company's template folder.
#include "frmKasse.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "output/PrintJobProcedure.h"
#include "partners/rights/frmRechteTemp.h"
#include "reports/ErgebnisFelder.h"
#include "reports/PrintoutOutput.h"
#include "reports/mdlBerichte.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <QFileInfo>

#include <cmath>

using namespace print::Constants;

namespace {

// For outcomes that are no errors, such as a report without data or a missing template. Errors go
// through ShowError instead.
void systemMessage(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
}

} // namespace

QString frmKasse::BerichtTemplatePath(const QString &name)
{
    // The folder is joined without a separator, so gFormularPath has to end with one. The report's
    // stored name is also the file name: "Umsatz" looks for "Berichte/Umsatz.lst", and a renamed
    // report needs a renamed template.
    return gFormularPath + QStringLiteral("Berichte/") + name + QStringLiteral(".lst");
}

// Loads the report's SQL and name, lets the prompts complete the SQL, shows the result in the
// result grid and prints from there. The grid is part of the path and not just a view, because the
// title and the columns for the template are taken from it.
void frmKasse::RunBericht(qint32 BerichtID)
{
    try {
        if (!CheckRecht(Rechte::Berichte, QStringLiteral("Berichte..."), this))
            return;
        auto bericht = std::make_shared<ado::Recordset>();
        bericht->Open(QStringLiteral("SELECT Name, SQLCode FROM tbBerichte WHERE BerichtID = ?"), gConnection,
                      ado::adOpenStatic, ado::adLockReadOnly, {ado::Variant(BerichtID)});
        if (bericht->Eof()) {
            ArtikelNotFound(QStringLiteral("Der Bericht konnte nicht gefunden werden."));
            FocusInput();
            return;
        }
        QString sql = mdlDezuzorurodu50::GetFieldValue(bericht->Fields(QStringLiteral("SQLCode"))).toString();
        const QString name = mdlDezuzorurodu50::GetFieldValue(bericht->Fields(QStringLiteral("Name"))).toString();
        bericht->Close();

        // The cancel comes back through the global flag and not through the returned title, so the
        // flag has to be checked before sql is run.
        const QString titel = mdlBerichte::ResolveAll(sql, name, window());
        if (gBerichtInputCancel)
            return;

        // The report's SQL is the user's own text: it may only read.
        auto result = std::make_shared<ado::Recordset>();
        result->OpenUserQuery(sql, gConnection);
        // A statement that yields no record set leaves the recordset closed, and asking that for
        // Eof would fail, hence the order of the two tests.
        if (result->State() == ado::adStateClosed || result->Eof()) {
            systemMessage(QStringLiteral("Es stehen keine Daten für diesen Bericht zur Verfügung."));
            FocusInput();
            return;
        }
        // Must be set before printing, since declareBerichtVariables reads the title back from
        // this caption.
        m_sevResultBericht->setCaption(titel);
        m_sevResultBericht->Clear(true);
        m_sevResultBericht->setDataSource(result);
        m_sevResultBericht->MoveFirst();

        // The recordset has to stay open until this returns, because the print loop walks through
        // it.
        PrintBerichtResult(name, result);
        result->Close();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.RunBericht"));
    }
}

void frmKasse::declareBerichtVariables(print::ReportEngine &engine) const
{
    // Called twice per report: while the fields are defined, and again once the output has been
    // chosen.
    DeclareCompanyBlock(engine, FirmenKopf::Values(false), true);
    engine.declareVariable(QStringLiteral("Titel"), m_sevResultBericht->caption(), TypeText);
}

bool frmKasse::DefineFieldListBericht()
{
    try {
        print::ReportEngine &engine = m_main.mainLabel();
        // The engine belongs to the main window, so leftovers of another job are cleared before
        // anything is declared. Failure is reported as false, and the caller shows the message.
        engine.clearVariables();
        engine.clearFields();
        declareBerichtVariables(engine);
        ErgebnisFelder::DeclareSamples(engine, *m_sevResultBericht);
        return true;
    } catch (const platform::Error &) {
        return false;
    }
}

void frmKasse::PrintBerichtResult(const QString &name, std::shared_ptr<ado::Recordset> &result)
{
    try {
        const QString path = BerichtTemplatePath(name);
        if (!QFileInfo::exists(path)) {
            systemMessage(QStringLiteral("Das System konnte die benötigte Druckvorlage nicht finden."));
            return;
        }
        if (!DefineFieldListBericht()) {
            ShowPrintVariablesFailure();
            return;
        }
        print::ReportEngine &engine = m_main.mainLabel();
        engine.startJobWithBox(ProjectList, path, ModePrinterOrPreview, BoxKindPercent, this, QString());
        if (engine.chooseOutput(this, QString::fromUtf8(PrintTexts::ChooseOutputPrompt)) != Ok) {
            // A cancelled choice still has a started job behind it, which is aborted and then
            // ended before leaving.
            engine.abortJob();
            engine.endJob(0);
            return;
        }
        // Read after the choice, when it is settled, and kept for the preview step after the job
        // has ended.
        const int destination = engine.getJobOption(OptionDestination);
        declareBerichtVariables(engine);
        engine.printPage();

        const long count = result->RecordCount();
        const std::vector<std::pair<QString, int>> columns = ErgebnisFelder::Columns(*m_sevResultBericht);
        long position = 0;
        for (result->MoveFirst(); !result->Eof(); result->MoveNext()) {
            ++position;
            ErgebnisFelder::DeclareRecord(engine, *result, columns);
            // Record 3 of 8 gives 37.5 and shows 38 percent. The count cannot be zero here,
            // because RunBericht turns an empty result away.
            const int percent = int(std::nearbyint(double(position) * 100.0 / double(count)));
            engine.setProgressText(QStringLiteral("Datensatz %1 von %2 wird gedruckt. Bitte haben Sie einen Moment Geduld.")
                                       .arg(position)
                                       .arg(count),
                                   percent);
            // A full page did not take the line: a new page is started and the same record is
            // printed again until it fits.
            while (engine.printLine() == PageFull)
                engine.printPage();
        }
        engine.endJob(0);
        // The preview is shown only when the job is complete, and its files are removed after it.
        if (destination == DestinationPreview) {
            engine.showPreview(path, QString(), this);
            engine.deletePreview(path, QString());
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.PrintBerichtResult"));
    }
}
