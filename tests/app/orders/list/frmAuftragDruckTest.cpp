// The invoice book, the open-items list and the dunning letters: which documents, the field values (names, address,
// rounding, cancellation, dunning level) on the recording engine, and both shipped templates
// printed to PDF and read back.
#include "AuftragListeFixture.h"

#include "ModalDriver.h"
#include "PrintTestSupport.h"
#include "RecordingEngine.h"
#include "ScriptedEngineDialogs.h"

#include "common/Globals.h"
#include "common/frmDatumBetween.h"
#include "reports/frmSendMail.h"
#include "partners/rights/Rechte.h"

#include <CaptionEdit.h>
#include <CSystem.h>
#include <Connection.h>
#include <LoopbackSmtpServer.h>
#include <DataGrid.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace auftraglistetest {
namespace {

// Prints the invoice book, the open-items list and the dunning letters from the order list window
// and checks the values, the files, the mails and the dunning level stored. One group of tests
// swaps the print engine for a recorder and reads its calls as text; the other prints the shipped
// templates to PDF and searches the text. Drivers and expected messages are set up before the
// click that needs them. To imitate a second workstation, some tests change the invoice over a
// connection of its own while a dialog is open, since a letter and its level must rest on the
// invoice as it is at that moment.
class DruckTest : public AuftragListeTest
{
protected:
    // The period dialog answered with von and bis; what it was preset with lands in preset.
    void zeitraum(const QDate &von, const QDate &bis)
    {
        // The driver runs later, inside the click that opens the dialog, when this method has long
        // returned. That is why both dates are captured by value.
        vyxtest::whenModalOpens([this, von, bis](QWidget *dialog) {
            // Copied before the fields are filled and OK is pressed, so it holds what the command
            // proposed and not the answer given here.
            preset = {gDatumBetween.DatumVon, gDatumBetween.DatumBis};
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVon"))
                ->setText(von.toString(QStringLiteral("dd.MM.yyyy")));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBis"))
                ->setText(bis.toString(QStringLiteral("dd.MM.yyyy")));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }
    // Puts a recorder in place of the main window's print engine. The main window owns it from
    // then on; the pointer returned is borrowed and must not be deleted or used after the engine
    // is replaced again.
    vyxtest::RecordingEngine *recording()
    {
        auto engine = std::make_unique<vyxtest::RecordingEngine>();
        // Taken before the move, which leaves the unique_ptr empty.
        vyxtest::RecordingEngine *raw = engine.get();
        main->replaceMainLabel(std::move(engine));
        return raw;
    }
    // The values declared for one field (or variable), in the order declared.
    static QStringList feld(const vyxtest::RecordingEngine &engine, const QString &name,
                            const QString &kind = QStringLiteral("declareField"))
    {
        // A declaration reads like declareField(Adresse, Am Markt 2,  30159 Hannover DE, type).
        // The comma after the name in the filter keeps out longer names that begin the same way.
        // Sections 1 to -2 drop the name in front and the type at the end but keep commas inside
        // the value; mid(1) removes the blank after the first comma.
        QStringList values;
        for (const QString &d : engine.declarations().filter(kind + u'(' + name + u','))
            values << d.section(u',', 1, -2).mid(1);
        return values;
    }
    // The three levels' dunning texts.
    void mahnTexte()
    {
        // The level number is part of the title, the text and the closing line, so a check on any
        // of them shows which level's text was used.
        for (int stufe = 1; stufe <= 3; ++stufe)
            gConnection->Execute(QStringLiteral("INSERT INTO tbMahnTexte (ID, Titel, MahnText, MahnSchlussText) "
                                                "VALUES (?, ?, ?, ?);"),
                                 {stufe, QStringLiteral("%1. Mahnung").arg(stufe),
                                  QStringLiteral("Bitte zahlen Sie den offenen Betrag (Stufe %1).").arg(stufe),
                                  QStringLiteral("Mit freundlichen Grüßen, Stufe %1").arg(stufe)});
    }
    // The mail dialog sent as it was filled in; what it was given lands in mail.
    void sendMail()
    {
        // The record is copied before cmdSend, while it still holds what the command filled in.
        // Call this before the click that opens the mail dialog.
        vyxtest::whenModalOpens([this](QWidget *dialog) {
            mail = gSendMail;
            vyxtest::click(dialog, QStringLiteral("cmdSend"));
        });
    }
    // Invoice 1234 of customer Kern with an article at 19 % with a serial number and one at
    // 7 %, delivered by parcel; its BuchungID.
    qint32 rechnung1234(qint32 mahnStufe)
    {
        // The second line becomes two pieces at 10.70 gross, 21.40 in all, which is 20.00 net and
        // 1.40 tax at 7 %. With the first line's 10.00 net and 1.90 tax that gives the totals
        // written to the header: 30.00 net, 3.30 tax, 33.30 gross.
        const qint32 id = dokument(QStringLiteral("RG"), 1234, QDate::currentDate(), false, false, false, QString(),
                                   {{QStringLiteral("4711"), 1, true, QStringLiteral("A-77")}, {QStringLiteral("0815"), 2}});
        gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET SteuerSatz=7, EinzelPreisBrutto=10.7, "
                                            "GesamtPreisBrutto=21.4 WHERE BuchungID=? AND Pos=2;"),
                             {id});
        // The dunning date goes with the level: above 0 it is 1 December 2026, at level 0 it is
        // NULL as for an invoice that was never dunned.
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET MahnStufe=?, MahnDatum=?, EMail='kern@example.org', "
                                            "LieferArt='Paketdienst', Netto=30, Ust=3.3, Brutto=33.3 WHERE BuchungID=?;"),
                             {mahnStufe, mahnStufe ? ado::Variant(QDate(2026, 12, 1)) : ado::Variant(), id});
        return id;
    }
    // Reads the level and its day from the database, not from the grid. A NULL level comes back as
    // 0 and a NULL day as an invalid QDate, so a never dunned invoice compares equal to {0,
    // QDate()}.
    std::pair<qint32, QDate> stufe(qint32 id)
    {
        const ado::Variant level = value(QStringLiteral("SELECT MahnStufe FROM tbBuchung WHERE BuchungID=?;"), {id});
        const ado::Variant day = value(QStringLiteral("SELECT MahnDatum FROM tbBuchung WHERE BuchungID=?;"), {id});
        return {level.isNull() ? 0 : level.toInt(), day.isNull() ? QDate() : day.toDateTime().date()};
    }

    // Filled when a mail dialog opens under a driver that copies the record; until then it is
    // empty, and a later mail overwrites it.
    SendMailRecord mail;
    // The program's templates in the company's own template folder, as a started company has
    // them (an empty path would copy them into the folder the tests run in).
    void shipped()
    {
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    }

    // Mails go out through the loopback server.
    static void mailUeber(const vyxtest::LoopbackSmtpServer &server) { firmatest::MailUeber(server.port()); }

    // The proposed start and end of the period, in this order, as last seen by the driver of
    // zeitraum().
    std::pair<QDate, QDate> preset;
};

