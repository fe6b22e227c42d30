// How the purchase-order and register tasks meet failures, on a small database made in the
// test: a column a recordset lacks, a failing statement, a promotion table that cannot be read.
#include "MDEFixture.h"

#include <BestellungTask.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <KasseBestellungTask.h>
#include <Recordset.h>
#include <ScriptedDialogs.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace VyxMDEDaten;

namespace {

// Each test gets a database of its own, so dropping or altering a table in one cannot reach
// another.
class BookingFailureTest : public mdetest::MDEFixture
{
protected:
    void SetUp() override
    {
        const QString path = env.path(QStringLiteral("main.mdb"));
        // The order lines lack Zusatz3, the sale lines lack AktionID.
        ado::createDatabase(path, QStringLiteral(
            "CREATE TABLE tbArtikel (EAN VARCHAR(30) NOT NULL PRIMARY KEY, WarenGruppe VARCHAR(50), "
            "Bezeichnung VARCHAR(100), LangText MEMO, Zusatz1 VARCHAR(50), Zusatz2 VARCHAR(50), Zusatz3 VARCHAR(50), "
            "FileName VARCHAR(255), Konto VARCHAR(50), Menge DOUBLE, Einheit VARCHAR(20), VEMenge DOUBLE, "
            "VEEinheit VARCHAR(20), SteuerSatz DOUBLE, VKPreis1 DOUBLE, VKPreis2 DOUBLE, VKPreis3 DOUBLE, EKPreis DOUBLE, "
            "IsLager BIT DEFAULT 0, IsRabatt BIT DEFAULT 0, IsNegativBuchung BIT DEFAULT 0, IsSNAngabe BIT DEFAULT 0, "
            "IsPfand BIT DEFAULT 0, PfandBezeichnung VARCHAR(50), PfandKonto VARCHAR(50), PfandSteuerSatz DOUBLE, "
            "PfandVKPreis DOUBLE);"
            "CREATE TABLE tbArtikelLieferanten (ID AUTOINCREMENT(1, 1) PRIMARY KEY, LieferantNr LONG, EAN VARCHAR(30), "
            "BestellNr VARCHAR(50), EKPreis DOUBLE NULL);"
            "CREATE TABLE tbArtikelBestellung (BestellID LONG NOT NULL PRIMARY KEY, LieferantNr LONG, "
            "IsOrdered BIT DEFAULT 0);"
            "CREATE TABLE tbArtikelBestellungDetail (ID AUTOINCREMENT(1, 1) PRIMARY KEY, BestellID LONG, LieferantNr LONG, "
            "Maschine VARCHAR(50), EAN VARCHAR(30), BestellNr VARCHAR(50), Bezeichnung VARCHAR(100), LangText MEMO, "
            "Zusatz1 VARCHAR(50), Zusatz2 VARCHAR(50), Menge DOUBLE, Einheit VARCHAR(20), EKPreis CURRENCY);"
            "CREATE TABLE tbBestellung (BestellID AUTOINCREMENT(1, 1) PRIMARY KEY, Datum DATETIME, Zeit DATETIME, "
            "KundenNr LONG, EAN VARCHAR(30), WarenGruppe VARCHAR(50), Bezeichnung VARCHAR(100), LangText MEMO, "
            "Zusatz1 VARCHAR(50), Zusatz2 VARCHAR(50), Zusatz3 VARCHAR(50), SerienNummer VARCHAR(100), "
            "FileName VARCHAR(255), Konto VARCHAR(50), BasisMenge DOUBLE, Menge DOUBLE, Einheit VARCHAR(20), "
            "SteuerSatz DOUBLE, EKPreis DOUBLE, EinzelPreis DOUBLE, EinzelPreisBrutto DOUBLE, GesamtPreis DOUBLE, "
            "GesamtPreisBrutto DOUBLE, Rabatt DOUBLE, OriginalPreis DOUBLE, IsLager BIT DEFAULT 0, "
            "IsPreisAktion BIT DEFAULT 0, IsRabatt BIT DEFAULT 0, IsNegativBuchung BIT DEFAULT 0, IsSNAngabe BIT DEFAULT 0);"
            "INSERT INTO tbArtikel (EAN, Bezeichnung, Zusatz3, Menge, VEMenge, VEEinheit, SteuerSatz, VKPreis1) VALUES "
            "('A', 'Apfel', 'Z3', 1, 1, 'Kiste', 19, 10), ('B', 'Birne', 'Z3', 1, 1, 'Kiste', 19, 10);"
            "INSERT INTO tbArtikelBestellung (BestellID, LieferantNr) VALUES (1, 5);"));
        // Opened only once the file has been created. Tasks, recordsets and the checks share this
        // connection, so the checks read through the same one the tasks wrote with.
        connection = std::make_shared<ado::Connection>();
        connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    }

    // The cursor location has to be chosen before Open(). The fields are those the table has at
    // that moment, so a column added later needs a newly opened recordset.
    std::shared_ptr<ado::Recordset> recordset(const QString &sql)
    {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(sql, connection, ado::adOpenDynamic, ado::adLockOptimistic);
        return rs;
    }
    // Stands in for a scan: every code gets quantity 2 and the same fixed day and time, so the
    // booked amounts can be predicted.
    static void read(CaptureTask &task, const QStringList &codes)
    {
        for (const QString &code : codes) {
            Item &item = task.MDE().items().Add(code);
            item.EAN = code;
            item.Anzahl = 2;
            item.Datum = QDate(2008, 12, 24);
            item.Zeit = QTime(14, 5, 30);
        }
    }
    // Takes the first column of the error file, heading included. A task that filed article A
    // therefore gives "EAN", "A".
    QStringList filed(const QString &task) const
    {
        QStringList codes;
        for (const QStringList &row : readCsv(env.documents() + QStringLiteral("/Error_%1.csv").arg(task)))
            codes << row.first();
        return codes;
    }

