// Printing, previewing and mailing the purchase order through the shipped template, on a
// company made by the program's own code with the main window's engine; the order is marked
// sent only when it went out.
#include "PrintFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "stock/purchasing/frmArtikelBestellung.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <LoopbackSmtpServer.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <Recordset.h>
#include <StandInProgram.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using print::Constants::DestinationPreview;
using print::Constants::DestinationPrinter;

class BestellungDruckTest : public outputtest::PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma, Ort, EMail, FreiFeld3) VALUES "
                                            "(5, 'Großhandel Nord', 'Kassel', 'einkauf@nord.de', 'Frei');"));
        gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET Vorname='Eva', Name='Muster';"));
        gUser->Requery();
    }
    void TearDown() override
    {
        window.reset();
        PrintTest::TearDown();
    }
    // The open order of supplier 5 with count lines, and the window on it.
    void order(int count, int firstID = 0)
    {
        for (int i = 1; i < firstID; ++i)
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellung (LieferantNr, IsOrdered) VALUES (6, -1);"));
        gKontaktAuswahl.Nr = 5;
        window = std::make_unique<frmArtikelBestellung>(main.get());
        for (int i = 1; i <= count; ++i)
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, EAN, "
                                                "BestellNr, Bezeichnung, LangText, Menge, Einheit, EKPreis) VALUES (?, 5, "
                                                "?, ?, ?, 'Lang', ?, 'Karton', 2.5);"),
                                 {bestellID(), QStringLiteral("40000%1").arg(i, 8, 10, QLatin1Char('0')),
                                  QStringLiteral("B%1").arg(i), QStringLiteral("Position %1 Ende").arg(i, 2, 10, QLatin1Char('0')),
                                  i});
        window = std::make_unique<frmArtikelBestellung>(main.get());
    }
    qint64 bestellID() const { return window->RS_Bestellung()->Fields(QStringLiteral("BestellID")).Value().toLongLong(); }
    bool sent()
    {
        return value(QStringLiteral("SELECT IsOrdered FROM tbArtikelBestellung WHERE BestellID=?;"), {bestellID()})
                   .toLongLong()
               != 0;
    }
    std::unique_ptr<frmArtikelBestellung> window;
};

// 41 variables and 11 fields in order with their types; a supplier table without FreiFeld3
// leaves only that one out.
TEST_F(BestellungDruckTest, TheCatalogueHoldsCompanySupplierOrderAndTheLineFields)
{
    order(2);
    vyxtest::RecordingEngine &engine = recording();
    ASSERT_TRUE(window->DefineFieldList());
    const auto declared = [&engine] {
        return engine.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    };
    QStringList d = declared();
    ASSERT_EQ(d.size(), 52) << d.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(d[0].startsWith(QStringLiteral("declareVariable(Firmendaten.Firmenname1, ")));
    EXPECT_TRUE(d[15].startsWith(QStringLiteral("declareVariable(Firmendaten.UstID")));
    EXPECT_EQ(d[16], QStringLiteral("declareVariable(Lieferant.KundenNr, , 0x10000000)"));
    EXPECT_EQ(d[17], QStringLiteral("declareVariable(Lieferant.Firma, Großhandel Nord, 0x10000000)"));
    EXPECT_EQ(d[32], QStringLiteral("declareVariable(Lieferant.Freifeld3, Frei, 0x10000000)"));
    EXPECT_TRUE(d[37].startsWith(QStringLiteral("declareVariable(Lieferant.BIC")));
    EXPECT_EQ(d.mid(38, 3), (QStringList{
                                 QStringLiteral("declareVariable(Bestellung.BestellNr, %1, 0x08000000)").arg(bestellID()),
                                 QStringLiteral("declareVariable(Bestellung.Datum, %1, 0x10000000)")
                                     .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))),
                                 QStringLiteral("declareVariable(Bestellung.Bearbeiter, kasse7, 0x10000000)"),
                             }));
    EXPECT_EQ(d.mid(41), (QStringList{
                             "declareField(EAN, 4000000000001, 0x10000000)",
                             "declareField(BestellNr, B1, 0x10000000)",
                             "declareField(Artikelname, Position 01 Ende, 0x10000000)",
                             "declareField(Zusatz1, , 0x10000000)",
                             "declareField(Zusatz2, , 0x10000000)",
                             "declareField(Zusatz3, , 0x10000000)",
                             "declareField(LangText, Lang, 0x10000000)",
                             "declareField(Menge, 1, 0x08000000)",
                             "declareField(Einheit, Karton, 0x10000000)",
                             "declareField(EKPreis, 2,5, 0x08000000)",
                             "declareField(GesamtPreis, 2,5, 0x08000000)",
                         }));

    gConnection->Execute(QStringLiteral("ALTER TABLE tbLieferanten DROP COLUMN FreiFeld3;"));
    order(0);
    const qsizetype before = declared().size();
    ASSERT_TRUE(window->DefineFieldList());
    d = declared().mid(before);
    EXPECT_EQ(d.size(), 51);
    EXPECT_TRUE(d.filter(QStringLiteral("Freifeld3")).isEmpty());
}

