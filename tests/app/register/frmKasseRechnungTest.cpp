// Paying an invoice at the register: refusals, cash and card, the booking with its signature,
// an accepted card payment whose booking fails, and the one way back of such a payment (the
// register journal's cancellation) beside the order list's commands.
#include "SaleFixture.h"

#include "GoBDLauf.h"

#include "ModalAnswers.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/AuftragEditor.h"
#include "common/BuchungSignatur.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "orders/AuftragEditorRoutinen.h"
#include "orders/editor/frmAuftragDetail.h"
#include "orders/list/frmAuftrag.h"
#include "output/KassenAbschlussFigures.h"
#include "output/KassenBelegContent.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Export.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <frmGoBDExport52.h>
#include <content/CArtikel.h>
#include <content/CSteuer.h>
#include <content/Kassenbon.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColor>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace {

using platform::ui::CaptionEdit;
using registertest::SaleTest;
using vyxtest::whenModalsOpen;

class SignaturDouble : public mdlDezuzorurodu50::BuchungSignatur
{
public:
    QString CreateBelegFromBuchung(qint32 BuchungID, bool bStorno, const QString &szDatum, const QString &szZeit) override
    {
        calls << QStringLiteral("%1|%2|%3").arg(BuchungID).arg(bStorno ? 1 : 0).arg(szDatum);
        Q_UNUSED(szZeit);
        return answer;
    }
    QStringList calls;
    QString answer;
};

class RechnungTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        savedOpos = gOpos;
        gOpos = std::make_shared<VyxOposDllExt::CApplication>();
        signatur = std::make_shared<SignaturDouble>();
        mdlDezuzorurodu50::SetBuchungSignatur(signatur);
        gShowTotalDialog = false;
        // The cancellation receipt of a payment is offered; these tests print none.
        for (const char *name : {"frmPrintDialog", "frmPrintDialogTSE"})
            modals.set(QString::fromLatin1(name), [](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    }
    void TearDown() override
    {
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        gOpos = savedOpos;
        SaleTest::TearDown();
    }

    // An invoice row; its BuchungID.
    qint64 rechnung(qint64 nr, double brutto, bool gedruckt = true, bool verbucht = false, bool storniert = false,
                    std::optional<QDate> eingang = std::nullopt, const char *typ = "RG")
    {
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Anrede, Vorname, Name, Firma, Strasse, PLZ, Ort, Brutto, "
                           "IsGedruckt, IsVerbucht, IsStorniert, ZahlungEingang, AbschlussID, Maschine) "
                           "VALUES (?, ?, 'Herr', 'Max', 'Meier', '', 'Hauptstr. 1', '12345', 'Musterstadt', ?, ?, ?, ?, ?, 0, "
                           "'BUERO');"),
            {nr, QString::fromLatin1(typ), brutto, gedruckt ? -1 : 0, verbucht ? -1 : 0, storniert ? -1 : 0,
             eingang ? ado::Variant(*eingang) : ado::Variant::null()});
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toLongLong();
    }
    ado::Variant spalte(qint64 id, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM tbBuchung WHERE BuchungID=?;").arg(QLatin1String(column)), {id});
    }
    // The tax-audit export of today's bookings through its wizard, without the articles; the
    // folder it wrote.
    QString gobdDesTages()
    {
        const QDate heute = QDate::currentDate();
        return firmatest::GoBDExportDesZeitraums(env.path(QStringLiteral("GoBD")), heute, heute);
    }

    // Steps for the modal windows of a payment, in the order they open (whenModalsOpen).
    static std::function<void(QWidget *)> nummer(const char *text)
    {
        return [text](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmInputBox"));
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevEingabe"))->setText(QString::fromLatin1(text));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        };
    }
    static std::function<void(QWidget *)> button(const char *name, const char *form)
    {
        return [name, form](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QString::fromLatin1(form));
            vyxtest::click(dialog, QString::fromLatin1(name));
        };
    }

    // An invoice of today (the order list shows it) to customer 17 with one stock line (the
    // article "4000000000024", one piece) for brutto.
    qint64 rechnungMitZeile(qint64 nr, double brutto)
    {
        const qint64 id = rechnung(nr, brutto);
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Datum=?, KundenNr=17 WHERE BuchungID=?;"),
                             {QDate::currentDate(), id});
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, SteuerSatz, "
                                            "GesamtPreis, GesamtPreisBrutto, IsLager) VALUES (?, '4000000000024', 'Ware', 1, "
                                            "19, ?, ?, -1);"),
                             {id, brutto / 1.19, brutto});
        return id;
    }
    // The article "4000000000024" with 10 in stock, and customer 17 ("Meier").
    void lagerArtikel()
    {
        kunde(17, QStringLiteral("Meier"));
        registertest::ArtikelDaten ware;
        ware.ean = QStringLiteral("4000000000024");
        ware.lager = true;
        ware.istBestand = 10;
        artikel(ware);
    }
    double bestand()
    {
        return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4000000000024';")).toDouble();
    }
    // The target cash of the X report of the open period.
    double soll() const
    {
        const qint32 abschluss =
            mdlDezuzorurodu50::GetFieldValue(kasse->RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID"))).toInt();
        EXPECT_TRUE(FillStruktur_KassenAbschluss(abschluss, false));
        return gKassenAbschluss.SollBestand.toDouble();
    }
    void bezahleBar(const char *nr)
    {
        whenModalsOpen({nummer(nr), button("cmdBar", "frmKasseRechnungsZahlung")});
        kasse->RechnungToKasse();
    }
    // The order list, opened as the navigation opens it.
    frmAuftrag *auftragsListe()
    {
        if (!liste) {
            // Every right but the simple order list, which shows offers and orders only.
            gRechte[Rechte::AuftragSimply] = false;
            liste = new frmAuftrag(*main);
            liste->setParent(main.get());
            liste->hide();
            liste->Form_Load();
        }
        liste->LoadAuftraege();
        liste->LoadOPListe();
        return liste;
    }
    // A command of the order list on the document, offered by the right click.
    void auftragsBefehl(qint64 id, const char *tool)
    {
        frmAuftrag *l = auftragsListe();
        const int row = l->sevAuftrag()->FindRow(QStringLiteral("BuchungID"), QString::number(id));
        ASSERT_GT(row, 0) << id;
        l->sevAuftrag()->setRow(row);
        l->sevAuftrag_MouseDown(2, 0, 0, 0);
        l->mainToolBar()->ClickTool(QString::fromLatin1(tool));
    }
    // The invoice carried forward to a credit note as the order list does it: its command
    // "Gutschrift" and the order editor finished as it opens. The credit note's BuchungID.
    qint64 gutschriftAus(qint64 id)
    {
        AuftragEditorRoutinen routinen;
        AuftragEditor::Install(&routinen);
        vyxtest::whenModalOpens([](QWidget *dialog) {
            auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(editor, nullptr);
            editor->mainWizard_NextClick(0);
            editor->mainWizard_NextClick(1);
            editor->mainWizard_FinishClick();
        });
        auftragsBefehl(id, "AddToGS");
        AuftragEditor::Install(nullptr);
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung WHERE BelegTyp='GS';")).toLongLong();
    }
    // The open items of the order list ("RG 3").
    QStringList offenePosten()
    {
        frmAuftrag *l = auftragsListe();
        QStringList posten;
        for (int row = 1; row <= l->sevOPListe()->rowCount(); ++row)
            posten << l->sevOPListe()->CellText(row, QStringLiteral("BelegTyp")) + QLatin1Char(' ')
                          + l->sevOPListe()->CellText(row, QStringLiteral("BelegNr"));
        return posten;
    }
    // The register journal's cancellation of the invoice's payment with a reason; during
    // runs before the reason is confirmed.
    void journalStorno(qint64 id, const std::function<void()> &during = {})
    {
        kasse->LoadKasseBuchungen();
        auto *journal = kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevJornal"));
        const int row = journal->FindRow(QStringLiteral("BuchungID"), QString::number(id));
        ASSERT_GT(row, 0) << id;
        journal->setRow(row);
        vyxtest::whenModalOpens([during](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Irrtum"));
            if (during)
                during();
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->cmdJornalStorno_Click();
    }

    std::shared_ptr<VyxOposDllExt::CApplication> savedOpos;
    std::shared_ptr<SignaturDouble> signatur;
    registertest::ModalAnswers modals;
    frmAuftrag *liste = nullptr;
};

TEST_F(RechnungTest, InvoicesThatCannotBePaidAreRefusedInOrder)
{
    rechnung(5, 10, true, false, false, std::nullopt, "BN");
    rechnung(6, 10, true, true, true, QDate(2027, 2, 3));
    rechnung(7, 10, true, true, false, QDate(2027, 2, 3));
    rechnung(8, 10, true, true, false);
    rechnung(9, 10, false);
    const struct
    {
        const char *nummer;
        const char *text;
    } cases[] = {
        {"5", "Die gewünschte Rechnung konnte nicht gefunden werden."},
        {"6", "Die gewünschte Rechnung wurde Storniert."},
        {"7", "Die gewünschte Rechnung wurde bereits am 03.02.2027 verbucht."},
        {"8", "Die gewünschte Rechnung wurde bereits verbucht."},
        {"9", "Die gewünschte Rechnung wurde noch nicht ausgedruckt.\r\n\r\nDrucken Sie die Rechnung aus"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nummer);
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.text), platform::ui::vbOK);
        whenModalsOpen({nummer(c.nummer)});
        kasse->RechnungToKasse();
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE ZahlArt IS NOT NULL;")).toInt(), 0);
    EXPECT_TRUE(signatur->calls.isEmpty());
}

TEST_F(RechnungTest, CashPaysTheAmountAsItIsAndCardToTheCent)
{
    registertest::ArtikelDaten brot;
    brot.ean = QStringLiteral("4000000000017");
    artikel(brot);
    enter(brot.ean);
    const int saleLines = lineCount();
    ASSERT_EQ(saleLines, 1);
    const qint64 bar = rechnung(10, 119.995);
    const qint64 karte = rechnung(11, 119.995);
    const qint64 abschluss = mdlDezuzorurodu50::GetFieldValue(kasse->RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID"))).toLongLong();

    // Cancelling the payment kind writes nothing.
    whenModalsOpen({nummer("10"), button("cmdCancel", "frmKasseRechnungsZahlung")});
    kasse->RechnungToKasse();
    EXPECT_FALSE(spalte(bar, "IsVerbucht").toBool());

    whenModalsOpen({nummer("10"), [](QWidget *dialog) {
                        EXPECT_EQ(vyxtest::control<QLabel>(dialog, QStringLiteral("lblKundenDaten"))->text(),
                                  QStringLiteral("Herr\r\nMax Meier\r\nHauptstr. 1\r\n\r\n12345 Musterstadt"));
                        vyxtest::click(dialog, QStringLiteral("cmdBar"));
                    }});
    kasse->RechnungToKasse();
    EXPECT_TRUE(spalte(bar, "IsVerbucht").toBool());
    EXPECT_EQ(spalte(bar, "ZahlArt").toString(), QStringLiteral("BAR"));
    EXPECT_EQ(spalte(bar, "KartenTyp").toString(), QString());
    EXPECT_DOUBLE_EQ(spalte(bar, "Gegeben").toDouble(), 119.995);
    EXPECT_DOUBLE_EQ(spalte(bar, "RueckGeld").toDouble(), 0);
    EXPECT_EQ(spalte(bar, "AbschlussID").toLongLong(), abschluss);
    EXPECT_EQ(spalte(bar, "Maschine").toString(), station());
    EXPECT_EQ(spalte(bar, "ZahlungEingang").toDate(), QDate::currentDate());
    EXPECT_TRUE(kasse->calls.contains(QStringLiteral("OpenKassenLade")));

    whenModalsOpen({nummer("11"), button("cmdKarte", "frmKasseRechnungsZahlung"), button("cmdEC", "frmKartenZahlung")});
    kasse->RechnungToKasse();
    EXPECT_EQ(spalte(karte, "ZahlArt").toString(), QStringLiteral("KARTE"));
    EXPECT_EQ(spalte(karte, "KartenTyp").toString(), QStringLiteral("EC-Karte"));
    EXPECT_DOUBLE_EQ(spalte(karte, "Gegeben").toDouble(), 120);
    EXPECT_TRUE(kasse->customerDisplay.contains(QStringLiteral("Kartenzahlung|120,00")));

    // Signed in the booking, a receipt each; the open sale stays as it was.
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(signatur->calls, (QStringList{QStringLiteral("%1|0|%2").arg(bar).arg(heute),
                                            QStringLiteral("%1|0|%2").arg(karte).arg(heute)}));
    EXPECT_EQ(kasse->calls.filter(QStringLiteral("RechnungBelegAusgabe")),
              (QStringList{"RechnungBelegAusgabe(10)", "RechnungBelegAusgabe(11)"}));
    EXPECT_EQ(lineCount(), saleLines);
}

TEST_F(RechnungTest, AnAcceptedCardWhoseBookingFailsIsToBeReversed)
{
    const qint64 id = rechnung(12, 50);
    signatur->answer = QStringLiteral("Die Signatureinheit antwortet nicht.");
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Die Signatureinheit antwortet nicht."));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Kartenzahlung wurde angenommen, der Beleg konnte aber nicht gebucht werden."
                                         "\r\n\r\nBitte stornieren Sie die Kartenzahlung am Terminal."),
                          platform::ui::vbOK);
    whenModalsOpen({nummer("12"), button("cmdKarte", "frmKasseRechnungsZahlung"), button("cmdVisa", "frmKartenZahlung")});
    kasse->RechnungToKasse();
    EXPECT_FALSE(spalte(id, "IsVerbucht").toBool());
    EXPECT_TRUE(spalte(id, "ZahlArt").isNull());
    EXPECT_TRUE(kasse->calls.filter(QStringLiteral("RechnungBelegAusgabe")).isEmpty());

    // Paid again once the unit answers: booked once.
    signatur->answer.clear();
    whenModalsOpen({nummer("12"), button("cmdBar", "frmKasseRechnungsZahlung")});
    kasse->RechnungToKasse();
    EXPECT_TRUE(spalte(id, "IsVerbucht").toBool());
    EXPECT_EQ(signatur->calls.size(), 2);
}

