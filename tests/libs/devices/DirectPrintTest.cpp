#include "DeviceFixture.h"

#include <CLineDisplay.h>
#include <CPrinter.h>
#include <content/CArtikel.h>
#include <content/CGutschein.h>
#include <content/Kassenbon.h>
#include <mdlGlobal.h>

#include "LineDisplaySimulator.h"
#include "ReceiptPrinterSimulator.h"

#include <GermanFormat.h>
#include <ProfileString.h>

#include <QElapsedTimer>

#include <algorithm>

#include <gtest/gtest.h>

using namespace devicetest;
using namespace VyxOposDllExt;

namespace {

const QString Title = QStringLiteral("Vyx Group® OPOS Library Ext");
const char *PortsIni = "commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Ports.ini";

Currency euro(const char *text)
{
    return *GermanFormat::CCur(QString::fromUtf8(text));
}

// The shipped 80 mm model with 48 characters on COM2, a pseudo-terminal with a receipt
// printer at its far end.
class DirectPrintTest : public DeviceTest
{
protected:
    DirectPrintTest()
    {
        pty.registerAs(2);
        writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (48 Zeichen)\r\nPort=Com2:\r\n");
        load();
        printer = app->Printer();
        const std::shared_ptr<Kassenbon> bon = printer->Kassenbon();
        bon->setFirma1(QStringLiteral("Feinkost Sonnenschein"));
        bon->setZahlArt(QStringLiteral("BAR"));
        auto line = bon->ArtikelAdd(QStringLiteral("1"));
        line->setAnzahl(1);
        line->setArtikelname(QStringLiteral("Brot"));
        line->setGesamtPreisBrutto(euro("2,50"));
    }

    // Feeds what the program wrote to a fresh printer.
    vyxtest::ReceiptPrinterSimulator printed()
    {
        vyxtest::ReceiptPrinterSimulator sim;
        sim.feed(pty.readAvailable());
        return sim;
    }

    vyxtest::PseudoTerminal pty;
    std::shared_ptr<CPrinter> printer;
};

} // namespace

// A closing, a publisher receipt or closing and a receipt that fail say so and answer false;
// a voucher answers false without a message.
TEST_F(DirectPrintTest, AFailedDirectPrintIsReported)
{
    printer->setPort(QStringLiteral("Com9:"));
    for (const auto &print : {std::function<bool()>([&] { return printer->PrintKassenBon(); }),
                              std::function<bool()>([&] { return printer->PrintKassenAbschluss(); }),
                              std::function<bool()>([&] { return printer->PrintVerlagKassenBon(); }),
                              std::function<bool()>([&] { return printer->PrintVerlagKassenAbschluss(); })}) {
        dialogs.expectMessage(Title, QStringLiteral("68\tDer Anschluss 'Com9:' ist nicht verfügbar"), platform::ui::vbOK);
        EXPECT_FALSE(print());
    }
    EXPECT_FALSE(printer->PrintGutschein());
    EXPECT_EQ(dialogs.requests().size(), 4u);
    EXPECT_EQ(dialogs.requests().back().style, int(platform::ui::vbOKOnly));
}

