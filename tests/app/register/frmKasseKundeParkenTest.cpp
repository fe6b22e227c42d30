// The sale's customer and parked sales.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/customerdialogs/frmKundenSearch.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>

#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using registertest::ArtikelDaten;
using registertest::SaleTest;

const QString StandardKunde = QStringLiteral("Standardkunde / Preisgruppe 1 / Rabatt: 0,0%");

class KundeParkenTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        ArtikelDaten brot;
        brot.ean = QStringLiteral("1000");
        brot.bezeichnung = QStringLiteral("Brot");
        artikel(brot);
        ArtikelDaten flasche;
        flasche.ean = QStringLiteral("2000");
        flasche.bezeichnung = QStringLiteral("Saft");
        flasche.pfand = true;
        flasche.pfandVK = 0.25;
        artikel(flasche);
    }

    QString caption() const
    {
        return vyxtest::control<platform::ui::DataGrid>(kasse, QStringLiteral("sevBestellung"))->caption();
    }
    static std::vector<QString> parked()
    {
        std::vector<QString> rows;
        const auto rs = gOrderConnection->Execute(
            QStringLiteral("SELECT GroupID, EAN, PersonalName, KundenNr FROM tbBestellungTemp ORDER BY rowid;"));
        for (; !rs->Eof(); rs->MoveNext()) {
            rows.push_back(QStringLiteral("%1|%2|%3|%4")
                               .arg(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                                    rs->Fields(2).Value().toString(), rs->Fields(3).Value().toString()));
        }
        return rows;
    }
};

TEST_F(KundeParkenTest, TheCustomerIsSetByNumber)
{
    kunde(1001, QStringLiteral("Muster"), 2, 12.5);
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Anrede, Firma, Name, Strasse, PLZ, Ort, Rabatt, "
                                        "IsSteuerBar) VALUES (1002, '', 'Kiosk am Eck', 'Egal', 'Weg 2', '54321', 'Dorf', 7, "
                                        "0);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name) VALUES (1003, 'Ohne');"));
    kunde(1004, QStringLiteral("Gesperrt"), 1, 0, true, true);
    struct Case
    {
        qint32 nr;
        const char *message;
        const char *caption; // nullptr: the standard customer
        qint32 kundenNr;
        int preisGruppe;
        bool steuerBar;
    };
    const Case cases[] = {
        {1001, nullptr, "1001 - Herr Max Muster, Hauptstr. 1, 12345 Musterstadt / Preisgruppe 2 / Rabatt: 12,5%", 1001, 2,
         true},
        {1002, nullptr, "1002 -  Kiosk am Eck, Weg 2, 54321 Dorf / Preisgruppe 0 / Rabatt: 7,0%", 1002, 0, false},
        {1003, nullptr, "1003 -   Ohne, ,   / Preisgruppe 0 / Rabatt: 0,0%", 1003, 0, false},
        {1004, "Aktion nicht möglich - Kunde gesperrt", nullptr, 0, 1, true},
        {4711, "Kunde konnte nicht gefunden werden.", nullptr, 0, 1, true},
        {0, nullptr, nullptr, 0, 1, true},
        {-5, nullptr, nullptr, 0, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nr);
        kasse->messages.clear();
        kasse->FindKunde(c.nr);
        EXPECT_EQ(kasse->messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(caption(), c.caption ? QString::fromUtf8(c.caption) : StandardKunde);
        EXPECT_EQ(gKasseKunde.KundenNr, c.kundenNr);
        EXPECT_EQ(gKasseKunde.PreisGruppe, c.preisGruppe);
        EXPECT_EQ(gKasseKunde.IsSteuerBar, c.steuerBar);
        if (!c.caption) {
            EXPECT_EQ(gKasseKunde.Name, QStringLiteral("Standardkunde"));
        }
    }

    // The customer key: refused while the sale has lines.
    enter(QStringLiteral("1000"));
    kasse->messages.clear();
    kasse->cmdKunde_Click();
    EXPECT_EQ(kasse->messages, QStringList{"Bitte erst Buchung abrechnen."});
    // Choosing a customer changes no line already in the sale.
    EXPECT_EQ(line(0, "KundenNr").toInt(), 0);
}