// The two documents expected lie on the first and the last day of the period, so both ends have to
// count as inside. Everything else misses by one property alone, either the kind or the day.
TEST_F(DruckTest, TheInvoiceBookListsTheInvoicesAndCreditNotesOfThePeriod)
{
    const QDate von(2026, 11, 1);
    const QDate bis(2026, 11, 30);
    const qint32 letzter = dokument(QStringLiteral("RG"), 101, bis);
    const qint32 storno = dokument(QStringLiteral("GS"), 102, von, false, true);
    // Dated inside the period, so it is their kind that has to keep them out.
    for (const char *typ : {"AG", "LS", "BN", "BS"})
        dokument(QString::fromLatin1(typ), 200, von);
    // An invoice of the right kind, one day too late.
    dokument(QStringLiteral("RG"), 300, bis.addDays(1));
    // 0.125 can be held exactly in binary, so it is a true tie: it has to print as 0,13 and its
    // negative as -0,13, rounded away from zero, while 10.124 goes down to 10,12.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET StornoGrund='Irrtum', Brutto=0.125, Ust=-0.125, Netto=10.124, "
                                        "Vorname='Otto', Firma='', Land='DE', IsSteuerBar=0 WHERE BuchungID=?;"),
                         {storno});
    // The other document tests NULL: a missing gross amount prints as 0, and missing names leave
    // their blanks in front of the company.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Brutto=NULL, Vorname=NULL, Name=NULL, Firma='Kern AG', "
                                        "ZahlungEingang=?, ZahlArt='BAR' WHERE BuchungID=?;"),
                         {ado::Variant(QDate(2026, 12, 3)), letzter});
    openWindow();
    vyxtest::RecordingEngine *engine = recording();
    zeitraum(von, bis);
    click("FilePrintRGBuch");
    const QDate today = QDate::currentDate();
    // The proposal runs from the first of the current month to today, whatever period is then
    // typed in.
    EXPECT_EQ(preset.first, QDate(today.year(), today.month(), 1));
    EXPECT_EQ(preset.second, today);
    EXPECT_TRUE(engine->declarations().contains(
        QStringLiteral("declareVariable(Formulartitel, Rechnungsausgangsbuch - 01.11.2026 bis 30.11.2026, 0x10000000)")));
    // The two leading 12345 are sample values declared before the real records. Behind them 102 of
    // 1 November precedes 101 of 30 November, so neither ascending numbers nor the order of
    // creation decides.
    EXPECT_EQ(feld(*engine, QStringLiteral("BelegNummer")), (QStringList{"12345", "12345", "102", "101"}));
    // Cuts off the two sample values, so the lists below hold the printed documents alone, first
    // 102 and then 101.
    const auto gedruckt = [&](const char *name) { return feld(*engine, QString::fromLatin1(name)).mid(2); };
    EXPECT_EQ(gedruckt("Storniert"), (QStringList{"1", "0"}));
    EXPECT_EQ(gedruckt("StornoGrund"), (QStringList{"Irrtum", ""}));
    EXPECT_EQ(gedruckt("Firma"), (QStringList{"Otto Kern  ", "   Kern AG"}));
    EXPECT_EQ(gedruckt("Adresse"), (QStringList{"Am Markt 2,  30159 Hannover DE", "Am Markt 2,  30159 Hannover "}));
    EXPECT_EQ(gedruckt("Steuerfrei"), (QStringList{"X", ""}));
    EXPECT_EQ(gedruckt("Brutto"), (QStringList{"0,13", "0"}));
    EXPECT_EQ(gedruckt("USt"), (QStringList{"-0,13", "1,9"}));
    EXPECT_EQ(gedruckt("Netto"), (QStringList{"10,12", "10"}));
    EXPECT_EQ(gedruckt("ZahlungsEingang"), (QStringList{"", "03.12.2026"}));
    // Both documents belong to one print job, not one job each.
    EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("endJob")).size(), 1);

    // A cancelled period prints nothing.
    engine->calls.clear();
    // Closes the period dialog without OK; the command must then end before a job is started.
    vyxtest::whenModalOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    click("FilePrintRGBuch");
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("startJob")).isEmpty());
}

