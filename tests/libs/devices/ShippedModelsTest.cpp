#include "DeviceFixture.h"

#include <CCashDraw.h>
#include <CLineDisplay.h>
#include <CPrinter.h>
#include <content/CArtikel.h>
#include <content/CGutschein.h>
#include <content/CSteuer.h>
#include <content/Kassenbon.h>

#include "DrawerSimulator.h"
#include "LineDisplaySimulator.h"
#include "ReceiptPrinterSimulator.h"

#include <GermanFormat.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

using namespace devicetest;
using namespace VyxOposDllExt;

namespace {

class ShippedModelsTest : public DeviceTest
{
protected:
    void fillSample()
    {
        const std::shared_ptr<Kassenbon> bon = app->Printer()->Kassenbon();
        bon->setFirma1(QStringLiteral("Feinkost Sonnenschein"));
        bon->setTitle(QStringLiteral("Kassenbeleg"));
        bon->setZahlArt(QStringLiteral("BAR"));
        bon->setInfoText(QStringLiteral("Grüße"));
        auto line = bon->ArtikelAdd(QStringLiteral("1"));
        line->setAnzahl(2);
        line->setArtikelname(QStringLiteral("Brötchen"));
        line->setGesamtPreisBrutto(*GermanFormat::CCur(u"1,20"));
    }
};

} // namespace

// Each printer model of Printers.ini prints the sample receipt on its printer: reset, code
// page, logo, the styled heading, the lines in its width, the cut; the line printer model
// sends text only, framed by empty lines.
TEST_F(ShippedModelsTest, EachPrinterModelPrintsTheSampleReceipt)
{
    fillSample();
    struct Model
    {
        const char *type;
        int width;
        bool codes;
    };
    const Model models[] = {
        {"Thermodrucker 80 mm (48 Zeichen)", 48, true},
        {"Thermodrucker 80 mm (42 Zeichen)", 42, true},
        {"Thermodrucker 58 mm (32 Zeichen)", 32, true},
        {"Textdrucker ohne Steuerzeichen (40 Zeichen)", 40, false},
    };
    for (const Model &m : models) {
        vyxtest::PseudoTerminal pty;
        pty.registerAs(2);
        writeConfig(QByteArray("[BonDrucker]\r\nType=") + m.type + "\r\nPort=Com2:\r\n");
        load();
        ASSERT_TRUE(app->Printer()->PrintKassenBon()) << m.type;
        vyxtest::ReceiptPrinterSimulator printer;
        printer.feed(pty.readAvailable());
        EXPECT_TRUE(printer.unknown().isEmpty()) << m.type;
        const QStringList styled = printer.styledLines();
        const QStringList lines = printer.lines();
        for (const QString &line : lines)
            EXPECT_LE(line.size(), m.width) << m.type << ": " << line.toStdString();
        // Every text in the model's code page: the thermal models select WPC1252, the text
        // printer none, so that it gets the umlauts transliterated.
        EXPECT_TRUE(lines.contains(m.codes ? QStringLiteral("Gr\u00fc\u00dfe") : QStringLiteral("Gruesse"))) << m.type;
        EXPECT_EQ(lines.filter(m.codes ? QStringLiteral("Br\u00f6tchen") : QStringLiteral("Broetchen")).size(), 1) << m.type;
        if (m.codes) {
            ASSERT_GE(printer.events().size(), 3);
            EXPECT_EQ(printer.events().at(0).kind, vyxtest::ReceiptPrinterSimulator::Event::Reset) << m.type;
            EXPECT_EQ(printer.events().at(1).kind, vyxtest::ReceiptPrinterSimulator::Event::Logo) << m.type;
            EXPECT_EQ(printer.events().last().kind, vyxtest::ReceiptPrinterSimulator::Event::Cut) << m.type;
            EXPECT_TRUE(styled.first().startsWith(QStringLiteral("[BH] "))) << m.type;
            EXPECT_TRUE(styled.contains(QStringLiteral("[BU] ") + QStringLiteral("Anz  Artikel").leftJustified(m.width - 12)
                                        + QStringLiteral("  Ust    Ges")))
                << m.type;
        } else {
            EXPECT_EQ(printer.cuts(), 0);
            EXPECT_EQ(lines.mid(0, 2), (QStringList{QString(), QString()})) << "initialisation and image lines";
            EXPECT_EQ(lines.last(), QString()) << "the cut line";
            EXPECT_FALSE(styled.join(QString()).contains(QLatin1Char('['))) << "no styles";
        }
    }
}

