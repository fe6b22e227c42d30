/*
 * Runs one print job on a borrowed report engine and records how it ended. run() starts the job,
 * calls the document's body, which prints through printPage() and printLine(), and then ends or
 * aborts the job. A refused page or line is remembered in m_failed, so it counts even when the
 * body goes on.
 */
#include "TemplatePrintJob.h"

#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <ReportEngine.h>

#include <Error.h>

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcTemplateJob, "vyx.devices.template")

namespace VyxOposDllExt {

using namespace print::Constants;

TemplatePrintJob::TemplatePrintJob(print::ReportEngine &engine, QWidget *owner)
    : m_engine(engine), m_owner(owner)
{
}

bool TemplatePrintJob::run(int kind, const QString &templatePath, const QString &printer,
                           const std::function<bool(TemplatePrintJob &)> &body)
{
    // Cleared first so that the same object can run again without carrying over an earlier
    // failure.
    m_failed = false;
    m_reason.clear();
    m_outcome = Outcome::Printed;
    // Set before the start, because startJob gets no printer name.
    m_engine.setTemplatePrinter(kind, templatePath, printer);
    const int started = m_engine.startJob(kind, templatePath, ModePrinter);
    // Created before the result is tested, so that a failed start can be aborted through it as
    // well.
    print::JobGuard guard(m_engine);
    if (started != Ok) {
        m_outcome = Outcome::NotStarted;
        m_reason = m_engine.lastError();
        qCWarning(lcTemplateJob) << "template job not started:" << templatePath << m_reason;
        guard.abort();
        return false;
    }
    m_destination = m_engine.getJobOption(OptionDestination);
    bool bodyOk = false;
    // An exception leaves bodyOk false and replaces a reason noted by an earlier refused page or
    // line.
    try {
        bodyOk = body(*this);
    } catch (const platform::Error &e) {
        m_reason = e.description();
        qCWarning(lcTemplateJob) << "template print of" << templatePath << "failed:" << e.what();
    } catch (const std::exception &e) {
        m_reason = QString::fromLocal8Bit(e.what());
        qCWarning(lcTemplateJob) << "template print of" << templatePath << "failed:" << e.what();
    }
    // Both flags are needed: a body may ignore a false from printLine() and still return true.
    if (!bodyOk || m_failed) {
        // A document that could not be put together completely goes nowhere: a caller that
        // repeats an unprinted receipt must not have sent half of it out already.
        m_outcome = Outcome::Failed;
        // Applies when the body just returned false; a reason from an exception or a refusal is
        // kept.
        if (m_reason.isEmpty())
            m_reason = m_engine.lastError();
        guard.abort();
        return false;
    }
    const int ended = print::EndJobShowingPreview(m_engine, guard, m_destination, templatePath, m_owner);
    if (ended != Ok) {
        m_outcome = Outcome::EndFailed;
        m_reason = m_engine.lastError();
        qCWarning(lcTemplateJob) << "template job of" << templatePath << "ended with" << ended << m_reason;
        return false;
    }
    return true;
}

bool TemplatePrintJob::printPage()
{
    const int result = m_engine.printPage();
    if (result != Ok) {
        qCWarning(lcTemplateJob) << "page refused:" << result << m_engine.lastError();
        // Only the first refusal sets the reason. If one page fails with text A and a later line
        // with text B, both are logged and A stays.
        if (!m_failed)
            m_reason = m_engine.lastError();
        m_failed = true;
        return false;
    }
    return true;
}

bool TemplatePrintJob::printLine()
{
    const int result = print::PrintLineWithPageBreak(m_engine);
    if (result != Ok) {
        qCWarning(lcTemplateJob) << "line refused:" << result << m_engine.lastError();
        if (!m_failed)
            m_reason = m_engine.lastError();
        m_failed = true;
        return false;
    }
    return true;
}

void TemplatePrintJob::openDesigner(int kind, const QString &templatePath)
{
    // Starts no job and leaves the outcome and reason of the last run as they are.
    m_engine.openDesigner(m_owner, QStringLiteral("Design"), kind, templatePath);
}

} // namespace VyxOposDllExt