// The printed list follows the grid: its contents, without the paid invoice 3, and its current
// sort order. The credit note is an open item as well.
TEST_F(DruckTest, TheOpenItemsListTakesTheListInTheOrderShown)
{
    const qint32 a = dokument(QStringLiteral("RG"), 1);
    const qint32 b = dokument(QStringLiteral("GS"), 2);
    dokument(QStringLiteral("RG"), 3, QDate::currentDate(), true);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET MahnStufe=2, MahnDatum=? WHERE BuchungID=?;"),
                         {ado::Variant(QDate(2026, 12, 1)), a});
    openWindow();
    // Descending, so that 2 has to be printed before 1, against the order in which they were
    // created.
    window->sevOPListe()->Sort(QStringLiteral("BelegNr"), platform::ui::Grid::SortDescending);
    // Standing on the last row shows that printing takes the list from its top and not from the
    // selected row on.
    window->sevOPListe()->setRow(2);
    vyxtest::RecordingEngine *engine = recording();
    clickOP("FilePrintOPListe");
    EXPECT_EQ(feld(*engine, QStringLiteral("BelegNummer")), (QStringList{"12345", "2", "1"}));
    // The dash is the sample value. The credit note was never dunned and gets an empty text, the
    // invoice at level 2 gets its label.
    EXPECT_EQ(feld(*engine, QStringLiteral("MahnStufe")), (QStringList{"-", "", "2. Mahnung"}));
    EXPECT_EQ(feld(*engine, QStringLiteral("MahnDatum")).mid(1), (QStringList{"", "01.12.2026"}));
    // After a print the grid stands on its first row, which under this sort order is the credit
    // note.
    EXPECT_EQ(window->sevOPListe()->row(), 1);
    EXPECT_EQ(window->sevOPListe()->CellText(1, QStringLiteral("BuchungID")).toInt(), b);

    // A cancelled output dialog prints nothing and leaves the selection.
    window->sevOPListe()->setRow(2);
    engine->calls.clear();
    // The scripted result 1 makes the output dialog count as cancelled. Row 2 was selected again
    // beforehand, because the successful print had moved the grid to row 1.
    engine->script(QStringLiteral("chooseOutput"), {1});
    clickOP("FilePrintOPListe");
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("printLine")).isEmpty());
    EXPECT_EQ(window->sevOPListe()->row(), 2);
}

