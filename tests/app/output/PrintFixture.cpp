/*
 * Extends the output fixture for tests that print through the main window. SetUp adds the window,
 * the template files, a PDF folder and a full company record to what OutputTest prepared. The
 * helpers then either swap the window's label engine for a recording one, point the receipt
 * printer at a file, or create voucher and invoice rows to print. TearDown removes the window
 * first and resets the print options before the base class takes down the library and the company.
 */
#include "PrintFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CSystem.h>
#include <Connection.h>
#include <Recordset.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace outputtest {

void PrintTest::SetUp()
{
    OutputTest::SetUp();
    main = std::make_unique<frmMDIMain>();
    // Fills the folder that OutputTest::SetUp created and already named in the printer's template
    // paths. Only templates not yet there are copied.
    print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    gPDFPath = gFirmenPath + QStringLiteral("PDF/");
    QDir().mkpath(gPDFPath);
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1=?, Strasse=?, PLZ=?, Ort=?, Telefon=?, "
                                        "Telefax=NULL, EMail=?, UstID=?, Bank=?, KontoNr=?, IBAN=?, BIC=?;"),
                         {QStringLiteral("Feinkost Sonnenschein"), QStringLiteral("Marktplatz 3"),
                          QStringLiteral("34117"), QStringLiteral("Kassel"), QStringLiteral("0561 12345"),
                          QStringLiteral("laden@sonnenschein.de"), QStringLiteral("DE123456789"),
                          QStringLiteral("Sparkasse Kassel"), QStringLiteral("1234567"),
                          QStringLiteral("DE02520503530001234567"), QStringLiteral("HELADEF1KAS")});
    // The record was opened before the UPDATE above and would go on showing the old values without
    // this.
    gFirmenDaten->Requery();
}

void PrintTest::TearDown()
{
    // The window goes while gOpos and the company still exist; the base TearDown removes both.
    main.reset();
    gAskKundenDaten = false;
    gTSEDefaultBelegFormular = false;
    gOverLoadCDataAuftrag = false;
    gPrintNullTaxAtAuftrag = false;
    gAddLFToAuftragSerienNumber = false;
    gPrintKundenDaten = PrintKundenDatenRecord{};
    gAuftragPrintTemplate = AuftragPrintTemplateRecord{};
    gSendMail = SendMailRecord{};
    OutputTest::TearDown();
}

// The window takes over the engine; the reference is taken before the move and stays valid only
// while the window keeps this engine. Do not use it after a second call or after TearDown.
vyxtest::RecordingEngine &PrintTest::recording()
{
    auto engine = std::make_unique<vyxtest::RecordingEngine>();
    vyxtest::RecordingEngine &ref = *engine;
    main->replaceMainLabel(std::move(engine));
    return ref;
}

std::shared_ptr<ado::Recordset> PrintTest::voucher(qint32 id, double betrag)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbGutscheine (GutscheinID, PersonalName, Betrag, Bezeichnung, "
                                        "LangText, Datum) VALUES (?, ?, ?, ?, ?, ?);"),
                         {id, QString::fromLatin1(firmatest::LoginName), betrag, QStringLiteral("Geschenkgutschein"),
                          QStringLiteral("Einzulösen in allen Filialen"), QDate(2027, 3, 5)});
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(QStringLiteral("SELECT * FROM tbGutscheine WHERE GutscheinID=?;"), gConnection, ado::adOpenStatic,
             ado::adLockOptimistic, {id});
    return rs;
}

// Redirects the receipt printer to a file in the test folder by entering its path as the port. The
// entries take effect only with LoadConfig. The returned path is meant for takePortBytes.
QString PrintTest::receiptPrinterOnFile(const QString &type, const QString &fileName)
{
    const QString port = env.path(fileName);
    gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Type"), type, gOpos->ConfigFileName());
    gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Port"), port, gOpos->ConfigFileName());
    gOpos->LoadConfig();
    return port;
}

// Removes the file after reading, so a later call sees only what was printed since. If nothing was
// written the test is marked as failed and the result is empty.
QByteArray PrintTest::takePortBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing written to " << path.toStdString();
    const QByteArray bytes = file.readAll();
    file.close();
    file.remove();
    return bytes;
}

// Works in two steps: post() writes the receipt with totals derived from the lines, then the
// UPDATE fills the address, delivery and payment columns that post() leaves out. The time is a
// real QTime here, not the text that register receipts carry.
qint64 PrintTest::document(const QString &belegTyp, qint32 belegNr, const std::vector<Line> &lines)
{
    Beleg b;
    b.belegTyp = belegTyp;
    b.belegNr = belegNr;
    b.zahlArt = QStringLiteral("UEBERWEISUNG");
    b.kundenNr = 1042;
    b.vorname = QStringLiteral("Erika");
    b.name = QStringLiteral("Musterfrau");
    b.zeit = QTime(9, 30);
    b.lines = lines;
    const qint64 id = post(b);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Anrede=?, Firma=?, Strasse=?, PLZ=?, Ort=?, EMail=?, "
                                        "ZahlungBis=?, LieferDatum=?, ProjektNr=?, ZahlungsBedingung=?, SchlussText=?, "
                                        "LieferArt=? WHERE BuchungID=?;"),
                         {QStringLiteral("Frau"), QStringLiteral("Musterbau GmbH"), QStringLiteral("Hauptstr. 1"),
                          QStringLiteral("12345"), QStringLiteral("Musterort"), QStringLiteral("erika@musterbau.de"),
                          QDate(2027, 3, 19), QDate(2027, 3, 4), QStringLiteral("P-7"),
                          QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug."),
                          QStringLiteral("Vielen Dank für Ihren Auftrag."), QStringLiteral("Abholung"), id});
    return id;
}

// Checks every part even after one is missing, and prints the whole text with each failure. An
// empty list passes.
void ExpectAll(const QString &text, const QStringList &parts)
{
    for (const QString &part : parts)
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
}

QString Declared(const vyxtest::RecordingEngine &engine, const QString &name, bool field)
{
    return engine.declared(name, field);
}

} // namespace outputtest