// Paid twice and cash vanished: an invoice paid in cash at the register is neither made open
// again nor cancelled by the order list, which names the register journal as the way back;
// paying it again is refused. The journal's cancellation gives the money back in the drawer's
// target and makes it an open item; then the order list cancels it and its stock comes back.
TEST_F(RechnungTest, AnInvoicePaidAtTheRegisterHasTheRegisterJournalAsItsOnlyWayBack)
{
    lagerArtikel();
    const qint64 rg3 = rechnungMitZeile(3, 6.96);
    const qint64 rg2 = rechnungMitZeile(2, 25.47);
    const double vorher = soll();
    EXPECT_EQ(offenePosten(), (QStringList{QStringLiteral("RG 3"), QStringLiteral("RG 2")}));
    vyxtest::ScriptedDialogs dialogs;
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

    bezahleBar("3");
    EXPECT_NEAR(soll(), vorher + 6.96, 0.001);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Zahldatum zurücksetzen nicht möglich - Die Rechnung wurde an der Kasse bezahlt."
                                         "\r\n\r\nDie Zahlung kann nur an der Kasse im BON Journal storniert werden."),
                          platform::ui::vbOK);
    auftragsBefehl(rg3, "EditResetZahlDatum");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(spalte(rg3, "IsVerbucht").toBool());
    EXPECT_EQ(spalte(rg3, "ZahlungEingang").toDate(), QDate::currentDate());
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die gewünschte Rechnung wurde bereits am ") + heute, platform::ui::vbOK);
    whenModalsOpen({nummer("3")});
    kasse->RechnungToKasse();
    EXPECT_NEAR(soll(), vorher + 6.96, 0.001);
    EXPECT_EQ(signatur->calls.size(), 1);

    bezahleBar("2");
    EXPECT_NEAR(soll(), vorher + 32.43, 0.001);
    EXPECT_TRUE(offenePosten().isEmpty());
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Zahldatum zurücksetzen nicht möglich"),
                          platform::ui::vbOK);
    auftragsBefehl(rg2, "EditResetZahlDatum");
    // No reason is asked: the refusal comes first.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        ADD_FAILURE() << "the reason was asked";
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Stornierung nicht möglich - Die Rechnung wurde an der Kasse bezahlt."),
                          platform::ui::vbOK);
    auftragsBefehl(rg2, "EditStorno");
    EXPECT_EQ(vyxtest::dropWaitingModalDrivers(), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(spalte(rg2, "IsStorniert").toBool());
    EXPECT_DOUBLE_EQ(bestand(), 10);
    EXPECT_NEAR(soll(), vorher + 32.43, 0.001);
    EXPECT_TRUE(offenePosten().isEmpty());

    // The register journal's cancellation: the money leaves the target, the invoice is open.
    journalStorno(rg2);
    EXPECT_NEAR(soll(), vorher + 6.96, 0.001);
    EXPECT_FALSE(spalte(rg2, "IsVerbucht").toBool());
    EXPECT_EQ(offenePosten(), QStringList{QStringLiteral("RG 2")});
    EXPECT_DOUBLE_EQ(bestand(), 10);

    // Open again, the order list cancels it; its goods come back, the drawer stays.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Storno"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    auftragsBefehl(rg2, "EditStorno");
    EXPECT_TRUE(spalte(rg2, "IsStorniert").toBool());
    EXPECT_DOUBLE_EQ(bestand(), 11);
    EXPECT_NEAR(soll(), vorher + 6.96, 0.001);
    EXPECT_TRUE(offenePosten().isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// An invoice paid in cash at the register, its payment then cancelled in the register journal:
// the payment stays in its till period as a receipt of its own, cancelled (the journal shows
// it, the closing counts it among the cancellations and not as cash), and the invoice is open
// again with no cancellation of its own. The reason dialog names the payment, not the document
// the order list cancelled last.
TEST_F(RechnungTest, ACancelledCashPaymentStaysInTheBooksAsAPaymentAndItsCancellation)
{
    lagerArtikel();
    const qint64 rg = rechnungMitZeile(1, 67.9);
    const double vorher = soll();
    bezahleBar("1");
    EXPECT_NEAR(soll(), vorher + 67.9, 0.001);
    const qint32 periode =
        mdlDezuzorurodu50::GetFieldValue(kasse->RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID"))).toInt();
    EXPECT_EQ(spalte(rg, "AbschlussID").toInt(), periode);

    gBelegStorno.Beleg = QStringLiteral("Gutschrift Nr. 1");
    kasse->LoadKasseBuchungen();
    auto *journal = kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevJornal"));
    journal->setRow(journal->FindRow(QStringLiteral("BuchungID"), QString::number(rg)));
    QStringList ueberschrift;
    vyxtest::whenModalOpens([&ueberschrift](QWidget *dialog) {
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            if (label->text().endsWith(QStringLiteral("stornieren...")))
                ueberschrift << label->text();
        vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Irrtum"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->cmdJornalStorno_Click();
    EXPECT_EQ(ueberschrift, QStringList{QStringLiteral("Zahlung zu Rechnung Nr. 1 stornieren...")});
    EXPECT_EQ(modals.shown, QStringList{QStringLiteral("frmPrintDialog")});

    // The invoice: open, unpaid, in no period, not cancelled and without a reason.
    EXPECT_EQ(spalte(rg, "ZahlArt").toString(), QString());
    EXPECT_EQ(spalte(rg, "AbschlussID").toInt(), 0);
    EXPECT_FALSE(spalte(rg, "IsVerbucht").toBool());
    EXPECT_FALSE(spalte(rg, "IsStorniert").toBool());
    EXPECT_EQ(mdlDezuzorurodu50::TextOf(spalte(rg, "StornoGrund")), QString());
    EXPECT_EQ(offenePosten(), QStringList{QStringLiteral("RG 1")});
    EXPECT_DOUBLE_EQ(bestand(), 10);

    // The payment: a cancelled cash receipt of the period, in the journal.
    const qint64 zahlung =
        value(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp='BN' AND SourceBelegTyp='RG' AND "
                             "SourceBelegNr=1;"))
            .toLongLong();
    ASSERT_NE(zahlung, 0);
    EXPECT_EQ(spalte(zahlung, "ZahlArt").toString(), QStringLiteral("BAR"));
    EXPECT_DOUBLE_EQ(spalte(zahlung, "Brutto").toDouble(), 67.9);
    EXPECT_EQ(spalte(zahlung, "AbschlussID").toInt(), periode);
    EXPECT_TRUE(spalte(zahlung, "IsStorniert").toBool());
    EXPECT_EQ(spalte(zahlung, "StornoGrund").toString(), QStringLiteral("Irrtum"));
    EXPECT_EQ(spalte(zahlung, "Name").toString(), QStringLiteral("Meier"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(GesamtPreisBrutto) FROM tbBuchungDetail WHERE BuchungID=?;"),
                           {zahlung})
                         .toDouble(),
                     67.9);
    kasse->LoadKasseBuchungen();
    EXPECT_GT(journal->FindRow(QStringLiteral("BuchungID"), QString::number(zahlung)), 0);
    EXPECT_EQ(journal->FindRow(QStringLiteral("BuchungID"), QString::number(rg)), 0);

    // The closing: the drawer's target as before, the payment among the cancellations.
    EXPECT_NEAR(soll(), vorher, 0.001);
    EXPECT_EQ(gKassenAbschluss.StornosAnzahl, 1);
    EXPECT_EQ(gKassenAbschluss.Stornos, Currency::fromDouble(67.9, RoundingMode::HalfAwayFromZero));
    EXPECT_EQ(gKassenAbschluss.BARAnzahl, 0);

    // The tax-audit export of the day: the payment and its cancellation among the register's
    // bookings, the invoice neither paid nor cancelled.
    {
        const QString ordner = gobdDesTages();
        const auto zeilen = [&ordner](const char *datei) {
            QFile file(ordner + QString::fromLatin1(datei));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << datei;
            return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        };
        const QString zahlungsNr = spalte(zahlung, "BelegNr").toString();
        const QStringList bons = zeilen("KassenBuchung.csv").filter(QRegularExpression(QStringLiteral("^%1;").arg(zahlungsNr)));
        ASSERT_EQ(bons.size(), 1) << zeilen("KassenBuchung.csv").join(u'\n').toStdString();
        EXPECT_TRUE(bons.first().startsWith(QStringLiteral("%1;%2;").arg(zahlungsNr).arg(periode))) << bons.first().toStdString();
        EXPECT_TRUE(bons.first().endsWith(QStringLiteral(";-1;-1;Irrtum"))) << bons.first().toStdString();
        EXPECT_TRUE(bons.first().contains(QStringLiteral(";67,9000;"))) << bons.first().toStdString();
        const QStringList rechnungen = zeilen("Rechnung.csv").filter(QRegularExpression(QStringLiteral("^1;")));
        ASSERT_EQ(rechnungen.size(), 1);
        EXPECT_TRUE(rechnungen.first().startsWith(QStringLiteral("1;0;"))) << rechnungen.first().toStdString();
        EXPECT_TRUE(rechnungen.first().endsWith(QStringLiteral(";0;0;"))) << rechnungen.first().toStdString();
    }

    // Already cancelled, it is not cancelled twice; the invoice can be paid again.
    bezahleBar("1");
    EXPECT_NEAR(soll(), vorher + 67.9, 0.001);
    EXPECT_TRUE(offenePosten().isEmpty());
}

// RG 1001 of two VAT rates paid in cash at the register, 100,00 tendered, then its payment
// cancelled in the journal. The payment's receipt and journal row show when it was paid, not
// when the invoice was written. The receipt of the cancelled payment carries the invoice's
// amounts per rate in its lines as in its head (the tax-audit export's heads and lines agree, its
// printout has a VAT section), its tendered amount and change, and nothing of the invoice as a
// document; it is red in the journal at once. The open invoice keeps no tendered amount.
TEST_F(RechnungTest, TheReceiptOfACancelledPaymentCarriesTheInvoicesRatesAndNothingOfTheDocument)
{
    gShowTotalDialog = true;
    gMaxBetragValue = 9999;
    const qint64 rg = rechnung(1001, 70.20);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Datum=?, Zeit=?, Netto=60, Ust=10.2, KundenNr=17, "
                                        "TSE_Signatur='SIG-RG', TSE_TransaktionNummer=77, MD5Hash='abc', MahnStufe=2, "
                                        "MahnDatum=?, ZahlungBis=? WHERE BuchungID=?;"),
                         {QDate::currentDate(), QTime(3, 56, 50), QDate::currentDate().addDays(-3),
                          QDate::currentDate().addDays(14), rg});
    for (const auto &[satz, netto, brutto] : {std::tuple{19.0, 50.0, 59.5}, std::tuple{7.0, 10.0, 10.7}})
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, SteuerSatz, "
                                            "GesamtPreis, GesamtPreisBrutto) VALUES (?, '', 'Leistung', 1, ?, ?, ?);"),
                             {rg, satz, netto, brutto});
    whenModalsOpen({nummer("1001"), button("cmdBar", "frmKasseRechnungsZahlung"), [](QWidget *total) {
                        EXPECT_EQ(total->objectName(), QStringLiteral("frmKasseTotal"));
                        vyxtest::control<CaptionEdit>(total, QStringLiteral("sevGegeben"))->setText(QStringLiteral("100"));
                        vyxtest::click(total, QStringLiteral("cmdOK"));
                        vyxtest::click(total, QStringLiteral("cmdFinish"));
                    }});
    kasse->RechnungToKasse();
    ASSERT_TRUE(spalte(rg, "IsVerbucht").toBool());
    EXPECT_DOUBLE_EQ(spalte(rg, "RueckGeld").toDouble(), 29.8);
    const std::optional<QDateTime> bezahlt = mdlDezuzorurodu50::ZahlungsMoment(spalte(rg, "ZahlungEingang"));
    ASSERT_TRUE(bezahlt.has_value());
    EXPECT_LE(std::abs(bezahlt->secsTo(QDateTime::currentDateTime())), 60);
    const QString bezahltText = bezahlt->toString(QStringLiteral("dd.MM.yyyy - hh:mm:ss"));

    // The payment's receipt and its journal row: the moment of the payment.
    const auto bon = [](qint64 id) {
        ado::Recordset row;
        row.setCursorLocation(ado::adUseClient);
        row.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                 ado::adLockReadOnly, {id});
        EXPECT_TRUE(FillOposObject_KassenBeleg(row));
        return gOpos->Printer()->Kassenbon();
    };
    EXPECT_EQ(bon(rg)->Datum(), bezahltText);
    kasse->LoadKasseBuchungen();
    auto *journal = kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevJornal"));
    journal->resize(900, 300);
    journal->show();
    const int rgRow = journal->FindRow(QStringLiteral("BuchungID"), QString::number(rg));
    ASSERT_GT(rgRow, 0);
    journal->PrepareVisibleRows();
    EXPECT_EQ(journal->CellText(rgRow, QStringLiteral("Datum")) + QStringLiteral(" - ")
                  + journal->CellText(rgRow, QStringLiteral("Zeit")),
              bezahltText);

    journalStorno(rg);
    const qint64 zahlung = value(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp='BN' AND "
                                                "SourceBelegTyp='RG' AND SourceBelegNr=1001;"))
                               .toLongLong();
    ASSERT_NE(zahlung, 0);
    // Its head and lines, per rate.
    const auto kopf = gConnection->Execute(QStringLiteral("SELECT Brutto, Netto, Ust, Gegeben, RueckGeld, TSE_Signatur, "
                                                          "TSE_TransaktionNummer, MD5Hash, MahnStufe, MahnDatum, ZahlungBis, "
                                                          "Datum, KundenNr, IsStorniert FROM tbBuchung WHERE BuchungID=?;"),
                                           {zahlung});
    const auto feld = [&kopf](const char *name) { return kopf->Fields(QString::fromLatin1(name)).Value(); };
    EXPECT_DOUBLE_EQ(feld("Brutto").toDouble(), 70.2);
    EXPECT_DOUBLE_EQ(feld("Netto").toDouble(), 60);
    EXPECT_DOUBLE_EQ(feld("Ust").toDouble(), 10.2);
    EXPECT_DOUBLE_EQ(feld("Gegeben").toDouble(), 100);
    EXPECT_DOUBLE_EQ(feld("RueckGeld").toDouble(), 29.8);
    EXPECT_EQ(feld("TSE_Signatur").toString(), QStringLiteral("-"));
    EXPECT_EQ(feld("TSE_TransaktionNummer").toInt(), 0);
    EXPECT_TRUE(feld("MD5Hash").isNull());
    EXPECT_EQ(feld("MahnStufe").toInt(), 0);
    EXPECT_TRUE(feld("MahnDatum").isNull());
    EXPECT_EQ(feld("ZahlungBis").toDate(), feld("Datum").toDate());
    EXPECT_EQ(feld("KundenNr").toInt(), 17);
    EXPECT_TRUE(feld("IsStorniert").toBool());
    QStringList zeilen;
    const auto lines = gConnection->Execute(QStringLiteral("SELECT Bezeichnung, SteuerSatz, GesamtPreis, GesamtPreisBrutto "
                                                           "FROM tbBuchungDetail WHERE BuchungID=? ORDER BY SteuerSatz;"),
                                            {zahlung});
    for (; !lines->Eof(); lines->MoveNext())
        zeilen << QStringLiteral("%1 %2 % %3 %4")
                      .arg(lines->Fields(0).Value().toString(), GermanFormat::CStr(lines->Fields(1).Value().toDouble()),
                           GermanFormat::Format(lines->Fields(2).Value().toDouble(), u"0.00"),
                           GermanFormat::Format(lines->Fields(3).Value().toDouble(), u"0.00"));
    EXPECT_EQ(zeilen, (QStringList{QStringLiteral("Rechnung Nr. 1001 7 % 10,00 10,70"),
                                   QStringLiteral("Rechnung Nr. 1001 19 % 50,00 59,50")}));
    // The open invoice: no tendered amount, no change.
    EXPECT_DOUBLE_EQ(spalte(rg, "Gegeben").toDouble(), 0);
    EXPECT_DOUBLE_EQ(spalte(rg, "RueckGeld").toDouble(), 0);
    EXPECT_FALSE(spalte(rg, "IsVerbucht").toBool());

    // Its printout: a VAT section of both rates.
    const std::shared_ptr<VyxOposDllExt::Kassenbon> storno = bon(zahlung);
    EXPECT_EQ(storno->Title(), QStringLiteral("Stornobeleg"));
    ASSERT_EQ(storno->SteuerSatzCount(), 2);
    EXPECT_EQ(storno->SteuerSatzItem(1)->GesamtNetto(), Currency::fromWhole(10));
    EXPECT_EQ(storno->SteuerSatzItem(2)->GesamtNetto(), Currency::fromWhole(50));
    EXPECT_EQ(storno->GesamtNetto(), Currency::fromWhole(60));

    // Red in the journal as it stands, without a reload.
    const int zahlungRow = journal->FindRow(QStringLiteral("BuchungID"), QString::number(zahlung));
    ASSERT_GT(zahlungRow, 0);
    journal->PrepareVisibleRows();
    auto *view = qobject_cast<QAbstractItemView *>(journal->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->index(zahlungRow - 1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    // The tax-audit export: the receipt's net in its head is the sum of its booked lines'.
    const QString ordner = gobdDesTages();
    const auto zeilenVon = [&ordner](const char *datei, const QString &belegNr) {
        QFile file(ordner + QString::fromLatin1(datei));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << datei;
        return QString::fromLatin1(file.readAll())
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
            .filter(QRegularExpression(QStringLiteral("^%1;").arg(belegNr)));
    };
    const QString nr = QString::number(value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {zahlung}).toInt());
    const QStringList koepfe = zeilenVon("KassenBuchung.csv", nr);
    ASSERT_EQ(koepfe.size(), 1);
    EXPECT_EQ(koepfe.first().split(u';').mid(6, 3), (QStringList{"60,0000", "70,2000", "10,2000"})) << koepfe.first().toStdString();
    // Cancelled at its own moment: its lines, then the same booked back on that day.
    const QStringList details = zeilenVon("KassenBuchungDetail.csv", nr);
    ASSERT_EQ(details.size(), 4);
    QStringList netto;
    for (const QString &zeile : details)
        netto << zeile.split(u';').value(10);
    EXPECT_EQ(netto, (QStringList{"10,0000", "50,0000", "-10,0000", "-50,0000"}));
}