// Both shipped templates print without error; an empty open-items list prints its page.
TEST_F(DruckTest, TheShippedTemplatesPrintToPdf)
{
    // Has to come before the check below, which looks for the templates in the company's folder.
    shipped();
    for (const char *name : {"Rechnungsausgangsbuch.lst", "OPListe.lst", "Mahnung.lst"})
        ASSERT_TRUE(QFileInfo::exists(gFormularPath + QString::fromLatin1(name))) << name;
    openWindow();
    // Catches what goes to the printer as PDF files, which are then read back as text.
    vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
    vyxtest::ScriptedEngineDialogs windows;
    // Answers one output dialog; the second print below needs an answer of its own.
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    // The tool is off for an empty list; the routine still prints the page.
    window->Print_OPListe();
    // An ASSERT, since last() on an empty list of jobs must not be reached.
    ASSERT_EQ(sink.jobs().size(), 1);
    // Text read back from a PDF may contain ligatures, such as one sign for the ff in Offene. The
    // compatibility normalisation turns them into plain letters, without which contains() could
    // miss the words.
    QString text = vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("Offene Posten Liste - Stand ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))))
        << text.toStdString();

    dokument(QStringLiteral("RG"), 4711, QDate(2026, 11, 30));
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    zeitraum(QDate(2026, 11, 1), QDate(2026, 11, 30));
    click("FilePrintRGBuch");
    // The sink keeps the first job, so the count is now two and last() is the invoice book.
    ASSERT_EQ(sink.jobs().size(), 2);
    text = vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    for (const char *part : {"Rechnungsausgangsbuch - 01.11.2026 bis 30.11.2026", "4711", "11,90"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

// Every recorded level against every output: the letter's level, the notice of the third, the
// question and what is stored. The preview chosen in the output dialog and a job the printer
// refused ask nothing.
TEST_F(DruckTest, TheDunningLevelFollowsTheRecordedOneAndOnlyALetterThatWentOutRaisesIt)
{
    mahnTexte();
    const char *const Notice = "Sie haben bereits die 3. Mahnung erstellt.";
    // recorded is the level stored before the click, level the one the letter has to carry. From
    // level 1 a print makes letter 2 and asks; a copy repeats letter 1 and asks nothing; from
    // level 3 it stays at 3 with the notice. The last two rows are the exceptions: the output
    // switched to the preview, and a job whose end reports -1. Both make letter 2 but must leave
    // level 1 stored.
    const struct
    {
        qint32 recorded;
        const char *tool;
        int level;          // 0: refused before printing
        bool notice;
        bool question;
        int destination = 1;
        int endJob = 0;
    } cases[] = {
        {0, "FilePrintMahnung", 1, false, true},      {0, "FilePrintMahnungCopie", 0, false, false},
        {0, "FilePreviewMahnung", 1, false, false},   {0, "FileEMailMahnung", 1, false, true},
        {1, "FilePrintMahnung", 2, false, true},      {1, "FilePrintMahnungCopie", 1, false, false},
        {1, "FilePreviewMahnung", 2, false, false},   {1, "FileEMailMahnung", 2, false, true},
        {2, "FilePrintMahnung", 3, false, true},      {2, "FilePrintMahnungCopie", 2, false, false},
        {2, "FilePreviewMahnung", 3, false, false},   {2, "FileEMailMahnung", 3, false, true},
        {3, "FilePrintMahnung", 3, true, false},      {3, "FilePrintMahnungCopie", 3, true, false},
        {3, "FilePreviewMahnung", 3, false, false},   {3, "FileEMailMahnung", 3, true, false},
        {1, "FilePrintMahnung", 2, false, false, print::Constants::DestinationPreview},
        {1, "FilePrintMahnung", 2, false, false, 1, -1},
    };
    openWindow();
    vyxtest::RecordingEngine *engine = recording();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.recorded << " " << c.tool << " " << c.destination << " " << c.endJob);
        // Every case starts from a single, newly made invoice 1234, so a level stored by the case
        // before cannot show through.
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        const qint32 id = rechnung1234(c.recorded);
        // The window was opened on an empty table; the dunning tools work on the open items, which
        // have to be read first.
        clickOP("FileRefresh");
        // Drops the calls of the case before, since the checks below count titles, jobs and switch
        // calls.
        engine->calls.clear();
        engine->destination = c.destination;
        engine->script(QStringLiteral("endJob"), {c.endJob});
        const bool copy = QByteArray(c.tool).endsWith("Copie");
        // At level 0 there is no earlier letter, so the copy is refused with a message instead of
        // being printed.
        if (copy && c.recorded == 0)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Sie können keine Kopie drucken, da noch keine Mahnung erstellt wurde."),
                                  platform::ui::vbOK);
        if (c.notice)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(Notice), platform::ui::vbOK);
        if (c.question)
            dialogs.expectMessage(QStringLiteral("Mahnstufe setzen..."),
                                  QStringLiteral("Möchten Sie jetzt das Mahndatum und die Mahnstufe setzen?"),
                                  platform::ui::vbYes);
        // The driver is registered for the mail tool alone, as the other tools open no mail
        // dialog.
        if (QByteArray(c.tool) == "FileEMailMahnung")
            sendMail();
        clickOP(c.tool);
        // All messages announced for this case have appeared; checked first, since the results
        // below depend on the answers.
        EXPECT_EQ(dialogs.pending(), 0u);
        const QStringList titles = feld(*engine, QStringLiteral("BelegTitle"), QStringLiteral("declareVariable"));
        if (c.level == 0) {
            // A refused copy must not even begin a job.
            EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("startJob")).isEmpty());
        } else {
            // The catalogue with level 1's title, then the letter's.
            EXPECT_EQ(titles, (QStringList{QStringLiteral("1. Mahnung"), QStringLiteral("%1. Mahnung").arg(c.level)}));
            EXPECT_EQ(feld(*engine, QStringLiteral("MahnSchlussText")).last(),
                      QStringLiteral("Mit freundlichen Grüßen, Stufe %1").arg(c.level));
        }
        // Subject and file name are built from the letter's level and the invoice number: level 2
        // gives "2. Mahnung zur Rechnung 1234" and Mahnung2_RG1234.PDF.
        if (QByteArray(c.tool) == "FileEMailMahnung") {
            EXPECT_EQ(mail.Title, QStringLiteral("Mahnung versenden..."));
            EXPECT_EQ(mail.MailTo, QStringLiteral("kern@example.org"));
            EXPECT_EQ(mail.Subject, QStringLiteral("%1. Mahnung zur Rechnung 1234").arg(c.level));
            EXPECT_TRUE(engine->jobCalls().contains(
                QStringLiteral("setExportOption(1, PDF, Export.File, Mahnung%1_RG1234.PDF)").arg(c.level)));
        }
        const auto [stored, datum] = stufe(id);
        // Yes stores the level of the letter with today's day. Without the question both values
        // must be as they were: 1 December 2026 for a dunned invoice, no day at level 0.
        if (c.question) {
            EXPECT_EQ(stored, c.level);
            EXPECT_EQ(datum, QDate::currentDate());
        } else {
            EXPECT_EQ(stored, c.recorded);
            EXPECT_EQ(datum, c.recorded ? QDate(2026, 12, 1) : QDate());
        }
        // The grid shows the stored level at once.
        EXPECT_EQ(window->sevOPListe()->dataSource()->Fields(QStringLiteral("MahnStufe")).Value().toInt(), stored);
        // On once and off once in each case, also where the copy is refused or the job fails; a
        // switch left on would outlast the command.
        EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("setEngineSwitch")),
                  (QStringList{"setEngineSwitch(1)", "setEngineSwitch(0)"}));
    }

    // A question answered No records nothing.
    gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
    gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
    const qint32 id = rechnung1234(1);
    clickOP("FileRefresh");
    engine->destination = 1;
    // The given text is just the end of the question, which the cases above expect in a longer
    // form: a part of the message is enough.
    dialogs.expectMessage(QStringLiteral("Mahnstufe setzen..."), QStringLiteral("Mahnstufe setzen?"), platform::ui::vbNo);
    clickOP("FilePrintMahnung");
    EXPECT_EQ(stufe(id), (std::pair{1, QDate(2026, 12, 1)}));
}

