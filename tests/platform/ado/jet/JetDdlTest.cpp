#include "JetTestDb.h"

#include <JetValues.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

TEST(JetDdl, CreateTableKeepsJetTypesAsDeclaredTypes)
{
    // The declared type matters beyond its looks: SQLite derives a column's affinity from the
    // words in it. MEMO contains none of the words SQLite takes for text and would get numeric
    // affinity, so it has to be stored as LONGTEXT.
    JetTestDb db;
    db.exec(QStringLiteral(
        "CREATE TABLE tbAlles (ID AUTOINCREMENT(1, 1) PRIMARY KEY, T1 TEXT(50), T2 VARCHAR(30) NOT NULL, "
        "T3 VARCHAR(MAX), M1 MEMO, M2 LONGTEXT, M3 TEXT, L1 LONG, L2 Long, I1 INT, I2 INTEGER, S1 SHORT, S2 SMALLINT, "
        "B1 BYTE, F1 SINGLE, F2 REAL, D1 DOUBLE, D2 FLOAT, C1 CURRENCY, C2 MONEY, DT DATETIME, Y1 BIT, Y2 YESNO, "
        "G GUID, N1 DECIMAL(18, 4), BI BIGINT, D3 DOUBLE PRECISION)"));
    struct Case { const char *column; const char *type; bool text; };
    // Most names survive in upper case. The exceptions are MEMO and TEXT without a length, which
    // become LONGTEXT, DECIMAL(18, 4), which loses its blank, and DOUBLE PRECISION, which shortens
    // to DOUBLE.
    const Case cases[] = {
        {"T1", "TEXT(50)", true},     {"T2", "VARCHAR(30)", true}, {"T3", "VARCHAR(MAX)", true},
        {"M1", "LONGTEXT", true},     {"M2", "LONGTEXT", true},    {"M3", "LONGTEXT", true},
        {"L1", "LONG", false},        {"L2", "LONG", false},       {"I1", "INT", false},
        {"I2", "INTEGER", false},     {"S1", "SHORT", false},      {"S2", "SMALLINT", false},
        {"B1", "BYTE", false},        {"F1", "SINGLE", false},     {"F2", "REAL", false},
        {"D1", "DOUBLE", false},      {"D2", "FLOAT", false},      {"C1", "CURRENCY", false},
        {"C2", "MONEY", false},       {"DT", "DATETIME", false},   {"Y1", "BIT", false},
        {"Y2", "YESNO", false},       {"G", "GUID", false},        {"N1", "DECIMAL(18,4)", false},
        {"BI", "BIGINT", false},      {"D3", "DOUBLE", false},
    };
    for (const Case &c : cases) {
        // Declared inside the loop so that a collation read for one column cannot satisfy the
        // check of the next.
        QString collation;
        EXPECT_EQ(str(db.declaredType(QStringLiteral("tbAlles"), QLatin1String(c.column), &collation)), c.type)
            << c.column;
        // Compares two truths, so it also fails when a number or date column carries the text
        // collation.
        EXPECT_EQ(collation == QLatin1String(ado::jet::TextCollation), c.text) << c.column;
    }
    bool autoincrement = false;
    // The type has to be exactly INTEGER, because SQLite allows AUTOINCREMENT on nothing but an
    // INTEGER PRIMARY KEY.
    EXPECT_EQ(str(db.declaredType(QStringLiteral("tbAlles"), QStringLiteral("ID"), nullptr, &autoincrement)), "INTEGER");
    EXPECT_TRUE(autoincrement);
    // Text columns keep text: a MEMO holding digits does not become a number.
    db.exec(QStringLiteral("INSERT INTO tbAlles (T2, M1, T3) VALUES ('0815', '0042', '007')"));
    // The leading zeros give a conversion away: if M1 became a number, 0042 would turn into 42 and
    // the result into 420815007.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT M1 & T2 & T3 FROM tbAlles"))), "00420815007");
}

