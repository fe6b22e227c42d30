/*
 * Runs the routines that declare the Firmendaten variables and reads the declared values back from
 * a recording engine. A switch per document kind decides whether the values come from the company
 * record in tbFirmenDaten or from the CompanyData section of config.ini. SetUp fills that section
 * with values that differ from the record's, so each expectation shows which source was used. Two
 * further tests cover a record changed over a second connection and the labelled form with nearly
 * all values empty.
 */
#include "PrintFixture.h"

#include "common/Globals.h"
#include "output/AuftragPrint.h"
#include "output/AuftragPrintTemplate.h"
#include "output/GutscheinContent.h"
#include "output/GutscheinPrint.h"
#include "output/KassenAbschlussFigures.h"
#include "output/KassenAbschlussPrint.h"
#include "output/KassenBelegPrint.h"
#include "reports/PrintoutOutput.h"

#include <CSystem.h>
#include <Connection.h>
#include <Recordset.h>

#include <functional>

using namespace outputtest;

namespace {

// Every routine that declares the company block, with the switch that chooses its source.
struct Declaring
{
    const char *name;
    // Points at the global switch itself, so the loop can turn it on before a run and off again
    // afterwards.
    bool *overLoad;
    bool bankBare;  // the voucher carries the bank values without their labels
    std::function<void()> run;
};

class CompanyBlockTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // Answers the template choice in place of the dialog, so that PrintAuftrag runs through
        // without a user.
        SetAuftragPrintTemplateDialog([](QWidget *) {
            gAuftragPrintTemplate.Result = true;
            gAuftragPrintTemplate.Path = gFormularPath + QStringLiteral("Rechnung/");
            gAuftragPrintTemplate.FileName = QStringLiteral("Rechnung.lst");
        });
        engine = &recording();
        const QString config = gFirmenPath + QStringLiteral("config.ini");
        // The 300 characters of Strasse exceed the 254 the test expects back. KontoNr and Konto
        // are both present with different numbers, so the expected 777 proves that KontoNr is the
        // key being read.
        const std::pair<const char *, QString> keys[] = {
            {"FirmenName1", QStringLiteral("Aus der Sektion")}, {"Strasse", QString(300, QLatin1Char('S'))},
            {"Telefax", QStringLiteral("0561 99")},             {"KontoNr", QStringLiteral("777")},
            {"Konto", QStringLiteral("999")}};
        for (const auto &[key, value] : keys)
            gSystem->WriteProfileString(QStringLiteral("CompanyData"), QString::fromLatin1(key), value, config);
        // The section as the first start left it, with the record's telephone number removed by hand.
        gSystem->WriteProfileString(QStringLiteral("CompanyData"), QStringLiteral("Telefon"), QString(), config);
    }

    void TearDown() override
    {
        // An empty function takes the answer of SetUp out again, before the base fixture is torn
        // down.
        SetAuftragPrintTemplateDialog({});
        PrintTest::TearDown();
    }

    vyxtest::RecordingEngine *engine = nullptr;
};

} // namespace