// Dunning reads the invoice chosen again: paid at the other station's register after the
// list was read it gets no letter; paid while the letter's mail is written (the list read
// again and standing on another invoice) no letter and no level; a letter that goes out names
// the invoice when the level is asked and sets it on that invoice alone.
TEST_F(DruckTest, DunningReadsTheChosenInvoiceAgainBeforeTheLetterAndTheLevel)
{
    mahnTexte();
    // A second open invoice, there to reveal a level set on the wrong row.
    const qint32 becker = dokument(QStringLiteral("RG"), 10);
    const qint32 id = rechnung1234(0);
    openWindow();
    vyxtest::RecordingEngine *engine = recording();
    const auto other = andereStation();
    // Books or takes back the payment over the other connection. Flag and date are changed
    // together, with -1 as true, and the window's lists learn nothing of it.
    const auto bezahlt = [&](bool paid) {
        other->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=?, ZahlungEingang=? WHERE BuchungID=?;"),
                       {paid ? -1 : 0, paid ? ado::Variant(QDate::currentDate()) : ado::Variant(), id});
    };
    const QString keineMahnung = QStringLiteral("Rechnung Nr. 1234 wurde inzwischen bezahlt.\r\n\r\nEs wird keine Mahnung erstellt.");

    // Selected before the payment, so the grid still shows the invoice as open when the letter is
    // asked for.
    gotoOP(id);
    bezahlt(true);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), keineMahnung, platform::ui::vbOK);
    clickOP("FilePrintMahnung");
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("startJob")).isEmpty());

    bezahlt(false);
    // Takes up the invoice that is open again. The selection is made after the refresh, as reading
    // the list anew may move it.
    clickOP("FileRefresh");
    gotoOP(id);
    engine->calls.clear();
    // While the mail is written, the invoice is paid, the lists are read again and the grid is put
    // on the other invoice. A command that went by the current row after the dialog would now dun
    // Becker's invoice; it has to keep to the one chosen at the start.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        bezahlt(true);
        window->Form_Activate();
        gotoOP(becker);
        vyxtest::click(dialog, QStringLiteral("cmdSend"));
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), keineMahnung, platform::ui::vbOK);
    clickOP("FileEMailMahnung");
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("startJob")).isEmpty());
    // Neither the paid invoice nor the one the grid stands on may have received a level.
    EXPECT_EQ(stufe(id).first, 0);
    EXPECT_EQ(stufe(becker).first, 0);

    bezahlt(false);
    clickOP("FileRefresh");
    gotoOP(id);
    engine->calls.clear();
    // The question carries the invoice number, so the clerk sees which invoice the level belongs
    // to, even if the grid has moved on.
    dialogs.expectMessage(QStringLiteral("Mahnstufe setzen..."),
                          QStringLiteral("Rechnung Nr. 1234: Möchten Sie jetzt das Mahndatum und die Mahnstufe setzen?"),
                          platform::ui::vbYes);
    clickOP("FilePrintMahnung");
    EXPECT_FALSE(engine->jobCalls().filter(QStringLiteral("startJob")).isEmpty());
    EXPECT_EQ(stufe(id), (std::pair{1, QDate::currentDate()}));
    EXPECT_EQ(stufe(becker).first, 0);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The letter of the next level needs that level's text: with level 1 alone the second letter
// names level 2 and where the texts are kept, and starts no job.
TEST_F(DruckTest, AMissingTextOfTheNextLevelIsNamed)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbMahnTexte (ID, Titel, MahnText, MahnSchlussText) "
                                        "VALUES (1, '1. Mahnung', 'Bitte zahlen Sie.', 'Gruß');"));
    // Level 1 is recorded and has its text, so the print needs the text of level 2, which the
    // table lacks.
    const qint32 id = rechnung1234(1);
    openWindow();
    vyxtest::RecordingEngine *engine = recording();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Für die 2. Mahnstufe ist kein Mahntext hinterlegt.\r\n\r\nSie können die "
                                         "Mahntexte in der Auftragsverwaltung unter Extras -> \"Mahntexte verwalten\" "
                                         "anlegen."),
                          platform::ui::vbOK);
    clickOP("FilePrintMahnung");
    // The missing text has to be noticed before a job starts, and the stored level stays at 1.
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("startJob")).isEmpty());
    EXPECT_EQ(stufe(id).first, 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Credit notes are among the open items, so the dunning tool can be pressed on one. The kind is
// refused before anything is declared to the engine, and no level is stored.
TEST_F(DruckTest, ACreditNoteIsNotDunned)
{
    mahnTexte();
    const qint32 gs = dokument(QStringLiteral("GS"), 7);
    openWindow();
    vyxtest::RecordingEngine *engine = recording();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Sie können nur Mahnungen für den Auftragstyp Rechnungen erstellen."),
                          platform::ui::vbOK);
    clickOP("FilePrintMahnung");
    EXPECT_TRUE(engine->declarations().isEmpty());
    EXPECT_EQ(stufe(gs).first, 0);
}

