/*
 * Supplies the receipt template with variables and fields, as samples for the designer and as real
 * lines for the print. The variables come first; after that a helper sets "ZeilenDef" and the
 * fields of one kind of line, and the job prints that line before the next helper runs. On paper
 * the order is totals, articles, tax rates, closing texts and, in TSE mode, the signature data.
 * The receipt is not held over the run but asked from the printer at each use.
 */
#include "KassenbonTemplate.h"

#include "CApplication.h"
#include "CPrinter.h"
#include "TemplatePrintJob.h"
#include "TemplateValues_p.h"
#include "direct/KassenbonText.h"
#include "content/CArtikel.h"
#include "content/CSteuer.h"
#include "content/Kassenbon.h"

namespace VyxOposDllExt::Internal {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A printer without an application counts as not being in the mode, so callers need no check of
// their own; tseMode does the same.
bool rksvMode(const CPrinter &printer)
{
    return printer.application() && printer.application()->RSVK_Active();
}

bool tseMode(const CPrinter &printer)
{
    return printer.application() && printer.application()->TSE_Active();
}

void zeilenDef(print::ReportEngine &engine, const char *kind)
{
    FieldText(engine, QStringLiteral("ZeilenDef"), QString::fromLatin1(kind));
}

void declareTotals(print::ReportEngine &e, CPrinter &printer)
{
    zeilenDef(e, "0");
    FieldAmount(e, QStringLiteral("Brutto"), AmountText(printer.Kassenbon()->GesamtBrutto()));
    FieldAmount(e, QStringLiteral("Netto"), AmountText(printer.Kassenbon()->GesamtNetto()));
    FieldAmount(e, QStringLiteral("Ust"), AmountText(printer.Kassenbon()->GesamtSteuer()));
    FieldAmount(e, QStringLiteral("Gegeben"), AmountText(printer.Kassenbon()->Gegeben()));
    FieldAmount(e, QStringLiteral("Rueckgeld"), AmountText(printer.Kassenbon()->RueckGeld()));
    FieldText(e, QStringLiteral("Zahlart"), printer.Kassenbon()->ZahlArt());
}

// The closing texts: joined by one blank for the designer, by a line break on paper.
void declareClosing(print::ReportEngine &e, CPrinter &printer, const QString &separator)
{
    zeilenDef(e, "3");
    // The separator stands between the two texts whether or not both are filled.
    FieldText(e, QStringLiteral("Schlusstext"), printer.SchlussText1() + separator + printer.SchlussText2());
    FieldText(e, QStringLiteral("Infotext"), printer.Kassenbon()->InfoText());
}

void declareTse(print::ReportEngine &e, CPrinter &printer)
{
    zeilenDef(e, "4");
    FieldText(e, QStringLiteral("TSE.SerialNumber"), printer.Kassenbon()->TSE_SerialNumber());
    FieldText(e, QStringLiteral("TSE.Signatur"), printer.Kassenbon()->TSE_Signatur());
    FieldText(e, QStringLiteral("TSE.ClientID"), printer.Kassenbon()->TSE_ClientID());
    FieldText(e, QStringLiteral("TSE.TimeFormat"), printer.Kassenbon()->TSE_TimeFormat());
    FieldText(e, QStringLiteral("TSE.HashAlgorithmus"), printer.Kassenbon()->TSE_HashAlgorithmus());
    FieldText(e, QStringLiteral("TSE.PublicKey"), printer.Kassenbon()->TSE_PublicKey());
    FieldText(e, QStringLiteral("TSE.StartDateTime"), printer.Kassenbon()->TSE_StartDateTime());
    FieldText(e, QStringLiteral("TSE.StopDateTime"), printer.Kassenbon()->TSE_StopDateTime());
    FieldText(e, QStringLiteral("TSE.TransactionNumber"), WholeText(printer.Kassenbon()->TSE_TransactionNumber()));
    FieldText(e, QStringLiteral("TSE.SignaturCount"), WholeText(printer.Kassenbon()->TSE_SignaturCount()));
}

void declareArtikel(print::ReportEngine &e, const CArtikel &a, const QString &bezeichnung,
                    const std::optional<QString> &gewicht = std::nullopt)
{
    zeilenDef(e, "1");
    FieldText(e, QStringLiteral("Artikeldaten.EAN"), a.EAN());
    FieldText(e, QStringLiteral("Artikeldaten.WarenGruppe"), a.WarenGruppe());
    FieldText(e, QStringLiteral("Artikeldaten.Bezeichnung"), bezeichnung);
    FieldText(e, QStringLiteral("Artikeldaten.Zusatz1"), a.Zusatz1());
    FieldText(e, QStringLiteral("Artikeldaten.Zusatz2"), a.Zusatz2());
    FieldText(e, QStringLiteral("Artikeldaten.Zusatz3"), a.Zusatz3());
    FieldText(e, QStringLiteral("Artikeldaten.Langtext"), a.LangText());
    // A weight text takes the place of the article's count when one is given; the designer's
    // sample gives none and so shows the count.
    FieldText(e, QStringLiteral("Artikeldaten.Menge"), gewicht.value_or(NumberText(a.Anzahl())));
    FieldText(e, QStringLiteral("Artikeldaten.Einheit"), a.Einheit());
    FieldText(e, QStringLiteral("Artikeldaten.Steuersatz"), OneDecimal(a.SteuerSatz()) + QLatin1Char('%'));
    FieldAmount(e, QStringLiteral("Artikeldaten.EinzelPreis"), AmountText(a.EinzelPreis()));
    FieldAmount(e, QStringLiteral("Artikeldaten.EinzelPreisBrutto"), AmountText(a.EinzelPreisBrutto()));
    FieldAmount(e, QStringLiteral("Artikeldaten.GesamtPreis"), AmountText(a.GesamtPreis()));
    FieldAmount(e, QStringLiteral("Artikeldaten.GesamtPreisBrutto"), AmountText(a.GesamtPreisBrutto()));
    FieldText(e, QStringLiteral("Artikeldaten.Rabatt"), OneDecimal(a.Rabatt()) + QLatin1Char('%'));
    FieldAmount(e, QStringLiteral("Artikeldaten.Originalpreis"), AmountText(a.OriginalPreis()));
}

// Takes finished texts and not a CSteuer, so that the designer can declare the same fields without
// a tax object.
void declareSteuer(print::ReportEngine &e, const QString &satz, const QString &brutto, const QString &netto,
                   const QString &ust)
{
    zeilenDef(e, "2");
    FieldText(e, QStringLiteral("Steuerdaten.Steuersatz"), satz);
    FieldAmount(e, QStringLiteral("Steuerdaten.GesamtBrutto"), brutto);
    FieldAmount(e, QStringLiteral("Steuerdaten.GesamtNetto"), netto);
    FieldAmount(e, QStringLiteral("Steuerdaten.GesamtUst"), ust);
}

// The article's description on paper: the name, then on lines of their own the unit price as
// the direct receipt shows it (MengeUndEinzelPreis), the additional texts whose flags are on,
// and the serial number whatever the flags.
QString description(const CPrinter &printer, const CArtikel &a, const ZeilenMenge &menge)
{
    // With the name "Tee", the unit price "2,00", only the second flag on and the serial number
    // "A1", the result is "Tee", "Einzelpreis 2,00", the second additional text and "Serien-Nr.
    // A1", each on its own line.
    QString text = a.Artikelname();
    if (!menge.einzelPreis.isEmpty())
        text += CrLf + QStringLiteral("Einzelpreis ") + menge.einzelPreis;
    // Flags and texts are paired by position. The flags rule this description only: declareArtikel
    // also declares the additional texts as fields of their own, whatever the flags say.
    const bool flags[3] = {printer.PrintZusatz1(), printer.PrintZusatz2(), printer.PrintZusatz3()};
    const QString zusatz[3] = {a.Zusatz1(), a.Zusatz2(), a.Zusatz3()};
    for (int i = 0; i < 3; ++i) {
        // A text of blanks alone counts as none, so it leaves no empty line in the description.
        if (flags[i] && !zusatz[i].trimmed().isEmpty())
            text += CrLf + zusatz[i].trimmed();
    }
    if (!a.SerienNummer().trimmed().isEmpty())
        text += CrLf + QStringLiteral("Serien-Nr. ") + a.SerienNummer().trimmed();
    return text;
}

} // namespace