// A text column keeps the collation that compares as Jet did whatever COLLATE names, except
// BINARY named outright: a key whose writers store it lower-cased compares byte by byte, and its
// table may be its key alone.
TEST(JetDdl, ATextKeyNamedBinaryComparesByteByByte)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE tbTeile (Teil VARCHAR(16) COLLATE BINARY NOT NULL, Artikel LONG NOT NULL, "
                           "Name VARCHAR(20) COLLATE NOCASE, PRIMARY KEY (Teil, Artikel)) WITHOUT ROWID;"));
    QString collation;
    // Naming BINARY changes the collation alone; type and length stay as declared.
    EXPECT_EQ(str(db.declaredType(QStringLiteral("tbTeile"), QStringLiteral("Teil"), &collation)), "VARCHAR(16)");
    EXPECT_EQ(collation, QStringLiteral("BINARY"));
    // Called for the collation it writes. Name asked for NOCASE and still gets the dialect's text
    // collation, because SQLite's NOCASE folds ASCII letters only.
    db.declaredType(QStringLiteral("tbTeile"), QStringLiteral("Name"), &collation);
    EXPECT_EQ(collation, QLatin1String(ado::jet::TextCollation));
    // The pattern has no % at its end, so WITHOUT ROWID must close the stored statement, with the
    // semicolon gone.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'tbTeile' "
                                          "AND sql LIKE '%WITHOUT ROWID'"))),
              "1");
    db.exec(QStringLiteral("INSERT INTO tbTeile (Teil, Artikel, Name) VALUES ('abc', 1, 'x')"));
    db.exec(QStringLiteral("INSERT INTO tbTeile (Teil, Artikel, Name) VALUES ('ABC', 1, 'x')")); // another key
    db.exec(QStringLiteral("INSERT INTO tbTeile (Teil, Artikel, Name) VALUES ('äbc', 1, 'x')"));
    // The same bytes with the same Artikel repeat the key, so this insert is refused and three
    // rows remain.
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbTeile (Teil, Artikel) VALUES ('abc', 1)")); })
                     .isEmpty());
    // In byte order ABC stands before abc, since capitals have lower codes, and äbc stands after
    // abd, since its first UTF-8 byte is above every ASCII letter. Only abc lies in the range.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbTeile WHERE Teil >= 'abc' AND Teil < 'abd'"))), "1");
    // Name compares without case, so 'X' finds the 'x' of all three rows.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbTeile WHERE Name = 'X'"))), "3");
    // WITHOUT is accepted only together with ROWID; another word after it must raise an error and
    // not be dropped.
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("CREATE TABLE tbFalsch (A LONG PRIMARY KEY) WITHOUT KEY")); })
                     .isEmpty());
}

TEST(JetDdl, CountersDefaultsAndYesNoColumnsBehaveAsInJet)
{
    JetTestDb db;
    // Covers the ways a default is written: a function call, a plain number, a negative number and
    // text in double quotes, which plain SQLite would read as an identifier first.
    db.exec(QStringLiteral(
        "CREATE TABLE tbArtikelLagerProtokoll (ID AUTOINCREMENT(1, 1) PRIMARY KEY, Datum DATETIME DEFAULT NOW(), "
        "Maschine VARCHAR(50) NOT NULL, PersonalNr LONG NOT NULL DEFAULT 0, Menge DOUBLE NOT NULL DEFAULT 0, "
        "Intern BIT, Aktiv BIT DEFAULT -1, Text VARCHAR(20) DEFAULT \"leer\");"));
    db.exec(QStringLiteral("INSERT INTO tbArtikelLagerProtokoll (Maschine) VALUES ('KASSE1')"));
    db.exec(QStringLiteral("INSERT INTO tbArtikelLagerProtokoll (Maschine) VALUES ('KASSE2')"));
    const QList<QStringList> rows = db.rows(QStringLiteral(
        "SELECT ID, PersonalNr, Menge, Intern, Aktiv, Text, Datum FROM tbArtikelLagerProtokoll ORDER BY ID"));
    ASSERT_EQ(rows.size(), 2);
    // mid(0, 6) leaves out Datum, whose value changes with each run. Intern has no DEFAULT and
    // still reads 0, since a Yes/No column starts as No and not as Null.
    EXPECT_EQ(rows[1].mid(0, 6).join(QLatin1Char('|')), QStringLiteral("2|0|0|0|-1|leer"));
    const std::optional<QDateTime> stamp = ado::jet::ParseStoredDate(rows[0][6]);
    // Has to be an ASSERT: the next check dereferences the optional.
    ASSERT_TRUE(stamp.has_value()) << str(rows[0][6]);
    // Five seconds allow for a slow run. A stamp in UTC would be off by the zone's whole offset,
    // which the limit catches wherever local time differs from UTC.
    EXPECT_LE(std::abs(stamp->secsTo(QDateTime::currentDateTime())), 5); // local time, not UTC
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbArtikelLagerProtokoll (Menge) VALUES (1)")); })
                     .isEmpty()); // Maschine is required

    // A counter with a start value, and a Jet key next to a counter stays unique.
    db.exec(QStringLiteral("CREATE TABLE tbZ (Nr COUNTER(100, 1), Code VARCHAR(5) NOT NULL PRIMARY KEY)"));
    db.exec(QStringLiteral("INSERT INTO tbZ (Code) VALUES ('a')"));
    // COUNTER(100, 1) starts at 100, so the first row gets 100 itself and not 101.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT Nr FROM tbZ"))), "100");
    // The key column Code is text, so 'A' equals the stored 'a' and breaks the primary key.
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbZ (Code) VALUES ('A')")); }).isEmpty());
    // Explicit keys are stored as given and the counter continues above them.
    db.exec(QStringLiteral("INSERT INTO tbArtikelLagerProtokoll (ID, Maschine) VALUES (4711, 'X')"));
    db.exec(QStringLiteral("INSERT INTO tbArtikelLagerProtokoll (Maschine) VALUES ('Y')"));
    // 4711 was given explicitly, and the row after it must follow with 4711 + 1 = 4712, not with
    // 3.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT MAX(ID) FROM tbArtikelLagerProtokoll"))), "4712");
}

