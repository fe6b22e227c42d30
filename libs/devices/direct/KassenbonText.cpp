/*
 * Prints a sales receipt from top to bottom as text rows: heading, receipt data, customer, items,
 * payment, taxes, the RKSV section, closing texts and the TSE block. Write takes its data from the
 * printer's Kassenbon and hands the rows to DirectJob one after another, so the order of the calls
 * is the order on paper. Captions go through GetLabelText with a German fallback, except in the
 * TSE block, where they are fixed. For an ordinary item row, MengeUndEinzelPreis first decides
 * whether a weight and a unit price appear, with unitPrice finding a price that agrees with the
 * printed total.
 */
#include "KassenbonText.h"

#include "CApplication.h"
#include "CPrinter.h"
#include "DirectJob.h"
#include "RksvText.h"
#include "content/CArtikel.h"
#include "content/CSteuer.h"
#include "content/Kassenbon.h"

#include <GermanFormat.h>
#include <GewichtsZeile.h>

namespace VyxOposDllExt::Internal {

namespace {

// Payment and tax sums have a fixed pattern with two decimals; the item rows use the printer's
// DecimalFormat instead.
QString amount(Currency value)
{
    return GermanFormat::Format(value, u"0.00");
}

// The gross unit price a line shows beside a quantity other than 1, one that multiplies out to
// the line's total: the stored unit price to the cent where quantity times it, to the cent,
// is the total; else the total per unit with the fewest decimals (up to four) that give the
// total again.
QString unitPrice(const CArtikel &line, const QString &decimalFormat)
{
    constexpr RoundingMode Half = RoundingMode::HalfAwayFromZero;
    const Currency total = line.GesamtPreisBrutto().roundedTo(2, Half);
    // This repeats the check a customer can do on paper: price times quantity, rounded to the
    // cent, against the line total. The total was rounded the same way above, so the two compare
    // exactly.
    const auto multipliesOut = [&](Currency unit) { return multiply(unit, line.Anzahl(), Half).roundedTo(2, Half) == total; };
    const Currency stored = line.EinzelPreisBrutto().roundedTo(2, Half);
    // The stored price wins whenever it agrees: 3 at 2.49 with a total of 7.47 shows 2.49.
    if (multipliesOut(stored))
        return GermanFormat::Format(stored, decimalFormat);
    // The quantity must not be 0 here; MengeUndEinzelPreis rules that out before it calls.
    const Currency perUnit = divide(total, line.Anzahl(), Half);
    int decimals = 2;
    // A total of 10.00 for 3 pieces shows the steps: 3.33 gives 9.99 and fails, 3.333 gives 9.999,
    // which rounds to 10.00, so the loop stops at 3 decimals. At 4 decimals it stops without a
    // further check, so for large quantities the price may remain an approximation.
    while (decimals < 4 && !multipliesOut(perUnit.roundedTo(decimals, Half)))
        ++decimals;
    // Reached with 2 decimals when the stored price disagrees but the divided one fits, for
    // instance a stored 2.00 for 2 pieces with a total of 3.00, which shows 1.50.
    if (decimals == 2)
        return GermanFormat::Format(perUnit.roundedTo(2, Half), decimalFormat);
    QString pattern = decimalFormat;
    const QString extra(decimals - 2, QLatin1Char('0'));
    // The extra zeros go right behind the first "0.00", so grouping before it and any text after
    // it survive: "#,##0.00" becomes "#,##0.000" for 3 decimals. A pattern without "0.00" offers
    // no such place and is replaced as a whole.
    if (pattern.contains(QLatin1String("0.00")))
        pattern.replace(pattern.indexOf(QLatin1String("0.00")) + 4, 0, extra);
    else
        pattern = QStringLiteral("0.00") + extra;
    return GermanFormat::Format(perUnit.roundedTo(decimals, Half), pattern);
}

} // namespace

// Both fields stay empty for a plain line, and the caller reads that as "show the quantity as it
// is and no price row". The weight test comes first, so a weighed line carries its price even when
// PrintEinzelPreis is off.
ZeilenMenge MengeUndEinzelPreis(const CPrinter &printer, const CArtikel &line)
{
    ZeilenMenge zeile;
    // A printer whose settings were never read prints amounts to the cent.
    const QString decimalFormat = printer.DecimalFormat().isEmpty() ? QStringLiteral("0.00") : printer.DecimalFormat();
    if (const std::optional<VyxRegeln::GewichtsZeile> gewicht =
            VyxRegeln::GewichtsAnzeige(line.Anzahl(), line.Einheit(), line.BasisMenge())) {
        zeile.gewicht = gewicht->Menge;
        // The stored price per unit of weight is shown as it is, without the adjustment unitPrice
        // makes for counted items.
        zeile.einzelPreis = GermanFormat::Format(line.EinzelPreisBrutto(), decimalFormat) + QStringLiteral(" €/") + gewicht->Je;
    } else if (printer.PrintEinzelPreis() && line.Anzahl() != 1 && line.Anzahl() != 0) {
        // For a quantity of 1 the unit price would only repeat the total, and 0 would make
        // unitPrice divide by zero. A quantity of -1 does get the row.
        zeile.einzelPreis = unitPrice(line, decimalFormat);
    }
    return zeile;
}

void KassenbonText::Write(DirectJob &job, CPrinter &printer)
{
    const std::shared_ptr<Kassenbon> bon = printer.Kassenbon();
    const auto label = [&](const char *section, const char *key, const QString &fallback) {
        return printer.GetLabelText(QString::fromLatin1(section), QString::fromLatin1(key), fallback);
    };
    const QString decimalFormat = printer.DecimalFormat();

    job.CompanyHeading(bon->Firma1(), bon->Firma2(), bon->Strasse(), bon->PLZ(), bon->Ort(), bon->Telefon(),
                       bon->Telefax());

    if (!bon->Title().isEmpty()) {
        job.PrintCentered(label("Bon", "Title", bon->Title()), true, true);
        job.BlankLine();
    }

    job.PrintLabelValue13(label("Bon", "BelegNr", QStringLiteral("Beleg-Nr")), bon->BelegNr());
    job.PrintLabelValue13(label("Bon", "Datum", QStringLiteral("Datum")), bon->Datum());
    job.PrintLabelValue13(label("Bon", "Bearbeiter", QStringLiteral("Bearbeiter")), bon->PersonalName());
    job.PrintSteuerNummer(label("Bon", "SteuerNr", QStringLiteral("Steuer-Nr")),
                          label("Bon", "UstIdNr", QStringLiteral("USt-IdNr")), bon->UstID());
    job.BlankLine();

    // Customer number 0 stands for a sale without a customer; the whole block, including its
    // closing blank line, is then dropped.
    if (bon->KD_Nummer() != 0) {
        job.PrintLabelValue13(label("Bon", "Kunde", QStringLiteral("Kunde")),
                              label("Bon", "KundenNr", QStringLiteral("Kd-Nr:")) + QLatin1Char(' ')
                                  + QString::number(bon->KD_Nummer()));
        job.PrintLabelValue13(QString(), bon->KD_Anrede() + QLatin1Char(' ') + bon->KD_Name());
        job.PrintLabelValue13(QString(), bon->KD_Firma());
        // The address as a letter carries it: the street above the town.
        job.PrintLabelValue13(QString(), bon->KD_Strasse());
        job.PrintLabelValue13(QString(), bon->KD_PLZ() + QLatin1Char(' ') + bon->KD_Ort());
        job.BlankLine();
    }

    job.PrintPosLine(label("Bon.TableStart", "Anzahl", QStringLiteral("Anz")),
                     label("Bon.TableStart", "Artikel", QStringLiteral("Artikel")),
                     label("Bon.TableStart", "Ust", QStringLiteral("Ust")),
                     label("Bon.TableStart", "Gesamt", QStringLiteral("Ges")), true, true);

    // Items are numbered from 1 up to and including ArtikelCount.
    for (qint32 i = 1; i <= bon->ArtikelCount(); ++i) {
        const std::shared_ptr<CArtikel> line = bon->ArtikelItem(i);
        // An entry with this EAN is no article but a row of just a name and an amount. It leaves
        // the loop early, so quantity, tax rate and the detail rows below are not printed for it.
        if (line->EAN() == QLatin1String("ZWS")) {
            job.PrintAmountLine(line->Artikelname(), GermanFormat::Format(line->GesamtPreisBrutto(), decimalFormat),
                                true, true);
            job.BlankLine();
            continue;
        }
        // A weighed line shows its weight and the price per unit of weight, as the sale did.
        const ZeilenMenge menge = MengeUndEinzelPreis(printer, *line);
        // Without a weight the plain quantity fills the first column.
        job.PrintPosLine(menge.gewicht.value_or(GermanFormat::CStr(line->Anzahl())), line->Artikelname(),
                         GermanFormat::Format(line->SteuerSatz(), u"0.0"),
                         GermanFormat::Format(line->GesamtPreisBrutto(), decimalFormat), false, false);
        // The rows under the item in its text column, broken between words; a caption and its
        // value share a row where both fit, else the value stands whole on a row of its own.
        const auto textRow = [&](const QStringList &parts) { job.PrintPosText(parts); };
        if (!menge.einzelPreis.isEmpty())
            textRow({label("Bon.Table", "Einzelpreis", QStringLiteral("Einzelpreis")), menge.einzelPreis});
        // Each extra text needs both content and its own printer setting; the serial number
        // further down needs only content.
        if (!line->Zusatz1().isEmpty() && printer.PrintZusatz1())
            textRow({line->Zusatz1()});
        if (!line->Zusatz2().isEmpty() && printer.PrintZusatz2())
            textRow({line->Zusatz2()});
        if (!line->Zusatz3().isEmpty() && printer.PrintZusatz3())
            textRow({line->Zusatz3()});
        if (!line->SerienNummer().isEmpty())
            textRow({label("Bon.Table", "SerienNr", QStringLiteral("SN:")), line->SerienNummer()});
        // The original price appears only together with a discount above zero, as the two explain
        // each other.
        if (line->Rabatt() > Currency()) {
            textRow({label("Bon.Table", "Rabatt", QStringLiteral("Rabatt:")),
                     GermanFormat::Format(line->Rabatt(), u"0.0") + QLatin1Char('%')});
            textRow({label("Bon.Table", "OrgPreis", QStringLiteral("Originalpreis:")),
                     GermanFormat::Format(line->OriginalPreis(), decimalFormat)});
        }
    }

    // Caption and value are empty on purpose: LineLayout::AmountLine still yields one line of
    // blanks at full width, which here separates the items from the totals.
    job.PrintAmountLine(QString(), QString(), false, true);

    const QString zahlArt = bon->ZahlArt();
    const QString zahlArtUpper = zahlArt.toUpper();
    // The payment kind is itself the key of its caption, in its stored spelling, and is printed
    // unchanged if no caption is found. The upper-case copy serves only the comparison below.
    const QString zahlArtLabel = printer.GetLabelText(QStringLiteral("Bon.TableEnd"), zahlArt, zahlArt);
    // For these two kinds the amount stands under the kind's own caption, and the rows for the
    // total, the amount given and the change are left out.
    if (zahlArtUpper == QLatin1String("EINLAGE") || zahlArtUpper == QLatin1String("ENTNAHME")) {
        job.PrintTotalLine(zahlArtLabel, amount(bon->GesamtBrutto()), true, true);
    } else {
        job.PrintTotalLine(label("Bon.TableEnd", "Total", QStringLiteral("Total")), amount(bon->GesamtBrutto()), true,
                           true);
        job.PrintTotalLine(zahlArtLabel, amount(bon->Gegeben()), false, false);
        job.PrintTotalLine(label("Bon.TableEnd", "RueckGeld", QStringLiteral("Rueckgeld")), amount(bon->RueckGeld()),
                           false, false);
    }
    job.BlankLine();

    if (bon->SteuerSatzCount() > 0) {
        job.PrintColumns8_7(label("Bon.SteuerInfo", "Steuerinfo", QStringLiteral("Enthaltene Ust")), QString(),
                            QString(), true, true);
        const QString auf = label("Bon.SteuerInfo", "SteuerAuf", QStringLiteral("auf"));
        // Tax rates are numbered from 1, like the items.
        for (qint32 i = 1; i <= bon->SteuerSatzCount(); ++i) {
            const std::shared_ptr<CSteuer> steuer = bon->SteuerSatzItem(i);
            QString text = steuer->SteuerText();
            // Swaps the German word inside the finished tax text for the configured one. Every
            // lower-case "auf" is replaced, even within a longer word; with the fallback caption
            // the text stays as it was.
            text.replace(QStringLiteral("auf"), auf, Qt::CaseSensitive);
            job.PrintColumns8_7(text, amount(steuer->GesamtNetto()), amount(steuer->GesamtSteuer()), false, false);
        }
        job.BlankLine();
    }

    if (!bon->InfoText().isEmpty()) {
        job.WriteText(bon->InfoText());
        job.BlankLine();
    }
    // The Austrian RKSV section: register ID, RKSV receipt number, the record's code, the
    // failure note.
    RksvText::WriteKassenbon(job, printer, *bon);

    // A closing text of nothing but blanks counts as absent, while one that has content is passed
    // on untrimmed.
    if (!printer.SchlussText1().trimmed().isEmpty())
        job.PrintCentered(printer.SchlussText1(), false, false);
    if (!printer.SchlussText2().trimmed().isEmpty())
        job.PrintCentered(printer.SchlussText2(), false, false);

    CApplication *application = printer.application();
    // The printer may have no application object, in which case the block is skipped just as when
    // TSE mode is off.
    if (application && application->TSE_Active()) {
        job.BlankLine();
        job.PrintColumns8_7(QStringLiteral("TSE Informationen"), QString(), QString(), true, true);
        job.PrintLabelValue16(QStringLiteral("ClientID"), bon->TSE_ClientID());
        job.PrintLabelValue16(QStringLiteral("Signatur"), bon->TSE_Signatur());
        job.PrintLabelValue16(QStringLiteral("Transaktion"), QString::number(bon->TSE_TransactionNumber()));
        job.PrintLabelValue16(QStringLiteral("Start"), bon->TSE_StartDateTime());
        job.PrintLabelValue16(QStringLiteral("Stop"), bon->TSE_StopDateTime());
        job.PrintLabelValue16(QStringLiteral("Seriennummer"), bon->TSE_SerialNumber());
        job.PrintLabelValue16(QStringLiteral("SignaturCount"), QString::number(bon->TSE_SignaturCount()));
        job.PrintLabelValue16(QStringLiteral("Zeitformat"), bon->TSE_TimeFormat());
        job.PrintLabelValue16(QStringLiteral("HashAlgorithmus"), bon->TSE_HashAlgorithmus());
        job.PrintLabelValue16(QStringLiteral("PublicKey"), bon->TSE_PublicKey());
    }
}

} // namespace VyxOposDllExt::Internal