// The print run declares exactly the catalogue's names, each as the same kind and type, and
// gives Lieferart the invoice's delivery kind.
TEST_F(DruckTest, TheDunningLetterDeclaresTheNamesOfItsCatalogue)
{
    mahnTexte();
    rechnung1234(0);
    openWindow();
    vyxtest::RecordingEngine *engine = recording();
    // Reduces each declaration to its call, name and type and leaves out the value. Duplicates are
    // removed and the rest is sorted, so the comparison depends neither on the number of printed
    // lines nor on their order.
    const auto names = [&engine] {
        QStringList kinds;
        for (const QString &d : engine->declarations().filter(QRegularExpression(QStringLiteral("^declare"))))
            kinds << d.section(u',', 0, 0) + u',' + d.section(u',', -1);
        kinds.removeDuplicates();
        kinds.sort();
        return kinds;
    };
    // Called directly to get the catalogue without a print. Its 41 variables and 32 fields make
    // the 73 declarations that are skipped further down.
    ASSERT_TRUE(window->DefineFieldList_Mahnung());
    EXPECT_EQ(engine->declarations().filter(QStringLiteral("declareVariable(")).size(), 41);
    EXPECT_EQ(engine->declarations().filter(QStringLiteral("declareField(")).size(), 32);
    EXPECT_EQ(feld(*engine, QStringLiteral("Lieferart"), QStringLiteral("declareVariable")), QStringList{"UPS Standard"});
    EXPECT_EQ(feld(*engine, QStringLiteral("ZeilenDef")), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(feld(*engine, QStringLiteral("Steuerdaten.Steuersatz")), QStringList{"19,0% auf"});
    const QStringList catalogue = names();

    engine->calls.clear();
    // Answered No, so the invoice stays at level 0 and nothing but the declarations comes out of
    // this print.
    dialogs.expectMessage(QStringLiteral("Mahnstufe setzen..."), QStringLiteral("Mahnstufe setzen?"), platform::ui::vbNo);
    clickOP("FilePrintMahnung");
    // A copy, since the recorder is emptied next and later checks need the run again.
    const QStringList run = engine->declarations();
    engine->calls.clear();
    ASSERT_TRUE(window->DefineFieldList_Mahnung());
    const QStringList printed = [&] {
        // Skips everything up to the last clearFields() and the 73 catalogue declarations behind
        // it. What remains are the names declared with the invoice's own values. If the catalogue
        // grows or shrinks, 73 has to change together with the two counts above.
        engine->calls = run.mid(run.lastIndexOf(QStringLiteral("clearFields()")) + 1 + 73);
        return names();
    }();
    EXPECT_EQ(printed, catalogue);
    engine->calls = run;
    // First the catalogue's sample, then the delivery kind of the invoice. A missing second value
    // would put the sample on the customer's letter.
    EXPECT_EQ(feld(*engine, QStringLiteral("Lieferart"), QStringLiteral("declareVariable")),
              (QStringList{"UPS Standard", "Paketdienst"}));
    // Without the sample there is one entry for each tax rate on the invoice, the lower rate
    // first.
    EXPECT_EQ(feld(*engine, QStringLiteral("Steuerdaten.Steuersatz")).mid(1), (QStringList{"7,0%", "19,0%"}));
    // The five samples are cut off. The letter then has seven records instead of five: 1 and 3
    // come twice on an invoice with two articles and two tax rates.
    EXPECT_EQ(feld(*engine, QStringLiteral("ZeilenDef")).mid(5), (QStringList{"1", "1", "2", "3", "3", "4", "5"}));

    // The designer opens on the letter's template over the catalogue; empty texts of level 1
    // give empty names.
    gConnection->Execute(QStringLiteral("UPDATE tbMahnTexte SET Titel=NULL, MahnText=NULL, MahnSchlussText=NULL WHERE ID=1;"));
    // Lets the designer command pass its rights gate, which would otherwise open a dialog.
    gRechte[Rechte::VorlagenEdit] = true;
    engine->calls.clear();
    click("PageSetupMahnung");
    const QStringList designer = engine->jobCalls().filter(QStringLiteral("openDesigner("));
    ASSERT_EQ(designer.size(), 1);
    EXPECT_TRUE(designer.front().endsWith(QStringLiteral(", Design, 2, ") + gFormularPath + QStringLiteral("Mahnung.lst)")))
        << designer.front().toStdString();
    // NULL texts have to be declared once each as empty strings and must not stop the designer
    // from opening.
    EXPECT_EQ(feld(*engine, QStringLiteral("BelegTitle"), QStringLiteral("declareVariable")), QStringList{QString()});
    EXPECT_EQ(feld(*engine, QStringLiteral("MahnSchlussText")), QStringList{QString()});
}

// On a machine without a printer "OP Liste Drucken" and "Mahnung drucken" reach the output
// dialog, which offers the printer as not set up; the PDF files chosen there are written, and
// the letter that went out as a file may raise the level.
TEST_F(DruckTest, WithoutAPrinterTheListAndTheLetterReachTheOutputChoice)
{
    shipped();
    mahnTexte();
    const qint32 id = rechnung1234(0);
    openWindow();
    vyxtest::NoPrinters none(env.path(QStringLiteral("Drucker")));
    const QString liste = env.path(QStringLiteral("OPListe.pdf"));
    // Registers the answer for the output dialog that the next click opens, with the PDF path to
    // write; the letter further down needs its own.
    vyxtest::ChooseOutputWithoutPrinter(liste);
    clickOP("FilePrintOPListe");
    const QString text = vyxtest::PdfPages(liste).join(QString()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("Offene Posten Liste"))) << text.toStdString();

    const QString brief = env.path(QStringLiteral("Mahnung.pdf"));
    vyxtest::ChooseOutputWithoutPrinter(brief);
    dialogs.expectMessage(QStringLiteral("Mahnstufe setzen..."), QStringLiteral("Mahnstufe setzen?"), platform::ui::vbYes);
    clickOP("FilePrintMahnung");
    // The letter of level 1 is in the file, recognised by the level in its text.
    EXPECT_TRUE(vyxtest::PdfPages(brief).join(QString()).contains(QStringLiteral("Stufe 1")));
    EXPECT_EQ(stufe(id), std::make_pair(1, QDate::currentDate()));
    // Both outputs went to files, so nothing may have been sent to a printer.
    EXPECT_TRUE(none.jobs().isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// "Mahnung drucken" on invoice 1234; the other station pays it while the output dialog is open
// and "PDF-Datei" is chosen there: no Mahnung.pdf, no level, the message says why.
TEST_F(DruckTest, AnInvoicePaidWhileTheOutputIsChosenGetsNoLetter)
{
    shipped();
    mahnTexte();
    const qint32 id = rechnung1234(0);
    openWindow();
    vyxtest::NoPrinters none(env.path(QStringLiteral("Drucker")));
    const auto other = andereStation();
    const QString brief = env.path(QStringLiteral("Mahnung.pdf"));
    // The payment falls between the start of the command and the OK of the output dialog. The
    // invoice was still open when the letter was begun, so it has to be read once more after the
    // choice.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgDruckAusgabe"));
        other->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=-1, ZahlungEingang=? WHERE BuchungID=?;"),
                       {ado::Variant(QDate::currentDate()), id});
        vyxtest::control<QRadioButton>(dialog, QStringLiteral("optPDF"))->click();
        // Typed in as a clerk would, with the separators of the platform.
        vyxtest::control<QLineEdit>(dialog, QStringLiteral("txtPDFDatei"))->setText(QDir::toNativeSeparators(brief));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Rechnung Nr. 1234 wurde inzwischen bezahlt.\r\n\r\nEs wird keine Mahnung erstellt."),
                          platform::ui::vbOK);
    gotoOP(id);
    clickOP("FilePrintMahnung");
    // The file must not exist at all, not even empty, and the level and its day stay unset.
    EXPECT_FALSE(QFileInfo::exists(brief));
    EXPECT_EQ(stufe(id), (std::pair{0, QDate()}));
    EXPECT_EQ(dialogs.pending(), 0u);
    other->Close();
}

