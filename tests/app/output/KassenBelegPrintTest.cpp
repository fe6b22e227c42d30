/*
 * Posts receipts to the database, sends them through PrintKassenBeleg and checks the route taken,
 * the content and whether tbBuchung.IsGedruckt was set. Tests that call recording() get an engine
 * that notes its calls, so they can check declared fields and job starts; the others print for
 * real into the file sink and read text or barcodes back. The printed mark links the prints of one
 * receipt, since it decides whether the next one is titled a copy. Settings live in globals and
 * partly in gOpos as well, so a test has to set them before it prints.
 */
#include "DepatDouble.h"
#include "KasseDouble.h"
#include "ModalDriver.h"
#include "PrintFixture.h"

#include "common/Globals.h"
#include "output/KassenBelegContent.h"
#include "output/KassenBelegPrint.h"
#include "output/frmWaitForm.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Engine.h>
#include <InstallationSecret.h>
#include <LoopbackHttpServer.h>
#include <PrintConstants.h>
#include <PrinterBackend.h>
#include <Recordset.h>

#include <QFile>
#include <QImage>

using namespace outputtest;
using namespace print::Constants;

namespace {

const QString QuittungTSE = QStringLiteral("QuittungTSE.lst");

class KassenBelegPrintTest : public PrintTest
{
protected:
    bool gedruckt(const std::shared_ptr<ado::Recordset> &rs)
    {
        // The recordset supplies only the BuchungID. The mark itself is read from the table, so a
        // recordset loaded before the print cannot give an outdated answer.
        return value(QStringLiteral("SELECT IsGedruckt FROM tbBuchung WHERE BuchungID=?;"),
                     {rs->Fields(QStringLiteral("BuchungID")).Value()})
            .toBool();
    }

    // Austrian mode with its A4 form, Quittung_AT.lst as the Austrian start-up copies it, and
    // the unit's receipt data from depat.
    void austrianForm(const std::shared_ptr<DepatDouble> &depat)
    {
        // The fiscal mode is held twice, in the application's globals and in gOpos, and both have
        // to change together.
        gRKSVActive = true;
        gTSEActive = false;
        gOpos->setRSVK_Active(true);
        gOpos->setTSE_Active(false);
        // QFile::copy does not overwrite, so this helper works once per form folder. On failure
        // ASSERT_TRUE leaves only the helper, before gDEPAT is set.
        ASSERT_TRUE(
            QFile::copy(gAppPath + QStringLiteral("Quittung_AT.lst"), gFormularPath + QStringLiteral("Quittung_AT.lst")));
        gDEPAT = depat;
    }

    void printerType(const QString &type)
    {
        // Writing changes the configuration file alone; the LoadConfig after it is what makes
        // gOpos take up the new type.
        gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Type"), type, gOpos->ConfigFileName());
        gOpos->LoadConfig();
    }

    // The customer prompt, answered: the fields as shown, then the entries typed and saved (or
    // cancelled when entries is empty).
    void answerPrompt(QStringList *shown, const QStringList &entries)
    {
        // Has to be called before the print that opens the dialog. The entries are copied into the
        // handler but shown is kept as a pointer, so the list must live until the dialog has been
        // answered.
        vyxtest::whenModalOpens([shown, entries](QWidget *dialog) {
            const char *names[] = {"sevAnrede", "sevVorname", "sevName", "sevFirma", "sevStrasse", "sevPLZ", "sevOrt"};
            for (int i = 0; i < 7; ++i) {
                auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QString::fromLatin1(names[i]));
                *shown << field->text();
                // Entries are matched by position to the names above, so a list that is not empty
                // needs all seven, with "" for a field to be left blank.
                if (!entries.isEmpty())
                    field->setText(entries[i]);
            }
            vyxtest::click(dialog, entries.isEmpty() ? QStringLiteral("cmdCancel") : QStringLiteral("cmdOK"));
        });
    }