TEST(JetDdl, YesNoColumnsStoreMinusOneForAnyTruth)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE tbBuchung (BuchungID LONG NOT NULL PRIMARY KEY, IsStorniert BIT, Menge LONG)"));
    // Menge gets the same 1 as IsStorniert. Only the Yes/No column may turn it into -1, which the
    // sum further down confirms.
    db.exec(QStringLiteral("INSERT INTO tbBuchung (BuchungID, IsStorniert, Menge) VALUES (1, 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO tbBuchung (BuchungID, IsStorniert, Menge) VALUES (2, 0, 5)"));
    // An UPDATE has to convert as an INSERT does; otherwise this row would hold 1 and be lost to
    // the count of -1 below.
    db.exec(QStringLiteral("UPDATE tbBuchung SET IsStorniert=1, Menge=7 WHERE BuchungID=2"));
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE IsStorniert=-1"))), "2");
    // 1 + 7 = 8. Had the 1 in Menge been turned into -1 as well, the sum would be 6.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT SUM(Menge) FROM tbBuchung"))), "8");
    db.exec(QStringLiteral("UPDATE tbBuchung SET IsStorniert=False"));
    // Asks for <>0 and not for -1, so that any leftover truth value would be counted.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE IsStorniert<>0"))), "0");
}

TEST(JetDdl, AlterTableAddsColumnsTheWaysJetWrote)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE tbShortCut (ID AUTOINCREMENT(1, 1) PRIMARY KEY, Caption VARCHAR(50))"));
    // This row has to exist before the columns are added: SQLite is stricter about NOT NULL and
    // about computed defaults once a table holds data, and the row shows what old records are
    // given.
    db.exec(QStringLiteral("INSERT INTO tbShortCut (Caption) VALUES ('Kaffee')"));
    // A bare number after the type, as in BIT 0 or Long 16777215, has to reach the existing row as
    // its value. A NOT NULL column without a default gets one that suits its type: 0 for GroupID
    // and an empty text for Kennung.
    const char *steps[] = {
        "ALTER TABLE tbShortCut ADD IsDefaultColor BIT 0;",
        "ALTER TABLE tbShortCut ADD BackColor Long 16777215;",
        "ALTER TABLE tbShortCut ADD [CleanUp] BIT 0;",
        "ALTER TABLE tbShortCut ADD [GS_SteuerSatz] DOUBLE DEFAULT 0 NOT NULL;",
        "ALTER TABLE tbShortCut ADD ScanCodes MEMO NULL;",
        "ALTER TABLE tbShortCut ADD NK_BN BIGINT NULL;",
        "ALTER TABLE tbShortCut ADD GroupID LONG NOT NULL;",      // no default: SQLite needs one
        "ALTER TABLE tbShortCut ADD Kennung VARCHAR(10) NOT NULL",
        "ALTER TABLE tbShortCut ADD Angelegt DATETIME DEFAULT NOW()", // needs a rebuild in SQLite
    };
    for (const char *step : steps)
        db.exec(QString::fromUtf8(step));
    // The empty place before the last bar is Kennung. The final -1 is True from IsNull, so
    // ScanCodes, declared NULL, was left without a value.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT IsDefaultColor & '|' & BackColor & '|' & CleanUp & '|' & "
                                          "GS_SteuerSatz & '|' & GroupID & '|' & Kennung & '|' & IsNull(ScanCodes) "
                                          "FROM tbShortCut"))),
              "0|16777215|0|0|0||-1");
    EXPECT_EQ(str(db.declaredType(QStringLiteral("tbShortCut"), QStringLiteral("ScanCodes"))), "LONGTEXT");
    EXPECT_EQ(str(db.declaredType(QStringLiteral("tbShortCut"), QStringLiteral("Angelegt"))), "DATETIME");
    // Columns added at the end, in order, as SELECT * shows them.
    const QList<QStringList> names = db.run(QStringLiteral("SELECT name FROM pragma_table_info('tbShortCut')"));
    QStringList order;
    for (const QStringList &n : names)
        order.append(n.first());
    EXPECT_EQ(order.join(QLatin1Char(',')),
              QStringLiteral("ID,Caption,IsDefaultColor,BackColor,CleanUp,GS_SteuerSatz,ScanCodes,NK_BN,GroupID,"
                             "Kennung,Angelegt"));
    // Names Caption alone, so it succeeds only if each NOT NULL column added above brings its
    // default to new rows too.
    db.exec(QStringLiteral("INSERT INTO tbShortCut (Caption) VALUES ('Tee')"));
    // Row 2 was inserted after the rebuild and must have its own time stamp, which proves that
    // NOW() lives on as a default and was not just evaluated once.
    EXPECT_TRUE(ado::jet::ParseStoredDate(db.value(QStringLiteral("SELECT Angelegt FROM tbShortCut WHERE ID = 2")))
                    .has_value());
}

