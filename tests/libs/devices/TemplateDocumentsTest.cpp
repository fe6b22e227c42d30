/*
 * Runs the template printing of CPrinter against a recording engine and checks the recorded calls
 * as plain text. The fixture moves the engine into frmObjects and hands that form to the printer,
 * so declarations and job steps land in engine->calls, while jobCalls() gives the job steps
 * without the declarations. The helpers at the top read values, type codes and names back out of
 * those strings. Tests fill content objects, clear engine->calls before the action and then
 * compare. A print run declares its variable list first and declares again inside the job, so many
 * expected lists start with sample values.
 */
#include <CApplication.h>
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
#include <frmObjects.h>

#include <PrintConstants.h>
#include <RecordingEngine.h>
#include <ScriptedDialogs.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>

using namespace VyxOposDllExt;
using print::Constants::PageFull;

namespace {

// Caption that both tests scripting a message box expect on it.
const QString Title = QStringLiteral("Vyx Group® OPOS Library Ext");

// The values a name was declared with, in order ("declareField(ZeilenDef, 1, 0x10000000)" ...).
QStringList valuesOf(const QStringList &calls, const QString &operation, const QString &name)
{
    // Stays empty when the name was never declared with this operation, so a comparison with a
    // one-element list also proves that the declaration took place exactly once.
    QStringList values;
    // The comma and blank belong to the prefix, so a search for one name cannot hit a longer name
    // that merely begins with it.
    const QString prefix = operation + QLatin1Char('(') + name + QStringLiteral(", ");
    for (const QString &call : calls) {
        // The value is cut out by length, not by searching for a comma. The tail, a comma, a
        // blank, ten characters of type code and the bracket, is 13 characters long whatever the
        // code is. An amount such as "12,5" therefore survives whole, and so does a text with line
        // breaks.
        if (call.startsWith(prefix))
            values << call.mid(prefix.size(), call.size() - prefix.size() - QStringLiteral(", 0x10000000)").size());
    }
    return values;
}

// Fields and variables are separate operations on the engine; a name declared as a variable yields
// an empty list here.
QStringList fields(const QStringList &calls, const char *name)
{
    return valuesOf(calls, QStringLiteral("declareField"), QString::fromLatin1(name));
}

QStringList variables(const QStringList &calls, const char *name)
{
    return valuesOf(calls, QStringLiteral("declareVariable"), QString::fromLatin1(name));
}

// The type code a name was last declared with.
QString typeOf(const QStringList &calls, const QString &name)
{
    // A later declaration overwrites an earlier one, and a name that was never declared gives an
    // empty string, which no expected code equals.
    QString type;
    for (const QString &call : calls) {
        // Both kinds of declaration are accepted, so callers need not know which one a name uses.
        // The last 11 characters are the code and the closing bracket, for example "0x08000000)",
        // and left(10) drops the bracket.
        if (call.startsWith(QStringLiteral("declareField(") + name + QStringLiteral(", "))
            || call.startsWith(QStringLiteral("declareVariable(") + name + QStringLiteral(", ")))
            type = call.right(11).left(10);
    }
    return type;
}

bool declared(const QStringList &calls, const QString &name)
{
    // The opening bracket pins the start of the name: asking for "RSVK_BelegNr" does not match a
    // dotted name that ends in it. The operation in front of the bracket is left open, so fields
    // and variables both count.
    for (const QString &call : calls) {
        if (call.contains(QLatin1Char('(') + name + QStringLiteral(", ")))
            return true;
    }
    return false;
}

// The library on a recording engine, its seven templates present, the receipt printer a
// Windows printer queue.
class TemplateDocumentsTest : public vyxtest::TempFolderTest
{
protected:
    TemplateDocumentsTest()
    {
        auto recording = std::make_unique<vyxtest::RecordingEngine>();
        // The raw pointer has to be taken before the move, since the unique_ptr is empty
        // afterwards. The engine now belongs to the form, so this pointer is good for as long as
        // the form lives.
        engine = recording.get();
        form = std::make_unique<frmObjects>(std::move(recording));
        printer = app.Printer();
        printer->setObjectsForm(form.get());
        // Queue name and printer type go together: the name reappears as the last argument of
        // setTemplatePrinter in the expected job calls.
        printer->setWinPrinter(QStringLiteral("Bondrucker"));
        printer->setPrinterType(QStringLiteral("Installierter Windows Drucker"));
        // Each of the seven setters gets a path whose file has just been written by file(), so a
        // test that wants a missing template must set another path itself.
        printer->setTemplateFilename_Kassenbon(file("KassenbonTSE_WinPrinter.lst"));
        printer->setTemplateFilename_KassenAbschluss(file("KassenAbschluss_WinPrinter.lst"));
        printer->setTemplateFilename_Gutschein(file("Gutschein_WinPrinter.crd"));
        printer->setTemplateFilename_StartBeleg(file("StartBeleg_AT.crd"));
        printer->setTemplateFilename_MonatsBeleg(file("MonatsBeleg_AT.crd"));
        printer->setTemplateFilename_JahresBeleg(file("JahresBeleg_AT.crd"));
        printer->setTemplateFilename_EndBeleg(file("EndBeleg_AT.crd"));
    }
    // The form is taken away from the printer here because the members are destroyed after this
    // body, the form among them, while the application outlives the form. The printer must not be
    // left pointing at a destroyed form.
    ~TemplateDocumentsTest() override { printer->setObjectsForm(nullptr); }