    QString declared(const vyxtest::RecordingEngine &engine, const char *name, bool field = false)
    {
        return Declared(engine, QString::fromLatin1(name), field);
    }
};

// A printer backend that refuses its first job and hands the others to the file sink.
class RefusingBackend final : public print::PrinterBackend
{
public:
    // Takes the place of the sink for as long as the object lives; the destructor puts the sink
    // back, so the sink has to outlive it.
    explicit RefusingBackend(print::FileSinkPrinterBackend &sink) : m_sink(sink) { print::SetPrinterBackend(this); }
    ~RefusingBackend() override { print::SetPrinterBackend(&m_sink); }
    QStringList printerNames() override { return m_sink.printerNames(); }
    QString defaultPrinter() override { return m_sink.defaultPrinter(); }
    bool print(const print::PageSource &pages, const print::PrintRequest &request, QString *error) override
    {
        // With refusals at 1 the first job is refused and the counter drops to 0; the next job
        // finds 0 and goes through. The sink never sees a refused job.
        if (refusals-- > 0) {
            *error = QStringLiteral("Papierstau");
            return false;
        }
        return m_sink.print(pages, request, error);
    }
    bool printRaw(const QString &printer, const QByteArray &data, QString *error) override
    {
        // Raw data is passed on without touching the counter, so only page jobs can be refused.
        return m_sink.printRaw(printer, data, error);
    }
    int refusals = 1;

private:
    print::FileSinkPrinterBackend &m_sink;
};

} // namespace

