// The register's own posting on an Austrian company made from the templates: each booking is
// signed inside its transaction through the signing interface, and a booking whose signing
// fails is not made.
#include "ModalAnswers.h"
#include "SaleFixture.h"
#include "shell/frmMDIMain.h"
#include "RksvSaleLine.h"
#include "RksvVerifier.h"
#include "ScriptedSignatureUnit.h"
#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "output/KassenBelegPrint.h"
#include "rksv/RksvDEPAT.h"
#include "startup/ListCatalogues.h"

#include <Connection.h>
#include <Recordset.h>
#include <RksvCrypto.h>

#include <gtest/gtest.h>

#include <AdoConstants.h>
#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <DataGrid.h>
#include <Field.h>
#include <ModalDriver.h>
#include <ReceiptPrinterSimulator.h>
#include <RecordingEngine.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using registertest::SaleTest;
namespace RksvCrypto = platform::signature::RksvCrypto;

class RksvRegisterTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gUseGutscheinServer = false;
        unit = std::make_shared<RksvDEPAT>([this](const QString &kassenId) {
            QString failure;
            auto inner = std::make_unique<rksvtest::ScriptedSignatureUnit>(
                RksvDEPAT::RegisterSoftwareUnit(kassenId, true, &failure));
            scripted = inner.get();
            return inner;
        });
        unit->setKassenID(station());
        unit->setSteuerSatz_Null(0);
        unit->setSteuerSatz_Normal(20);
        unit->setSteuerSatz_Ermaessigt1(10);
        unit->setSteuerSatz_Ermaessigt2(13);
        unit->setSteuerSatz_Besonders(19);
        unit->SetAesKey(RksvCrypto::GenerateAesKey());
        ASSERT_TRUE(unit->Initialize()) << unit->ErrorMessage().toStdString();
        unit->OpenDEP();
        ASSERT_TRUE(unit->DEPIsOpen()) << unit->DEPFailure().toStdString();
        ASSERT_EQ(unit->CreateStartBeleg(QStringLiteral("01.03.2026"), QStringLiteral("08:00:00")), QString());
        unit->setActive(true);
        gRKSVActive = true;
        gDEPAT = unit;
        mdlDezuzorurodu50::SetBuchungSignatur(unit);
    }
    void TearDown() override
    {
        gOpos.reset();
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        gRKSVActive = false;
        gDEPAT.reset();
        unit.reset();
        SaleTest::TearDown();
    }
    qint32 buchen(double brutto)
    {
        kasse->LoadBestellungen();
        const Currency total = Currency::fromDouble(brutto, RoundingMode::HalfAwayFromZero);
        return kasse->AddBuchung(QStringLiteral("bar"), QString(), QString(), total, total, Currency());
    }

    // The register's receipt printer set to the printer model type, writing to a file port; the
    // journal's columns as every start adds them (the receipt reads its row there).
    void useReceiptPrinter(const QString &type)
    {
        mdlDezuzorurodu50::AddTSEListFields();
        kasse->LoadSQLFieldListKasseBuchung();
        const QString config = gFirmenPath + QStringLiteral("OposConfig.ini");
        if (!gOpos)
            gOpos = std::make_shared<VyxOposDllExt::CApplication>();
        gOpos->setConfigFileName(config);
        gOpos->setRSVK_Active(true);
        gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Type"), type, config);
        gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Port"), port(), config);
        gOpos->LoadConfig();
        QFile::remove(port());
    }
    QString port() const { return env.path(QStringLiteral("bon.prn")); }
    // The receipt of the booking printed on the form printer; what the printout declared.
    vyxtest::RecordingEngine &aufFormularDrucker(qint64 buchungId)
    {
        auto recording = std::make_unique<vyxtest::RecordingEngine>();
        vyxtest::RecordingEngine &engine = *recording;
        main->replaceMainLabel(std::move(recording));
        ado::Recordset row;
        row.setCursorLocation(ado::adUseClient);
        row.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID = ?;"), gConnection, ado::adOpenStatic,
                 ado::adLockOptimistic, {buchungId});
        // A receipt that did not print ends the test.
        if (!PrintKassenBeleg(row, 2))
            throw std::runtime_error("the receipt of booking " + std::to_string(buchungId) + " did not print");
        return engine;
    }
    // What the receipt printer printed since its port was last emptied; the port emptied again.
    vyxtest::ReceiptPrinterSimulator printed() const
    {
        QFile file(port());
        vyxtest::ReceiptPrinterSimulator receipt;
        if (file.open(QIODevice::ReadOnly))
            receipt.feed(file.readAll());
        file.close();
        QFile::remove(port());
        return receipt;
    }
    // The receipt printed carries the record: its title once, the booking's number, the register
    // ID, the record's RKSV number and its code, as the printer's QR code or, on the text
    // printer, as text in the lines after the RKSV number's line and a blank line.
    void expectPrintedRecord(const DEPSatz &record, const QString &title, bool qrCode) const
    {
        const vyxtest::ReceiptPrinterSimulator receipt = printed();
        const QStringList lines = receipt.lines();
        const QString code = RksvCrypto::MachineReadableCode(record.DEPCode);
        ASSERT_FALSE(code.isEmpty());
        EXPECT_EQ(lines.filter(title).size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Beleg-Nr     %1").arg(
            value(*gConnection, QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=%1").arg(record.BuchungID))
                .toString())));
        EXPECT_TRUE(lines.contains(QStringLiteral("Kassen-ID       ") + station()));
        EXPECT_TRUE(lines.contains(QStringLiteral("RKSV-Beleg-Nr.  %1").arg(record.RsvkBelegNr)));
        if (qrCode) {
            EXPECT_EQ(receipt.qrCodes(), QList<QByteArray>{code.toUtf8()});
            return;
        }
        EXPECT_TRUE(receipt.qrCodes().isEmpty());
        const auto caption = std::find_if(lines.begin(), lines.end(),
                                          [](const QString &l) { return l.startsWith(QLatin1String("RKSV-Beleg-Nr.")); });
        const qsizetype at = caption == lines.end() ? -1 : qsizetype(caption - lines.begin());
        QString printedCode;
        for (qsizetype k = at + 2; at >= 0 && k < lines.size() && !lines.at(k).isEmpty(); ++k)
            printedCode += lines.at(k);
        EXPECT_EQ(printedCode, code);
    }

    // The receipt cancelled from the journal with a reason, its cancellation receipt sent to the
    // receipt printer.
    void stornoAufBonDrucker(qint32 id)
    {
        kasse->LoadKasseBuchungen();
        auto *journal = kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevJornal"));
        ASSERT_NE(journal, nullptr);
        const int journalRow = journal->FindRow(QStringLiteral("BuchungID"), QString::number(id));
        ASSERT_GT(journalRow, 0);
        journal->setRow(journalRow);
        vyxtest::whenModalOpens([](QWidget *reason) {
            vyxtest::whenModalOpens([](QWidget *choice) { vyxtest::click(choice, QStringLiteral("cmdBON")); });
            vyxtest::control<platform::ui::CaptionEdit>(reason, QStringLiteral("sevStornoText"))
                ->setText(QStringLiteral("Falsch gebucht"));
            vyxtest::click(reason, QStringLiteral("cmdOK"));
        });
        kasse->cmdJornalStorno_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.pending(), 0u);
    }

    std::shared_ptr<RksvDEPAT> unit;
    rksvtest::ScriptedSignatureUnit *scripted = nullptr;
};

} // namespace