    QString file(const char *name)
    {
        const QString relative = QStringLiteral("Formulare/") + QString::fromLatin1(name);
        // The content is a mere placeholder. What counts for these tests is that a file exists at
        // the path, as the recording engine stands in for real template processing.
        env.writeFile(relative, "{}");
        return env.path(relative);
    }

    // A receipt of two article lines and two VAT totals.
    void fillReceipt()
    {
        // Amounts are raw Currency values with four decimal places: 125000 is 12.50 and 45000 is
        // 4.50. The tests rely on these figures, for instance when they expect "12,5" for the
        // gross total.
        const auto bon = printer->Kassenbon();
        bon->setFirma1(QStringLiteral("Feinkost Sonnenschein"));
        bon->setTitle(QStringLiteral("Kassenbeleg"));
        bon->setKD_Nummer(4711);
        bon->setGesamtBrutto(Currency::fromRaw(125000));
        bon->setZahlArt(QStringLiteral("BAR"));
        bon->setTSE_SignaturCount(622);
        const auto kaese = bon->ArtikelAdd(QStringLiteral("1"));
        kaese->setArtikelname(QStringLiteral("Bergkäse"));
        kaese->setAnzahl(2);
        kaese->setSteuerSatz(7);
        kaese->setEinzelPreis(Currency::fromRaw(42056));
        kaese->setEinzelPreisBrutto(Currency::fromRaw(45000));
        kaese->setGesamtPreis(Currency::fromRaw(84112));
        // The second line differs from the first in quantity and tax rate, so a test can tell
        // which of the two a declared value came from. Its quantity of 0.5 is later expected as
        // "0,5".
        const auto wein = bon->ArtikelAdd(QStringLiteral("2"));
        wein->setArtikelname(QStringLiteral("Rotwein"));
        wein->setAnzahl(0.5);
        wein->setSteuerSatz(19);
        // Adds the totals in the order 7, then 19, which is the order the printed VAT lines are
        // checked against. The raw amounts come to 70000 and 190000, that is 7.00 and 19.00.
        for (const auto &[rate, text] : {std::pair{7, "7,0% auf"}, std::pair{19, "19,0% auf"}}) {
            const auto steuer = bon->SteuerSatzAdd(QString::number(rate));
            steuer->setSteuerText(QString::fromUtf8(text));
            steuer->setGesamtBrutto(Currency::fromRaw(rate * 10000));
        }
    }

    // Must be declared before the reference below it: members are initialised in declaration
    // order, and the reference is bound by dereferencing this pointer.
    std::shared_ptr<CApplication> appPtr = std::make_shared<CApplication>();
    CApplication &app = *appPtr;
    // Not owned; the form holds the engine.
    vyxtest::RecordingEngine *engine = nullptr;
    std::unique_ptr<frmObjects> form;
    std::shared_ptr<CPrinter> printer;
    vyxtest::ScriptedDialogs messages;
};

} // namespace