TEST_F(KassenBelegPrintTest, EachOutputKindAndWhenTheReceiptCountsAsPrinted)
{
    vyxtest::LoopbackHttpServer service({});
    // The kind picks the route: 0 none, 1 receipt printer, 2 form, 3 digital receipt, while 4
    // stands for a number without a route. The field result is expected twice, as the return value
    // and as the printed mark, so a failed output must leave the receipt unmarked.
    struct Case
    {
        const char *name;
        qint32 kind;
        const char *type;           // the receipt printer's type
        bool a4Default;             // "Formulardruck A4"
        QHash<QString, QList<int>> script;
        const char *message;        // nullptr: none
        bool digitalAccount;
        bool result;
        const char *job;            // the form job's template, nullptr: none
    };
    const char *winPrinter = "Installierter Windows Drucker";
    const Case cases[] = {
        {"no output", 0, winPrinter, false, {}, nullptr, false, false, nullptr},
        {"receipt printer", 1, winPrinter, false, {}, nullptr, false, true, nullptr},
        {"receipt printer not set up", 1, "Deaktiviert", false, {},
         "Diese Aktion steht momentan nicht zur Verfügung, da kein Drucker ausgewählt wurde.", false, false, nullptr},
        {"receipt printer failing", 1, "Kaputt", false, {}, "Das System konnte die Druckvorlage", false, false,
         nullptr},
        {"A4 default without receipt printer", 1, "Deaktiviert", true, {}, nullptr, false, true, "QuittungTSE.lst"},
        {"form", 2, "Deaktiviert", false, {}, nullptr, false, true, "QuittungTSE.lst"},
        {"form to the preview", 2, winPrinter, false, {{"getJobOption", {DestinationPreview}}}, nullptr, false, true,
         "QuittungTSE.lst"},
        {"form refused at the start", 2, winPrinter, false, {{"startJob", {NoPrinter}}},
         "Das System konnte den Druck nicht ausführen.\r\n\r\nKein Drucker", false, false, "QuittungTSE.lst"},
        {"form refused at the end", 2, winPrinter, false, {{"endJob", {NoPrinter}}}, nullptr, false, false,
         "QuittungTSE.lst"},
        {"digital receipt", 3, winPrinter, false, {}, nullptr, true, true, nullptr},
        {"digital receipt not set up", 3, winPrinter, false, {}, "Es sind noch keine Zugangsdaten", false, false, nullptr},
        {"an unknown kind", 4, winPrinter, false, {}, nullptr, false, false, nullptr},
    };
    // Form jobs end in this engine as recorded calls and add nothing to the sink, whereas the
    // receipt printer's route still does. That is how the two are told apart below.
    vyxtest::RecordingEngine &engine = recording();
    engine.error = QStringLiteral("Kein Drucker");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "Kaputt": a Windows printer whose receipt template is missing, so the device print fails.
        const bool broken = QLatin1String(c.type) == QLatin1String("Kaputt");
        printerType(broken ? QString::fromLatin1(winPrinter) : QString::fromLatin1(c.type));
        printer()->setTemplateFilename_Kassenbon(gFormularPath + (broken ? QStringLiteral("fehlt.lst")
                                                                         : QStringLiteral("KassenbonTSE_WinPrinter.lst")));
        gTSEDefaultBelegFormular = c.a4Default;
        // Login and password are stored in every case, so the missing URL alone makes the digital
        // receipt count as not set up.
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DR_SoapUrl=?, DR_LoginEMail=?, DR_LoginPWD=?;"),
                             {c.digitalAccount ? ado::Variant(service.url()) : ado::Variant::null(),
                              QStringLiteral("laden@example.de"), InstallationSecret::Protect(QStringLiteral("x"))});
        // Announced before the print, since the message comes up during it. The check of pending()
        // afterwards proves that it really appeared.
        if (c.message)
            dialogs.expectMessage(QString::fromUtf8(c.message), platform::ui::vbOK);
        // Calls and scripted results would otherwise carry over, and a refusal meant for one case
        // would hit the next.
        engine.calls.clear();
        engine.results = c.script;
        const qsizetype sinkJobs = sink->jobs().size();
        // A new receipt for each case: a mark left by an earlier success would hide a later
        // failure.
        const auto rs = posted(Beleg{});
        EXPECT_EQ(PrintKassenBeleg(*rs, c.kind), c.result);
        EXPECT_EQ(gedruckt(rs), c.result);
        EXPECT_EQ(dialogs.pending(), 0u);
        // A job refused at its start is still recorded as started, so both refused cases expect
        // the template here although nothing was printed.
        const QStringList starts = engine.jobCalls().filter(QStringLiteral("startJob"));
        EXPECT_EQ(starts, c.job ? QStringList{QStringLiteral("startJob(2, %1%2, 256)").arg(gFormularPath, c.job)}
                                : QStringList());
        EXPECT_EQ(engine.jobCalls().filter(QStringLiteral("chooseOutput")), QStringList()) << "no output dialog";
        // The preview has to open exactly when the script answers getJobOption, and in no other
        // case.
        EXPECT_EQ(engine.jobCalls().contains(QStringLiteral("showPreview(%1%2, , frmMDIMain)").arg(gFormularPath, QuittungTSE)),
                  c.script.contains(QStringLiteral("getJobOption")));
        // Kind 1 reaches the sink only without the A4 default; with it the same kind becomes a
        // form job, which is recorded and leaves the count as it was.
        EXPECT_EQ(sink->jobs().size() - sinkJobs, c.kind == 1 && !c.a4Default && c.result ? 1 : 0)
            << "the device route prints on the receipt printer";
    }
    // Of the two digital cases only the one with a URL may contact the service.
    EXPECT_EQ(service.requests().size(), 1u);
}

