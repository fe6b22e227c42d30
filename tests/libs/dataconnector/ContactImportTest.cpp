#include "ImportFixture.h"

#include "common/Globals.h"

#include <Connection.h>
#include <ImportRun.h>

#include <gtest/gtest.h>

namespace importtest {

class ContactImportTest : public ImportTest
{
};

// The outer blanks of ' 17 ' are dropped and the record lands as 17, while a key made of blanks
// alone is refused with its text and an empty key is reported as missing. One refused cell costs
// the whole record, not just the field.
TEST_F(ContactImportTest, CustomerKeysAndValuesAreCheckedAsTheCustomerDialogChecksThem)
{
    const QString ust25(25, u'U');
    const std::vector<RowFailure> failures = importContacts(
        ContactKind::Kunden(),
        {"KundenNr;Name;ZahlZiel;Rabatt;PreisGruppe;UstID;IsGesperrt;IsSteuerBar",
         " 17 ;Siebzehn;14;2.5;0;" + ust25 + ";J;n",     // 2
         "17a;x;1;0;1;;;",                                // 3
         "17,5;x;1;0;1;;;",                               // 4
         "   ;x;1;0;1;;;",                                // 5
         "0;x;1;0;1;;;",                                  // 6
         "-3;x;1;0;1;;;",                                 // 7
         "1000000000;x;1;0;1;;;",                         // 8
         "18;Achtzehn;15;0;7;;;",                         // 9
         "19;Neunzehn;1;150;1;;;",                        // 10
         "20;Zwanzig;1;0;3;;-1;ja",                       // 11
         "21;Einundzwanzig;1;0;1;;j;",                    // 12
         ";leer;1;0;1;;;",                                // 13
         "22;Zweiundzwanzig;1;1.250;1;;;",                // 14: the column's decimals are points
         // Payment term and price group are whole numbers, read by the one number reader.
         "23;x;14,5;0;1;;;",                              // 15
         "24;x;30.5;0;1;;;",                              // 16
         "25;x;1;0;1.5;;;",                               // 17
         "26;Sechsundzwanzig;30;0;2;;FALSE;TRUE"},        // 18: an English spreadsheet's flags
        Duplicates::UpdateChanges);
    std::vector<std::pair<int, QString>> got;
    for (const RowFailure &f : failures)
        got.emplace_back(f.line, f.reason);
    // importContacts puts rows skipped in preparation before those refused while writing, so its
    // list need not follow the file. Sorting by line makes the comparison independent of the stage
    // that refused a row.
    std::sort(got.begin(), got.end());
    const std::vector<std::pair<int, QString>> expected = {
        {3, QString::fromUtf8("'17a' ist als Kunden-Nr nicht zulässig")},
        {4, QString::fromUtf8("'17,5' ist als Kunden-Nr nicht zulässig")},
        {5, QString::fromUtf8("'   ' ist als Kunden-Nr nicht zulässig")},
        {6, QString::fromUtf8("'0' ist als Kunden-Nr nicht zulässig")},
        {7, QString::fromUtf8("'-3' ist als Kunden-Nr nicht zulässig")},
        {8, QString::fromUtf8("'1000000000' ist als Kunden-Nr nicht zulässig")},
        {9, QString::fromUtf8("'7' ist als Preisgruppe nicht zulässig")},
        {10, QString::fromUtf8("'150' ist als Rabatt nicht zulässig")},
        {13, QString::fromUtf8("Kunden-Nr fehlt")},
        {15, QString::fromUtf8("'14,5' ist als Zahlungsziel nicht zulässig")},
        {16, QString::fromUtf8("'30.5' ist als Zahlungsziel nicht zulässig")},
        {17, QString::fromUtf8("'1.5' ist als Preisgruppe nicht zulässig")},
    };
    EXPECT_EQ(got, expected);
    // Price group 0 of customer 17 is stored as 1, and the missing ZahlArt column gives Vorkasse.
    // Flags are stored as -1 and 0: J, j, ja, -1 and TRUE give -1, n and FALSE give 0. An empty
    // cell gives 0 for IsGesperrt but -1 for IsSteuerBar, as customer 22 shows.
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, Name, ZahlZiel, Rabatt, PreisGruppe, length(UstID), IsGesperrt, "
                                   "IsSteuerBar, ZahlArt FROM tbKunden ORDER BY KundenNr;")),
              (QStringList{"17|Siebzehn|14|2.5|1|25|-1|0|Vorkasse", "20|Zwanzig|1|0.0|3|0|-1|-1|Vorkasse",
                           "21|Einundzwanzig|1|0.0|1|0|-1|-1|Vorkasse", "22|Zweiundzwanzig|1|1.25|1|0|0|-1|Vorkasse",
                           "26|Sechsundzwanzig|30|0.0|2|0|0|-1|Vorkasse"}));
}