// 40 lines over several pages: each printed once, with the company, the supplier and the sum.
TEST_F(BestellungDruckTest, TheShippedTemplatePrintsEveryLineOnce)
{
    ASSERT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("LieferantenBestellung.lst")));
    order(40);
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = DestinationPrinter; });
    window->cmdOK_Click();
    const QString text = lastPrintText();
    outputtest::ExpectAll(text, {QStringLiteral("Feinkost Sonnenschein"), QStringLiteral("Großhandel Nord"),
                                 QStringLiteral("Bestellung Nr. %1").arg(bestellID()), QStringLiteral("Seite 2 von"),
                                 QStringLiteral("2.050,00")});
    for (int i = 1; i <= 40; ++i) {
        const QString line = QStringLiteral("Position %1 Ende").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(text.count(line), 1) << line.toStdString();
    }
}

// An article's name stands on its own line of the order, its additions whole below it: the
// unit of "0,75 l" stays with its quantity.
TEST_F(BestellungDruckTest, TheNameAndItsAdditionsStandOnTheirOwnLines)
{
    order(1);
    gConnection->Execute(QStringLiteral("UPDATE tbArtikelBestellungDetail SET Bezeichnung='Rotwein Dornfelder trocken', "
                                        "Zusatz1='0,75 l', Zusatz2='Pfalz';"));
    window = std::make_unique<frmArtikelBestellung>(main.get());
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = DestinationPrinter; });
    window->cmdOK_Click();
    const QStringList lines = lastPrintText().split(QLatin1Char('\n'));
    const auto lineWith = [&lines](const QString &part) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(part))
                return i;
        }
        return -1;
    };
    const int name = lineWith(QStringLiteral("Rotwein Dornfelder trocken"));
    ASSERT_GE(name, 0) << lastPrintText().toStdString();
    EXPECT_FALSE(lines[name].contains(QStringLiteral("0,75"))) << lines[name].toStdString();
    EXPECT_GT(lineWith(QStringLiteral("0,75 l Pfalz")), name) << lastPrintText().toStdString();
}

// Only a delivered job that was no preview marks the order: with the sender's name, today and
// -1, and the window closes. A preview chosen in the output dialog, a cancelled dialog, a
// refused job and the preview button mark nothing.
TEST_F(BestellungDruckTest, TheOrderIsMarkedSentOnlyWhenItLeft)
{
    order(3);
    vyxtest::ScriptedDialogs dialogs;
    vyxtest::RecordingEngine &engine = recording();
    struct Fall
    {
        const char *name;
        std::function<void()> setUp;
        void (frmArtikelBestellung::*handler)();
        bool marked;
    } faelle[] = {
        {"preview chosen", [&] { engine.destination = DestinationPreview; }, &frmArtikelBestellung::cmdOK_Click, false},
        {"dialog cancelled", [&] { engine.script(QStringLiteral("chooseOutput"), {print::Constants::Cancelled}); },
         &frmArtikelBestellung::cmdOK_Click, false},
        {"job refused",
         [&] {
             engine.script(QStringLiteral("chooseOutput"), {-1});
             engine.error = QStringLiteral("Drucker fehlt");
             dialogs.expectMessage(QStringLiteral("Drucker fehlt"), platform::ui::vbOK);
         },
         &frmArtikelBestellung::cmdOK_Click, false},
        {"preview button", [] {}, &frmArtikelBestellung::cmdVorschau_Click, false},
        {"printed", [] {}, &frmArtikelBestellung::cmdOK_Click, true},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        engine.destination = DestinationPrinter;
        engine.results.clear();
        engine.error.clear();
        fall.setUp();
        window->setResult(-1);
        (window.get()->*fall.handler)();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(sent(), fall.marked);
        EXPECT_EQ(window->result(), fall.marked ? int(QDialog::Accepted) : -1);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung WHERE PersonalName='Eva Muster' AND "
                                   "IsOrdered=-1 AND Datum=?;"),
                    {QDate::currentDate()})
                  .toLongLong(),
              1);
}

