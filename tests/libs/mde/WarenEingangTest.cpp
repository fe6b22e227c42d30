/*
 * Checks how scanned goods receipts become lines of a recordset that the caller opens and hands to
 * the task. The plain road adds unbooked lines and files unknown codes; the branch manager's road
 * and the branch road keep an unknown code as a line with IsFound 0. The branch road also
 * translates codes, looks up sizes and writes to a database of its own. Articles come from
 * tbArtikel behind gConnection in every case. On each road a row that cannot be saved is dropped
 * and filed, and the loop goes on.
 */
#include "BookingFixture.h"

#include <CSystem.h>
#include <WarenEingangTask.h>

#include "common/Globals.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <ModalDriver.h>
#include <Recordset.h>
#include <ScriptedDialogs.h>

#include <gtest/gtest.h>

using namespace VyxMDEDaten;

namespace {

class WarenEingangTest : public mdetest::BookingTest
{
protected:
    void SetUp() override
    {
        BookingTest::SetUp();
        // The codes overlap on purpose: "2001" is an article itself and also begins both trousers'
        // codes, so a search by beginning has several matches. Each article gets EKPreis 4 and
        // IstBestand 5, which return in the expected rows.
        for (const auto &[ean, name, veEinheit, vk, satz] :
             {std::tuple{"4000000000017", "Kiste Wasser", ado::Variant("Kiste"), 10.0, 19.0},
              std::tuple{"4000000000024", "Brot", ado::Variant::null(), 2.5, 7.0},
              std::tuple{"2001234560385", "Hose 38", ado::Variant("Stück"), 10.0, 19.0},
              std::tuple{"2001234560392", "Hose 39", ado::Variant("Stück"), 20.0, 19.0},
              std::tuple{"2001", "Kurz", ado::Variant("Stück"), 1.0, 19.0},
              std::tuple{"200999999999", "Zwölf", ado::Variant("Stück"), 5.0, 7.0}})
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, VEEinheit, VKPreis1, SteuerSatz, "
                                                "EKPreis, IstBestand) VALUES (?, ?, ?, ?, ?, 4, 5);"),
                                 {QString::fromUtf8(ean), QString::fromUtf8(name), veEinheit, vk, satz});
    }
    std::shared_ptr<WarenEingangTask> task(const std::shared_ptr<ado::Recordset> &rs) const
    {
        auto receipt = std::make_shared<WarenEingangTask>();
        receipt->setADOConnection(gConnection);
        // The recordset is shared, not reopened, so a test sees the new lines in the one it passed
        // in.
        receipt->setRS_WE(rs);
        return receipt;
    }
    static std::shared_ptr<ado::Recordset> open(const QString &sql, const std::shared_ptr<ado::Connection> &connection)
    {
        auto rs = std::make_shared<ado::Recordset>();
        // A client cursor knows its RecordCount, and optimistic locking allows AddNew, which ADO's
        // read-only default would refuse.
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(sql, connection, ado::adOpenStatic, ado::adLockOptimistic);
        return rs;
    }
    // The branch tables: code pairs, sizes and the receiving list, in a database of their own.
    std::shared_ptr<ado::Connection> branchDatabase()
    {
        const QString path = env.path(QStringLiteral("Filiale/temp.mdb"));
        // '999' leads to an article, while '777' leads to a code that no article begins with. Size
        // code '001' equals characters 10 to 12 of 4000000000017.
        createDatabase(path, QStringLiteral(
                                 "CREATE TABLE tbTranslate (HEAN VARCHAR(30), VEAN VARCHAR(30));"
                                 "CREATE TABLE tbSizes (SizeCode VARCHAR(3), Size VARCHAR(10));"
                                 "CREATE TABLE tbFilialWE (ID AUTOINCREMENT(1, 1) PRIMARY KEY, EAN VARCHAR(30), Anzahl DOUBLE, "
                                 "Bezeichnung VARCHAR(100), Size VARCHAR(10), VKPreis DOUBLE, IsFound BIT, Datum DATETIME);"
                                 "INSERT INTO tbTranslate VALUES ('999', '4000000000017');"
                                 "INSERT INTO tbTranslate VALUES ('777', 'NIX');"
                                 "INSERT INTO tbSizes VALUES ('001', 'XL');"));
        auto connection = std::make_shared<ado::Connection>();
        connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
        // Kept because shell() has to be told to read this file instead of its usual database.
        m_branchPath = path;
        return connection;
    }
    QString m_branchPath;
};

