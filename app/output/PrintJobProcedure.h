#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace ado { class Recordset; }
namespace print {
class JobGuard;
class ReportEngine;
} // namespace print

// How a template print of the main program starts.
enum class PrintStart {
    WithChoice, // printer job, then the output dialog (printer, preview or PDF file)
    Direct,     // printer job without a dialog, to the template's printer
    Preview,
    PdfFile,
    PdfMail,    // PDF mailed with the texts the user confirmed in the mail dialog
};

// One print job of a template, in the order every template print of the program follows:
// catalogue, start, check, output destination, page, lines, end, preview.
struct PrintJobRequest
{
    PrintStart start = PrintStart::WithChoice;
    int projectType = 2;                // 1 label, 2 list, 3 card
    QString templatePath;               // gFormularPath + the template's file name
    QWidget *window = nullptr;          // owner of the engine's windows
    // Clears the declarations and declares every name of the template; false on failure.
    std::function<bool()> catalogue;
    // Once the output is chosen (every dialog of the job passed), right before anything of
    // the job is made: reads again what the job prints, which may have changed while a dialog
    // was open. False ends the job without output, quietly (the check has said why).
    std::function<bool()> recheck;
    // Declares the page variables with the values of this print (before the page part).
    std::function<void()> declarePage;
    // Lists: declares the next line's fields; false when no line is left.
    std::function<bool()> nextLine;
    // Labels and cards of several records: declares the next label's (or card's) variables;
    // false when none is left. Each one declared prints once, in place of the single print.
    std::function<bool()> nextLabel;
    QString pdfFile;                    // PDF variants: file name with extension
    QString pdfFolder;
    QString mailTo;                     // mail variant
    QString mailSubject;
    QString mailBody;
    // A start that failed for another reason than a missing template or the user's cancel
    // says why ("Das System konnte den Druck nicht ausführen." and the engine's reason);
    // otherwise it ends quietly.
    bool reportStartFailure = false;
};

struct PrintJobResult
{
    bool started = false;      // start and its check passed
    int destination = 0;       // the engine's output destination (2: preview)
    bool delivered = false;    // the job ended and its output went out (or is shown)
    bool putOutFromPreview = false; // shown, then printed or saved as PDF from the preview
};

// Runs the job on the engine. Failures of the catalogue and a missing template are shown
// ("Das System konnte die für den Druck nötigen Variablen nicht erstellen.", "Das System
// konnte die Druckvorlage '<path>' nicht finden."); a cancelled output dialog is silent;
// other failed starts as reportStartFailure says. A failed end the engine shows itself.
// A job is always ended or aborted, also when a callback throws. Exceptions pass on to the
// caller, which reports them.
PrintJobResult RunPrintJob(print::ReportEngine &engine, const PrintJobRequest &request);

// A list's table lines as steps, each declaring one line's fields: the nextLine of a request
// that takes them in order, one per call.
std::function<bool()> LineSteps(std::vector<std::function<void()>> steps);

// A list's table lines from the rows of rs: the first call moves to the first row, each later
// one to the next; each declares the row's fields through declare and shows "Datensatz n von
// m wird gedruckt. Bitte haben Sie einen Moment Geduld." with its percentage. False after the
// last row.
std::function<bool()> RecordsetLines(print::ReportEngine &engine, std::shared_ptr<ado::Recordset> rs,
                                     std::function<void(const ado::Recordset &)> declare);

// The designer on a template: the catalogue first (its failure is shown as above), then the
// designer, which returns when the user closes it.
bool DesignTemplate(print::ReportEngine &engine, QWidget *window, int projectType,
                    const QString &templatePath, const std::function<bool()> &catalogue);

// The export parameters of a PDF job in the order every caller sets them ("Export.File",
// "Export.Path", the mail keys when mailed, "Export.Quiet"), then the choice of the PDF
// module, whose status is returned (0: the job will write the PDF).
struct PdfExport
{
    QString file;
    QString folder;
    bool mail = false;
    QString to;
    QString subject;
    QString body;
};
int SetPdfExport(print::ReportEngine &engine, const PdfExport &pdf);

// Prints a list's table lines while nextLine() declares one: a full page gets the page part
// and the same line once more. A line that fits on no page aborts the job through the guard
// and is shown; false then. A job the user cancelled stops the loop.
bool PrintTableLines(print::ReportEngine &engine, print::JobGuard &guard,
                     const std::function<bool()> &nextLine);

// The messages of the print routines, shared with the other printing subsystems.
void ShowPrintVariablesFailure();
void ShowPrintTemplateMissing(const QString &templatePath);
// A line that fits on no page: the engine's fault; the job was aborted.
void ShowPrintLineNotPlaced();
// A job that could not start, with the engine's reason.
void ShowPrintStartFailure(const QString &reason);
// A receipt, closing or voucher for the receipt printer while none is set up.
void ShowNoReceiptPrinter();

namespace PrintTexts {
inline const char *const ChooseOutputPrompt = "Wählen Sie eine Ausgabe für den Druck aus.";
}
