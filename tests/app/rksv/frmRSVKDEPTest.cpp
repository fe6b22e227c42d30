/*
 * Drives the DEP window and its export as a user would, against a signature unit and databases
 * that the fixture prepares with a start receipt already signed. The tests sign sales and closing
 * receipts, then compare the window's grid, labels, saved files and printed receipts with texts
 * written out by hand or with the unit's own records. Dialogs are scripted: the expected message
 * or chosen file is queued before the click that raises it. Paper output goes to a sink folder or
 * to a port file that a simulator reads back. Two tests also pass the saved files to a separate
 * verifier, which checks the chain of signatures.
 */
#include "RksvFixture.h"
#include "RksvVerifier.h"
#include "common/Globals.h"
#include "rksv/DEPExport.h"
#include "rksv/frmRSVKDEP.h"

#include <Button.h>
#include <CApplication.h>
#include <CPrinter.h>
#include <PrintTestSupport.h>
#include <ReceiptPrinterSimulator.h>
#include <content/EndBeleg.h>
#include <content/StartBeleg.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>
#include <RksvCrypto.h>
#include <SoftwareSignatureUnit.h>
#include <TabStrip.h>
#include <Windows1252.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using namespace rksvtest;

namespace {

// Export and registration file both end their lines this way, so the comparisons below are exact
// to the byte.
const QString CrLf = QStringLiteral("\r\n");

// The helpers build on the start receipt that the fixture has signed, so a test's first sale
// becomes the register's second record.
class frmRSVKDEPTest : public RksvFixture
{
protected:
    // A sale of 12,50 at 20 % on the day.
    void sale(QDate day)
    {
        // An empty answer means signed; any other text is the error and fails the test. The hour
        // is fixed, so a receipt that takes over the time of the last sale can be compared
        // literally, as the month receipt's 2026-03-10T10:00:00 is further down.
        ASSERT_EQ(sign(buchung(day, QTime(10, 0), QStringLiteral("BAR"), {{"12,50", 20, "4711"}})), QString());
    }

    // Without a main connection the export holds what has reached the DEP. With one it also takes
    // the records still waiting in the outbox of that database.
    QString exportOf(const QString &kassenId, ado::Connection *main = nullptr)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // EXPECT and not ASSERT, since a function that returns a value cannot use the asserting
        // form. After a failure the text written so far is still returned.
        EXPECT_EQ(DEPExport::Write(buffer, *unit->DEPConnection(), kassenId, unit->Unit()->Certificate(),
                                   unit->Unit()->IssuerCertificate(), main),
                  QString());
        return QString::fromUtf8(buffer.data());
    }

    // Start, booking, month, year, booking and end receipt.
    void everyKind()
    {
        // Two sales are enough for six records. The second lies in a new month and a new year, so
        // signing it first adds the month receipt and the year receipt by itself. The numbers are
        // then 1 start, 2 sale, 3 month, 4 year, 5 sale, 6 end, and the tests below address the
        // grid rows by them.
        sale(QDate(2026, 3, 10));
        sale(QDate(2027, 1, 2));
        ASSERT_EQ(unit->CreateEndBeleg(QStringLiteral("03.01.2027"), QStringLiteral("18:00:00")), QString());
    }

    QString file(const char *name) const { return env.path(QString::fromLatin1(name)); }
};

// What a row of the grid is given by the window: its texts and bold cells.
struct RecordedRow : platform::ui::LoadedRow
{
    // Not owned, and to be set before the row is handed over. Value reads whatever record the set
    // stands on, so the caller must move it along with the row number.
    ado::Recordset *rs = nullptr;
    std::map<QString, QString> texts;
    // A cell set to not bold is entered as well, so the size of the map tells how many cells were
    // given a weight at all.
    std::map<QString, bool> bold;
    ado::Variant Value(const QString &key) const override { return rs->Fields(key).Value(); }
    void SetText(const QString &key, const QString &text) override { texts[key] = text; }
    void SetForeColor(const QString &, platform::ui::OleColor) override {}
    void SetForeColor(int, platform::ui::OleColor) override {}
    void SetBold(const QString &key, bool on) override { bold[key] = on; }
    void SetRowHeaderText(int, const QString &) override {}
};

} // namespace

