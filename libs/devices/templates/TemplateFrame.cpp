/*
 * Takes a template print from the file test to the message about its result. PrintTemplateDocument
 * checks the template, has the document declare its variables and only then builds the job on the
 * printer's form; a step that fails ends the run with false.
 */
#include "TemplateFrame.h"

#include "CPrinter.h"
#include "TemplatePrintJob.h"
#include "VyxOposDllExtConstants.h"
#include "frmObjects.h"

#include <DialogSeam.h>
#include <TemplateFiles.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTemplateFrame, "vyx.devices.template")

namespace VyxOposDllExt::Internal {

namespace {

void showCritical(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbCritical,
                         QString::fromUtf8(Constants::ProductName));
}

} // namespace

bool TemplateFound(const QString &templatePath)
{
    if (print::ResolveExistingPath(templatePath))
        return true;
    showCritical(QStringLiteral("Das System konnte die Druckvorlage '%1' nicht finden.").arg(templatePath));
    return false;
}

void ShowVariablesFailure(const QString &word)
{
    showCritical(QStringLiteral("Das System konnte die benötigten Variablen für den %1 nicht erstellen.").arg(word));
}

bool PrintTemplateDocument(CPrinter &printer, const TemplateDocument &document)
{
    if (!TemplateFound(document.templatePath))
        return false;
    // Only a false return leads to the message; an exception from defineVarList is not caught here
    // and passes to the caller.
    if (!document.defineVarList()) {
        ShowVariablesFailure(document.word);
        return false;
    }
    frmObjects *form = printer.objectsForm();
    // The form supplies both the engine and the window for the preview. Without it the failure is
    // only logged, with no message box.
    if (!form) {
        qCWarning(lcTemplateFrame) << "template print without the library's form";
        return false;
    }
    TemplatePrintJob job(form->mainLabel(), form);
    if (job.run(document.kind, document.templatePath, printer.WinPrinter(), document.ownPart))
        return true;
    if (job.outcome() != TemplatePrintJob::Outcome::EndFailed) {
        // The fixed "den" needs a masculine word, such as "Kassenbeleg"; the reason follows after
        // a blank line.
        showCritical(QStringLiteral("Das System konnte den %1 nicht drucken.").arg(document.word)
                     + QStringLiteral("\r\n\r\n") + job.failureReason());
    }
    return false;
}

} // namespace VyxOposDllExt::Internal
