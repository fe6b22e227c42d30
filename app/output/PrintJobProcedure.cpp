/*
 * Runs a template print from its declared names to the finished output. RunPrintJob is the driver:
 * it calls the request's callbacks between the engine calls and hands the started job to a
 * JobGuard, through which failures abort it. The two PDF starts go through SetPdfExport, and list
 * lines go through PrintTableLines, which pulls them from a nextLine callback. LineSteps and
 * RecordsetLines build such callbacks and keep the position inside the returned function, so a new
 * print needs a new one.
 */
#include "PrintJobProcedure.h"

#include <DialogSeam.h>
#include <Recordset.h>
#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <ReportEngine.h>

#include <QDir>

using namespace print::Constants;

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");

// Stores one value for the PDF module; the module itself is chosen separately, by the last call of
// SetPdfExport.
void setExport(print::ReportEngine &engine, const char *key, const QString &value)
{
    engine.setExportOption(ExportKindExport, QStringLiteral("PDF"), QString::fromLatin1(key), value);
}

} // namespace

int SetPdfExport(print::ReportEngine &engine, const PdfExport &pdf)
{
    setExport(engine, "Export.File", pdf.file);
    setExport(engine, "Export.Path", pdf.folder);
    // A plain file job skips these keys, so the empty mail texts of its request never reach the
    // engine.
    if (pdf.mail) {
        setExport(engine, "Export.Mail.Provider", QStringLiteral("MSMAPI"));
        setExport(engine, "Export.Mail.ShowDialog", QStringLiteral("0"));
        setExport(engine, "Export.Mail.To", pdf.to);
        setExport(engine, "Export.Mail.Subject", pdf.subject);
        setExport(engine, "Export.Mail.Body", pdf.body);
        setExport(engine, "Export.SendAsMail", QStringLiteral("1"));
    }
    setExport(engine, "Export.Quiet", QStringLiteral("1"));
    return engine.setJobOptionText(OptionExportModule, QStringLiteral("PDF"));
}

// True means the job can be ended normally, which includes a list without lines and a cancel by
// the user. After false the guard has already aborted the job, and the caller must not end it
// again.
bool PrintTableLines(print::ReportEngine &engine, print::JobGuard &guard, const std::function<bool()> &nextLine)
{
    while (nextLine()) {
        const int line = print::PrintLineWithPageBreak(engine);
        // The line has already had its second try on a fresh page, so a full page here means that
        // it fits nowhere. The abort comes before the message, so no open job waits behind the
        // box.
        if (line == PageFull) {
            guard.abort();
            ShowPrintLineNotPlaced();
            return false;
        }
        if (line == Cancelled)
            break;
    }
    return true;
}