TEST(JetDdl, AlterColumnRebuildsTheTableKeepingEverythingElse)
{
    JetTestDb db;
    // The table carries what a rebuild can lose: a counter, a UNIQUE rule, defaults, a NOT NULL
    // and, from the next statement, a separate index.
    db.exec(QStringLiteral("CREATE TABLE tbArtikel (ID AUTOINCREMENT(1, 1) PRIMARY KEY, EAN VARCHAR(30) NOT NULL UNIQUE, "
                           "EKPreis CURRENCY NOT NULL DEFAULT 0, BLZ VARCHAR(8) DEFAULT 'x', Menge DOUBLE)"));
    db.exec(QStringLiteral("CREATE INDEX ixArtikelMenge ON tbArtikel (Menge DESC)"));
    // arg replaces every %1 at once, so row 2 becomes EAN '2', EKPreis 2.25 and Menge 2.
    for (int i = 1; i <= 3; ++i)
        db.exec(QStringLiteral("INSERT INTO tbArtikel (EAN, EKPreis, BLZ, Menge) VALUES ('%1', %1.25, '1234', %1)").arg(i));
    // With the highest row gone, a counter derived from the remaining rows would give out 3 again.
    db.exec(QStringLiteral("DELETE FROM tbArtikel WHERE ID = 3")); // the counter stays at 3

    // Two changes in turn, so the second rebuild works on the outcome of the first and must not
    // undo it.
    db.exec(QStringLiteral("ALTER TABLE tbArtikel ALTER COLUMN EKPreis DOUBLE NULL;"));
    db.exec(QStringLiteral("ALTER TABLE tbArtikel ALTER COLUMN BLZ VARCHAR(20);"));

    EXPECT_EQ(str(db.declaredType(QStringLiteral("tbArtikel"), QStringLiteral("EKPreis"))), "DOUBLE");
    QString collation;
    EXPECT_EQ(str(db.declaredType(QStringLiteral("tbArtikel"), QStringLiteral("BLZ"), &collation)), "VARCHAR(20)");
    EXPECT_EQ(collation, QLatin1String(ado::jet::TextCollation));
    // EKPreis was 2.25 and is now a DOUBLE; the comma comes from joining it with &, not from the
    // stored value.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT EAN & '|' & EKPreis & '|' & BLZ FROM tbArtikel WHERE ID = 2"))),
              "2|2,25|1234");
    db.exec(QStringLiteral("INSERT INTO tbArtikel (EAN) VALUES ('neu')"));
    // Searching for 'NEU' also shows that EAN, a column not named in either change, kept its
    // collation.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT ID & '|' & IsNull(EKPreis) & '|' & BLZ FROM tbArtikel WHERE EAN = 'NEU'"))),
              "4|0|x"); // counter continues, defaults kept
    // The UNIQUE rule survived and still ignores case: 'Neu' collides with 'neu'.
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbArtikel (EAN) VALUES ('Neu')")); }).isEmpty());
    db.exec(QStringLiteral("UPDATE tbArtikel SET EKPreis = Null WHERE ID = 1")); // now nullable
    // SQLite drops a table's indexes along with the table, so a rebuild has to create them again.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ixArtikelMenge'"))), "1");
    EXPECT_EQ(str(db.run(QStringLiteral("PRAGMA integrity_check")).first().first()), "ok");
    // The refusal names the unknown column, so that a caller can tell which one was meant.
    EXPECT_TRUE(errorOf([&] { db.exec(QStringLiteral("ALTER TABLE tbArtikel ALTER COLUMN Fehlt LONG")); })
                    .contains(QStringLiteral("Fehlt")));
}