TEST_F(TemplateDocumentsTest, TheFrameTellsEveryOutcomeTruthfully)
{
    const QString path = printer->TemplateFilename_Kassenbon();
    // Built from the path in use, because the temporary folder is part of what the engine records.
    const QString start = QStringLiteral("startJob(2, %1, 256)").arg(path);
    const QString printerCall = QStringLiteral("setTemplatePrinter(2, %1, Bondrucker)").arg(path);
    // The text after the blank line is the engine's own error, set on the engine further down. The
    // case that fails outside the engine expects the first sentence without it.
    const QString notPrinted = QStringLiteral("Das System konnte den Kassenbeleg nicht drucken.\r\n\r\nDrucker klemmt");
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        // Return values by operation name, consumed call by call. {0, -3} for printLine lets the
        // first line through and refuses the second; calls beyond the scripted ones succeed, as
        // the full-page case shows with three results for a receipt of six lines.
        QHash<QString, QList<int>> script;
        // What the engine answers to getJobOption(13). With 1 the run ends at endJob; with 2 it
        // goes on to showPreview and deletePreview.
        int destination;
        bool result;
        QString message; // empty: none
        // An empty list here or below means that this end of the sequence is not checked in the
        // case, not that there are no calls.
        QStringList firstCalls; // the first job calls
        QStringList lastCalls;  // the last job calls
    };
    // The failing cases fix the clean-up: a refused start, page or line, and an error raised
    // between the lines, all end with abortJob() and then endJob(0). A refused endJob is not
    // followed by an abort, and it brings no second message.
    const Case cases[] = {
        {"template missing: no engine call at all",
         [this] {
             printer->setTemplateFilename_Kassenbon(env.path(QStringLiteral("Formulare/Fehlt.lst")));
         },
         {}, 1, false, QStringLiteral("Formulare/Fehlt.lst' nicht finden."), {}, {}},
        {"variables refused: a receipt without lines",
         [this] {
             // The remaining line moves up to position 1 after the first removal, so the same call
             // twice empties the receipt.
             printer->Kassenbon()->Remove(1);
             printer->Kassenbon()->Remove(1);
         },
         {}, 1, false, QStringLiteral("Das System konnte die benötigten Variablen für den Kassenbeleg nicht erstellen."),
         {}, {}},
        {"start refused", {}, {{QStringLiteral("startJob"), {-4}}}, 1, false, notPrinted,
         {printerCall, start, "abortJob()", "endJob(0)"}, {}},
        {"page refused", {}, {{QStringLiteral("printPage"), {-3}}}, 1, false, notPrinted,
         {printerCall, start, "getJobOption(13)", "printPage()"}, {"abortJob()", "endJob(0)"}},
        {"line refused", {}, {{QStringLiteral("printLine"), {0, -3}}}, 1, false, notPrinted,
         {printerCall, start, "getJobOption(13)", "printPage()", "printLine()", "printLine()", "abortJob()", "endJob(0)"},
         {}},
        {"end refused: the engine has told it", {}, {{QStringLiteral("endJob"), {-4}}}, 1, false, QString(), {},
         {"printLine()", "endJob(0)"}},
        {"an error in the document's own part",
         [this] {
             // Line 2 is first read by the print run; its price overflows the currency range.
             printer->Kassenbon()->ArtikelItem(2)->setOriginalPreis(Currency::fromRaw(9000000000000000000LL));
             // The raw price still fits a signed 64-bit integer, whose limit is about 9.22e18. A
             // tax of 100 percent on top would double it to 1.8e19, which does not fit.
             printer->Kassenbon()->ArtikelItem(2)->setSteuerSatz(100);
         },
         {}, 1, false, QStringLiteral("Das System konnte den Kassenbeleg nicht drucken."), {}, {"abortJob()", "endJob(0)"}},
        {"printed, a full page broken once", {}, {{QStringLiteral("printLine"), {0, PageFull, 0}}}, 1, true, QString(),
         {printerCall, start, "getJobOption(13)", "printPage()", "printLine()", "printLine()", "printPage()", "printLine()"},
         {"printLine()", "endJob(0)"}},
        {"option 13 = 2: the preview, its files deleted", {}, {}, 2, true, QString(), {},
         {"endJob(0)", QStringLiteral("showPreview(%1, , frmObjects)").arg(path), QStringLiteral("deletePreview(%1, )").arg(path)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Receipt and template path are rebuilt for every case, since earlier cases remove article
        // lines, set an extreme price or point to a missing template.
        printer->ClearBon();
        printer->setTemplateFilename_Kassenbon(path);
        fillReceipt();
        // Runs after the receipt is filled, because the arrangements work on its article lines,
        // and before the calls are cleared, so nothing it triggers is counted.
        if (c.arrange)
            c.arrange();
        engine->calls.clear();
        // Script, destination and error are replaced as a whole, so results left over from the
        // previous case cannot leak into this one.
        engine->results = c.script;
        engine->destination = c.destination;
        engine->error = QStringLiteral("Drucker klemmt");
        if (!c.message.isEmpty())
            messages.expectMessage(Title, c.message, platform::ui::vbOK);
        EXPECT_EQ(printer->PrintKassenBonWinPrinter(), c.result);
        // Zero pending means that the scripted message was really shown, not just that the call
        // returned false.
        EXPECT_EQ(messages.pending(), 0u);
        const QStringList calls = engine->jobCalls();
        // The comparisons below pass trivially for empty lists, so the absence of calls needs a
        // check of its own. Here it covers all engine calls, declarations included.
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("template missing"))) {
            EXPECT_TRUE(engine->calls.isEmpty());
        }
        // Only job calls are ruled out here: the variable list declares part of its names before
        // it finds that there is no article line.
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("variables refused"))) {
            EXPECT_TRUE(calls.isEmpty());
        }
        EXPECT_EQ(calls.mid(0, c.firstCalls.size()), c.firstCalls);
        // The slice takes as many calls from the end as the case names; with an empty list it is
        // empty too and matches.
        EXPECT_EQ(calls.mid(calls.size() - c.lastCalls.size()), c.lastCalls);
    }
}