// A level-2 letter for invoice 1234 printed from the shipped template, then mailed.
TEST_F(DruckTest, TheShippedDunningLetterPrintsAndMailsAsPdf)
{
    shipped();
    mahnTexte();
    // With level 1 recorded, the letter due is the second one.
    rechnung1234(1);
    // Ends with a slash because the file name is appended directly, here as well as in the check
    // at the end.
    gPDFPath = env.path(QStringLiteral("PDF")) + u'/';
    ASSERT_TRUE(QDir().mkpath(gPDFPath));
    openWindow();
    vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
    vyxtest::ScriptedEngineDialogs windows;
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    // No keeps the invoice at level 1, so the mail further down is the second letter again and not
    // the third.
    dialogs.expectMessage(QStringLiteral("Mahnstufe setzen..."), QStringLiteral("Mahnstufe setzen?"), platform::ui::vbNo);
    clickOP("FilePrintMahnung");
    ASSERT_EQ(sink.jobs().size(), 1);
    const QString text = vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    // Besides the texts of level 2 these are values of invoice 1234: both articles' tax rates, the
    // serial number, 30,00 net, 33,30 gross and the delivery kind.
    for (const char *part : {"2. Mahnung", "Bitte zahlen Sie den offenen Betrag (Stufe 2).", "Mit freundlichen Grüßen, Stufe 2",
                             "Artikel 4711", "SN A-77", "30,00", "7,0%", "19,0%", "33,30", "Paketdienst", "Kern"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // The tax lines stand in ascending order of the rate, although the article at 19 % is the
    // first on the invoice.
    EXPECT_LT(text.indexOf(QStringLiteral("zzgl. 7,0%")), text.indexOf(QStringLiteral("zzgl. 19,0%")));
    // That is the sample delivery kind of the catalogue, which must not appear on a real letter.
    EXPECT_FALSE(text.contains(QStringLiteral("UPS Standard")));

    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    mailUeber(server);
    sendMail();
    // The question comes after the mail has been sent; both dialogs have to be provided for before
    // the one click.
    dialogs.expectMessage(QStringLiteral("Mahnstufe setzen..."), QStringLiteral("Mahnstufe setzen?"), platform::ui::vbNo);
    clickOP("FileEMailMahnung");
    ASSERT_EQ(server.deliveries().size(), 1u);
    const vyxtest::LoopbackSmtpServer::Delivery delivery = server.deliveries().front();
    EXPECT_EQ(delivery.recipients, QStringList{"kern@example.org"});
    const vyxtest::ReceivedMail received = vyxtest::ParseReceivedMail(delivery.data);
    EXPECT_EQ(received.header(QStringLiteral("Subject")), QStringLiteral("2. Mahnung zur Rechnung 1234"));
    ASSERT_EQ(received.attachments.size(), 1);
    EXPECT_EQ(received.attachments.front().first, QStringLiteral("Mahnung2_RG1234.PDF"));
    // PDF files begin with these characters, so the attachment is a real document and not just a
    // name.
    EXPECT_TRUE(received.attachments.front().second.startsWith("%PDF"));
    const QString file = gPDFPath + QStringLiteral("Mahnung2_RG1234.PDF");
    // The mailed letter also stays in the PDF folder under the name of the attachment.
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(vyxtest::PdfPages(file).join(QString()).contains(QStringLiteral("Stufe 2")));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Invoice 1234 at level 0: "Mahnung per e-Mail" mails the level-1 letter; while "Mahnstufe
// setzen?" is asked the other station records level 2. Yes keeps level 2 with its day and says
// why; one mail went out. A letter whose invoice got another address while it was written is
// not mailed.
TEST_F(DruckTest, TheDunningLevelIsOnlyEverRaised)
{
    shipped();
    mahnTexte();
    const qint32 id = rechnung1234(0);
    gPDFPath = env.path(QStringLiteral("PDF")) + u'/';
    ASSERT_TRUE(QDir().mkpath(gPDFPath));
    openWindow();
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    mailUeber(server);
    const auto other = andereStation();
    gotoOP(id);
    sendMail();
    // The callback runs while the question is on the screen. The letter of level 1 is already
    // mailed then, so the Yes that follows would lower the level from 2 to 1 if it were stored
    // unchecked.
    dialogs.expectMessage(QStringLiteral("Mahnstufe setzen..."), QStringLiteral("Mahnstufe setzen?"), platform::ui::vbYes)
        .whileShown([&] {
            other->Execute(QStringLiteral("UPDATE tbBuchung SET MahnStufe=2, MahnDatum=? WHERE BuchungID=?;"),
                           {QDate(2026, 12, 20), id});
        });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Rechnung Nr. 1234 hat inzwischen die Mahnstufe 2.\r\n\r\nDie Mahnstufe wird nicht "
                                         "gesetzt."),
                          platform::ui::vbOK);
    clickOP("FileEMailMahnung");
    // Level and day are still those of the other station.
    EXPECT_EQ(stufe(id), (std::pair{2, QDate(2026, 12, 20)}));
    // The mail had gone out before the question, so it counts although its level was not recorded.
    ASSERT_EQ(server.deliveries().size(), 1u);
    EXPECT_EQ(vyxtest::ParseReceivedMail(server.deliveries().front().data).header(QStringLiteral("Subject")),
              QStringLiteral("1. Mahnung zur Rechnung 1234"));

    // The invoice's address changed while the mail is written: the letter would show the new
    // data sent to the old address; no mail, no level.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        // Changes the recipient after the mail dialog has taken over the old address and before it
        // is sent.
        other->Execute(QStringLiteral("UPDATE tbBuchung SET EMail='buchhaltung@kern.de' WHERE BuchungID=?;"), {id});
        vyxtest::click(dialog, QStringLiteral("cmdSend"));
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Rechnung Nr. 1234 wurde inzwischen an einem anderen Arbeitsplatz geändert.\r\n\r\n"
                                         "Es wird keine Mahnung erstellt."),
                          platform::ui::vbOK);
    clickOP("FileEMailMahnung");
    // Still the one delivery from the first half, so the second letter was held back.
    EXPECT_EQ(server.deliveries().size(), 1u);
    EXPECT_EQ(stufe(id), (std::pair{2, QDate(2026, 12, 20)}));
    EXPECT_EQ(dialogs.pending(), 0u);
    other->Close();
}