TEST_F(RksvRegisterTest, ASaleIsSignedWithItsBookingAndAnUnmappedRateFailsIt)
{
    rksvtest::SaleLine("4001", 12.50, 20);
    rksvtest::SaleLine("4002", 3.00, 10);
    const qint32 id = buchen(15.50);
    ASSERT_GT(id, 0);
    QCoreApplication::processEvents(); // the posted move into the DEP
    QList<DEPSatz> records = unit->Records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.last().BuchungID, id);
    EXPECT_EQ(records.last().Umsatz, 1550);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbDEPAusgang")).toInt(), 0);
    EXPECT_TRUE(unit->LoadRSVKInfoFromBuchungID(id, station(), QStringLiteral("BB")));
    EXPECT_EQ(unit->RSVK_Info_BelegNr(), QStringLiteral("2"));

    // A rate in no slot: the register reports the signing's answer, the booking is not made
    // and its number is not used.
    const qint64 buchungen = value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung")).toLongLong();
    const qint32 nk = value(*gConnection, QStringLiteral("SELECT NK_BN FROM tbFirmenDaten")).toInt();
    rksvtest::SaleLine("4003", 7.00, 7);
    dialogs.expectMessage(QStringLiteral("ist keinem RKSV-Steuersatz zugeordnet"));
    EXPECT_EQ(buchen(7.00), 0);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung")).toLongLong(), buchungen);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT NK_BN FROM tbFirmenDaten")).toInt(), nk);
    EXPECT_EQ(unit->Records().size(), 2);
}