TEST_F(TemplateDocumentsTest, DispatchersChooseTheTemplateForTheWindowsPrinterAndTheDirectTextOtherwise)
{
    // The type is written in lower case here but with capitals in the constructor, so the choice
    // of the template path must not depend on case.
    env.writeFile(QStringLiteral("OposConfig.ini"), "[BonDrucker]\r\nType=installierter windows drucker\r\n");
    app.setConfigFileName(env.path(QStringLiteral("OposConfig.ini")));
    app.LoadConfig();
    fillReceipt();
    EXPECT_TRUE(printer->PrintKassenBon());
    EXPECT_TRUE(printer->PrintKassenAbschluss());
    EXPECT_TRUE(printer->PrintGutschein());
    // One started job per document shows that all three went through the engine.
    EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("startJob")).size(), 3);

    // Any other type prints its text to the port, past the engine.
    const QString port = env.path(QStringLiteral("bon.txt"));
    // The port is an ordinary file in the test folder, so the direct text can be measured
    // afterwards.
    env.writeFile(QStringLiteral("OposConfig.ini"), "[BonDrucker]\r\nType=Epson TM-T88\r\nPort=" + port.toUtf8() + "\r\n");
    app.LoadConfig();
    engine->calls.clear();
    for (const auto &print : {std::function<bool()>([&] { return printer->PrintKassenBon(); }),
                              std::function<bool()>([&] { return printer->PrintKassenAbschluss(); }),
                              std::function<bool()>([&] { return printer->PrintGutschein(); })}) {
        // Without removing the file, the output of the previous document would satisfy the size
        // check for the next one.
        QFile::remove(port);
        EXPECT_TRUE(print());
        EXPECT_GT(QFileInfo(port).size(), 0);
    }
    EXPECT_TRUE(engine->calls.isEmpty());
}

TEST_F(TemplateDocumentsTest, ReceiptVariablesFollowTheModes)
{
    fillReceipt();
    // A default picture lets the RKSV case succeed, as the receipt itself has none. Its pixels do
    // not matter.
    app.setRSVK_DefaultQRCodePicture(QImage(8, 8, QImage::Format_RGB32));
    struct Case
    {
        bool tse;
        bool rksv;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(QStringLiteral("TSE %1, RKSV %2").arg(c.tse).arg(c.rksv).toStdString());
        app.setTSE_Active(c.tse);
        app.setRSVK_Active(c.rksv);
        engine->calls.clear();
        ASSERT_TRUE(printer->DefineVarList_Kassenbon());
        const QStringList calls = engine->calls;
        EXPECT_EQ(calls.mid(0, 2), (QStringList{"clearVariables()", "clearFields()"}));
        // This is the order of the sample declarations, with the closing kinds ahead of articles
        // and VAT. The print run uses a different order, 0, 1, 2, 3 and then 4 with TSE.
        const QStringList kinds = c.tse ? QStringList{"0", "3", "4", "1", "2"} : QStringList{"0", "3", "1", "2"};
        EXPECT_EQ(fields(calls, "ZeilenDef"), kinds);
        EXPECT_EQ(declared(calls, QStringLiteral("TSE.Signatur")), c.tse);
        for (const char *name : {"Firmendaten.RSVK_KassenID", "RSVK_BelegNr", "RSVK_QRCodePicture"})
            EXPECT_EQ(declared(calls, QString::fromLatin1(name)), c.rksv) << name;
        EXPECT_EQ(fields(calls, "Artikeldaten.Bezeichnung"), QStringList{"Bergkäse"}) << "the first line alone";
        EXPECT_EQ(fields(calls, "Artikeldaten.Steuersatz"), QStringList{"7,0%"});
        EXPECT_EQ(fields(calls, "Artikeldaten.Rabatt"), QStringList{"0,0%"});
        EXPECT_EQ(fields(calls, "Schlusstext"), QStringList{" "}) << "both closing texts empty";
        EXPECT_EQ(fields(calls, "Steuerdaten.Steuersatz"), QStringList{"19,0% auf"}) << "a fixed sample";
        EXPECT_EQ(variables(calls, "Kundendaten.KundenNr"), QStringList{"4711"});
        EXPECT_EQ(typeOf(calls, QStringLiteral("Kundendaten.KundenNr")), QStringLiteral("0x10000000"));
        EXPECT_EQ(typeOf(calls, QStringLiteral("Artikeldaten.Menge")), QStringLiteral("0x10000000"));
        // The amount carries another type code than the customer number and the quantity, which
        // share one.
        EXPECT_EQ(typeOf(calls, QStringLiteral("Brutto")), QStringLiteral("0x08000000"));
        // Raw 125000 is 12.5000; trailing zeros are dropped and the decimal sign is a comma.
        EXPECT_EQ(fields(calls, "Brutto"), QStringList{"12,5"});
    }

    // Without a picture anywhere the RKSV receipt has no handle to give: false, silently.
    app.setRSVK_DefaultQRCodePicture(QImage());
    // RKSV is still switched on from the last round of the loop, which is what makes the picture
    // necessary here.
    EXPECT_FALSE(printer->DefineVarList_Kassenbon());

    // Without article lines: false, with the variables and the fields before line 1 declared.
    app.setRSVK_Active(false);
    app.setTSE_Active(true);
    printer->Kassenbon()->Remove(1);
    printer->Kassenbon()->Remove(1);
    engine->calls.clear();
    EXPECT_FALSE(printer->DefineVarList_Kassenbon());
    // Kinds 0, 3 and 4 are declared before the first article is read, so they are present although
    // the call fails; 1 and 2 are not.
    EXPECT_EQ(fields(engine->calls, "ZeilenDef"), (QStringList{"0", "3", "4"}));
    EXPECT_TRUE(declared(engine->calls, QStringLiteral("Station")));
}