// A list whose number columns show no decimal sign: a discount "1,250" and a payment term
// "1.000" may each be grouping or decimals and refuse their record with the file's text, never
// stored as 1,25 % or 1 day.
TEST_F(ContactImportTest, ANumberThatMayMeanEitherRefusesItsRecord)
{
    // In the list of the test before, 2.5 shows that the point is the decimal sign. Here neither
    // column has a value that settles it: 1,250 could be 1.25 or 1250, and 1.000 could be 1 or
    // 1000. The '30 Tage' of customer 32 has one reading and is stored as 30.
    const std::vector<RowFailure> failures =
        importContacts(ContactKind::Kunden(),
                       {"KundenNr;Name;Rabatt;ZahlZiel", "30;a;1,250;14", "31;b;5;1.000", "32;c;2;30 Tage"},
                       Duplicates::UpdateChanges);
    std::vector<std::pair<int, QString>> got;
    for (const RowFailure &f : failures)
        got.emplace_back(f.line, f.reason);
    EXPECT_EQ(got, (std::vector<std::pair<int, QString>>{{2, QStringLiteral("'1,250' ist keine eindeutige Zahl (Rabatt)")},
                                                         {3, QStringLiteral("'1.000' ist keine eindeutige Zahl (Zahlungsziel)")}}));
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, Rabatt, ZahlZiel FROM tbKunden WHERE KundenNr >= 30;")),
              QStringList{"32|2.0|30"});
}

// Address lists as CRM and webshop exports write them: a phone number, postcode, IBAN or
// account number longer than its field refuses its record with field, value and length; a name
// longer than its field is shortened and listed. Birthdays are read with the time a
// spreadsheet writes after them, refused without their year, and a two-digit year never puts
// one in the future.
TEST_F(ContactImportTest, CodesThatDoNotFitAreRefusedAndNamesAreShortenedAndListed)
{
    const QString longName(60, u'N');
    const QStringList lines{
        "KundenNr;Name;Telefon1;PLZ;IBAN;KontoNr;Geburtstag",
        "30;Dreissig;+49 89 1234567;01067;DE02120300000000202051;1234567890;01.05.1980 00:00:00",   // 2
        "31;x;+49 (0) 89 / 1234 5678-90 Zentrale, Frau Dr. Oberhuber;;;;",                           // 3
        "32;x;;D-01067 Dresden;;;",                                                                  // 4
        "33;x;;;IT60 X054 2811 1010 0000 0123 456 / DE02 1203 0000 0000 2020 51;;",                  // 5
        "34;x;;;;1234567890123;",                                                                    // 6
        "35;" + longName + ";;;;;",                                                                  // 7
        "36;x;;;;;5.3.",                                                                             // 8
        "37;Spaet;;;;;19.12.45 00:00:00"};                                                           // 9
    // The steps of importContacts are spelled out here because the writer needs a ShortenedTexts
    // collector, which that helper does not set.
    const SourceData source = read(csv(QStringLiteral("kontakte.csv"), lines));
    const Mapping mapping = BuildMapping(gSettingsConnection, ContactMappingRequest(ContactKind::Kunden()), source.columns);
    PrepareOutcome prepared = PrepareContacts(ContactKind::Kunden(), source, mapping);
    ContactWriter writer(ContactKind::Kunden(), gConnection, Duplicates::UpdateChanges, mapping);
    ShortenedTexts shortened;
    writer.setShortenedTexts(&shortened);
    const RunOutcome run =
        RunImport(*gConnection, prepared.rows, [&](const PreviewRow &row) { writer.importRow(row); });
    ASSERT_FALSE(run.aborted) << run.abortReason.toStdString();
    std::vector<std::pair<int, QString>> got;
    for (const RowFailure &f : run.failures)
        got.emplace_back(f.line, f.reason);
    // A shortened name is no failure of the run, so it is fetched separately, and landed() needs
    // the finished run's outcome. prepared.skipped is not added, so the refusals expected below
    // have to come from the run itself, not from preparation.
    for (const RowFailure &f : shortened.landed(run))
        got.emplace_back(f.line, f.reason);
    std::sort(got.begin(), got.end());
    // The limits differ by field: 50 characters for phone, IBAN and name, 10 for postcode and
    // account number. A value of exactly 10 fits: customer 30's account number 1234567890 is
    // stored, while the 13 digits of customer 34 are refused.
    EXPECT_EQ(got, (std::vector<std::pair<int, QString>>{
                       {3, QString::fromUtf8("'+49 (0) 89 / 1234 5678-90 Zentrale, Frau Dr. Oberhuber' ist länger "
                                             "als 50 Zeichen (Telefon 1)")},
                       {4, QString::fromUtf8("'D-01067 Dresden' ist länger als 10 Zeichen (PLZ)")},
                       {5, QString::fromUtf8("'IT60 X054 2811 1010 0000 0123 456 / DE02 1203 0000 0000 2020 51' ist "
                                             "länger als 50 Zeichen (IBAN)")},
                       {6, QString::fromUtf8("'1234567890123' ist länger als 10 Zeichen (Konto-Nr)")},
                       {7, QString::fromUtf8("Name auf 50 Zeichen gekürzt")},
                       {8, QString::fromUtf8("'5.3.' ist kein Datum (Geburtstag)")}}));
    // The five refused customers leave no row. Customer 35's name of 60 characters is cut to 50,
    // the postcode 01067 keeps its leading zero, and the year 45 is read as 1945. substr takes the
    // date without its time part.
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, length(Name), Telefon1, PLZ, IBAN, KontoNr, substr(Geburtstag, 1, 10) "
                                   "FROM tbKunden ORDER BY KundenNr;")),
              (QStringList{"30|8|+49 89 1234567|01067|DE02120300000000202051|1234567890|1980-05-01", "35|50|||||",
                           "37|5|||||1945-12-19"}));
}

