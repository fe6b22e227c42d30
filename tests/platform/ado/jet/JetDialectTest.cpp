/*
 * Runs Jet queries against SQLite and checks the values, comparisons, dates and refusals that come
 * back. db.value, db.rows and db.exec take Jet's syntax, while db.run gives SQLite its own, so the
 * choice between them decides whether a literal is translated on the way. The tests on JetQueries
 * start from two small booking tables that are filled anew for each of them; the others build what
 * they need. Where a rule exists both as an SQL function or collation and as a function in memory,
 * the tests ask both, since indexes and searches depend on the two agreeing.
 */
#include "JetTestDb.h"

#include <JetValues.h>

#include <QDate>

#include <limits>

using ado::jet::DateSettings;

namespace {

// A booking head and line as the register writes them, for the expression cases.
class JetQueries : public ::testing::Test
{
protected:
    // Runs before each test of the fixture. The row numbers used in the queries rely on the order
    // of these inserts, because the counters hand out 1 and 2.
    void SetUp() override
    {
        db.exec(QStringLiteral(
            "CREATE TABLE tbBuchung (BuchungID AUTOINCREMENT(1, 1) PRIMARY KEY, ZahlArt VARCHAR(20), "
            "KundenNr LONG, Vorname VARCHAR(50), Name VARCHAR(50), Firma VARCHAR(50), Datum DATETIME, "
            "Zeit DATETIME, IsStorniert BIT, Bemerkung MEMO)"));
        db.exec(QStringLiteral(
            "CREATE TABLE tbBuchungDetail (ID AUTOINCREMENT(1, 1) PRIMARY KEY, BuchungID LONG, EAN VARCHAR(30), "
            "SteuerSatz DOUBLE, GesamtPreisBrutto DOUBLE, Menge DOUBLE)"));
        // Firma is empty here and Vorname is Null in the next row. The expected values tell these
        // two apart, so they must not be made alike. IsStorniert is left out of both rows to get
        // the default of a Yes/No column.
        db.exec(QStringLiteral(
            "INSERT INTO tbBuchung (ZahlArt, KundenNr, Vorname, Name, Firma, Datum, Zeit, Bemerkung) VALUES "
            "('BAR', 17, 'Anna', 'Weiß', '', '2027-03-05', '14:07:09', 'Lieferung für Müller')"));
        db.exec(QStringLiteral(
            "INSERT INTO tbBuchung (ZahlArt, KundenNr, Vorname, Name, Firma, Datum, Zeit) VALUES "
            "('KARTE', 18, Null, 'Ohne', 'Feinkost GmbH', '2027-03-06', '09:30:00')"));
        // The amounts are chosen to give round net values: 11.9 / 1.19 = 10 and 10.75 / 1.075 =
        // 10, which makes the expected sum 20.
        db.exec(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, SteuerSatz, GesamtPreisBrutto, Menge) "
                               "VALUES (1, '4006381333931', 19, 11.9, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, SteuerSatz, GesamtPreisBrutto, Menge) "
                               "VALUES (1, '401-Pfand', 7.5, 10.75, 2)"));
    }

    // googletest builds a new fixture for each test, so tables created in one test are not there
    // in the next.
    JetTestDb db;
};

} // namespace

