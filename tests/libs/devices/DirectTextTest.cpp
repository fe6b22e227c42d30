/*
 * Prints receipts, closings, vouchers and publisher documents through CPrinter into a file port
 * and checks the bytes that arrive. Each test fills the content object the printer hands out,
 * calls the matching Print method and reads the file back as a transcript, which is compared with
 * a golden file or searched for single rows. The printer pointer is taken after load(), so a
 * configuration with another model has to be written and loaded before anything is printed.
 * Amounts in the test data are chosen to add up, so one that is changed usually needs its partners
 * changed too.
 */
#include "DeviceFixture.h"

#include <CPrinter.h>
#include <content/CArtikel.h>
#include <content/CGsV.h>
#include <content/CGutschein.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>
#include <content/CVerlagArtikel.h>
#include <content/CVerlagKassenAbschluss.h>
#include <content/Kassenbon.h>

#include <GermanFormat.h>

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace devicetest;
using namespace VyxOposDllExt;

namespace {

// Takes German notation, with the comma before the decimals: "2,7944" is 2.7944. The text must be
// a valid number, because the result is dereferenced directly.
Currency euro(const char *text)
{
    return *GermanFormat::CCur(QString::fromUtf8(text));
}

QString golden(const char *name)
{
    // The folder is compiled in. A missing golden file gives an empty string, which then fails the
    // comparison with any output that is not empty.
    QFile file(QStringLiteral(VYX_DEVICE_GOLDEN "/%1.txt").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The direct texts on the shipped 80 mm model with 42 characters, written to a file port.
class DirectTextTest : public DeviceTest
{
protected:
    DirectTextTest()
    {
        // The port is a path in the temporary folder, so the job ends in a file that written() can
        // read.
        writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (42 Zeichen)\r\nPort=" + filePort().toUtf8() + "\r\n");
        load();
        printer = app->Printer();
    }

    void expectGolden(const char *name)
    {
        const QString actual = Transcript(written());
        // EXPECT and not ASSERT: a fatal failure would return here, before the actual text is
        // saved below for comparison with the golden file.
        EXPECT_EQ(actual, golden(name)) << "golden file " << name;
        if (actual != golden(name))
            env.writeFile(QStringLiteral("actual-%1.txt").arg(QLatin1String(name)), actual.toUtf8());
    }

    // A template because receipt, closing and voucher are separate classes; it needs nothing from
    // them but these setters. A test that wants a field empty clears it after the call, as the
    // closing does with Firma2.
    template<class T>
    static void company(T &c)
    {
        c.setFirma1(QStringLiteral("Feinkost Sonnenschein"));
        c.setFirma2(QStringLiteral("Inh. Anna Müller"));
        c.setStrasse(QStringLiteral("Hauptstraße 5"));
        c.setPLZ(QStringLiteral("34117"));
        c.setOrt(QStringLiteral("Kassel"));
        c.setTelefon(QStringLiteral("Tel. 0561 12345"));
        c.setUstID(QStringLiteral("DE123456789"));
    }

    // Fills one receipt that is consistent in itself: two articles, a subtotal, a third article,
    // payment, VAT, signature data and closing texts. It also sets switches on the printer and the
    // application, so it has to run before the print call.
    void fillReceipt()
    {
        const std::shared_ptr<Kassenbon> bon = printer->Kassenbon();
        company(*bon);
        bon->setTitle(QStringLiteral("Kassenbeleg"));
        bon->setBelegNr(QStringLiteral("1042"));
        bon->setDatum(QStringLiteral("05.03.2027 - 14:05:09"));
        bon->setPersonalName(QStringLiteral("Jörg Weiß"));
        bon->setKD_Nummer(10007);
        bon->setKD_Anrede(QStringLiteral("Frau"));
        bon->setKD_Name(QStringLiteral("Grün"));
        bon->setKD_PLZ(QStringLiteral("34119"));
        bon->setKD_Ort(QStringLiteral("Kassel"));
        bon->setKD_Strasse(QStringLiteral("Kölnische Straße 8"));

        auto line = bon->ArtikelAdd(QStringLiteral("1"));
        line->setEAN(QStringLiteral("4001"));
        // 3 x 2,99 gives the gross 8,97, and 3 x 2,7944 the net 8,3832; the net unit price is 2,99
        // / 1,07 to four decimals.
        line->setAnzahl(3);
        line->setArtikelname(QStringLiteral("Bio Vollkornbrot"));
        line->setSteuerSatz(7);
        line->setGesamtPreisBrutto(euro("8,97"));
        line->setEinzelPreisBrutto(euro("2,99"));
        line->setEinzelPreis(euro("2,7944"));
        line->setGesamtPreis(euro("8,3832"));
        line->setZusatz1(QStringLiteral("Glutenfrei gebacken"));
        line->setZusatz2(QStringLiteral("not printed: PrintZusatz2 is off"));

        line = bon->ArtikelAdd(QStringLiteral("2"));
        line->setEAN(QStringLiteral("4002"));
        line->setAnzahl(1);
        // With 44 characters the name is longer than a whole 42-character row, so it cannot print
        // without being broken.
        line->setArtikelname(QStringLiteral("Espressomaschine Deluxe mit Milchaufschäumer"));
        line->setSteuerSatz(19);
        line->setGesamtPreisBrutto(euro("199,00"));
        line->setEinzelPreisBrutto(euro("199,00"));
        line->setEinzelPreis(euro("167,2269"));
        line->setGesamtPreis(euro("167,2269"));
        line->setSerienNummer(QStringLiteral("SN-7781-A"));
        line->setRabatt(euro("10"));
        // A net price, unlike the gross one in the publisher receipt: 185,80 less 10 % is 167,22,
        // which belongs to the net 167,2269 and not to the gross 199,00.
        line->setOriginalPreis(euro("185,80"));

        line = bon->ArtikelAdd(QStringLiteral("3"));
        // The subtotal line has no quantity and no tax rate. Its 207,97 is 8,97 + 199,00 and is
        // not added to the receipt total again.
        line->setEAN(QStringLiteral("ZWS"));
        line->setArtikelname(QStringLiteral("Zwischensumme"));
        line->setGesamtPreisBrutto(euro("207,97"));

        line = bon->ArtikelAdd(QStringLiteral("4"));
        // In lower case the same letters stand on an ordinary article: 0,5 x 9,00 = 4,50, which
        // does count towards the total.
        line->setEAN(QStringLiteral("zws"));
        line->setAnzahl(0.5);
        line->setArtikelname(QStringLiteral("Käse am Stück"));
        line->setSteuerSatz(7);
        line->setGesamtPreisBrutto(euro("4,50"));
        line->setEinzelPreisBrutto(euro("9,00"));
        line->setEinzelPreis(euro("8,4112"));
        line->setGesamtPreis(euro("4,2056"));

        bon->setZahlArt(QStringLiteral("BAR"));
        // 207,97 + 4,50 = 212,47, and 250,00 given leaves 37,53 change.
        bon->setGesamtBrutto(euro("212,47"));
        bon->setGegeben(euro("250,00"));
        bon->setRueckGeld(euro("37,53"));
        // Net and tax of each rate add up to the gross of its articles: 12,59 + 0,88 = 13,47 =
        // 8,97 + 4,50 at 7 %, and 167,23 + 31,77 = 199,00 at 19 %.
        auto steuer = bon->SteuerSatzAdd(QStringLiteral("7"));
        steuer->setSteuerText(QStringLiteral("7,0% auf"));
        steuer->setGesamtNetto(euro("12,59"));
        steuer->setGesamtSteuer(euro("0,88"));
        steuer = bon->SteuerSatzAdd(QStringLiteral("19"));
        steuer->setSteuerText(QStringLiteral("19,0% auf"));
        steuer->setGesamtNetto(euro("167,23"));
        steuer->setGesamtSteuer(euro("31,77"));
        bon->setInfoText(QStringLiteral("Umtausch nur mit Bon – schöne Grüße"));

        bon->setTSE_ClientID(QStringLiteral("KASSE1"));
        // Signature, serial number and public key are each longer than a 42-character row, so the
        // golden file also fixes how such values without blanks are broken.
        bon->setTSE_Signatur(QStringLiteral("MEUCIQDk3fN7Yq0zX1bJt8YwW5v2Lr9sQ4pN0mK7hG6jF3dE8QIgR2tY5uI1oP9aS4dF7gH0jK3lZ6xC8vB1nM2qW5eR7tY="));
        bon->setTSE_TransactionNumber(815);
        bon->setTSE_StartDateTime(QStringLiteral("2027-03-05T14:05:01.000"));
        bon->setTSE_StopDateTime(QStringLiteral("2027-03-05T14:05:09.000"));
        bon->setTSE_SerialNumber(QStringLiteral("9a8b7c6d5e4f3a2b1c0d9e8f7a6b5c4d3e2f1a0b9c8d7e6f5a4b3c2d1e0f9a8b"));
        bon->setTSE_SignaturCount(1630);
        bon->setTSE_TimeFormat(QStringLiteral("utcTime"));
        bon->setTSE_HashAlgorithmus(QStringLiteral("ecdsa-plain-SHA256"));
        bon->setTSE_PublicKey(QStringLiteral("BHhWOeisRpPBTGQ1W4VUH95TXx2GARf8e2NYZXJoInjtGqnxJ8sZ3CQpYgjI+LYEmW5A37sLWHsyU7nSJUBemyU="));

        printer->setPrintEinzelPreis(true);
        printer->setPrintZusatz1(true);
        printer->setSchlussText1(QStringLiteral("Vielen Dank für Ihren Einkauf!"));
        printer->setSchlussText2(QStringLiteral("Bis bald"));
        // This switch sits on the application and not on the printer. Each test has its own
        // application, so it does not carry over to the next one.
        app->setTSE_Active(true);
    }

    // Lines of the receipt at 7 %, each with its quantity in its unit per base quantity and its
    // gross unit price.
    struct Zeile
    {
        const char *name;
        double menge;
        const char *einheit;
        // The quantity the unit price refers to: 100 with "g" prints as a price per 100 g, 1 with
        // "kg" as a price per kg.
        double basis;
        const char *einzel;
    };
    // Adds the lines to whatever the receipt already holds. The name doubles as the key of the
    // article, so give each line of one receipt its own name.
    void addLines(std::initializer_list<Zeile> lines)
    {
        const std::shared_ptr<Kassenbon> bon = printer->Kassenbon();
        for (const Zeile &l : lines) {
            // Read as Latin-1, so names have to stay plain ASCII, as in "Bergkaese"; the unit is
            // read as UTF-8 and may hold an umlaut, as in "Stück".
            const auto line = bon->ArtikelAdd(QString::fromLatin1(l.name));
            line->setArtikelname(QString::fromLatin1(l.name));
            line->setAnzahl(l.menge);
            line->setEinheit(QString::fromUtf8(l.einheit));
            line->setBasisMenge(l.basis);
            line->setSteuerSatz(7);
            line->setEinzelPreisBrutto(euro(l.einzel));
            line->setEinzelPreis(euro(l.einzel));
            // Every line gets the same totals, which fit the weighed ones: 0,35 x 24,90 and 3,5 x
            // 2,49 are both 8,715, rounded to 8,72, and 8,72 / 1,07 is 8,15 net.
            line->setGesamtPreis(euro("8,15"));
            line->setGesamtPreisBrutto(euro("8,72"));
        }
    }

    std::shared_ptr<CPrinter> printer;
};

} // namespace

// Compares the complete job, so a change to any row, control code or line break shows up here.
TEST_F(DirectTextTest, TheReceipt)
{
    fillReceipt();
    ASSERT_TRUE(printer->PrintKassenBon());
    expectGolden("receipt");
}

// The shop's number for the tax office prints under the label of its kind, on the receipt and
// on the closing: a VAT identification number as "USt-IdNr", a tax number as "Steuer-Nr"; the
// customer's street stands above the town.
TEST_F(DirectTextTest, EachNumberUnderItsOwnLabelAndTheStreetAboveTheTown)
{
    // The label is padded to 13 columns, and the number prints as it was entered, blanks included.
    // The numbers that begin with a country's letters are VAT numbers, those that begin with a
    // digit tax numbers; an empty one still prints its row, under "Steuer-Nr" and with the padding
    // kept.
    const struct
    {
        const char *nummer;
        const char *line;
    } cases[] = {
        {"DE123456789", "USt-IdNr     DE123456789"},     {"ATU12345678", "USt-IdNr     ATU12345678"},
        {"DE 123 456 789", "USt-IdNr     DE 123 456 789"}, {"143/123/45678", "Steuer-Nr    143/123/45678"},
        {"12 345/6789", "Steuer-Nr    12 345/6789"},     {"", "Steuer-Nr    "},
    };
    fillReceipt();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nummer);
        // Only the number changes from case to case; everything else stays as fillReceipt() left
        // it.
        printer->Kassenbon()->setUstID(QString::fromLatin1(c.nummer));
        ASSERT_TRUE(printer->PrintKassenBon());
        // Split into rows, because contains() on the list compares whole rows: a wrong padding or
        // a stray control code, which would show as <n>, fails the case.
        const QStringList lines = Transcript(written()).split(QStringLiteral("<CR><LF>\n"));
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.line))) << Transcript(written()).toStdString();
        // 246 and 223 are "ö" and "ß" in the printer's code page, and the 13 blanks are the width
        // of the label column. The position is asserted because the next check reads the row after
        // it.
        const qsizetype strasse = lines.indexOf(QStringLiteral("             K<246>lnische Stra<223>e 8"));
        ASSERT_GE(strasse, 0);
        EXPECT_EQ(lines.value(strasse + 1), QStringLiteral("             34119 Kassel"));
    }
}