// A table keyed by a LONG has rowids of its own, which a search structure beside it follows
// through its triggers: after a rebuild every row keeps its rowid, gaps of deleted rows included.
TEST(JetDdl, AlterColumnKeepsTheRowidsOfATableWithoutAnIntegerKey)
{
    JetTestDb db;
    // SQLite makes a key the rowid itself only when its type is exactly INTEGER. With LONG the key
    // is an ordinary column and the rowid is a separate number that a careless copy would assign
    // afresh.
    db.exec(QStringLiteral("CREATE TABLE tbKunden (KundenNr LONG NOT NULL PRIMARY KEY, Telefon1 VARCHAR(20))"));
    // The rows get rowids 1, 2 and 3 in the order of insertion, for the keys 7, 3 and 9.
    for (int nr : {7, 3, 9})
        db.exec(QStringLiteral("INSERT INTO tbKunden (KundenNr, Telefon1) VALUES (%1, '089 %1')").arg(nr));
    db.exec(QStringLiteral("DELETE FROM tbKunden WHERE KundenNr = 3"));
    // Gives the pairs as one text, such as 1:7,3:9, so that the state before and after can be
    // compared in one step.
    const auto rowids = [&db] {
        QStringList rows;
        for (const QStringList &row : db.run(QStringLiteral("SELECT rowid, KundenNr FROM tbKunden ORDER BY rowid")))
            rows << row.join(QLatin1Char(':'));
        return rows.join(QLatin1Char(','));
    };
    const QString before = rowids();
    // Makes sure the gap at rowid 2 is really there; without it a copy that renumbers the rows
    // would pass unnoticed.
    ASSERT_EQ(before, QStringLiteral("1:7,3:9"));

    db.exec(QStringLiteral("ALTER TABLE tbKunden ALTER COLUMN Telefon1 VARCHAR(50) NULL;"));
    EXPECT_EQ(str(db.declaredType(QStringLiteral("tbKunden"), QStringLiteral("Telefon1"))), "VARCHAR(50)");
    EXPECT_EQ(rowids(), before);
    db.exec(QStringLiteral("INSERT INTO tbKunden (KundenNr) VALUES (11)"));
    // SQLite takes the largest rowid plus one, here 3 + 1 = 4, and leaves the gap unfilled.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT rowid FROM tbKunden WHERE KundenNr = 11"))), "4");
}

