/*
 * Writes the publisher receipt and the publisher closing to a DirectJob from top to bottom, so the
 * order of the calls is the order on paper. Both entry points fetch their content object from the
 * printer once, hold it by shared pointer for the whole run and begin with the same heading.
 * Figures come ready from that object, except the closing's two "Gesamtsumme" rows, which are
 * added up here. No state is kept between calls.
 */
#include "VerlagText.h"

#include "CPrinter.h"
#include "DirectJob.h"
#include "content/CGsV.h"
#include "content/CSteuer.h"
#include "content/CVerlagArtikel.h"
#include "content/CVerlagKassenAbschluss.h"
#include "content/Kassenbon.h"

#include <Error.h>
#include <GermanFormat.h>

#include <limits>

namespace VyxOposDllExt::Internal {

namespace {

QString amount(Currency value)
{
    return GermanFormat::Format(value, u"0.00");
}

// The publisher heading: telephone and fax with their words put before them, the title as
// it stands.
template<class Content>
void heading(DirectJob &job, const Content &c)
{
    // Without a number the job gets an empty text and not a bare "Tel. " or "Fax. ".
    job.CompanyHeading(c.Firma1(), c.Firma2(), c.Strasse(), c.PLZ(), c.Ort(),
                       c.Telefon().isEmpty() ? QString() : QStringLiteral("Tel. ") + c.Telefon(),
                       c.Telefax().isEmpty() ? QString() : QStringLiteral("Fax. ") + c.Telefax());
    // The blank line belongs to the title: without a title neither is printed, and the next block
    // follows the company heading directly.
    if (!c.Title().isEmpty()) {
        job.PrintCentered(c.Title(), true, true);
        job.BlankLine();
    }
}

// The order-data rows of a publisher line, by its AbfrageOption.
QStringList orderRows(const CVerlagArtikel &a)
{
    const QString plzOrt = a.OptPLZ() + QLatin1Char(' ') + a.OptOrt();
    // The option fixes the rows and their order. The texts are returned as they stand, so an empty
    // order field still gives a row: option 5 with just its first text set yields that text and an
    // empty row.
    switch (a.AbfrageOption()) {
    case 1:
        // The blanks after the colon pad the shorter caption, so that the values start at the same
        // character: both captions here are 12 characters long, and those of option 3 are both 13.
        return {QStringLiteral("Kunden-Nr:  ") + a.OptKundenNr(), QStringLiteral("Auftrag-Nr: ") + a.OptAuftragNr()};
    case 2:
        return {QStringLiteral("Auftrag-Nr: ") + a.OptAuftragNr()};
    case 3:
        return {QStringLiteral("Kunden-Nr:   ") + a.OptKundenNr(), QStringLiteral("Rechnung-Nr: ") + a.OptRechnungNr()};
    case 4:
        return {QStringLiteral("VK Datum:  ") + a.OptDatum()};
    case 5:
        return {a.OptText1(), a.OptText2()};
    case 6:
        return {QStringLiteral("Datum: ") + a.OptDatum(), QStringLiteral("Zeit:  ") + a.OptZeit()};
    case 7:
        return {a.OptName(), a.OptVorname(), a.OptStrasse(), plzOrt};
    case 8:
        return {QStringLiteral("GS-Nr: ") + a.OptText1()};
    case 9:
        return {QStringLiteral("Kunden-Nr: ") + a.OptKundenNr(), a.OptName(), a.OptVorname()};
    case 10:
        return {a.OptText1(), a.OptText2(), a.OptDatum()};
    case 11:
        return {a.OptText1(), a.OptText2(), a.OptText3(), a.OptDatum()};
    case 12:
        return {a.OptText1(), a.OptName(), a.OptVorname(), a.OptStrasse(), plzOrt};
    case 13:
        return {a.OptText1(), a.OptText2(), a.OptText3(), a.OptText4()};
    default:
        // An option outside 1 to 13 adds no rows beneath the article.
        return {};
    }
}

// A sum of counts, which must stay a 32-bit number as the counts are.
qint32 addCounts(qint32 a, qint32 b)
{
    // Widening before the addition keeps the sum exact: 2147483647 and 1 give 2147483648, which is
    // above the limit and throws, where adding in 32 bits would be undefined behaviour.
    const qint64 sum = qint64(a) + b;
    if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min())
        throw platform::Error(6, QStringLiteral("VyxOposDllExt"), QStringLiteral("Überlauf"));
    return qint32(sum);
}

} // namespace

