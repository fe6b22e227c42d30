/*
 * Pins down how ado::Recordset loads, walks, edits, sorts, searches and refreshes rows on the
 * embedded database, and how Jet's own DDL and date literals work through the connection. Two
 * fixtures each create a new file and open it: one holds article, catalogue and promotion tables,
 * the other a table made from Jet statements. Edits follow one path, in which a field assignment
 * starts a pending edit, Update or a move stores it, and CancelUpdate drops it. Most checks pair
 * what the set shows with what a separate statement finds in the table, because the set is a copy
 * that can differ from it.
 */
#include "AdoTestSupport.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <TestEnvironment.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace adotest;
using ado::Variant;

namespace {

class RecordsetTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("dbVyxKasse50.mdb"));
        makeDatabase(path, ArtikelSchema);
        // This second call adds tables to the file that already holds tbArtikel. The first and
        // third rows of tbFieldsArtikel are equal in all columns and the table has no key, which
        // KeylessCatalogueTableUpdatesTheRightRow depends on. In tbPreisAktionDetail the rows get
        // the IDs 1 and 2, which the RefreshRows test counts on from.
        makeDatabase(path, R"(
            CREATE TABLE tbFieldsArtikel (FieldName VARCHAR(50) NOT NULL, Alias VARCHAR(50), Pos LONG,
                                          Visible BIT, Width LONG, Sort LONG);
            INSERT INTO tbFieldsArtikel VALUES ('EAN', 'EAN', 1, -1, 1200, 0), ('Bezeichnung', 'Artikelname', 2, -1, 3000, 0),
                                               ('EAN', 'EAN', 1, -1, 1200, 0);
            CREATE TABLE tbPreisAktion (AktionID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(50));
            CREATE TABLE tbPreisAktionDetail (ID INTEGER PRIMARY KEY AUTOINCREMENT, AktionID LONG, EAN VARCHAR(13),
                                              Aktionspreis DOUBLE);
            INSERT INTO tbPreisAktion (Name) VALUES ('Frühling');
            INSERT INTO tbPreisAktionDetail (AktionID, EAN, Aktionspreis) VALUES (1, '4001', 1.2), (1, '4002', 2.0);
        )");
        conn = openJet(path);
    }

    // Gives a client-side set that is ready for editing. The connection is set before Open, which
    // therefore takes just the SQL and its parameters; without an explicit one the fixture's conn
    // is used.
    std::shared_ptr<ado::Recordset> open(const QString &sql, const ado::ParameterList &params = {},
                                         const std::shared_ptr<ado::Connection> &on = nullptr)
    {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->setActiveConnection(on ? on : conn);
        rs->Open(sql, params);
        return rs;
    }

    // Runs a statement of its own, so it tells what the table holds, not what an open recordset
    // shows.
    Variant scalar(const QString &sql, const ado::ParameterList &params = {})
    {
        return conn->Execute(sql, params)->Fields(0).Value();
    }

    QString path;
    std::shared_ptr<ado::Connection> conn;
};

TEST_F(RecordsetTest, NavigatesAClientSnapshot)
{
    auto rs = open(QStringLiteral("SELECT EAN FROM tbArtikel ORDER BY EAN"));
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    QStringList seen;
    for (; !rs->Eof(); rs->MoveNext())
        seen.append(rs->Fields(QStringLiteral("EAN")).Value().toString());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("4001"), QStringLiteral("4002"), QStringLiteral("4003")}));
    EXPECT_EQ(rs->AbsolutePosition(), -3);
    EXPECT_EQ(errorNumberOf([&] { rs->MoveNext(); }), ado::ErrorNumber::NoCurrentRecord);
    EXPECT_EQ(errorNumberOf([&] { (void)rs->Fields(0).Value(); }), ado::ErrorNumber::NoCurrentRecord);
    // Standing past the end is no dead end: MoveLast goes back to a row. Three steps back from row
    // 3 then pass 2 and 1 and reach Bof, and a fourth step raises an error.
    rs->MoveLast();
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("4003"));
    rs->MovePrevious();
    rs->MovePrevious();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(errorNumberOf([&] { rs->MovePrevious(); }), ado::ErrorNumber::NoCurrentRecord);

    // Another connection's change shows after Requery only.
    conn->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN = '4002'"));
    EXPECT_EQ(rs->RecordCount(), 3);
    // Requery loads the rows anew and makes the first one current, whatever the position was
    // before; here it stood at Bof.
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->AbsolutePosition(), 1);

    // An empty result has Eof and Bof true together, and reading a field fails for want of a
    // current row.
    auto empty = open(QStringLiteral("SELECT * FROM tbArtikel WHERE ID = 0"));
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(errorNumberOf([&] { (void)empty->Fields(QStringLiteral("EAN")).Value(); }), ado::ErrorNumber::NoCurrentRecord);
}