// A text can never act as a command: control characters in an article name, a customer's
// name or a reason become blanks, on the printer and on the display; only the codes of the
// definition files reach the devices as control bytes.
TEST_F(DirectPrintTest, ControlCharactersInTextsBecomeBlanks)
{
    const QString kick = QString(QChar(0x1B)) + QStringLiteral("p") + QChar(0) + QChar(0x19) + QChar(0x1D)
                         + QStringLiteral("V") + QChar(0x42);
    const std::shared_ptr<Kassenbon> bon = printer->Kassenbon();
    bon->ArtikelItem(1)->setArtikelname(QStringLiteral("Brot") + kick);
    bon->setKD_Nummer(7);
    bon->setKD_Name(QStringLiteral("Kunde") + kick);
    bon->setInfoText(QStringLiteral("Storno") + kick + QStringLiteral("\r\nzweite Zeile"));
    ASSERT_TRUE(printer->PrintKassenBon());
    const vyxtest::ReceiptPrinterSimulator sim = printed();
    EXPECT_TRUE(sim.drawerPulses().isEmpty());
    EXPECT_EQ(sim.cuts(), 1);
    EXPECT_TRUE(sim.unknown().isEmpty()) << sim.unknown().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(sim.lines().filter(QStringLiteral("Brot p   V")).size(), 1);
    EXPECT_EQ(sim.lines().filter(QStringLiteral("Kunde p   V")).size(), 1);
    EXPECT_TRUE(sim.lines().contains(QStringLiteral("Storno p   VB"))) << "CR and LF stay";
    EXPECT_TRUE(sim.lines().contains(QStringLiteral("zweite Zeile")));

    vyxtest::PseudoTerminal displayLine;
    displayLine.registerAs(4);
    writeConfig("[CostumerDisplay]\r\nType=Kundendisplay (2 x 20 Zeichen)\r\nPort=Com4:\r\n");
    load();
    const std::shared_ptr<CLineDisplay> display = app->Display();
    ASSERT_TRUE(display->DisplayOpen());
    display->Textout(QStringLiteral("Brot") + QChar(0x1B) + QStringLiteral("@") + QChar(0x0C), 0, QString(), 0);
    display->DisplayClose();
    vyxtest::LineDisplaySimulator screen;
    screen.feed(displayLine.readAvailable());
    EXPECT_EQ(screen.resets(), 0);
    EXPECT_EQ(screen.clears(), 0);
    EXPECT_EQ(screen.shown().first(), QStringLiteral("Brot @"));
}

TEST(PrinterText, EachCharacterTheCodePageLacksIsTransliterated)
{
    using mdlGlobal::PrinterCharset;
    EXPECT_EQ(mdlGlobal::CharsetOfInit(QByteArray("\x1b@\x1bt\x10", 5)), PrinterCharset::Windows1252);
    EXPECT_EQ(mdlGlobal::CharsetOfInit(QByteArray("\x1b@\x1bt\x02", 5)), PrinterCharset::Ascii);
    EXPECT_EQ(mdlGlobal::CharsetOfInit(QByteArray()), PrinterCharset::Ascii);
    struct Case
    {
        const char *text;
        const char *ascii;
        const char *windows1252;
    };
    const Case cases[] = {
        {"Müsli Größe ß", "Muesli Groesse ss", "Müsli Größe ß"},
        {"Crème brûlée à 3 €", "Creme brulee a 3 EUR", "Crème brûlée à 3 €"},
        {"„Øl“ – 1…2", "\"Ol\" - 1...2", "„Øl“ – 1…2"},
        {"Łódź ẞ ő", "Lodz SS o", "Lódz SS o"},
        {"漢", "?", "?"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(mdlGlobal::PrinterText(text, PrinterCharset::Ascii), QString::fromUtf8(c.ascii)) << c.text;
        EXPECT_EQ(mdlGlobal::PrinterText(text, PrinterCharset::Windows1252), QString::fromUtf8(c.windows1252)) << c.text;
    }
}

// Every text of a receipt goes out in the model's code page: the thermal models select
// WPC1252 and get "é" and "ü" as those bytes; the text printer selects none and gets every
// character as plain ASCII, umlauts and "ß" as "ue" and "ss", accents as their letter.
TEST_F(DirectPrintTest, EveryTextGoesOutInTheCodePageOfTheModel)
{
    const auto fill = [](CPrinter &p) {
        const std::shared_ptr<Kassenbon> bon = p.Kassenbon();
        bon->setFirma1(QStringLiteral("Feinkost Süß"));
        bon->setZahlArt(QStringLiteral("BAR"));
        auto line = bon->ArtikelAdd(QStringLiteral("1"));
        line->setAnzahl(1);
        line->setArtikelname(QStringLiteral("Café Crème"));
        line->setGesamtPreisBrutto(euro("2,50"));
        bon->setInfoText(QStringLiteral("Storno: „überlegt“ – 5 €"));
    };
    struct Case
    {
        const char *model;
        QStringList expected;
        bool onlyAscii;
    };
    const Case cases[] = {
        {"Thermodrucker 80 mm (48 Zeichen)", {"Feinkost Süß", "Café Crème", "Storno: „überlegt“ – 5 €"}, false},
        {"Textdrucker ohne Steuerzeichen (40 Zeichen)", {"Feinkost Suess", "Cafe Creme", "Storno: \"ueberlegt\" - 5 EUR"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        writeConfig(QByteArray("[BonDrucker]\r\nType=") + c.model + "\r\nPort=Com2:\r\n");
        load();
        printer = app->Printer();
        fill(*printer);
        ASSERT_TRUE(printer->PrintKassenBon());
        const QByteArray bytes = pty.readAvailable();
        vyxtest::ReceiptPrinterSimulator sim;
        sim.feed(bytes);
        for (const QString &text : c.expected)
            EXPECT_FALSE(sim.lines().filter(text).isEmpty()) << text.toStdString() << "\n" << sim.lines().join('\n').toStdString();
        if (c.onlyAscii) {
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char b) { return quint8(b) < 0x80; }));
        } else {
            EXPECT_TRUE(bytes.contains("Caf\xE9 Cr\xE8me"));
            EXPECT_TRUE(bytes.contains("\xFC" "berlegt"));
        }
    }
}