TEST_F(CompanyBlockTest, EveryDeclaringRoutineTakesItsSourceAndPutsLabelsOnlyBeforeValues)
{
    const Declaring routines[] = {
        {"order catalogue", &gOverLoadCDataAuftrag, false, [] { DefineFieldList_Auftrag(1); }},
        {"order print", &gOverLoadCDataAuftrag, false,
         [this] {
             const qint64 id = document(QStringLiteral("RG"), 4711, {Line{}});
             ado::Recordset rs;
             rs.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                     ado::adLockOptimistic, {id});
             PrintAuftrag(AuftragPrintType::Preview, rs);
         }},
        {"receipt catalogue", &gOverLoadCDataKassenbon, false, [] { DefineFieldList_KassenBeleg(); }},
        {"receipt print", &gOverLoadCDataKassenbon, false,
         [this] { PrintKassenBeleg(*posted(Beleg{}), 2); }},
        {"closing catalogue", &gOverLoadCDataKassenAbschluss, false,
         [] { DefineVarList_KassenAbschluss(); }},
        {"closing print", &gOverLoadCDataKassenAbschluss, false,
         [this] {
             // A failed ASSERT inside a lambda leaves that lambda only. The loop goes on and
             // checks whatever was declared up to then.
             ASSERT_TRUE(FillStruktur_KassenAbschluss(openPeriod(Currency()), false));
             PrintKassenAbschluss(2, false, false);
         }},
        {"voucher", &gOverLoadCDataGutschein, true,
         [this] {
             // Static, because the routine runs once per source and each run needs a voucher
             // number of its own: 101 from the record, 102 from the section.
             static qint32 id = 100;
             ASSERT_TRUE(FillOposObject_Gutschein(*voucher(++id, 10)));
             DefineVarList_Gutschein();
         }},
    };
    const QString section254(254, QLatin1Char('S'));
    for (const Declaring &r : routines) {
        for (const bool on : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (on ? " from the section" : " from the record"));
            *r.overLoad = on;
            // Drops the declarations of the previous run, which would otherwise answer for a
            // routine that declares nothing.
            engine->calls.clear();
            r.run();
            const auto declared = [this](const char *name) { return Declared(*engine, QString::fromLatin1(name)); };
            EXPECT_EQ(declared("Firmendaten.Firmenname1"), on ? "Aus der Sektion" : "Feinkost Sonnenschein");
            EXPECT_EQ(declared("Firmendaten.Strasse"), on ? section254 : QStringLiteral("Marktplatz 3"));
            // Telefon and Telefax mirror each other: the section has only the fax number and the
            // record only the telephone number. Whichever is missing must be declared as an empty
            // string, without a lone "Tel." or "Fax." in front.
            EXPECT_EQ(declared("Firmendaten.Telefon"), on ? "" : "Tel. 0561 12345");
            EXPECT_EQ(declared("Firmendaten.Telefax"), on ? "Fax. 0561 99" : "");
            const QString konto = on ? QStringLiteral("777") : QStringLiteral("1234567");
            // A bank number keeps to its label: a no-break space between them.
            EXPECT_EQ(declared("Firmendaten.Konto"), r.bankBare ? konto : QStringLiteral("Konto\u00A0") + konto);
            EXPECT_EQ(declared("Firmendaten.Bank"), on ? "" : r.bankBare ? "Sparkasse Kassel" : "Bankverbindung: Sparkasse Kassel");
            EXPECT_EQ(declared("Firmendaten.EMail"), on ? "" : "laden@sonnenschein.de");
            // Not declared at all is different from declared empty; Declared returns this marker
            // text for the former.
            EXPECT_EQ(declared("Firmendaten.RSVK_KassenID"), "<nicht deklariert>") << "German mode";
            *r.overLoad = false;
        }
    }
}

TEST_F(CompanyBlockTest, AnEditOfTheCompanyRecordAtAnotherStationShowsInTheNextPrint)
{
    // A second connection stands for the other station, so the change does not pass through
    // gConnection.
    ado::Connection other;
    other.Open(gConnection->ConnectionString());
    // The first name is the one the record already holds and serves as the baseline. The second
    // would fail if the values of the first pass were kept in memory.
    for (const char *firma : {"Feinkost Sonnenschein", "Sonnenschein & Töchter"}) {
        other.Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1=?;"), {QString::fromUtf8(firma)});
        engine->calls.clear();
        DefineFieldList_Auftrag(2);
        EXPECT_EQ(Declared(*engine, QStringLiteral("Firmendaten.Firmenname1")), QString::fromUtf8(firma));
        engine->calls.clear();
        PrintKassenBeleg(*posted(Beleg{}), 2);
        EXPECT_EQ(Declared(*engine, QStringLiteral("Firmendaten.Firmenname1")), QString::fromUtf8(firma));
    }
    other.Close();
}

TEST_F(CompanyBlockTest, TheLabelledFormOfTheReportsLeavesEmptyValuesEmpty)
{
    // Index 6 is the telephone number; the other values stay empty.
    CompanyBlock::Values values;
    values[6] = QStringLiteral("0561 12345");
    DeclareCompanyBlock(*engine, values, true);
    EXPECT_EQ(Declared(*engine, QStringLiteral("Firmendaten.Telefon")), QStringLiteral("Tel. 0561 12345"));
    EXPECT_EQ(Declared(*engine, QStringLiteral("Firmendaten.Telefax")), QString());
    EXPECT_EQ(Declared(*engine, QStringLiteral("Firmendaten.BIC")), QString());
    // The count does not depend on the content: sixteen declarations are made although one value
    // is filled.
    EXPECT_EQ(engine->declarations().size(), 16);
}
