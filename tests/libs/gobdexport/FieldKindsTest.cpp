/*
 * Fixes the text form of exported fields and the agreement between the parts of a table's
 * description. The first two tests pass single values with made-up columns to
 * ExportTable::FieldText: one compares with texts written out by hand, the other runs difficult
 * amounts against GermanFormat. The third builds tables from their identifiers and compares query,
 * parameters, header line and index.xml element with one another. Queries are compared as text and
 * not run, so no database is needed.
 */
#include <ExportTable.h>
#include <ExportTables.h>
#include <GermanFormat.h>

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using VyxGoBDExport::ExportColumn;
using VyxGoBDExport::ExportTable;
using VyxGoBDExport::FieldKind;
using VyxGoBDExport::IndexType;
using VyxGoBDExport::LineBreaks;
using ado::Variant;

// Varies just what the cases are about, the kind and the treatment of line breaks; the names, the
// description and the index type are the same for all.
ExportColumn column(FieldKind kind, LineBreaks lineBreaks = LineBreaks::Dropped)
{
    return {"Spalte", "Spalte", kind, "Beschreibung", IndexType::AlphaNumeric, lineBreaks};
}

// Day and month have one digit, so a missing leading zero would show: the date must come out as
// 20240305, and 14:05:09 as 140509.
Variant moment(int hour, int minute, int second)
{
    return Variant(ado::LocalDateTime{QDate(2024, 3, 5), QTime(hour, minute, second)});
}