TEST_F(RecordsetTest, ClosedAndMisnamedAccessRaiseTheirNumbers)
{
    auto rs = std::make_shared<ado::Recordset>();
    EXPECT_EQ(rs->State(), ado::adStateClosed);
    EXPECT_EQ(errorNumberOf([&] { (void)rs->Fields(0); }), ado::ErrorNumber::ObjectClosed);
    rs->Close();   // closing a closed set does nothing
    // A statement that returns no rows leaves the recordset closed without an error. No article
    // has ID 0, so the data stays unchanged for the checks below.
    rs->Open(QStringLiteral("UPDATE tbArtikel SET Bestand = 1 WHERE ID = 0"), conn, ado::adOpenStatic, ado::adLockOptimistic);
    EXPECT_EQ(rs->State(), ado::adStateClosed);
    EXPECT_EQ(errorNumberOf([&] { rs->MoveFirst(); }), ado::ErrorNumber::ObjectClosed);
    EXPECT_EQ(errorNumberOf([&] { (void)rs->Eof(); }), ado::ErrorNumber::ObjectClosed);
    EXPECT_EQ(errorNumberOf([&] { (void)rs->RecordCount(); }), ado::ErrorNumber::ObjectClosed);

    rs->Open(QStringLiteral("SELECT * FROM tbArtikel"), conn, ado::adOpenDynamic, ado::adLockOptimistic);
    EXPECT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(errorNumberOf([&] { (void)rs->Fields(QStringLiteral("GibtEsNicht")); }), ado::ErrorNumber::ItemNotFound);
    // The error is thrown and also entered in the connection's Errors, where code with access to
    // the connection alone can read it.
    EXPECT_EQ(conn->Errors().Item(0).Number, ado::ErrorNumber::ItemNotFound);
    EXPECT_EQ(errorNumberOf([&] { (void)rs->Fields(99); }), ado::ErrorNumber::ItemNotFound);
    // An open set must be closed before it is opened again, even for other SQL.
    EXPECT_EQ(errorNumberOf([&] { rs->Open(QStringLiteral("SELECT 1"), conn); }), ado::ErrorNumber::ObjectOpen);
    // Field names ignore case; SELECT * keeps the table's column order.
    EXPECT_EQ(rs->Fields(QStringLiteral("bezeichnung")).Name(), QStringLiteral("Bezeichnung"));
    EXPECT_EQ(rs->Fields().Count(), 10);
    EXPECT_EQ(rs->Fields(9).Name(), QStringLiteral("LangText"));
    rs->Close();
    // No connection is passed, so the set has to have kept the one from before Close.
    rs->Open(QStringLiteral("SELECT EAN FROM tbArtikel"));   // reopened with new SQL
    EXPECT_EQ(rs->Fields().Count(), 1);
}

TEST_F(RecordsetTest, FieldTypesAndValuesFollowTheDeclaredColumns)
{
    // MAX without GROUP BY reduces the result to one row. As the WHERE admits a single article,
    // the plain columns beside it hold that article's values.
    auto rs = open(QStringLiteral("SELECT *, VKPreis * 2 AS Doppelt, Bestand + 1 AS Mehr, EAN || 'x' AS Text, "
                                  "MAX(ErfDatum) AS Letzter FROM tbArtikel WHERE EAN = '4002'"));
    struct Case
    {
        const char *field;
        int type;
        Variant value;
    };
    // Expected type and value for each column, with the computed ones following from the plain
    // ones: 2.25 * 2 = 4.5 and 5 + 1 = 6. Currency counts in ten-thousandths, so raw 11000 is 1.1.
    // LangText is Null here and still reports its declared type.
    const Case cases[] = {
        {"ID", ado::adInteger, Variant(2)},
        {"EAN", ado::adVarWChar, Variant("4002")},
        {"VKPreis", ado::adDouble, Variant(2.25)},
        {"EKPreis", ado::adCurrency, Variant(Currency::fromRaw(11000))},
        {"Bestand", ado::adInteger, Variant(5)},
        {"IsGesperrt", ado::adBoolean, Variant(true)},
        {"ErfDatum", ado::adDate, Variant(QDate(2024, 3, 2))},
        {"LangText", ado::adLongVarWChar, Variant::null()},
        {"Doppelt", ado::adDouble, Variant(4.5)},
        {"Mehr", ado::adInteger, Variant(6)},
        {"Text", ado::adVarWChar, Variant("4002x")},
        {"Letzter", ado::adDate, Variant(QDate(2024, 3, 2))},
    };
    for (const Case &c : cases) {
        const ado::Field &f = rs->Fields(QString::fromLatin1(c.field));
        EXPECT_EQ(f.Type(), c.type) << c.field;
        EXPECT_EQ(f.Value(), c.value) << c.field;
    }
    EXPECT_EQ(rs->Fields(QStringLiteral("EAN")).DefinedSize(), 13);
    // These two pin the type of the variant itself, next to the field's column type checked above.
    EXPECT_EQ(rs->Fields(QStringLiteral("IsGesperrt")).Value().type(), ado::VarType::Boolean);
    EXPECT_EQ(rs->Fields(QStringLiteral("Bestand")).Value().type(), ado::VarType::Long);

    // Aggregates over no rows give one row of Null, read as numbers.
    auto agg = open(QStringLiteral("SELECT MAX(ID) + 1 AS NewNumber, SUM(VKPreis) AS Summe FROM tbArtikel WHERE ID < 0"));
    EXPECT_EQ(agg->RecordCount(), 1);
    EXPECT_TRUE(agg->Fields(QStringLiteral("NewNumber")).Value().isNull());
    EXPECT_EQ(agg->Fields(QStringLiteral("Summe")).Type(), ado::adDouble);
    // Converting Null to a number raises an error; it does not quietly give 0.
    EXPECT_EQ(errorNumberOf([&] { (void)agg->Fields(QStringLiteral("Summe")).Value().toDouble(); }),
              ado::ErrorNumber::InvalidUseOfNull);
}