// Invoice 1234 at level 2: "Mahnung per e-Mail" proposes the third letter; while the mail is
// written the other station records level 3 (its letter went out). At level 0, "Mahnung
// drucken" to a PDF file while the other station records level 2 in the output dialog. Neither
// letter is made, the level stays the other station's and the clerk is told.
TEST_F(DruckTest, ALetterForALevelReachedElsewhereMeanwhileIsNotMade)
{
    shipped();
    mahnTexte();
    gPDFPath = env.path(QStringLiteral("PDF")) + u'/';
    ASSERT_TRUE(QDir().mkpath(gPDFPath));
    // Level 2 is recorded, which makes the third letter the next one.
    const qint32 id = rechnung1234(2);
    openWindow();
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QString(), false, {}, {}});
    mailUeber(server);
    vyxtest::NoPrinters none(env.path(QStringLiteral("Drucker")));
    const auto other = andereStation();
    // Records a level over the other connection with a fixed day, so the checks can tell it from a
    // level set here, which would carry today's day.
    const auto andereMahnt = [&](qint32 id, qint32 level) {
        other->Execute(QStringLiteral("UPDATE tbBuchung SET MahnStufe=?, MahnDatum=? WHERE BuchungID=?;"),
                       {level, QDate(2026, 12, 20), id});
    };
    const QString keine = QStringLiteral("\r\n\r\nEs wird keine Mahnung erstellt.");

    gotoOP(id);
    // Copies the proposed mail first and lets the other station record level 3 after that. The
    // third letter proposed here has gone out there by the time Send is pressed.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        mail = gSendMail;
        andereMahnt(id, 3);
        vyxtest::click(dialog, QStringLiteral("cmdSend"));
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung Nr. 1234 hat inzwischen die Mahnstufe 3.") + keine,
                          platform::ui::vbOK);
    clickOP("FileEMailMahnung");
    EXPECT_EQ(mail.Subject, QStringLiteral("3. Mahnung zur Rechnung 1234"));
    EXPECT_TRUE(server.deliveries().empty());
    // The letter would be written here as a PDF for the mail; a file left behind would look like
    // one that was sent.
    EXPECT_FALSE(QFileInfo::exists(gPDFPath + QStringLiteral("Mahnung3_RG1234.PDF")));
    EXPECT_EQ(stufe(id), (std::pair{3, QDate(2026, 12, 20)}));

    // Puts the same invoice back to level 0 for the second half, where the first letter is due.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET MahnStufe=0, MahnDatum=NULL WHERE BuchungID=?;"), {id});
    // The open items still hold the old level and have to be read again before the next letter.
    window->LoadOPListe();
    gotoOP(id);
    const QString brief = env.path(QStringLiteral("Mahnung.pdf"));
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("dlgDruckAusgabe"));
        // The other station gets to level 2 while the clerk is choosing the output for letter 1;
        // the level has to be compared again after the dialog, before the file is written.
        andereMahnt(id, 2);
        vyxtest::control<QRadioButton>(dialog, QStringLiteral("optPDF"))->click();
        vyxtest::control<QLineEdit>(dialog, QStringLiteral("txtPDFDatei"))->setText(QDir::toNativeSeparators(brief));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung Nr. 1234 hat inzwischen die Mahnstufe 2.") + keine,
                          platform::ui::vbOK);
    clickOP("FilePrintMahnung");
    // Neither a file nor a changed level: the invoice keeps level 2 and the day the other station
    // recorded.
    EXPECT_FALSE(QFileInfo::exists(brief));
    EXPECT_EQ(stufe(id), (std::pair{2, QDate(2026, 12, 20)}));
    EXPECT_EQ(dialogs.pending(), 0u);
    other->Close();
}

} // namespace
} // namespace auftraglistetest