TEST_F(RksvRegisterTest, ACardPulledBetweenTheSaleGateAndItsSignatureBooksTheSaleWithTheFailureMarker)
{
    // The gate finds the card; it is gone when the booking is signed.
    rksvtest::SaleLine("4001", 12.50, 20);
    scripted->setSigning(rksvtest::ScriptedSignatureUnit::Signing::Throw);
    dialogs.expectMessage(QStringLiteral("RKSV Sicherheitseinrichtung"),
                          QStringLiteral("\"Sicherheitseinrichtung ausgefallen\""), platform::ui::vbOK);
    const qint32 id = buchen(12.50);
    ASSERT_GT(id, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(scripted->log().contains(QStringLiteral("CheckCard")));
    const QList<DEPSatz> records = unit->Records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.last().BuchungID, id);
    EXPECT_TRUE(RksvCrypto::IsFailedSignature(records.last().DEPCode));
    EXPECT_EQ(records.last().Umsatz, 1250);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbDEPAusgang")).toInt(), 0);
}

// The unit's file removed while the register runs: the sale is refused with the unit's own
// reason, nothing is booked, and with the file back the next sale is signed.
TEST_F(RksvRegisterTest, ASaleRefusedForAMissingUnitFileNamesTheReason)
{
    const QString path = RksvDEPAT::SoftwareUnitFile(station());
    QFile unitFile(path);
    ASSERT_TRUE(unitFile.open(QIODevice::ReadOnly));
    const QByteArray good = unitFile.readAll();
    unitFile.close();
    ASSERT_TRUE(QFile::remove(path));
    const qint64 buchungen = value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung")).toLongLong();

    rksvtest::SaleLine("4001", 12.50, 20);
    dialogs.expectMessage(QStringLiteral("RKSV Meldung"),
                          QStringLiteral("Die Datei '%1' der Signatureinheit fehlt.").arg(path), platform::ui::vbOK);
    EXPECT_EQ(buchen(12.50), 0);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung")).toLongLong(), buchungen);

    ASSERT_TRUE(unitFile.open(QIODevice::WriteOnly));
    ASSERT_EQ(unitFile.write(good), good.size());
    unitFile.close();
    EXPECT_GT(buchen(12.50), 0);
}