void VerlagText::WriteKassenBon(DirectJob &job, CPrinter &printer)
{
    const std::shared_ptr<Kassenbon> bon = printer.Kassenbon();
    heading(job, *bon);

    job.PrintLabelValue13(QStringLiteral("Beleg-Nr"), bon->BelegNr());
    job.PrintLabelValue13(QStringLiteral("Datum"), bon->Datum());
    job.PrintLabelValue13(QStringLiteral("Bearbeiter"), bon->PersonalName());
    job.PrintSteuerNummer(QStringLiteral("Steuer-Nr"), QStringLiteral("USt-IdNr"), bon->UstID());
    job.BlankLine();

    job.PrintPosLine(QStringLiteral("Anz"), QStringLiteral("Artikel"), QStringLiteral("Ust"), QStringLiteral("Ges"),
                     true, true);
    for (qint32 i = 1; i <= bon->VerlagArtikelCount(); ++i) {
        const std::shared_ptr<CVerlagArtikel> line = bon->VerlagArtikelItem(i);
        job.PrintPosLine(QString::number(line->Anzahl()), line->Artikelname(),
                         GermanFormat::Format(line->SteuerSatz(), u"0.0"), amount(line->GesamtPreisBrutto()), false,
                         false);
        // Fills the article column alone, so that discount and order rows stand beneath the
        // article name while the count, tax and price columns stay empty.
        const auto textRow = [&](const QString &text) { job.PrintPosLine(QString(), text, QString(), QString(), false, false); };
        if (line->Rabatt() > Currency()) {
            textRow(QStringLiteral("Rabatt: ") + GermanFormat::Format(line->Rabatt(), u"0.0") + QLatin1Char('%'));
            textRow(QStringLiteral("Originalpreis: ") + amount(line->OriginalPreis()));
        }
        for (const QString &row : orderRows(*line))
            textRow(row);
    }
    job.PrintAmountLine(QString(), QString(), false, true);

    // The payment type also decides the form of the total. It is compared in upper case, so
    // "Einlage" and "EINLAGE" both count as a deposit. A deposit or withdrawal prints one amount
    // under its own caption, without the rows for the amount given and the change.
    const QString zahlArt = bon->ZahlArt();
    if (zahlArt.toUpper() == QLatin1String("EINLAGE")) {
        job.PrintTotalLine(QStringLiteral("Einlage"), amount(bon->GesamtBrutto()), true, true);
    } else if (zahlArt.toUpper() == QLatin1String("ENTNAHME")) {
        job.PrintTotalLine(QStringLiteral("Entnahme"), amount(bon->GesamtBrutto()), true, true);
    } else {
        job.PrintTotalLine(QStringLiteral("Total"), amount(bon->GesamtBrutto()), true, true);
        // The payment type serves as caption in its own spelling. The amount given and the change
        // are taken from the receipt and not worked out from the total.
        job.PrintTotalLine(zahlArt, amount(bon->Gegeben()), false, false);
        job.PrintTotalLine(QStringLiteral("Rückgeld"), amount(bon->RueckGeld()), false, false);
    }
    job.BlankLine();

    if (bon->SteuerSatzCount() > 0) {
        job.PrintColumns8_7(QStringLiteral("Enthaltene Ust"), QString(), QString(), true, true);
        for (qint32 i = 1; i <= bon->SteuerSatzCount(); ++i) {
            const std::shared_ptr<CSteuer> steuer = bon->SteuerSatzItem(i);
            job.PrintColumns8_7(steuer->SteuerText(), amount(steuer->GesamtNetto()), amount(steuer->GesamtSteuer()),
                                false, false);
        }
        job.BlankLine();
    }

    if (!bon->InfoText().isEmpty()) {
        job.WriteText(bon->InfoText());
        job.BlankLine();
    }
    // The test trims but the output does not: a text of blanks is left out, while the leading
    // blanks of a real text reach the job.
    if (!printer.SchlussText1().trimmed().isEmpty())
        job.PrintCentered(printer.SchlussText1(), false, false);
    if (!printer.SchlussText2().trimmed().isEmpty())
        job.PrintCentered(printer.SchlussText2(), false, false);
}

