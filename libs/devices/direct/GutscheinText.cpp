/*
 * Prints the voucher of CPrinter from the company heading down to the bar code, using the routines
 * of DirectJob for the text and raw printer codes for the bar code. It has to run inside
 * DirectJob::Run, which opens the port and cuts the paper.
 */
#include "GutscheinText.h"

#include "CPrinter.h"
#include "DirectJob.h"
#include "content/CGutschein.h"
#include "mdlGlobal.h"

#include <Error.h>
#include <GermanFormat.h>

namespace VyxOposDllExt::Internal {

void GutscheinText::Write(DirectJob &job, CPrinter &printer)
{
    const std::shared_ptr<CGutschein> g = printer.Gutschein();

    job.CompanyHeading(g->Firma1(), g->Firma2(), g->Strasse(), g->PLZ(), g->Ort(), g->Telefon(), g->Telefax());

    // The readable number loses its "WGS" in any case, "wgs1001" becoming "1001"; the bar code
    // below keeps the number unchanged.
    job.PrintLabelValue13(QStringLiteral("Gutschein-Nr"), g->GutscheinNr().toUpper().remove(QStringLiteral("WGS")));
    job.PrintLabelValue13(QStringLiteral("Datum"), g->Datum());
    job.PrintLabelValue13(QStringLiteral("Bearbeiter"), g->PersonalName());
    job.PrintSteuerNummer(QStringLiteral("Steuer-Nr"), QStringLiteral("USt-IdNr"), g->UstID());
    job.BlankLine();

    job.PrintCentered(g->Bezeichnung(), true, true);
    job.BlankLine();
    // The German currency form, "1.234,50 €"; the line routine drops the euro sign.
    job.PrintCentered(GermanFormat::Format(g->Betrag(), u"Currency"), true, true);
    job.BlankLine();
    job.PrintStyledText(g->LangText(), false, false);
    job.BlankLine();

    job.WriteLine(printer.Cmd_BarCodeHeight());
    const QString number = g->GutscheinNr();
    // The length goes into one byte: 256 would become 0 there, so a longer number ends the job
    // instead.
    if (number.size() > 255)
        throw platform::Error(5, QStringLiteral("VyxOposDllExt"),
                              QStringLiteral("Die Gutscheinnummer ist länger als 255 Zeichen."));
    // Code, length byte and number form one line; a number of 12 characters is preceded by the
    // byte 12.
    job.WriteLine(printer.Cmd_PrintBarCode() + char(quint8(number.size())) + mdlGlobal::DeviceBytes(number));
}

} // namespace VyxOposDllExt::Internal