// The receipt's lines through the template show quantity, unit and unit price as the direct
// receipt does: a unit price beside a quantity other than 1 (a one-piece line whose net total
// rounds above its net unit price has none), a weighed line its weight with the unit and its
// price per kg.
TEST_F(TemplateDocumentsTest, TheReceiptPrintsItsLinesWithTheirDescriptions)
{
    struct Case
    {
        const char *name;
        bool einzelPreis;
        // Lets the first additional text into the description. The serial number has no such
        // switch in these cases.
        bool zusatz1;
        double anzahl;
        qint64 einzel; // gross, cents
        qint64 gesamt;
        const char *zusatz1Text;
        const char *serial;
        const char *expected;
    };
    // The unit price hangs on the quantity, not on the sum: one piece at 4.50 with a total of 4.51
    // shows none, while a return of -1 does. Texts of blanks alone add no line.
    const Case cases[] = {
        {"name alone", false, false, 3, 450, 1350, "", "", "Käse"},
        {"one unit: no unit price", true, false, 1, 450, 451, "", "", "Käse"},
        {"three units", true, false, 3, 450, 1350, "", "", "Käse\r\nEinzelpreis 4,50"},
        {"a return of one", true, false, -1, 450, -450, "", "", "Käse\r\nEinzelpreis 4,50"},
        {"blank additional text", true, true, 1, 450, 450, "   ", "", "Käse"},
        {"additional text with its flag off", true, false, 1, 450, 450, "Bio", "", "Käse"},
        {"additional text, trimmed", false, true, 1, 450, 450, " Bio ", "", "Käse\r\nBio"},
        {"serial number whatever the flags", false, false, 1, 450, 450, "", " SN-77 ", "Käse\r\nSerien-Nr. SN-77"},
        {"blank serial number", false, false, 1, 450, 450, "", "  ", "Käse"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printer->ClearBon();
        printer->setPrintEinzelPreis(c.einzelPreis);
        printer->setPrintZusatz1(c.zusatz1);
        const auto a = printer->Kassenbon()->ArtikelAdd(QStringLiteral("1"));
        a->setArtikelname(QStringLiteral("Käse"));
        a->setAnzahl(c.anzahl);
        // Cents times 100 give the raw value, and 100/107 takes off 7 percent tax. Multiplying
        // first keeps the precision of the integer division: 450 becomes 4500000 / 107 = 42056.
        // The total of 451 becomes 42149, slightly above the unit price, which is the rounding
        // case described above.
        a->setEinzelPreis(Currency::fromRaw(c.einzel * 100 * 100 / 107));
        a->setEinzelPreisBrutto(Currency::fromRaw(c.einzel * 100));
        a->setGesamtPreis(Currency::fromRaw(c.gesamt * 100 * 100 / 107));
        a->setGesamtPreisBrutto(Currency::fromRaw(c.gesamt * 100));
        a->setZusatz1(QString::fromUtf8(c.zusatz1Text));
        a->setSerienNummer(QString::fromUtf8(c.serial));
        engine->calls.clear();
        ASSERT_TRUE(printer->PrintKassenBonWinPrinter());
        // Declared once by the variable list (the name alone), then by the print run.
        EXPECT_EQ(fields(engine->calls, "Artikeldaten.Bezeichnung"),
                  (QStringList{"Käse", QString::fromUtf8(c.expected)}));
        EXPECT_EQ(fields(engine->calls, "Artikeldaten.Zusatz1").last(), QString::fromUtf8(c.zusatz1Text))
            << "the field itself carries the text untrimmed";
    }

    // A weighed line, and its cancellation.
    for (const double gewicht : {0.355, -0.355}) {
        SCOPED_TRACE(gewicht);
        printer->ClearBon();
        // The switch is off on purpose: a weighed line shows its price per kg regardless of it.
        printer->setPrintEinzelPreis(false);
        const auto kaese = printer->Kassenbon()->ArtikelAdd(QStringLiteral("1"));
        kaese->setArtikelname(QStringLiteral("Bergkäse"));
        kaese->setAnzahl(gewicht);
        kaese->setEinheit(QStringLiteral("kg"));
        kaese->setEinzelPreisBrutto(Currency::fromRaw(249000));
        // 0.355 kg at 24.90 makes 8.8395, rounded to 8.84 or raw 88400. The cancellation turns
        // quantity and total negative but leaves the unit price positive, so both rounds expect
        // the same description.
        kaese->setGesamtPreisBrutto(Currency::fromRaw(gewicht > 0 ? 88400 : -88400));
        engine->calls.clear();
        ASSERT_TRUE(printer->PrintKassenBonWinPrinter());
        // The sample from the variable list comes first, so last() picks the value from the print
        // run.
        EXPECT_EQ(fields(engine->calls, "Artikeldaten.Menge").last(),
                  gewicht > 0 ? QStringLiteral("0,355 kg") : QStringLiteral("-0,355 kg"));
        EXPECT_EQ(fields(engine->calls, "Artikeldaten.Bezeichnung").last(), QStringLiteral("Bergkäse\r\nEinzelpreis 24,90 €/kg"));
    }

    // All parts in their order.
    printer->ClearBon();
    printer->setPrintEinzelPreis(true);
    printer->setPrintZusatz1(true);
    printer->setPrintZusatz2(true);
    printer->setPrintZusatz3(true);
    const auto a = printer->Kassenbon()->ArtikelAdd(QStringLiteral("1"));
    a->setArtikelname(QStringLiteral("Käse"));
    a->setAnzahl(2);
    a->setEinzelPreis(Currency::fromRaw(10000));
    // Net and gross differ, 1.00 and 1.19, so the expected "Einzelpreis 1,19" proves that the
    // gross price is shown.
    a->setEinzelPreisBrutto(Currency::fromRaw(11900));
    a->setGesamtPreis(Currency::fromRaw(20000));
    a->setGesamtPreisBrutto(Currency::fromRaw(23800));
    a->setZusatz1(QStringLiteral("A"));
    a->setZusatz2(QStringLiteral("B"));
    a->setZusatz3(QStringLiteral("C"));
    a->setSerienNummer(QStringLiteral("S"));
    engine->calls.clear();
    ASSERT_TRUE(printer->PrintKassenBonWinPrinter());
    EXPECT_EQ(fields(engine->calls, "Artikeldaten.Bezeichnung").last(),
              QStringLiteral("Käse\r\nEinzelpreis 1,19\r\nA\r\nB\r\nC\r\nSerien-Nr. S"));
}

TEST_F(TemplateDocumentsTest, TheReceiptLinesComeInTheirOrderAndModes)
{
    // Filled once for both rounds and the print after them, so the test also relies on printing
    // leaving the receipt's lines in place.
    fillReceipt();
    for (bool tse : {false, true}) {
        SCOPED_TRACE(tse ? "TSE" : "without TSE");
        app.setTSE_Active(tse);
        engine->calls.clear();
        ASSERT_TRUE(printer->PrintKassenBonWinPrinter());
        QStringList printed = fields(engine->calls, "ZeilenDef");
        // Skips as many entries as the variable list declares: kinds 0, 3, 1, 2 and, with TSE, 4
        // as well.
        printed = printed.mid(tse ? 5 : 4); // the variable list's samples first
        const QStringList kinds =
            tse ? QStringList{"0", "1", "1", "2", "2", "3", "4"} : QStringList{"0", "1", "1", "2", "2", "3"};
        EXPECT_EQ(printed, kinds);
        // Ties declarations to output: each kind declared in the job is followed by one printLine,
        // with nothing declared and then left unprinted.
        EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("printLine")).size(), printed.size());
        // The first entry is the fixed sample of the variable list, hence mid(1).
        EXPECT_EQ(fields(engine->calls, "Steuerdaten.Steuersatz").mid(1), (QStringList{"7,0% auf", "19,0% auf"}));
        EXPECT_EQ(fields(engine->calls, "Schlusstext").last(), QStringLiteral("\r\n")) << "empty closing texts";
        EXPECT_EQ(fields(engine->calls, "Artikeldaten.Menge").last(), QStringLiteral("0,5"));
    }
    printer->Kassenbon()->setInfoText(QStringLiteral("Storno: falscher Artikel"));
    engine->calls.clear();
    ASSERT_TRUE(printer->PrintKassenBonWinPrinter());
    EXPECT_EQ(fields(engine->calls, "Infotext").last(), QStringLiteral("Storno: falscher Artikel"));
}