TEST_F(WarenEingangTest, KnownArticlesBecomeUnbookedLinesAndTheOthersAreFiled)
{
    const auto rs = open(QStringLiteral("SELECT * FROM tbArtikelWarenEingang WHERE (IsVerbucht=0);"), gConnection);
    const auto receipt = task(rs);
    // The same code twice gives two lines, 2 and 1.5, not a sum. The quote in "40'17" must count
    // as an ordinary character of an unknown code, and a quantity of 0 still makes a line.
    read(*receipt, {QStringLiteral("4000000000017;2;24.12.2008;14:05:30"), QStringLiteral("4000000000017;1,5;25.12.2008;"),
                    QStringLiteral("40'17;1;26.12.2008;08:00:00"), QStringLiteral("4000000000024;0;27.12.2008;")});
    receipt->BookItems();
    EXPECT_EQ(rs->RecordCount(), 3) << "the caller's recordset holds the new lines";
    // Taken from the task itself, so the expected rows hold on whatever machine the test runs.
    const QString machine = receipt->MDE().Sys().ComputerName();
    // EingangID gives the order of booking. IstBestand is still 5 in each line: the received
    // quantity is not added to it while the line is unbooked.
    EXPECT_EQ(shell(QStringLiteral("SELECT Maschine, EAN, Bezeichnung, Menge, IFNULL(Einheit, 'null'), IstBestand, IsVerbucht, "
                                   "strftime('%d.%m.%Y', EingangDatum), IFNULL(BuchungsDatum, 'null') "
                                   "FROM tbArtikelWarenEingang ORDER BY EingangID;")),
              QStringList({machine + "|4000000000017|Kiste Wasser|2.0|Kiste|5.0|0|24.12.2008|null",
                           machine + "|4000000000017|Kiste Wasser|1.5|Kiste|5.0|0|25.12.2008|null",
                           machine + "|4000000000024|Brot|0.0|null|5.0|0|27.12.2008|null"}));
    EXPECT_EQ(receipt->ErrorCount(), 1);
    const std::vector<QStringList> filed = errorRows(QStringLiteral("WarenEingang"));
    ASSERT_EQ(filed.size(), 2u);
    EXPECT_EQ(filed[1], QStringList({"40'17", "1", "26.12.2008", "08:00:00"}));
}

TEST_F(WarenEingangTest, ALineThatCannotBeSavedIsCancelledFiledAndTheLoopGoesOn)
{
    // A list without the column Maschine: each line fails after AddNew.
    const auto rs = open(QStringLiteral("SELECT EingangID, EAN, Menge FROM tbArtikelWarenEingang;"), gConnection);
    const auto receipt = task(rs);
    read(*receipt, {QStringLiteral("4000000000017;2;;"), QStringLiteral("4000000000024;1;;")});
    receipt->BookItems();
    EXPECT_EQ(receipt->ErrorCount(), 2);
    // No edit may be left pending after the last failure, and the count of 0 shows that no
    // half-filled row stayed behind.
    EXPECT_EQ(rs->EditMode(), ado::adEditNone);
    EXPECT_EQ(rs->RecordCount(), 0);
    // One leading row and the two failed records.
    EXPECT_EQ(errorRows(QStringLiteral("WarenEingang")).size(), 3u);
}