// Kind 1 on a printer model writes to a port that is a file exactly what the library's direct
// receipt writes for the same posted receipt, and the receipt then counts as printed.
TEST_F(KassenBelegPrintTest, TheRawRouteOnAPrinterModelWritesTheDirectReceiptToAFilePort)
{
    const QString port = receiptPrinterOnFile(QStringLiteral("Thermodrucker 58 mm (32 Zeichen)"), QStringLiteral("bon.prn"));
    gTSEDefaultBelegFormular = false;
    const auto rs = posted(Beleg{});
    // The reference is taken first. Once PrintKassenBeleg has marked the receipt, a further print
    // would be titled a copy and its bytes would differ.
    ASSERT_TRUE(FillOposObject_KassenBeleg(*rs));
    ASSERT_TRUE(printer()->PrintKassenBon());
    const QByteArray direct = takePortBytes(port);
    ASSERT_TRUE(direct.startsWith("\x1b@\x1bt\x10")) << "the model's initialisation";
    // The umlaut has to arrive as the single byte E4, not as the two bytes C3 A4 of UTF-8. The
    // escape ends before the "s" because that is no hexadecimal digit.
    ASSERT_TRUE(direct.contains("Bergk\xE4se")) << direct.constData();

    vyxtest::RecordingEngine &engine = recording();
    const qsizetype sinkJobs = sink->jobs().size();
    ASSERT_TRUE(PrintKassenBeleg(*rs, 1));
    EXPECT_EQ(takePortBytes(port), direct);
    EXPECT_TRUE(gedruckt(rs));
    EXPECT_EQ(sink->jobs().size(), sinkJobs) << "no job for an installed printer";
    EXPECT_TRUE(engine.jobCalls().isEmpty()) << "no form job";
}

TEST_F(KassenBelegPrintTest, TheCustomerIsAskedOnlyForAnAnonymousCashOrCardSale)
{
    vyxtest::RecordingEngine &engine = recording();
    // Except for the card sale, the rows depart from the anonymous cash sale in one respect each,
    // so a wrong prompt points to the condition that failed.
    struct Case
    {
        const char *name;
        bool ask;
        const char *zahlArt;
        qint32 kundenNr;
        const char *name_;
        const char *firma;
        bool prompt;
    };
    const Case cases[] = {
        {"anonymous cash sale", true, "BAR", 0, nullptr, "", true},
        {"the default customer in any case, by card", true, "Karte", 0, " standardKUNDE ", "", true},
        {"setting off", false, "BAR", 0, nullptr, "", false},
        {"a deposit", true, "EINLAGE", 0, nullptr, "", false},
        {"a customer number", true, "BAR", 1042, nullptr, "", false},
        {"a name", true, "BAR", 0, "Müller", "", false},
        {"a company", true, "KARTE", 0, nullptr, "Musterbau", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gAskKundenDaten = c.ask;
        Beleg b;
        b.zahlArt = QString::fromLatin1(c.zahlArt);
        b.kundenNr = c.kundenNr;
        if (c.name_)
            b.name = QString::fromUtf8(c.name_);
        const auto rs = posted(b);
        // The address is added after posting, so rs has to be queried again before the print can
        // see it.
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Anrede='Frau', Firma=?, Strasse='Alt 1', PLZ='1', "
                                            "Ort='Altort' WHERE BuchungID=?;"),
                             {QString::fromLatin1(c.firma), rs->Fields(QStringLiteral("BuchungID")).Value()});
        rs->Requery();
        QStringList shown;
        // The blanks around the entries are deliberate: the row and the form are expected to hold
        // the trimmed values, " 12345 " becoming "12345".
        if (c.prompt)
            answerPrompt(&shown, {" Herr ", " Max ", " Mustermann ", "", " Hauptstr. 1 ", " 12345 ", " Musterort "});
        engine.calls.clear();
        EXPECT_TRUE(PrintKassenBeleg(*rs, 2));
        if (!c.prompt)
            continue;
        // In the order of the dialog's fields. The stored " standardKUNDE " must not turn up as a
        // name, because it counts as no customer at all.
        EXPECT_EQ(shown, (QStringList{"Frau", "", "", "", "Alt 1", "1", "Altort"}))
            << "the row's address, the name always empty";
        rs->Requery();
        // The first entry spells out std::pair so that the type of the list can be deduced; the
        // braces after it follow that type.
        for (const auto &[column, expected] : {std::pair{"Anrede", "Herr"}, {"Vorname", "Max"}, {"Name", "Mustermann"},
                                               {"Strasse", "Hauptstr. 1"}, {"PLZ", "12345"}, {"Ort", "Musterort"}})
            EXPECT_EQ(rs->Fields(QString::fromLatin1(column)).Value().toString(), QString::fromUtf8(expected)) << column;
        // The form gets first name and name joined in one variable, although the row keeps them in
        // separate columns.
        EXPECT_EQ(declared(engine, "Kundendaten.Name"), QStringLiteral("Max Mustermann"));
        EXPECT_EQ(declared(engine, "Kundendaten.Strasse"), QStringLiteral("Hauptstr. 1"));
        EXPECT_EQ(declared(engine, "Kundendaten.Anrede"), QStringLiteral("Herr"));
    }

    // Cancelled: nothing printed, the row as it was and not marked.
    gAskKundenDaten = true;
    const auto rs = posted(Beleg{});
    QStringList shown;
    answerPrompt(&shown, {});
    engine.calls.clear();
    EXPECT_FALSE(PrintKassenBeleg(*rs, 2));
    EXPECT_TRUE(engine.jobCalls().isEmpty());
    EXPECT_FALSE(gedruckt(rs));
    // The street was never set for this receipt. NULL rather than an empty string shows that
    // cancelling wrote nothing back.
    EXPECT_TRUE(value(QStringLiteral("SELECT Strasse FROM tbBuchung WHERE BuchungID=?;"),
                      {rs->Fields(QStringLiteral("BuchungID")).Value()})
                    .isNull());
}

