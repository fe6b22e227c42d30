/*
 * Runs small semicolon-separated article files through the import's preparation step and checks
 * what the preview would show before anything is stored. Header and data lines go in as strings;
 * out come prepared rows with their cell texts, plus a list of rows left out and why. A further
 * test looks one stage earlier, at how header names are assigned to catalogue fields. The field
 * catalogue is the table tbFieldsArtikel behind gSettingsConnection, so tests that need other
 * fields or another order change that table before they build a mapping.
 */
#include "ImportFixture.h"

#include "common/Globals.h"

#include <Connection.h>

#include <gtest/gtest.h>

namespace importtest {

// Adds nothing to ImportTest; it gives these tests a suite name of their own, by which gtest can
// select them.
class ArticlePrepareTest : public ImportTest
{
};

// Each case is one header and one data line, prepared with the default options. A value that can
// be read is shown in normalised form, and one that can't be read keeps its typed text, so the
// user sees what to correct.
TEST_F(ArticlePrepareTest, CellsAsThePreviewShowsThem)
{
    // Prices come out with a decimal comma and four decimals: 12.5 and 12,5 both give 12,5000, and
    // 0,12346 is rounded to 0,1235. In 1.000,50 the point groups thousands, giving 1000,5000, but
    // 1,000.50 has a point after the comma, is not read as a number and stays as typed. Tax rates
    // lose the percent sign and snap to a nearby company rate, so 18,999999 shows 19 and 7,0047%
    // shows 7. A field without a column shows "-", which keeps it apart from a mapped but empty
    // cell.
    const struct
    {
        // Only labels the case in failure output through SCOPED_TRACE.
        const char *name;
        QString header;
        QString line;
        // Field name and expected text. The names are catalogue fields, not header texts, so the
        // alias case asks for VKPreis1 although its header says "VK Preis 1".
        std::vector<std::pair<const char *, QString>> cells;
    } cases[] = {
        {"prices with a point or a comma", "EAN;Bezeichnung;EKPreis;VKPreis1;VKPreis2", "1;a;12.5;12,5;3",
         {{"EKPreis", "12,5000"}, {"VKPreis1", "12,5000"}, {"VKPreis2", "3,0000"}}},
        {"a comma is the decimal sign, points group before it", "EAN;Bezeichnung;EKPreis;VKPreis1",
         "1;a;1.000,50;1,000.50", {{"EKPreis", "1000,5000"}, {"VKPreis1", "1,000.50"}}},
        {"prices beyond plain digits: sign, leading zeros, ten digits, five decimals",
         "EAN;Bezeichnung;EKPreis;VKPreis1;VKPreis2;VKPreis3", "1;a;-3,5;007,5;1234567890;0,12346",
         {{"EKPreis", "-3,5000"}, {"VKPreis1", "7,5000"}, {"VKPreis2", "1234567890,0000"}, {"VKPreis3", "0,1235"}}},
        {"plain prices padded to four decimals", "EAN;Bezeichnung;EKPreis;VKPreis1;VKPreis2;VKPreis3",
         "1;a;0;0,25;999999999,9999;10,1", {{"EKPreis", "0,0000"}, {"VKPreis1", "0,2500"},
                                             {"VKPreis2", "999999999,9999"}, {"VKPreis3", "10,1000"}}},
        {"a word stays for the user to correct", "EAN;Bezeichnung;VKPreis1;Menge;IstBestand", "1;a;zwölf;zwei;viel",
         {{"VKPreis1", QString::fromUtf8("zwölf")}, {"Menge", "zwei"}, {"IstBestand", "viel"}}},
        // An empty cell is no value: shown empty, never as a default the file does not hold.
        {"empty values", "EAN;Bezeichnung;EKPreis;VKPreis3;SollBestand;Menge;PfandVKPreis;IsPfand",
         "1;a;;;;;;", {{"EKPreis", ""}, {"VKPreis3", ""}, {"SollBestand", ""}, {"Menge", ""},
                        {"PfandVKPreis", ""}, {"IsPfand", ""}}},
        {"tax rate 19 %", "EAN;Bezeichnung;SteuerSatz", "1;a;19 %", {{"SteuerSatz", "19"}}},
        // A rate is shown as the company's own rate it stands for, which the import stores.
        {"tax rate 7.0", "EAN;Bezeichnung;SteuerSatz", "1;a;7.0", {{"SteuerSatz", "7"}}},
        {"tax rate 18,999999", "EAN;Bezeichnung;SteuerSatz", "1;a;18,999999", {{"SteuerSatz", "19"}}},
        {"tax rate 7,0047%", "EAN;Bezeichnung;SteuerSatz", "1;a;7,0047%", {{"SteuerSatz", "7"}}},
        {"tax rate 0: goods without VAT", "EAN;Bezeichnung;SteuerSatz", "1;a;0", {{"SteuerSatz", "0"}}},
        {"tax rate empty", "EAN;Bezeichnung;SteuerSatz", "1;a;", {{"SteuerSatz", ""}}},
        {"tax rate unmapped", "EAN;Bezeichnung", "1;a", {{"SteuerSatz", "-"}, {"EKPreis", "-"}, {"IsLager", "-"}}},
        {"empty deposit rate", "EAN;Bezeichnung;PfandSteuerSatz", "1;a;", {{"PfandSteuerSatz", ""}}},
        {"deposit 0.25 unformatted", "EAN;Bezeichnung;PfandVKPreis;PfandSteuerSatz", "1;a;0.25;7.0",
         {{"PfandVKPreis", "0,25"}, {"PfandSteuerSatz", "7"}}},
        {"flags: numbers pass, yes and no as 1 and 0, other words stay for the import to refuse",
         "EAN;Bezeichnung;IsLager;IsRabatt;IsPfand;IsNegativBuchung;IsPreisAngabe;IsSNAngabe", "1;a;-1;ja; Nein ;X;;kaum",
         {{"IsLager", "-1"}, {"IsRabatt", "1"}, {"IsPfand", "0"}, {"IsNegativBuchung", "1"}, {"IsPreisAngabe", ""},
          {"IsSNAngabe", "kaum"}}},
        {"units and groups", "EAN;Bezeichnung;Einheit;VEEinheit;WarenGruppe;PLU", "1;a;;kg;;",
         {{"Einheit", ""}, {"VEEinheit", "kg"}, {"WarenGruppe", ""}, {"PLU", ""}}},
        {"the EAN is trimmed once", "EAN;Bezeichnung", " 4001 ;a", {{"EAN", "4001"}}},
        {"an alias names the column", "EAN Code;Artikelname;VK Preis 1", "5;b;2", {{"EAN", "5"}, {"Bezeichnung", "b"},
                                                                                   {"VKPreis1", "2,0000"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PrepareOutcome out = prepareArticles({c.header, c.line}, articleOptions());
        // Must be fatal, because the loop below indexes rows[0]. A failure here ends the whole
        // test, so later cases don't run.
        ASSERT_EQ(out.rows.size(), 1u);
        for (const auto &[field, text] : c.cells)
            EXPECT_EQ(out.rows[0].cell(QString::fromLatin1(field)), text) << field;
    }
}

TEST_F(ArticlePrepareTest, BaseUnitsWithBranchManagedData)
{
    // The alias equals the field name here, so a header such as GPMenge matches by either one.
    for (const char *field : {"BestellNr", "GPEinheit", "GPMenge"})
        gSettingsConnection->Execute(QStringLiteral("INSERT INTO tbFieldsArtikel (FieldName, Alias, Align) VALUES (?, ?, 0);"),
                                     {QString::fromLatin1(field), QString::fromLatin1(field)});
    ArticleOptions o = articleOptions();
    o.isFilialManager = true;
    const PrepareOutcome out =
        prepareArticles({"EAN;Bezeichnung;GPEinheit;GPMenge", "1;a;Liter;0.75", "2;b;kg;x"}, o);
    ASSERT_EQ(out.rows.size(), 2u);
    EXPECT_EQ(out.rows[0].cell("GPEinheit"), "Liter");
    EXPECT_EQ(out.rows[0].cell("GPMenge"), "0,75");
    EXPECT_EQ(out.rows[1].cell("GPEinheit"), "");
    // The quantity follows the same rule as prices: unreadable text is passed on unchanged rather
    // than blanked.
    EXPECT_EQ(out.rows[1].cell("GPMenge"), "x") << "kept for the import to refuse";
}

// Each of the first four data rows has exactly one fault, so the expected reason doesn't depend on
// the order of the checks. Cells holding only blanks count as missing.
TEST_F(ArticlePrepareTest, RowsLeftOutAreListedWithTheirReason)
{
    ArticleOptions o = articleOptions();
    // With this option on, a row whose order number is blank is left out, as the third data row
    // shows.
    o.lieferantUpdate = true;
    const PrepareOutcome out = prepareArticles(
        {"EAN;Bezeichnung;BestellNr", " ;a;B1", "2;  ;B2", "3;c; ", QString(31, u'9') + ";d;B4", "5;e;B5"}, o);
    ASSERT_EQ(out.rows.size(), 1u);
    EXPECT_EQ(out.rows[0].line, 6);
    ASSERT_EQ(out.skipped.size(), 4u);
    EXPECT_EQ(out.skipped[0].line, 2);
    EXPECT_EQ(out.skipped[0].reason, "EAN Code fehlt");
    EXPECT_EQ(out.skipped[1].reason, "Artikelname fehlt");
    EXPECT_EQ(out.skipped[2].reason, "Bestell-Nr fehlt");
    // The message quotes the refused value itself, here 31 nines.
    EXPECT_EQ(out.skipped[3].reason, QString::fromUtf8("'%1' ist als EAN Code nicht zulässig").arg(QString(31, u'9')));
}

TEST_F(ArticlePrepareTest, PreAssignmentByNameOrAlias)
{
    const struct
    {
        const char *name;
        QString header;
        const char *field;
        // Header text expected to be assigned; empty means that no column was.
        QString source;
    } cases[] = {
        {"lower case", "ean;Bezeichnung", "EAN", "ean"},
        {"an alias", "EAN;Artikelname", "Bezeichnung", "Artikelname"},
        {"a leading blank is another name", " EAN;Bezeichnung;x", "EAN", ""},
        {"the leftmost of two matches", "EAN Code;EAN;Bezeichnung", "EAN", "EAN Code"},
        {"Bestell-Nr", "EAN;Bezeichnung;Bestell-Nr", "BestellNr", "Bestell-Nr"},
        {"bestellnr", "EAN;Bezeichnung;bestellnr", "BestellNr", "bestellnr"},
        {"Bestellnummer is not", "EAN;Bezeichnung;Bestellnummer", "BestellNr", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SourceData source = read(csv(QStringLiteral("k.csv"), {c.header, "1;2;3"}));
        const Mapping mapping = articleMapping(source, true);
        const std::optional<QString> assigned = AssignedSource(mapping, QString::fromLatin1(c.field));
        // An unassigned field becomes a null QString, which Qt compares equal to the empty text in
        // the table.
        EXPECT_EQ(assigned.value_or(QString()), c.source);
    }
    // The key first, whatever the catalogue's order.
    gSettingsConnection->Execute(QStringLiteral("DELETE FROM tbFieldsArtikel WHERE FieldName='EAN';"));
    // EAN is now the newest catalogue row, yet the mapping must still start with it. This comes
    // after the loop, so the cases above run on the catalogue as the fixture left it.
    gSettingsConnection->Execute(QStringLiteral("INSERT INTO tbFieldsArtikel (FieldName, Alias, Align) VALUES "
                                                "('EAN', 'EAN Code', 0);"));
    const SourceData source = read(csv(QStringLiteral("k.csv"), {"EAN;Bezeichnung", "1;2"}));
    EXPECT_EQ(articleMapping(source).front().fieldName, "EAN");
    // The staff catalogue never offers PIN and IsAdmin.
    const SourceData staff = read(csv(QStringLiteral("p.csv"), {"PersonalNr;Name;PIN;IsAdmin", "1;a;1234;1"}));
    // The file has columns named exactly PIN and IsAdmin, so their absence from the mapping can't
    // be put down to a missing column.
    const Mapping staffMapping = BuildMapping(gSettingsConnection, ContactMappingRequest(ContactKind::Personal()),
                                              staff.columns);
    for (const MappingRow &row : staffMapping)
        EXPECT_TRUE(row.fieldName != "PIN" && row.fieldName != "IsAdmin") << row.fieldName.toStdString();
}

} // namespace importtest