TEST_F(WarenEingangTest, BranchManagerLinesCarryBranchPricesAndTheFoundFlag)
{
    // This table has FilialID and IsFound but no Maschine. As a missing column makes a line fail,
    // the manager's road must not write that one.
    gConnection->Execute(QStringLiteral(
        "CREATE TABLE tbWEFiliale (ID AUTOINCREMENT(1, 1) PRIMARY KEY, FilialID LONG, EAN VARCHAR(30), Bezeichnung VARCHAR(100), "
        "Menge DOUBLE, Einheit VARCHAR(20), SteuerSatz DOUBLE, VKPreis DOUBLE, EKPreis DOUBLE, IstBestand DOUBLE, "
        "IsVerbucht BIT, EingangDatum DATETIME, BuchungsDatum DATETIME NULL, IsFound BIT);"));
    const auto rs = open(QStringLiteral("SELECT * FROM tbWEFiliale;"), gConnection);
    const auto receipt = task(rs);
    // Both are set before BookItems(), which chooses the road and fills FilialID from them.
    receipt->setIsFilialManager(true);
    receipt->setFilialID(12);
    read(*receipt, {QStringLiteral("4000000000017;3;24.12.2008;"), QStringLiteral("UNBEKANNT;2;25.12.2008;")});
    receipt->BookItems();
    // VKPreis is the article's 10.0 without tax, unlike on the branch road. The unknown code gets
    // empty texts and zeros but keeps its quantity and date.
    EXPECT_EQ(shell(QStringLiteral("SELECT FilialID, EAN, Bezeichnung, Menge, Einheit, SteuerSatz, VKPreis, EKPreis, IstBestand, "
                                   "IsVerbucht, strftime('%d.%m.%Y', EingangDatum), IFNULL(BuchungsDatum, 'null'), IsFound <> 0 "
                                   "FROM tbWEFiliale ORDER BY ID;")),
              QStringList({"12|4000000000017|Kiste Wasser|3.0|Kiste|19.0|10.0|4.0|5.0|0|24.12.2008|null|1",
                           "12|UNBEKANNT||2.0||0.0|0.0|0.0|0.0|0|25.12.2008|null|0"}));
    EXPECT_EQ(receipt->ErrorCount(), 0);
    // An unknown code is no error on this road, so not even an empty file may appear.
    EXPECT_FALSE(QFile::exists(errorFile(QStringLiteral("WarenEingang"))));
}

TEST_F(WarenEingangTest, TheBranchRoadTranslatesMatchesLiterallyAndBooksEveryCode)
{
    const auto temp = branchDatabase();
    const auto rs = open(QStringLiteral("SELECT * FROM tbFilialWE;"), temp);
    const auto receipt = task(rs);
    // The temporary connection gives access to the translation and size tables; articles are still
    // looked up through gConnection.
    receipt->setADOConnectionTemp(temp);
    receipt->setFilialRoad(true);
    // The price is the article's plus its tax: 10 at 19 % gives 11.9, 2.5 at 7 % gives 2.675. Code
    // 401234560385999 becomes "200" + "123456038", which begins 2001234560385 but not
    // 2001234560392. Without a row in tbSizes, characters 10 to 12 are shown as a number: "038"
    // gives 38 and "002" gives 2.
    const struct
    {
        const char *read;
        const char *row;   // EAN|Anzahl|Bezeichnung|Size|VKPreis|IsFound
    } cases[] = {
        // Translated, then searched as the beginning of an EAN; the size from tbSizes.
        {"999", "4000000000017|1.0|Kiste Wasser|XL|11.9|1"},
        // A long "40" code searches "200" and its digits 3 to 11; no size row: the number.
        {"401234560385999", "2001234560385|1.0|Hose 38|38|11.9|1"},
        // Several matches: the lowest EAN; an EAN of 12 characters has no size.
        {"2001", "2001|1.0|Kurz||1.19|1"},
        {"200999", "200999999999|1.0|Zwölf||5.35|1"},
        // A 13-character code of the "40" family is searched unchanged.
        {"4000000000024", "4000000000024|1.0|Brot|2|2.675|1"},
        // Wildcards in a code are characters like any other.
        {"20%", "20%|1.0|||0.0|0"},
        {"_001", "_001|1.0|||0.0|0"},
        // Without an article the code as read, even when it was translated.
        {"777", "777|1.0|||0.0|0"},
    };
    QStringList lines;
    QStringList expected;
    // Input and expected rows are built from the same table in the same order, which matches ORDER
    // BY ID below.
    for (const auto &c : cases) {
        lines << QString::fromUtf8(c.read) + QStringLiteral(";1;;");
        expected << QString::fromUtf8(c.row);
    }
    read(*receipt, lines);
    receipt->BookItems();
    temp->checkpoint();
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Anzahl, Bezeichnung, Size, VKPreis, IsFound <> 0 FROM tbFilialWE ORDER BY ID;"),
                    m_branchPath),
              expected);
    // The records carry no date, so each row must get today's in local time. DISTINCT folds the
    // rows into one, and a single wrong date would add a second.
    EXPECT_EQ(shell(QStringLiteral("SELECT DISTINCT date(Datum) = date('now', 'localtime') FROM tbFilialWE;"), m_branchPath),
              QStringList{"1"});
    EXPECT_EQ(receipt->ErrorCount(), 0);
}