TEST_F(TemplateDocumentsTest, TheClosingPrintsElevenLinesThenItsVatTotals)
{
    const auto k = printer->KassenAbschluss();
    k->setTitle(QStringLiteral("Z-BON"));
    k->setKarteBrutto(Currency::fromRaw(1190000));
    k->setKarteNetto(Currency::fromRaw(1000000));
    // Cash gross is set below cash net, 10.00 against 11.00, so the tax comes out as -1. The card
    // pair gives 119.00 - 100.00 = 19. Together they show that the tax is the plain difference,
    // sign included.
    k->setBARBrutto(Currency::fromRaw(100000));
    k->setBARNetto(Currency::fromRaw(110000));
    k->setDifferenz(Currency::fromRaw(-15000));
    k->setKundenAnzahl(3);
    for (const char *label : {"KARTE 7%", "BAR 19%", "BAR 7%"}) {
        const auto steuer = k->SteuerSatzAdd(QString::fromLatin1(label));
        steuer->setSteuerText(QString::fromLatin1(label));
    }
    ASSERT_TRUE(printer->PrintKassenAbschlussWinPrinter());
    const QStringList calls = engine->calls;
    QStringList expected{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}; // the designer's list
    // In the job, kind 12 is declared once per VAT total, three times here. With the eleven fixed
    // lines that makes the 14 printLine calls checked below.
    expected << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "12", "12"};
    EXPECT_EQ(fields(calls, "ZeilenDef"), expected);
    EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("printLine")).size(), 14);
    // The leading "0" is the sample from the variable list, the second value belongs to the job.
    EXPECT_EQ(fields(calls, "Daten.KarteSteuer"), (QStringList{"0", "19"}));
    EXPECT_EQ(fields(calls, "Daten.BARSteuer"), (QStringList{"0", "-1"}));
    EXPECT_EQ(fields(calls, "Daten.Differenz").last(), QStringLiteral("-1,5"));
    EXPECT_EQ(fields(calls, "Daten.KundenAnzahl"), (QStringList{"0", "3"}));
    EXPECT_EQ(typeOf(calls, QStringLiteral("Daten.KundenAnzahl")), QStringLiteral("0x10000000"));
    EXPECT_EQ(fields(calls, "SteuerDaten.Vorgang"), (QStringList{"Vorgang", "KARTE 7%", "BAR 19%", "BAR 7%"}));
    // Unlike the sample fields, the title is declared with its real text both times.
    EXPECT_EQ(variables(calls, "BelegTitel"), (QStringList{"Z-BON", "Z-BON"}));

    // Nothing filled: the eleven lines all the same, no VAT line.
    printer->ClearKassenabschluss();
    engine->calls.clear();
    ASSERT_TRUE(printer->PrintKassenAbschlussWinPrinter());
    EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("printLine")).size(), 11);
}