void DeclareKassenbonVariables(print::ReportEngine &e, CPrinter &printer)
{
    const auto bon = [&printer] { return printer.Kassenbon(); };
    DeclareFirmenKopf(e, *bon());
    // Outside RKSV mode the RKSV names are not declared at all, not even with empty values.
    if (rksvMode(printer))
        DeclareText(e, QStringLiteral("Firmendaten.RSVK_KassenID"), bon()->RSVK_KassenID());
    DeclareText(e, QStringLiteral("Kundendaten.KundenNr"), WholeText(bon()->KD_Nummer()));
    DeclareText(e, QStringLiteral("Kundendaten.Anrede"), bon()->KD_Anrede());
    DeclareText(e, QStringLiteral("Kundendaten.Name"), bon()->KD_Name());
    DeclareText(e, QStringLiteral("Kundendaten.Firma"), bon()->KD_Firma());
    DeclareText(e, QStringLiteral("Kundendaten.Strasse"), bon()->KD_Strasse());
    DeclareText(e, QStringLiteral("Kundendaten.PLZ"), bon()->KD_PLZ());
    DeclareText(e, QStringLiteral("Kundendaten.Ort"), bon()->KD_Ort());
    DeclareText(e, QStringLiteral("BelegNr"), bon()->BelegNr());
    DeclareText(e, QStringLiteral("BelegTitle"), bon()->Title());
    DeclareText(e, QStringLiteral("Datum"), bon()->Datum());
    DeclareText(e, QStringLiteral("Mitarbeiter"), bon()->PersonalName());
    DeclareText(e, QStringLiteral("Station"), bon()->Station());
    if (rksvMode(printer)) {
        DeclareText(e, QStringLiteral("RSVK_BelegNr"), bon()->RSVK_BelegNr());
        DeclareText(e, QStringLiteral("RSVK_Hinweis"), bon()->RSVK_Hinweis());
        // A receipt without a QR picture gets the application's default one. The application can
        // be used here without a check, because rksvMode is true only when there is one.
        const QImage own = bon()->RSVK_QRCodePicture();
        DeclarePictureOrFail(e, QStringLiteral("RSVK_QRCodePicture"),
                             own.isNull() ? printer.application()->RSVK_DefaultQRCodePicture() : own);
    }
}