// A result shows its own form unless text is asked for: 7 / 2 comes back as 3.5, while a number
// joined by & or passed to CStr appears with a comma. The same holds for dates, which come back as
// 2024-02-29 but read 05.03.2027 once joined. Null is shown as the word NULL.
TEST_F(JetQueries, ExpressionsGiveJetsValues)
{
    // Many rows join several results with & to test them in one go, so an expected text has to be
    // read in pieces: "-3-2-121,2" is -3, -2, -1, 2 and 1,2.
    struct Case { const char *sql; const char *expected; };
    // DateDiff counts boundaries passed, not full spans: 31 January to 1 February is one month,
    // and 10:59 to 11:00 one hour. From 28 February to 1 March 2024 it is 2 days, for the leap
    // year. DateSerial(2024, 13, 0) runs over into January 2025 and back one day, to 31.12.2024.
    // Val stops at the comma and skips blanks, so 7 + 12 = 19. True is -1, which makes four
    // IsNumeric results read -1, 0, 0, -1.
    const Case cases[] = {
        // & treats Null as empty text and writes numbers the German way
        {"SELECT 'a' & Null & 7.5 & ' ' & 19", "a7,5 19"},
        {"SELECT Null & Null", "NULL"},
        {"SELECT [tbBuchung].[ZahlArt] & ' ' & [tbBuchungDetail].[SteuerSatz] & '%' AS Vorgang "
         "FROM tbBuchung INNER JOIN tbBuchungDetail ON tbBuchung.BuchungID = tbBuchungDetail.BuchungID "
         "WHERE tbBuchungDetail.ID = 2", "BAR 7,5%"},
        {"SELECT Vorname & ' ' & Name FROM tbBuchung WHERE BuchungID = 2", " Ohne"},
        {"SELECT 'Summe: ' & 3 + 4", "Summe: 7"},               // & binds looser than +
        {"SELECT Datum & '' FROM tbBuchung WHERE BuchungID = 1", "05.03.2027"},
        // [table.column] names a column of a table
        {"SELECT Sum(CCur([tbBuchungDetail.GesamtPreisBrutto] / ([tbBuchungDetail.SteuerSatz] / 100 + 1))) "
         "AS GesamtNetto FROM tbBuchungDetail WHERE BuchungID = 1", "20"},
        {"SELECT Trim(IIf([Firma]='',[Vorname] & ' ' & [Name],[Firma])) AS Person FROM tbBuchung "
         "WHERE BuchungID = 1", "Anna Weiß"},
        {"SELECT Trim(IIf([Firma]='',[Vorname] & ' ' & [Name],[Firma])) AS Person FROM tbBuchung "
         "WHERE BuchungID = 2", "Feinkost GmbH"},
        {"SELECT '[' & LTrim('  a  ') & '|' & RTrim('  a  ') & ']'", "[a  |  a]"},
        {"SELECT UCase('straße äöü') & LCase('ÄÖÜ')", "STRAßE ÄÖÜäöü"},
        {"SELECT Len('Müller') & Left('Grüße', 3) & Mid('Grüße', 3, 2) & Right('Grüße', 2) & Mid('abc', 2)",
         "6Grüüßßebc"},
        {"SELECT Left(7.5, 2)", "7,"},
        {"SELECT InStr('Müller', 'LL') & InStr(4, 'abcabc', 'a') & InStr('abc', 'x')", "340"},
        {"SELECT Year(Datum) & '-' & Month(Datum) & '-' & Day(Datum) FROM tbBuchung WHERE BuchungID = 1",
         "2027-3-5"},
        {"SELECT Hour(Zeit) * 100 + Minute(Zeit) FROM tbBuchung WHERE BuchungID = 1", "1407"},
        {"SELECT Weekday(#05.03.2027#)", "6"},                    // a Friday, Sunday being 1
        {"SELECT DateAdd('m', 1, #31.01.2024#)", "2024-02-29"},
        {"SELECT DateAdd('h', 2, #05.03.2027 23:30:00#)", "2027-03-06 01:30:00"},
        {"SELECT DateAdd('d', -1, Datum) FROM tbBuchung WHERE BuchungID = 1", "2027-03-04"},
        {"SELECT DateDiff('d', #28.02.2024#, #01.03.2024#) & DateDiff('m', #31.01.2024#, #01.02.2024#) & "
         "DateDiff('yyyy', #31.12.2023#, #01.01.2024#) & DateDiff('ww', #02.03.2024#, #03.03.2024#) & "
         "DateDiff('h', #05.03.2027 10:59:00#, #05.03.2027 11:00:00#)", "21111"},
        {"SELECT DatePart('q', #05.08.2027#) & DatePart('ww', #01.01.2027#)", "31"},
        {"SELECT DateSerial(2024, 13, 0) & ' ' & DateSerial(27, 3, 5)", "31.12.2024 05.03.2027"},
        {"SELECT TimeSerial(14, 90, 0) & ' ' & TimeValue(#05.03.2027 14:05:00#)", "15:30:00 14:05:00"},
        {"SELECT Format(Zeit, \"HH:MM\") FROM tbBuchung WHERE BuchungID = 1", "14:07"},
        {"SELECT Format(Datum, 'dd.mm.yyyy') FROM tbBuchung WHERE BuchungID = 2", "06.03.2027"},
        {"SELECT Format(1234.5, '#,##0.00')", "1.234,50"},
        {"SELECT Format(GesamtPreisBrutto, '0.00') FROM tbBuchungDetail WHERE ID = 1", "11,90"},
        {"SELECT Format(Null, '0.00')", "NULL"},
        {"SELECT CCur(1.23455)", "1.2346"},                       // half-even to four decimals
        {"SELECT CCur('1,5')", "1.5"},
        {"SELECT CDbl('4006381333931')", "4006381333931"},
        {"SELECT CLng(2.5) & CLng(3.5) & CInt('-2,5')", "24-2"},
        {"SELECT CStr(7.5) & CStr(19)", "7,519"},
        {"SELECT Val('7,5') + Val(' 1 2')", "19"},
        {"SELECT IsNumeric('12,5') & IsNumeric('401-Pfand') & IsNumeric(Null) & IsNumeric(4)", "-100-1"},
        {"SELECT True & False", "-10"},
        {"SELECT 7 / 2", "3.5"},                                  // Jet divides in floating point
        {"SELECT 'ab' + 'cd'", "abcd"},                           // + joins texts
        {"SELECT '5' + 1 + 1.5", "7.5"},
        {"SELECT 'x' + Null", "NULL"},
        {"SELECT 7 \\ 2", "3"},
        {"SELECT 7 Mod 2", "1"},
        {"SELECT 2 ^ 3", "8"},
        {"SELECT Int(-2.5) & Fix(-2.5) & Sgn(-3) & Round(2.5) & Round(1.25, 1)", "-3-2-121,2"},
        {"SELECT IsNull(Vorname) FROM tbBuchung WHERE BuchungID = 2", "-1"},
        {"SELECT First(ZahlArt) & Last(ZahlArt) FROM tbBuchung", "BARKARTE"},
        {"SELECT COUNT(*) AS Anzahl FROM tbBuchung WHERE (IsStorniert=0)", "2"},   // Yes/No default No
        {"SELECT MAX(KundenNr) + 1 AS NewNumber FROM tbBuchung WHERE ZahlArt='SCHECK'", "NULL"},
        {"SELECT COUNT(*) FROM tbBuchung WHERE Bemerkung LIKE '%MÜLLER%'", "1"},  // LIKE on MEMO
        {"select count(*) as Anzahl from tbBuchung where Datum Between #01.03.2027# and #05.03.2027#", "1"},
        {"SELECT TOP 1 ZahlArt FROM tbBuchung ORDER BY ZahlArt DESC", "KARTE"},
        {"SELECT COUNT(*) FROM tbBuchung WHERE KundenNr IN (SELECT KundenNr FROM tbBuchung WHERE ZahlArt = 'bar')",
         "1"},
        {"SELECT length(ZahlArt) FROM tbBuchung WHERE BuchungID = 2", "5"},      // SQLite's own function
        {"SELECT ('100%' LIKE '100!%' ESCAPE '!') & ('1000' LIKE '100!%' ESCAPE '!')", "10"},
        {"  SELECT  ZahlArt  FROM tbBuchung  WHERE BuchungID=1 ;  ", "BAR"},
    };
    for (const Case &c : cases) {
        // Caught for each case, so a statement that is refused fails under its own text and the
        // cases after it still run.
        try {
            EXPECT_EQ(str(db.value(QString::fromUtf8(c.sql))), c.expected) << c.sql;
        } catch (const platform::Error &e) {
            ADD_FAILURE() << c.sql << ": " << e.what();
        }
    }
}

TEST_F(JetQueries, ParametersJoinWithWildcards)
{
    // "EAN LIKE ? + '%'" with the prefix bound as text, as the program sends it.
    const QStringList sql = ado::jet::TranslateToSqlite(
        db.handle(), QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE EAN LIKE ? + '%'"), {});
    // The test goes on with the first statement only, so there must be exactly one.
    ASSERT_EQ(sql.size(), 1);
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), sql.first().toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK);
    // SQLITE_STATIC tells SQLite not to copy the text, which is right for a literal that outlives
    // the statement. The length -1 means up to the terminating zero.
    sqlite3_bind_text(stmt, 1, "400", -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // 4006381333931 begins with 400, while 401-Pfand does not.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    // A statement that is not finalized would keep the connection from closing fully.
    sqlite3_finalize(stmt);
}

TEST_F(JetQueries, CurrentDateAndTimeAreLocalInTheStoredForms)
{
    const QString today = db.value(QStringLiteral("SELECT DATE()"));
    EXPECT_EQ(today, QDate::currentDate().toString(Qt::ISODate));
    const QString now = db.value(QStringLiteral("SELECT Now()"));
    // A full stamp such as 2027-03-05 14:05:09 has 19 characters. At exactly midnight the stored
    // form is the bare day, hence the second possibility.
    EXPECT_TRUE(now.size() == 19 || now == today) << str(now);
    EXPECT_TRUE(ado::jet::ParseStoredDate(db.value(QStringLiteral("SELECT Time()"))).has_value());
    // Promotions still running today: the end day counts in full.
    db.exec(QStringLiteral("CREATE TABLE tbPreisAktion (AktionID LONG NOT NULL PRIMARY KEY, Beginn DATETIME, "
                           "Ende DATETIME)"));
    // The end day is stored by DATE() itself, so the test holds on any day it is run.
    db.exec(QStringLiteral("INSERT INTO tbPreisAktion VALUES (1, '2020-01-01', DATE())"));
    db.exec(QStringLiteral("INSERT INTO tbPreisAktion VALUES (2, '2020-01-01', '2020-01-31')"));
    // DATE() has no time of day, so on the last day both sides are equal and >= still holds. Only
    // the promotion that ended in January 2020 drops out.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktion WHERE (Ende >= DATE());"))), "1");
    // The same rule with the columns as the bounds: BETWEEN includes its upper end.
    EXPECT_EQ(str(db.value(QStringLiteral(
                  "SELECT COUNT(*) FROM tbPreisAktion WHERE (DATE() BETWEEN tbPreisAktion.Beginn AND tbPreisAktion.Ende)"))),
              "1");
}