void ShowPrintVariablesFailure()
{
    platform::ui::MsgBox(QStringLiteral("Das System konnte die für den Druck nötigen Variablen nicht erstellen."),
                         platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

// The path appears with the platform's own separators, on Windows with backslashes.
void ShowPrintTemplateMissing(const QString &templatePath)
{
    platform::ui::MsgBox(QStringLiteral("Das System konnte die Druckvorlage '%1' nicht finden.")
                             .arg(QDir::toNativeSeparators(templatePath)),
                         platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

void ShowPrintLineNotPlaced()
{
    platform::ui::MsgBox(QStringLiteral("Der Druck wurde abgebrochen, weil eine Zeile auf keiner Seite Platz fand."),
                         platform::ui::vbOKOnly | platform::ui::vbCritical, MessageTitle);
}

void ShowPrintStartFailure(const QString &reason)
{
    platform::ui::MsgBox(QStringLiteral("Das System konnte den Druck nicht ausführen.\r\n\r\n") + reason,
                         platform::ui::vbOKOnly | platform::ui::vbCritical, MessageTitle);
}

void ShowNoReceiptPrinter()
{
    platform::ui::MsgBox(QStringLiteral("Diese Aktion steht momentan nicht zur Verfügung, da kein Drucker ausgewählt "
                                        "wurde.\r\n\r\nSie können den Drucker unter Einstellungen -> "
                                        "Gerätesteuerung auswählen."),
                         platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

PrintJobResult RunPrintJob(print::ReportEngine &engine, const PrintJobRequest &request)
{
    PrintJobResult result;
    // A request without a catalogue counts as a failed one. No job exists yet, so there is nothing
    // to abort.
    if (!request.catalogue || !request.catalogue()) {
        ShowPrintVariablesFailure();
        return result;
    }

    const int type = request.projectType;
    const QString &path = request.templatePath;
    int startStatus = Ok;
    QString startError;
    // Keeps the status and error text of startJob apart from those of the calls that follow, since
    // a later failure would replace the engine's last error.
    const auto start = [&](int mode) {
        startStatus = engine.startJob(type, path, mode);
        if (startStatus != Ok)
            startError = engine.lastError();
        return startStatus;
    };
    int status = Ok;
    switch (request.start) {
    case PrintStart::WithChoice:
        // The output dialog decides; a machine without a printer still gets preview and PDF.
        start(ModePrinterOrPreview);
        // If startJob found no template and this call then fails too, status holds the later
        // failure, while startStatus still says TemplateMissing and picks the right message below.
        status = engine.chooseOutput(request.window, QString::fromUtf8(PrintTexts::ChooseOutputPrompt));
        break;
    case PrintStart::Direct:
        status = start(ModePrinter);
        break;
    case PrintStart::Preview:
        status = start(ModePreview);
        break;
    case PrintStart::PdfFile:
    case PrintStart::PdfMail:
        start(ModeExport);
        // The values fill PdfExport by position. Swapping two of its text fields, such as subject
        // and body, would still compile and send the wrong texts.
        status = SetPdfExport(engine, {request.pdfFile, request.pdfFolder, request.start == PrintStart::PdfMail,
                                       request.mailTo, request.mailSubject, request.mailBody});
        break;
    }

    // Created before the status check, so that a failed start is aborted as well and a callback
    // that throws later cannot leave the job open.
    print::JobGuard guard(engine);
    if (status != Ok) {
        // The reason of the first call that failed, before the abort replaces it.
        const QString reason = startStatus != Ok ? startError : engine.lastError();
        guard.abort();
        if (startStatus == TemplateMissing)
            ShowPrintTemplateMissing(path);
        else if (request.reportStartFailure && status != Cancelled)
            ShowPrintStartFailure(reason);
        return result;
    }
    if (request.recheck && !request.recheck()) {
        guard.abort();
        return result;
    }
    // Stays true even if a line aborts the job later; whether output went out is told by delivered
    // alone.
    result.started = true;
    // Asked only now because with WithChoice the dialog settles it; the end of the job needs it
    // again.
    result.destination = engine.getJobOption(OptionDestination);

    if (request.declarePage)
        request.declarePage();
    // A list ignores nextLabel and prints its page part once in the other branch, before its
    // lines. A label job whose nextLabel returns false at once prints nothing.
    if (type != ProjectList && request.nextLabel) {
        // A job the user cancelled stops the labels.
        while (request.nextLabel()) {
            if (engine.printPage() == Cancelled)
                break;
        }
    } else {
        engine.printPage();
    }

    if (type == ProjectList && request.nextLine && !PrintTableLines(engine, guard, request.nextLine))
        return result;

    result.delivered = print::EndJobShowingPreview(engine, guard, result.destination, path, request.window,
                                                   &result.putOutFromPreview)
                       == Ok;
    return result;
}

// Three steps give true three times and then false on every further call. A copy of the returned
// function carries its own counter.
std::function<bool()> LineSteps(std::vector<std::function<void()>> steps)
{
    return [steps = std::move(steps), next = std::size_t(0)]() mutable {
        if (next == steps.size())
            return false;
        // The counter moves on before the step runs, so a step that throws is not repeated by the
        // next call.
        steps[next++]();
        return true;
    };
}

// The returned function shares ownership of rs but holds the engine by reference, so the engine
// must outlive it.
std::function<bool()> RecordsetLines(print::ReportEngine &engine, std::shared_ptr<ado::Recordset> rs,
                                     std::function<void(const ado::Recordset &)> declare)
{
    // Taken before rs is moved into the function below, after which this parameter is empty.
    const long count = rs->RecordCount();
    return [&engine, rs = std::move(rs), declare = std::move(declare), count, position = 0L]() mutable {
        if (position > 0)
            rs->MoveNext();
        else if (count > 0)
            rs->MoveFirst();
        // With 3 rows, the first call goes to the first row, the second and third move on, and the
        // fourth stops here. An empty recordset stops here without any move. The count also keeps
        // the progress text from passing "3 von 3" if rows are added meanwhile.
        if (rs->Eof() || position >= count)
            return false;
        ++position;
        declare(*rs);
        engine.setProgressText(QStringLiteral("Datensatz %1 von %2 wird gedruckt. Bitte haben Sie einen Moment Geduld.")
                                   .arg(position)
                                   .arg(count),
                               print::ProgressPercent(position, count));
        return true;
    };
}

// True says only that the designer was opened and has returned, not whether the template was
// changed.
bool DesignTemplate(print::ReportEngine &engine, QWidget *window, int projectType,
                    const QString &templatePath, const std::function<bool()> &catalogue)
{
    if (!catalogue || !catalogue()) {
        ShowPrintVariablesFailure();
        return false;
    }
    engine.openDesigner(window, QStringLiteral("Design"), projectType, templatePath);
    return true;
}
