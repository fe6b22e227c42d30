#include "PrintJobProcedure.h"

#include <DialogSeam.h>
#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <ReportEngine.h>

#include <QDir>

using namespace print::Constants;

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");

void setExport(print::ReportEngine &engine, const char *key, const QString &value)
{
    engine.setExportOption(ExportKindExport, QStringLiteral("PDF"), QString::fromLatin1(key), value);
}

} // namespace

int SetPdfExport(print::ReportEngine &engine, const PdfExport &pdf)
{
    setExport(engine, "Export.File", pdf.file);
    setExport(engine, "Export.Path", pdf.folder);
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

bool PrintTableLines(print::ReportEngine &engine, print::JobGuard &guard, const std::function<bool()> &nextLine)
{
    while (nextLine()) {
        const int line = print::PrintLineWithPageBreak(engine);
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

PrintJobResult RunPrintJob(print::ReportEngine &engine, const PrintJobRequest &request)
{
    PrintJobResult result;
    if (!request.catalogue || !request.catalogue()) {
        ShowPrintVariablesFailure();
        return result;
    }

    const int type = request.projectType;
    const QString &path = request.templatePath;
    int startStatus = Ok;
    int status = Ok;
    switch (request.start) {
    case PrintStart::WithChoice:
        startStatus = engine.startJob(type, path, ModePrinter);
        status = engine.chooseOutput(request.window, QString::fromUtf8(PrintTexts::ChooseOutputPrompt));
        break;
    case PrintStart::Direct:
        status = startStatus = engine.startJob(type, path, ModePrinter);
        break;
    case PrintStart::Preview:
        status = startStatus = engine.startJob(type, path, ModePreview);
        break;
    case PrintStart::PdfFile:
    case PrintStart::PdfMail:
        startStatus = engine.startJob(type, path, ModeExport);
        status = SetPdfExport(engine, {request.pdfFile, request.pdfFolder, request.start == PrintStart::PdfMail,
                                       request.mailTo, request.mailSubject, request.mailBody});
        break;
    }

    print::JobGuard guard(engine);
    if (status != Ok) {
        guard.abort();
        if (startStatus == TemplateMissing)
            ShowPrintTemplateMissing(path);
        return result;
    }
    result.started = true;
    result.destination = engine.getJobOption(OptionDestination);

    if (request.declarePage)
        request.declarePage();
    engine.printPage();

    if (type == ProjectList && request.nextLine && !PrintTableLines(engine, guard, request.nextLine))
        return result;

    result.delivered = print::EndJobShowingPreview(engine, guard, result.destination, path, request.window) == Ok;
    return result;
}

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