TEST_F(RecordsetTest, NewRowShowsItsKeyAndDefaultsAndStaysLast)
{
    // A condition that matches nothing gives an empty set with all columns, on which AddNew works
    // as on a filled one.
    auto rs = open(QStringLiteral("SELECT * FROM tbArtikel WHERE ID = 0"));
    QSignalSpy inserted(rs.get(), &ado::Recordset::rowInserted);
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), ado::adEditAdd);
    EXPECT_FALSE(rs->Eof());
    rs->Fields(QStringLiteral("EAN")).setValue("4711");
    // Text assigned to a number column is converted at once, with the comma read as decimal sign:
    // "11,90" becomes 11.9.
    rs->Fields(QStringLiteral("VKPreis")) = "11,90";
    rs->Update();
    EXPECT_EQ(rs->EditMode(), ado::adEditNone);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(inserted.count(), 1);
    // After Update the set shows what the database filled in, without a Requery: the key 4 that
    // follows the three existing articles, and the defaults of columns left unassigned.
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), Variant(4));
    EXPECT_EQ(rs->Fields(QStringLiteral("VKPreis")).Value(), Variant(11.9));
    EXPECT_EQ(rs->Fields(QStringLiteral("IsGesperrt")).Value(), Variant(false));
    EXPECT_EQ(rs->Fields(QStringLiteral("Bestand")).Value(), Variant(0));
    EXPECT_EQ(rs->Fields(QStringLiteral("ErfDatum")).Value(), Variant(QDate::currentDate()));

    // Explicit values in the autonumber column are kept; the counter goes on above them.
    rs->AddNew();
    // With 100 stored explicitly, the next generated key is 101 and not 5.
    rs->Fields(QStringLiteral("ID")) = 100;
    rs->Fields(QStringLiteral("EAN")) = "4712";
    rs->Update();
    rs->AddNew();
    rs->Fields(QStringLiteral("EAN")) = "4713";
    rs->Update();
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), Variant(101));
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 3);

    // A sorted set keeps the new row last.
    auto sorted = open(QStringLiteral("SELECT EAN FROM tbArtikel ORDER BY EAN DESC"));
    sorted->AddNew();
    sorted->Fields(0) = "1000";
    sorted->Update();
    sorted->MoveLast();
    EXPECT_EQ(sorted->Fields(0).Value(), Variant("1000"));

    // Moving on writes a pending new row; it stands last, so the next row is EOF.
    sorted->AddNew();
    // In descending order 1001 would belong before 1000, so its place at the end comes from being
    // added last. MoveNext takes the role of Update here and stores it.
    sorted->Fields(0) = "1001";
    sorted->MoveNext();
    EXPECT_TRUE(sorted->Eof());
    sorted->MovePrevious();
    EXPECT_EQ(sorted->Fields(0).Value(), Variant("1001"));

    // CancelUpdate returns to the row that was current.
    sorted->MoveFirst();
    sorted->AddNew();
    sorted->CancelUpdate();
    EXPECT_EQ(sorted->AbsolutePosition(), 1);
    // Three original articles plus 4711, 4712, 4713, 1000 and 1001 make 8. The cancelled row left
    // nothing behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbArtikel")), Variant(8));
}

// Rows of every size, written through AddNew and read back whole: small ones share blocks of
// memory that grow with the set, one larger than those blocks gets its own. A field written
// again in the next row holds exactly its new value, shorter, longer or Null.
TEST_F(RecordsetTest, RowsOfEverySizeReadBackWhole)
{
    makeDatabase(path, "CREATE TABLE tbNotiz (ID INTEGER PRIMARY KEY AUTOINCREMENT, Kurz VARCHAR(50), Text MEMO);");
    // Computes a row's text from its number alone, so the loops below can work out the expected
    // value again without keeping 3000 strings. The order of the checks matters: row 0 is
    // divisible by both 997 and 7 and gets the long text, not the empty one.
    auto textOf = [](int row) -> QString {
        // Hits the rows 0, 997, 1994 and 2991. Row 0 gives 716,800 times 'a', row 997 is 997
        // characters longer and made of 'j', since 997 % 26 = 9. Length and letter differ, so
        // mixed-up rows cannot pass.
        if (row % 997 == 0)
            return QString(700 * 1024 + row, QChar(u'a' + row % 26)); // beyond a block's quarter
        if (row == 1500)
            return QString(3 * 1024 * 1024, u'ü'); // beyond the largest block
        // An empty string stands for Null here: the writing loop turns it into Null, and the
        // reading loops turn Null back into an empty string.
        if (row % 7 == 0)
            return QString();
        // The repeat count runs from 1 to 200 and starts over: row 199 repeats its text 200 times,
        // row 200 just once. So a long value is often followed by a short one.
        return QStringLiteral("Zeile %1 ").arg(row).repeated(1 + row % 200);
    };
    constexpr int Rows = 3000; // small rows alone fill the largest blocks too
    {
        auto rs = open(QStringLiteral("SELECT * FROM tbNotiz"));
        for (int row = 0; row < Rows; ++row) {
            rs->AddNew();
            // Every third row has Null. Otherwise the number is repeated one to five times, so row
            // 4 gives "44444"; the longest value has 20 characters and fits VARCHAR(50).
            rs->Fields(QStringLiteral("Kurz")) = row % 3 == 0 ? Variant::null() : Variant(QString::number(row).repeated(row % 5 + 1));
            const QString text = textOf(row);
            rs->Fields(QStringLiteral("Text")) = text.isEmpty() ? Variant::null() : Variant(text);
            rs->Update();
        }
        // What the set holds after adding, without reading the table again.
        int row = 0;
        // Added rows stay in the order of adding, so a plain counter beside the walk identifies
        // each row.
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++row) {
            const Variant text = rs->Fields(QStringLiteral("Text")).Value();
            ASSERT_EQ(text.isNull() ? QString() : text.toString(), textOf(row)) << "row " << row;
        }
        EXPECT_EQ(row, Rows);
    }
    // The first set is gone by now, so these values come from the table. The keys were generated
    // in ascending order, which makes ORDER BY ID the order of writing.
    auto again = open(QStringLiteral("SELECT * FROM tbNotiz ORDER BY ID"));
    int row = 0;
    for (; !again->Eof(); again->MoveNext(), ++row) {
        const Variant kurz = again->Fields(QStringLiteral("Kurz")).Value();
        ASSERT_EQ(kurz.isNull(), row % 3 == 0) << "row " << row;
        if (!kurz.isNull()) {
            ASSERT_EQ(kurz.toString(), QString::number(row).repeated(row % 5 + 1)) << "row " << row;
        }
        const Variant text = again->Fields(QStringLiteral("Text")).Value();
        ASSERT_EQ(text.isNull() ? QString() : text.toString(), textOf(row)) << "row " << row;
    }
    EXPECT_EQ(row, Rows);
}