TEST_F(JetQueries, NewNumberFromNumericArticleNumbers)
{
    db.exec(QStringLiteral("CREATE TABLE tbArtikel (EAN VARCHAR(30) NOT NULL PRIMARY KEY, Bezeichnung VARCHAR(50))"));
    // Only 4006381333931 and 12 are numeric. 401-Pfand begins with digits and WGS4711 ends with
    // them, so a check that looks at a part of the text would let one of them through.
    for (const char *ean : {"4006381333931", "401-Pfand", "ZWS", "12", "WGS4711"})
        db.exec(QStringLiteral("INSERT INTO tbArtikel (EAN) VALUES ('%1')").arg(QLatin1String(ean)));
    // The comparison with True works only if IsNumeric gives exactly -1. The result needs more
    // than 32 bits and must be written out in full, without an exponent or decimals.
    EXPECT_EQ(str(db.value(QStringLiteral(
                  "SELECT MAX(CDbl(EAN)) + 1 AS NewNumber FROM tbArtikel WHERE (((IsNumeric(EAN))=True));"))),
              "4006381333932");
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE IsNumeric(EAN) <> 0"))), "2");
}

TEST_F(JetQueries, FormattedTimeAliasKeepsGroupingByTheColumn)
{
    // The alias equals a column name; grouping must still be by the minute, not by the raw time.
    db.exec(QStringLiteral("CREATE TABLE tbBestellungTemp (ID AUTOINCREMENT(1, 1) PRIMARY KEY, GroupID LONG, "
                           "Datum DATETIME, Zeit DATETIME, PersonalName VARCHAR(50))"));
    // Group 1 holds two times within the minute 14:07, group 2 two different minutes, so grouping
    // by the minute gives 1 + 2 = 3 rows, while the raw times would give 4.
    const char *rows[][3] = {{"1", "14:07:09", "Anna"}, {"1", "14:07:50", "anna"}, {"2", "09:00:00", "Bernd"},
                             {"2", "09:01:00", "Bernd"}};
    for (const auto &r : rows)
        db.exec(QStringLiteral("INSERT INTO tbBestellungTemp (GroupID, Datum, Zeit, PersonalName) "
                               "VALUES (%1, '2027-03-05', '%2', '%3')")
                    .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2])));
    const QList<QStringList> result = db.rows(QStringLiteral(
        "SELECT GroupID, Datum, Format(Zeit,\"HH:MM\") AS Zeit, PersonalName AS Benutzer FROM tbBestellungTemp "
        "GROUP BY GroupID, Datum, Format(Zeit,\"HH:MM\"), PersonalName ORDER BY GroupID DESC;"));
    // An ASSERT, because the checks after it read rows 0 and 2.
    ASSERT_EQ(result.size(), 3);
    // GroupID is sorted downwards, so both rows of group 2 come first and group 1 is the last, at
    // index 2.
    EXPECT_EQ(result[0][0], QStringLiteral("2"));
    EXPECT_EQ(result[2][2], QStringLiteral("14:07"));
    EXPECT_EQ(result[2][3].toLower(), QStringLiteral("anna")); // "Anna" and "anna" are one group
}

TEST(JetText, ComparesWithoutCaseIncludingUmlautsAndSharpS)
{
    JetTestDb db;
    // Name and Ort get the same texts at first. Name carries the unique key, while Ort is free to
    // take spellings that count as equal.
    db.exec(QStringLiteral("CREATE TABLE tbKunden (KundenNr LONG NOT NULL PRIMARY KEY, Name VARCHAR(50) UNIQUE, "
                           "Ort VARCHAR(50))"));
    const char *names[] = {"Müller", "Muller", "Straße", "Äpfel", "Apfel", "Birne", "zebra", "Öl", "Ober"};
    int nr = 0;
    // The first arg fills %1 and leaves %2 in both places, and the second arg then puts the name
    // into both columns.
    for (const char *name : names)
        db.exec(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Ort) VALUES (%1, '%2', '%2')")
                    .arg(++nr)
                    .arg(QString::fromUtf8(name)));
    // This row and the next repeat two places in another spelling under new names, so the unique
    // key accepts them. The table now holds 11 rows.
    db.exec(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Ort) VALUES (20, 'Zeta', 'MÜLLER')"));
    db.exec(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Ort) VALUES (21, 'Eta', 'STRASSE')"));

    struct Case { const char *where; const char *count; };
    // Equality and LIKE treat ß differently: = 'strasse' finds both spellings, but 'stra_e' finds
    // only Straße, because the underscore stands for one character and STRASSE has two there. NOT
    // LIKE '%e%' leaves Öl alone. The last pattern is taken from the row itself, so a pattern
    // prepared for one row must not be used again for the next.
    const Case cases[] = {
        {"Ort = 'müller'", "2"},
        {"Ort = 'strasse'", "2"},            // ß is ss
        {"Ort = 'Muller'", "1"},             // accents still count
        {"Ort LIKE 'mü%'", "2"},
        {"Ort LIKE '%LLER'", "3"},
        {"Ort LIKE 'stra_e'", "1"},
        {"Ort LIKE 'Ä%'", "1"},
        {"Ort NOT LIKE '%e%'", "1"},
        {"Ort > 'Apfel' AND Ort < 'Birne'", "1"},   // Äpfel sorts among the a's
        {"Ort IN ('birne', 'ZEBRA')", "2"},
        {"UCase(Ort) LIKE Ort", "11"},        // a pattern that changes per row
    };
    for (const Case &c : cases)
        EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbKunden WHERE ") + QString::fromUtf8(c.where))),
                  c.count)
            << c.where;

    const QList<QStringList> groups = db.rows(QStringLiteral("SELECT Ort FROM tbKunden GROUP BY Ort ORDER BY Ort ASC;"));
    QStringList order;
    // The 11 rows form 9 groups, since Müller and Straße occur in two spellings each. Lower case
    // and ss make the outcome independent of which spelling a group shows.
    for (const QStringList &g : groups) // a group shows the text of any of its rows
        order.append(g.first().toLower().replace(QString::fromUtf8("ß"), QStringLiteral("ss")));
    EXPECT_EQ(order.join(QLatin1Char(',')),
              QString::fromUtf8("apfel,äpfel,birne,muller,müller,ober,öl,strasse,zebra"));
    // A unique key refuses the same name in other letter case.
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name) VALUES (30, 'MÜLLER')")); })
                     .isEmpty());
    // Computed text groups and sorts the same way.
    EXPECT_EQ(str(db.value(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT Trim(Ort) AS T FROM tbKunden GROUP BY Trim(Ort))"))),
              "9");
}