// The layout is compared as a whole text first and parsed as JSON afterwards, because a parser
// would accept other spacing and line ends.
TEST_F(frmRSVKDEPTest, ExportTextHasTheExactLayoutForNoneOneAndSeveralRecords)
{
    // The head is spelled out here instead of being taken from the unit, so that a change in
    // spacing is noticed. Even the blank between the closing quote of the issuer's certificate and
    // the line end counts.
    const QString certificate = unit->Unit()->Certificate();
    const QString head = QStringLiteral("{\r\n  \"Belege-Gruppe\": [\r\n    {\r\n      \"Signaturzertifikat\": \"") + certificate
                         + QStringLiteral("\",\r\n      \"Zertifizierungsstellen\": [\r\n        \"")
                         + unit->Unit()->IssuerCertificate()
                         + QStringLiteral("\" \r\n      ],\r\n      \"Belege-kompakt\": [\r\n");
    const QString foot = QStringLiteral("      ]\r\n    }\r\n  ]\r\n}\r\n");
    EXPECT_EQ(unit->GetDEPHeader(), head);
    EXPECT_EQ(unit->GetDEPFooter(), foot);

    // A comma follows every record but the last. With three records the first two lines end in a
    // quote and a comma, the third in the quote alone.
    const auto expectedFor = [&](const QList<DEPSatz> &records) {
        QString text = head;
        for (int i = 0; i < records.size(); ++i)
            text += QStringLiteral("        \"") + records.at(i).DEPCode + QLatin1Char('"')
                    + (i + 1 < records.size() ? QStringLiteral(",") : QString()) + CrLf;
        return text + foot;
    };
    // No record of the register: the head, then at once the foot.
    EXPECT_EQ(exportOf(QStringLiteral("ANDERE-KASSE")), head + foot);
    // The start receipt alone: its line without a comma.
    ASSERT_EQ(unit->Records().size(), 1);
    EXPECT_EQ(exportOf(KassenId), expectedFor(unit->Records()));
    sale(QDate(2026, 3, 10));
    sale(QDate(2026, 3, 11));
    const QList<DEPSatz> records = unit->Records();
    ASSERT_EQ(records.size(), 3);
    const QString all = exportOf(KassenId);
    EXPECT_EQ(all, expectedFor(records));
    // A record still waiting in the outbox (its move not run) follows the DEP's own.
    moveAfterSigning = false;
    sale(QDate(2026, 3, 12));
    // Without the main connection the text is unchanged, still three records. With it the fourth
    // comes last, and the third line gains its comma.
    EXPECT_EQ(exportOf(KassenId), all);
    EXPECT_EQ(exportOf(KassenId, gConnection.get()), expectedFor(unit->Records()));
    EXPECT_EQ(unit->Records().size(), 4);

    // The text is JSON whose one group holds the records in the order of writing.
    QJsonParseError error{};
    // Parsed from the export of three records taken before the outbox was held back, so index 2 is
    // its last one.
    const QJsonDocument json = QJsonDocument::fromJson(all.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray groups = json.object().value(QStringLiteral("Belege-Gruppe")).toArray();
    ASSERT_EQ(groups.size(), 1);
    const QJsonObject group = groups.at(0).toObject();
    EXPECT_EQ(group.value(QStringLiteral("Signaturzertifikat")).toString(), certificate);
    EXPECT_EQ(group.value(QStringLiteral("Zertifizierungsstellen")).toArray().size(), 1);
    const QJsonArray compact = group.value(QStringLiteral("Belege-kompakt")).toArray();
    ASSERT_EQ(compact.size(), 3);
    EXPECT_EQ(compact.at(2).toString(), records.at(2).DEPCode);
}

// The window formats its rows through a callback. The test calls it with a recording row instead
// of reading painted cells.
TEST_F(frmRSVKDEPTest, ListShowsEveryKindInTheOrderOfWritingWithItsTextsAndBold)
{
    everyKind();
    frmRSVKDEP window(*unit);
    auto *grid = window.findChild<platform::ui::DataGrid *>(QStringLiteral("sevDEP"));
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(grid->caption(), QStringLiteral("RKSV - Datenerfassungsprotokoll"));
    // Hidden from the user, yet still a column of the grid.
    EXPECT_FALSE(grid->Column(QStringLiteral("RSVK_DEPCode"))->visible());
    // What one grid row must show: the kind, its weight, the amount at the normal rate and the
    // turnover counter after that record.
    struct Row
    {
        const char *text;
        bool bold;
        const char *normal;
        const char *umsatz;
    };
    // The counter rises with the sales alone: 0,00 at the start, 12,50 after the first, unchanged
    // by the month and year receipts, 25,00 after the second. Every kind but the plain booking is
    // bold.
    const Row rows[] = {
        {"Startbeleg", true, "0,00", "0,00"},   {"Buchung", false, "12,50", "12,50"},
        {"Monatsbeleg", true, "0,00", "12,50"}, {"Jahresbeleg", true, "0,00", "12,50"},
        {"Buchung", false, "12,50", "25,00"},   {"Endbeleg", true, "0,00", "25,00"},
    };
    // The loop moves this recordset and the row number together. If one ran ahead, the texts would
    // be formatted from another record than the one expected.
    ado::Recordset &rs = *grid->dataSource();
    rs.MoveFirst();
    for (int i = 0; i < 6; ++i, rs.MoveNext()) {
        SCOPED_TRACE(rows[i].text);
        RecordedRow row;
        row.rs = &rs;
        window.sevDEP_FormatRow(i + 1, row);
        // Grid rows count from 1, as the receipt numbers do, so in this fresh chain the two agree.
        EXPECT_EQ(grid->CellValue(i + 1, QStringLiteral("BelegNr")).toInt(), i + 1);
        EXPECT_EQ(row.texts[QStringLiteral("BelegTyp")], QString::fromLatin1(rows[i].text));
        EXPECT_EQ(row.texts[QStringLiteral("Normal")], QString::fromLatin1(rows[i].normal));
        EXPECT_EQ(row.texts[QStringLiteral("Null")], QStringLiteral("0,00"));
        EXPECT_EQ(row.texts[QStringLiteral("Umsatz")], QString::fromLatin1(rows[i].umsatz));
        // Twelve cells get a weight in a booking's row too, where it is set to false explicitly.
        EXPECT_EQ(row.bold.size(), 12u);
        for (const auto &[key, bold] : row.bold)
            EXPECT_EQ(bold, rows[i].bold) << key.toStdString();
    }

    // The selected row's code, not its text, goes to the print button; a booking is not
    // printed here.
    grid->setRow(2);
    // Moving the selection is what updates both the kind and the button's tag; nothing is clicked
    // in between.
    EXPECT_EQ(window.SelectedKind(), QStringLiteral("BB"));
    EXPECT_EQ(window.findChild<platform::ui::Button *>(QStringLiteral("cmdPrint"))->tag(), QStringLiteral("BB"));
    dialogs.expectMessage(QStringLiteral("Datenerfassungspotokoll"),
                          QStringLiteral("nur Start-, Monats-, oder Jahresbelege drucken. \r\n\r\nFür den Druck"),
                          platform::ui::vbOK);
    window.cmdPrint_Click();
    // No row selected: the same hint.
    window.sevDEP_RowChange(0);
    EXPECT_EQ(window.SelectedKind(), QString());
    dialogs.expectMessage(QStringLiteral("Datenerfassungspotokoll"), QStringLiteral("nur Start-, Monats-, oder"),
                          platform::ui::vbOK);
    window.cmdPrint_Click();
    grid->setRow(6);
    EXPECT_EQ(window.SelectedKind(), QStringLiteral("EB"));
}

// Covers both save buttons, with the dialog cancelled, a path chosen and, for the export, a path
// that cannot be written.
TEST_F(frmRSVKDEPTest, SavesTheExportAndTheRegistrationDataOnlyWhereChosen)
{
    everyKind();
    frmRSVKDEP window(*unit);
    // Built through the same writer but into memory, which gives the bytes that the saved file
    // must repeat.
    const QString text = exportOf(KassenId);
    auto *liste = window.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevListe"));
    EXPECT_EQ(liste->text(), QString()); // read when its tab is first shown
    window.findChild<platform::ui::TabStrip *>(QStringLiteral("sevTab"))->setSelectedItem(2);
    EXPECT_EQ(liste->text(), QString(text).replace(CrLf, QStringLiteral("\n"))); // the control shows lines

    // A file that cannot be opened reads as empty, so this is of use only against content that is
    // not empty. Whether a file exists at all is asked separately.
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Cancelled: nothing is written; chosen: the export's bytes; a folder that does not exist:
    // the warning.
    dialogs.expectSaveFile(std::nullopt);
    window.cmdSave_Click();
    dialogs.expectSaveFile(file("DEP.txt"));
    window.cmdSave_Click();
    EXPECT_EQ(bytes(file("DEP.txt")), text.toUtf8());
    dialogs.expectSaveFile(file("fehlt/DEP.txt"));
    dialogs.expectMessage(QStringLiteral("Datenerfassungsprotokoll"),
                          QStringLiteral("Das Datenerfassungsprotokoll konnte nicht gespeichert werden."),
                          platform::ui::vbOK);
    window.cmdSave_Click();
    // The first request is the cancelled one: the name is proposed before the user decides, and it
    // carries the register's ID.
    const platform::ui::DialogRequest &asked = dialogs.requests().front();
    EXPECT_EQ(asked.defaultText, QStringLiteral("DEP-KASSE-01"));
    EXPECT_EQ(asked.filter, QStringLiteral("Textdatei (*.txt)|*.txt"));
    EXPECT_EQ(asked.defaultExtension, QString());

    // The registration labels and file.
    const auto label = [&window](const char *name) {
        return window.findChild<QLabel *>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(label("lblSigArt"), unit->Unit()->UnitKind());
    EXPECT_EQ(label("lblSigAnbieterInfo"), unit->Unit()->Provider());
    EXPECT_EQ(label("lblSigSerienNumber"), unit->Unit()->CertificateSerial());
    EXPECT_EQ(label("lblSigKassenID"), KassenId);
    EXPECT_EQ(label("lblSigAESKey"), Key);
    EXPECT_EQ(label("lblSigCheckSumme"), unit->GetAESKeyCheckSum());
    dialogs.expectSaveFile(std::nullopt);
    window.cmdSaveRegDaten_Click();
    // Checked before the second click, which writes to the same name.
    EXPECT_FALSE(QFileInfo::exists(file("Anmeldung.txt")));
    dialogs.expectSaveFile(file("Anmeldung.txt"));
    window.cmdSaveRegDaten_Click();
    EXPECT_EQ(dialogs.requests().back().defaultText, QStringLiteral("Anmeldung Finanzonline"));
    const QByteArray raw = bytes(file("Anmeldung.txt"));
    // The comparison is on raw bytes, as UTF-8 would need two for that letter. The escape ends
    // after fc because the s that follows is no hexadecimal digit.
    EXPECT_TRUE(raw.contains("-Benutzerschl\xfcssel AES-256.....")); // one byte for "ü"
    const QStringList lines = Windows1252::Decode(raw).split(CrLf);
    // Eleven lines, each closed by a line end, split into twelve parts; the last part is the empty
    // rest.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.last(), QString());
    EXPECT_EQ(lines.at(0), QStringLiteral("Ihre Daten zur Anmeldung bei FinanzOnline:"));
    EXPECT_EQ(lines.at(1), QString());
    EXPECT_EQ(lines.at(6), QString());
    EXPECT_EQ(lines.at(7), QStringLiteral("Registrierung der Registrierkasse:"));
    EXPECT_EQ(lines.at(5), QStringLiteral("-Seriennummer des Singaturzertifikates...............: ")
                               + unit->Unit()->CertificateSerial());
    EXPECT_EQ(lines.at(8), QStringLiteral("-Kassenidentifikationsnummer.........................: ") + KassenId);
    EXPECT_EQ(lines.at(9), QStringLiteral("-Benutzerschlüssel AES-256...........................: ") + Key);
    // Labels are filled with dots so that the values line up. The register's ID has a label of 28
    // characters and 25 dots, the key one of 26 and 27 dots, and both put the colon at index 53.
    for (int i : {3, 4, 5, 8, 9, 10})
        EXPECT_EQ(lines.at(i).indexOf(QStringLiteral(": ")), 53) << i;
    // The file holds the key: its owner alone may read it.
    EXPECT_EQ(QFile::permissions(file("Anmeldung.txt")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(frmRSVKDEPTest, ExportAndRegistrationFilePassTheIndependentVerifier)
{
    // More than a thousand records through the signing: month and year receipts, cancellations,
    // withdrawals, a failed signature with its collective receipt, the end receipt. The records
    // wait in the outbox until the end receipt moves them.
    moveAfterSigning = false;
    // Durability is no concern of this chain: no disk flush after each booking.
    gConnection->Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    unit->DEPConnection()->Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    // The chain builder returns the day it has reached, so the end receipt is dated there and not
    // before a record already signed.
    const QDate day = mixedChain(900);
    ASSERT_EQ(unit->CreateEndBeleg(day.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("20:00:00")), QString());
    // Keeps the test honest about its size: a chain that came out short would otherwise still
    // verify.
    ASSERT_GE(unit->Records().size(), 1000);
    frmRSVKDEP window(*unit);
    dialogs.expectSaveFile(file("DEP.txt"));
    window.cmdSave_Click();
    dialogs.expectSaveFile(file("Anmeldung.txt"));
    window.cmdSaveRegDaten_Click();
    // The verifier gets nothing but the two saved files and answers with the number of records it
    // checked. Comparing that number also catches records missing from the export.
    EXPECT_EQ(RunDEPVerifier(file("DEP.txt"), file("Anmeldung.txt")),
              QStringLiteral("ok %1").arg(unit->Records().size()));

    // It bites: another key in the registration file.
    QFile reg(file("Anmeldung.txt"));
    ASSERT_TRUE(reg.open(QIODevice::ReadWrite));
    QByteArray changed = reg.readAll();
    // The new text goes over the old one in place and the file is not cut, so the new key has to
    // be as long as the old.
    changed.replace(Key.toLatin1(), platform::signature::RksvCrypto::GenerateAesKey().toLatin1());
    // Reading has left the position at the end; without going back the changed text would be
    // appended after the unchanged one.
    reg.seek(0);
    reg.write(changed);
    reg.close();
    // Only the start of the answer is compared, since the wording of a refusal does not matter
    // here.
    EXPECT_NE(RunDEPVerifier(file("DEP.txt"), file("Anmeldung.txt")).left(3), QStringLiteral("ok "));
}

namespace {

// The DEP window over a company with its address and a receipt printer whose templates are
// the shipped Austrian ones, printing into a sink folder.
class RksvSpecialPrintTest : public frmRSVKDEPTest
{
protected:
    // The company's address has to be inserted before the recordset over it is opened, and the
    // printer object comes from the global application object. Templates are copied into the
    // test's own folder, so a test can point the printer to another path without touching the
    // shipped files.
    RksvSpecialPrintTest()
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbFirmenDaten (Firma1, Strasse, PLZ, Ort, Land) "
                                            "VALUES ('Feinkost Sonnenschein', 'Hauptplatz 1', '8010', 'Graz', 'Österreich')"));
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenStatic,
                           ado::adLockReadOnly);
        gOpos = std::make_shared<VyxOposDllExt::CApplication>();
        printer = gOpos->Printer();
        printer->setWinPrinter(QStringLiteral("Büro"));
        printer->setPrinterType(QStringLiteral("Installierter Windows Drucker"));
        printer->setIsActive(true);
        const QString folder = env.path(QStringLiteral("Formulare/"));
        QDir().mkpath(folder);
        for (const char *name : {"StartBeleg_AT.crd", "MonatsBeleg_AT.crd", "JahresBeleg_AT.crd", "EndBeleg_AT.crd"})
            QFile::copy(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromLatin1(name),
                        folder + QString::fromLatin1(name));
        printer->setTemplateFilename_StartBeleg(folder + QStringLiteral("StartBeleg_AT.crd"));
        printer->setTemplateFilename_MonatsBeleg(folder + QStringLiteral("MonatsBeleg_AT.crd"));
        printer->setTemplateFilename_JahresBeleg(folder + QStringLiteral("JahresBeleg_AT.crd"));
        printer->setTemplateFilename_EndBeleg(folder + QStringLiteral("EndBeleg_AT.crd"));
    }
    // The globals outlive a test, so they are released here, the printer before the application it
    // came from. This runs before the members and the base fixture go, while the databases are
    // still there.
    ~RksvSpecialPrintTest() override
    {
        printer.reset();
        gOpos.reset();
        gFirmenDaten.reset();
    }

    // Initialised before the constructor's body runs, so the sink is in place when the printer is
    // set up.
    vyxtest::PrinterSink sink{env.path(QStringLiteral("Drucker"))};
    std::shared_ptr<VyxOposDllExt::CPrinter> printer;
};

} // namespace

TEST_F(RksvSpecialPrintTest, EachSpecialReceiptPrintsItsRowWithItsQrCodeAndNeverTheKey)
{
    everyKind();
    const QList<DEPSatz> records = unit->Records();
    frmRSVKDEP window(*unit);
    auto *grid = window.findChild<platform::ui::DataGrid *>(QStringLiteral("sevDEP"));
    // One printed receipt: the grid row to select, its heading and the texts that this kind has
    // beyond the common ones.
    struct Case
    {
        int row;
        const char *title;
        std::vector<QString> expected;
    };
    // The unit's long provider text wraps beside the certificate's caption.
    const QString serial = unit->Unit()->CertificateSerial();
    const QString checkValue = QStringLiteral("Prüfwert AES-Schlüssel ") + unit->GetAESKeyCheckSum();
    // The month receipt bears the time of the last sale before it, the year receipt the last
    // second of the year. Start and end receipt show the certificate's serial and the key's check
    // value.
    const Case cases[] = {
        {1, "STARTBELEG", {serial, checkValue, QStringLiteral("Datum 2026-03-01T08:00:00")}},
        {3, "MONATSBELEG", {QStringLiteral("Umsatzzähler € 12,50"), QStringLiteral("Datum 2026-03-10T10:00:00")}},
        {4, "JAHRESBELEG", {QStringLiteral("Umsatzzähler € 12,50"), QStringLiteral("Datum 2026-12-31T23:59:59")}},
        {6, "SCHLUSSBELEG", {QStringLiteral("Umsatzzähler € 25,00"), serial, checkValue}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        grid->setRow(c.row);
        window.cmdPrint_Click();
        // Each click must add exactly one job. For the row of MONATSBELEG the array index is 1, so
        // two jobs are expected by then.
        ASSERT_EQ(sink.jobs().size(), std::size_t(&c - cases + 1));
        const QString text = vyxtest::PdfPages(sink.jobs().last().file).join(QString())
                                 .normalized(QString::NormalizationForm_KC);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title)));
        for (const QString &common : {QStringLiteral("Feinkost Sonnenschein"), QStringLiteral("Beleg-Nr. %1").arg(c.row),
                                      QStringLiteral("Kassen-ID KASSE-01"), QStringLiteral("Betrag € 0,00")})
            EXPECT_TRUE(text.contains(common)) << common.toStdString();
        for (const QString &expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
        // The first twelve characters are enough to recognise the key, and they would still be
        // found if the rest had wrapped to another line.
        EXPECT_FALSE(text.contains(Key.left(12)));
        // Comparing the whole list also demands that the page carries no second code. Records
        // count from 0 and rows from 1, hence the row minus one.
        EXPECT_EQ(vyxtest::DecodeBarcodes(sink.jobs().last().file),
                  QStringList{QStringLiteral("QR-Code:")
                              + platform::signature::RksvCrypto::MachineReadableCode(records.at(c.row - 1).DEPCode)});
    }
    // The receipt objects stay alive after printing, so they are asked as well: the key must not
    // have been handed to them.
    EXPECT_EQ(printer->StartBeleg()->AESKey(), QString());
    EXPECT_EQ(printer->EndBeleg()->AESKey(), QString());
}