void VerlagText::WriteKassenAbschluss(DirectJob &job, CPrinter &printer)
{
    const std::shared_ptr<CVerlagKassenAbschluss> z = printer.VerlagKassenAbschluss();
    heading(job, *z);

    job.PrintLabelValue13(QStringLiteral("Abschluss-Nr"), z->AbschlussNr());
    job.PrintLabelValue13(QStringLiteral("Kassenstart"), z->StartDatum());
    job.PrintLabelValue13(QStringLiteral("Kassenende"), z->EndDatum());
    job.PrintLabelValue13(QStringLiteral("Kassenname"), z->Maschine());
    job.PrintLabelValue13(QStringLiteral("Bearbeiter"), z->PersonalName());
    job.PrintSteuerNummer(QStringLiteral("Steuer-Nr"), QStringLiteral("USt-IdNr"), z->UstID());
    job.BlankLine();

    const auto row = [&](const QString &caption, const QString &count, const QString &sum, bool bold,
                         bool underline) { job.PrintColumns5_10(caption, count, sum, bold, underline); };
    row(QStringLiteral("Geschäftsvorfälle"), QStringLiteral("Anz"), QStringLiteral("Brutto"), true, true);
    qint32 count = 0;
    Currency sum;
    const qint32 lines = z->GsVCount();
    for (qint32 i = 1; i <= lines; ++i) {
        const std::shared_ptr<CGsV> gsv = z->GsVItem(i);
        // The underline sits on the last business line only and so separates the lines from their
        // sum. With no business lines there is no underline, and the sum row shows zero.
        row(gsv->Bezeichnung(), QString::number(gsv->Anzahl()), amount(gsv->Summe()), false, i == lines);
        // The totals run along with the printing: 3 cases of 10.00 in all and 2 of 5.50 in all end
        // as 5 and 15.50. An overflow leaves this method by exception after earlier rows have gone
        // to the job.
        count = addCounts(count, gsv->Anzahl());
        sum += gsv->Summe();
    }
    row(QStringLiteral("Gesamtsumme"), QString::number(count), amount(sum), true, false);
    job.BlankLine();

    row(QStringLiteral("BAR"), QString::number(z->BARAnzahl()), amount(z->BARBrutto()), false, false);
    row(QStringLiteral("Karte"), QString::number(z->KarteAnzahl()), amount(z->KarteBrutto()), false, true);
    row(QStringLiteral("Gesamtsumme"), QString::number(addCounts(z->BARAnzahl(), z->KarteAnzahl())),
        amount(z->BARBrutto() + z->KarteBrutto()), true, false);
    job.BlankLine();

    // These two captions come from the content object, unlike the fixed ones around them.
    row(z->EinlageTitle(), QString::number(z->EinlageAnzahl()), amount(z->Einlagen()), false, false);
    row(z->EntnahmeTitle(), QString::number(z->EntnahmeAnzahl()), amount(z->Entnahmen()), false, false);
    job.BlankLine();

    row(QStringLiteral("Soll Bestand"), QString(), amount(z->SollBestand()), true, false);
    // Counted cash, difference and signature rows need Abschluss(); without it the text ends after
    // the expected cash.
    if (z->Abschluss()) {
        row(QStringLiteral("Kassenbestand"), QString(), amount(z->Gezaehlt()), true, false);
        row(QStringLiteral("Differenz"), QString(), amount(z->Differenz()), true, false);
        // Being nested in the closing branch, the Statistik flag alone prints nothing.
        if (z->Statistik()) {
            job.BlankLine();
            row(QStringLiteral("Statistik"), QStringLiteral("Anz"), QStringLiteral("Brutto"), true, true);
            row(QStringLiteral("Kassenöffnungen"), QString::number(z->KassenOeffnungen()), QString(), false, false);
            row(QStringLiteral("Durchschn. Kunden"), QString::number(z->KundenAnzahl()), amount(z->KundenBrutto()),
                false, false);
            row(QStringLiteral("Storno's"), QString::number(z->StornoAnzahl()), amount(z->Stornos()), false, false);
        }
        job.BlankLine();
        job.BlankLine();
        row(QStringLiteral("geprüft:"), QString(), QString(), false, false);
        row(QStringLiteral("Unterschrift:"), QString(), QString(), false, false);
    }
    job.BlankLine();
}

} // namespace VyxOposDllExt::Internal
