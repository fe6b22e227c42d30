#include "EngineFixture.h"

#include <QCoreApplication>
#include <QImage>

using namespace print;
using namespace print::Constants;

namespace {

// The receipt templates the program folder ships; the start-up copies them into a company.
QString shipped(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

void declareHead(Engine &e)
{
    e.declareVariable(QStringLiteral("Firmendaten.Firmenname1"), QStringLiteral("Feinkost Sonnenschein"), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.Firmenname2"), QString(), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.Strasse"), QStringLiteral("Marktplatz 3"), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.PLZ"), QStringLiteral("34117"), TypeText);
    e.declareVariable(QStringLiteral("Firmendaten.Ort"), QStringLiteral("Kassel"), TypeText);
}

void field(Engine &e, const char *name, const QString &value, int type = TypeText)
{
    e.declareField(QString::fromLatin1(name), value, type);
}

// One receipt through the list template: the page part, then the lines in the order the
// print run gives them (kinds 1, 2, 0, 4, 3).
void printReceipt(Engine &e, bool rksv)
{
    declareHead(e);
    e.declareVariable(QStringLiteral("BelegTitle"), QStringLiteral("Kassenbon"), TypeText);
    e.declareVariable(QStringLiteral("BelegNr"), QStringLiteral("10427"), TypeText);
    e.declareVariable(QStringLiteral("Datum"), QStringLiteral("05.03.2027 14:05:09"), TypeText);
    e.declareVariable(QStringLiteral("Mitarbeiter"), QStringLiteral("Administrator"), TypeText);
    e.declareVariable(QStringLiteral("Station"), QStringLiteral("KASSE1"), TypeText);
    e.declareVariable(QStringLiteral("Kundendaten.Name"), QString(), TypeText);
    e.declareVariable(QStringLiteral("Kundendaten.Firma"), QString(), TypeText);
    if (rksv) {
        e.declareVariable(QStringLiteral("Firmendaten.RSVK_KassenID"), QStringLiteral("KASSE1"), TypeText);
        e.declareVariable(QStringLiteral("RSVK_BelegNr"), QStringLiteral("17"), TypeText);
        e.declarePicture(QStringLiteral("RSVK_QRCodePicture"),
                         QImage(QCoreApplication::applicationDirPath() + QStringLiteral("/qrcode_default.bmp")));
    }
    e.printPage();

    field(e, "ZeilenDef", QStringLiteral("1"));
    field(e, "Artikeldaten.Menge", QStringLiteral("2"));
    field(e, "Artikeldaten.Einheit", QStringLiteral("Stück"));
    field(e, "Artikeldaten.Bezeichnung", QStringLiteral("Bergkäse"));
    field(e, "Artikeldaten.Zusatz1", QString());
    field(e, "Artikeldaten.Zusatz2", QString());
    field(e, "Artikeldaten.Zusatz3", QString());
    field(e, "Artikeldaten.Steuersatz", QStringLiteral("7,0%"));
    field(e, "Artikeldaten.EinzelPreis", QStringLiteral("4,5"), TypeNumber);
    field(e, "Artikeldaten.GesamtPreis", QStringLiteral("9"), TypeNumber);
    field(e, "Artikeldaten.Rabatt", QStringLiteral("0,0%"));
    field(e, "Artikeldaten.Originalpreis", QStringLiteral("9"), TypeNumber);
    e.printLine();
    field(e, "ZeilenDef", QStringLiteral("2"));
    field(e, "Steuerdaten.Steuersatz", QStringLiteral("7,0% auf"));
    field(e, "Steuerdaten.GesamtNetto", QStringLiteral("8,41"), TypeNumber);
    field(e, "Steuerdaten.GesamtUst", QStringLiteral("0,59"), TypeNumber);
    e.printLine();
    field(e, "ZeilenDef", QStringLiteral("0"));
    field(e, "Brutto", QStringLiteral("9"), TypeNumber);
    field(e, "Gegeben", QStringLiteral("10"), TypeNumber);
    field(e, "Rueckgeld", QStringLiteral("1"), TypeNumber);
    field(e, "Zahlart", QStringLiteral("BAR"));
    e.printLine();
    if (!rksv) {
        field(e, "ZeilenDef", QStringLiteral("4"));
        field(e, "TSE.SerialNumber", QStringLiteral("4a3f9c"));
        field(e, "TSE.Signatur", QStringLiteral("MEUCIQD"));
        for (const char *name : {"TSE.ClientID", "TSE.TimeFormat", "TSE.HashAlgorithmus", "TSE.PublicKey",
                                 "TSE.StartDateTime", "TSE.StopDateTime"})
            field(e, name, QString());
        field(e, "TSE.TransactionNumber", QStringLiteral("311"));
        field(e, "TSE.SignaturCount", QStringLiteral("622"));
        e.printLine();
    }
    field(e, "ZeilenDef", QStringLiteral("3"));
    field(e, "Schlusstext", QStringLiteral("Vielen Dank für Ihren Einkauf"));
    field(e, "Infotext", QString());
    e.printLine();
}

} // namespace

class ReceiptTemplatesTest : public EngineTest
{
};

TEST_F(ReceiptTemplatesTest, EveryShippedTemplateLoads)
{
    for (const char *name : {"KassenbonTSE_WinPrinter.lst", "QuittungTSE.lst", "Kassenbon_WinPrinter_AT.lst",
                             "Quittung_AT.lst", "StartBeleg_AT.crd", "MonatsBeleg_AT.crd", "JahresBeleg_AT.crd",
                             "EndBeleg_AT.crd"}) {
        const LoadedTemplate loaded = LoadTemplateFile(shipped(QString::fromLatin1(name)));
        EXPECT_TRUE(loaded.tpl) << name << ": " << loaded.error.toStdString();
    }
    EXPECT_FALSE(QImage(shipped(QStringLiteral("qrcode_default.bmp"))).isNull());
}

TEST_F(ReceiptTemplatesTest, ReceiptsShowTheirLinesAndTheirFiscalBlock)
{
    struct Case
    {
        const char *templateName;
        bool rksv;
        std::vector<const char *> expected;
        std::vector<const char *> absent;
    };
    const Case cases[] = {
        {"KassenbonTSE_WinPrinter.lst", false,
         {"Feinkost Sonnenschein", "Kassenbon Nr. 10427", "Bergkäse", "Stück à 4,50", "SUMME EUR", "9,00", "Rückgeld",
          "TSE-Seriennummer: 4a3f9c", "Signaturzähler: 622", "Vielen Dank"},
         {"Rabatt", "Beleg: "}},
        {"QuittungTSE.lst", false, {"Kassenbon Nr. 10427", "Bergkäse", "TSE-Seriennummer"}, {}},
        {"Kassenbon_WinPrinter_AT.lst", true, {"Kassen-ID: KASSE1", "Beleg: 17", "Bergkäse", "SUMME EUR"}, {"TSE"}},
        {"Quittung_AT.lst", true, {"Kassen-ID: KASSE1", "Bergkäse"}, {"TSE"}},
    };
    for (const Case &c : cases) {
        Engine engine;
        const QString pdf = exportPdf(engine, ProjectList, shipped(QString::fromLatin1(c.templateName)),
                                      [&](Engine &e) { printReceipt(e, c.rksv); }, nullptr,
                                      QString::fromLatin1(c.templateName) + QStringLiteral(".pdf"));
        const QString text = vyxtest::PdfPages(pdf).join(QString());
        for (const char *expected : c.expected)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << c.templateName << ": " << expected;
        for (const char *absent : c.absent)
            EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << c.templateName << ": " << absent;
        const QStringList codes = vyxtest::DecodeBarcodes(pdf);
        EXPECT_EQ(codes.size(), c.rksv ? 1 : 0) << c.templateName;
    }
}

TEST_F(ReceiptTemplatesTest, SpecialReceiptsCarryTheirVariablesAndQrCode)
{
    struct Case
    {
        const char *templateName;
        const char *title;
        std::vector<std::pair<const char *, const char *>> variables;
    };
    const Case cases[] = {
        {"StartBeleg_AT.crd", "Startbeleg",
         {{"AESKey", "qwertz=="}, {"Betrag", "€ 0,00"}, {"UTCDatum", "2027-03-05T14:05:09"}, {"AnbieterInfo", "AT1"},
          {"SerialNumber", "1a2b"}, {"CheckSumme", "c0a1b2"}}},
        {"EndBeleg_AT.crd", "Schlussbeleg", {{"Umsatz", "€ 1234,50"}, {"AESKey", "qwertz=="}, {"Betrag", "€ 0,00"}}},
        {"MonatsBeleg_AT.crd", "Monatsbeleg", {{"UmsatzZaehler", "€ 99,10"}, {"Betrag", "€ 0,00"}}},
        {"JahresBeleg_AT.crd", "Jahresbeleg", {{"UmsatzZaehler", "€ 7,00"}, {"UTCDatum", "2027-12-31T23:59:00"}}},
    };
    for (const Case &c : cases) {
        Engine engine;
        const QString pdf = exportPdf(engine, ProjectCard, shipped(QString::fromLatin1(c.templateName)),
                                      [&](Engine &e) {
                                          declareHead(e);
                                          e.declareVariable(QStringLiteral("BelegNr"), QStringLiteral("1"), TypeText);
                                          e.declareVariable(QStringLiteral("KassenID"), QStringLiteral("KASSE1"), TypeText);
                                          for (const auto &[name, value] : c.variables)
                                              e.declareVariable(QString::fromLatin1(name), QString::fromUtf8(value), TypeText);
                                          e.declarePicture(QStringLiteral("QRCodePicture"),
                                                           QImage(shipped(QStringLiteral("qrcode_default.bmp"))));
                                          e.printPage();
                                      },
                                      nullptr, QString::fromLatin1(c.templateName) + QStringLiteral(".pdf"));
        const QString text = vyxtest::PdfPages(pdf).join(QString());
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title))) << c.templateName;
        EXPECT_TRUE(text.contains(QStringLiteral("Kassen-ID: KASSE1"))) << c.templateName;
        for (const auto &[name, value] : c.variables)
            EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << c.templateName << ": " << name;
        EXPECT_EQ(vyxtest::DecodeBarcodes(pdf).size(), 1) << c.templateName;
    }
}