// The register's software unit fails (its file no longer readable) and comes back. The sale
// gate refuses the sale while the unit is down; a deposit is booked and signed with the failure
// marker; the first sale after the unit is back ends the failure with the collective receipt.
// Every record names the register's certificate in field 11, so the export is one group that
// the independent verifier accepts, and the deposit's receipt prints its failure note as a
// note, not as a cancellation.
TEST_F(RksvRegisterTest, BookingThroughAUnitFailureKeepsTheRegistersCertificate)
{
    const QString serial = unit->Unit()->CertificateSerialHex();
    ASSERT_FALSE(serial.isEmpty());
    rksvtest::SaleLine("4001", 12.50, 20);
    ASSERT_GT(buchen(12.50), 0);
    QCoreApplication::processEvents();

    QFile unitFile(RksvDEPAT::SoftwareUnitFile(station()));
    ASSERT_TRUE(unitFile.open(QIODevice::ReadOnly));
    const QByteArray good = unitFile.readAll();
    unitFile.close();
    const auto writeUnit = [&unitFile](const QByteArray &bytes) {
        ASSERT_TRUE(unitFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(unitFile.write(bytes), bytes.size());
        unitFile.close();
    };
    writeUnit("kein PKCS#12");

    rksvtest::SaleLine("4002", 3.00, 10);
    dialogs.expectMessage(QStringLiteral("RKSV Meldung"), QStringLiteral("steht im Moment nicht zur Verfügung"),
                          platform::ui::vbOK);
    EXPECT_EQ(buchen(3.00), 0);
    EXPECT_TRUE(unit->Unit()->CertificateSerialHex().isEmpty()) << "the unit is down";

    // A deposit while the unit is down.
    dialogs.expectMessage(QStringLiteral("RKSV Sicherheitseinrichtung"),
                          QStringLiteral("\"Sicherheitseinrichtung ausgefallen\""), platform::ui::vbOK);
    gOpos = std::make_shared<VyxOposDllExt::CApplication>();
    gOpos->setRSVK_Active(true);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // The output choice after the booking: no print here, the receipt is printed below.
        vyxtest::whenModalOpens([](QWidget *choice) { vyxtest::click(choice, QStringLiteral("cmdCancel")); });
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))
            ->setText(QStringLiteral("Wechselgeld"));
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(QStringLiteral("20,00"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->KassenEinlage();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.pending(), 0u);
    const DEPSatz einlage = unit->Records().last();
    ASSERT_TRUE(RksvCrypto::IsFailedSignature(einlage.DEPCode));

    // Its receipt on the form printer: the failure note as the note, no cancellation reason.
    vyxtest::RecordingEngine &engine = aufFormularDrucker(einlage.BuchungID);
    EXPECT_EQ(engine.declared(QStringLiteral("RSVK_Hinweis")), QStringLiteral("Sicherheitseinrichtung ausgefallen"));
    EXPECT_EQ(engine.declared(QStringLiteral("Infotext"), true), QString());
    EXPECT_EQ(engine.declared(QStringLiteral("BelegTitle")), QStringLiteral("Kassenbeleg"));

    // The unit is back: the next sale is signed and ends the failure.
    writeUnit(good);
    ASSERT_GT(buchen(3.00), 0);
    QCoreApplication::processEvents();

    const QList<DEPSatz> records = unit->Records();
    QStringList kinds;
    for (const DEPSatz &r : records)
        kinds << r.BelegTyp + (RksvCrypto::IsFailedSignature(r.DEPCode) ? QStringLiteral("!") : QString());
    EXPECT_EQ(kinds, (QStringList{"SB", "BB", "BB!", "BB", "BB"}));
    for (const DEPSatz &r : records)
        EXPECT_EQ(r.CertificateSerial(), serial) << r.RsvkBelegNr;
    // The QR code of the deposit names it too.
    EXPECT_EQ(RksvCrypto::MachineReadableCode(records.at(2).DEPCode).split(QLatin1Char('_')).at(11), serial);

    const QString folder = env.path(QStringLiteral("Export/"));
    QDir().mkpath(folder);
    QFile exported(folder + QStringLiteral("DEP.txt"));
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    ASSERT_EQ(unit->WriteDEPExport(exported), QString());
    exported.close();
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QJsonArray groups =
        QJsonDocument::fromJson(exported.readAll()).object().value(QStringLiteral("Belege-Gruppe")).toArray();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.at(0).toObject().value(QStringLiteral("Belege-kompakt")).toArray().size(), records.size());
    EXPECT_EQ(rksvtest::RunVerifier(folder, station(), unit->Unit()->Certificate(),
                                    {{[&records] {
                                          QStringList codes;
                                          for (const DEPSatz &r : records)
                                              codes << r.DEPCode;
                                          return codes;
                                      }(),
                                      unit->GetAesKey()}}),
              QStringList{QStringLiteral("ok %1").arg(records.size())});
}