TEST_F(RecordsetTest, FailedUpdateStaysPendingUntilCancelled)
{
    auto rs = open(QStringLiteral("SELECT * FROM tbArtikel ORDER BY ID"));
    struct Case
    {
        const char *what;
        // The lambdas capture rs by reference and act on the row that is current when the loop
        // calls them, which is why each round starts with MoveFirst.
        std::function<void()> edit;
        long number;
    };
    // These values pass at the assignment and are refused by Update. The last one has 14
    // characters for a column defined with 13.
    const Case cases[] = {
        {"duplicate key", [&] { rs->Fields(QStringLiteral("EAN")) = "4002"; }, ado::ErrorNumber::DuplicateKey},
        {"NOT NULL", [&] { rs->Fields(QStringLiteral("EAN")) = Variant::null(); }, ado::ErrorNumber::RequiredNull},
        {"too long", [&] { rs->Fields(QStringLiteral("EAN")) = "12345678901234"; }, ado::ErrorNumber::FieldTooSmall},
    };
    for (const Case &c : cases) {
        rs->MoveFirst();
        c.edit();
        EXPECT_EQ(errorNumberOf([&] { rs->Update(); }), c.number) << c.what;
        // After the failure the edit is still open, so a caller can correct the field and try
        // again or must cancel. Cancelling brings back the loaded 4001, which the next case needs
        // as its start.
        EXPECT_EQ(rs->EditMode(), ado::adEditInProgress) << c.what;
        rs->CancelUpdate();
        EXPECT_EQ(rs->EditMode(), ado::adEditNone);
        EXPECT_EQ(rs->Fields(QStringLiteral("EAN")).Value(), Variant("4001")) << c.what;
    }
    // Values that do not convert, or do not fit, fail at the assignment.
    EXPECT_EQ(errorNumberOf([&] { rs->Fields(QStringLiteral("VKPreis")) = "zwölf"; }), ado::ErrorNumber::ConversionError);
    // 1 << 40 is 1,099,511,627,776, far above 2,147,483,647, the largest value of a 32-bit Long.
    EXPECT_EQ(errorNumberOf([&] { rs->Fields(QStringLiteral("Bestand")) = qint64(1) << 40; }), ado::ErrorNumber::Overflow);
    EXPECT_EQ(errorNumberOf([&] { rs->Fields(QStringLiteral("ErfDatum")) = "kein Datum"; }), ado::ErrorNumber::ConversionError);
    rs->CancelUpdate();
    EXPECT_EQ(scalar(QStringLiteral("SELECT EAN FROM tbArtikel WHERE ID = 1")), Variant("4001"));
}

TEST_F(RecordsetTest, BooleansAndDatesAreStoredInTheirOneForm)
{
    auto rs = open(QStringLiteral("SELECT * FROM tbArtikel ORDER BY ID"));
    rs->Fields(QStringLiteral("IsGesperrt")) = true;
    // Text dates are read day first: this is 5 March, stored as 2027-03-05, not 3 May.
    rs->Fields(QStringLiteral("ErfDatum")) = "05.03.2027";
    rs->Update();
    rs->MoveNext();
    rs->Fields(QStringLiteral("IsGesperrt")) = 1;   // any non-zero is True, stored -1
    rs->Fields(QStringLiteral("ErfDatum")) = QDateTime(QDate(2027, 3, 5), QTime(14, 30));
    rs->Update();
    rs->MoveNext();
    // A time without a day is stored as the bare time and reads back through toTime, as the last
    // check shows.
    rs->Fields(QStringLiteral("ErfDatum")) = QTime(8, 15);
    rs->Update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE IsGesperrt = -1")), Variant(2));
    // group_concat joins the values as text and so lays open the stored form: a date alone has no
    // time part, a full timestamp has a space between date and time, and a time stands alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(ErfDatum, '|') FROM tbArtikel")),
              Variant("2027-03-05|2027-03-05 14:30:00|08:15:00"));
    conn->Execute(QStringLiteral("UPDATE tbArtikel SET IsGesperrt = 1 WHERE ID = 3"));   // a stored 1 reads as True
    rs->Requery();
    rs->MoveLast();
    EXPECT_EQ(rs->Fields(QStringLiteral("IsGesperrt")).Value(), Variant(true));
    EXPECT_EQ(rs->Fields(QStringLiteral("ErfDatum")).Value().toTime(), QTime(8, 15));
}

TEST_F(RecordsetTest, OptimisticConflictWithAnotherConnection)
{
    auto other = openJet(path);
    // Both sets are loaded before either side writes, so each holds the same original values to
    // compare against.
    auto mine = open(QStringLiteral("SELECT * FROM tbArtikel ORDER BY ID"));
    auto theirs = open(QStringLiteral("SELECT * FROM tbArtikel ORDER BY ID"), {}, other);

    theirs->Fields(QStringLiteral("Bestand")) = 99;
    theirs->Update();
    mine->Fields(QStringLiteral("Bestand")) = 11;
    // The stored Bestand is now 99 and no longer the value this set loaded, so the later writer is
    // refused. Without this check, 11 would silently overwrite the other station's 99.
    EXPECT_EQ(errorNumberOf([&] { mine->Update(); }), ado::ErrorNumber::RowChanged);
    EXPECT_NE(mine->EditMode(), ado::adEditNone);
    mine->CancelUpdate();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Bestand FROM tbArtikel WHERE ID = 1")), Variant(99));

    // A change of another column does not conflict.
    mine->Fields(QStringLiteral("Bezeichnung")) = "Apfel rot";
    mine->Update();

    // Update and Delete of a row another station deleted.
    other->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE ID = 2"));
    mine->MoveNext();
    EXPECT_EQ(mine->Fields(QStringLiteral("EAN")).Value(), Variant("4002"));   // the local copy still reads
    mine->Fields(QStringLiteral("Bezeichnung")) = "weg";
    EXPECT_EQ(errorNumberOf([&] { mine->Update(); }), ado::ErrorNumber::RowChanged);
    mine->CancelUpdate();
    // Delete reports a vanished row with the same number as Update, so a caller can treat both
    // alike.
    EXPECT_EQ(errorNumberOf([&] { mine->Delete(); }), ado::ErrorNumber::RowChanged);
}