TEST_F(KassenBelegPrintTest, TitlesOfCopiesCancellationsAndInvoicesAndTheLineValues)
{
    vyxtest::RecordingEngine &engine = recording();
    Beleg b;
    b.lines = {makeLine(QStringLiteral("1"), QStringLiteral("Bergkäse"), 1.5, QStringLiteral("kg"), 7, 1350,
                        QStringLiteral("SN-77 ")),
               makeLine(QStringLiteral("2"), QStringLiteral("Rotwein"), 1, QStringLiteral("Fl"), 19, 599)};
    const auto rs = posted(b);
    // The first print sets the mark, so the second and third are copies. rs is not queried again
    // in between, and the title has to change all the same.
    for (const char *title : {"Kassenbeleg", "Kassenbeleg - Kopie", "Kassenbeleg - Kopie"}) {
        engine.calls.clear();
        ASSERT_TRUE(PrintKassenBeleg(*rs, 2));
        EXPECT_EQ(declared(engine, "BelegTitle"), QString::fromLatin1(title));
    }
    // The lines of the last print in their order, with their values.
    QStringList kinds;
    // The value is the second argument of the call: section() cuts " 0" out of
    // "declareField(ZeilenDef, 0, ...)" and trimmed() drops the blank. The calls were cleared
    // before each print, so only the last one is counted.
    for (const QString &call : engine.calls.filter(QStringLiteral("declareField(ZeilenDef")))
        kinds << call.section(QLatin1Char(','), 1, 1).trimmed();
    EXPECT_EQ(kinds.mid(5), (QStringList{"0", "1", "1", "2", "2", "3", "4"})) << "after the catalogue's five";
    const QStringList calls = engine.calls;
    // 13,50 and 5,99 make the total of 19,49. The serial number is put on a second line of the
    // article text without its trailing blank, and an article without one gets its plain name.
    ExpectAll(calls.join(QLatin1Char('\n')),
              {"declareField(Artikeldaten.Bezeichnung, Bergkäse\rSerien-Nr. SN-77, 0x10000000)",
               "declareField(Artikeldaten.Bezeichnung, Rotwein, 0x10000000)",
               "declareField(Artikeldaten.Menge, 1,5, 0x10000000)", "declareField(Artikeldaten.Steuersatz, 7,0%, 0x10000000)",
               "declareField(Artikeldaten.Rabatt, 0,0%, 0x10000000)", "declareField(Brutto, 19,49, 0x08000000)",
               "declareField(Steuerdaten.Steuersatz, 7,0% auf, 0x10000000)",
               "declareField(Schlusstext, Vielen Dank für Ihren Einkauf , 0x10000000)",
               "declareVariable(Datum, 05.03.2027 - 14:05:09, 0x10000000)",
               "declareVariable(Kundendaten.KundenNr, 0, 0x10000000)"});
    // The receipt's company block puts the country right after the second name line.
    const QStringList block = engine.calls.filter(QStringLiteral("declareVariable(Firmendaten."));
    // last(16) needs at least sixteen matches and narrows the list to the final block, where index
    // 2 is the third entry. The comma in the text keeps a longer field name from matching.
    EXPECT_TRUE(block.last(16).at(2).startsWith(QStringLiteral("declareVariable(Firmendaten.Land,")));

    // A cancellation, and a copy of it.
    Beleg storno;
    storno.storniert = true;
    storno.stornoGrund = QStringLiteral("Falscher Artikel");
    const auto cancelled = posted(storno);
    for (const char *title : {"Stornobeleg", "Stornobeleg - Kopie"}) {
        engine.calls.clear();
        ASSERT_TRUE(PrintKassenBeleg(*cancelled, 2));
        EXPECT_EQ(declared(engine, "BelegTitle"), QString::fromLatin1(title));
        // The reason belongs to the cancellation, so the copy has to carry it too.
        EXPECT_EQ(declared(engine, "Infotext", true), QStringLiteral("Falscher Artikel"));
    }

    // An invoice paid at the register: its payment's receipt is no copy for the invoice's own
    // print, but printed again from a journal it is.
    Beleg invoice;
    invoice.belegTyp = QStringLiteral("RG");
    invoice.belegNr = 4711;
    invoice.tseNull = true;
    const auto rg = posted(invoice);
    // The second pass prints a receipt that is already marked and still expects no copy, unlike
    // the plain cash receipt above.
    for (int i = 0; i < 2; ++i) {
        engine.calls.clear();
        ASSERT_TRUE(PrintKassenBeleg(*rg, 2));
        EXPECT_EQ(declared(engine, "BelegTitle"), QStringLiteral("Kassenbeleg"));
        EXPECT_EQ(declared(engine, "BelegNr"), QStringLiteral("RG 4711"));
        EXPECT_EQ(declared(engine, "Artikeldaten.Bezeichnung", true), QStringLiteral("Rechnung Nr. 4711"));
    }
    engine.calls.clear();
    // The third argument says that the print comes from a journal. For an invoice the copy title
    // needs both this and an earlier print; the next receipt has the argument without the earlier
    // print and keeps the plain title.
    ASSERT_TRUE(PrintKassenBeleg(*rg, 2, true));
    EXPECT_EQ(declared(engine, "BelegTitle"), QStringLiteral("Kassenbeleg - Kopie"));
    // Never printed, its first print from a journal is no copy either.
    const auto neu = posted(invoice);
    engine.calls.clear();
    ASSERT_TRUE(PrintKassenBeleg(*neu, 2, true));
    EXPECT_EQ(declared(engine, "BelegTitle"), QStringLiteral("Kassenbeleg"));
}

