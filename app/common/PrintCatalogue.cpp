/*
 * Declares a window's print data to the report engine and prints its queue. Column, Gross,
 * DateText and Picture build entries whose closures read the row they are given, so the same
 * entries serve the catalogue and each printed copy. define clears the engine, then declares the
 * head and the entries; PrintResult asks for template and output, calls define once and lets
 * RunPrintJob draw the copies through a callback that steps the recordset. The dialogs' answers
 * come back in the globals gPrint and gSendMail, which are filled with start values before each
 * dialog.
 */
#include "PrintCatalogue.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "output/FirmenKopf.h"
#include "output/MainLabel.h"
#include "output/PrintJobProcedure.h"
#include "reports/PrintCatalogues.h"
#include "reports/frmPrint.h"
#include "reports/frmSendMail.h"

#include <AdoConstants.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>
#include <Windows.h>

#include <QDate>

#include <cmath>

namespace {

const QString Source = QStringLiteral("PrintCatalogue");

// A value as the catalogue hands it over: texts as stored, numbers in the regional form,
// truth values as the numbers -1 and 0.
QString valueText(const ado::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return QString();
    // Tested ahead of isNumber, so the number branch cannot take a truth value first.
    if (value.type() == ado::VarType::Boolean)
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (value.isNumber())
        return PrintCatalogue::NumberText(value.toDouble());
    return value.toString();
}

ado::Variant fieldValue(const ado::Recordset &row, const QString &column)
{
    return mdlDezuzorurodu50::GetFieldValue(row.Fields(column));
}

// Half to the even neighbour, as the progress percentage is rounded.
int roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, by default ties to even: 12.5 gives 12 and 37.5
    // gives 38.
    return int(std::nearbyint(value));
}

} // namespace

PrintCatalogue::Entry PrintCatalogue::Column(const QString &name, const QString &column, int type)
{
    return {name, type, [column](const ado::Recordset &row) { return valueText(fieldValue(row, column)); }};
}

PrintCatalogue::Entry PrintCatalogue::Gross(const QString &name, const QString &priceColumn, const QString &rateColumn)
{
    // The column names are captured by value because the closure outlives this call. A price of
    // 100 with a rate of 19 gives 100 × 1.19 = 119.
    return {name, Numeric, [priceColumn, rateColumn](const ado::Recordset &row) {
                const double price = fieldValue(row, priceColumn).toDouble();
                const double rate = fieldValue(row, rateColumn).toDouble();
                return NumberText(price * (1 + rate / 100));
            }};
}

PrintCatalogue::Entry PrintCatalogue::DateText(const QString &name, const QString &column)
{
    return {name, Text, [column](const ado::Recordset &row) {
                const ado::Variant value = fieldValue(row, column);
                if (value.isNull() || value.isEmpty() || value.toString().isEmpty())
                    return QString();
                const QDate day = value.toDate();
                // A filled value that yields no valid date is passed on as its own text instead of
                // being dropped.
                return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : value.toString();
            }};
}

PrintCatalogue::Entry PrintCatalogue::Picture(const QString &name, const QString &column,
                                              std::function<QString()> folder)
{
    return {name, Drawing, [column, folder = std::move(folder)](const ado::Recordset &row) {
                const QString file = fieldValue(row, column).toString();
                // folder is called for each value and not when the entry is made, so a path
                // changed later still takes effect. Without a folder function the bare file name
                // is returned.
                return file.isEmpty() ? QString() : (folder ? folder() : QString()) + file;
            }};
}

QString PrintCatalogue::NumberText(double value)
{
    return GermanFormat::CStr(value);
}

PrintCatalogue::PrintCatalogue(Setup setup) : m_setup(std::move(setup))
{
    // The registered callbacks hold this. The destructor therefore has to remove them, and the
    // class cannot be copied.
    SetPrintCatalogue(m_setup.folder, {[this] { return DefineVarList(); }, [this] { return DefineFieldList(); }});
}

PrintCatalogue::~PrintCatalogue()
{
    RemovePrintCatalogue(m_setup.folder);
}

print::ReportEngine &PrintCatalogue::engine() const
{
    return m_setup.engine ? m_setup.engine() : MainLabel();
}

bool PrintCatalogue::DefineVarList()
{
    return define(false);
}

bool PrintCatalogue::DefineFieldList()
{
    return define(true);
}

void PrintCatalogue::declareEntries(print::ReportEngine &e, bool fields) const
{
    // Fetched anew on each call; the values come from the row the recordset stands on at that
    // moment.
    const std::shared_ptr<ado::Recordset> rs = m_setup.rows ? m_setup.rows() : nullptr;
    if (!rs)
        throw platform::Error(91, Source, QStringLiteral("Der Druckauftrag ist nicht geöffnet."));
    for (const Entry &entry : m_setup.entries) {
        const QString value = entry.value(*rs);
        if (fields)
            e.declareField(entry.name, value, entry.type);
        else
            e.declareVariable(entry.name, value, entry.type);
    }
}

void PrintCatalogue::declareHead(print::ReportEngine &e) const
{
    // The head goes out as variables for lists as well. It needs no queue row, so PrintResult can
    // declare it again for a page at any point of the run.
    DeclareCompanyBlock(e, FirmenKopf::Values(false), false);
    for (const Setup::HeadEntry &entry : m_setup.head)
        e.declareVariable(entry.name, entry.value(), Text);
}