void DeclareKassenbonFieldSamples(print::ReportEngine &e, CPrinter &printer)
{
    // Nothing is printed here. The kinds are declared as 0, 3, 4 (in TSE mode only), 1 and 2,
    // which differs from the order on paper. Totals, closing texts and signature data are the
    // receipt's own; only the tax line is made up.
    declareTotals(e, printer);
    declareClosing(e, printer, QStringLiteral(" "));
    if (tseMode(printer))
        declareTse(e, printer);
    // Articles are counted from 1. The first one serves as the sample, under its bare name without
    // the added lines that the print builds.
    const std::shared_ptr<CArtikel> first = printer.Kassenbon()->ArtikelItem(1);
    declareArtikel(e, *first, first->Artikelname());
    declareSteuer(e, OneDecimal(19.0) + QStringLiteral("% auf"), QStringLiteral("0"), QStringLiteral("0"),
                  QStringLiteral("0"));
}

bool PrintKassenbonPart(TemplatePrintJob &job, CPrinter &printer)
{
    print::ReportEngine &e = job.engine();
    DeclareKassenbonVariables(e, printer);
    if (!job.printPage())
        return false;

    // The totals are the first line, ahead of the articles, so they come from the receipt itself
    // and not from a sum over the lines printed below.
    declareTotals(e, printer);
    if (!job.printLine())
        return false;
    const qint32 artikelCount = printer.Kassenbon()->ArtikelCount();
    for (qint32 i = 1; i <= artikelCount; ++i) {
        const std::shared_ptr<CArtikel> artikel = printer.Kassenbon()->ArtikelItem(i);
        // One result serves both places: its unit price goes into the description and its weight
        // into the quantity field, so the two cannot disagree.
        const ZeilenMenge menge = MengeUndEinzelPreis(printer, *artikel);
        declareArtikel(e, *artikel, description(printer, *artikel, menge), menge.gewicht);
        if (!job.printLine())
            return false;
    }
    const qint32 steuerCount = printer.Kassenbon()->SteuerSatzCount();
    // A receipt without tax rates prints no line of kind 2 and goes straight on to the closing
    // texts.
    for (qint32 i = 1; i <= steuerCount; ++i) {
        const std::shared_ptr<CSteuer> steuer = printer.Kassenbon()->SteuerSatzItem(i);
        declareSteuer(e, steuer->SteuerText(), AmountText(steuer->GesamtBrutto()), AmountText(steuer->GesamtNetto()),
                      AmountText(steuer->GesamtSteuer()));
        if (!job.printLine())
            return false;
    }
    // The line break puts the second closing text beneath the first. This line goes out even when
    // the closing texts and the note are empty.
    declareClosing(e, printer, CrLf);
    if (!job.printLine())
        return false;
    // The signature data is the last line. Its absence is no failure: outside TSE mode the run
    // ends with true after the closing texts.
    if (tseMode(printer)) {
        declareTse(e, printer);
        if (!job.printLine())
            return false;
    }
    return true;
}

} // namespace VyxOposDllExt::Internal