// A signed cash sale and its cancellation from the journal, each receipt printed on the
// receipt printer (the text printer without control codes and a thermal model, both on a file
// port): each carries the register ID, its DEP record's RKSV receipt number beside the
// booking's number, and its record's code, as text or as the model's QR code; the code read
// back is the record's.
TEST_F(RksvRegisterTest, TheSaleAndItsCancellationPrintTheirRecordsOnTheReceiptPrinter)
{
    struct Model
    {
        const char *type;
        bool qrCode;
    };
    const Model models[] = {{"Textdrucker ohne Steuerzeichen (40 Zeichen)", false},
                            {"Thermodrucker 80 mm (48 Zeichen)", true}};
    for (const Model &m : models) {
        SCOPED_TRACE(m.type);
        useReceiptPrinter(QString::fromLatin1(m.type));
        rksvtest::SaleLine("4001", 12.50, 20);
        const qint32 id = buchen(12.50);
        ASSERT_GT(id, 0);
        QCoreApplication::processEvents(); // the posted move into the DEP
        const DEPSatz sale = unit->Records().last();
        ASSERT_EQ(sale.BuchungID, id);
        ado::Recordset row;
        row.setCursorLocation(ado::adUseClient);
        row.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID = ?;"), gConnection, ado::adOpenStatic,
                 ado::adLockOptimistic, {id});
        ASSERT_TRUE(PrintKassenBeleg(row, 1));
        expectPrintedRecord(sale, QStringLiteral("Kassenbeleg"), m.qrCode);

        // Cancelled from the journal; its receipt goes to the receipt printer.
        stornoAufBonDrucker(id);
        const DEPSatz storno = unit->Records().last();
        ASSERT_EQ(storno.BuchungID, id);
        ASSERT_NE(storno.RsvkBelegNr, sale.RsvkBelegNr);
        expectPrintedRecord(storno, QStringLiteral("Stornobeleg"), m.qrCode);
    }
}