TEST_F(RecordsetTest, DeleteRemovesAtOnceAndWalkingGoesOn)
{
    auto rs = open(QStringLiteral("SELECT * FROM tbArtikel ORDER BY ID"));
    QSignalSpy removed(rs.get(), &ado::Recordset::rowRemoved);
    // The classic loop: delete, move next.
    QStringList kept;
    while (!rs->Eof()) {
        if (rs->Fields(QStringLiteral("WarenGruppe")).Value().toString() == u"Obst")
            rs->Delete();
        else
            kept.append(rs->Fields(QStringLiteral("EAN")).Value().toString());
        // Delete must not step on by itself. The Obst rows 4001 and 4002 follow each other, so if
        // it did, this MoveNext would skip 4002 and only one row would be removed.
        rs->MoveNext();
    }
    EXPECT_EQ(kept, QStringList{QStringLiteral("4003")});
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbArtikel")), Variant(1));
}

TEST_F(RecordsetTest, KeylessCatalogueTableUpdatesTheRightRow)
{
    auto rs = open(QStringLiteral("SELECT * FROM tbFieldsArtikel"));
    rs->MoveLast();   // the second of two identical rows
    rs->Fields(QStringLiteral("Width")) = 800;
    rs->Update();
    // Only the third width changes. A row picked by its column values would match the first row as
    // well, so this proves the set tells the twins apart without a key.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Width, ',') FROM tbFieldsArtikel")), Variant("1200,3000,800"));
    rs->MoveFirst();
    // Find ignores case in the text, so 'artikelname' meets Artikelname. It starts on the current
    // row, hence the MoveFirst before it. Deleting that row leaves the two catalogue entries for
    // EAN.
    EXPECT_TRUE(rs->Find(QStringLiteral("Alias='artikelname'"), 0, ado::adSearchForward));
    rs->Delete();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbFieldsArtikel")), Variant(2));
}

TEST_F(RecordsetTest, JoinNamesAndUpdatesEachColumnInItsTable)
{
    // EAN comes from both tables, so each of the two is named with its table in front. A name that
    // occurs once stays plain, and an alias replaces it entirely.
    auto rs = open(QStringLiteral("SELECT tbPreisAktionDetail.EAN, tbArtikel.EAN, Bezeichnung, Aktionspreis, "
                                  "tbArtikel.VKPreis AS Preis FROM tbPreisAktionDetail INNER JOIN tbArtikel "
                                  "ON tbPreisAktionDetail.EAN = tbArtikel.EAN WHERE tbPreisAktionDetail.AktionID = ? "
                                  "ORDER BY tbArtikel.EAN"),
                   {1});
    QStringList names;
    for (const ado::Field &f : rs->Fields())
        names.append(f.Name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("tbPreisAktionDetail.EAN"), QStringLiteral("tbArtikel.EAN"),
                                  QStringLiteral("Bezeichnung"), QStringLiteral("Aktionspreis"), QStringLiteral("Preis")}));
    // The qualified name also finds a column listed under its plain name, and the Field returned
    // still carries the plain one.
    EXPECT_EQ(rs->Fields(QStringLiteral("tbPreisAktionDetail.Aktionspreis")).Name(), QStringLiteral("Aktionspreis"));
    EXPECT_EQ(rs->Fields(QStringLiteral("AktionsPreis")).Value(), Variant(1.2));
    rs->Fields(QStringLiteral("Aktionspreis")) = "0,99";
    rs->Fields(QStringLiteral("Bezeichnung")) = "Apfel (Aktion)";
    // One Update stores both edits, the price in tbPreisAktionDetail and the name in tbArtikel, so
    // each column has to know its table of origin.
    rs->Update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Aktionspreis FROM tbPreisAktionDetail WHERE EAN = '4001'")), Variant(0.99));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Bezeichnung FROM tbArtikel WHERE EAN = '4001'")), Variant("Apfel (Aktion)"));
    // A computed or grouped column has no row to write to.
    EXPECT_EQ(errorNumberOf([&] { open(QStringLiteral("SELECT WarenGruppe FROM tbArtikel GROUP BY WarenGruppe"))
                                      ->Fields(0)
                                      .setValue("x"); }),
              ado::ErrorNumber::NotUpdatable);
}

TEST_F(RecordsetTest, SortReordersTheRowsThemselves)
{
    auto rs = open(QStringLiteral("SELECT * FROM tbArtikel"));
    rs->setSort(QStringLiteral("VKPreis DESC"));
    QStringList order;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        order.append(rs->Fields(QStringLiteral("EAN")).Value().toString());
    EXPECT_EQ(order, (QStringList{QStringLiteral("4002"), QStringLiteral("4001"), QStringLiteral("4003")}));
    rs->setSort(QStringLiteral("Bestand ASC, EAN DESC"));   // Null first
    // valueAt addresses rows from 0 in their present order and needs no move. 4003, whose Bestand
    // is Null, comes before 4002 with 5.
    EXPECT_EQ(rs->valueAt(0, rs->Fields().indexOf(u"EAN")), Variant("4003"));
    EXPECT_EQ(rs->valueAt(1, rs->Fields().indexOf(u"EAN")), Variant("4002"));
    // The column name ignores case, and a missing direction means ascending: Apfel, Birne, Möhre,
    // so Möhre stands at index 2.
    rs->setSort(QStringLiteral("bezeichnung"));
    EXPECT_EQ(rs->valueAt(2, 2), Variant("Möhre"));
    EXPECT_EQ(errorNumberOf([&] { rs->setSort(QStringLiteral("Fehlt ASC")); }), ado::ErrorNumber::ItemNotFound);
    // Clearing the sort puts 4001 first again.
    rs->setSort(QString());
    EXPECT_EQ(rs->valueAt(0, 1), Variant("4001"));
}