// The software unit's provider text takes two lines on the start and the end receipt; the
// certificate's line below it stays clear of them.
TEST_F(RksvSpecialPrintTest, TheProviderTextLeavesTheCertificatesLineClear)
{
    everyKind();
    frmRSVKDEP window(*unit);
    auto *grid = window.findChild<platform::ui::DataGrid *>(QStringLiteral("sevDEP"));
    // The first and the last word stand for the two ends of the text, which makes the line break
    // visible in their positions.
    const QStringList provider = unit->GetAnbieter().split(QLatin1Char(' '));
    ASSERT_GT(provider.size(), 4);
    for (const int row : {1, 6}) {
        SCOPED_TRACE(row);
        grid->setRow(row);
        window.cmdPrint_Click();
        const QList<vyxtest::PdfWord> words = vyxtest::PdfWords(sink.jobs().last().file);
        // Finds the first word on the page with exactly this text. A word that is not there gives
        // a null rectangle, which the assertions below catch before positions are compared.
        const auto box = [&words](const QString &text) {
            // The PDF's text has the font's ligatures ("ﬁ").
            const auto found = std::find_if(words.begin(), words.end(), [&text](const vyxtest::PdfWord &w) {
                return w.text.normalized(QString::NormalizationForm_KC) == text;
            });
            return found == words.end() ? QRectF() : found->box;
        };
        const QRectF certificate = box(QStringLiteral("Zertifikat"));
        const QRectF first = box(provider.first());
        const QRectF last = box(provider.last());
        ASSERT_FALSE(certificate.isNull());
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(last.isNull());
        // Vertical positions grow downwards, so a larger top means a lower line.
        EXPECT_GT(last.top(), first.top()) << "the text takes two lines";
        EXPECT_LE(last.bottom(), certificate.top());
        // The serial shares its top with the caption, so the two stand on one line.
        EXPECT_EQ(box(unit->Unit()->CertificateSerial()).top(), certificate.top());
    }
}