TEST_F(KassenBelegPrintTest, AGermanReceiptReadsBackFromTheForm)
{
    gAskKundenDaten = true;
    Beleg b;
    // 20,00 given for 9,00 + 5,99 = 14,99 leaves the 5,01 change expected in the text.
    b.gegebenCents = 2000;
    b.lines = {makeLine(QStringLiteral("4006381333931"), QStringLiteral("Bergkäse"), 2, QStringLiteral("Stück"), 7, 900),
               makeLine(QStringLiteral("2"), QStringLiteral("Rotwein"), 1, QStringLiteral("Fl"), 19, 599,
                        QStringLiteral("SN-77"))};
    const qint64 id = post(b);
    // The signature data is written before buchung(id) loads the row for the print, so no further
    // query is needed.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET TSE_SerienNummer=?, TSE_Signatur=?, "
                                        "TSE_TransaktionNummer=?, TSE_SignaturCount=? WHERE BuchungID=?;"),
                         {QStringLiteral("4a3f9c"), QStringLiteral("MEUCIQD"), 311, 622, id});
    QStringList shown;
    // With the setting on, this anonymous cash sale opens the customer prompt, and the answers
    // have to be in place before the print. They come back as the address lines of the form.
    answerPrompt(&shown, {"Herr", "Max", "Mustermann", "", "Hauptstr. 1", "12345", "Musterort"});
    ASSERT_TRUE(PrintKassenBeleg(*buchung(id), 2));
    EXPECT_EQ(sink->jobs().last().request.printer, QStringLiteral("Büro"));
    ExpectAll(lastPrintText(),
              {"Feinkost Sonnenschein", "Marktplatz 3", "34117 Kassel", "Tel. 0561 12345", "Herr Max Mustermann",
               "Hauptstr. 1", "12345 Musterort", "Kassenbeleg", "10427", "05.03.2027 - 14:05:09", "kasse7", "KASSE1",
               "Bergkäse", "9,00", "Rotwein", "Serien-Nr. SN-77", "5,99", "7,0% auf", "19,0% auf", "SUMME EUR",
               "14,99", "Gegeben BAR", "20,00", "Rückgeld", "5,01", "Vielen Dank für Ihren Einkauf", "4a3f9c",
               "MEUCIQD", "Transaktion: 311", "Signaturzähler: 622", "Bankverbindung: Sparkasse Kassel",
               "IBAN DE02520503530001234567", "USt-IdNr. DE123456789", "Seite 1 von 1"});
    EXPECT_FALSE(lastPrintText().contains(QStringLiteral("Fax.")));
}