// An Italian IBAN as banks print it and a phone number with its trunk prefix and extension fill
// the columns the sheets edit: a customer's, a supplier's and a staff member's row land whole,
// new and written over an earlier record alike, with nothing listed.
TEST_F(ContactImportTest, ALongIbanAndPhoneNumberLandWholeAsTheSheetsKeepThem)
{
    // This has 33 characters with its blanks, the phone number 25. Both are below the customer's
    // limit of 50 and are expected back with blanks and signs unchanged.
    const QString iban = QStringLiteral("IT60 X054 2811 1010 0000 0123 456");
    const QString phone = QStringLiteral("+49 (0) 89 / 1234 5678-90");
    const QString row = iban + u';' + phone + u';' + phone;
    // The first pass creates the three records; the second finds them under the same numbers and
    // rewrites them.
    for (const Duplicates mode : {Duplicates::UpdateChanges, Duplicates::Overwrite}) {
        EXPECT_TRUE(importContacts(ContactKind::Kunden(), {"KundenNr;Name;IBAN;Telefon1;Telefax", "40;Rossi;" + row}, mode)
                        .empty());
        EXPECT_TRUE(importContacts(ContactKind::Lieferanten(),
                                   {"LieferantNr;Firma;IBAN;Telefon3;Telefax", "41;Banca Srl;" + row}, mode)
                        .empty());
        EXPECT_TRUE(importContacts(ContactKind::Personal(),
                                   {"PersonalNr;Name;Telefon;Mobil", "42;Berg;" + phone + u';' + phone}, mode)
                        .empty());
    }
    const QString whole = iban + u'|' + phone + u'|' + phone;
    // Read after both passes, so the stored text is checked as Overwrite left it; the first pass
    // is checked through its empty failure lists.
    EXPECT_EQ(shell(QStringLiteral("SELECT IBAN, Telefon1, Telefax FROM tbKunden WHERE KundenNr=40;")),
              QStringList{whole});
    EXPECT_EQ(shell(QStringLiteral("SELECT IBAN, Telefon3, Telefax FROM tbLieferanten WHERE LieferantNr=41;")),
              QStringList{whole});
    EXPECT_EQ(shell(QStringLiteral("SELECT Telefon, Mobil FROM tbPersonal WHERE PersonalNr=42;")),
              QStringList{phone + u'|' + phone});
}