TEST(JetDates, LiteralsFollowTheConnectionsDateSettings)
{
    // The literal is selected bare, so stored shows the exact text that the dialect writes into
    // SQLite.
    struct Case { DateSettings settings; const char *literal; const char *stored; };
    const DateSettings german;   // dd.mm.yyyy, ".", "#"
    // With the apostrophe as date mark, dates and ordinary texts are quoted alike, and only the
    // content tells them apart.
    const DateSettings iso{QStringLiteral("yyyy.mm.dd"), QStringLiteral("-"), QStringLiteral("'")};
    const DateSettings slash{QStringLiteral("dd.mm.yyyy"), QStringLiteral("/"), QStringLiteral("#")};
    // Digits are filled up to the stored form, so 5.3.24 becomes 2024-03-05 with the century
    // added. 'Apfel-Birne' contains the separator of its settings and must still stay text,
    // because it does not read as a date.
    const Case cases[] = {
        {german, "#05.03.2024#", "2024-03-05"},
        {german, "#5.3.24#", "2024-03-05"},
        {german, "#05-03-2024#", "2024-03-05"},
        {german, "#2024-03-05#", "2024-03-05"},               // ISO is always read as ISO
        {german, "#05.03.2024 14:30:00#", "2024-03-05 14:30:00"},
        {german, "#05.03.2024 00:00:00#", "2024-03-05"},      // midnight is the bare day
        {german, "#14:30#", "14:30:00"},
        {german, "'05.03.2024'", "05.03.2024"},               // with # as wildcard quoted text stays text
        {slash, "#05/03/2024#", "2024-03-05"},
        {iso, "'2024-03-05'", "2024-03-05"},
        {iso, "'2024-3-5'", "2024-03-05"},
        {iso, "'2024-03-05 08:15:00'", "2024-03-05 08:15:00"},
        {iso, "'Apfel-Birne'", "Apfel-Birne"},
    };
    for (const Case &c : cases) {
        // The settings are handed over when the database is opened, so each case opens its own.
        JetTestDb db(c.settings);
        EXPECT_EQ(str(db.value(QStringLiteral("SELECT ") + QLatin1String(c.literal))), c.stored) << c.literal;
    }
    JetTestDb db;
    // February 2024 has 29 days. A date that does not exist must raise an error and not roll over
    // into March.
    EXPECT_TRUE(errorOf([&] { db.value(QStringLiteral("SELECT #31.02.2024#")); }).contains(QStringLiteral("Datum")));
}

TEST(JetDates, BetweenBoundsDayColumnsAndDateTimeColumnsAsJetDid)
{
    // Runs once with # dates and once with quoted ones; both have to select the same rows.
    for (const DateSettings &settings :
         {DateSettings{}, DateSettings{QStringLiteral("yyyy.mm.dd"), QStringLiteral("-"), QStringLiteral("'")}}) {
        JetTestDb db(settings);
        db.exec(QStringLiteral("CREATE TABLE tbProtokoll (ID AUTOINCREMENT(1, 1) PRIMARY KEY, Tag DATETIME, "
                               "Datum DATETIME DEFAULT NOW())"));
        // Each row has the bare day in Tag and a date with time in Datum. The last Datum is a bare
        // day too, as a value stored at midnight would be.
        const char *rows[][2] = {{"2024-02-29", "2024-02-29 23:59:59"},
                                 {"2024-03-01", "2024-03-01 00:00:00"},
                                 {"2024-03-31", "2024-03-31 10:00:00"},
                                 {"2024-04-01", "2024-04-01"}};
        // Sent with run, so SQLite stores the texts as they stand. In particular 2024-03-01
        // 00:00:00 keeps its time, although the dialect would shorten such a literal to the day.
        for (const auto &r : rows)
            db.run(QStringLiteral("INSERT INTO tbProtokoll (Tag, Datum) VALUES ('%1', '%2')")
                       .arg(QLatin1String(r[0]), QLatin1String(r[1])));
        // The mark decides how the period has to be written: # needs the German form here, the
        // apostrophe the ISO form.
        const bool hash = settings.wildCard == QLatin1String("#");
        const QString period = hash ? QStringLiteral("#01.03.2024# AND #31.03.2024#")
                                    : QStringLiteral("'2024-03-01' AND '2024-03-31'");
        // The day column includes the last day; the date+time column stops at its midnight.
        EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbProtokoll WHERE Tag BETWEEN ") + period)), "2");
        // Stored dates compare as texts. 2024-03-31 10:00:00 is longer than the bound 2024-03-31
        // and so greater, which leaves only the row of 1 March.
        EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbProtokoll WHERE Datum BETWEEN ") + period)), "1");
        const QString dayAfter = hash ? QStringLiteral("#01.03.2024# AND #01.04.2024#")
                                      : QStringLiteral("'2024-03-01' AND '2024-04-01'");
        // With the day after as the upper bound, 31 March at 10:00 is included, but so is 1 April
        // itself, which equals the bound: 3 rows.
        EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbProtokoll WHERE Datum BETWEEN ") + dayAfter)), "3");
    }
}

TEST(JetErrors, OtherJetSyntaxIsRefusedClearly)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE tbArtikel (EAN VARCHAR(30), Bezeichnung VARCHAR(50), Preis DOUBLE)"));
    // All of these have to be stopped by the dialect, with a message that says so. The UPDATE
    // names tbX, which does not exist, so an error from SQLite about the table would mean that the
    // statement had got through. 'Apf*' is refused because * would be matched literally and the
    // search would silently find nothing.
    const char *refused[] = {
        "SELECT * FROM tbArtikel WHERE Bezeichnung LIKE 'Apf*'",
        "PARAMETERS [Wert] Long; SELECT * FROM tbArtikel",
        "TRANSFORM Sum(Preis) SELECT EAN FROM tbArtikel GROUP BY EAN PIVOT Bezeichnung",
        "SELECT StDev(Preis) FROM tbArtikel",
        "SELECT Nz(Preis, 0) FROM tbArtikel",
        "SELECT Gibtsnicht(Preis) FROM tbArtikel",
        "UPDATE tbArtikel INNER JOIN tbX ON tbArtikel.EAN = tbX.EAN SET Preis = 1",
        "SELECT * FROM tbArtikel IN 'andere.mdb'",
        "SELECT TOP 10 PERCENT * FROM tbArtikel",
    };
    for (const char *sql : refused)
        EXPECT_TRUE(errorOf([&] { db.exec(QString::fromUtf8(sql)); }).contains(QStringLiteral("nicht unterstützt")))
            << sql;
    // A literal asterisk inside a % search is a character, as it was with the old provider.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE Bezeichnung LIKE '%*%'"))), "0");
    // An open quotation mark, an open bracket and an open date. These must be reported as syntax
    // errors and not as unsupported, so the start of the message is compared.
    for (const char *broken : {"SELECT 'offen FROM tbArtikel", "SELECT Left(EAN FROM tbArtikel", "SELECT #01.02.2024"})
        EXPECT_TRUE(errorOf([&] { db.exec(QString::fromUtf8(broken)); }).startsWith(QStringLiteral("Syntaxfehler")))
            << broken;
}

