// One sale from the first key to parking and loading, through every way into the input line,
// driven by keys, keypad and dialogs; the tables read back afterwards.
#include "SaleFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;
using registertest::ArtikelDaten;
using registertest::SaleTest;

ArtikelDaten artikelMit(const char *ean, const char *name, double vk1)
{
    ArtikelDaten a;
    a.ean = QString::fromLatin1(ean);
    a.bezeichnung = QString::fromUtf8(name);
    a.vk1 = vk1;
    return a;
}

class EndToEndTest : public SaleTest
{
protected:
    void type(const QString &text)
    {
        kasse->input()->setFocus();
        QTest::keyClicks(kasse->input(), text);
        QTest::keyClick(kasse->input(), Qt::Key_Return);
    }
    void key(Qt::Key k) { QTest::keyClick(kasse->input(), k); }
    static void answer(const char *fieldName, const QString &text, const char *button = "cmdOK")
    {
        vyxtest::whenModalOpens([=](QWidget *dialog) {
            if (fieldName)
                vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(fieldName))->setText(text);
            vyxtest::click(dialog, QString::fromLatin1(button));
        });
    }
    void select(int row) const
    {
        vyxtest::control<platform::ui::DataGrid>(kasse, QStringLiteral("sevBestellung"))->setRow(row);
    }
    static QStringList rows(ado::Connection &connection, const QString &sql)
    {
        QStringList result;
        const auto rs = connection.Execute(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList values;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                values << rs->Fields(i).Value().toString();
            result << values.join(QLatin1Char('|'));
        }
        return result;
    }
};