TEST_F(KundeParkenTest, CustomerKeyTakesTheCustomerChosenInTheSearch)
{
    kunde(1001, QStringLiteral("Muster"), 2, 12.5);
    kunde(1004, QStringLiteral("Gesperrt"), 1, 0, true, true);
    gSearchWildCard = QStringLiteral("%");
    // Searches text in the customer search and takes the first hit.
    const auto choose = [](const char *text) {
        vyxtest::whenModalOpens([text](QWidget *search) {
            EXPECT_EQ(search->objectName(), QStringLiteral("frmKundenSearch"));
            vyxtest::control<platform::ui::CaptionEdit>(search, QStringLiteral("sevSuchBegriff"))
                ->setText(QString::fromLatin1(text));
            vyxtest::click(search, QStringLiteral("cmdSearch"));
            vyxtest::click(search, QStringLiteral("cmdOK"));
        });
    };
    kasse->messages.clear();
    choose("Muster");
    kasse->input()->setText(QStringLiteral("x"));
    QTest::keyClick(kasse->input(), Qt::Key_F4);
    EXPECT_TRUE(kasse->messages.isEmpty());
    EXPECT_EQ(gKasseKunde.KundenNr, 1001);
    EXPECT_EQ(gKasseKunde.PreisGruppe, 2);
    EXPECT_TRUE(kasse->input()->text().isEmpty());

    // A blocked customer is refused and the sale goes on with the standard customer.
    choose("Gesperrt");
    QTest::keyClick(kasse->input(), Qt::Key_F4);
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Aktion nicht möglich - Kunde gesperrt")});
    EXPECT_EQ(gKasseKunde.KundenNr, 0);
    EXPECT_EQ(caption(), StandardKunde);

    // Cancelled: the customer stays as it was.
    kasse->FindKunde(1001);
    vyxtest::whenModalOpens([](QWidget *search) { vyxtest::click(search, QStringLiteral("cmdCancel")); });
    QTest::keyClick(kasse->input(), Qt::Key_F4);
    EXPECT_EQ(gKasseKunde.KundenNr, 1001);
    gSearchWildCard.clear();
}