TEST(FieldKindsTest, EachKindWritesItsForm)
{
    const Variant null = Variant::null();
    // The text in what is printed when a case fails, since the values alone would not tell which
    // rule was broken.
    struct Case
    {
        const char *what;
        Variant value;
        ExportColumn column;
        QString field;
    };
    // Null gives an empty field in every kind but Boolean, where it counts as False and gives 0; a
    // Boolean that is not zero gives -1, whether stored as 1 or -1. Line breaks are dealt with
    // before the quoting: "a\r\nb;c" first becomes "a - b;c" and is then quoted for its separator.
    // Removal must leave no pair behind: taking the inner pair out of "a\r\r\n\nb" leaves
    // "a\r\nb", whose new pair has to go as well, down to "ab".
    const Case cases[] = {
        {"date", moment(14, 5, 9), column(FieldKind::Date), QStringLiteral("20240305")},
        {"date of a day alone", Variant(QDate(2024, 12, 31)), column(FieldKind::Date), QStringLiteral("20241231")},
        {"time", moment(14, 5, 9), column(FieldKind::Time), QStringLiteral("140509")},
        {"time alone", Variant(QTime(0, 0, 1)), column(FieldKind::Time), QStringLiteral("000001")},
        {"four decimals", Variant(12.5), column(FieldKind::Fixed4), QStringLiteral("12,5000")},
        {"four decimals, negative", Variant(-3.25), column(FieldKind::Fixed4), QStringLiteral("-3,2500")},
        {"four decimals, rounded", Variant(0.123456), column(FieldKind::Fixed4), QStringLiteral("0,1235")},
        {"four decimals, zero", Variant(0.0), column(FieldKind::Fixed4), QStringLiteral("0,0000")},
        {"four decimals, no grouping", Variant(1234567.0), column(FieldKind::Fixed4), QStringLiteral("1234567,0000")},
        {"three decimals", Variant(1.5), column(FieldKind::Fixed3), QStringLiteral("1,500")},
        {"three decimals, negative whole", Variant(-3), column(FieldKind::Fixed3), QStringLiteral("-3,000")},
        {"three decimals, rounded", Variant(0.0125), column(FieldKind::Fixed3), QStringLiteral("0,013")},
        {"two decimals", Variant(12.3456), column(FieldKind::Fixed2), QStringLiteral("12,35")},
        {"two decimals, whole", Variant(7), column(FieldKind::Fixed2), QStringLiteral("7,00")},
        {"two decimals, negative", Variant(-0.5), column(FieldKind::Fixed2), QStringLiteral("-0,50")},
        {"plain, fraction", Variant(2.5), column(FieldKind::Plain), QStringLiteral("2,5")},
        {"plain, whole double", Variant(19.0), column(FieldKind::Plain), QStringLiteral("19")},
        {"plain, negative", Variant(-3), column(FieldKind::Plain), QStringLiteral("-3")},
        {"plain, text", Variant("Kasse 1"), column(FieldKind::Plain), QStringLiteral("Kasse 1")},
        {"plain, umlaut and euro", Variant("Äpfel €"), column(FieldKind::Plain), QStringLiteral("Äpfel €")},
        {"Boolean True", Variant(true), column(FieldKind::Boolean), QStringLiteral("-1")},
        {"Boolean stored as 1", Variant(1), column(FieldKind::Boolean), QStringLiteral("-1")},
        {"Boolean stored as -1", Variant(-1), column(FieldKind::Boolean), QStringLiteral("-1")},
        {"Boolean False", Variant(false), column(FieldKind::Boolean), QStringLiteral("0")},
        {"Boolean Null", null, column(FieldKind::Boolean), QStringLiteral("0")},
        {"Null date", null, column(FieldKind::Date), QString()},
        {"Null time", null, column(FieldKind::Time), QString()},
        {"Null amount", null, column(FieldKind::Fixed4), QString()},
        {"Null plain", null, column(FieldKind::Plain), QString()},
        {"Null free text", null, column(FieldKind::Plain, LineBreaks::Dash), QString()},
        {"Null free text without breaks", null, column(FieldKind::Plain, LineBreaks::Removed), QString()},
        // A text holding the separator, a double quote, a lone CR or a lone LF goes between
        // double quotes, its double quotes doubled.
        {"separator", Variant("Brot; hell"), column(FieldKind::Plain), QStringLiteral("\"Brot; hell\"")},
        {"double quote", Variant("Saft \"Bio\""), column(FieldKind::Plain), QStringLiteral("\"Saft \"\"Bio\"\"\"")},
        {"lone LF", Variant("Teil\nTeil"), column(FieldKind::Plain), QStringLiteral("\"Teil\nTeil\"")},
        {"lone CR", Variant("Teil\rTeil"), column(FieldKind::Plain), QStringLiteral("\"Teil\rTeil\"")},
        // CR LF pairs: removed from every column, turned into " - " or removed first in free texts.
        {"CR LF in a plain column", Variant("Zeile1\r\nZeile2"), column(FieldKind::Plain), QStringLiteral("Zeile1Zeile2")},
        {"CR LF to dash", Variant("Kunde hat\r\nstorniert"), column(FieldKind::Plain, LineBreaks::Dash),
         QStringLiteral("Kunde hat - storniert")},
        {"CR LF removed", Variant("Obst\r\nGemüse"), column(FieldKind::Plain, LineBreaks::Removed),
         QStringLiteral("ObstGemüse")},
        {"a pair the first removal forms", Variant("a\r\r\n\nb"), column(FieldKind::Plain, LineBreaks::Removed),
         QStringLiteral("ab")},
        {"dash, then the separator", Variant("a\r\nb;c"), column(FieldKind::Plain, LineBreaks::Dash),
         QStringLiteral("\"a - b;c\"")},
        {"no special character stays as it is", Variant("Kunde hat storniert"),
         column(FieldKind::Plain, LineBreaks::Dash), QStringLiteral("Kunde hat storniert")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExportTable::FieldText(c.value, c.column), c.field) << c.what;
}

TEST(FieldKindsTest, AmountsAreTheGermanFormatOfTheirPattern)
{
    // Many of these lie on or near a rounding limit. 0.00005 is half a unit of the fourth decimal,
    // 0.125 is an exact half at two decimals, -0.00004 rounds to zero and raises the question of
    // the sign, and 99999.99995 may carry into a further digit. Each value is tried with all three
    // patterns, and the expected text comes from GermanFormat, so both must round alike.
    for (const double value : {0.0, 0.00005, -0.00004, -0.00005, 1.23445, 2.675, 0.125, -0.125, 0.995, 12.3456,
                               -12.3456, 99999.99995, 1e12 + 0.5, -7.0, 1e-10, 123456789.123456})
        for (const auto &[kind, pattern] : {std::pair{FieldKind::Fixed4, u"0.0000"}, std::pair{FieldKind::Fixed3, u"0.000"},
                                            std::pair{FieldKind::Fixed2, u"0.00"}})
            EXPECT_EQ(ExportTable::FieldText(Variant(value), column(kind)), GermanFormat::Format(value, pattern))
                << value;
}

TEST(FieldKindsTest, ColumnListsQueryAndTableComeFromOneDescription)
{
    const ExportTable rechnung(VyxGoBDExport::TableId::Rechnung);
    // With true the list holds the bare names for the header line, joined by semicolons. A column
    // renamed in the query appears under its new name: AbschlussID AS AbschlussNr is listed as
    // AbschlussNr.
    EXPECT_EQ(rechnung.FieldList(true),
              QStringLiteral("BelegNr;AbschlussNr;Datum;Zeit;Mitarbeiter;Station;KundenNr;UstAktiv;Netto;Brutto;Ust;"
                             "Zahlart;ZahlDatum;IstVerbucht;IstStorniert;Stornogrund"));
    // The invoices of the period, each head as it stood at the period's end (three pairs of the
    // period's bounds), the heads as they stand found by the keys of those that may belong to the
    // period (seven pairs): by the head's day, the day of its payment at the register, a line's day,
    // the days of a line a later change replaced or the day of its cancellation, six pairs more.
    EXPECT_TRUE(rechnung.Query().startsWith(
        QStringLiteral("SELECT BelegNr, AbschlussID AS AbschlussNr, Datum, Zeit, PersonalName AS Mitarbeiter, "
                       "Maschine AS Station, KundenNr, IsSteuerBar as UstAktiv, Netto, Brutto, Ust, Zahlart, "
                       "ZahlungEingang AS ZahlDatum, IsVerbucht as IstVerbucht, IsStorniert as IstStorniert, "
                       "Stornogrund FROM (SELECT ")))
        << rechnung.Query().toStdString();
    // Heads that were replaced later come from tbBuchungAlt, chosen by the day of their
    // replacement.
    EXPECT_TRUE(rechnung.Query().contains(
        QStringLiteral(" FROM tbBuchungAlt WHERE tbBuchungAlt.ErsetztDatum >= ? AND tbBuchungAlt.ErsetztDatum >= ? AND ")));
    // An invoice paid in cash or by card also counts by the day of its payment. One dated
    // 28.12.2023 and paid by card on 02.01.2024 fails the first range for 2024 but meets the lower
    // bound of the second. Without a payment date the head's own day is used.
    EXPECT_TRUE(rechnung.Query().contains(
        QStringLiteral(") AS tbBuchung WHERE ((IIF(BelegTyp='RG', 1, 0) = 1) AND ((Datum >= ? AND Datum < ?) OR "
                       "(IIF(BelegTyp='RG' AND "
                       "(ZahlArt='BAR' OR ZahlArt='KARTE') AND ZahlungEingang IS NOT NULL, ZahlungEingang, Datum) >= ? AND ")))
        << rechnung.Query().toStdString();
    // The last condition brings in invoices by the day of their cancellation, whatever their own
    // day is.
    EXPECT_TRUE(rechnung.Query().endsWith(
        QStringLiteral(" OR (IsStorniert<>0 AND StornoDatum >= ? AND StornoDatum < ?))) ORDER BY BelegNr ASC;")));
    // Three, seven and six pairs make 16, which is 32 values. The marks in the query are filled by
    // position, so a condition added there needs its pair added to the parameters at the same
    // place.
    EXPECT_EQ(rechnung.Parameters(QDate(2024, 1, 1), QDate(2024, 12, 31)).size(), 32u);
    // The receipts: as they stood, by their day or the day of their cancellation.
    EXPECT_EQ(ExportTable(VyxGoBDExport::TableId::KassenBuchung).Parameters(QDate(2024, 1, 1), QDate(2024, 12, 31)).size(),
              10u);
    // The articles have no period: the query has no condition and so takes no values.
    EXPECT_TRUE(ExportTable(VyxGoBDExport::TableId::Artikel).Parameters(QDate(2024, 1, 1), QDate(2024, 12, 31)).empty());
    EXPECT_EQ(ExportTable(VyxGoBDExport::TableId::Artikel).Query(),
              QStringLiteral("SELECT EAN, PLU, WarenGruppe AS Warengruppe, Bezeichnung AS Artikelname, Zusatz1, "
                             "Zusatz2, Zusatz3, SteuerSatz AS Steuersatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, "
                             "Einheit, IstBestand FROM tbArtikel;"));
    // The period: the first day and the day after the last, as days.
    const ado::ParameterList period = ExportTable::PeriodParameters(QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(period.size(), 2u);
    EXPECT_EQ(period[0], Variant(QDate(2024, 1, 1)));
    // The upper bound is compared with "<". A sale on the afternoon of 31.12.2024 is below
    // 01.01.2025 and counts, while a bound of 31.12.2024 would lose the whole last day.
    EXPECT_EQ(period[1], Variant(QDate(2025, 1, 1)));
    // Every table declares as many columns in index.xml as its header line names.
    for (int i = 0; i < VyxGoBDExport::TableCount; ++i) {
        // Turning the index into an identifier relies on the identifiers running from 0 to
        // TableCount - 1 without a gap.
        const ExportTable table{VyxGoBDExport::TableId(i)};
        const QString element = table.IndexTable(QDate(2024, 1, 1), QDate(2024, 12, 31));
        // Key columns and other columns have elements of their own, so the two counts are added
        // before they are compared with the header line.
        EXPECT_EQ(element.count(QStringLiteral("<VariablePrimaryKey>")) + element.count(QStringLiteral("<VariableColumn>")),
                  table.FieldList(true).split(u';').size())
            << table.fileName().toStdString();
        // The query's list is split at a comma with a blank. A column expression that holds one
        // itself, such as IIF(BelegTyp='RG', 1, 0), would be counted as several columns and fail
        // here.
        EXPECT_EQ(table.FieldList(false).split(QStringLiteral(", ")).size(), table.FieldList(true).split(u';').size());
        EXPECT_TRUE(element.endsWith(QStringLiteral("\r\n    </Table>")));
        // One name for a column in the header line and in index.xml.
        QStringList names;
        // Finds a name only where it follows the opening tag after CR LF and ten blanks. A change
        // to the indentation in index.xml makes names go missing here, although the XML would mean
        // the same.
        for (const QRegularExpressionMatch &m :
             QRegularExpression(QStringLiteral("<Variable(?:Column|PrimaryKey)>\r\n          <Name>([^<]*)</Name>")).globalMatch(element))
            names << m.captured(1);
        // Compares the order as well as the names, which the counts above can't do.
        EXPECT_EQ(names.join(u';'), table.FieldList(true)) << table.fileName().toStdString();
    }
}

} // namespace