TEST_F(EndToEndTest, ASaleThroughEveryWayOfEntry)
{
    gVMPInstalled = true;
    ArtikelDaten brot = artikelMit("4000000000017", "Brot", 10);
    brot.plu = QStringLiteral("17");
    artikel(brot);
    ArtikelDaten scan = artikelMit("4000000000024", "Milch", 1);
    scan.scanCodes = QStringLiteral("#ABCDEFGH12");
    artikel(scan);
    ArtikelDaten kaese = artikelMit("4000000000031", "Käse", 20);
    kaese.wiegeWare = true;
    kaese.einheit = QStringLiteral("kg");
    kaese.steuerSatz = 7;
    artikel(kaese);
    ArtikelDaten blumen = artikelMit("4000000000048", "Blumen", 0);
    blumen.preisAngabe = true;
    artikel(blumen);
    ArtikelDaten radio = artikelMit("4000000000055", "Radio", 50);
    radio.snAngabe = true;
    artikel(radio);
    ArtikelDaten zahnpasta = artikelMit("4711", "Zahnpasta", 2);
    artikel(zahnpasta);
    ArtikelDaten apfel = artikelMit("4000000000062", "Apfel", 0.5);
    apfel.plu = QStringLiteral("4711");
    artikel(apfel);
    ArtikelDaten wurst = artikelMit("@@21", "Wurst", 0);
    wurst.steuerSatz = 7;
    artikel(wurst);
    ArtikelDaten saft = artikelMit("4000000000079", "Saft", 1);
    saft.pfand = true;
    saft.pfandVK = 0.25;
    artikel(saft);
    ArtikelDaten kaffee = artikelMit("4000000000086", "Kaffee", 5);
    artikel(kaffee);
    preisAktion(QStringLiteral("4000000000086"), 4);
    ArtikelDaten tee = artikelMit("4000000000093", "Tee", 3);
    tee.gruppe = QStringLiteral("Heißgetränke");
    artikel(tee);
    kunde(1001, QStringLiteral("Muster"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbShortCut (GroupID, IndexID, Bezeichnung, [Value]) VALUES "
                                        "(0, 0, 'Brot', '4000000000017');"));
    kasse->cmdGruppe_Click(0);

    type(QStringLiteral("KD1001"));
    type(QStringLiteral("4000000000017"));                          // 1 typed EAN
    kasse->input()->setText(QStringLiteral("4000000000017"));        // 2 scanned EAN
    key(Qt::Key_Return);
    type(QStringLiteral("3*"));                                     // 3 PLU with a multiplier
    type(QStringLiteral("17"));
    type(QStringLiteral("ABCDEFGH12"));                             // 4 scan code
    answer("sevMenge", QStringLiteral("1,5"));                      // 5 weight
    type(QStringLiteral("4000000000031"));
    answer("sevPreis", QStringLiteral("5,95"));                     // 6 price
    type(QStringLiteral("4000000000048"));
    answer("sevSerienNummer", QStringLiteral("SN-1"));              // 7 serial number
    type(QStringLiteral("4000000000055"));
    vyxtest::whenModalOpens([](QWidget *dialog) {                   // 8 the choice
        vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevResult"))->setRow(1);
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    type(QStringLiteral("4711"));
    type(QStringLiteral("4191234501950"));                          // 9 press code
    type(QStringLiteral("2100000012345"));                          // 10 in-store code
    answer(nullptr, QString());                                     // 11 miscellaneous amount
    type(QStringLiteral("12,50"));
    type(QStringLiteral("6*"));                                     // 12, 13 deposit article and its line
    type(QStringLiteral("4000000000079"));
    type(QStringLiteral("4000000000086"));                          // 14 promotion
    kasse->cmdArtikel_Click(0);                                     // 15 shortcut key
    // 16 the article list.
    vyxtest::control<platform::ui::TabStrip>(kasse, QStringLiteral("sevRegister"))->setSelectedItem(2);
    auto *groups = vyxtest::control<CaptionEdit>(kasse, QStringLiteral("sevArtikelListeWarenGruppe"));
    groups->setListIndex(groups->FindItem(QStringLiteral("Heißgetränke")));
    vyxtest::click(kasse, QStringLiteral("cmdArtikelListeOK"));
    // 17 the search key.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevSuchBegriff"))->setText(QStringLiteral("Milch"));
        vyxtest::click(dialog, QStringLiteral("cmdSearch"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    key(Qt::Key_F3);
    ASSERT_EQ(lineCount(), 17);

    // Quantity, void, subtotal, edit, discounts.
    select(1);
    type(QStringLiteral("+2"));                                     // line 1: 3 pieces
    select(2);
    QTest::keyClick(kasse->input(), Qt::Key_Delete);                // line 2 voided
    key(Qt::Key_F5);                                                // subtotal
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevVKPreis"))->setText(QStringLiteral("1,19"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    select(3);                                                      // the scan-code line (Milch) at 1,19
    kasse->cmdBestellungEdit_Click();
    answer("sevRabatt", QStringLiteral("10"));
    select(1);                                                      // 10 % on the bread line
    type(QStringLiteral("FN5"));
    answer("sevRabatt", QStringLiteral("5"));
    type(QStringLiteral("FN6"));                                    // 5 % on every line that takes it
    const QStringList before = rows(*gOrderConnection, QStringLiteral(
        "SELECT EAN, Menge, GesamtPreisBrutto, KundenNr FROM tbBestellung ORDER BY BestellID;"));
    const QString totalBefore = total();

    // Park and load.
    key(Qt::Key_F6);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(gKasseKunde.KundenNr, 0);
    key(Qt::Key_F7);
    EXPECT_EQ(gKasseKunde.KundenNr, 1001);
    EXPECT_EQ(total(), totalBefore);
    EXPECT_EQ(rows(*gOrderConnection, QStringLiteral("SELECT EAN, Menge, GesamtPreisBrutto, KundenNr FROM tbBestellung "
                                                     "ORDER BY BestellID;")),
              before);

    // The total discount of 5 % replaced every smaller discount and edited price of the lines
    // that take one (from their original net price); the bread line kept its larger 10 %, and
    // promotion, press, miscellaneous and deposit lines kept theirs. The subtotal holds the sum
    // of all lines above it.
    EXPECT_EQ(before, (QStringList{
                          "4000000000017|3|32,13|1001",    // typed, raised by 2, 10 % off: 3 x 9,00 net
                          "4000000000017|3|33,92|1001",    // PLU with 3 (the scanned line was voided)
                          "4000000000024|1|1,13|1001",     // scan code; edited to 1,19, then 5 % off 1,00
                          "4000000000031|1,5|30,5|1001",   // 1,5 kg at 20,33: 30,495
                          "4000000000048|1|5,65|1001",     // 5,95 entered
                          "4000000000055|1|56,53|1001",    // with serial number
                          "4000000000062|1|0,57|1001",     // chosen among two
                          "4191234501950|1|1,95|1001",     // press
                          "2100000012345|1|11,72|1001",    // in-store 12,34
                          "401-Diverses|1|12,5|1001",
                          "4000000000079|6|6,78|1001",
                          "401-Pfand|6|1,8|1001",
                          "4000000000086|1|4,76|1001",     // promotion price 4,00
                          "4000000000017|1|11,31|1001",    // shortcut key
                          "4000000000093|1|3,39|1001",     // article list
                          "4000000000024|1|1,13|1001",     // search key
                          "ZWS|0|215,77|1001",
                      }));
    EXPECT_EQ(totalBefore, QStringLiteral("215,77"));
    EXPECT_TRUE(rows(*gOrderConnection, QStringLiteral("SELECT * FROM tbBestellungTemp;")).isEmpty());
    EXPECT_EQ(rows(*gConnection, QStringLiteral("SELECT EAN, Menge, GesamtPreisBrutto FROM tbStornos;")),
              QStringList{"4000000000017|1|11,9"});
    EXPECT_EQ(rows(*gConnection, QStringLiteral("SELECT EAN, ArtikelSN, BelegNr FROM tbArtikelSerienNummern;")),
              QStringList{"4000000000055|SN-1|0"});
}

} // namespace
