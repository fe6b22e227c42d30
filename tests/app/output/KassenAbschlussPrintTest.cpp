/*
 * Prints till closings through PrintKassenAbschluss and checks each output kind, the values
 * declared and the finished form. period() posts a fixed set of sales and fills gKassenAbschluss
 * from them, which the print then reads, so each test calls it first. Some tests replace the
 * engine with a recording one and look at its calls; the last test leaves the real one in place
 * and reads the printed text. One test compares the bytes sent to a printer port with those of the
 * device library's own closing.
 */
#include "PrintFixture.h"

#include "common/Globals.h"
#include "output/KassenAbschlussContent.h"
#include "output/KassenAbschlussFigures.h"
#include "output/KassenAbschlussPrint.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <Connection.h>
#include <PrintConstants.h>
#include <content/CKassenabschluss.h>

#include <QFile>

using namespace outputtest;
using namespace print::Constants;

namespace {

// The raw value of Currency counts ten-thousandths, so a cent is 100 of them: cents(1190) has the
// raw value 119000, which is 11.90.
Currency cents(qint64 c)
{
    return Currency::fromRaw(c * 100);
}

class KassenAbschlussPrintTest : public PrintTest
{
protected:
    // A till period with sales at 7 % and 19 %, each in cash and by card, a deposit, a
    // withdrawal and a cancelled sale; gKassenAbschluss filled for an interim report.
    void period()
    {
        // Opens with 100.00 in the till. The expected cash is 100.00 + 11.90 + 10.70 + 50.00 -
        // 20.00 = 152.60; card sales do not enter it.
        const qint32 id = openPeriod(cents(10000));
        const auto sale = [id, this](const char *zahlArt, qint64 bruttoCents, double satz, bool storniert = false) {
            Beleg b;
            b.abschlussID = id;
            b.zahlArt = QString::fromLatin1(zahlArt);
            b.storniert = storniert;
            b.lines = {makeLine(QStringLiteral("1"), QStringLiteral("Ware"), 1, QStringLiteral("Stück"), satz, bruttoCents)};
            post(b);
        };
        sale("BAR", 1190, 19);
        sale("BAR", 1070, 7);
        sale("KARTE", 2380, 19);
        sale("KARTE", 2140, 7);
        sale("EINLAGE", 5000, 0);
        sale("ENTNAHME", 2000, 0);
        // Raises the number of cancellations to 1, but its 9.99 must not appear in the cash total
        // of 22.60.
        sale("BAR", 999, 19, true);
        // A failure here ends period() only; the calling test carries on.
        ASSERT_TRUE(FillStruktur_KassenAbschluss(id, false));
    }

    // The new type takes effect with LoadConfig, which reads the file just written.
    void printerType(const QString &type)
    {
        gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Type"), type, gOpos->ConfigFileName());
        gOpos->LoadConfig();
    }
};

} // namespace