// Two failures in a row on one window: first the printer is switched off, then it is on but its
// template file does not exist.
TEST_F(RksvSpecialPrintTest, NoPrinterOrNoTemplateIsToldAndPrintsNothing)
{
    frmRSVKDEP window(*unit);
    window.findChild<platform::ui::DataGrid *>(QStringLiteral("sevDEP"))->setRow(1);
    printer->setIsActive(false);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("da kein Drucker ausgewählt wurde.\r\n\r\nSie können den Drucker unter "
                                         "Einstellungen -> Gerätesteuerung auswählen."),
                          platform::ui::vbOK);
    window.cmdPrint_Click();
    // The receipt is filled before the printer is asked for.
    EXPECT_EQ(printer->StartBeleg()->BelegNr(), QStringLiteral("1"));
    EXPECT_EQ(printer->StartBeleg()->Firma1(), QStringLiteral("Feinkost Sonnenschein"));

    printer->setIsActive(true);
    printer->setTemplateFilename_StartBeleg(env.path(QStringLiteral("Formulare/Fehlt.crd")));
    // Two messages for one click, in this order: the template's own, then the window's, which
    // names the receipt that failed.
    dialogs.expectMessage(QStringLiteral("Druckvorlage"), platform::ui::vbOK);
    dialogs.expectMessage(QStringLiteral("Datenerfassungsprotokoll"),
                          QStringLiteral("Der Startbeleg konnte nicht gedruckt werden."), platform::ui::vbOK);
    window.cmdPrint_Click();
    EXPECT_TRUE(sink.jobs().isEmpty());
}