TEST(JetTranslation, RepeatedTextsComeFromTheCacheAndSqliteStatementsPass)
{
    JetTestDb db;
    const QString sql = QStringLiteral("SELECT [a].[b] & 'x' FROM [a] WHERE c = #01.02.2024#");
    const QStringList first = ado::jet::TranslateToSqlite(db.handle(), sql, {});
    // The second call has to give the same list as the first, whichever way it was obtained.
    EXPECT_EQ(ado::jet::TranslateToSqlite(db.handle(), sql, {}), first);
    // The brackets go where a name does not need them, & becomes a call of jet_concat, and the
    // date is read day first: 01.02.2024 is 1 February.
    EXPECT_EQ(first.join(QLatin1Char(';')), QStringLiteral("SELECT jet_concat(a.b, 'x') FROM a WHERE c = '2024-02-01'"));
    const QString plain = QStringLiteral("SELECT * FROM tbArtikel WHERE (EAN='4006381333931');");
    // A statement without anything peculiar to Jet comes back letter for letter, including its
    // brackets and the semicolon.
    EXPECT_EQ(str(ado::jet::TranslateToSqlite(db.handle(), plain, {}).join(QLatin1Char('|'))), str(plain));
    // These are SQLite's own commands and have to come back as a single unchanged statement, the
    // file name in quotes included.
    for (const char *own : {"PRAGMA foreign_keys = ON", "BEGIN IMMEDIATE", "COMMIT", "VACUUM INTO '/tmp/x.db'"})
        EXPECT_EQ(ado::jet::TranslateToSqlite(db.handle(), QString::fromUtf8(own), {}),
                  QStringList{QString::fromUtf8(own)});
    // Several statements in one text, comments dropped.
    EXPECT_EQ(ado::jet::TranslateToSqlite(db.handle(), QStringLiteral("-- Kopf\nDELETE * FROM t; DELETE FROM u;"), {})
                  .size(),
              2);
}

TEST(JetText, InMemoryComparisonAndLikeAgreeWithSql)
{
    JetTestDb db;
    struct Order { const char *a; const char *b; int sign; };
    // 'a' before 'B' holds only when case is ignored, since capitals have the lower byte codes.
    // Muller comes before Müller: the accent decides only after the letters have turned out the
    // same.
    const Order orders[] = {
        {"Müller", "MÜLLER", 0}, {"Straße", "STRASSE", 0}, {"ẞ", "ss", 0},   {"x😀", "X😀", 0},
        {"Apfel", "Äpfel", -1},  {"Äpfel", "Birne", -1},   {"a", "B", -1},   {"Ober", "Öl", -1},
        {"", "a", -1},           {"Muller", "Müller", -1}, {"zebra", "Zeh", -1},
    };
    // Reduces a result to -1, 0 or 1, so that CompareText may return any number of the right sign.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Order &o : orders) {
        const QString a = QString::fromUtf8(o.a);
        const QString b = QString::fromUtf8(o.b);
        EXPECT_EQ(sign(ado::jet::CompareText(a, b)), o.sign) << o.a << " / " << o.b;
        // Swapping the texts has to reverse the sign, or sorting and index lookups could not rely
        // on the order.
        EXPECT_EQ(sign(ado::jet::CompareText(b, a)), -o.sign) << o.b << " / " << o.a;
        // Two literals have no column to take a collation from, so it is named in each comparison;
        // otherwise SQLite would compare bytes.
        const QString sql = QStringLiteral("SELECT CASE WHEN '%1' = '%2' COLLATE JETNOCASE THEN 0 WHEN '%1' < '%2' "
                                           "COLLATE JETNOCASE THEN -1 ELSE 1 END")
                                .arg(a, b);
        EXPECT_EQ(db.run(sql).first().first().toInt(), o.sign) << o.a << " / " << o.b;
    }
    struct Like { const char *text; const char *pattern; bool match; };
    // "_X" against 😀x shows that the underscore takes a whole character, even one that fills two
    // places in a QString. For "%ab_" the first ab in abcabd leads nowhere, because text remains
    // after the c, so the match has to go back and try the second. An empty pattern does not match
    // abc, and "a_" wants exactly two characters.
    const Like likes[] = {
        {"Müller", "mü%", true},  {"Straße", "stra_e", true}, {"abc", "a_", false},  {"100%", "100%", true},
        {"", "%", true},          {"😀x", "_X", true},         {"Öl", "öL", true},    {"Öl", "ol", false},
        {"abcabd", "%ab_", true}, {"abc", "", false},         {"MEMO text", "%TEXT", true},
    };
    for (const Like &l : likes) {
        const QString text = QString::fromUtf8(l.text);
        const QString pattern = QString::fromUtf8(l.pattern);
        EXPECT_EQ(ado::jet::LikeMatch(text, pattern), l.match) << l.text << " LIKE " << l.pattern;
        EXPECT_EQ(db.run(QStringLiteral("SELECT '%1' LIKE '%2'").arg(text, pattern)).first().first(),
                  l.match ? QStringLiteral("1") : QStringLiteral("0"))
            << l.text << " LIKE " << l.pattern;
    }
}

// LCASE and UCASE change case a whole character at a time, each to one character, and LCASE
// folds exactly as LIKE does, for every character with a case partner, also beyond U+FFFF: two
// characters that LIKE takes for one have one lower case, in SQL and in memory. The search
// structures store texts lower-cased by LCASE and are looked up by what LIKE matches.
TEST(JetText, LowerCaseFoldsEveryCharacterAsLikeDoes)
{
    // Builds the text of a single character; beyond U+FFFF that is a surrogate pair, two places
    // long.
    const auto text = [](char32_t c) { return QString::fromUcs4(&c, 1); };
    JetTestDb db;
    db.run(QStringLiteral("CREATE TABLE paar (a TEXT, b TEXT, klein TEXT)"));
    // One transaction around thousands of inserts, which would otherwise each be committed
    // separately.
    db.run(QStringLiteral("BEGIN"));
    int pairs = 0;
    int beyond = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of a pair and not characters, so no valid text can be made from
        // one alone.
        if (QChar::isSurrogate(c))
            continue;
        // Upper and title case are often the same, so a pair may be stored twice: 'a' gives 'A'
        // both times. That does no harm, as the checks hold for each row by itself.
        for (const char32_t partner : {QChar::toUpper(c), QChar::toLower(c), QChar::toTitleCase(c)}) {
            if (partner == c)
                continue;
            const QString a = text(c);
            const QString b = text(partner);
            const QString klein = ado::jet::LowerCase(a);
            // Counted in whole characters. A lower case that grew longer would shift the positions
            // in the stored search texts.
            EXPECT_EQ(klein.toUcs4().size(), 1) << std::hex << unsigned(c);
            // The same lower case is demanded only where LIKE takes the two for one. A case
            // partner that LIKE keeps apart may fold differently.
            if (ado::jet::LikeMatch(a, b)) {
                EXPECT_EQ(ado::jet::LowerCase(b), klein) << std::hex << unsigned(c) << " / " << unsigned(partner);
                beyond += c > 0xFFFF;
            }
            // Pairs that LIKE does not match are stored too, because the query below lets SQL make
            // that decision itself.
            db.run(QStringLiteral("INSERT INTO paar VALUES ('%1', '%2', '%3')").arg(a, b, klein));
            ++pairs;
        }
    }
    db.run(QStringLiteral("COMMIT"));
    // The two lower bounds keep the test from passing emptily, for instance if the case tables
    // knew no characters beyond U+FFFF.
    EXPECT_GT(pairs, 2000);
    EXPECT_GT(beyond, 300); // Deseret, Osage, Old Hungarian, Warang Citi, Medefaidrin, Adlam, ...
    // Finds pairs that break either rule: jet_case differs from the lower case computed in memory,
    // or LIKE matches the pair and the partner folds to something else.
    const QList<QStringList> different = db.run(QStringLiteral(
        "SELECT a, b FROM paar WHERE jet_case(a, 0) <> klein OR (a LIKE b AND jet_case(b, 0) <> klein)"));
    EXPECT_TRUE(different.isEmpty()) << different.size() << " pairs, the first "
                                     << different.value(0).join(QLatin1String(" / ")).toStdString();

    struct Case { const char *sql; const char *expected; };
    // ß has no single capital, so UCase leaves it alone, while ẞ does have a lower case and
    // becomes ß. A text in the stored date form is turned into the German form before its case is
    // changed; 2024-13-05 has no valid month and stays as it is.
    const Case cases[] = {
        {"SELECT LCase('𐐀𐐁 Ärger 𞤀')", "𐐨𐐩 ärger 𞤢"},
        {"SELECT UCase('𐐨𐐩 ärger 𞤢')", "𐐀𐐁 ÄRGER 𞤀"},
        {"SELECT UCase('Straße'), LCase('STRAẞE')", "STRAßE|straße"},
        {"SELECT Len(LCase('𐐀x'))", "2"},
        // Texts of ASCII characters alone, and a stored date among them, which reads as a date.
        {"SELECT LCase('AbC-xYz 09#@[`{~'), UCase('AbC-xYz 09#@[`{~'), LCase(''), UCase(NULL)",
         "abc-xyz 09#@[`{~|ABC-XYZ 09#@[`{~||NULL"},
        {"SELECT LCase('2024-03-05'), UCase('2024-03-05 14:30:00'), LCase('2024-13-05')",
         "05.03.2024|05.03.2024 14:30:00|2024-13-05"},
    };
    for (const Case &c : cases) {
        const QList<QStringList> rows = db.rows(QString::fromUtf8(c.sql));
        // value(0) gives an empty row when the query returned none, so the comparison fails
        // instead of reading past the list.
        EXPECT_EQ(str(rows.value(0).join(QLatin1Char('|'))), c.expected) << c.sql;
    }
}

