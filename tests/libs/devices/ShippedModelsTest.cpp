#include "DeviceFixture.h"

#include <CCashDraw.h>
#include <CLineDisplay.h>
#include <CPrinter.h>
#include <content/CArtikel.h>
#include <content/CGutschein.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>
#include <content/EndBeleg.h>
#include <content/JahresBeleg.h>
#include <content/Kassenbon.h>
#include <content/MonatsBeleg.h>
#include <content/StartBeleg.h>

#include "DrawerSimulator.h"
#include "LineDisplaySimulator.h"
#include "ReceiptPrinterSimulator.h"

#include <GermanFormat.h>
#include <PrintTestSupport.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace devicetest;
using namespace VyxOposDllExt;

namespace {

// The shipped receipt printer models: the thermal ones with control codes (and a QR code),
// the text printer without any.
struct PrinterModel
{
    const char *type;
    int width;
    bool codes;
};
const PrinterModel PrinterModels[] = {
    {"Thermodrucker 80 mm (48 Zeichen)", 48, true},
    {"Thermodrucker 80 mm (42 Zeichen)", 42, true},
    {"Thermodrucker 58 mm (32 Zeichen)", 32, true},
    {"Textdrucker ohne Steuerzeichen (40 Zeichen)", 40, false},
};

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
    for (const PrinterModel &m : PrinterModels) {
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

namespace {

// A machine-readable code as a signed record of the software unit gives it: payload, "_",
// the signature in standard Base64.
const QString RksvCode = QStringLiteral(
    "_R1-AT1_KASSE-01_2_2026-12-01T10:00:00_12,50_0,00_0,00_0,00_0,00_K3zL9wQpR2s=_5f3a9c01d2e4b6a8_"
    "Wq8xN2b+9kLmP0sR=_") + QString(QLatin1Char('A')).repeated(20) + QStringLiteral("8Rt/0pQmZ7xYcVbN3kLhGfDsAa1"
    "2Wq9eRtYuIoP4lKjHgFdSa5zXcVbNm6QwErTyUiOp7AsDfGhJkL8zXcVbNm9QwErTyUiOpAsDfG==");

// The text lines that carry the code on a model without a QR code: the lines after the
// caption line and its blank line up to the next blank line.
QString codeLines(const QStringList &lines, const QString &after, int width)
{
    const auto at = std::find_if(lines.begin(), lines.end(), [&after](const QString &l) { return l.startsWith(after); });
    if (at == lines.end() || at + 1 == lines.end() || !(at + 1)->isEmpty())
        return QString();
    QString code;
    for (auto line = at + 2; line != lines.end() && !line->isEmpty(); ++line) {
        EXPECT_LE(line->size(), width) << line->toStdString();
        code += *line;
    }
    return code;
}

} // namespace

// An Austrian receipt on each printer model: the register ID and the RKSV receipt number as
// captioned lines, then the record's code: the thermal models print it as their QR code, the
// model without control codes as text in lines of its width; the failure note after it.
TEST_F(ShippedModelsTest, EachPrinterModelPrintsTheAustrianReceiptsCode)
{
    app->setRSVK_Active(true);
    fillSample();
    const std::shared_ptr<Kassenbon> bon = app->Printer()->Kassenbon();
    bon->setBelegNr(QStringLiteral("1"));
    bon->setRSVK_KassenID(QStringLiteral("KASSE-01"));
    bon->setRSVK_BelegNr(QStringLiteral("2"));
    bon->setRSVK_QRCode(RksvCode);
    bon->setRSVK_Hinweis(QStringLiteral("Sicherheitseinrichtung ausgefallen"));
    for (const PrinterModel &m : PrinterModels) {
        SCOPED_TRACE(m.type);
        vyxtest::PseudoTerminal pty;
        pty.registerAs(2);
        writeConfig(QByteArray("[BonDrucker]\r\nType=") + m.type + "\r\nPort=Com2:\r\n");
        load();
        ASSERT_TRUE(app->Printer()->PrintKassenBon());
        vyxtest::ReceiptPrinterSimulator printer;
        printer.feed(pty.readAvailable());
        EXPECT_TRUE(printer.unknown().isEmpty()) << printer.unknown().join(QLatin1Char('|')).toStdString();
        const QStringList lines = printer.lines();
        EXPECT_TRUE(lines.contains(QStringLiteral("Beleg-Nr     1")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Kassen-ID       KASSE-01")));
        EXPECT_TRUE(lines.contains(QStringLiteral("RKSV-Beleg-Nr.  2")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Sicherheitseinrichtung ausgefallen")));
        if (m.codes) {
            EXPECT_EQ(printer.qrCodes(), QList<QByteArray>{RksvCode.toUtf8()});
            EXPECT_FALSE(lines.join(QString()).contains(RksvCode.left(20))) << "not as text as well";
        } else {
            EXPECT_TRUE(printer.qrCodes().isEmpty());
            EXPECT_EQ(codeLines(lines, QStringLiteral("RKSV-Beleg-Nr."), m.width), RksvCode);
        }
    }

    // A German receipt carries no RKSV section.
    app->setRSVK_Active(false);
    bon->setRSVK_Hinweis(QString());
    vyxtest::PseudoTerminal pty;
    pty.registerAs(2);
    writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (48 Zeichen)\r\nPort=Com2:\r\n");
    load();
    ASSERT_TRUE(app->Printer()->PrintKassenBon());
    vyxtest::ReceiptPrinterSimulator printer;
    printer.feed(pty.readAvailable());
    EXPECT_TRUE(printer.qrCodes().isEmpty());
    EXPECT_TRUE(printer.lines().filter(QStringLiteral("Kassen-ID")).isEmpty());
}

// With no printer on the machine for their templates, the special receipts go to the
// receipt printer model with their template's texts and the record's code; with one, they
// keep their templates.
TEST_F(ShippedModelsTest, TheSpecialReceiptsPrintOnTheReceiptPrinterWhenTheMachineHasNoPrinter)
{
    app->setRSVK_Active(true);
    const std::shared_ptr<CPrinter> printer = app->Printer();
    const auto fill = [](RksvBeleg &beleg, const QString &nr) {
        beleg.setFirma1(QStringLiteral("Feinkost Sonnenschein"));
        beleg.setOrt(QStringLiteral("Graz"));
        beleg.setPLZ(QStringLiteral("8010"));
        beleg.setLand(QStringLiteral("Österreich"));
        beleg.setBelegNr(nr);
        beleg.setKassenID(QStringLiteral("KASSE-01"));
        beleg.setBetrag(QStringLiteral("€ 0,00"));
        beleg.setUTCDatum(QStringLiteral("2026-12-31T23:59:59"));
        beleg.setQRCode(RksvCode + nr);
    };
    fill(*printer->StartBeleg(), QStringLiteral("1"));
    printer->StartBeleg()->setAnbieterInfo(QStringLiteral("Software-Signatureinheit"));
    printer->StartBeleg()->setSerialNumber(QStringLiteral("5f3a9c01d2e4b6a8"));
    printer->StartBeleg()->setCheckSumme(QStringLiteral("K3zL"));
    fill(*printer->MonatsBeleg(), QStringLiteral("3"));
    printer->MonatsBeleg()->setUmsatzZaehler(QStringLiteral("€ 12,50"));
    fill(*printer->JahresBeleg(), QStringLiteral("4"));
    printer->JahresBeleg()->setUmsatzZaehler(QStringLiteral("€ 99,10"));
    fill(*printer->EndBeleg(), QStringLiteral("6"));
    printer->EndBeleg()->setUmsatz(QStringLiteral("€ 1234,50"));
    printer->EndBeleg()->setAnbieterInfo(QStringLiteral("Software-Signatureinheit"));
    printer->EndBeleg()->setSerialNumber(QStringLiteral("5f3a9c01d2e4b6a8"));
    printer->EndBeleg()->setCheckSumme(QStringLiteral("K3zL"));
    struct Case
    {
        const char *title;
        std::function<bool()> print;
        const char *nr;
        QStringList expected;
    };
    const Case cases[] = {
        {"STARTBELEG", [&] { return printer->PrintStartBeleg(); }, "1",
         {"Zertifikat 5f3a9c01d2e4b6a8", "Prüfwert AES-Schlüssel K3zL", "Software-Signatureinheit"}},
        {"MONATSBELEG", [&] { return printer->PrintMonatsBeleg(); }, "3", {"Umsatzzähler    € 12,50"}},
        {"JAHRESBELEG", [&] { return printer->PrintJahresBeleg(); }, "4", {"Umsatzzähler    € 99,10"}},
        {"SCHLUSSBELEG", [&] { return printer->PrintEndBeleg(); }, "6",
         {"Umsatzzähler    € 1234,50", "Zertifikat 5f3a9c01d2e4b6a8"}},
    };
    vyxtest::NoPrinters none(env.path(QStringLiteral("Kein Drucker")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        vyxtest::PseudoTerminal pty;
        pty.registerAs(2);
        writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (48 Zeichen)\r\nPort=Com2:\r\n");
        load();
        ASSERT_TRUE(c.print());
        vyxtest::ReceiptPrinterSimulator receipt;
        receipt.feed(pty.readAvailable());
        EXPECT_TRUE(receipt.unknown().isEmpty());
        EXPECT_EQ(receipt.cuts(), 1);
        const QStringList lines = receipt.lines();
        for (const QString &expected :
             QStringList{QString::fromLatin1(c.title), QStringLiteral("Feinkost Sonnenschein"), QStringLiteral("8010 Graz"),
                         QStringLiteral("Österreich"), QStringLiteral("Beleg-Nr.       ") + QString::fromLatin1(c.nr),
                         QStringLiteral("Kassen-ID       KASSE-01"), QStringLiteral("Datum           2026-12-31T23:59:59"),
                         QStringLiteral("Betrag          € 0,00")}
                 + c.expected)
            EXPECT_EQ(lines.filter(expected).size(), 1) << expected.toStdString();
        EXPECT_EQ(receipt.qrCodes(), QList<QByteArray>{(RksvCode + QString::fromLatin1(c.nr)).toUtf8()});
        EXPECT_TRUE(none.jobs().isEmpty());

        // The model without control codes prints the code as text.
        QFile::remove(filePort());
        writeConfig("[BonDrucker]\r\nType=Textdrucker ohne Steuerzeichen (40 Zeichen)\r\nPort=" + filePort().toUtf8()
                    + "\r\n");
        load();
        ASSERT_TRUE(c.print());
        vyxtest::ReceiptPrinterSimulator text;
        text.feed(written());
        const QString after = c.expected.first().startsWith(QLatin1String("Umsatz")) ? QStringLiteral("Umsatzz")
                                                                                       : QStringLiteral("Betrag");
        EXPECT_EQ(codeLines(text.lines(), after, 40), RksvCode + QString::fromLatin1(c.nr));
    }
}

// On the 58 mm model (32 characters) no text is cut inside a word: the month receipt's date,
// in its own form, stands whole under its caption; the X-BON's captions wrap between their
// words or, a word too long for their column, stand whole above their values.
TEST_F(ShippedModelsTest, OnTheNarrowModelTextsBreakBetweenWordsOnly)
{
    app->setRSVK_Active(true);
    const std::shared_ptr<CPrinter> printer = app->Printer();
    const std::shared_ptr<MonatsBeleg> monat = printer->MonatsBeleg();
    monat->setFirma1(QStringLiteral("Feinkost Sonnenschein"));
    monat->setBelegNr(QStringLiteral("3"));
    monat->setKassenID(QStringLiteral("KASSE-01"));
    monat->setBetrag(QStringLiteral("€ 0,00"));
    monat->setUTCDatum(QStringLiteral("2026-12-31T17:00:26"));
    monat->setUmsatzZaehler(QStringLiteral("€ 12,50"));
    monat->setQRCode(RksvCode);
    const std::shared_ptr<CKassenabschluss> x = printer->KassenAbschluss();
    x->setFirma1(QStringLiteral("Feinkost Sonnenschein"));
    x->setTitle(QStringLiteral("X-BON"));
    x->setIstBestand(Currency::fromWhole(310));
    auto vat = x->SteuerSatzAdd(QStringLiteral("BAR 19%"));
    vat->setSteuerText(QStringLiteral("BAR 19%"));
    vat->setGesamtBrutto(Currency::fromWhole(119));
    vat->setGesamtNetto(Currency::fromWhole(100));
    vat->setGesamtSteuer(Currency::fromWhole(19));

    vyxtest::NoPrinters none(env.path(QStringLiteral("Kein Drucker")));
    const auto printed = [this](const std::function<bool()> &print) {
        vyxtest::PseudoTerminal pty;
        pty.registerAs(2);
        writeConfig("[BonDrucker]\r\nType=Thermodrucker 58 mm (32 Zeichen)\r\nPort=Com2:\r\n");
        load();
        EXPECT_TRUE(print());
        vyxtest::ReceiptPrinterSimulator receipt;
        receipt.feed(pty.readAvailable());
        QStringList lines;
        for (const QString &line : receipt.lines()) {
            EXPECT_LE(line.size(), 32) << line.toStdString();
            lines << line.trimmed();
        }
        return lines;
    };
    const QStringList monatsBeleg = printed([&] { return printer->PrintMonatsBeleg(); });
    const qsizetype datum = monatsBeleg.indexOf(QStringLiteral("Datum"));
    ASSERT_GE(datum, 0) << monatsBeleg.join(u'\n').toStdString();
    EXPECT_EQ(monatsBeleg.value(datum + 1), QStringLiteral("2026-12-31T17:00:26"));

    const QStringList xBon = printed([&] { return printer->PrintKassenAbschluss(); });
    const QString text = xBon.join(u'\n');
    const qsizetype akt = xBon.indexOf(QRegularExpression(QStringLiteral("^Akt\\. +310,00$")));
    ASSERT_GE(akt, 0) << text.toStdString();
    EXPECT_EQ(xBon.value(akt + 1), QStringLiteral("Kassenbestand"));
    const qsizetype steuer = xBon.indexOf(QStringLiteral("Steuerdaten"));
    ASSERT_GE(steuer, 0) << text.toStdString();
    EXPECT_TRUE(xBon.value(steuer + 1).contains(QRegularExpression(QStringLiteral("^Netto +Ust +Brutto$"))))
        << text.toStdString();
    EXPECT_TRUE(xBon.contains(QStringLiteral("BAR 19%   100,00   19,00  119,00"))) << text.toStdString();
}