// A shop whose only printer is its receipt printer: the machine has no printer for the
// templates, so "Beleg drucken" prints the start, month, year and end receipts on the receipt
// printer, each with its DEP record's number, the register ID and the record's code (the
// thermal model's QR code, read back from its command), never the key.
TEST_F(RksvSpecialPrintTest, WithOnlyAReceiptPrinterTheSpecialReceiptsPrintOnIt)
{
    everyKind();
    const QList<DEPSatz> records = unit->Records();
    vyxtest::NoPrinters none(env.path(QStringLiteral("Kein Drucker")));
    const QString port = env.path(QStringLiteral("bon.prn"));
    // With no Windows printer named, the port is all that is left. It is an ordinary file here, so
    // the raw printer commands can be read back.
    printer->setWinPrinter(QString());
    printer->setPort(port);
    frmRSVKDEP window(*unit);
    auto *grid = window.findChild<platform::ui::DataGrid *>(QStringLiteral("sevDEP"));
    struct Case
    {
        int row;
        const char *title;
        const char *counter; // nullptr: none on this receipt
    };
    // Captions are padded to 16 characters on the receipt printer: Umsatzzähler has 12 and gets
    // four blanks, Beleg-Nr. has 9 and gets seven. The texts compared below depend on that.
    const Case cases[] = {
        {1, "STARTBELEG", nullptr},
        {3, "MONATSBELEG", "Umsatzzähler    € 12,50"},
        {4, "JAHRESBELEG", "Umsatzzähler    € 12,50"},
        {6, "SCHLUSSBELEG", "Umsatzzähler    € 25,00"},
    };
    const auto read = [&port] {
        QFile file(port);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const char *model : {"Thermodrucker 80 mm (48 Zeichen)", "Textdrucker ohne Steuerzeichen (40 Zeichen)"}) {
        printer->setPrinterType(QString::fromLatin1(model));
        // The branch follows the model's name: the thermal model prints a real QR code, the plain
        // text model has to spell the code out.
        const bool qr = printer->PrinterType().startsWith(QLatin1String("Thermo"));
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(model) + " " + c.title);
            // Removed before each print, so what is read afterwards belongs to this receipt alone
            // and not to the one before.
            QFile::remove(port);
            grid->setRow(c.row);
            window.cmdPrint_Click();
            EXPECT_EQ(dialogs.pending(), 0u);
            vyxtest::ReceiptPrinterSimulator receipt;
            receipt.feed(read());
            const QStringList lines = receipt.lines();
            const QString code = platform::signature::RksvCrypto::MachineReadableCode(records.at(c.row - 1).DEPCode);
            // An empty code would be contained in any text, and the check for the text model would
            // then pass without proof.
            ASSERT_FALSE(code.isEmpty());
            EXPECT_EQ(lines.filter(QString::fromLatin1(c.title)).size(), 1);
            EXPECT_TRUE(lines.contains(QStringLiteral("Beleg-Nr.       %1").arg(records.at(c.row - 1).RsvkBelegNr)));
            EXPECT_TRUE(lines.contains(QStringLiteral("Kassen-ID       KASSE-01")));
            if (qr) {
                EXPECT_EQ(receipt.qrCodes(), QList<QByteArray>{code.toUtf8()});
                if (c.counter) {
                    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.counter)));
                }
            } else {
                // The code as text, whole, in lines of the model's width.
                EXPECT_TRUE(lines.join(QString()).contains(code));
                for (const QString &line : lines)
                    EXPECT_LE(line.size(), 40) << line.toStdString();
            }
            EXPECT_FALSE(lines.join(QString()).contains(Key.left(12)));
        }
    }
    // Neither the replaced printer set nor the fixture's sink received a page: everything went
    // through the port.
    EXPECT_TRUE(none.jobs().isEmpty());
    EXPECT_TRUE(sink.jobs().isEmpty());
}