// Open again beside its credit note: the register journal does not cancel the payment of an
// invoice the order list carried forward, naming the credit note, neither when it was carried
// before the cancellation was started nor when another station carries it while the reason is
// typed. The invoice stays paid, the drawer's target and the stock as they were.
TEST_F(RechnungTest, ThePaymentOfAnInvoiceCarriedForwardIsNotCancelled)
{
    lagerArtikel();
    const qint64 rg1 = rechnungMitZeile(1, 39.80);
    const qint64 rg4 = rechnungMitZeile(4, 10.00);
    bezahleBar("1");
    bezahleBar("4");
    const double vorher = soll();
    EXPECT_DOUBLE_EQ(bestand(), 10);
    const qint64 gs1 = gutschriftAus(rg1);
    ASSERT_NE(gs1, 0);
    EXPECT_EQ(spalte(rg1, "IsInBeleg").toString(), QStringLiteral("GS%1").arg(spalte(gs1, "BelegNr").toInt()));
    EXPECT_DOUBLE_EQ(bestand(), 11);
    const QString gs1Nr = spalte(gs1, "BelegNr").toString();
    vyxtest::ScriptedDialogs dialogs;

    const QString refusal = QStringLiteral("Die Zahlung dieser Rechnung kann nicht storniert werden:\r\n\r\n"
                                           "Diese Rechnung wurde bereits in eine Gutschrift weitergeführt.\r\n\r\n"
                                           "Gutschrift Nr. ");
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), refusal + gs1Nr, platform::ui::vbOK);
    kasse->LoadKasseBuchungen();
    auto *journal = kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevJornal"));
    journal->setRow(journal->FindRow(QStringLiteral("BuchungID"), QString::number(rg1)));
    vyxtest::whenModalOpens([](QWidget *dialog) {
        ADD_FAILURE() << "the reason was asked";
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->cmdJornalStorno_Click();
    EXPECT_EQ(vyxtest::dropWaitingModalDrivers(), 1);

    // Carried forward by another station between the reason and the booking (the mark its
    // order editor writes).
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), refusal + QStringLiteral("77"), platform::ui::vbOK);
    journalStorno(rg4, [rg4] {
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsInBeleg='GS77' WHERE BuchungID=?;"), {rg4});
    });
    EXPECT_EQ(dialogs.pending(), 0u);

    for (const qint64 id : {rg1, rg4}) {
        EXPECT_TRUE(spalte(id, "IsVerbucht").toBool()) << id;
        EXPECT_FALSE(spalte(id, "IsStorniert").toBool()) << id;
        EXPECT_EQ(spalte(id, "ZahlArt").toString(), QStringLiteral("BAR")) << id;
    }
    EXPECT_NEAR(soll(), vorher, 0.001);
    EXPECT_DOUBLE_EQ(bestand(), 11);
    EXPECT_EQ(offenePosten(), QStringList{QStringLiteral("GS ") + gs1Nr});
    EXPECT_EQ(signatur->calls.filter(QStringLiteral("|1|")), QStringList());
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Die gewünschte Rechnung wurde bereits am "),
                          platform::ui::vbOK);
    whenModalsOpen({nummer("1")});
    kasse->RechnungToKasse();
    EXPECT_NEAR(soll(), vorher, 0.001);
}

