/*
 * Prints the Austrian RKSV parts: the section within a sales receipt and the four special receipts
 * for start, month, year and end. The special receipts share writeHead and then differ in what
 * follows: month and year add a counter and the code, start adds the code and the signature unit's
 * data, and end has all of these. Every code goes through WriteCode, which prefers the printer's
 * QR code and falls back to text.
 */
#include "RksvText.h"

#include "CApplication.h"
#include "CPrinter.h"
#include "DirectJob.h"
#include "content/EndBeleg.h"
#include "content/JahresBeleg.h"
#include "content/Kassenbon.h"
#include "content/MonatsBeleg.h"
#include "content/StartBeleg.h"

#include <Error.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRksvText, "vyx.devices.direct.rksv")

namespace VyxOposDllExt::Internal {

namespace {

// The head and the data lines of a special receipt, up to its code.
void writeHead(DirectJob &job, const RksvBeleg &beleg, const QString &title)
{
    // A special receipt carries no telephone: the country takes its place beneath the town,
    // where the template prints it.
    job.CompanyHeading(beleg.Firma1(), beleg.Firma2(), beleg.Strasse(), beleg.PLZ(), beleg.Ort(), beleg.Land(),
                       QString());
    job.PrintCentered(title, true, true);
    job.BlankLine();
    job.PrintLabelValue16(QStringLiteral("Beleg-Nr."), beleg.BelegNr());
    job.PrintLabelValue16(QStringLiteral("Kassen-ID"), beleg.KassenID());
    job.PrintLabelValue16(QStringLiteral("Datum"), beleg.UTCDatum());
    job.PrintLabelValue16(QStringLiteral("Betrag"), beleg.Betrag());
}

// The head ends without a blank line, so the counter joins its rows directly and the gap comes
// only before the code.
void writeCounterAndCode(DirectJob &job, CPrinter &printer, const RksvBeleg &beleg, const QString &counter)
{
    job.PrintLabelValue16(QStringLiteral("Umsatzzähler"), counter);
    job.BlankLine();
    RksvText::WriteCode(job, printer, beleg.QRCode());
}

// The signature unit's data of the start and end receipts, centred as on the template.
void writeUnit(DirectJob &job, const RksvSignaturBeleg &beleg)
{
    job.BlankLine();
    job.PrintCentered(beleg.AnbieterInfo(), false, false);
    job.PrintCentered(QStringLiteral("Zertifikat ") + beleg.SerialNumber(), false, false);
    job.PrintCentered(QStringLiteral("Prüfwert AES-Schlüssel ") + beleg.CheckSumme(), false, false);
}

} // namespace

// An empty code prints nothing at all. Otherwise the code reaches the paper in one of two forms,
// and a failing QR code does not stop the rest of the receipt.
void RksvText::WriteCode(DirectJob &job, CPrinter &printer, const QString &code)
{
    if (code.isEmpty())
        return;
    QByteArray qrCode;
    try {
        // On an error qrCode stays empty, so a printer that throws and one that returns no data
        // both end in the text form below. Only platform::Error is caught here.
        qrCode = printer.Cmd_PrintQRCode(code.toUtf8());
    } catch (const platform::Error &e) {
        // A model whose QR code cannot be read still gives the receipt its code, as text.
        qCWarning(lcRksvText) << "QR code of the printer model not usable, printed as text:" << e.what();
    }
    if (!qrCode.isEmpty()) {
        job.WriteLine(qrCode);
        return;
    }
    // The step must be above zero or the loop would never end. Without a known line width the
    // whole code becomes one piece, and its size cannot be 0 after the check at the top. With a
    // width of 42, a code of 100 characters gives pieces of 42, 42 and 16.
    const qsizetype w = job.W() > 0 ? job.W() : code.size();
    for (qsizetype from = 0; from < code.size(); from += w)
        job.WriteText(code.mid(from, w));
}

void RksvText::WriteKassenbon(DirectJob &job, CPrinter &printer, const Kassenbon &bon)
{
    CApplication *application = printer.application();
    // Register ID and receipt number are tied to RKSV mode, whereas the note further down prints
    // whenever it has text, even with the mode off or no application object.
    if (application && application->RSVK_Active()) {
        job.PrintLabelValue16(QStringLiteral("Kassen-ID"), bon.RSVK_KassenID());
        job.PrintLabelValue16(QStringLiteral("RKSV-Beleg-Nr."), bon.RSVK_BelegNr());
        job.BlankLine();
        if (!bon.RSVK_QRCode().isEmpty()) {
            WriteCode(job, printer, bon.RSVK_QRCode());
            job.BlankLine();
        }
    }
    if (!bon.RSVK_Hinweis().isEmpty()) {
        job.WriteText(bon.RSVK_Hinweis());
        job.BlankLine();
    }
}

// The start receipt has no counter row, so it sets the blank line and the code itself instead of
// calling writeCounterAndCode.
void RksvText::WriteStartBeleg(DirectJob &job, CPrinter &printer)
{
    const std::shared_ptr<StartBeleg> beleg = printer.StartBeleg();
    writeHead(job, *beleg, QStringLiteral("STARTBELEG"));
    job.BlankLine();
    WriteCode(job, printer, beleg->QRCode());
    writeUnit(job, *beleg);
}

void RksvText::WriteMonatsBeleg(DirectJob &job, CPrinter &printer)
{
    const std::shared_ptr<MonatsBeleg> beleg = printer.MonatsBeleg();
    writeHead(job, *beleg, QStringLiteral("MONATSBELEG"));
    writeCounterAndCode(job, printer, *beleg, beleg->UmsatzZaehler());
}

void RksvText::WriteJahresBeleg(DirectJob &job, CPrinter &printer)
{
    const std::shared_ptr<JahresBeleg> beleg = printer.JahresBeleg();
    writeHead(job, *beleg, QStringLiteral("JAHRESBELEG"));
    writeCounterAndCode(job, printer, *beleg, beleg->UmsatzZaehler());
}

void RksvText::WriteEndBeleg(DirectJob &job, CPrinter &printer)
{
    const std::shared_ptr<EndBeleg> beleg = printer.EndBeleg();
    writeHead(job, *beleg, QStringLiteral("SCHLUSSBELEG"));
    // The end receipt supplies its counter through Umsatz, where the month and year receipts use
    // UmsatzZaehler; the printed caption is the same.
    writeCounterAndCode(job, printer, *beleg, beleg->Umsatz());
    writeUnit(job, *beleg);
}

} // namespace VyxOposDllExt::Internal
