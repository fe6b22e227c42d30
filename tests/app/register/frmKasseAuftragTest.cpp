// Handing a sale over to order management, with doubles of the order editor, the order wizard,
// the customer search and the print choice.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"
#include "orders/editor/frmAuftragDetail.h"
#include "orders/frmAuftragPrintDialog.h"
#include "register/KasseAuftragDienste.h"
#include "register/KasseAuftragVerwaltung.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>
#include <StatementProbe.h>

#include <gtest/gtest.h>

namespace {

using registertest::SaleTest;

class AuftragDouble final : public KasseAuftragDienste
{
public:
    QStringList calls;
    std::optional<QString> sucheKey;    // nothing: the search is cancelled
    bool editorFinished = true;
    qint32 wizardID = 0;

    bool KundenSearch(QString &key) override
    {
        calls << QStringLiteral("KundenSearch");
        key = sucheKey.value_or(QString());
        return sucheKey.has_value();
    }
    bool OpenAuftrag(ado::Recordset &head, bool bNew, bool bReadOnly) override
    {
        calls << QStringLiteral("OpenAuftrag(%1 %2, %3, %4)")
                     .arg(head.Fields(QStringLiteral("BelegTyp")).Value().toString())
                     .arg(head.Fields(QStringLiteral("BelegNr")).Value().toInt())
                     .arg(QLatin1String(bNew ? "true" : "false"))
                     .arg(QLatin1String(bReadOnly ? "true" : "false"));
        return editorFinished;
    }
    bool VerwerfeAuftrag(qint32 buchungID) override
    {
        return mdlDezuzorurodu50::VerwerfeNeuenBeleg(buchungID, {});
    }
    qint32 AddNewAuftrag(int nKind, qint32 KundenNr) override
    {
        calls << QStringLiteral("AddNewAuftrag(%1, %2)").arg(nKind).arg(KundenNr);
        return wizardID;
    }
    bool AuftragPrintDialog(int &) override
    {
        calls << QStringLiteral("AuftragPrintDialog");
        return false;
    }
    void PrintAuftrag(int, ado::Recordset &) override { calls << QStringLiteral("PrintAuftrag"); }
};

class AuftragTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gSearchWildCard = QStringLiteral("%");
        dienste = std::make_shared<AuftragDouble>();
        kasse->setAuftragDienste(dienste);
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=-1;"));
        kunde(20, QStringLiteral("Brandt"));
        kunde(21, QStringLiteral("Frei"), 1, 0, false);
        kunde(22, QStringLiteral("Sperre"), 1, 0, true, true);
    }
    static void addLine(const QString &ean, double menge, double brutto, double steuer = 19)
    {
        const double netto = brutto / (1 + steuer / 100);
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, WarenGruppe, Bezeichnung, BasisMenge, Menge, "
                                                 "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto) "
                                                 "VALUES (?, 'X', ?, 1, ?, ?, ?, ?, ?, ?);"),
                                  {ean, ean, menge, steuer, netto, brutto, netto * menge, brutto * menge});
    }
    void loaded()
    {
        kasse->LoadBestellungen();
        kasse->lines = lineCount();
    }
    double detail(int pos, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM tbBuchungDetail WHERE Pos=?;").arg(QLatin1String(column)), {pos}).toDouble();
    }
    int count(const char *table) { return value(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table))).toInt(); }

    std::shared_ptr<AuftragDouble> dienste;
};