// The export starts a new group where the certificate changes, while numbering and chaining belong
// to the register and go on.
TEST_F(frmRSVKDEPTest, ARegisterWhoseUnitWasReplacedExportsOneGroupPerCertificate)
{
    sale(QDate(2026, 3, 10));
    const QString first = unit->Unit()->Certificate();
    // Another unit for the same register and DEP, as after a replaced signature card.
    const QString path = env.path(QStringLiteral("Zweite.p12"));
    ASSERT_EQ(platform::signature::SoftwareSignatureUnit::Create(path, QStringLiteral("geheim"), QStringLiteral("Zweite")),
              QString());
    // The factory refers to the local path, so it may be called only while this test's body runs.
    // The old unit is given up here, which is why its certificate was read beforehand.
    unit = std::make_unique<RksvDEPAT>([&path](const QString &) {
        return std::make_unique<platform::signature::SoftwareSignatureUnit>(path, QStringLiteral("geheim"));
    });
    // Register ID and key stay those of the first unit. They have to be set before the unit is
    // initialised and its DEP opened, so that the sales continue the same chain.
    unit->setKassenID(KassenId);
    unit->setSteuerSatz_Normal(20);
    unit->SetAesKey(Key);
    ASSERT_TRUE(unit->Initialize()) << unit->ErrorMessage().toStdString();
    unit->OpenDEP();
    sale(QDate(2026, 3, 11));
    sale(QDate(2026, 3, 12));
    const QString second = unit->Unit()->Certificate();
    ASSERT_NE(first, second);

    const QJsonArray groups = QJsonDocument::fromJson(exportOf(KassenId).toUtf8())
                                  .object()
                                  .value(QStringLiteral("Belege-Gruppe"))
                                  .toArray();
    ASSERT_EQ(groups.size(), 2);
    struct Group
    {
        QString certificate;
        int records;
    };
    // The start receipt and the sale of 10 March carry the first certificate, the sales of 11 and
    // 12 March the second. All lie in one month, so no closing receipt comes between them.
    const Group expected[] = {{first, 2}, {second, 2}};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject group = groups.at(i).toObject();
        EXPECT_EQ(group.value(QStringLiteral("Signaturzertifikat")).toString(), expected[i].certificate);
        EXPECT_EQ(group.value(QStringLiteral("Belege-kompakt")).toArray().size(), expected[i].records);
    }
    // The chain runs on across the groups.
    frmRSVKDEP window(*unit);
    dialogs.expectSaveFile(file("DEP.txt"));
    window.cmdSave_Click();
    dialogs.expectSaveFile(file("Anmeldung.txt"));
    window.cmdSaveRegDaten_Click();
    // Four records over two groups, verified with one registration file although the certificate
    // changed halfway.
    EXPECT_EQ(RunDEPVerifier(file("DEP.txt"), file("Anmeldung.txt")), QStringLiteral("ok 4"));
}
