/*
 * Calls the functions that declare the print catalogues for orders, receipts, register closings
 * and vouchers, and compares the declared names and sample contents with fixed expectations. A
 * recording engine keeps a text log of the calls it receives, and the fixture's helpers read names
 * and contents back from it. The functions take their contents from global state such as the
 * signed-in user, the tax rate and the register settings, so a test sets that state before the
 * call it checks. The log grows across calls, so it is cleared before a second run whose entries
 * are counted or read by position.
 */
#include "DepatDouble.h"
#include "PrintFixture.h"

#include "common/Globals.h"
#include "output/AuftragPrint.h"
#include "output/GutscheinPrint.h"
#include "output/KassenAbschlussPrint.h"
#include "output/KassenBelegPrint.h"
#include "output/OposSetup.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <content/CGutschein.h>

#include <QFile>
#include <QRegularExpression>

using namespace outputtest;

namespace {

class CataloguesTest : public PrintTest
{
protected:
    // The base set-up runs first, and only then is the engine's address taken. The pointer is
    // borrowed and must not be deleted here.
    void SetUp() override
    {
        PrintTest::SetUp();
        engine = &recording();
    }

    QString variable(const char *name) const { return Declared(*engine, QString::fromLatin1(name)); }
    QString field(const char *name) const { return Declared(*engine, QString::fromLatin1(name), true); }
    // The lookup returns a placeholder text for an unknown name, so a name declared with empty
    // contents still counts as declared. Variables and fields are searched separately, and a hit
    // in either is enough.
    bool declared(const char *name) const
    {
        return variable(name) != QStringLiteral("<nicht deklariert>")
               || field(name) != QStringLiteral("<nicht deklariert>");
    }

    // The declared names in order, without their contents.
    QStringList names() const
    {
        QStringList out;
        for (const QString &call : engine->declarations()) {
            // For "declareVariable(Betrag, 10, 0x08000000)" the bracket is at 15 and the first
            // comma at 22, which gives "declareVariable Betrag". Later commas in the contents do
            // no harm.
            const qsizetype open = call.indexOf(QLatin1Char('('));
            const qsizetype comma = call.indexOf(QLatin1Char(','));
            // Entries without a comma, such as "clearFields()", give -1 here and are skipped.
            // Repeated declarations of one name stay in the list, so its size counts calls and not
            // distinct names.
            if (comma > open)
                out << call.left(open) + QLatin1Char(' ') + call.mid(open + 1, comma - open - 1);
        }
        return out;
    }

    vyxtest::RecordingEngine *engine = nullptr;
};

// Checks only the shape, as in "05.03.2024 - 14:07:09", because the clock time of the call can't
// be predicted. The anchors rule out extra text around it.
const QRegularExpression Moment(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} - \\d\\d:\\d\\d:\\d\\d$"));

} // namespace