// The folding rule of the collation, pinned: every index on a text column of every company
// database was built under it. The groups stand in ascending order; the texts of one group
// are equal. A change here needs a schema step that rebuilds the indexes (REINDEX).
TEST(JetCollation, TheFoldingRuleIsPinned)
{
    // An accent only decides between texts with the same base letters: å stands before "a b", and
    // äpfel directly after apfel and still before b. ß is fully equal to ss, whereas æ follows ae
    // and þ follows th without being equal to them. ö sorts with o and is not read as oe. Digits
    // compare as text, so 10 stands before 9.
    const std::vector<std::vector<const char *>> ascending = {
        {""}, {" "}, {"  "}, {" a"}, {"0"}, {"1"}, {"10"}, {"9"},
        {"a", "A"}, {"à", "À"}, {"á", "Á"}, {"â", "Â"}, {"ä", "Ä"}, {"å", "Å"}, {"a b"}, {"ab", "AB", "aB"},
        {"ae", "AE"}, {"æ", "Æ"}, {"apfel", "APFEL"}, {"äpfel", "Äpfel", "ÄPFEL"}, {"b", "B"}, {"c"}, {"ç", "Ç"},
        {"e", "E"}, {"è"}, {"é", "É"}, {"ê"}, {"ë"}, {"muller"}, {"müller", "Müller", "MÜLLER"}, {"n"}, {"ñ", "Ñ"},
        {"o"}, {"ö", "Ö"}, {"ø", "Ø"}, {"oe"}, {"s"}, {"ss", "SS", "sS", "ß", "ẞ"}, {"st"},
        {"straße", "STRASSE", "Strasse"}, {"t"}, {"th", "TH"}, {"þ", "Þ"}, {"u"}, {"ü", "Ü"}, {"y"}, {"ý", "Ý"},
        {"ÿ", "Ÿ"}, {"z", "Z"}, {"×"}, {"÷"}, {"ł", "Ł"}, {"ω", "Ω"},
    };
    struct Entry { QString text; int group; };
    std::vector<Entry> entries;
    // The position of a group in the list becomes its rank, and all its spellings share it.
    for (size_t g = 0; g < ascending.size(); ++g)
        for (const char *text : ascending[g])
            entries.push_back({QString::fromUtf8(text), int(g)});

    JetTestDb db;
    db.run(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT COLLATE JETNOCASE)"));
    // The id is the index in entries, which leads from a result row back to the text and its rank.
    for (size_t i = 0; i < entries.size(); ++i)
        db.run(QStringLiteral("INSERT INTO t VALUES (%1, '%2')").arg(i).arg(entries[i].text));
    // Joins the table with itself, so each pair is compared in both directions and each text with
    // itself.
    const QList<QStringList> inSql = db.run(QStringLiteral(
        "SELECT a.id, b.id, CASE WHEN a.v = b.v THEN 0 WHEN a.v < b.v THEN -1 ELSE 1 END FROM t a, t b"));
    // Guards the loop below, which would pass without a single check if the join returned nothing.
    ASSERT_EQ(size_t(inSql.size()), entries.size() * entries.size());
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const QStringList &row : inSql) {
        const Entry &a = entries[row[0].toUInt()];
        const Entry &b = entries[row[1].toUInt()];
        // The rank difference gives the expected sign: ab against apfel is negative, Ä against ä
        // is 0.
        const int expected = sign(a.group - b.group);
        EXPECT_EQ(row[2].toInt(), expected) << "SQL: " << a.text.toStdString() << " / " << b.text.toStdString();
        EXPECT_EQ(sign(ado::jet::CompareText(a.text, b.text)), expected)
            << "in memory: " << a.text.toStdString() << " / " << b.text.toStdString();
    }
}