TEST_F(KassenAbschlussPrintTest, EachOutputKindAndItsResult)
{
    period();
    struct Case
    {
        const char *name;
        // 0 prints nothing, 1 goes to the receipt printer, 2 to the form and 3 belongs to the
        // digital receipt.
        qint32 kind;
        const char *type;
        bool deviceTemplate;       // the library's own closing template is there
        // Return codes the recording engine gives for a call of that name; an empty script lets
        // the calls succeed.
        QHash<QString, QList<int>> script;
        const char *message;
        bool result;
        bool job;                  // a form job was started
        // Whether the device library's closing object was filled, which also happens when the
        // print fails afterwards.
        bool filled;
    };
    const char *winPrinter = "Installierter Windows Drucker";
    // Kind 3 fills the closing object but returns false, since nothing is printed. A form works
    // with the receipt printer switched off, and a refused start still counts as a started job
    // because the call was made.
    const Case cases[] = {
        {"no output", 0, winPrinter, true, {}, nullptr, false, false, false},
        {"receipt printer", 1, winPrinter, true, {}, nullptr, true, false, true},
        {"receipt printer not set up", 1, "Deaktiviert", true, {}, "da kein Drucker ausgewählt wurde", false, false, true},
        {"receipt printer failing", 1, winPrinter, false, {}, "Das System konnte die Druckvorlage", false, false, true},
        {"form", 2, "Deaktiviert", true, {}, nullptr, true, true, true},
        {"form refused at the start", 2, winPrinter, true, {{"startJob", {NoPrinter}}},
         "Das System konnte den Druck nicht ausführen.\r\n\r\nKein Drucker", false, true, true},
        {"digital receipt: filled, nothing printed", 3, winPrinter, true, {}, nullptr, false, false, true},
    };
    vyxtest::RecordingEngine &engine = recording();
    engine.error = QStringLiteral("Kein Drucker");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printerType(QString::fromLatin1(c.type));
        gOpos->Printer()->setTemplateFilename_KassenAbschluss(
            gFormularPath + (c.deviceTemplate ? QStringLiteral("KassenAbschluss_WinPrinter.lst") : QStringLiteral("fehlt.lst")));
        // A marker in the title: it survives when nothing is filled, otherwise the interim report
        // replaces it with "X-BON".
        gOpos->Printer()->KassenAbschluss()->setTitle(QStringLiteral("vorher"));
        if (c.message)
            dialogs.expectMessage(QString::fromUtf8(c.message), platform::ui::vbOK);
        engine.calls.clear();
        // Replaced for each case, so the refused start does not carry over into the next one.
        engine.results = c.script;
        const qsizetype sinkJobs = sink->jobs().size();
        EXPECT_EQ(PrintKassenAbschluss(c.kind, false, false), c.result);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(gOpos->Printer()->KassenAbschluss()->Title(), c.filled ? QStringLiteral("X-BON") : QStringLiteral("vorher"));
        EXPECT_EQ(engine.jobCalls().filter(QStringLiteral("startJob")),
                  c.job ? QStringList{QStringLiteral("startJob(2, %1Kassenabschluss.lst, 256)").arg(gFormularPath)}
                        : QStringList());
        // Only a successful receipt print reaches the sink. The form goes to the recording engine,
        // which produces no job there.
        EXPECT_EQ(sink->jobs().size() - sinkJobs, c.kind == 1 && c.result ? 1 : 0);
    }

    // A closing whose content cannot be filled says so.
    QFile logo(gDatabasePath + QStringLiteral("Logo.bmp"));
    // The content of this file is plain text and no bitmap, so loading the logo fails and with it
    // the filling of the closing.
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("kein Bild");
    logo.close();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Das System konnte die Datenstruktur des Kassenabschlusses nicht erstellen."),
                          platform::ui::vbOK);
    engine.calls.clear();
    EXPECT_FALSE(PrintKassenAbschluss(2, true, false));
    // The failed filling must end the print before the engine is asked to start a job.
    EXPECT_TRUE(engine.jobCalls().isEmpty());
}

// Kind 1 on a printer model writes to a port that is a file exactly what the library's direct
// closing writes for the same closing.
TEST_F(KassenAbschlussPrintTest, TheRawRouteOnAPrinterModelWritesTheDirectClosingToAFilePort)
{
    period();
    const QString port = receiptPrinterOnFile(QStringLiteral("Thermodrucker 80 mm (48 Zeichen)"), QStringLiteral("abschluss.prn"));
    // The reference run: the library is filled and printed directly, without PrintKassenAbschluss.
    ASSERT_TRUE(FillOposObject_KassenAbschluss(false, false));
    ASSERT_TRUE(gOpos->Printer()->PrintKassenAbschluss());
    // Takes the bytes out of the port file, so that the second reading holds the second closing
    // alone.
    const QByteArray direct = takePortBytes(port);
    ASSERT_TRUE(direct.startsWith("\x1b@")) << "the model's initialisation";
    ASSERT_TRUE(direct.contains("X-BON")) << direct.constData();

    vyxtest::RecordingEngine &engine = recording();
    const qsizetype sinkJobs = sink->jobs().size();
    ASSERT_TRUE(PrintKassenAbschluss(1, false, false));
    EXPECT_EQ(takePortBytes(port), direct);
    EXPECT_EQ(sink->jobs().size(), sinkJobs) << "no job for an installed printer";
    EXPECT_TRUE(engine.jobCalls().isEmpty()) << "no form job";
}