TEST_F(AuftragTest, LinesBecomeTheDocumentWithoutSubtotals)
{
    addLine(QStringLiteral("A1"), 2, 10);
    addLine(QStringLiteral("ZWS"), 0, 0);
    addLine(QStringLiteral("A2"), -1, 5);
    loaded();
    kasse->FindKunde(20);
    kasse->AuftragHandling(1);
    EXPECT_EQ(dienste->calls, (QStringList{QStringLiteral("OpenAuftrag(RG 1, true, false)"), QStringLiteral("AuftragPrintDialog")}));
    EXPECT_EQ(count("tbBuchungDetail"), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT EAN FROM tbBuchungDetail WHERE Pos=2;")).toString(), QStringLiteral("A2"));
    EXPECT_DOUBLE_EQ(detail(1, "BasisMenge"), 1);
    EXPECT_DOUBLE_EQ(detail(2, "BasisMenge"), -1);
    EXPECT_DOUBLE_EQ(detail(1, "GesamtPreisBrutto"), 20);
    EXPECT_EQ(value(QStringLiteral("SELECT KundenNr FROM tbBuchung;")).toInt(), 20);
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM tbBuchung;")).toString(), QStringLiteral("Brandt"));
    EXPECT_EQ(value(QStringLiteral("SELECT AbschlussID FROM tbBuchung;")).toInt(), 0);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(kasse->messages.last(), QStringLiteral("Ihr Auftrag wurde an die Auftragsverwaltung übergeben."));

    // The next invoice takes the next number.
    addLine(QStringLiteral("A1"), 1, 10);
    loaded();
    kasse->FindKunde(20);
    kasse->AuftragHandling(1);
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(BelegNr) FROM tbBuchung WHERE BelegTyp='RG';")).toInt(), 2);
}

// Another station files an invoice between the hand-over's first number check and its
// transaction: the hand-over takes the number after that one, never the same.
TEST_F(AuftragTest, AnotherStationsNumberIsNeverShared)
{
    addLine(QStringLiteral("A1"), 1, 10);
    loaded();
    kasse->FindKunde(20);
    auto other = std::make_shared<ado::Connection>();
    other->Open(gConnection->ConnectionString());
    bool filed = false;
    ado::Internal::SetStatementProbe([&](const QString &sql) {
        if (filed || !sql.contains(QStringLiteral("MAX(BelegNr)")))
            return;
        filed = true;
        other->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, KundenNr) VALUES (1, 'RG', 21);"));
    });
    kasse->AuftragHandling(1);
    ado::Internal::SetStatementProbe({});
    other->Close();
    ASSERT_TRUE(filed);
    EXPECT_EQ(value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE KundenNr=20;")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT BelegNr) FROM tbBuchung WHERE BelegTyp='RG';")).toInt(), 2);
}

TEST_F(AuftragTest, CreditNoteAndCustomerWithoutVat)
{
    addLine(QStringLiteral("A1"), 1, 11.9);
    loaded();
    kasse->FindKunde(21);
    kasse->AuftragHandling(5);
    EXPECT_DOUBLE_EQ(detail(1, "Menge"), 1);
    EXPECT_DOUBLE_EQ(detail(1, "SteuerSatz"), 0);
    EXPECT_NEAR(detail(1, "EinzelPreis"), -10, 1e-9);
    EXPECT_NEAR(detail(1, "EinzelPreisBrutto"), -10, 1e-9);
    EXPECT_NEAR(detail(1, "GesamtPreis"), -10, 1e-9);
    EXPECT_NEAR(detail(1, "GesamtPreisBrutto"), -10, 1e-9);
    EXPECT_EQ(value(QStringLiteral("SELECT BelegTyp FROM tbBuchung;")).toString(), QStringLiteral("GS"));
}

TEST_F(AuftragTest, RefusalsLeaveTheSale)
{
    struct Case
    {
        const char *what;
        std::function<void()> setup;
        QString message;
    };
    const Case cases[] = {
        {"voucher", [] { addLine(QStringLiteral("WGS17"), 1, 20); }, QStringLiteral("Auftrag mit Gutscheinen nicht möglich.")},
        {"zero total", [] { addLine(QStringLiteral("A1"), -1, 10); },
         QStringLiteral("Auftrag mit Negativ- oder Nullbuchung nicht möglich.")},
        {"search cancelled", [this] { dienste->sucheKey.reset(); }, QStringLiteral("Auftrag konnte nicht erstellt werden.")},
        {"search key not numeric", [this] { dienste->sucheKey = QStringLiteral("Brandt|x"); },
         QStringLiteral("Auftrag konnte nicht erstellt werden.")},
        {"blocked pick", [this] { dienste->sucheKey = QStringLiteral("Sperre|22"); },
         QStringLiteral("Aktion nicht möglich - Kunde gesperrt")},
        {"editor cancelled", [this] {
             dienste->sucheKey = QStringLiteral("Brandt|20");
             dienste->editorFinished = false;
         }, QStringLiteral("Auftrag konnte nicht erstellt werden.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        dienste->calls.clear();
        dienste->editorFinished = true;
        kasse->messages.clear();
        gKasseKunde = KasseKundeRecord{};
        addLine(QStringLiteral("A1"), 1, 10);
        c.setup();
        loaded();
        const int lines = lineCount();
        kasse->AuftragHandling(2);
        EXPECT_TRUE(kasse->messages.contains(c.message)) << kasse->messages.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(lineCount(), lines);
        EXPECT_EQ(count("tbBuchung"), 0);
        EXPECT_EQ(count("tbBuchungDetail"), 0);
        EXPECT_EQ(gKasseKunde.KundenNr, 0);
    }
}

TEST_F(AuftragTest, NetPriceCompanyGoesThroughTheWizard)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=0;"));
    addLine(QStringLiteral("A1"), 1, 10);
    loaded();
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Auftragsbearbeitung"), QStringLiteral("als Angebot nicht zu."), platform::ui::vbNo);
    kasse->AuftragHandling(2);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(dienste->calls.isEmpty());

    dienste->wizardID = 0;
    dialogs.expectMessage(QStringLiteral("Auftragsbearbeitung"), QStringLiteral("Assisten"), platform::ui::vbYes);
    kasse->AuftragHandling(2);
    EXPECT_EQ(lineCount(), 1);

    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp) VALUES (1, 'AG');"));
    dienste->wizardID = value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    dialogs.expectMessage(QStringLiteral("Auftragsbearbeitung"), QStringLiteral("Assisten"), platform::ui::vbYes);
    kasse->AuftragHandling(2);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(count("tbBuchungDetail"), 0);
    EXPECT_TRUE(dienste->calls.contains(QStringLiteral("AddNewAuftrag(2, 0)")));
    EXPECT_TRUE(dienste->calls.contains(QStringLiteral("AuftragPrintDialog")));
}

