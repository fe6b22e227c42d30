/*
 * Turns queued article rows into values for print templates and into display texts for the grid.
 * ArtikelPrintEntries pairs each print name with a column or, for the picture, with a function run
 * on the row. FormatArtikelPrintContainerRow rewrites the price cells of one loaded row. The print
 * entries offer net and gross prices side by side, while the grid shows one or the other,
 * depending on the company record.
 */
#include "ArtikelPrintCatalogue.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PictureFile.h"

#include <DataGrid.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

namespace {

// German notation with two decimals and grouping: 1234.5 becomes "1.234,50 €".
QString currencyText(double value)
{
    return GermanFormat::Format(value, u"#,##0.00 \u20AC");
}

// Null and empty count as 0, so a row without a price or rate can still be formatted; a missing
// SteuerSatz then leads to the factor 1.
double number(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

} // namespace

std::vector<PrintCatalogue::Entry> ArtikelPrintEntries()
{
    using C = PrintCatalogue;
    const auto text = [](const char *name, const char *column) {
        return C::Column(QString::fromLatin1(name), QString::fromLatin1(column), C::Text);
    };
    // Inside this function the name hides the file-level number(), which converts a value; this
    // one builds a numeric catalogue entry.
    const auto number = [](const char *name, const char *column) {
        return C::Column(QString::fromLatin1(name), QString::fromLatin1(column), C::Numeric);
    };
    // The rate is taken from SteuerSatz for every gross entry; PfandSteuerSatz plays no part in
    // them.
    const auto gross = [](const char *name, const char *column) {
        return C::Gross(QString::fromLatin1(name), QString::fromLatin1(column), QStringLiteral("SteuerSatz"));
    };
    return {
        text("EAN", "EAN"),
        text("PLU", "PLU"),
        text("Warengruppe", "WarenGruppe"),
        text("Bezeichnung", "Bezeichnung"),
        text("Langtext", "LangText"),
        text("Zusatz1", "Zusatz1"),
        text("Zusatz2", "Zusatz2"),
        text("Zusatz3", "Zusatz3"),
        number("Menge", "Menge"),
        text("Einheit", "Einheit"),
        number("VEMenge", "VEMenge"),
        text("VEEinheit", "VEEinheit"),
        // Only a file inside the picture folder: a stored "../" or an imported path gives none.
        {QStringLiteral("Artikelbild"), C::Drawing,
         [](const ado::Recordset &row) {
             // A name that yields no picture ends as an empty path, so the entry always has a text
             // to return.
             return mdlDezuzorurodu50::PictureInFolder(
                        gPictureArtikelPath,
                        mdlDezuzorurodu50::GetFieldValue(row.Fields(QStringLiteral("FileName"))).toString())
                 .value_or(QString());
         }},
        number("Steuersatz", "SteuerSatz"),
        number("EKPreis", "EKPreis"),
        number("VKPreis1", "VKPreis1"),
        number("VKPreis2", "VKPreis2"),
        number("VKPreis3", "VKPreis3"),
        gross("EKPreis_Brutto", "EKPreis"),
        gross("VKPreis1_Brutto", "VKPreis1"),
        gross("VKPreis2_Brutto", "VKPreis2"),
        gross("VKPreis3_Brutto", "VKPreis3"),
        text("Buchungskonto", "Konto"),
        number("Sollbestand", "SollBestand"),
        number("Istbestand", "IstBestand"),
        number("Pfand.IstPfand", "IsPfand"),
        text("Pfand.Bezeichnung", "PfandBezeichnung"),
        number("Pfand.Steuersatz", "PfandSteuerSatz"),
        number("Pfand.VKPreis", "PfandVKPreis"),
        text("Pfand.Buchungskonto", "PfandKonto"),
        number("Artikeloption.Lager", "IsLager"),
        number("Artikeloption.Rabatt", "IsRabatt"),
        number("Artikeloption.NegativBuchung", "IsNegativBuchung"),
        number("Artikeloption.PreisAngabe", "IsPreisAngabe"),
        number("Artikeloption.SNAngabe", "IsSNAngabe"),
    };
}

void FormatArtikelPrintContainerRow(platform::ui::LoadedRow &row)
{
    // The order of the tests matters: the record must exist, be open and stand on a row before its
    // field is read. If one of them fails, or VKBrutto is null, the sales prices show as stored.
    const bool brutto = gFirmenDaten && gFirmenDaten->State() != 0 && !gFirmenDaten->Eof()
                        && number(mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("VKBrutto")))) == 1;
    // Turns a percentage into a multiplier: a rate of 19 gives 1.19, so a stored 10.00 shows as
    // 11.90.
    const double factor = number(row.Value(QStringLiteral("SteuerSatz"))) / 100 + 1;
    for (const char *column : {"VKPreis1", "VKPreis2", "VKPreis3"}) {
        const QString key = QString::fromLatin1(column);
        const double price = number(row.Value(key));
        row.SetText(key, currencyText(brutto ? price * factor : price));
    }
    row.SetText(QStringLiteral("EKPreis"), currencyText(number(row.Value(QStringLiteral("EKPreis")))));
}