// Rows read again by key: a new one enters where the set's order puts it, a changed one is
// replaced in place, one the statement no longer admits leaves; the set then holds what a
// requery would, the current row stays on its row and the rows can be edited as loaded ones.
TEST_F(RecordsetTest, RefreshRowsTakesInChangedRowsOnly)
{
    // Continues the IDs with 3, 4 and 5, where 4 belongs to promotion 2. The set below therefore
    // loads 5, 3, 2, 1 and leaves 4 out.
    conn->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, Aktionspreis) VALUES (1, '4003', 3.0), "
                                 "(2, '4004', 4.0), (1, '4005', 5.0);"));
    const QString where = QStringLiteral(" WHERE AktionID=1");
    auto rs = open(QStringLiteral("SELECT ID, EAN, Aktionspreis FROM tbPreisAktionDetail") + where
                   + QStringLiteral(" ORDER BY ID DESC;"));
    ASSERT_EQ(rs->RecordCount(), 4);
    // moveTo counts from 0, so index 2 in the order 5, 3, 2, 1 is ID 2, a row that none of the
    // changes below touches.
    rs->moveTo(2); // ID 2
    QSignalSpy inserted(rs.get(), &ado::Recordset::rowInserted);
    QSignalSpy removed(rs.get(), &ado::Recordset::rowRemoved);
    QSignalSpy changed(rs.get(), &ado::Recordset::rowChanged);
    QSignalSpy reset(rs.get(), &ado::Recordset::reset);

    // A new row (6) above all, one that moves into the promotion in the middle (4), a changed
    // price (3) and one that leaves the promotion (1).
    conn->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, Aktionspreis) VALUES (1, '4006', 6.0);"));
    conn->Execute(QStringLiteral("UPDATE tbPreisAktionDetail SET AktionID=1 WHERE ID=4;"));
    conn->Execute(QStringLiteral("UPDATE tbPreisAktionDetail SET Aktionspreis=3.5 WHERE ID=3;"));
    conn->Execute(QStringLiteral("UPDATE tbPreisAktionDetail SET AktionID=2 WHERE ID=1;"));
    // The keys name every row touched, including 1, which the statement will no longer return. A
    // listed key without a result row is what makes the set drop that row, so a key left out here
    // would keep its old state.
    const ado::ParameterList keys{6, 4, 3, 1};
    rs->RefreshRows(QStringLiteral("ID"), keys,
                    QStringLiteral("SELECT ID, EAN, Aktionspreis FROM tbPreisAktionDetail WHERE AktionID=1 AND ID IN "
                                   "(?, ?, ?, ?);"),
                    keys, true);
    // Traced through: 6 and 4 enter, 1 leaves and 3 changes its price, which turns 5, 3, 2, 1 into
    // 6, 5, 4, 3, 2. No reset is signalled, so a view can follow single rows and keep its place.
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value().toInt(), 2) << "the current row stays on its row";

    // A newly opened set over the same condition gives the expected content, compared cell by
    // cell.
    auto fresh = open(QStringLiteral("SELECT ID, EAN, Aktionspreis FROM tbPreisAktionDetail") + where
                      + QStringLiteral(" ORDER BY ID DESC;"));
    ASSERT_EQ(rs->RecordCount(), fresh->RecordCount());
    for (long row = 0; row < fresh->RecordCount(); ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(rs->valueAt(row, column), fresh->valueAt(row, column)) << row << "/" << column;

    // A row taken in is edited like a loaded one.
    rs->MoveFirst();
    rs->Fields(QStringLiteral("Aktionspreis")).setValue(6.5);
    rs->Update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Aktionspreis FROM tbPreisAktionDetail WHERE ID=6;")).toDouble(), 6.5);

    // Keys it no longer finds at all leave too; other columns or a Sort are refused.
    conn->Execute(QStringLiteral("DELETE FROM tbPreisAktionDetail WHERE ID=6;"));
    rs->MoveFirst();
    // ID 6 is both deleted and current. Its place falls to the next row, ID 5, so the set still
    // has a current row.
    rs->RefreshRows(QStringLiteral("ID"), {6}, QStringLiteral("SELECT ID, EAN, Aktionspreis FROM tbPreisAktionDetail "
                                                              "WHERE ID=?;"),
                    {6}, true);
    // fresh was loaded before the delete and still counts 5 rows, so 4 are expected.
    EXPECT_EQ(rs->RecordCount(), fresh->RecordCount() - 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value().toInt(), 5) << "the row in its place is current";
    // The statement lacks Aktionspreis, so its rows would not fit the set's columns.
    EXPECT_EQ(errorNumberOf([&] {
                  rs->RefreshRows(QStringLiteral("ID"), {5}, QStringLiteral("SELECT ID, EAN FROM tbPreisAktionDetail "
                                                                            "WHERE ID=?;"),
                                  {5}, true);
              }),
              ado::ErrorNumber::InvalidArgument);
    EXPECT_EQ(errorNumberOf([&] {
                  rs->RefreshRows(QStringLiteral("Fehlt"), {5}, QStringLiteral("SELECT ID, EAN, Aktionspreis FROM "
                                                                               "tbPreisAktionDetail WHERE ID=?;"),
                                  {5}, true);
              }),
              ado::ErrorNumber::ItemNotFound);
    // With a Sort in force, the set's order no longer comes from its statement, and the refresh is
    // refused.
    rs->setSort(QStringLiteral("EAN"));
    EXPECT_EQ(errorNumberOf([&] {
                  rs->RefreshRows(QStringLiteral("ID"), {5}, QStringLiteral("SELECT ID, EAN, Aktionspreis FROM "
                                                                            "tbPreisAktionDetail WHERE ID=?;"),
                                  {5}, true);
              }),
              ado::ErrorNumber::OperationNotAllowed);
}

