#pragma once

#include "platform_print_export.h"

#include <QString>

class QImage;
class QWidget;

namespace print {

// The operations the main program and the device library call on a report engine instance,
// with the arguments and results their call sites fix (numbers in PrintConstants.h). Callers
// hold this interface, so that tests can put a recording engine in the real one's place.
//
// Everything runs on the GUI thread. Results: 0 is success; printLine alone answers
// Constants::PageFull; every other failure is negative and explained by lastError().
class PLATFORM_PRINT_EXPORT ReportEngine
{
public:
    virtual ~ReportEngine();

    // Declarations. Names are exact and case-sensitive; variables and fields are separate
    // name spaces; declaring a name again replaces its contents and type. Declarations stay
    // until cleared, across lines, jobs, designer calls and previews.
    virtual void clearVariables() = 0;
    virtual void clearFields() = 0;
    void clearDeclarations()
    {
        clearVariables();
        clearFields();
    }
    virtual int declareVariable(const QString &name, const QString &contents, int type) = 0;
    virtual int declareField(const QString &name, const QString &contents, int type) = 0;
    // A picture held in memory (a null image: no picture). Replaces the variable.
    virtual int declarePicture(const QString &name, const QImage &image) = 0;

    // Modal template designer; returns when it is closed. Only the template file changes.
    virtual int openDesigner(QWidget *owner, const QString &title, int kind, const QString &path) = 0;
    // The printer for the jobs of that template in this instance (exact name, else the name
    // in any letter case, else the default printer).
    virtual int setTemplatePrinter(int kind, const QString &path, const QString &printer) = 0;

    // Jobs. A start while a job is open aborts that job first.
    virtual int startJob(int kind, const QString &path, int mode) = 0;
    virtual int startJobWithBox(int kind, const QString &path, int mode, int boxKind,
                                QWidget *owner, const QString &title) = 0;
    // The output dialog: 0 when confirmed; Constants::Cancelled when the user backed out.
    virtual int chooseOutput(QWidget *owner, const QString &prompt) = 0;
    virtual int setExportOption(int extensionKind, const QString &module, const QString &key,
                                const QString &value) = 0;
    virtual int setJobOptionText(int option, const QString &value) = 0;
    // getJobOption(Constants::OptionDestination): 2 when the output goes to the preview.
    virtual int getJobOption(int option) = 0;
    // List: opens the first page, or closes the page and opens the next. Label: one label.
    // Card: one card.
    virtual int printPage() = 0;
    // One table line from the current fields: 0, or Constants::PageFull when it does not fit
    // on a page that already holds lines (never on a fresh page, never on roll paper).
    virtual int printLine() = 0;
    virtual int setProgressText(const QString &text, int percent) = 0;
    // Drops the job: no output, no preview. Harmless without a job.
    virtual int abortJob() = 0;
    // Closes the last page and delivers the output. Harmless without a job.
    virtual int endJob(int pageCount) = 0;

    // Preview of the last ended job of that template; modal. folder "" is the engine's own.
    // Constants::PutOut when the user printed the pages or saved them as PDF from it, Ok
    // when they were only looked at.
    virtual int showPreview(const QString &path, const QString &folder, QWidget *owner) = 0;
    virtual int deletePreview(const QString &path, const QString &folder) = 0;

    // Stored only; templates may not depend on it.
    virtual void setEngineSwitch(bool on) = 0;
    virtual bool engineSwitch() const = 0;

    // German text of the last failure, for messages and logs.
    virtual QString lastError() const = 0;
};

} // namespace print