// Widening several columns of a big table copies its rows once: one statement names them all,
// each keeping its default and its NOT NULL, the index and the rowids staying; a column the
// table lacks refuses the whole change.
TEST(JetDdl, SeveralColumnsAlteredInOneStatementCopyTheTableOnce)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE tbKunden (KundenNr LONG NOT NULL PRIMARY KEY, IBAN VARCHAR(30) NOT NULL DEFAULT '', "
                           "Telefon1 VARCHAR(20), Telefax VARCHAR(20) DEFAULT 'kein')"));
    db.exec(QStringLiteral("CREATE INDEX ixKundenTelefon1 ON tbKunden (Telefon1)"));
    db.exec(QStringLiteral("INSERT INTO tbKunden (KundenNr, IBAN, Telefon1) VALUES (5, 'DE89', '089 1')"));

    // Calls the translator directly, because the number of copying statements can only be seen in
    // its output. The column list mixes both spellings: Telefon1 follows without ALTER COLUMN,
    // Telefax repeats it.
    const QStringList statements = ado::jet::TranslateToSqlite(
        db.handle(), QStringLiteral("ALTER TABLE tbKunden ALTER COLUMN IBAN VARCHAR(50), Telefon1 VARCHAR(50) NULL, "
                                    "ALTER COLUMN Telefax VARCHAR(50) NULL;"),
        {});
    // One INSERT INTO stands for one copy of the rows. The anchor ^ keeps statements from counting
    // that merely contain these words further on.
    EXPECT_EQ(statements.filter(QRegularExpression(QStringLiteral("^INSERT INTO"))).size(), 1) << statements.join(QLatin1Char('\n')).toStdString();
    // The texts are SQLite's already, so they go through run and are not translated a second time.
    for (const QString &sql : statements)
        db.run(sql);

    for (const char *column : {"IBAN", "Telefon1", "Telefax"})
        EXPECT_EQ(str(db.declaredType(QStringLiteral("tbKunden"), QLatin1String(column))), "VARCHAR(50)") << column;
    // The rowid is 1 although KundenNr is 5, so the two cannot be mistaken for each other. 'kein'
    // came from the default when the row was inserted and was copied as data.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT rowid & '|' & IBAN & '|' & Telefon1 & '|' & Telefax FROM tbKunden"))),
              "1|DE89|089 1|kein");
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbKunden (KundenNr, IBAN) VALUES (6, Null)")); }).isEmpty())
        << "IBAN keeps its NOT NULL";
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ixKundenTelefon1'"))), "1");
    // Mobil stands first in the list and IBAN, which exists, second; the error must name Mobil.
    EXPECT_TRUE(errorOf([&] { db.exec(QStringLiteral("ALTER TABLE tbKunden ALTER COLUMN Mobil VARCHAR(50), IBAN VARCHAR(60)")); })
                    .contains(QStringLiteral("Mobil")));
    // Still 50 and not 60: the valid half of the refused statement was not carried out.
    EXPECT_EQ(str(db.declaredType(QStringLiteral("tbKunden"), QStringLiteral("IBAN"))), "VARCHAR(50)");
}

TEST(JetDdl, SelectIntoKeepsTheDeclaredTypes)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE tbFirma (Nr AUTOINCREMENT(1, 1) PRIMARY KEY, Firma1 VARCHAR(100), "
                           "SPVersion LONG, Logo MEMO, Umsatz DOUBLE, Aktiv BIT, Gruendung DATETIME)"));
    db.exec(QStringLiteral("INSERT INTO tbFirma (Firma1, SPVersion, Umsatz, Aktiv, Gruendung) VALUES "
                           "('Feinkost', 2, 1.5, -1, '1999-05-01')"));
    // SQLite's own CREATE TABLE AS would keep only a rough type for each column, so Jet's
    // declarations have to be carried over by the dialect.
    db.exec(QStringLiteral("SELECT * INTO tbFirmenDaten FROM tbFirma;"));
    db.exec(QStringLiteral("DROP Table tbFirma;"));
    struct Case { const char *column; const char *type; };
    // Nr arrives as a plain LONG: the copy takes over the numbers but not the counter. Logo is
    // LONGTEXT because the source had already stored MEMO that way.
    const Case cases[] = {{"Nr", "LONG"},     {"Firma1", "VARCHAR(100)"}, {"SPVersion", "LONG"}, {"Logo", "LONGTEXT"},
                          {"Umsatz", "DOUBLE"}, {"Aktiv", "BIT"},           {"Gruendung", "DATETIME"}};
    for (const Case &c : cases)
        EXPECT_EQ(str(db.declaredType(QStringLiteral("tbFirmenDaten"), QLatin1String(c.column))), c.type) << c.column;
    // The source table is gone by now, so the copy must stand on its own. Finding 'FEINKOST' shows
    // that the text collation came along, and the -1 that Aktiv is still a Yes/No value.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT Firma1 & SPVersion & Aktiv FROM tbFirmenDaten WHERE Firma1 = 'FEINKOST'"))),
              "Feinkost2-1");
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("SELECT * FROM tbFirma")); }).isEmpty());
}