TEST_F(AuftragTest, RefusedWhileTheOrderEditorIsMissing)
{
    kasse->setAuftragDienste(nullptr);
    addLine(QStringLiteral("WGS1"), 1, 10);
    loaded();
    kasse->DirectFunction(16);
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Die Funktion \"Rechnung\" steht noch nicht zur Verfügung.")});
}

} // namespace

namespace {

// The editor on the handed-over invoice: the address its first page requires, then its last page.
void zurLetztenSeite(frmAuftragDetail &editor)
{
    for (const char *feld : {"sevName", "sevStrasse", "sevPLZ", "sevOrt"})
        vyxtest::control<platform::ui::CaptionEdit>(&editor, QString::fromLatin1(feld))->setText(QStringLiteral("X"));
    editor.mainWizard_NextClick(0);
    editor.mainWizard_NextClick(1);
}

// The hand-over on the order editor itself: the editor finishes the invoice, the print choice
// is answered "Kein Druck (ESC)" and the sale is gone.
TEST_F(AuftragTest, DirectFunction16TurnsTheSaleIntoAnInvoiceThroughTheEditor)
{
    kasse->setAuftragDienste(std::make_shared<KasseAuftragVerwaltung>());
    addLine(QStringLiteral("A1"), 2, 10);
    loaded();
    kasse->FindKunde(20);
    bool gefragt = false;
    vyxtest::whenModalOpens([&gefragt](QWidget *dialog) {
        auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
        ASSERT_NE(editor, nullptr);
        zurLetztenSeite(*editor);
        vyxtest::whenModalOpens([&gefragt](QWidget *choice) {
            auto *druck = qobject_cast<frmAuftragPrintDialog *>(choice);
            ASSERT_NE(druck, nullptr);
            gefragt = true;
            druck->cmdCancel_Click();
        });
        editor->mainWizard_FinishClick();
    });
    kasse->DirectFunction(16);
    EXPECT_TRUE(gefragt);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG';")).toInt(), 1);
    EXPECT_EQ(count("tbBuchungDetail"), 1);
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 0);
}

// The invoice the hand-over made is cancelled by another station while its editor is open: Finish
// is refused, and leaving the editor keeps the cancelled invoice, naming it, and the sale.
TEST_F(AuftragTest, AHandedOverInvoiceCancelledElsewhereStaysWhenTheEditorIsLeft)
{
    kasse->setAuftragDienste(std::make_shared<KasseAuftragVerwaltung>());
    addLine(QStringLiteral("A1"), 2, 10);
    loaded();
    kasse->FindKunde(20);
    ado::Connection other;
    other.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    vyxtest::ScriptedDialogs dialogs;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
        ASSERT_NE(editor, nullptr);
        zurLetztenSeite(*editor);
        other.Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1, StornoGrund='Irrtum' WHERE BuchungID=?;"),
                      {editor->BuchungID()});
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Rechnung Nr. 1 wurde inzwischen storniert.\r\n\r\nIhre Änderungen wurden "
                                             "nicht übernommen."),
                              platform::ui::vbOK);
        editor->mainWizard_FinishClick();
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Rechnung Nr. 1 wurde inzwischen storniert.\r\n\r\nDer Auftrag wurde nicht "
                                             "gelöscht."),
                              platform::ui::vbOK);
        editor->mainWizard_CloseClick();
    });
    kasse->DirectFunction(16);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(value(QStringLiteral("SELECT BelegNr || ':' || IsStorniert || ':' || StornoGrund FROM tbBuchung WHERE "
                                   "BelegTyp='RG';"))
                  .toString(),
              QStringLiteral("1:-1:Irrtum"));
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toInt(), 1);
    other.Close();
}

} // namespace