// The mail: "Bestellung Nr. 17", the supplier's address, and "Lieferantenbestellung_17.pdf" to
// the loopback server; the order is then sent. A cancelled mail dialog prints nothing.
TEST_F(BestellungDruckTest, TheOrderGoesByMailAsPdf)
{
    order(2, 17);
    ASSERT_EQ(bestellID(), 17);
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    const QString config = gFirmenPath + QStringLiteral("config.ini");
    for (const auto &[key, value] : {std::pair{"Server", QStringLiteral("127.0.0.1")},
                                     {"Port", QString::number(server.port())}, {"TLS", QStringLiteral("0")},
                                     {"EMail", QStringLiteral("laden@sonnenschein.de")}})
        gSystem->WriteProfileString(QStringLiteral("SerienMail"), QString::fromLatin1(key), value, config);

    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    window->cmdMail_Click();
    EXPECT_TRUE(server.deliveries().empty());
    EXPECT_FALSE(sent());

    SendMailRecord given;
    vyxtest::whenModalOpens([&given](QWidget *dialog) {
        given = gSendMail;
        vyxtest::click(dialog, QStringLiteral("cmdSend"));
    });
    window->cmdMail_Click();
    EXPECT_EQ(given.Title, QStringLiteral("Bestellung per e-Mail versenden..."));
    EXPECT_EQ(given.Subject, QStringLiteral("Bestellung Nr. 17"));
    EXPECT_EQ(given.MailTo, QStringLiteral("einkauf@nord.de"));
    ASSERT_EQ(server.deliveries().size(), 1u);
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(server.deliveries().front().data);
    EXPECT_EQ(mail.header(QStringLiteral("Subject")), QStringLiteral("Bestellung Nr. 17"));
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments.front().first, QStringLiteral("Lieferantenbestellung_17.pdf"));
    EXPECT_TRUE(sent());
}

// A machine without a printer and without a mail program, no mail server set up: "per e-Mail"
// hands the PDF to xdg-email, which ends with an error; that is said and the order stays open.
// "Drucken" then reaches the output choice, which has no printer to offer, and the PDF file
// taken there marks the order as sent.
TEST_F(BestellungDruckTest, WithoutPrinterOrMailProgramTheOrderIsSentOnlyByWhatWentOut)
{
    order(2, 17);
    vyxtest::NoPrinters none(env.path(QStringLiteral("KeinDrucker")));
    vyxtest::StandInProgram xdgEmail(QStringLiteral("xdg-email"), 4);
    vyxtest::ScriptedDialogs dialogs;
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdSend")); });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Die e-Mail konnte nicht gesendet werden."),
                          platform::ui::vbOK);
    window->cmdMail_Click();
    EXPECT_TRUE(xdgEmail.arguments().contains(QStringLiteral("einkauf@nord.de")));
    EXPECT_FALSE(sent());
    EXPECT_EQ(window->result(), 0);

    const QString pdf = env.path(QStringLiteral("Bestellung17.pdf"));
    windows.expectOutput([pdf](print::OutputChoice &choice) {
        EXPECT_TRUE(choice.printers.isEmpty());
        EXPECT_NE(choice.destination, DestinationPrinter);
        choice.destination = print::Constants::DestinationFile;
        choice.pdfPath = pdf;
    });
    window->cmdOK_Click();
    EXPECT_TRUE(vyxtest::PdfPages(pdf).join(QString()).contains(QStringLiteral("Bestellung Nr. 17")));
    EXPECT_TRUE(sent());
    EXPECT_TRUE(none.jobs().isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