// Nothing of a receipt is dropped for an over-wide value: the row of an article whose total
// needs more than its column prints, a blank between each two columns.
TEST_F(DirectPrintTest, AnOverWideTotalStillPrintsItsArticle)
{
    auto line = printer->Kassenbon()->ArtikelAdd(QStringLiteral("2"));
    line->setAnzahl(12.375);
    line->setArtikelname(QStringLiteral("Espressomaschine"));
    line->setSteuerSatz(19);
    line->setGesamtPreisBrutto(euro("10000,00"));
    ASSERT_TRUE(printer->PrintKassenBon());
    const QStringList lines = printed().lines();
    ASSERT_EQ(lines.filter(QStringLiteral("Espressomaschine")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("Espressomaschine")).first(),
              QStringLiteral("12,375 ") + QStringLiteral("Espressomaschine").leftJustified(27) + QStringLiteral(" 19,0 10000,00"));
}

// A device that stops taking data fails the job within the write limit, with the receipt's
// message; once it takes data again the next job prints. The printer here never reads: a
// long receipt fills the line.
TEST_F(DirectPrintTest, AStalledDeviceFailsWithinTheLimitAndTheNextJobPrints)
{
    platform::ini::WriteProfileString(QStringLiteral("Settings"), QStringLiteral("WriteTimeout"), QStringLiteral("200"),
                                      env.path(QString::fromLatin1(PortsIni)));
    const std::shared_ptr<Kassenbon> bon = printer->Kassenbon();
    for (int i = 2; i <= 3000; ++i) {
        auto line = bon->ArtikelAdd(QString::number(i));
        line->setAnzahl(1);
        line->setArtikelname(QStringLiteral("Artikel %1").arg(i));
    }
    dialogs.expectMessage(Title, QStringLiteral("57\t"), platform::ui::vbOK);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(printer->PrintKassenBon());
    EXPECT_LT(elapsed.elapsed(), 4000);
    EXPECT_EQ(dialogs.pending(), 0u);

    while (!pty.readAvailable().isEmpty()) {
    }
    printer->ClearBon();
    printer->Kassenbon()->ArtikelAdd(QStringLiteral("1"))->setArtikelname(QStringLiteral("Brot"));
    ASSERT_TRUE(printer->PrintKassenBon());
    const vyxtest::ReceiptPrinterSimulator sim = printed();
    EXPECT_EQ(sim.cuts(), 1);
    EXPECT_EQ(sim.lines().filter(QStringLiteral("Brot")).size(), 1);
}

TEST_F(DirectPrintTest, AVanishedDeviceFailsAndAWorkingOneTakesTheNextJob)
{
    pty.closeFarEnd();
    dialogs.expectMessage(Title, QStringLiteral("\t"), platform::ui::vbOK);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(printer->PrintKassenBon());
    EXPECT_LT(elapsed.elapsed(), 4000);
    const int number = dialogs.requests().back().text.section(QLatin1Char('\t'), 0, 0).toInt();
    EXPECT_TRUE(number == 57 || number == 68) << number;

    vyxtest::PseudoTerminal other;
    other.registerAs(3);
    printer->setPort(QStringLiteral("Com3:"));
    ASSERT_TRUE(printer->PrintKassenBon());
    vyxtest::ReceiptPrinterSimulator sim;
    sim.feed(other.readAvailable());
    EXPECT_EQ(sim.cuts(), 1);
    EXPECT_EQ(sim.lines().filter(QStringLiteral("Brot")).size(), 1);
}