TEST(JetValuesTest, StoredDateFormsRoundTrip)
{
    struct Case { QDate day; QTime time; const char *text; };
    // Day zero, 30 December 1899, stands for no day, so only the time is written. An invalid date
    // is treated the same way, and an invalid time counts as midnight, which leaves the bare day.
    const Case cases[] = {
        {QDate(2027, 3, 5), QTime(0, 0), "2027-03-05"},
        {QDate(2027, 3, 5), QTime(), "2027-03-05"},
        {QDate(2027, 3, 5), QTime(14, 5, 9), "2027-03-05 14:05:09"},
        {QDate(1899, 12, 30), QTime(14, 5, 9), "14:05:09"},
        {QDate(), QTime(8, 0), "08:00:00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(str(ado::jet::StoredDateText(c.day, c.time)), c.text);
        QDate day;
        QTime time;
        ASSERT_TRUE(ado::jet::ParseStoredDate(QString::fromLatin1(c.text), day, time)) << c.text;
        // The way back cannot tell an invalid date from day zero, nor an invalid time from
        // midnight, so the valid value is expected for both.
        EXPECT_EQ(day, c.day.isValid() ? c.day : QDate(1899, 12, 30)) << c.text;
        EXPECT_EQ(time, c.time.isValid() ? c.time : QTime(0, 0)) << c.text;
    }
    QDate day;
    QTime time;
    // Only the form with T between day and time is accepted besides the stored ones. The displayed
    // form 05.03.2027, a day or hour that does not exist, a trailing blank and the empty text are
    // all refused, so such values stay text.
    for (const char *other : {"05.03.2027", "2027-02-30", "2027-03-05 25:00:00", "14:05:09 ", "", "2027-03-05T14:05"})
        EXPECT_EQ(ado::jet::ParseStoredDate(QString::fromLatin1(other), day, time),
                  QLatin1String(other) == QLatin1String("2027-03-05T14:05"))
            << other;
}

// text_pieces cuts a text at its separator and gives, for every position of a part with at
// least `shortest` characters after it, the piece of up to `longest` characters from there,
// each piece once; lengths count characters, not bytes.
TEST(JetText, TextPiecesCutsEveryPartIntoItsPieces)
{
    JetTestDb db;
    // longest is 64 bits wide because one case passes the largest value there is, which must act
    // as no limit and not overflow when it is added to a position.
    struct Case { const char *text; const char *separator; int shortest; qint64 longest; const char *pieces; };
    // A part of n characters has n - shortest + 1 starting points: 10 characters with 8 give 3
    // pieces, the text of 19 gives 12. In the latter the first four starts still have 16 or more
    // characters ahead and are cut there, while the rest run to the end of the part. A part
    // shorter than shortest, such as abc in the second case, gives nothing.
    const Case cases[] = {
        {"abcdefghij", "#", 8, 16, "abcdefghij|bcdefghij|cdefghij"},
        {"12345678#abc#123456789", "#", 8, 16, "12345678|123456789|23456789"},
        {"abcdefghijklmnopqrs", "#", 8, 16,
         "abcdefghijklmnop|bcdefghijklmnopq|cdefghijklmnopqr|defghijklmnopqrs|efghijklmnopqrs|fghijklmnopqrs|"
         "ghijklmnopqrs|hijklmnopqrs|ijklmnopqrs|jklmnopqrs|klmnopqrs|lmnopqrs"},
        // A piece that comes again, in one part or in another, comes once.
        {"aaaaaaaaaa", "#", 8, 16, "aaaaaaaaaa|aaaaaaaaa|aaaaaaaa"},
        {"12345678#12345678##", "#", 8, 16, "12345678"},
        // Characters of two, three and four bytes count one each.
        {"äöüßẞ𐐀xyz", "#", 8, 16, "äöüßẞ𐐀xyz|öüßẞ𐐀xyz"},
        {"äöüßẞ𐐀xyz", "#", 3, 4, "äöüß|öüßẞ|üßẞ𐐀|ßẞ𐐀x|ẞ𐐀xy|𐐀xyz|xyz"},
        {"ab€cd€ef", "€", 2, 2, "ab|cd|ef"},
        {"abc", "#", 2, std::numeric_limits<qint64>::max(), "abc|bc"},
        // Without a separator the text is one part.
        {"abcdefgh#i", "", 8, 16, "abcdefgh#i|bcdefgh#i|cdefgh#i"},
        {"1234567", "#", 8, 16, ""},
        {"", "#", 8, 16, ""},
        {"########", "#", 1, 16, ""},
    };
    for (const Case &c : cases) {
        QStringList pieces;
        // The first arg takes both texts together, so a %3 or %4 is all that is left for the two
        // numbers. No ORDER BY is given: the expected lists also fix that pieces come in the order
        // of their positions.
        for (const QStringList &row : db.rows(QStringLiteral("SELECT piece FROM text_pieces('%1', '%2', %3, %4)")
                                                  .arg(QString::fromUtf8(c.text), QString::fromUtf8(c.separator))
                                                  .arg(c.shortest)
                                                  .arg(c.longest)))
            pieces << row.value(0);
        EXPECT_EQ(str(pieces.join(QLatin1Char('|'))), c.pieces) << c.text << " / " << c.separator;
    }
    // Null gives no rows and no error, which the join below relies on for records without codes.
    EXPECT_TRUE(db.rows(QStringLiteral("SELECT piece FROM text_pieces(Null, '#', 8, 16)")).isEmpty());

    // In a join each row of the table gets its own pieces, as the search structures use it.
    db.exec(QStringLiteral("CREATE TABLE codes (id LONG, codes VARCHAR(255))"));
    // Of the lower-cased code abcdefghi two pieces reach 8 characters; the part x is too short.
    db.exec(QStringLiteral("INSERT INTO codes VALUES (1, 'ABCDEFGHI#x')"));
    db.exec(QStringLiteral("INSERT INTO codes VALUES (2, Null)"));
    db.exec(QStringLiteral("INSERT INTO codes VALUES (3, '12345678')"));
    // Row 2 has Null and disappears from the result without ending the join.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT c.id, s.piece FROM codes AS c, text_pieces(LCASE(c.codes), '#', 8, 16) "
                                     "AS s ORDER BY c.id, s.piece")),
              (QList<QStringList>{{"1", "abcdefghi"}, {"1", "bcdefghi"}, {"3", "12345678"}}));

    // A text of many pieces (more than are told apart by looking through them) gives each once,
    // and the next row of the join its own again, also those the row before had.
    QStringList many;
    // Pads the number to eight digits behind the c, which makes every code 9 characters long. With
    // 9 as both limits, each code then gives exactly one piece: itself.
    for (int i = 1; i <= 80; ++i)
        many << QStringLiteral("c%1").arg(i, 8, 10, QLatin1Char('0'));
    db.exec(QStringLiteral("CREATE TABLE many (id LONG, codes MEMO)"));
    // The first and the last code are appended once more, so the row has 82 parts and must give 80
    // pieces.
    db.exec(QStringLiteral("INSERT INTO many VALUES (1, '%1#%2#%3')").arg(many.join(u'#'), many.first(), many.last()));
    QStringList backwards(many.crbegin(), many.crend());
    // Has the same codes as row 1 in reverse. If the pieces already seen were not forgotten
    // between rows, this one would give nothing.
    db.exec(QStringLiteral("INSERT INTO many VALUES (2, '%1#%2')").arg(backwards.join(u'#'), many.last()));
    QList<QStringList> expected;
    for (const QString &code : many)
        expected.append({QStringLiteral("1"), code});
    for (const QString &code : backwards)
        expected.append({QStringLiteral("2"), code});
    // Sorted by the function's rowid and not by piece, so the order in which the pieces are
    // produced is checked as well.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT m.id, s.piece FROM many AS m, text_pieces(m.codes, '#', 9, 9) AS s "
                                     "ORDER BY m.id, s.rowid")),
              expected);

    // Arguments that cannot cut a text are refused with a reason.
    for (const char *bad : {"SELECT piece FROM text_pieces('abc', '##', 1, 2)",
                            "SELECT piece FROM text_pieces('abc', '#', 0, 2)",
                            "SELECT piece FROM text_pieces('abc', '#', 3, 2)",
                            "SELECT piece FROM text_pieces('abc', '#', '1', 2)"})
        EXPECT_TRUE(errorOf([&] { db.rows(QString::fromLatin1(bad)); }).contains(QLatin1String("text_pieces:")))
            << bad;
    // Leaves out both lengths. Any error will do here, so the wording is not checked.
    EXPECT_FALSE(errorOf([&] { db.rows(QStringLiteral("SELECT piece FROM text_pieces('abc', '#')")); }).isEmpty());
}