// Its credit note cancelled, the invoice is free again: a new credit note can be made from it,
// and once that one is cancelled too the register journal cancels the invoice's payment (the
// money leaves the drawer's target, the invoice is an open item again). Stock follows each step.
TEST_F(RechnungTest, ACancelledCreditNoteBindsItsInvoiceNoMore)
{
    lagerArtikel();
    const qint64 rg4 = rechnungMitZeile(4, 18.40);
    bezahleBar("4");
    const double vorher = soll();
    EXPECT_DOUBLE_EQ(bestand(), 10);
    const auto stornieren = [this](qint64 id) {
        vyxtest::whenModalOpens([](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Irrtum"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        auftragsBefehl(id, "EditStorno");
        EXPECT_TRUE(spalte(id, "IsStorniert").toBool()) << id;
    };
    vyxtest::ScriptedDialogs dialogs;
    const qint64 gs1 = gutschriftAus(rg4);
    ASSERT_NE(gs1, 0);
    EXPECT_DOUBLE_EQ(bestand(), 11);
    stornieren(gs1);
    EXPECT_DOUBLE_EQ(bestand(), 10);
    EXPECT_EQ(spalte(rg4, "IsInBeleg").toString(), QString());
    EXPECT_TRUE(offenePosten().isEmpty());

    const qint64 gs2 = gutschriftAus(rg4);
    ASSERT_NE(gs2, gs1);
    EXPECT_EQ(spalte(rg4, "IsInBeleg").toString(), QStringLiteral("GS%1").arg(spalte(gs2, "BelegNr").toInt()));
    EXPECT_DOUBLE_EQ(bestand(), 11);
    stornieren(gs2);
    EXPECT_DOUBLE_EQ(bestand(), 10);

    journalStorno(rg4);
    EXPECT_FALSE(spalte(rg4, "IsVerbucht").toBool());
    EXPECT_NEAR(soll(), vorher - 18.40, 0.001);
    EXPECT_EQ(offenePosten(), QStringList{QStringLiteral("RG 4")});
    EXPECT_DOUBLE_EQ(bestand(), 10);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Paid or cancelled elsewhere while the cashier chooses the payment kind: the booking reads the
// invoice again and refuses, nothing is written and the drawer's target stays.
TEST_F(RechnungTest, AnInvoicePaidOrCancelledMeanwhileIsNotBooked)
{
    const struct
    {
        const char *nummer;
        const char *change;
        const char *text;
    } cases[] = {
        {"21", "IsVerbucht=-1, ZahlungEingang=NULL", "Die gewünschte Rechnung wurde bereits verbucht."},
        {"22", "IsStorniert=-1", "Die gewünschte Rechnung wurde Storniert."},
    };
    const double vorher = soll();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nummer);
        const qint64 id = rechnung(QString::fromLatin1(c.nummer).toLongLong(), 12.5);
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.text), platform::ui::vbOK);
        whenModalsOpen({nummer(c.nummer), [&](QWidget *dialog) {
                            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET %1 WHERE BuchungID=?;")
                                                     .arg(QLatin1String(c.change)),
                                                 {id});
                            vyxtest::click(dialog, QStringLiteral("cmdBar"));
                        }});
        kasse->RechnungToKasse();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_TRUE(spalte(id, "ZahlArt").isNull());
        EXPECT_EQ(spalte(id, "AbschlussID").toInt(), 0);
    }
    EXPECT_NEAR(soll(), vorher, 0.001);
    EXPECT_TRUE(signatur->calls.isEmpty());
}

} // namespace