TEST_F(RecordsetTest, FindFormsOfTheGrids)
{
    auto rs = open(QStringLiteral("SELECT * FROM tbArtikel ORDER BY ID"));
    struct Case
    {
        const char *criterion;
        const char *foundEan;   // nullptr: not found
    };
    // Besides plain matches, the list covers a column in brackets, LIKE with %, and a doubled
    // quote inside text. The last must be parsed without an error although no article matches it.
    const Case cases[] = {
        {"EAN='4002'", "4002"},
        {"ID=3", "4003"},
        {"ID='2'", "4002"},                  // quoted number on a numeric column
        {"Bezeichnung = 'BIRNE'", "4002"},   // text without regard to case
        {"Bezeichnung LIKE 'mö%'", "4003"},
        {"VKPreis > 2", "4002"},
        {"[WarenGruppe]='Gemüse'", "4003"},
        {"EAN='4711'", nullptr},
        {"Bezeichnung='O''Brien'", nullptr},
    };
    for (const Case &c : cases) {
        // A failed Find leaves the set at Eof, and a search begins at the current row, so each
        // case needs a new start.
        rs->MoveFirst();
        const bool found = rs->Find(QString::fromUtf8(c.criterion));
        EXPECT_EQ(found, c.foundEan != nullptr) << c.criterion;
        if (c.foundEan)
            EXPECT_EQ(rs->Fields(QStringLiteral("EAN")).Value(), Variant(c.foundEan)) << c.criterion;
        else
            EXPECT_TRUE(rs->Eof()) << c.criterion;
    }
    // From the current row on; skipping it finds the next.
    rs->MoveFirst();
    ASSERT_TRUE(rs->Find(QStringLiteral("WarenGruppe='Obst'")));
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    // The second argument is the number of rows to skip. With 0 the search tests the current row
    // too and would stay on row 1 for ever; with 1 it goes on to row 2.
    ASSERT_TRUE(rs->Find(QStringLiteral("WarenGruppe='Obst'"), 1));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    // An unknown column and a criterion without a comparison raise different numbers, so a caller
    // can tell them apart.
    EXPECT_EQ(errorNumberOf([&] { rs->Find(QStringLiteral("Fehlt=1")); }), ado::ErrorNumber::ItemNotFound);
    EXPECT_EQ(errorNumberOf([&] { rs->Find(QStringLiteral("EAN")); }), ado::ErrorNumber::InvalidArgument);
}

TEST_F(RecordsetTest, SharedOwnersSeeOneCurrentRowAndTheGridAccess)
{
    auto rs = open(QStringLiteral("SELECT EAN, Bezeichnung FROM tbArtikel ORDER BY ID"));
    // Both pointers share one Recordset object, so a move or edit through either is at once
    // visible through the other.
    std::shared_ptr<ado::Recordset> dialogCopy = rs;   // a dialog writing through the opener's set
    QSignalSpy current(rs.get(), &ado::Recordset::currentChanged);
    rs->moveTo(2);
    EXPECT_EQ(dialogCopy->Fields(0).Value(), Variant("4003"));
    EXPECT_EQ(current.count(), 1);
    // With false as second argument the row changes without currentChanged: the count stays at 1
    // though the index is 0.
    rs->moveTo(0, false);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(rs->currentIndex(), 0);
    // Pending edits show in the grid's row access.
    dialogCopy->Fields(1) = "Apfel grün";
    // Row 0 is current and shows the edit before it is stored. The other rows read as loaded.
    EXPECT_EQ(rs->valueAt(0, 1), Variant("Apfel grün"));
    EXPECT_EQ(rs->valueAt(1, 1), Variant("Birne"));
    rs->moveTo(1);   // moving writes the pending edit
    EXPECT_EQ(scalar(QStringLiteral("SELECT Bezeichnung FROM tbArtikel WHERE ID = 1")), Variant("Apfel grün"));
    // Three rows have the indexes 0 to 2, so 3 is out of range.
    EXPECT_EQ(errorNumberOf([&] { (void)rs->valueAt(3, 0); }), ado::ErrorNumber::NoCurrentRecord);
}

// The schema as the program's own Jet DDL creates it, through the layer and its dialect.
class JetSchemaTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        path = env.path(QStringLiteral("dbVyxKasse50.mdb"));
        // The script runs two statements, each ended by a semicolon, so IsGedruckt is added to a
        // table that already exists. The types are Jet's and come back through the layer as ADO
        // types, which the first test checks column by column.
        ado::createDatabase(path, QStringLiteral(
                                      "CREATE TABLE tbStornos (ID AUTOINCREMENT(1, 1) PRIMARY KEY, Datum DATETIME DEFAULT NOW(), "
                                      "Maschine VARCHAR(50) NOT NULL, PersonalNr LONG NOT NULL DEFAULT 0, "
                                      "Betrag DOUBLE NOT NULL DEFAULT 0, Grund MEMO);\n"
                                      "ALTER TABLE tbStornos ADD IsGedruckt BIT 0;"));
        conn = openJet(path);
    }

    QString path;
    std::shared_ptr<ado::Connection> conn;
};

