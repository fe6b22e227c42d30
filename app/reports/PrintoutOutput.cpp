/*
 * Takes a printout request through one engine job and declares the company block that heads it.
 * The request's catalogue runs first, then the output kind decides how the job starts, and only a
 * job that started well gets its page part and table lines. Mail settings travel through the
 * shared gSendMail, which is filled before the dialog and read again for the PDF export. A
 * platform::Error from any of these steps ends up in one handler, which reports it under the
 * request's name.
 */
#include "PrintoutOutput.h"

#include "common/Globals.h"
#include "frmSendMail.h"
#include "output/PrintJobProcedure.h"
#include "common/ErrorReport.h"

#include <Error.h>
#include <PrintConstants.h>
#include <PrintJobHelpers.h>
#include <ReportEngine.h>

#include <QCoreApplication>

using namespace print::Constants;

namespace CompanyBlock {

const std::array<const char *, Size> Names = {
    "Firmendaten.Firmenname1", "Firmendaten.Firmenname2", "Firmendaten.Strasse", "Firmendaten.PLZ",
    "Firmendaten.Ort",         "Firmendaten.Land",        "Firmendaten.Telefon", "Firmendaten.Telefax",
    "Firmendaten.Internet",    "Firmendaten.EMail",       "Firmendaten.Bank",    "Firmendaten.BLZ",
    "Firmendaten.Konto",       "Firmendaten.IBAN",        "Firmendaten.BIC",     "Firmendaten.UstID",
};

// Matched to Names by position alone: entry 6, "Tel. ", belongs to Firmendaten.Telefon. A change
// of order in one array needs the same change in the other.
const std::array<const char *, Size> Labels = {
    "", "", "", "", "", "", "Tel. ", "Fax. ", "", "", "Bankverbindung: ", "BLZ ", "Konto ", "IBAN ", "BIC ", "",
};

// The index is not checked and must lie in 0 to 15. Index 13 with "DE02 1000" gives "IBAN DE02
// 1000" with both blanks turned into no-break spaces, while index 10 (Bank) keeps its ordinary
// blanks.
QString Labelled(int index, const QString &value)
{
    if (value.isEmpty())
        return value;
    const QString labelled = QString::fromUtf8(Labels[std::size_t(index)]) + value;
    constexpr int FirstBankNumber = 11; // BLZ, Konto, IBAN, BIC
    constexpr int LastBankNumber = 14;
    if (index < FirstBankNumber || index > LastBankNumber)
        return labelled;
    return QString(labelled).replace(QLatin1Char(' '), QChar(0x00A0));
}

} // namespace CompanyBlock

void DeclareCompanyBlock(print::ReportEngine &engine, const CompanyBlock::Values &values, bool withLabels,
                         CompanyBlock::Order order, const std::optional<QString> &kassenID)
{
    constexpr int Land = 5;
    const auto declare = [&](int i) {
        engine.declareVariable(QString::fromLatin1(CompanyBlock::Names[i]),
                               withLabels ? CompanyBlock::Labelled(i, values[i]) : values[i], TypeText);
    };
    for (int i = 0; i < CompanyBlock::Size; ++i) {
        // Land is left out at its own place because it was already declared after index 1. The
        // order is then 0, 1, 5, 2, 3, 4, 6 and so on, and each variable is still declared once.
        if (order == CompanyBlock::Order::LandAfterName2 && i == Land)
            continue;
        declare(i);
        if (order == CompanyBlock::Order::LandAfterName2 && i == 1)
            declare(Land);
    }
    if (kassenID)
        engine.declareVariable(QStringLiteral("Firmendaten.RSVK_KassenID"), *kassenID, TypeText);
}

namespace {

bool showMailDialog(const PrintoutRequest &request)
{
    // Cleared first, so that an OK left from an earlier mail does not count. A mailDialog of the
    // request must set bOK as well as answer true, since both are tested.
    gSendMail.bOK = false;
    gSendMail.Title = request.mailTitle;
    gSendMail.Subject = request.gridCaption;
    gSendMail.MailTo = request.presetRecipient;
    gSendMail.Body.clear();
    const bool sent = request.mailDialog ? request.mailDialog() : ShowSendMailDialog(request.window);
    return sent && gSendMail.bOK;
}

void run(print::ReportEngine &engine, const PrintoutRequest &request)
{
    if (!request.catalogue || !request.catalogue()) {
        ShowPrintVariablesFailure();
        return;
    }
    // This happens ahead of the mail dialog, so the records stand on the first one even when the
    // mail is then cancelled.
    if (request.moveFirstBeforeOutput && request.records)
        request.records->moveFirst();

    const QString &path = request.templatePath;
    // Two results are kept: status decides whether the job goes on, startStatus tells whether a
    // missing template was the cause. A cancelled output dialog must not be reported as a missing
    // template.
    int startStatus = Ok;
    int status = Ok;
    switch (request.outputKind) {
    case PrintoutKind::Print:
        // The output dialog decides; a machine without a printer still gets preview and PDF.
        startStatus =
            engine.startJobWithBox(ProjectList, path, ModePrinterOrPreview, BoxKindPercent, request.window, QString());
        status = engine.chooseOutput(request.window, QString::fromUtf8(PrintTexts::ChooseOutputPrompt));
        break;
    case PrintoutKind::Preview:
        status = startStatus =
            engine.startJobWithBox(ProjectList, path, ModePreview, BoxKindPercent, request.window, QString());
        break;
    case PrintoutKind::Mail:
        // A cancelled mail returns before a job is started, so there is nothing to abort.
        if (!showMailDialog(request))
            return;
        // The dialog goes from the screen before the export begins.
        QCoreApplication::processEvents();
        startStatus = engine.startJob(ProjectList, path, ModeExport);
        status = SetPdfExport(engine, {request.pdfBaseName + QStringLiteral(".PDF"), request.pdfFolder, true,
                                       gSendMail.MailTo, gSendMail.Subject, gSendMail.Body});
        break;
    default:
        return;
    }

    // Set up only here because the returns above leave without a started job.
    print::JobGuard guard(engine);
    if (status != Ok) {
        guard.abort();
        if (startStatus == TemplateMissing)
            ShowPrintTemplateMissing(path);
        return;
    }
    // Read while the job is open and needed again after the last table line.
    const int destination = engine.getJobOption(OptionDestination);

    DeclareCompanyBlock(engine, request.company, request.companyLabels);
    engine.declareVariable(QStringLiteral("Titel"), request.gridCaption, TypeText);
    engine.printPage();

    if (PrintoutRecords *records = request.records) {
        if (!request.moveFirstBeforeOutput)
            records->moveFirst();
        const long long count = records->count();
        bool first = true;
        // The callback moves on before each line except the first. With three records a fourth
        // call steps past the last one and answers false; with no records the first call already
        // does.
        const bool completed = PrintTableLines(engine, guard, [&] {
            if (!first)
                records->moveNext();
            first = false;
            if (records->atEnd())
                return false;
            records->defineFields(engine);
            const long long position = records->position();
            engine.setProgressText(QStringLiteral("Datensatz %1 von %2 wird gedruckt. Bitte haben Sie einen "
                                                  "Moment Geduld.")
                                       .arg(position)
                                       .arg(count),
                                   print::ProgressPercent(position, count));
            return true;
        });
        // The printing was broken off, so the normal end and the preview are passed over.
        if (!completed)
            return;
    }

    print::EndJobShowingPreview(engine, guard, destination, path, request.window);
}

} // namespace

void RunPrintoutOutput(print::ReportEngine &engine, const PrintoutRequest &request)
{
    try {
        run(engine, request);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, request.errorName);
    }
}