// RG 1 shown at 15,00 (two pieces); while the cashier chooses the payment kind, or while the
// card terminal takes the money, the other station saves it with five pieces (37,50): nothing
// is booked, the drawer's target and the open items stay, the cashier is told the amount it
// stands at now and pays that.
TEST_F(RechnungTest, AnInvoiceSavedElsewhereWhileItsPaymentIsOpenIsPaidOnlyAsItNowStands)
{
    lagerArtikel();
    const struct
    {
        const char *name;
        bool karte;
    } faelle[] = {{"cash", false}, {"card", true}};
    const double vorher = soll();
    qint64 nr = 1;
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const qint64 rg = rechnungMitZeile(nr, 15);
        gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Menge=2 WHERE BuchungID=?;"), {rg});
        const QByteArray nummerText = QByteArray::number(nr++);
        auto other = std::make_shared<ado::Connection>();
        other->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
        const auto andereSpeichert = [&] {
            other->Execute(QStringLiteral("UPDATE tbBuchung SET Brutto=37.5 WHERE BuchungID=?;"), {rg});
            other->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Menge=5, GesamtPreisBrutto=37.5 WHERE BuchungID=?;"), {rg});
        };
        const QString geaendert = QStringLiteral("Rechnung Nr. %1 wurde inzwischen an einem anderen Arbeitsplatz geändert. "
                                                 "Der Betrag beträgt jetzt 37,50 \u20AC. Die Zahlung wurde nicht gebucht.")
                                      .arg(QString::fromLatin1(nummerText));
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), geaendert, platform::ui::vbOK);
        if (f.karte) {
            // The terminal took 15,00: the cashier is told to reverse it.
            dialogs.expectMessage(QStringLiteral("Die Kartenzahlung wurde angenommen"));
            whenModalsOpen({nummer(nummerText.constData()), button("cmdKarte", "frmKasseRechnungsZahlung"),
                            [&](QWidget *dialog) {
                                andereSpeichert();
                                vyxtest::click(dialog, QStringLiteral("cmdEC"));
                            }});
        } else {
            whenModalsOpen({nummer(nummerText.constData()), [&](QWidget *dialog) {
                                andereSpeichert();
                                vyxtest::click(dialog, QStringLiteral("cmdBar"));
                            }});
        }
        kasse->RechnungToKasse();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(spalte(rg, "IsVerbucht").toBool());
        EXPECT_TRUE(spalte(rg, "ZahlArt").isNull());
        EXPECT_TRUE(kasse->calls.filter(QStringLiteral("RechnungBelegAusgabe")).isEmpty());
        EXPECT_NEAR(soll(), vorher, 0.001);
        EXPECT_TRUE(offenePosten().contains(QStringLiteral("RG ") + QString::fromLatin1(nummerText)));
        EXPECT_TRUE(signatur->calls.isEmpty());
        other->Close();
    }

    // Paid again, it is paid as it stands: 37,50 in the drawer's target and on the row.
    whenModalsOpen({nummer("1"), [](QWidget *dialog) {
                        EXPECT_TRUE(vyxtest::control<QLabel>(dialog, QStringLiteral("lblBetrag"))->text().contains(
                            QStringLiteral("37,50")));
                        vyxtest::click(dialog, QStringLiteral("cmdBar"));
                    }});
    kasse->RechnungToKasse();
    const qint64 rg1 = value(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp='RG' AND BelegNr=1;")).toLongLong();
    EXPECT_TRUE(spalte(rg1, "IsVerbucht").toBool());
    EXPECT_DOUBLE_EQ(spalte(rg1, "Gegeben").toDouble(), 37.5);
    EXPECT_NEAR(soll(), vorher + 37.5, 0.001);
    EXPECT_EQ(offenePosten(), QStringList{QStringLiteral("RG 2")});
}