TEST_F(KassenAbschlussPrintTest, TheLinesInTheirOrderWithTheirValues)
{
    period();
    vyxtest::RecordingEngine &engine = recording();
    ASSERT_TRUE(PrintKassenAbschluss(2, true, true));
    QStringList kinds;
    // A recorded call has the form "declareField(name, value, type)", so the part after the first
    // comma is the value, here the kind of the line.
    for (const QString &call : engine.calls.filter(QStringLiteral("declareField(ZeilenDef")))
        kinds << call.section(QLatin1Char(','), 1, 1).trimmed();
    // The catalogue declares each of the twelve kinds once and these are skipped. The print itself
    // then gives the kinds 1 to 11 once and kind 12 four times, once per VAT group.
    EXPECT_EQ(kinds.mid(12), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "12", "12", "12"}))
        << "after the catalogue's twelve";
    const QStringList vat = engine.calls.filter(QStringLiteral("declareField(SteuerDaten.Vorgang"));
    // The first entry comes from the catalogue. The groups are ordered by payment kind and rate,
    // not as posted: period() starts with cash at 19 %, yet card at 7 % comes first.
    EXPECT_EQ(vat.mid(1), (QStringList{"declareField(SteuerDaten.Vorgang, KARTE 7%, 0x10000000)",
                                       "declareField(SteuerDaten.Vorgang, KARTE 19%, 0x10000000)",
                                       "declareField(SteuerDaten.Vorgang, BAR 7%, 0x10000000)",
                                       "declareField(SteuerDaten.Vorgang, BAR 19%, 0x10000000)"}));
    // The card total is 23.80 + 21.40 = 45.20 with 3.80 + 1.40 = 5.20 of VAT. No cash was counted,
    // so the difference is 0 - 152.60 = -152.60. The two flags of the call show in the title, as
    // "Z-BON" and "Kopie".
    ExpectAll(engine.calls.join(QLatin1Char('\n')),
              {"declareVariable(BelegTitel, Z-BON - Kopie, 0x10000000)",
               "declareField(Daten.KarteAnzahl, 2, 0x10000000)", "declareField(Daten.KarteBrutto, 45,2, 0x08000000)",
               "declareField(Daten.KarteSteuer, 5,2, 0x08000000)", "declareField(Daten.BARBrutto, 22,6, 0x08000000)",
               "declareField(Daten.Einlagen, 50, 0x08000000)", "declareField(Daten.Entnahmen, 20, 0x08000000)",
               "declareField(Daten.StornoAnzahl, 1, 0x10000000)", "declareField(Daten.IstBestand, 0, 0x08000000)",
               "declareField(Daten.SollBestand, 152,6, 0x08000000)",
               "declareField(Daten.Differenz, -152,6, 0x08000000)"});
}

TEST_F(KassenAbschlussPrintTest, InterimAndClosingReportsReadBackFromTheForm)
{
    period();
    for (const bool abschluss : {false, true}) {
        SCOPED_TRACE(abschluss ? "Z" : "X");
        // Counted cash is entered for the closing report only: 150.00 - 152.60 = -2.60. The
        // interim report keeps 0 and so shows the whole expected amount as missing.
        if (abschluss)
            gKassenAbschluss.IstBestand = cents(15000);
        ASSERT_TRUE(PrintKassenAbschluss(2, abschluss, false));
        const QString text = lastPrintText();
        ExpectAll(text, {abschluss ? "Z-BON" : "X-BON", "Feinkost Sonnenschein", "Zeitraum: 10.01.2007 - 21:36:00 bis",
                         "kasse7", "Unterschrift"});
        // The lines "1" to "11" and the VAT groups, in this order.
        qsizetype at = -1;
        for (const char *label : {"Stornos", "Kartenzahlungen", "Barzahlungen", "Einlagen", "Entnahmen", "Soll-Bestand",
                                  "Ist-Bestand", "Wechselgeld", "Differenz", "Kassenöffnungen", "Kunden",
                                  "KARTE 7%", "KARTE 19%", "BAR 7%", "BAR 19%"}) {
            // Searches behind the previous label, so a label that stands too early in the text
            // counts as missing.
            const qsizetype found = text.indexOf(QString::fromUtf8(label), at + 1);
            EXPECT_GT(found, at) << label;
            // After a missing label the position stays where it was, so the following labels are
            // still checked from there.
            at = qMax(at, found);
        }
        ExpectAll(text, {"45,20", "22,60", "152,60", abschluss ? "-2,60" : "-152,60"});
    }
}