// sorted_text_pieces gives the pieces of every text that text_list gathered, each piece of a row
// once, in the order of an index keyed by piece (byte by byte) and row: the same rows as
// text_pieces row by row, whether the pieces fit into one range or are taken range by range.
TEST(JetText, SortedTextPiecesGiveEveryRowsPiecesInKeyOrder)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE codes (id LONG, codes MEMO)"));
    // The ids are out of order on purpose, so a result that followed the table would not be in key
    // order. The rows cover a Null, a text that is too short, a code given twice in one row and
    // texts shared between rows.
    const char *few[][2] = {{"7", "Zz345678#ABCDEFGHIJ"}, {"3", "abcdefghij#12345678"}, {"5", nullptr},
                            {"4", "1234567"},            {"9", "12345678#12345678"},    {"2", "äöüßẞ𐐀xyz"},
                            {"8", "abcdefghij"}};
    for (const auto &row : few) {
        const QString id = QLatin1String(row[0]);
        db.exec(row[1] ? QStringLiteral("INSERT INTO codes VALUES (%1, '%2')").arg(id, QString::fromUtf8(row[1]))
                       : QStringLiteral("INSERT INTO codes VALUES (%1, Null)").arg(id));
    }
    // The plain function with an ORDER BY serves as the yardstick for the sorted one.
    const QString rowByRow = QStringLiteral(
        "SELECT s.piece, c.id FROM codes AS c, text_pieces(LCASE(c.codes), '#', 8, 16) AS s ORDER BY s.piece, c.id");
    const QString sorted = QStringLiteral(
        "SELECT piece, row FROM sorted_text_pieces((SELECT text_list(id, LCASE(codes)) FROM codes), '#', 8, 16)");
    const QList<QStringList> expected = db.rows(rowByRow);
    // Rows 7 and 3 give 4 pieces each, row 8 gives 3, row 2 gives 2 and row 9 gives 1, as its code
    // counts once; rows 5 and 4 give none. Together that is 14.
    ASSERT_EQ(expected.size(), 14);
    // 12345678 occurs in rows 3 and 9, so the first entry also shows that equal pieces are ordered
    // by row.
    EXPECT_EQ(expected.first(), (QStringList{"12345678", "3"}));
    // The sorted query has no ORDER BY: the order must come from the function.
    EXPECT_EQ(db.rows(sorted), expected);

    // Past the pieces held at once (a quarter million), range by range, each range sorted and
    // every piece once; the scan codes are spread so that the ranges meet inside runs of equal
    // beginnings. (SQLite's own statements: the dialect knows no WITH, window or EXCEPT.)
    const auto value = [&](const QString &sql) { return db.run(sql).value(0).value(0); };
    db.exec(QStringLiteral("CREATE TABLE many (id LONG, codes MEMO)"));
    // A row has two codes of 13 digits and one of 8, hence at most 6 + 6 + 1 = 13 pieces, and
    // 25000 rows stay below 325000. The remainders scatter the ids without repeating one, which
    // the last check needs in order to find a row by its id. The small second and third numbers
    // make many rows share the same pieces and long runs of zeros.
    db.run(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25000) "
        "INSERT INTO many SELECT (i * 7919) % 25013, printf('%013d#%013d#%08d', (i * 104729) % 1000003, i % 97, i % 50) "
        "FROM n"));
    // The last check looks up a table row for each piece; without the index every lookup would
    // read the whole table.
    db.run(QStringLiteral("CREATE INDEX ixMany ON many (id)"));
    // piece has no declared collation, so the comparisons below go byte by byte as the promised
    // order does.
    db.run(QStringLiteral("CREATE TEMP TABLE given (n INTEGER PRIMARY KEY, piece, row)"));
    // The function's rowid is stored as n and keeps the order of delivery, which a table by itself
    // would not promise.
    db.run(QStringLiteral("INSERT INTO given SELECT rowid, piece, row FROM sorted_text_pieces("
                          "(SELECT text_list(id, codes) FROM many), '#', 8, 16)"));
    // As many as row by row, each after the one before in key order (so each once), each a
    // piece of its row.
    const QString count = value(QStringLiteral("SELECT COUNT(*) FROM many AS m, text_pieces(m.codes, '#', 8, 16)"));
    // Proves that the data really exceeds what is held at once; with less, the range by range way
    // would go untested.
    EXPECT_GT(count.toLongLong(), 262144);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM given")), count);
    // Compares each entry with its successor. Strictly ascending pairs rule out duplicates as well
    // as a wrong order, also where two ranges meet.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM given AS a JOIN given AS b ON b.n = a.n + 1 "
                                   "WHERE NOT (a.piece < b.piece OR (a.piece = b.piece AND a.row < b.row))")),
              "0");
    // Completes the proof: equally many entries, none twice and each a true piece of its row leave
    // no room for one that was left out.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM given AS g WHERE NOT EXISTS (SELECT 1 FROM many AS m, "
                                   "text_pieces(m.codes, '#', 8, 16) AS s WHERE m.id = g.row AND s.piece = g.piece)")),
              "0");

    // Nothing to cut, and lists that text_list did not give.
    EXPECT_TRUE(db.rows(QStringLiteral("SELECT piece FROM sorted_text_pieces(Null, '#', 8, 16)")).isEmpty());
    // Here a list does exist, but it was gathered from a Null text alone and so holds nothing to
    // cut.
    EXPECT_TRUE(db.rows(QStringLiteral("SELECT piece FROM sorted_text_pieces((SELECT text_list(id, codes) FROM codes "
                                       "WHERE codes Is Null), '#', 8, 16)"))
                    .isEmpty());
    // The last two pass NULL as the list, so the other arguments are checked even when there would
    // be nothing to cut.
    for (const char *bad : {"SELECT piece FROM sorted_text_pieces('abc', '#', 8, 16)",
                            "SELECT piece FROM sorted_text_pieces(x'0100000000000000', '#', 8, 16)",
                            "SELECT piece FROM sorted_text_pieces(x'010000000000000009000000616263', '#', 8, 16)",
                            "SELECT piece FROM sorted_text_pieces(NULL, '##', 8, 16)",
                            "SELECT piece FROM sorted_text_pieces(NULL, '#', 9, 8)"})
        EXPECT_TRUE(errorOf([&] { db.run(QString::fromLatin1(bad)); }).contains(QLatin1String("sorted_text_pieces:")))
            << bad;
    // Feeds a list written by hand, so this test also fixes the form in which text_list hands its
    // texts over. The pieces of row 5 come before that of row 2, because the piece decides first
    // and the row only between equal pieces.
    EXPECT_EQ(db.run(QStringLiteral("SELECT piece, row FROM sorted_text_pieces("
                                    "x'0500000000000000030000006162630200000000000000020000006364', '#', 2, 2)")),
              (QList<QStringList>{{"ab", "5"}, {"bc", "5"}, {"cd", "2"}}));
    // The row id has to be a number; a text is refused by text_list itself, before any cutting
    // begins.
    EXPECT_TRUE(errorOf([&] { db.rows(QStringLiteral("SELECT text_list('a', codes) FROM codes")); })
                    .contains(QLatin1String("text_list:")));
}