namespace {

// The receipt of a booking as every output fills it.
std::shared_ptr<VyxOposDllExt::Kassenbon> kassenBon(qint64 id)
{
    ado::Recordset row;
    row.setCursorLocation(ado::adUseClient);
    row.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic, ado::adLockReadOnly,
             {id});
    EXPECT_TRUE(FillOposObject_KassenBeleg(row));
    return gOpos->Printer()->Kassenbon();
}

// The lines of one file of an export folder, its header left out.
QStringList csvZeilen(const QString &ordner, const char *datei)
{
    QFile file(ordner + QString::fromLatin1(datei));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << datei;
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
}

Currency betrag(const QString &text)
{
    return GermanFormat::parseCurrency(text).value_or(Currency());
}

} // namespace

// RG 1 written yesterday at 20:23:14 (24,95: 17,96 at 19 %, 6,99 at 7 %) and paid in cash
// today. The day's tax-audit export holds its head with the payment and its customer, so that
// the day's cash in the export adds up to what the closing counts; its lines stay in yesterday's. Its receipt shows when it was
// paid, one line per rate and the VAT of each, as its signature takes them.
TEST_F(RechnungTest, AnInvoicePaidTodayIsInTodaysExportAndItsReceiptHasItsRates)
{
    kunde(17, QStringLiteral("Meier"));
    const QDate gestern = QDate::currentDate().addDays(-1);
    const qint64 rg = rechnung(1, 24.95);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Datum=?, Zeit=?, Netto=21.62, Ust=3.33, KundenNr=17 "
                                        "WHERE BuchungID=?;"),
                         {gestern, QTime(20, 23, 14), rg});
    for (const auto &[satz, netto, brutto] : {std::tuple{19.0, 15.09, 17.96}, std::tuple{7.0, 6.53, 6.99}})
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, SteuerSatz, "
                                            "GesamtPreis, GesamtPreisBrutto) VALUES (?, '', 'Leistung', 1, ?, ?, ?);"),
                             {rg, satz, netto, brutto});
    const double vorher = soll();
    bezahleBar("1");
    EXPECT_NEAR(soll(), vorher + 24.95, 0.001);
    const std::optional<QDateTime> bezahlt = mdlDezuzorurodu50::ZahlungsMoment(spalte(rg, "ZahlungEingang"));
    ASSERT_TRUE(bezahlt.has_value());

    const std::shared_ptr<VyxOposDllExt::Kassenbon> bon = kassenBon(rg);
    EXPECT_EQ(bon->Datum(), bezahlt->toString(QStringLiteral("dd.MM.yyyy - hh:mm:ss")));
    ASSERT_EQ(bon->ArtikelCount(), 2);
    EXPECT_EQ(bon->ArtikelItem(1)->SteuerSatz(), 7);
    EXPECT_EQ(bon->ArtikelItem(1)->GesamtPreisBrutto(), betrag(QStringLiteral("6,99")));
    EXPECT_EQ(bon->ArtikelItem(2)->SteuerSatz(), 19);
    EXPECT_EQ(bon->ArtikelItem(2)->GesamtPreisBrutto(), betrag(QStringLiteral("17,96")));
    ASSERT_EQ(bon->SteuerSatzCount(), 2);
    EXPECT_EQ(bon->SteuerSatzItem(1)->GesamtSteuer(), betrag(QStringLiteral("0,46")));
    EXPECT_EQ(bon->SteuerSatzItem(2)->GesamtSteuer(), betrag(QStringLiteral("2,87")));
    EXPECT_EQ(bon->GesamtSteuer(), betrag(QStringLiteral("3,33")));
    // What the signature takes: the same two amounts.
    EXPECT_EQ(mdlDezuzorurodu50::SignedCentsByRate(*gConnection, qint32(rg)),
              (std::map<qint32, qint64>{{700, 699}, {1900, 1796}}));

    // Today's export: the cash of its receipts and invoices is the closing's.
    const QString ordner = gobdDesTages();
    const QStringList rechnungen = csvZeilen(ordner, "Rechnung.csv");
    ASSERT_EQ(rechnungen.size(), 1);
    const QStringList rgFelder = rechnungen.first().split(u';');
    EXPECT_EQ(rgFelder.value(0), QStringLiteral("1"));
    EXPECT_EQ(rgFelder.value(2), gestern.toString(u"yyyyMMdd"));
    EXPECT_EQ(rgFelder.value(12), QDate::currentDate().toString(u"yyyyMMdd"));
    Currency bar;
    for (const QString &zeile : rechnungen)
        if (zeile.split(u';').value(11) == QLatin1String("BAR"))
            bar += betrag(zeile.split(u';').value(9));
    for (const QString &zeile : csvZeilen(ordner, "KassenBuchung.csv"))
        if (zeile.split(u';').value(9) == QLatin1String("BAR") && zeile.split(u';').value(12) == QLatin1String("0"))
            bar += betrag(zeile.split(u';').value(7));
    EXPECT_EQ(bar, gKassenAbschluss.BARBrutto);
    // Its lines stay with the day of the invoice, which its DATEV bookings keep too.
    EXPECT_TRUE(csvZeilen(ordner, "RechnungDetail.csv").isEmpty());
    EXPECT_EQ(csvZeilen(ordner, "Kunden.csv").filter(QRegularExpression(QStringLiteral("^17;"))).size(), 1);
}

