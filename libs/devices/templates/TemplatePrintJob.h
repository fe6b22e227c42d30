#pragma once

#include "vyxoposdllext_export.h"

#include <QString>

#include <functional>

class QWidget;

namespace print { class ReportEngine; }

namespace VyxOposDllExt {

// One template print of the library on its report engine: the printer of the template, the
// start (mode 256, no dialog), the document's own part, the end and the preview the
// engine's option 13 asks for. The document's own part prints through printPage() and
// printLine() of this object.
//
// Unlike a bare call sequence, the result tells the truth: false when the job did not start,
// when a page or line was refused, when the end failed, or when the document's part failed
// or threw (the job is then aborted and ended, so nothing half-printed goes out). Callers
// that repeat a receipt until it is printed rely on this.
class VYXOPOSDLLEXT_EXPORT TemplatePrintJob
{
public:
    // owner: the window the preview is shown over (the library's hidden form).
    TemplatePrintJob(print::ReportEngine &engine, QWidget *owner);

    // kind 2 list, 3 card. body declares the document's variables again (the engine keeps
    // the catalogue's), prints the page part and, for a list, its lines; it returns false on
    // a failure of its own.
    bool run(int kind, const QString &templatePath, const QString &printer,
             const std::function<bool(TemplatePrintJob &)> &body);

    // For the body: the page part (a list's next page, a card).
    bool printPage();
    // For the body: one table line from the declared fields; when the page is full, the
    // page part and the same line once more. False when the engine does not print it.
    bool printLine();
    print::ReportEngine &engine() const { return m_engine; }
    // The output destination the engine reported after the start (2: preview).
    int destination() const { return m_destination; }

    // How the last run ended, and for a failure before the end why (the engine's text, or the
    // error that stopped the document's own part).
    enum class Outcome { Printed, NotStarted, Failed, EndFailed };
    Outcome outcome() const { return m_outcome; }
    QString failureReason() const { return m_reason; }

    // The designer on the template, owned by the library's form: OpenDesigner(owner,
    // "Design", kind, path).
    void openDesigner(int kind, const QString &templatePath);

private:
    print::ReportEngine &m_engine;
    QWidget *m_owner;
    bool m_failed = false;
    int m_destination = 0;
    Outcome m_outcome = Outcome::Printed;
    QString m_reason;
};

} // namespace VyxOposDllExt