TEST_F(ContactImportTest, UpdateChangesTouchesOnlyWhatTheFileBrings)
{
    // The stored terms differ from the defaults that Overwrite writes further down: discount 0,
    // price group 1, Vorkasse, 14 days, taxable, not blocked. With default values here, a field
    // reset by mistake would look the same as a kept one. Geburtstag is not given and so starts as
    // Null.
    gConnection->Execute(QStringLiteral(
        "INSERT INTO tbKunden (KundenNr, Name, Ort, Rabatt, PreisGruppe, ZahlArt, ZahlZiel, IsSteuerBar, IsGesperrt, "
        "UstID) VALUES (5, 'alt', 'Köln', 3, 2, 'Bar', 30, 0, -1, 'DE1');"));
    // Ort has a column but an empty cell, while the discount and the other terms have no column;
    // in both cases the stored value has to stay.
    ASSERT_TRUE(importContacts(ContactKind::Kunden(), {"KundenNr;Name;Geburtstag;Ort", "5;Neu;31.12.1980;"},
                               Duplicates::UpdateChanges)
                    .empty());
    EXPECT_EQ(shell(QStringLiteral("SELECT Name, Ort, Rabatt, PreisGruppe, ZahlArt, ZahlZiel, IsSteuerBar, IsGesperrt, "
                                   "UstID, date(Geburtstag) FROM tbKunden WHERE KundenNr=5;")),
              QStringList{QString::fromUtf8("Neu|Köln|3.0|2|Bar|30|0|-1|DE1|1980-12-31")})
        << "blocked, tax-exempt and discount kept without their columns; the Null birthday filled";

    // Overwrite writes the defaults and empty values of unassigned fields.
    ASSERT_TRUE(importContacts(ContactKind::Kunden(), {"KundenNr;Name", "5;Ganz neu"}, Duplicates::Overwrite).empty());
    // Ort, UstID and the birthday filled by the first import are cleared, and IsGesperrt goes from
    // -1 to 0: in this mode a file without that column lifts the block.
    EXPECT_EQ(shell(QStringLiteral("SELECT Name, Ort, Rabatt, PreisGruppe, ZahlArt, ZahlZiel, IsSteuerBar, IsGesperrt, "
                                   "UstID, Geburtstag IS NULL FROM tbKunden WHERE KundenNr=5;")),
              QStringList{QString::fromUtf8("Ganz neu||0.0|1|Vorkasse|14|-1|0||1")});

    // "nicht importieren" leaves the customer alone and names the record as not imported; a
    // new customer of the same file lands.
    const std::vector<RowFailure> skipped =
        importContacts(ContactKind::Kunden(), {"KundenNr;Name", "5;Anders", "6;Neu dazu"}, Duplicates::Skip);
    // An assertion rather than an expectation, because the next lines index the vector and would
    // read past its end if it were empty.
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].line, 2);
    EXPECT_EQ(skipped[0].reason,
              QString::fromUtf8("Kunden-Nr 5 ist schon vorhanden (Doppelte Datensätze nicht importieren)"));
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, Name FROM tbKunden WHERE KundenNr IN (5, 6) ORDER BY KundenNr;")),
              (QStringList{"5|Ganz neu", "6|Neu dazu"}));
}

// The customer's terms as a shop-system export leaves them: the same customer again with those
// cells empty keeps its payment term, price group, discount and tax exemption under "nur
// Änderungen"; a new customer with the same empty cells takes the dialog's defaults.
TEST_F(ContactImportTest, AnEmptyCellLeavesTheStoredTermsAsTheyAre)
{
    const char *header = "KundenNr;Name;ZahlZiel;ZahlArt;PreisGruppe;Rabatt;IsSteuerBar";
    ASSERT_TRUE(importContacts(ContactKind::Kunden(), {header, "7;Laden;30;Rechnung;3;5;0"}, Duplicates::UpdateChanges)
                    .empty());
    // The same five empty cells have two outcomes: customer 7 exists and keeps 30, Rechnung, 3, 5
    // and 0; customer 8 is new and gets 14, Vorkasse, 1, 0 and -1.
    ASSERT_TRUE(importContacts(ContactKind::Kunden(), {header, "7;Laden;;;;;", "8;Neu;;;;;"}, Duplicates::UpdateChanges)
                    .empty());
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, ZahlZiel, ZahlArt, PreisGruppe, Rabatt, IsSteuerBar FROM tbKunden "
                                   "WHERE KundenNr IN (7, 8) ORDER BY KundenNr;")),
              (QStringList{"7|30|Rechnung|3|5.0|0", "8|14|Vorkasse|1|0.0|-1"}));
    // This part stops after preparation. PrepareContacts is given no company connection and leaves
    // the cells empty instead of filling in defaults, so the choice between stored value and
    // default is left to the writer.
    const SourceData source = read(csv(QStringLiteral("leer.csv"), {header, "7;Laden;;;;;"}));
    const PrepareOutcome prepared = PrepareContacts(
        ContactKind::Kunden(), source,
        BuildMapping(gSettingsConnection, ContactMappingRequest(ContactKind::Kunden()), source.columns));
    ASSERT_EQ(prepared.rows.size(), 1u);
    for (const char *field : {"ZahlZiel", "PreisGruppe", "Rabatt", "IsSteuerBar"})
        EXPECT_EQ(prepared.rows[0].cell(QString::fromLatin1(field)), QString()) << field << ": shown empty";
}