TEST_F(KassenBelegPrintTest, AReceiptWithoutFiscalRulesReadsBackFromThePlainForm)
{
    // Both switches have to go off; the fiscal mode is known to the application and to gOpos
    // separately.
    gTSEActive = false;
    gOpos->setTSE_Active(false);
    ASSERT_TRUE(PrintKassenBeleg(*posted(Beleg{}), 2));
    const QString text = lastPrintText();
    ExpectAll(text, {"Feinkost Sonnenschein", "Kassenbeleg", "Bergkäse", "SUMME EUR", "Seite 1 von 1"});
    EXPECT_FALSE(text.contains(QStringLiteral("TSE")));
}

TEST_F(KassenBelegPrintTest, AnAustrianReceiptCarriesItsQrCode)
{
    austrianForm(std::make_shared<DepatDouble>());
    ASSERT_TRUE(PrintKassenBeleg(*posted(Beleg{}), 2));
    const QString text = lastPrintText();
    ExpectAll(text, {"Kassen-ID:", "KASSE1", "RKSV-Beleg-Nr.:", "17", "Bergkäse", "SUMME EUR"});
    EXPECT_FALSE(text.contains(QStringLiteral("TSE")));
    // Comparing the whole list also demands that this is the only code on the page. Its content
    // ends in the same KASSE1 and 17 that the text shows as register and receipt number.
    EXPECT_EQ(vyxtest::DecodeBarcodes(sink->jobs().last().file), QStringList{"QR-Code:_R1-AT1_KASSE1_17"});
}