TEST(JetDdl, IndexesAndDrops)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE tbKunden (KundenNr LONG NOT NULL, Name VARCHAR(50), "
                           "CONSTRAINT pkKunden PRIMARY KEY (KundenNr))"));
    // The clause WITH DISALLOW NULL is Jet's own and unknown to SQLite, so the dialect has to deal
    // with it before the statement reaches SQLite.
    db.exec(QStringLiteral("CREATE UNIQUE INDEX ixName ON tbKunden (Name ASC) WITH DISALLOW NULL"));
    db.exec(QStringLiteral("INSERT INTO tbKunden VALUES (1, 'Weiß')"));
    // ß and ss are equal to the collation, so 'WEISS' repeats 'Weiß' in the unique index although
    // the key 2 is new.
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbKunden VALUES (2, 'WEISS')")); }).isEmpty());
    // Here the name is new and the key 1 is taken, which tests the primary key declared as a named
    // constraint.
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbKunden VALUES (1, 'Anders')")); }).isEmpty());
    // Jet names the table after ON; SQLite's DROP INDEX has no such part.
    db.exec(QStringLiteral("DROP INDEX ixName ON tbKunden"));
    // The insert refused above now succeeds, which proves that the index is really gone.
    db.exec(QStringLiteral("INSERT INTO tbKunden VALUES (2, 'WEISS')"));
    // The two names are still equal to the collation, but the pairs differ through KundenNr 1 and
    // 2, so the rule can be added over the existing rows.
    db.exec(QStringLiteral("ALTER TABLE tbKunden ADD CONSTRAINT uqName UNIQUE (Name, KundenNr)"));
    db.exec(QStringLiteral("DROP TABLE tbKunden;"));
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("DROP TABLE tbKunden;")); }).isEmpty()); // callers ignore it
}

// The company templates are written in the Jet DDL the program sends; all of it must run.
TEST(JetDdl, TheCompanyTemplatesRunThroughTheDialect)
{
    const QDir schema(QStringLiteral(VYX_SCHEMA_DIR));
    const QStringList files = schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // An empty or absent directory skips the test instead of letting it pass without having run
    // anything.
    if (files.isEmpty())
        GTEST_SKIP() << "no schema files";
    // A failed ASSERT leaves only this lambda, so the remaining files are still tried.
    auto run = [&schema](JetTestDb &db, const QString &name) {
        QFile file(schema.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << str(name);
        // The whole file goes to exec as one text, so splitting it into statements is part of what
        // is tested. The error is kept as text in order to report it with the file name.
        const QString error = errorOf([&] { db.exec(QString::fromUtf8(file.readAll())); });
        EXPECT_TRUE(error.isEmpty()) << str(name) << ": " << str(error);
        EXPECT_EQ(str(db.run(QStringLiteral("PRAGMA integrity_check")).first().first()), "ok");
    };
    // The demo shop fills the main database; every other file is a database of its own.
    for (const QString &name : files) {
        // These two belong together and follow after the loop, where the second finds the tables
        // of the first.
        if (name == QLatin1String("main.sql") || name == QLatin1String("demodata.sql"))
            continue;
        JetTestDb db;
        run(db, name);
    }
    // One database for both scripts, and main.sql first, since the demo data needs its tables.
    JetTestDb main;
    run(main, QStringLiteral("main.sql"));
    if (files.contains(QStringLiteral("demodata.sql")))
        run(main, QStringLiteral("demodata.sql"));
}

TEST(JetDdl, RebuildRefusesATableThatForeignKeysPointAt)
{
    JetTestDb db;
    // SQLite leaves foreign keys unchecked on a new connection unless it was built otherwise, so
    // they are switched on before the first table.
    db.run(QStringLiteral("PRAGMA foreign_keys = ON"));
    db.exec(QStringLiteral("CREATE TABLE tbBuchung (BuchungID AUTOINCREMENT(1, 1) PRIMARY KEY, Brutto CURRENCY)"));
    db.exec(QStringLiteral("CREATE TABLE tbBuchungDetail (ID AUTOINCREMENT(1, 1) PRIMARY KEY, "
                           "BuchungID LONG REFERENCES tbBuchung (BuchungID) ON DELETE CASCADE, Menge CURRENCY)"));
    db.exec(QStringLiteral("INSERT INTO tbBuchung (Brutto) VALUES (5)"));
    db.exec(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Menge) VALUES (1, 2)"));
    // A rebuild drops the old table, and with foreign keys on SQLite deletes its rows first. ON
    // DELETE CASCADE would then take the booking lines with them, so the change is refused.
    EXPECT_TRUE(errorOf([&] { db.exec(QStringLiteral("ALTER TABLE tbBuchung ALTER COLUMN Brutto DOUBLE")); })
                    .contains(QStringLiteral("Fremdschlüssel")));
    // The lines themselves can be rebuilt; their key to the head stays.
    db.exec(QStringLiteral("ALTER TABLE tbBuchungDetail ALTER COLUMN Menge DOUBLE"));
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail"))), "1");
    // No booking 99 exists, so the refusal shows that the REFERENCES clause came through the
    // rebuild and is still enforced.
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID) VALUES (99)")); })
                     .isEmpty());
    // A primary key added later needs a rebuild too.
    db.exec(QStringLiteral("CREATE TABLE tbFields (FieldName VARCHAR(50) NOT NULL, Pos INTEGER)"));
    db.exec(QStringLiteral("INSERT INTO tbFields VALUES ('EAN', 1)"));
    db.exec(QStringLiteral("ALTER TABLE tbFields ADD CONSTRAINT pkFields PRIMARY KEY (FieldName)"));
    // 'ean' equals 'EAN', so the later key compares with the column's text collation.
    EXPECT_FALSE(errorOf([&] { db.exec(QStringLiteral("INSERT INTO tbFields VALUES ('ean', 2)")); }).isEmpty());
}