// The file's LoginName and UserGruppe have no effect: Berg's row asks for login 'chef' and group
// 'Admin' but gets the trimmed name as login, an empty group and IsAdmin 0. The blocking flag is
// taken from the file.
TEST_F(ContactImportTest, NewStaffMembersGetTheFixedColumns)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, IsGesperrt, LoginName, PIN, UserGruppe) "
                                        "VALUES (30, 'Gesperrt', -1, 'gs', '1234', 'Kasse');"));
    const std::vector<RowFailure> failures = importContacts(
        ContactKind::Personal(),
        {"PersonalNr;Name;LoginName;UserGruppe;IsGesperrt", "31;  Berg  ;chef;Admin;J", "32;Tal;;;ja", "33;See;;;N",
         "34;Wald;;;-1"},
        Duplicates::UpdateChanges);
    EXPECT_TRUE(failures.empty());
    // A file without the blocking column leaves a blocked member blocked.
    EXPECT_TRUE(importContacts(ContactKind::Personal(), {"PersonalNr;Name", "30;Gesperrt"}, Duplicates::UpdateChanges)
                    .empty());
    // The shell prints Null and an empty text alike as nothing. ifnull makes a Null visible, so
    // the blanks expected for new members stand for empty texts.
    EXPECT_EQ(shell(QStringLiteral("SELECT PersonalNr, Name, LoginName, ifnull(PIN, 'NULL'), ifnull(UserGruppe, 'NULL'), "
                                   "IsAdmin, IsGesperrt FROM tbPersonal WHERE PersonalNr >= 30 ORDER BY PersonalNr;")),
              (QStringList{"30|Gesperrt|gs|1234|Kasse|0|-1", "31|Berg|Berg|||0|-1", "32|Tal|Tal|||0|-1",
                           "33|See|See|||0|0", "34|Wald|Wald|||0|-1"}));
}

TEST_F(ContactImportTest, SuppliersOverwriteAndUpdate)
{
    // A BLZ of 0 is stored as empty, and the blanks around the company name are dropped.
    ASSERT_TRUE(importContacts(ContactKind::Lieferanten(), {"LieferantNr;Firma;BLZ;Ort", "17;  Holz AG  ;0;Bonn"},
                               Duplicates::UpdateChanges)
                    .empty());
    EXPECT_EQ(shell(QStringLiteral("SELECT LieferantNr, Firma, BLZ, Ort, Telefon1 FROM tbLieferanten;")),
              QStringList{"17|Holz AG||Bonn|"});
    // The key ' 17 ' finds supplier 17 despite its blanks, and a name that differs in upper and
    // lower case alone is still written. The empty Ort cell leaves Bonn in place.
    ASSERT_TRUE(importContacts(ContactKind::Lieferanten(), {"LieferantNr;Firma;Ort", " 17 ;holz ag;"},
                               Duplicates::UpdateChanges)
                    .empty());
    // Without a WHERE clause, a second supplier record created by mistake would show up as another
    // line.
    EXPECT_EQ(shell(QStringLiteral("SELECT Firma, Ort FROM tbLieferanten;")), QStringList{"holz ag|Bonn"});
    ASSERT_TRUE(importContacts(ContactKind::Lieferanten(), {"LieferantNr;Firma", "17;Holz"}, Duplicates::Overwrite)
                    .empty());
    EXPECT_EQ(shell(QStringLiteral("SELECT Firma, Ort FROM tbLieferanten;")), QStringList{"Holz|"});
}

TEST_F(ContactImportTest, ARowTheDatabaseRefusesIsListedAndTheNextLands)
{
    // RAISE(ABORT) undoes the failing statement but leaves the surrounding transaction open, so an
    // import can go on with the next row. The trigger is created through the separate sqlite3
    // process and becomes part of the database file, where the insert made through gConnection
    // meets it.
    shell(QStringLiteral("CREATE TRIGGER refuse_kunde BEFORE INSERT ON tbKunden WHEN NEW.KundenNr=2 "
                         "BEGIN SELECT RAISE(ABORT, 'Kunde gesperrt'); END;"));
    const std::vector<RowFailure> failures =
        importContacts(ContactKind::Kunden(), {"KundenNr;Name", "1;a", "2;b", "3;c"}, Duplicates::Overwrite);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].line, 3);
    EXPECT_TRUE(failures[0].reason.contains(QStringLiteral("Kunde gesperrt")));
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr FROM tbKunden ORDER BY KundenNr;")), (QStringList{"1", "3"}));
}

} // namespace importtest