bool PrintCatalogue::define(bool fields)
{
    try {
        print::ReportEngine &e = engine();
        // The engine can be the shared one of the main window, where names from an earlier
        // declaration would otherwise remain.
        e.clearVariables();
        e.clearFields();
        // Must come before the entries, which read the current row. PrintResult depends on it too:
        // its callback starts at the row where this leaves the recordset.
        if (m_setup.moveFirst)
            m_setup.moveFirst();
        declareHead(e);
        if (m_setup.needsRow) {
            const std::shared_ptr<ado::Recordset> rs = m_setup.rows ? m_setup.rows() : nullptr;
            // Eof is tested besides the count, because the cursor can stand behind the last row of
            // a filled queue.
            if (!rs || rs->State() != ado::adStateOpen || rs->RecordCount() <= 0 || rs->Eof())
                throw platform::Error(3021, Source, QStringLiteral("Es ist kein Datensatz zum Drucken vorhanden."));
        }
        declareEntries(e, fields);
        return true;
    } catch (const platform::Error &error) {
        // A failed field list stays silent here; only the variable list can report, and only with
        // a procedure name set.
        if (!fields && !m_setup.varListProcedure.isEmpty())
            mdlDezuzorurodu50::ShowError(error, m_setup.varListProcedure);
        // The caller says that the print data could not be declared.
        return false;
    }
}

void PrintCatalogue::PrintResult()
{
    using namespace print::Constants;
    try {
        // Cleared first, so that answers from an earlier print are not taken for those of this
        // dialog.
        gPrint.bOK = false;
        gPrint.Folder = m_setup.folder;
        gPrint.Template = QString();
        gPrint.Ausgabe = 0;
        QWidget *window = m_setup.window ? m_setup.window() : nullptr;
        if (!ShowPrintDialog(window))
            return;

        print::ReportEngine &e = engine();
        const int mode = gPrint.Mode;
        const bool list = mode == ProjectList;
        PrintJobRequest request;
        request.projectType = mode;
        // The parts are joined without separators, so the path and the folder must bring their own
        // closing slash, as in "Artikel/".
        request.templatePath = gFormularPath + gPrint.Folder + gPrint.Template;
        request.window = window;
        // The catalogue comes first, whatever the output: a failure stops before any job or dialog.
        if (!define(list)) {
            ShowPrintVariablesFailure();
            return;
        }
        // define has already filled the engine, so the job's own catalogue step has only to report
        // success.
        request.catalogue = [] { return true; };

        switch (gPrint.Ausgabe) {
        case 0:
            request.start = PrintStart::WithChoice;
            break;
        case 1:
            request.start = PrintStart::Preview;
            break;
        case 2: {
            // Cuts the last four characters, a dot and a three-letter extension: "Liste.lst"
            // becomes "Liste", which then serves as mail subject and gives "Liste.PDF".
            const QString document = gPrint.Template.left(gPrint.Template.size() - 4);
            gSendMail.bOK = false;
            gSendMail.Title = document + QStringLiteral(" senden...");
            gSendMail.MailTo = gBerichtToEMail;
            gSendMail.Subject = document;
            gSendMail.Body = QString();
            if (!ShowSendMailDialog(window))
                return;
            platform::ui::DoEvents();
            request.start = PrintStart::PdfMail;
            request.pdfFile = document + QStringLiteral(".PDF");
            request.pdfFolder = gPDFPath;
            request.mailTo = gSendMail.MailTo;
            request.mailSubject = gSendMail.Subject;
            request.mailBody = gSendMail.Body;
            break;
        }
        default:
            // An output other than 0, 1 or 2 ends the run without a message.
            return;
        }

        const std::shared_ptr<ado::Recordset> rs = m_setup.rows ? m_setup.rows() : nullptr;
        request.declarePage = [this, &e] { declareHead(e); };
        // Every queue row as often as its count says, each copy with the row's progress text.
        int copy = 0;
        // Each call delivers one copy or moves on to a row that still has one. With counts 2, 0
        // and 1 the calls give row 1, row 1, row 3 and then false. copy must be reset before
        // MoveNext, or the next row would start with the copies of the last one.
        const auto next = [&]() -> bool {
            while (!rs->Eof()) {
                const qint32 anzahl =
                    m_setup.countColumn.isEmpty() ? 1 : rs->Fields(m_setup.countColumn).Value().toInt();
                if (copy < anzahl) {
                    ++copy;
                    declareEntries(e, list);
                    // Progress counts rows and not copies, so all copies of a row show the same
                    // figure: row 3 of 8 is 37.5, shown as 38.
                    const long position = rs->AbsolutePosition();
                    const long count = rs->RecordCount();
                    e.setProgressText(QStringLiteral("Datensatz %1 von %2 wird gedruckt. Bitte haben Sie einen Moment "
                                                     "Geduld.")
                                          .arg(position)
                                          .arg(count),
                                      roundHalfEven(double(position) * 100 / double(count)));
                    return true;
                }
                copy = 0;
                rs->MoveNext();
            }
            return false;
        };
        if (list)
            request.nextLine = next;
        else
            request.nextLabel = next;
        // The callback dereferences rs, so this test has to stand before RunPrintJob, which
        // receives the callback.
        if (!rs)
            throw platform::Error(91, Source, QStringLiteral("Der Druckauftrag ist nicht geöffnet."));
        RunPrintJob(e, request);
    } catch (const platform::Error &err) {
        mdlDezuzorurodu50::ShowError(err, m_setup.formName + QStringLiteral(".PrintResult"));
    }
}