TEST_F(KundeParkenTest, ParkedSalesTakeTheirNumbersAndComeBackWhole)
{
    kunde(1002, QStringLiteral("Muster"));
    kasse->messages.clear();
    kasse->cmdParken_Click();
    kasse->cmdLaden_Click();
    EXPECT_EQ(kasse->messages, (QStringList{"Keine Buchungen vorhanden.", "Es sind keine geparkten Buchungen vorhanden."}));

    // Sale 1 for customer 1002 with a deposit line and a subtotal; sale 2 for the standard one.
    enter(QStringLiteral("KD1002"));
    enter(QStringLiteral("2000"), QStringLiteral("6"));
    enter(QStringLiteral("1000"));
    kasse->cmdZwischenSumme_Click();
    // The chooser lists a parked sale once per minute of its lines' times: lines typed across a
    // minute's end would show the sale twice, so they are given the first line's time.
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET Zeit = (SELECT MIN(Zeit) FROM tbBestellung);"));
    kasse->LoadBestellungen();
    const std::vector<ado::Variant> zeiten = column("Zeit");
    kasse->cmdParken_Click();
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(gKasseKunde.KundenNr, 0);
    EXPECT_EQ(caption(), StandardKunde);
    enter(QStringLiteral("1000"));
    kasse->cmdParken_Click();
    EXPECT_EQ(parked(), (std::vector<QString>{"1|2000|kasse7|1002", "1|401-Pfand|kasse7|1002", "1|1000|kasse7|1002",
                                              "1|ZWS|kasse7|1002", "2|1000|kasse7|0"}));
    EXPECT_TRUE(kasse->IsGeparkteBuchung());

    // With lines in the sale nothing is loaded.
    enter(QStringLiteral("1000"));
    kasse->messages.clear();
    kasse->cmdLaden_Click();
    EXPECT_EQ(kasse->messages, QStringList{"Bitte erst Buchungen abrechnen."});
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    kasse->LoadBestellungen();

    // Two parked: the chooser lists the newest first; cancelled it changes nothing.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *list = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevTempOrders"));
        EXPECT_EQ(list->rowCount(), 2);
        EXPECT_EQ(list->CellValue(1, QStringLiteral("GroupID")).toInt(), 2);
        EXPECT_FALSE(list->Column(QStringLiteral("GroupID"))->visible());
        EXPECT_EQ(list->CellValue(1, QStringLiteral("Benutzer")).toString(), QStringLiteral("kasse7"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->cmdLaden_Click();
    EXPECT_EQ(lineCount(), 0);
    // Sale 1 chosen: its lines in their order with their first entry's times, the customer
    // read again.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *list = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevTempOrders"));
        list->setRow(2);
        auto *lines = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevArtikel"));
        EXPECT_EQ(lines->rowCount(), 4);
        EXPECT_EQ(lines->Column(QStringLiteral("Menge"))->caption(), QStringLiteral("Anz"));
        EXPECT_EQ(lines->CellText(2, QStringLiteral("GesamtPreisBrutto")), QStringLiteral("1,80 €"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->cmdLaden_Click();
    const auto eans = column("EAN");
    ASSERT_EQ(eans.size(), 4u);
    EXPECT_EQ(eans[1].toString(), QStringLiteral("401-Pfand"));
    EXPECT_EQ(eans[3].toString(), QStringLiteral("ZWS"));
    EXPECT_EQ(column("Zeit"), zeiten);
    EXPECT_EQ(gKasseKunde.KundenNr, 1002);
    EXPECT_EQ(parked(), std::vector<QString>{"2|1000|kasse7|0"});

    // The next parked sale takes the highest number plus one; loading the highest frees its
    // number again.
    kasse->cmdParken_Click();
    EXPECT_EQ(parked().back().left(2), QStringLiteral("3|"));
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdOK")); });
    kasse->cmdLaden_Click();
    kasse->cmdParken_Click();
    EXPECT_EQ(parked().back().left(2), QStringLiteral("3|"));
    // One parked sale loads without the chooser; once none is left, numbering starts at 1.
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellungTemp WHERE GroupID=3;"));
    kasse->cmdLaden_Click();
    EXPECT_EQ(lineCount(), 1);
    EXPECT_FALSE(kasse->IsGeparkteBuchung());
    kasse->cmdParken_Click();
    EXPECT_EQ(parked(), std::vector<QString>{"1|1000|kasse7|0"});

    // A customer blocked meanwhile: the message, the standard customer, the lines as parked.
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellungTemp SET KundenNr=1002;"));
    gConnection->Execute(QStringLiteral("UPDATE tbKunden SET IsGesperrt=-1;"));
    kasse->messages.clear();
    kasse->cmdLaden_Click();
    EXPECT_EQ(kasse->messages, QStringList{"Aktion nicht möglich - Kunde gesperrt"});
    EXPECT_EQ(gKasseKunde.KundenNr, 0);
    EXPECT_EQ(line(0, "KundenNr").toInt(), 1002);
}

TEST_F(KundeParkenTest, AFailedParkingLeavesTheSaleWhole)
{
    enter(QStringLiteral("1000"));
    enter(QStringLiteral("1000"));
    // A line column the parked table lacks: the copy fails half-way and nothing lands.
    gOrderConnection->Execute(QStringLiteral("ALTER TABLE tbBestellungTemp DROP COLUMN AktionID;"));
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Modul:\t\tfrmKasse.cmdParken_Click"));
    kasse->cmdParken_Click();
    EXPECT_EQ(lineCount(), 2);
    EXPECT_TRUE(parked().empty());
}

} // namespace