TEST_F(TemplateDocumentsTest, TheVoucherCarriesItsNumberTwiceAndItsDate)
{
    struct Case
    {
        const char *datum;
        const char *expected;
    };
    // A valid date is brought to two-digit day and month and loses its time, with or without the
    // dash. Text that does not parse as a whole passes unchanged, such as 31.02.2027, which is no
    // calendar day, or a date followed by a word.
    const Case cases[] = {
        {"05.03.2027", "05.03.2027"},
        {"5.3.2027", "05.03.2027"},
        {"05.03.2027 14:05:09", "05.03.2027"},
        {"5.3.2027 - 14:05:09", "05.03.2027"},
        {"05.03.2027 - 14:05", "05.03.2027"},
        {"", ""},
        {"31.02.2027", "31.02.2027"},
        {"März 2027", "März 2027"},
        {"05.03.2027 Mittag", "05.03.2027 Mittag"},
    };
    const auto g = printer->Gutschein();
    g->setGutscheinNr(QStringLiteral("WGS1024"));
    g->setBetrag(Currency::fromRaw(125000));
    for (const Case &c : cases) {
        // fromUtf8 is needed for "März 2027"; read as Latin-1, the umlaut would become two
        // characters.
        g->setDatum(QString::fromUtf8(c.datum));
        engine->calls.clear();
        // Calling the variable list alone, without a job, is why one value is expected here and
        // two after the print.
        ASSERT_TRUE(printer->DefineVarList_Gutschein());
        EXPECT_EQ(variables(engine->calls, "Datum"), QStringList{QString::fromUtf8(c.expected)}) << c.datum;
    }
    engine->calls.clear();
    ASSERT_TRUE(printer->PrintGutscheinWinPrinter());
    const QStringList calls = engine->calls;
    EXPECT_EQ(variables(calls, "Nummer"), (QStringList{"WGS1024", "WGS1024"}));
    EXPECT_TRUE(calls.contains(QStringLiteral("declareVariable(Barcode_EAN128, WGS1024, 0x4000000c)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("declareVariable(Betrag, 12,5, 0x08000000)")));
    // A voucher is a single page without lines, so one printPage is the whole output.
    EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("printPage")).size(), 1);
    EXPECT_EQ(calls.filter(QStringLiteral("declareVariable")).size(), 46) << "23 variables, twice";
}

TEST_F(TemplateDocumentsTest, SpecialReceiptsDeclareTheirListsAndNeedTheirPicture)
{
    struct Case
    {
        const char *name;
        std::function<bool()> defineVarList;
        std::function<bool()> print;
        // Puts the picture on the receipt of this case. Each case has its own receipt object, so a
        // picture set in one round does not help the next.
        std::function<void(const QImage &)> setPicture;
        QStringList after; // the variables after the head, in order
        const char *word;
    };
    // The position of QRCodePicture inside each list matters, since the failure check below counts
    // the variables in front of it.
    const Case cases[] = {
        {"start", [&] { return printer->DefineVarList_StartBeleg(); }, [&] { return printer->PrintStartBeleg(); },
         [&](const QImage &p) { printer->StartBeleg()->setQRCodePicture(p); },
         {"AESKey", "Betrag", "UTCDatum", "QRCodePicture", "AnbieterInfo", "SerialNumber", "CheckSumme"}, "Startbeleg"},
        {"month", [&] { return printer->DefineVarList_MonatsBeleg(); }, [&] { return printer->PrintMonatsBeleg(); },
         [&](const QImage &p) { printer->MonatsBeleg()->setQRCodePicture(p); },
         {"UmsatzZaehler", "Betrag", "UTCDatum", "QRCodePicture"}, "Monatsbeleg"},
        {"year", [&] { return printer->DefineVarList_JahresBeleg(); }, [&] { return printer->PrintJahresBeleg(); },
         [&](const QImage &p) { printer->JahresBeleg()->setQRCodePicture(p); },
         {"UmsatzZaehler", "Betrag", "UTCDatum", "QRCodePicture"}, "Jahresbeleg"},
        {"end", [&] { return printer->DefineVarList_EndBeleg(); }, [&] { return printer->PrintEndBeleg(); },
         [&](const QImage &p) { printer->EndBeleg()->setQRCodePicture(p); },
         {"AESKey", "Betrag", "Umsatz", "UTCDatum", "QRCodePicture", "AnbieterInfo", "SerialNumber", "CheckSumme"},
         "Endbeleg"},
    };
    const QStringList head{"Firmendaten.Firmenname1", "Firmendaten.Firmenname2", "Firmendaten.Strasse",
                           "Firmendaten.PLZ", "Firmendaten.Ort", "Firmendaten.Land", "BelegNr", "KassenID"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Never filled: the texts before the picture are declared, then the list fails.
        engine->calls.clear();
        EXPECT_FALSE(c.defineVarList());
        // For the start receipt this is 8 head variables plus index 3, so 11; for the end receipt,
        // with Umsatz in between, it is 12.
        const int beforePicture = int(head.size() + c.after.indexOf(QStringLiteral("QRCodePicture")));
        EXPECT_EQ(engine->calls.filter(QStringLiteral("declareVariable")).size(), beforePicture);
        messages.expectMessage(Title,
                               QStringLiteral("Das System konnte die benötigten Variablen für den %1 nicht erstellen.")
                                   .arg(QString::fromLatin1(c.word)),
                               platform::ui::vbOK);
        engine->calls.clear();
        EXPECT_FALSE(c.print());
        // The list fails before any job is opened, so there is nothing to abort or end.
        EXPECT_TRUE(engine->jobCalls().isEmpty());

        c.setPicture(QImage(8, 8, QImage::Format_RGB32));
        engine->calls.clear();
        ASSERT_TRUE(c.print());
        QStringList names;
        // Reduces a call to its name: "declareVariable(Barcode_EAN128, WGS1024, 0x4000000c)" gives
        // "Barcode_EAN128". Fields would be picked up as well, so the comparison below also proves
        // that none are declared beyond the list.
        for (const QString &call : engine->calls) {
            if (call.startsWith(QLatin1String("declare")))
                names << call.section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0);
        }
        const QStringList list = head + c.after;
        EXPECT_EQ(names, list + list) << "the list, then the same list once more in the job";
        EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("printPage")).size(), 1);
    }
}