// SQLite's own triggers and virtual tables pass unchanged, a trigger's body with its statements.
TEST(JetDdl, TriggersAndVirtualTablesPassUnchanged)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE tbA (Name VARCHAR(50))"));
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE vyx_Suche USING fts5(Name, tokenize = 'trigram');"));
    // The body contains semicolons of its own. If the text were cut at each of them, SQLite would
    // be given a trigger without an END.
    db.exec(QStringLiteral("CREATE TRIGGER vyx_A AFTER INSERT ON tbA BEGIN\n"
                           "    INSERT INTO vyx_Suche (rowid, Name) VALUES (new.rowid, jet_case(new.Name, 0));\n"
                           "    INSERT INTO vyx_Suche (rowid, Name) VALUES (new.rowid + 1000, 'zweite');\n"
                           "END;"));
    db.exec(QStringLiteral("INSERT INTO tbA (Name) VALUES ('Äpfel')"));
    // One row from each statement of the body, so both were kept.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT COUNT(*) FROM vyx_Suche"))), "2");
    // jet_case with 0 lower-cased the name on its way in. The search word has three characters,
    // the least a trigram index can look up.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT Name FROM vyx_Suche WHERE vyx_Suche MATCH 'äpf'"))), "äpfel");
}

// SQLite's table-valued functions stand in a FROM clause, also in a view: the derived
// structures kept beside the program's tables use them.
TEST(JetDdl, TableValuedFunctionsInFromClauses)
{
    JetTestDb db;
    db.exec(QStringLiteral("CREATE TABLE vyx_Teile (Teil VARCHAR(16) NOT NULL, Nr LONG NOT NULL, PRIMARY KEY (Teil, Nr))"));
    // json_each numbers array elements from 0, so b is stored with 0 and a with 1.
    db.exec(QStringLiteral("INSERT INTO vyx_Teile (Teil, Nr) SELECT p.value, p.key FROM json_each('[\"b\", \"a\"]') AS p"));
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT Teil & Nr FROM vyx_Teile WHERE Teil = 'A'"))), "a1")
        << "the key column compares as every text column does";
    db.exec(QStringLiteral("CREATE VIEW vyx_Zahlen AS SELECT p.key AS Nr FROM json_each('[0, 0, 0]') AS p"));
    // The keys 0, 1 and 2 add up to 3. The elements are all 0, so reading them in place of the
    // keys would give 0.
    EXPECT_EQ(str(db.value(QStringLiteral("SELECT SUM(Nr) FROM vyx_Zahlen"))), "3");
}