// A weighed line shows its weight with the unit and the price per unit of weight, as the sale's
// grid does: "0,350 kg" at 24,90 per kg, "350 g" at 2,49 per 100 g; a piece line as before.
TEST_F(DirectTextTest, AWeighedLineShowsItsWeightAndThePricePerUnit)
{
    addLines({{"Bergkaese", 0.35, "kg", 1, "24,90"}, {"Salami", 350, "g", 100, "2,49"}, {"Brot", 2, "Stück", 1, "2,00"}});
    // Switched off, and the weighed lines still have to print their unit price; the switch governs
    // piece lines.
    printer->setPrintEinzelPreis(false);
    ASSERT_TRUE(printer->PrintKassenBon());
    const QString text = Transcript(written());
    // The euro sign in the printer's code page.
    for (const char *part : {"0,350 kg Bergkaese", "Einzelpreis 24,90 <128>/kg", "350 g Salami",
                             "Einzelpreis 2,49 <128>/100 g", "2    Brot"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << " in\n" << text.toStdString();
    // Two, one for each weighed line: the bread, with its quantity of 2, must not get a row while
    // the switch is off.
    EXPECT_EQ(text.count(QStringLiteral("Einzelpreis")), 2) << text.toStdString();
}

// On the 40-character text printer, whose character set writes the euro sign as "EUR", a text
// breaks between words: a unit price that does not fit beside its caption stands whole on a row
// of its own, a long article name goes on at its next word.
TEST_F(DirectTextTest, OnTheFortyCharacterPrinterTextsBreakBetweenWords)
{
    writeConfig("[BonDrucker]\r\nType=Textdrucker ohne Steuerzeichen (40 Zeichen)\r\nPort=" + filePort().toUtf8() + "\r\n");
    load();
    // Taken again after load(), so the test prints through the printer the application now holds.
    printer = app->Printer();
    // Written with "EUR", caption and price need 24 characters for "Einzelpreis 24,90 EUR/kg"
    // against 22 with the euro sign. The coffee has a quantity of 1 and therefore adds no unit
    // price row.
    addLines({{"Bergkaese", 0.35, "kg", 1, "24,90"},
              {"Salami", 350, "g", 100, "2,49"},
              {"Espresso Bohnen Classico", 1, "Stück", 1, "8,99"}});
    ASSERT_TRUE(printer->PrintKassenBon());
    QStringList rows;
    // Trimmed, so the comparisons below do not depend on the column a text starts in.
    for (const QString &row : Transcript(written()).split(QStringLiteral("<CR><LF>\n")))
        rows << row.trimmed();
    // The row after each caption that stands alone.
    QStringList preise;
    // Stops one row early, since the row after the caption is read. A caption with its price
    // beside it is not equal to the bare word, so it would be missing from the list and fail the
    // comparison.
    for (qsizetype at = 0; at + 1 < rows.size(); ++at) {
        if (rows.at(at) == QLatin1String("Einzelpreis"))
            preise << rows.at(at + 1);
    }
    EXPECT_EQ(preise, (QStringList{QStringLiteral("24,90 EUR/kg"), QStringLiteral("2,49 EUR/100 g")}))
        << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Classico"))) << rows.join(u'\n').toStdString();
    // The first row of the article carries quantity, the words that fit, tax rate and total; only
    // "Classico" moves to the next row. The pattern leaves the number of blanks between the
    // columns open.
    const qsizetype name = rows.indexOf(QRegularExpression(QStringLiteral("^1 +Espresso Bohnen +7,0 +8,72$")));
    EXPECT_GE(name, 0) << rows.join(u'\n').toStdString();
    // The limit applies to the trimmed rows, so padding at the ends does not count.
    for (const QString &row : std::as_const(rows))
        EXPECT_LE(row.size(), 40) << row.toStdString();
}

// A line shows its unit price wherever its quantity is not 1, and one that multiplies out to
// the line's total: the stored price to the cent where it does, else the total per unit with
// the decimals it needs (a discounted unit price the register kept unrounded).
TEST_F(DirectTextTest, TheUnitPriceStandsBesideEveryQuantityButOneAndMultipliesOut)
{
    // Traced: 2 x 3,49 = 6,98, so "3,4900" shows two decimals. 4 x 0,41 would be 1,64 and not
    // 1,62, so 1,62 / 4 = 0,405 is shown. 3 x 0,33 is only 0,99, while 3 x 0,333 = 0,999 rounds to
    // 1,00. 0,35 x 24,90 = 8,715 rounds to 8,72, so the stored price stands. With a negative
    // quantity the price stays positive.
    const struct
    {
        double anzahl;
        const char *einzelBrutto, *gesamtBrutto;
        bool einzelPreisOn;
        const char *shown; // nullptr: no unit price row
    } cases[] = {
        {1, "3,49", "3,49", true, nullptr},
        {3, "2,99", "8,97", true, "2,99"},
        {2, "3,4900", "6,98", true, "3,49"},
        {4, "0,405", "1,62", true, "0,405"},
        {3, "0,3333", "1,00", true, "0,333"},
        {0.35, "24,90", "8,72", true, "24,90"},
        {-2, "1,50", "-3,00", true, "1,50"},
        {5, "1,00", "5,00", false, nullptr},
    };
    for (const auto &c : cases) {
        // The totals differ in all cases, so the total alone identifies the one that failed.
        SCOPED_TRACE(c.gesamtBrutto);
        // Removes the previous case's output, so a unit price found below can only come from this
        // one.
        QFile::remove(filePort());
        const std::shared_ptr<Kassenbon> bon = printer->Kassenbon();
        // The receipt outlives each pass. Positions count from 1 and the rest moves up, so
        // removing the first until none is left empties it and frees the key "1" for the next
        // line.
        while (bon->ArtikelCount() > 0)
            bon->Remove(1);
        auto line = bon->ArtikelAdd(QStringLiteral("1"));
        line->setEAN(QStringLiteral("4001"));
        line->setAnzahl(c.anzahl);
        line->setArtikelname(QStringLiteral("Broetchen"));
        line->setSteuerSatz(7);
        line->setEinzelPreisBrutto(euro(c.einzelBrutto));
        line->setGesamtPreisBrutto(euro(c.gesamtBrutto));
        bon->setZahlArt(QStringLiteral("BAR"));
        // These lines have no unit, so here the switch does decide: 5 x 1,00 with it off prints no
        // unit price.
        printer->setPrintEinzelPreis(c.einzelPreisOn);
        ASSERT_TRUE(printer->PrintKassenBon());
        const QString text = Transcript(written());
        // The blank after the caption is part of the search, which makes it 12 characters long;
        // the price starts that far on and ends at the next blank, before the currency sign.
        const qsizetype at = text.indexOf(QStringLiteral("Einzelpreis "));
        if (!c.shown) {
            EXPECT_EQ(at, -1) << text.toStdString();
            continue;
        }
        // Has to be fatal: with -1 the check below would read from an arbitrary place in the text.
        ASSERT_NE(at, -1) << text.toStdString();
        EXPECT_EQ(text.mid(at + 12).section(u' ', 0, 0), QString::fromUtf8(c.shown)) << text.toStdString();
    }
}

TEST_F(DirectTextTest, TheClosingWithCaptionsOfTheConfigurationFile)
{
    // Replaces the whole file, so type and port are repeated as the constructor wrote them. There
    // is no load() after it; the printer set up by the constructor stays in use.
    writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (42 Zeichen)\r\nPort=" + filePort().toUtf8()
                + "\r\n[ZBon]\r\nTitle= Tagesabschluss \r\n[ZBon.Table]\r\nSoll=Sollbestand Kasse\r\n"
                  "[ZBon.Steuer.Table]\r\nBar=Bar\r\nKarte=EC/Kredit\r\n");
    const std::shared_ptr<CKassenabschluss> z = printer->KassenAbschluss();
    company(*z);
    z->setFirma2(QString());
    z->setTelefax(QStringLiteral("Fax. 0561 12346"));
    z->setTitle(QStringLiteral("Z-BON"));
    z->setAbschlussNr(QStringLiteral("17"));
    z->setStartDatum(QStringLiteral("05.03.2027 - 08:00:00"));
    z->setEndDatum(QStringLiteral("05.03.2027 - 19:30:00"));
    z->setMaschine(QStringLiteral("KASSE1"));
    z->setPersonalName(QStringLiteral("Jörg Weiß"));
    z->setStornoAnzahl(2);
    z->setStornos(euro("12,50"));
    z->setKarteAnzahl(14);
    z->setKarteBrutto(euro("612,30"));
    z->setBARAnzahl(51);
    z->setBARBrutto(euro("1843,75"));
    z->setEinlageAnzahl(1);
    z->setEinlagen(euro("100"));
    z->setEntnahmeAnzahl(2);
    z->setEntnahmen(euro("-250"));
    // The expected cash follows from the figures around it: 200 change money + 1843,75 cash sales
    // + 100 paid in - 250 taken out = 1893,75. Counted are 1890, hence the difference of -3,75.
    z->setSollBestand(euro("1893,75"));
    z->setIstBestand(euro("1890"));
    z->setWechselGeld(euro("200"));
    z->setDifferenz(euro("-3,75"));
    z->setKassenOeffnungen(57);
    z->setKundenAnzahl(65);
    // The average per customer: (1843,75 + 612,30) / 65 = 37,79 rounded, where 65 is the 51 cash
    // and 14 card sales.
    z->setKunden(euro("37,79"));
    // The gross amounts split the sales by payment and rate: 1450,50 + 393,25 is the cash total
    // 1843,75, and 612,30 is the card total. The text also serves as the key of each entry, so the
    // texts have to differ.
    const struct
    {
        const char *text, *netto, *steuer, *brutto;
    } vat[] = {{"BAR 19,0%", "1218,91", "231,59", "1450,50"},
               {"BAR 7,0%", "367,52", "25,73", "393,25"},
               {"KARTE 19,0%", "514,54", "97,76", "612,30"}};
    for (const auto &v : vat) {
        auto item = z->SteuerSatzAdd(QString::fromLatin1(v.text));
        item->setSteuerText(QString::fromLatin1(v.text));
        item->setGesamtNetto(euro(v.netto));
        item->setGesamtSteuer(euro(v.steuer));
        item->setGesamtBrutto(euro(v.brutto));
    }
    ASSERT_TRUE(printer->PrintKassenAbschluss());
    expectGolden("closing");
}

// A ten-character voucher number gives the length byte 10; the caption line shows it
// without its prefix.
TEST_F(DirectTextTest, TheVoucher)
{
    const std::shared_ptr<CGutschein> g = printer->Gutschein();
    company(*g);
    g->setGutscheinNr(QStringLiteral("WGS1234567"));
    g->setDatum(QStringLiteral("05.03.2027"));
    g->setPersonalName(QStringLiteral("Jörg Weiß"));
    g->setBezeichnung(QStringLiteral("Geschenkgutschein für Käse"));
    g->setBetrag(euro("1234,50"));
    // Much longer than a row, so the golden file also fixes where the text breaks, with umlauts in
    // it.
    g->setLangText(QStringLiteral("Einzulösen in allen Filialen, gültig drei Jahre ab Ausstellung. Keine Barauszahlung "
                                  "möglich."));
    ASSERT_TRUE(printer->PrintGutschein());
    expectGolden("voucher");
}

TEST_F(DirectTextTest, ThePublisherReceiptAndClosing)
{
    writeConfig("[BonDrucker]\r\nType=Thermodrucker 58 mm (32 Zeichen)\r\nPort=" + filePort().toUtf8()
                + "\r\nSchlussText1=Danke!\r\n");
    // Needed because the model changed to 32 characters. The pointer from the constructor is still
    // used afterwards, so this test relies on load() updating that printer object and not putting
    // another in its place.
    load();
    const std::shared_ptr<Kassenbon> bon = printer->Kassenbon();
    bon->setFirma1(QStringLiteral("Zeitschriften Eck"));
    bon->setStrasse(QStringLiteral("Am Markt 1"));
    bon->setPLZ(QStringLiteral("34117"));
    bon->setOrt(QStringLiteral("Kassel"));
    bon->setTelefon(QStringLiteral("0561 777"));
    bon->setTitle(QStringLiteral("Kassenbeleg"));
    bon->setBelegNr(QStringLiteral("88"));
    bon->setDatum(QStringLiteral("05.03.2027 - 09:12:00"));
    bon->setPersonalName(QStringLiteral("Jörg"));
    bon->setUstID(QStringLiteral("DE987654321"));
    auto abo = bon->VerlagArtikelAdd(QStringLiteral("1"));
    abo->setAnzahl(2);
    abo->setArtikelname(QStringLiteral("Abo Gartenfreund"));
    abo->setSteuerSatz(7);
    abo->setGesamtPreisBrutto(euro("9,80"));
    // The option selects which of the Opt fields get rows, so each of the three articles sets a
    // different option together with fields of its own.
    abo->setAbfrageOption(1);
    abo->setOptKundenNr(QStringLiteral("4711"));
    abo->setOptAuftragNr(QStringLiteral("A-99"));
    auto heft = bon->VerlagArtikelAdd(QStringLiteral("2"));
    heft->setAnzahl(1);
    heft->setArtikelname(QStringLiteral("Sonderheft Küche"));
    heft->setSteuerSatz(7);
    heft->setGesamtPreisBrutto(euro("5,40"));
    heft->setRabatt(euro("10"));
    // Gross here: 6,00 less 10 % is the 5,40 of the line.
    heft->setOriginalPreis(euro("6"));
    heft->setAbfrageOption(7);
    heft->setOptName(QStringLiteral("Erika"));
    heft->setOptVorname(QStringLiteral("Musterfrau"));
    heft->setOptStrasse(QStringLiteral("Lindenweg 3"));
    auto zeitung = bon->VerlagArtikelAdd(QStringLiteral("3"));
    zeitung->setAnzahl(1);
    zeitung->setArtikelname(QStringLiteral("Tageszeitung"));
    zeitung->setSteuerSatz(7);
    zeitung->setGesamtPreisBrutto(euro("2,20"));
    zeitung->setAbfrageOption(14);
    zeitung->setOptText1(QStringLiteral("not printed: option 14 has no rows"));
    bon->setZahlArt(QStringLiteral("BAR"));
    // 9,80 + 5,40 + 2,20 = 17,40, which is also 16,26 net + 1,14 tax; 20 given leaves 2,60.
    bon->setGesamtBrutto(euro("17,40"));
    bon->setGegeben(euro("20"));
    bon->setRueckGeld(euro("2,60"));
    auto steuer = bon->SteuerSatzAdd(QStringLiteral("7"));
    steuer->setSteuerText(QStringLiteral("7,0% auf"));
    steuer->setGesamtNetto(euro("16,26"));
    steuer->setGesamtSteuer(euro("1,14"));
    // The customer and TSE fields belong to the ordinary receipt only.
    bon->setKD_Nummer(5);
    app->setTSE_Active(true);
    ASSERT_TRUE(printer->PrintVerlagKassenBon());
    // Checked before the closing is filled and printed, because both jobs go to the same file.
    expectGolden("publisher-receipt");

    const std::shared_ptr<CVerlagKassenAbschluss> z = printer->VerlagKassenAbschluss();
    z->setFirma1(QStringLiteral("Zeitschriften Eck"));
    z->setStrasse(QStringLiteral("Am Markt 1"));
    z->setPLZ(QStringLiteral("34117"));
    z->setOrt(QStringLiteral("Kassel"));
    z->setTelefon(QStringLiteral("0561 777"));
    z->setTelefax(QStringLiteral("0561 778"));
    z->setTitle(QStringLiteral("Z-BON"));
    z->setAbschlussNr(QStringLiteral("9"));
    z->setStartDatum(QStringLiteral("05.03.2027 - 06:00:00"));
    z->setEndDatum(QStringLiteral("05.03.2027 - 18:00:00"));
    z->setMaschine(QStringLiteral("KASSE2"));
    z->setPersonalName(QStringLiteral("Jörg"));
    z->setUstID(QStringLiteral("DE987654321"));
    // The groups and the payments describe the same sales: 117,60 + 98 = 215,60 = 180,10 cash +
    // 35,50 by card, and 12 + 40 pieces match the 45 + 7 payments and the 52 customers.
    auto gsv = z->GsVAdd(QStringLiteral("A"));
    gsv->setBezeichnung(QStringLiteral("Abonnements"));
    gsv->setAnzahl(12);
    gsv->setSumme(euro("117,60"));
    gsv = z->GsVAdd(QStringLiteral("E"));
    gsv->setBezeichnung(QStringLiteral("Einzelhefte"));
    gsv->setAnzahl(40);
    gsv->setSumme(euro("98"));
    z->setBARAnzahl(45);
    z->setBARBrutto(euro("180,10"));
    z->setKarteAnzahl(7);
    z->setKarteBrutto(euro("35,50"));
    z->setEinlageTitle(QStringLiteral("Einlagen"));
    z->setEinlageAnzahl(1);
    z->setEinlagen(euro("50"));
    z->setEntnahmeTitle(QStringLiteral("Entnahmen"));
    z->setEntnahmeAnzahl(1);
    z->setEntnahmen(euro("-20"));
    z->setKassenBestand(euro("100"));
    // No difference is set on this closing. 100 + 180,10 + 50 - 20 gives 310,10, so the counted
    // 310 is 0,10 short.
    z->setGezaehlt(euro("310"));
    z->setAbschluss(true);
    z->setStatistik(true);
    z->setKassenOeffnungen(48);
    z->setKundenAnzahl(52);
    // 215,60 / 52 = 4,15 rounded, the average per customer.
    z->setKundenBrutto(euro("4,15"));
    z->setStornoAnzahl(1);
    z->setStornos(euro("2,20"));
    ASSERT_TRUE(printer->PrintVerlagKassenAbschluss());
    expectGolden("publisher-closing");
}