TEST_F(CataloguesTest, OrderCatalogueByKindIndex)
{
    struct Case
    {
        int index;
        const char *number;   // nullptr: none
        const char *title;
        bool lieferschein;    // the invoice's second number
    };
    // Indexes 0 and 6 lie on either side of the real kinds. The call still succeeds for them, but
    // declares no number and no title.
    const Case cases[] = {
        {0, nullptr, nullptr, false},           {1, "RechnungNr", "Rechnung", true},
        {2, "AngebotNr", "Angebot", false},     {3, "LieferscheinNr", "Lieferschein", false},
        {4, "BestellNr", "Bestellung", false},  {5, "GutschriftNr", "Gutschrift", false},
        {6, nullptr, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        // A catalogue of another kind before: nothing of it remains.
        ASSERT_TRUE(DefineFieldList_Auftrag(1));
        // Drops the entries of the preceding invoice run, so that positions 0 and 1 below belong
        // to the call under test.
        engine->calls.clear();
        ASSERT_TRUE(DefineFieldList_Auftrag(c.index));
        EXPECT_EQ(engine->calls.mid(0, 2), (QStringList{"clearVariables()", "clearFields()"}));
        for (const char *number : {"RechnungNr", "AngebotNr", "LieferscheinNr", "BestellNr", "GutschriftNr"}) {
            // The null check comes first because kinds without a number have nothing to compare.
            const bool own = c.number && QLatin1String(number) == QLatin1String(c.number);
            // For index 1 both RechnungNr and LieferscheinNr are expected. For index 3
            // LieferscheinNr is the kind's own number and holds 12345, not the 123 it has beside
            // an invoice.
            const bool expected = own || (c.lieferschein && QLatin1String(number) == QLatin1String("LieferscheinNr"));
            EXPECT_EQ(declared(number), expected) << number;
            if (own) {
                EXPECT_EQ(variable(number), QStringLiteral("12345"));
            }
        }
        if (c.lieferschein) {
            EXPECT_EQ(variable("LieferscheinNr"), QStringLiteral("123"));
        }
        EXPECT_EQ(variable("BelegTitle"), c.title ? QString::fromLatin1(c.title) : QStringLiteral("<nicht deklariert>"));
    }
    // What every kind shares: the day's dates, the signed-in user and this station, the samples.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // These checks read the catalogue left by the last row, index 6, so they also show that the
    // shared part doesn't depend on a valid kind.
    EXPECT_EQ(variable("Datum"), today);
    EXPECT_EQ(variable("Lieferdatum"), today);
    EXPECT_EQ(variable("ZahlbarBis"), today);
    EXPECT_EQ(variable("Mitarbeiter"), QStringLiteral("kasse7"));
    EXPECT_EQ(variable("Station"), gSystem->ComputerName());
    EXPECT_EQ(variable("Kundendaten.UstID"), QStringLiteral("DE123456789"));
    EXPECT_EQ(field("Artikeldaten.Steuersatz"), QStringLiteral("19,0%"));
    EXPECT_EQ(field("Steuerdaten.Steuersatz"), QStringLiteral("19,0% auf"));
    // The name is declared several times and the lookup gives the last contents, here "5". The
    // number of declarations is therefore checked separately.
    EXPECT_EQ(field("ZeilenDef"), QStringLiteral("5"));
    EXPECT_EQ(engine->calls.filter(QStringLiteral("declareField(ZeilenDef")).size(), 5);
    // The same name exists as a field and as a variable with different contents, so the two
    // lookups must not be mixed up.
    EXPECT_EQ(field("Lieferart"), QStringLiteral("Lieferart"));
    EXPECT_EQ(variable("Lieferart"), QStringLiteral("UPS Standard"));
    // The whole log entry must match, which fixes the contents and the type number along with the
    // name.
    EXPECT_TRUE(engine->calls.contains("declareField(Artikeldaten.EinzelPreis, 0, 0x08000000)"));
    EXPECT_TRUE(engine->calls.contains("declareField(Artikeldaten.Menge, 1, 0x10000000)"));
    EXPECT_EQ(variable("Firmendaten.Telefax"), QString()) << "no fax number: no label alone";

    // Without a signed-in user the catalogue fails, silently.
    gUser.reset();
    EXPECT_FALSE(DefineFieldList_Auftrag(1));
}

TEST_F(CataloguesTest, ReceiptCatalogueGermanAndAustrian)
{
    // Must be set before the call, which formats the rate into the texts: 7.5 becomes "7,5%" with
    // a decimal comma.
    gFullSteuerSatz = 7.5;
    ASSERT_TRUE(DefineFieldList_KassenBeleg());
    EXPECT_TRUE(engine->engineSwitch());
    EXPECT_EQ(field("ZeilenDef"), QStringLiteral("2"));
    EXPECT_EQ(engine->calls.filter(QStringLiteral("declareField(ZeilenDef")).size(), 5);
    EXPECT_TRUE(Moment.match(variable("Datum")).hasMatch()) << variable("Datum").toStdString();
    EXPECT_EQ(variable("BelegTitle"), QStringLiteral("Kassenbeleg"));
    EXPECT_EQ(field("Artikeldaten.Steuersatz"), QStringLiteral("7,5%"));
    EXPECT_EQ(field("Steuerdaten.Steuersatz"), QStringLiteral("7,5% auf"));
    EXPECT_EQ(field("TSE.ClientID"), gSystem->ComputerName());
    EXPECT_EQ(field("TSE.TimeFormat"), QStringLiteral("unixTime"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(field("TSE.StartDateTime"))
                    .hasMatch());
    EXPECT_EQ(field("Zahlart"), QStringLiteral("BAR"));
    EXPECT_TRUE(engine->calls.contains("declareField(Brutto, 0, 0x08000000)"));
    EXPECT_TRUE(engine->calls.contains("declareField(Artikeldaten.Menge, 1, 0x10000000)"));
    for (const char *rksv : {"Firmendaten.RSVK_KassenID", "RSVK_BelegNr", "RSVK_QRCodePicture"})
        EXPECT_FALSE(declared(rksv)) << rksv;
    // The kinds in the order "4", "0", "3", "1", "2".
    QStringList kinds;
    // The second comma-separated part of each entry is the contents, so the list keeps the order
    // of declaration.
    for (const QString &call : engine->calls.filter(QStringLiteral("declareField(ZeilenDef")))
        kinds << call.section(QLatin1Char(','), 1, 1).trimmed();
    EXPECT_EQ(kinds, (QStringList{"4", "0", "3", "1", "2"}));

    // Austria: the register ID and the RKSV names instead of the TSE line, also from the section.
    gRKSVActive = true;
    gTSEActive = false;
    gOpos->setRSVK_Active(true);
    gOverLoadCDataKassenbon = true;
    gDEPAT = std::make_shared<DepatDouble>();
    // Without this the count below would include the five line kinds of the first run and give 9
    // instead of 4.
    engine->calls.clear();
    ASSERT_TRUE(DefineFieldList_KassenBeleg());
    EXPECT_EQ(variable("Firmendaten.RSVK_KassenID"), QStringLiteral("KASSE1"));
    EXPECT_EQ(variable("RSVK_BelegNr"), QStringLiteral("12345"));
    EXPECT_TRUE(engine->calls.contains("declarePicture(RSVK_QRCodePicture, image)"));
    EXPECT_FALSE(declared("TSE.Signatur"));
    EXPECT_EQ(engine->calls.filter(QStringLiteral("declareField(ZeilenDef")).size(), 4);
    EXPECT_EQ(field("ZeilenDef"), QStringLiteral("2"));

    // Without the RKSV unit, or without the default QR picture, the catalogue fails.
    gDEPAT.reset();
    EXPECT_FALSE(DefineFieldList_KassenBeleg());
    // The unit is put back so that the next failure can come only from the missing picture.
    gDEPAT = std::make_shared<DepatDouble>();
    const QString appPath = gAppPath;
    gAppPath = env.path(QStringLiteral("leer/"));
    EXPECT_FALSE(DefineFieldList_KassenBeleg());
    // The path is global, so it is restored for whatever runs afterwards. The check above doesn't
    // abort the test on failure, so this line is still reached.
    gAppPath = appPath;
}

TEST_F(CataloguesTest, ClosingCatalogueEndsAtTwelve)
{
    ASSERT_TRUE(DefineVarList_KassenAbschluss());
    EXPECT_EQ(variable("BelegTitel"), QStringLiteral("Kassenabschluss"));
    EXPECT_EQ(variable("BelegNr"), QStringLiteral("12345"));
    EXPECT_TRUE(Moment.match(variable("Startdatum")).hasMatch());
    EXPECT_TRUE(Moment.match(variable("Enddatum")).hasMatch());
    EXPECT_EQ(variable("Bearbeiter"), QStringLiteral("kasse7"));
    EXPECT_EQ(variable("Kassenname"), gSystem->ComputerName());
    EXPECT_EQ(field("ZeilenDef"), QStringLiteral("12"));
    EXPECT_EQ(field("SteuerDaten.Vorgang"), QStringLiteral("Vorgang"));
    // Both card entries hold 0 but differ in type number, a difference that a check of the
    // contents alone would miss.
    EXPECT_TRUE(engine->calls.contains("declareField(Daten.KarteAnzahl, 0, 0x10000000)"));
    EXPECT_TRUE(engine->calls.contains("declareField(Daten.KarteSteuer, 0, 0x08000000)"));
    EXPECT_TRUE(engine->calls.contains("declareField(Daten.Kassenoeffnungen, 0, 0x10000000)"));
    const QStringList declaredNames = names();
    // The call name at the start of each entry separates variables from fields.
    EXPECT_EQ(declaredNames.filter(QStringLiteral("declareVariable")).size(), 22);
    EXPECT_EQ(declaredNames.filter(QStringLiteral("declareField")).size(), 12 + 25);
}

TEST_F(CataloguesTest, VoucherCatalogueDeclaresWhatTheVoucherHolds)
{
    // A fresh voucher content: empty texts and 0.
    gOpos->Printer()->ClearGutschein();
    ASSERT_TRUE(DefineVarList_Gutschein());
    EXPECT_EQ(variable("Nummer"), QString());
    EXPECT_EQ(variable("Betrag"), QStringLiteral("0"));
    EXPECT_EQ(names().size(), 23);

    FillOposSampleContent();
    engine->calls.clear();
    ASSERT_TRUE(DefineVarList_Gutschein());
    // The barcode carries the same text as the voucher number, under a type number of its own.
    EXPECT_TRUE(engine->calls.contains("declareVariable(Barcode_EAN128, WGS1024, 0x4000000c)"));
    EXPECT_TRUE(engine->calls.contains("declareVariable(Betrag, 10, 0x08000000)"));
    EXPECT_EQ(variable("Nummer"), QStringLiteral("WGS1024"));
    EXPECT_EQ(variable("Bezeichnung"), QStringLiteral("Mustergutschein"));
    EXPECT_EQ(variable("Mitarbeiter"), QStringLiteral("kasse7"));

    // The voucher window's designer without a main window: the catalogue fails quietly.
    main.reset();
    EXPECT_FALSE(DefineVarList_Gutschein());
}