// Every printer model the device configuration offers (each section of Printers.ini), with
// the receipt written to a file port: amounts of four digits, a quantity with decimals and a
// return keep at least one blank between their columns; the wide values take their room from
// the article text, and the line keeps the model's width.
TEST_F(ShippedModelsTest, EachPrinterModelKeepsTheReceiptColumnsApart)
{
    const std::shared_ptr<Kassenbon> bon = app->Printer()->Kassenbon();
    bon->setZahlArt(QStringLiteral("BAR"));
    const struct
    {
        double anzahl;
        const char *name;
        double satz;
        const char *brutto;
    } zeilen[] = {
        {1, "Espressomaschine Deluxe", 19, "1234,50"},
        {12.375, "Bergkaese am Stueck", 7, "24,75"},
        {-1, "Espressomaschine Deluxe", 19, "-1234,50"},
        {100, "Tee", 7, "12345,67"},
    };
    int key = 0;
    for (const auto &z : zeilen) {
        auto line = bon->ArtikelAdd(QString::number(++key));
        line->setEAN(QStringLiteral("4000000000017"));
        line->setAnzahl(z.anzahl);
        line->setArtikelname(QString::fromLatin1(z.name));
        line->setSteuerSatz(z.satz);
        line->setGesamtPreisBrutto(*GermanFormat::CCur(QString::fromLatin1(z.brutto)));
    }
    auto steuer = bon->SteuerSatzAdd(QStringLiteral("19"));
    steuer->setSteuerText(QStringLiteral("19,0% auf 10374,37"));
    steuer->setGesamtNetto(*GermanFormat::CCur(u"10374,37"));
    steuer->setGesamtSteuer(*GermanFormat::CCur(u"1971,13"));
    bon->setGesamtBrutto(*GermanFormat::CCur(u"12370,42"));
    bon->setGegeben(*GermanFormat::CCur(u"12400,00"));
    bon->setRueckGeld(*GermanFormat::CCur(u"29,58"));

    QStringList models;
    const QStringList definition = QString::fromLatin1(ReadFile(definitions() + QStringLiteral("Printers.ini")))
                                       .split(QLatin1Char('\n'));
    for (const QString &line : definition) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            models << t.mid(1, t.size() - 2);
    }
    ASSERT_GE(models.size(), 4);
    for (const QString &model : models) {
        QFile::remove(filePort());
        writeConfig("[BonDrucker]\r\nType=" + model.toLatin1() + "\r\nPort=" + filePort().toUtf8() + "\r\n");
        load();
        ASSERT_TRUE(app->Printer()->PrintKassenBon()) << model.toStdString();
        // The job reads the model's width.
        const int width = app->Printer()->RecLineChar();
        vyxtest::ReceiptPrinterSimulator printer;
        printer.feed(written());
        const QStringList lines = printer.lines();
        const auto endingWith = [&lines](const QString &end) {
            return std::count_if(lines.begin(), lines.end(), [&end](const QString &l) { return l.endsWith(end); });
        };
        EXPECT_EQ(endingWith(QStringLiteral(" 19,0 1234,50")), 1) << model.toStdString();
        EXPECT_EQ(endingWith(QStringLiteral(" 19,0 -1234,50")), 1) << model.toStdString();
        EXPECT_EQ(endingWith(QStringLiteral("  7,0  24,75")), 1) << model.toStdString();
        EXPECT_EQ(endingWith(QStringLiteral("  7,0 12345,67")), 1) << model.toStdString();
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^12,375 \\S"))).size(), 1) << model.toStdString();
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^100  \\S"))).size(), 1) << model.toStdString();
        EXPECT_EQ(endingWith(QStringLiteral(" 10374,37 1971,13")), 1) << model.toStdString();
        for (const QString &line : lines) {
            EXPECT_LE(line.size(), width) << model.toStdString() << ": " << line.toStdString();
            // Two numbers run together would show as one word with two decimal commas.
            for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_LE(word.count(QLatin1Char(',')), 1) << model.toStdString() << ": " << line.toStdString();
        }
    }
}