// A receipt signed while the signature unit was down prints the failure note as a note of its
// RKSV data; only a cancelled receipt prints "Storno:" with its reason.
TEST_F(KassenBelegPrintTest, AnAustrianReceiptOfAFailedUnitPrintsItsNoteNotACancellation)
{
    // The test keeps its own pointer to the object that gDEPAT holds, so it can switch the failure
    // off later without setting up the form again.
    auto depat = std::make_shared<DepatDouble>();
    depat->ausgefallen = true;
    austrianForm(depat);
    Beleg einlage;
    // A deposit that is not cancelled: its failure note must not bring the word "Storno" onto the
    // receipt.
    einlage.zahlArt = QStringLiteral("EINLAGE");
    ASSERT_TRUE(PrintKassenBeleg(*posted(einlage), 2));
    QString text = lastPrintText();
    ExpectAll(text, {"Kassenbeleg", "RKSV-Beleg-Nr.:", "Sicherheitseinrichtung ausgefallen"});
    EXPECT_FALSE(text.contains(QStringLiteral("Storno"))) << text.toStdString();

    // A cancellation during the failure: its reason as the cancellation, the note as the note.
    Beleg storno;
    // Now both texts are due at once, and each has to stay under its own heading.
    storno.storniert = true;
    storno.stornoGrund = QStringLiteral("Falsch getippt");
    ASSERT_TRUE(PrintKassenBeleg(*posted(storno), 2));
    text = lastPrintText();
    ExpectAll(text, {"Stornobeleg", "Storno: Falsch getippt", "Sicherheitseinrichtung ausgefallen"});
    EXPECT_FALSE(text.contains(QStringLiteral("Storno: Sicherheitseinrichtung"))) << text.toStdString();

    // A receipt of a working unit carries no note.
    depat->ausgefallen = false;
    ASSERT_TRUE(PrintKassenBeleg(*posted(Beleg{}), 2));
    EXPECT_FALSE(lastPrintText().contains(QStringLiteral("ausgefallen")));
}

TEST_F(KassenBelegPrintTest, TheWaitFormOffersTheChoiceAgainUntilAReceiptWentOut)
{
    // The wait form with the real receipt print; only the cashier's choices are scripted.
    class ChoosingWaitForm : public frmWaitForm
    {
    public:
        using frmWaitForm::frmWaitForm;
        QList<qint32> choices;
        int asked = 0;

    protected:
        qint32 PrinterDialogTSE() override
        {
            ++asked;
            // takeFirst() needs an entry, so choices must hold one for every time the form is
            // expected to ask.
            return choices.takeFirst();
        }
    };
    KasseDouble kasse;
    // Posts a real receipt, so the print has a row to mark, and puts it into the journal before
    // handing its number to the form.
    kasse.posting = [this, &kasse] {
        const qint64 id = post(Beleg{});
        kasse.journal = buchung(id);
        return qint32(id);
    };
    gTSEActive = true;
    // Stays in place to the end of the test. Its one refusal is used up by the first attempt, so
    // the later copy passes as well.
    RefusingBackend refusing(sink->backend());
    // The engine shows the printer's refusal itself; the library adds nothing of its own.
    dialogs.expectMessage(QStringLiteral("Papierstau"), platform::ui::vbOK);
    ChoosingWaitForm form(kasse);
    form.szZahlArt = QStringLiteral("BAR");
    // The receipt printer twice: the first choice meets the refusal, the second goes through,
    // hence two questions and a single job in the sink.
    form.choices = {1, 1};
    form.mainTimer_Timer();
    EXPECT_EQ(form.asked, 2);
    ASSERT_EQ(sink->jobs().size(), 1);
    EXPECT_TRUE(lastPrintText().contains(QStringLiteral("Kassenbeleg")));
    // The refused attempt must not have marked the receipt, or this second attempt would already
    // be titled a copy.
    EXPECT_FALSE(lastPrintText().contains(QStringLiteral("Kopie")));
    EXPECT_TRUE(value(QStringLiteral("SELECT IsGedruckt FROM tbBuchung WHERE BuchungID=?;"), {form.nBuchungID}).toBool());

    // A copy from the journal later.
    ASSERT_TRUE(PrintKassenBeleg(*buchung(form.nBuchungID), 1));
    EXPECT_TRUE(lastPrintText().contains(QStringLiteral("Kassenbeleg - Kopie")));
}
