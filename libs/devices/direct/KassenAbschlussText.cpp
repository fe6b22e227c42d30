/*
 * Prints a till closing from CKassenabschluss as text: heading, general data, the table of sums,
 * statistics and, where there are any, the tax rates. Captions are looked up through GetLabelText
 * with a section, a key and a German fallback, while the values come from the closing. Nothing is
 * added up here, so a wrong sum has to be sought where the closing is filled. The order of the
 * calls is the order on paper.
 */
#include "KassenAbschlussText.h"

#include "CPrinter.h"
#include "DirectJob.h"
#include "content/CKassenabschluss.h"
#include "content/CSteuer.h"

#include <GermanFormat.h>

namespace VyxOposDllExt::Internal {

namespace {

QString amount(Currency value)
{
    // Two decimals without a currency sign, which keeps the amounts short enough for the narrow
    // columns.
    return GermanFormat::Format(value, u"0.00");
}

} // namespace

void KassenAbschlussText::Write(DirectJob &job, CPrinter &printer)
{
    const std::shared_ptr<CKassenabschluss> z = printer.KassenAbschluss();
    // Section and key are plain ASCII, so Latin-1 is enough for them; the fallback is passed as a
    // QString and may hold other characters.
    const auto label = [&](const char *section, const char *key, const QString &fallback) {
        return printer.GetLabelText(QString::fromLatin1(section), QString::fromLatin1(key), fallback);
    };

    job.CompanyHeading(z->Firma1(), z->Firma2(), z->Strasse(), z->PLZ(), z->Ort(), z->Telefon(), z->Telefax());

    const QString title = z->Title();
    // Without a title both the heading and its blank line are left out, so no gap remains.
    if (!title.isEmpty()) {
        // The title picks the caption by exact comparison, including case. Any other title that is
        // not empty takes "TitleXBon"; in each case the title itself is the fallback.
        const char *key = title == QLatin1String("Z-BON")           ? "Title"
                          : title == QLatin1String("Z-BON - Kopie") ? "TitleCopie"
                                                                    : "TitleXBon";
        job.PrintCentered(label("ZBon", key, title), true, true);
        job.BlankLine();
    }

    job.PrintLabelValue13(label("ZBon", "AbschlussNr", QStringLiteral("Abschluss-Nr")), z->AbschlussNr());
    job.PrintLabelValue13(label("ZBon", "KassenStart", QStringLiteral("Kassenstart")), z->StartDatum());
    job.PrintLabelValue13(label("ZBon", "KassenEnde", QStringLiteral("Kassenende")), z->EndDatum());
    job.PrintLabelValue13(label("ZBon", "KassenName", QStringLiteral("Kassenname")), z->Maschine());
    job.PrintLabelValue13(label("ZBon", "Bearbeiter", QStringLiteral("Bearbeiter")), z->PersonalName());
    job.PrintSteuerNummer(label("ZBon", "SteuerNr", QStringLiteral("Steuer-Nr")),
                          label("ZBon", "UstIdNr", QStringLiteral("USt-IdNr")), z->UstID());
    job.BlankLine();

    // One row of the sums table: the key is looked up in "ZBon.Table", and the count arrives as
    // text so that a row can leave its column empty.
    const auto row = [&](const char *key, const char *fallback, const QString &count, Currency sum, bool bold,
                         bool underline) {
        job.PrintColumns5_10(label("ZBon.Table", key, QString::fromUtf8(fallback)), count, amount(sum), bold,
                             underline);
    };
    job.PrintColumns5_10(QString(), label("ZBon.TableStart", "Anzahl", QStringLiteral("Anz")),
                         label("ZBon.TableStart", "Gesamt", QStringLiteral("Summe")), true, true);
    row("Stornos", "Storno's", QString::number(z->StornoAnzahl()), z->Stornos(), false, false);
    row("KartenZahlung", "Kartenzahlungen", QString::number(z->KarteAnzahl()), z->KarteBrutto(), false, false);
    row("BarZahlung", "BAR Buchungen", QString::number(z->BARAnzahl()), z->BARBrutto(), false, false);
    row("Einlagen", "Einlagen", QString::number(z->EinlageAnzahl()), z->Einlagen(), false, false);
    // The underline closes the group of bookings; the balances that follow have no count and pass
    // an empty text.
    row("Entnahmen", "Entnahmen", QString::number(z->EntnahmeAnzahl()), z->Entnahmen(), false, true);
    row("Soll", "Soll Bestand", QString(), z->SollBestand(), false, false);
    // Bold and underlined to make the actual balance stand out; the change money and the
    // difference come after it as plain rows.
    row("Ist", "Akt. Kassenbestand", QString(), z->IstBestand(), true, true);
    row("WechselGeld", "Davon Wechselgeld", QString(), z->WechselGeld(), false, false);
    row("Differenz", "Differenz", QString(), z->Differenz(), false, false);
    job.BlankLine();

    job.PrintColumns5_10(label("ZBon.Statistik.TableStart", "Statistik", QStringLiteral("Statistik")),
                         label("ZBon.Statistik.TableStart", "Anzahl", QStringLiteral("Anz")),
                         label("ZBon.Statistik.TableStart", "Gesamt", QStringLiteral("Summe")), true, true);
    // The mirror image of the balance rows: a count without an amount, so the last column stays
    // empty.
    job.PrintColumns5_10(label("ZBon.Statistik.Table", "OpenKasse", QStringLiteral("Kassenoeffnungen")),
                         QString::number(z->KassenOeffnungen()), QString(), false, false);
    job.PrintColumns5_10(label("ZBon.Statistik.Table", "Kunden", QStringLiteral("Durchschn. Kunden")),
                         QString::number(z->KundenAnzahl()), amount(z->Kunden()), false, false);
    job.BlankLine();

    // With no tax rates the table is skipped together with its header line.
    if (z->SteuerSatzCount() > 0) {
        job.PrintColumns8_8_8(label("ZBon.Steuer.TableStart", "SteuerDaten", QStringLiteral("Steuerdaten")),
                              label("ZBon.Steuer.TableStart", "Netto", QStringLiteral("Netto")),
                              label("ZBon.Steuer.TableStart", "Ust", QStringLiteral("Ust")),
                              label("ZBon.Steuer.TableStart", "Brutto", QStringLiteral("Brutto")), true, true);
        // SteuerSatzItem counts from 1, so the loop runs up to and including the count.
        for (qint32 i = 1; i <= z->SteuerSatzCount(); ++i) {
            const std::shared_ptr<CSteuer> steuer = z->SteuerSatzItem(i);
            QString text = steuer->SteuerText();
            // Only the beginning of the text decides, whatever its case, and at most one of the
            // two words is translated. With the caption "Cash", "Bar 19%" becomes "Cash 19%"; a
            // text with neither beginning is printed unchanged. The replacement covers every
            // occurrence in the text, not just the first, and works on a local copy.
            if (text.left(3).toUpper() == QLatin1String("BAR"))
                text.replace(QStringLiteral("BAR"), label("ZBon.Steuer.Table", "Bar", QStringLiteral("BAR")),
                             Qt::CaseInsensitive);
            else if (text.left(5).toUpper() == QLatin1String("KARTE"))
                text.replace(QStringLiteral("Karte"), label("ZBon.Steuer.Table", "Karte", QStringLiteral("KARTE")),
                             Qt::CaseInsensitive);
            job.PrintColumns8_8_8(text, amount(steuer->GesamtNetto()), amount(steuer->GesamtSteuer()),
                                  amount(steuer->GesamtBrutto()), false, false);
        }
    }
}

} // namespace VyxOposDllExt::Internal