// The voucher's bar code on a thermal model: Code 39 with the length byte and the number.
TEST_F(ShippedModelsTest, TheVoucherBarCode)
{
    vyxtest::PseudoTerminal pty;
    pty.registerAs(2);
    writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (48 Zeichen)\r\nPort=Com2:\r\n");
    load();
    app->Printer()->Gutschein()->setGutscheinNr(QStringLiteral("WGS123"));
    ASSERT_TRUE(app->Printer()->PrintGutschein());
    vyxtest::ReceiptPrinterSimulator printer;
    printer.feed(pty.readAvailable());
    ASSERT_EQ(printer.barCodes(), QList<QByteArray>{"WGS123"});
    for (const auto &event : printer.events()) {
        if (event.kind == vyxtest::ReceiptPrinterSimulator::Event::BarCode) {
            EXPECT_EQ(event.type, 69);
        }
    }
    EXPECT_TRUE(printer.lines().contains(QStringLiteral("Gutschein-Nr 123")));
}

// Both display models show the texts; the one behind the receipt printer gets them between
// the codes that hand the line over, so the printer prints nothing of them.
TEST_F(ShippedModelsTest, EachDisplayModelShowsTheTexts)
{
    for (const bool behindPrinter : {false, true}) {
        const QByteArray type = behindPrinter ? "Kundendisplay am BON Drucker (2 x 20 Zeichen)" : "Kundendisplay (2 x 20 Zeichen)";
        vyxtest::PseudoTerminal pty;
        pty.registerAs(4);
        writeConfig("[CostumerDisplay]\r\nType=" + type + "\r\nPort=Com4:\r\nTextLine1=Willkommen\r\n");
        load();
        const std::shared_ptr<CLineDisplay> display = app->Display();
        ASSERT_TRUE(display->DisplayOpen()) << type.constData();
        display->DisplayCommand_Init();
        display->DisplayCommand_SetDefaultMsg();
        EXPECT_EQ(display->DisplayText1(), QStringLiteral("Willkommen"));
        // As the register shows a line: clear, then the two lines.
        display->DisplayCommand_Clear();
        display->Textout(QStringLiteral("Brötchen"), 0, QStringLiteral("1,20 €"), 1);
        display->DisplayClose();
        const QByteArray bytes = pty.readAvailable();
        QStringList shown;
        if (behindPrinter) {
            vyxtest::ReceiptPrinterSimulator printer;
            printer.feed(bytes);
            EXPECT_TRUE(printer.lines().isEmpty());
            EXPECT_TRUE(printer.unknown().isEmpty());
            shown = printer.display().shown();
        } else {
            vyxtest::LineDisplaySimulator screen;
            screen.feed(bytes);
            shown = screen.shown();
        }
        EXPECT_EQ(shown, (QStringList{"Broetchen", "                1,20"})) << type.constData();
    }
}

// Both drawer models kick their pin; the drawer on the receipt printer gets the printer
// model's pulse.
TEST_F(ShippedModelsTest, EachDrawerModelKicksItsPin)
{
    const struct
    {
        const char *type;
        int pin;
    } drawers[] = {{"Kassenlade (Pin 2)", 0}, {"Kassenlade (Pin 5)", 1}};
    for (const auto &d : drawers) {
        vyxtest::PseudoTerminal pty;
        pty.registerAs(3);
        writeConfig(QByteArray("[CashDrawer]\r\nType=") + d.type + "\r\nPort=Com3:\r\n");
        load();
        app->CashDrawer()->OpenCashDrawer();
        vyxtest::DrawerSimulator drawer;
        drawer.feed(pty.read(7, 5000));
        ASSERT_EQ(drawer.pulses().size(), 1) << d.type;
        EXPECT_EQ(drawer.pulses().first().pin, d.pin) << d.type;
        EXPECT_EQ(drawer.pulses().first().onMs, 50);
        EXPECT_EQ(drawer.pulses().first().offMs, 500);
    }
}