TEST_F(JetSchemaTest, NewRowOfAPlaceholderSetShowsCounterAndDefaults)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(QStringLiteral("SELECT * FROM tbStornos WHERE (ID=0)"), conn, ado::adOpenDynamic, ado::adLockOptimistic);
    // One second of slack allows for a default kept in whole seconds: a row stamped 12:00:05 would
    // otherwise count as earlier than a start taken at 12:00:05.4.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    rs->AddNew();
    rs->Fields(QStringLiteral("Maschine")) = "KASSE1";
    rs->Update();
    // The new row stays in the set with its generated key 1, although the condition ID=0 does not
    // admit it. Requery applies the condition again and the row is gone.
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), Variant(1));
    EXPECT_GE(rs->Fields(QStringLiteral("Datum")).Value().toDateTime(), before);
    EXPECT_EQ(rs->Fields(QStringLiteral("PersonalNr")).Value(), Variant(0));
    EXPECT_EQ(rs->Fields(QStringLiteral("IsGedruckt")).Value(), Variant(false));
    struct Case
    {
        const char *field;
        int type;
    };
    const Case cases[] = {{"ID", ado::adInteger},       {"Datum", ado::adDate},   {"Maschine", ado::adVarWChar},
                          {"PersonalNr", ado::adInteger}, {"Betrag", ado::adDouble}, {"Grund", ado::adLongVarWChar},
                          {"IsGedruckt", ado::adBoolean}};
    for (const Case &c : cases)
        EXPECT_EQ(rs->Fields(QString::fromLatin1(c.field)).Type(), c.type) << c.field;

    // A literal 1 into a Yes/No column is Jet's -1; the set sees it after Requery.
    conn->Execute(QStringLiteral("UPDATE tbStornos SET IsGedruckt=1 WHERE ID=1"));
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 0);   // the placeholder condition again
    // The stored name is KASSE1, so the match on 'kasse1' shows that comparisons in SQL ignore
    // case as well.
    auto printed = conn->Execute(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbStornos WHERE IsGedruckt=-1 AND "
                                                "Maschine='kasse1'"));
    EXPECT_EQ(printed->Fields(QStringLiteral("Anzahl")).Value(), Variant(1));
}

TEST_F(JetSchemaTest, DateLiteralsFollowTheConnectionsDateSettings)
{
    // The timestamp is bound as a parameter, so it does not depend on the date settings that the
    // literals below are read with.
    conn->Execute(QStringLiteral("INSERT INTO tbStornos (Datum, Maschine) VALUES (?, 'K')"),
                  {QDateTime(QDate(2024, 3, 31), QTime(18, 0))});
    // Bare days count from midnight. The row of 31 March, 18:00, lies after #31.03.2024# and
    // before #01.04.2024#, so the first range misses it and the second finds it.
    const QString between[] = {
        QStringLiteral("SELECT * FROM tbStornos WHERE Datum BETWEEN #01.03.2024# AND #31.03.2024#"),
        QStringLiteral("SELECT * FROM tbStornos WHERE Datum BETWEEN #01.03.2024# AND #01.04.2024#"),
    };
    // date+time rows: the last day's later times lie beyond a bare day as upper bound, as in Jet
    EXPECT_EQ(conn->Execute(between[0])->RecordCount(), 0);
    EXPECT_EQ(conn->Execute(between[1])->RecordCount(), 1);
    ado::DateSettings iso;
    iso.datumFormat = QStringLiteral("yyyy.mm.dd");
    iso.trennZeichen = QStringLiteral("-");
    iso.wildCard = QStringLiteral("'");
    // From here on the query writes its dates to suit the new settings: year first, dashes between
    // the parts and single quotes in place of #.
    conn->setDateSettings(iso);
    EXPECT_EQ(conn->Execute(QStringLiteral("SELECT * FROM tbStornos WHERE Datum BETWEEN '2024-03-01' AND '2024-04-01'"))
                  ->RecordCount(),
              1);
}

TEST_F(JetSchemaTest, SchemaStepsChangeTypesAndKeepRows)
{
    conn->Execute(QStringLiteral("INSERT INTO tbStornos (Maschine, Betrag) VALUES ('K', 12.5)"));
    // The type changes with a row already in the table, and 12.5 must survive as Currency, which
    // is raw 125000 at 10,000 per unit.
    conn->Execute(QStringLiteral("ALTER TABLE tbStornos ALTER COLUMN Betrag CURRENCY;"));
    // The copy must take over the declared types with the rows: Betrag arrives as Currency and
    // Maschine keeps its size of 50.
    conn->Execute(QStringLiteral("SELECT * INTO tbStornosKopie FROM tbStornos;"));
    auto copy = std::make_shared<ado::Recordset>();
    copy->Open(QStringLiteral("SELECT * FROM tbStornosKopie"), conn);
    EXPECT_EQ(copy->Fields(QStringLiteral("Betrag")).Type(), ado::adCurrency);
    EXPECT_EQ(copy->Fields(QStringLiteral("Betrag")).Value(), Variant(Currency::fromRaw(125000)));
    EXPECT_EQ(copy->Fields(QStringLiteral("Maschine")).Type(), ado::adVarWChar);
    EXPECT_EQ(copy->Fields(QStringLiteral("Maschine")).DefinedSize(), 50);

    // SQL the layer cannot translate fails with an entry the caller's trap can show.
    EXPECT_THROW(conn->Execute(QStringLiteral("SELECT * FROM tbStornos WHERE Maschine LIKE 'K*' PARAMETERS x")),
                 platform::Error);
    // Beside the exception, the connection keeps an entry with a description, so a handler that
    // reads Errors has a text to show.
    EXPECT_GE(conn->Errors().Count(), 1);
    EXPECT_FALSE(conn->Errors().Item(0).Description.isEmpty());
}

} // namespace