// A cash sale of 4,90 (3,90 at 20 %, 1,00 at 10 %; 5,00 tendered, 0,10 change) made at
// 09:01:16, cancelled from the journal later: its cancellation receipt, on the receipt printer
// and on the form printer, states what its own record states: the moment that record was
// signed and the amounts it took back, -4,90 in all, -3,90 and -1,00 per rate, the cash back
// in full. Nothing of the sale's time or tendered amount stands beside the code.
TEST_F(RksvRegisterTest, TheCancellationReceiptStatesItsRecordsMomentAndAmounts)
{
    useReceiptPrinter(QStringLiteral("Textdrucker ohne Steuerzeichen (40 Zeichen)"));
    rksvtest::SaleLine("4001", 3.90, 20);
    rksvtest::SaleLine("4002", 1.00, 10);
    kasse->LoadBestellungen();
    const qint32 id = kasse->AddBuchung(QStringLiteral("bar"), QString(), QString(), Currency::fromRaw(49000),
                                        Currency::fromRaw(50000), Currency::fromRaw(1000));
    ASSERT_GT(id, 0);
    QCoreApplication::processEvents();
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Zeit=? WHERE BuchungID=?;"), {QTime(9, 1, 16), id});
    printed();

    stornoAufBonDrucker(id);
    const DEPSatz storno = unit->Records().last();
    ASSERT_EQ(storno.BuchungID, id);
    EXPECT_EQ(storno.Betrag[DEPSatz::Normal], -390);
    EXPECT_EQ(storno.Betrag[DEPSatz::Ermaessigt1], -100);
    const QString signiert = storno.Datum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
                             + storno.Zeit.toString(QStringLiteral("hh:mm:ss"));

    const QStringList lines = printed().lines();
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Datum        ") + signiert)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("09:01:16"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("5,00"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0,10"))) << text.toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("-4,90")).size(), 2) << text.toStdString(); // total and cash back
    EXPECT_FALSE(lines.filter(QStringLiteral("-3,90")).isEmpty()) << text.toStdString();

    vyxtest::RecordingEngine &engine = aufFormularDrucker(id);
    EXPECT_EQ(engine.declared(QStringLiteral("Datum")), signiert);
    EXPECT_EQ(engine.declared(QStringLiteral("BelegTitle")), QStringLiteral("Stornobeleg - Kopie"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// An invoice of two Austrian rates paid in cash at the register, then its payment cancelled in
// the journal: the cancellation is signed as the receipt that stands for it, which is the one the
// journal offers for printing. That receipt finds its own record in the DEP and prints with its
// RKSV number and code, on the text receipt printer as on the form printer; the record takes back
// the payment's amounts rate by rate under the receipt's number, and the chain passes the
// independent verifier.
TEST_F(RksvRegisterTest, TheReceiptOfACancelledInvoicePaymentPrintsWithTheRecordThatSignedIt)
{
    gShowTotalDialog = false;
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Name, Brutto, Netto, Ust, "
                                        "IsGedruckt, IsVerbucht, IsStorniert, AbschlussID, Maschine) VALUES (1001, 'RG', "
                                        "?, 'Huber', 71, 60, 11, -1, 0, 0, 0, 'BUERO');"),
                         {QDate::currentDate()});
    const qint32 rg = value(*gConnection, QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    for (const auto &[satz, netto, brutto] : {std::tuple{20.0, 50.0, 60.0}, std::tuple{10.0, 10.0, 11.0}})
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, SteuerSatz, "
                                            "GesamtPreis, GesamtPreisBrutto) VALUES (?, '', 'Leistung', 1, ?, ?, ?);"),
                             {rg, satz, netto, brutto});
    vyxtest::whenModalOpens([](QWidget *input) {
        vyxtest::whenModalOpens([](QWidget *zahlung) { vyxtest::click(zahlung, QStringLiteral("cmdBar")); });
        vyxtest::control<platform::ui::CaptionEdit>(input, QStringLiteral("sevEingabe"))->setText(QStringLiteral("1001"));
        vyxtest::click(input, QStringLiteral("cmdOK"));
    });
    kasse->RechnungToKasse();
    QCoreApplication::processEvents();
    ASSERT_TRUE(value(*gConnection, QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {rg}).toBool());
    ASSERT_EQ(unit->Records().size(), 2);

    // "Stornieren" in the journal; the cancellation receipt offered goes to the text printer.
    useReceiptPrinter(QStringLiteral("Textdrucker ohne Steuerzeichen (40 Zeichen)"));
    registertest::ModalAnswers modals;
    for (const char *name : {"frmPrintDialog", "frmPrintDialogTSE"})
        modals.set(QString::fromLatin1(name), [](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdBON")); });
    kasse->LoadKasseBuchungen();
    auto *journal = kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevJornal"));
    journal->setRow(journal->FindRow(QStringLiteral("BuchungID"), QString::number(rg)));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Irrtum"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->cmdJornalStorno_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(modals.shown.size(), 1);
    const qint32 zahlung = value(*gConnection, QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp='BN' AND "
                                                              "SourceBelegNr=1001;"))
                               .toInt();
    ASSERT_NE(zahlung, 0);
    const qint32 belegNr =
        value(*gConnection, QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {zahlung}).toInt();

    const QList<DEPSatz> records = unit->Records();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.at(1).BuchungID, rg);
    EXPECT_EQ(records.at(1).Umsatz, 7100);
    const DEPSatz &storno = records.at(2);
    EXPECT_EQ(storno.BuchungID, zahlung);
    EXPECT_EQ(storno.BelegNr, belegNr);
    EXPECT_EQ(storno.Betrag[DEPSatz::Normal], -6000);
    EXPECT_EQ(storno.Betrag[DEPSatz::Ermaessigt1], -1100);
    EXPECT_EQ(storno.Umsatz, 0);
    // Printed, it carries its own record: the code read back is the record's.
    expectPrintedRecord(storno, QStringLiteral("Stornobeleg"), false);

    // Again on the form printer, as its copy: its own record's number and code, no DEP message.
    vyxtest::RecordingEngine &engine = aufFormularDrucker(zahlung);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(engine.declared(QStringLiteral("RSVK_BelegNr")), QString::number(storno.RsvkBelegNr));
    EXPECT_EQ(engine.declared(QStringLiteral("BelegTitle")), QStringLiteral("Stornobeleg - Kopie"));

    const QString folder = env.path(QStringLiteral("Export/"));
    QDir().mkpath(folder);
    QFile exported(folder + QStringLiteral("DEP.txt"));
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    ASSERT_EQ(unit->WriteDEPExport(exported), QString());
    exported.close();
    QStringList codes;
    for (const DEPSatz &r : records)
        codes << r.DEPCode;
    EXPECT_EQ(rksvtest::RunVerifier(folder, station(), unit->Unit()->Certificate(), {{codes, unit->GetAesKey()}}),
              QStringList{QStringLiteral("ok %1").arg(records.size())});
}