    std::shared_ptr<ado::Connection> connection;
    // Expected messages are queued here before a task runs; pending() tells how many have not yet
    // turned up.
    vyxtest::ScriptedDialogs dialogs;
};

// Article A has 'Z3' in Zusatz3 and the order lines have no such column, so there is a value with
// nowhere to go. The first half wants the line booked all the same, the second wants a failure
// that affects the whole statement reported.
TEST_F(BookingFailureTest, ThePurchaseOrderPassesOverAMissingColumnAndShowsOtherFailuresPerRecord)
{
    BestellungTask task;
    task.setADOConnection(connection);
    // The table holds a single order, number 1 for supplier 5; its number is expected on the
    // booked line.
    task.setRS_Bestellung(recordset(QStringLiteral("SELECT * FROM tbArtikelBestellung;")));
    read(task, {QStringLiteral("A")});
    task.BookItems();
    EXPECT_EQ(task.ErrorCount(), 0);
    const auto line = connection->Execute(QStringLiteral("SELECT BestellID, Bezeichnung, Menge, Einheit FROM "
                                                         "tbArtikelBestellungDetail;"));
    // Stops the test here if nothing was booked, as the fields of an empty result cannot be read.
    ASSERT_FALSE(line->Eof());
    EXPECT_EQ(line->Fields(0).Value().toInt(), 1);
    EXPECT_EQ(line->Fields(1).Value().toString(), QStringLiteral("Apfel"));
    // The scanned quantity is 2 and the article's VEMenge is 1, so a factor of one pack leaves it
    // at 2. The unit "Kiste" below is the article's VEEinheit.
    EXPECT_EQ(line->Fields(2).Value().toDouble(), 2);
    EXPECT_EQ(line->Fields(3).Value().toString(), QStringLiteral("Kiste"));

    // Without the order lines every record fails: one message each, "<number>\t<text>", the
    // record filed, and the loop goes on.
    connection->Execute(QStringLiteral("DROP TABLE tbArtikelBestellungDetail;"));
    // A new task starts with its own items and error count, so the 2 expected below comes from
    // this run alone.
    BestellungTask second;
    second.setADOConnection(connection);
    second.setRS_Bestellung(recordset(QStringLiteral("SELECT * FROM tbArtikelBestellung;")));
    read(second, {QStringLiteral("A"), QStringLiteral("B")});
    // Two records will fail, so two messages are queued, and before BookItems(), because they
    // appear while it runs.
    dialogs.expectMessage(QStringLiteral("\t")).expectMessage(QStringLiteral("\t"));
    second.BookItems();
    EXPECT_EQ(dialogs.pending(), 0u);
    for (const platform::ui::DialogRequest &request : dialogs.requests()) {
        // An optional minus, digits, a tab and at least one more character: "-12\tText" fits, "12
        // Text" does not. The pattern has no end anchor, so the text may run over several lines.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+\\t.+")).match(request.text).hasMatch())
            << request.text.toStdString();
    }
    EXPECT_EQ(second.ErrorCount(), 2);
    // Both codes in the order they were read show that the loop went on after the first failure.
    EXPECT_EQ(filed(QStringLiteral("Bestellung")), QStringList({"EAN", "A", "B"}));
}

// Runs the same article twice, first against sale lines without AktionID, then with the column
// added, so the column is what separates failure from success.
TEST_F(BookingFailureTest, TheRegisterBooksWithoutAnUnreadablePromotionAndFilesALineItCannotWrite)
{
    KasseBestellungTask task;
    task.setADOConnection(connection);
    // The sale lines as the register holds them, but without AktionID: no line can be saved.
    task.setRS_KasseBestellung(recordset(QStringLiteral("SELECT * FROM tbBestellung;")));
    read(task, {QStringLiteral("A")});
    task.BookItems();
    EXPECT_EQ(task.ErrorCount(), 1);
    // COUNT(*) yields a row even for an empty table, so no Eof() check is needed. Zero means the
    // failed line left nothing half written.
    EXPECT_EQ(connection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBestellung;"))->Fields(0).Value().toInt(), 0);
    EXPECT_EQ(filed(QStringLiteral("KasseBestellung")), QStringList({"EAN", "A"}));

    // With the column the line is booked at the group price although the database has no
    // promotion tables to read.
    connection->Execute(QStringLiteral("ALTER TABLE tbBestellung ADD AktionID LONG;"));
    KasseBestellungTask second;
    second.setADOConnection(connection);
    // Opened after the ALTER TABLE so that AktionID is among its fields; the recordset of the
    // first task was opened without it.
    const auto sale = recordset(QStringLiteral("SELECT * FROM tbBestellung;"));
    second.setRS_KasseBestellung(sale);
    read(second, {QStringLiteral("A")});
    second.BookItems();
    EXPECT_EQ(second.ErrorCount(), 0);
    const auto line = connection->Execute(QStringLiteral("SELECT GesamtPreisBrutto, IsPreisAktion FROM tbBestellung;"));
    ASSERT_FALSE(line->Eof());
    // 2 pieces at VKPreis1 10 plus 19 % tax: 2 × 10 × 1.19 = 23.8. VKPreis2 and VKPreis3 were
    // never filled, so neither could give this amount.
    EXPECT_DOUBLE_EQ(line->Fields(0).Value().toDouble(), 23.8);
    EXPECT_FALSE(line->Fields(1).Value().toBool());
}

} // namespace