// RG 7 of order management in net mode: three lines of 10,05 net at 7 %, its head 30,15 net,
// 2,11 VAT, 32,26 gross, where the lines' own grosses add up to 32,25. Paid in cash at the
// register and cancelled there: the drawer's target, the payment's receipt, its signature, the
// receipt of the cancellation and the day's export carry the head's 32,26 and 2,11.
TEST_F(RechnungTest, ANetModeInvoiceIsTakenCountedPrintedAndCancelledAtItsHeadAmounts)
{
    const qint64 rg = rechnung(7, 32.26);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Datum=?, Netto=30.15, Ust=2.11 WHERE BuchungID=?;"),
                         {QDate::currentDate(), rg});
    for (int i = 0; i < 3; ++i)
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, SteuerSatz, "
                                            "GesamtPreis, GesamtPreisBrutto) VALUES (?, '', 'Beratung', 1, 7, 10.05, 10.75);"),
                             {rg});
    const double vorher = soll();
    bezahleBar("7");
    EXPECT_NEAR(soll(), vorher + 32.26, 0.001);
    EXPECT_EQ(gKassenAbschluss.BARBrutto - gKassenAbschluss.BARNetto, betrag(QStringLiteral("2,11")));
    const std::shared_ptr<VyxOposDllExt::Kassenbon> bon = kassenBon(rg);
    ASSERT_EQ(bon->ArtikelCount(), 1);
    EXPECT_EQ(bon->ArtikelItem(1)->GesamtPreisBrutto(), betrag(QStringLiteral("32,26")));
    ASSERT_EQ(bon->SteuerSatzCount(), 1);
    EXPECT_EQ(bon->SteuerSatzItem(1)->GesamtSteuer(), betrag(QStringLiteral("2,11")));
    EXPECT_EQ(bon->SteuerSatzItem(1)->GesamtNetto(), betrag(QStringLiteral("30,15")));
    EXPECT_EQ(mdlDezuzorurodu50::SignedCentsByRate(*gConnection, qint32(rg)), (std::map<qint32, qint64>{{700, 3226}}));

    journalStorno(rg);
    const qint64 zahlung = value(QStringLiteral("SELECT BuchungID FROM tbBuchung WHERE BelegTyp='BN' AND "
                                                "SourceBelegTyp='RG' AND SourceBelegNr=7;"))
                               .toLongLong();
    ASSERT_NE(zahlung, 0);
    EXPECT_DOUBLE_EQ(spalte(zahlung, "Brutto").toDouble(), 32.26);
    EXPECT_DOUBLE_EQ(spalte(zahlung, "Netto").toDouble(), 30.15);
    EXPECT_DOUBLE_EQ(spalte(zahlung, "Ust").toDouble(), 2.11);
    EXPECT_EQ(kassenBon(zahlung)->SteuerSatzItem(1)->GesamtSteuer(), betrag(QStringLiteral("2,11")));
    EXPECT_NEAR(soll(), vorher, 0.001);
    EXPECT_EQ(gKassenAbschluss.Stornos, betrag(QStringLiteral("32,26")));

    const QString nr = spalte(zahlung, "BelegNr").toString();
    const QStringList bons =
        csvZeilen(gobdDesTages(), "KassenBuchung.csv").filter(QRegularExpression(QStringLiteral("^%1;").arg(nr)));
    ASSERT_EQ(bons.size(), 1);
    EXPECT_EQ(bons.first().split(u';').mid(6, 3), (QStringList{"30,1500", "32,2600", "2,1100"})) << bons.first().toStdString();
}

// RG 5 of 40,00 without lines, paid in cash: the drawer's target rises by what the payment
// took, its receipt has one line at no rate and its signature the same 40,00.
TEST_F(RechnungTest, AnInvoiceWithoutLinesCountsWhatItsPaymentTook)
{
    const qint64 rg = rechnung(5, 40.0);
    const double vorher = soll();
    bezahleBar("5");
    EXPECT_NEAR(soll(), vorher + 40.0, 0.001);
    const std::shared_ptr<VyxOposDllExt::Kassenbon> bon = kassenBon(rg);
    ASSERT_EQ(bon->ArtikelCount(), 1);
    EXPECT_EQ(bon->ArtikelItem(1)->SteuerSatz(), 0);
    EXPECT_EQ(bon->ArtikelItem(1)->GesamtPreisBrutto(), Currency::fromWhole(40));
    EXPECT_EQ(bon->SteuerSatzCount(), 0);
    EXPECT_EQ(mdlDezuzorurodu50::SignedCentsByRate(*gConnection, qint32(rg)), (std::map<qint32, qint64>{{0, 4000}}));
}