TEST_F(WarenEingangTest, TheBranchDialogReportsARowThatCannotBeSavedAndFilesIt)
{
    const auto temp = branchDatabase();
    env.writeFile(QStringLiteral("scan.txt"), "999;2;;\r\n4999;1;;\r\n");
    // Each call opens its own recordset, so the columns chosen in the SQL text decide whether rows
    // can be saved. It returns the number of errors.
    const auto booked = [&](const QString &sql, std::initializer_list<QString> messages) {
        const auto receipt = task(open(sql, temp));
        receipt->setADOConnectionTemp(temp);
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectOpenFile(env.path(QStringLiteral("scan.txt")));
        for (const QString &message : messages)
            dialogs.expectMessage(message, platform::ui::vbOK);
        // The file choice, the messages and the click must all be set up before
        // ShowFilialDialog(), which shows a modal dialog and returns only after it has closed.
        vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdLoadFromFile")); });
        receipt->ShowFilialDialog();
        // Nothing pending means that each expected message was really shown.
        EXPECT_EQ(dialogs.pending(), 0u);
        return receipt->ErrorCount();
    };
    EXPECT_EQ(booked(QStringLiteral("SELECT * FROM tbFilialWE;"), {}), 0);
    // "999" is stored under its translated code. "4999" matches no article but is saved with
    // IsFound 0, so the first run has no errors.
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Anzahl, IsFound <> 0 FROM tbFilialWE ORDER BY ID;"), m_branchPath),
              QStringList({"4000000000017|2.0|1", "4999|1.0|0"}));
    // Without the column Size no row can be saved: each error is shown, the row dropped and the
    // record filed as read; the loop goes on and the closing message counts them.
    EXPECT_EQ(booked(QStringLiteral("SELECT ID, EAN, Anzahl, Bezeichnung, VKPreis, IsFound, Datum FROM tbFilialWE;"),
                     {QStringLiteral("'Size'"), QStringLiteral("'Size'"),
                      QStringLiteral("2 Artikel konnten nicht in Ihren Stammdaten gefunden werden.")}),
              2);
    // Still the two rows of the first run; the second added none.
    EXPECT_EQ(shell(QStringLiteral("SELECT COUNT(*) FROM tbFilialWE;"), m_branchPath), QStringList{"2"});
    const std::vector<QStringList> filed = errorRows(QStringLiteral("WarenEingang"));
    ASSERT_EQ(filed.size(), 3u);
    // Filed under the scanned code, not under 4000000000017, so the record can be matched to what
    // the scanner sent.
    EXPECT_EQ(filed[1].value(0), QStringLiteral("999"));
    EXPECT_EQ(filed[2].value(0), QStringLiteral("4999"));
}

} // namespace
