/*
 * Drives the register's three cash movements through their modal dialogs and checks what they
 * leave in the database, the cash drawer, the print list and the journal. A test first hands run()
 * a callback that will fill in the dialog, then run() calls the register, and the test reads the
 * booked rows back with SQL. Tests book a cash sale first where the till must cover a withdrawal.
 * Rights, the logged-in user, the company recordset, the RKSV flag, the signature object and the
 * dialog result are globals, so the order in which they are set and reset matters. The last test
 * builds the two dialogs directly, without the register.
 */
#include "KassenFixture.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "register/frmKassenEinlage.h"
#include "register/frmKassenEntnahme.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;
using registertest::cents;
using registertest::KassenTest;

CaptionEdit *feld(QWidget *dialog, const char *name)
{
    return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
}

// Stands in for the signature step. A non-empty answer is treated as an error text: the booking is
// undone and the text is shown to the cashier.
class SignaturDouble final : public mdlDezuzorurodu50::BuchungSignatur
{
public:
    QString antwort;
    // Receipt IDs in the order they were presented, so a test can tell that a booking got as far
    // as the signature.
    QList<qint32> calls;
    QString CreateBelegFromBuchung(qint32 BuchungID, bool, const QString &, const QString &) override
    {
        calls << BuchungID;
        return antwort;
    }
};

// The three movements of one family, as the register and the closing call them.
enum class Art { Einlage, Entnahme, Bank };

class KassenBewegungTest : public KassenTest
{
protected:
    void SetUp() override
    {
        KassenTest::SetUp();
        // With every right granted, the movements open their own dialog at once. The rights test
        // takes two of them back to bring up the grant dialog first.
        gRechte.fill(true);
        gKontoEinlagen = QStringLiteral("401-Einlagen");
        gKontoEntnahmen = QStringLiteral("401-Entnahmen");
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=-1, DatevKonto='1000';"));
        // The UPDATE goes past the recordset, which keeps the values it has already read. Without
        // the requery, code reading gFirmenDaten would miss the DATEV switch and account set
        // above.
        gFirmenDaten->Requery();
    }
    void TearDown() override
    {
        // The signature object is global and would otherwise carry over into the next test.
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        KassenTest::TearDown();
    }

    // Runs the movement with its dialog answered by drive; the bank withdrawal's answer.
    bool run(Art art, std::function<void(QWidget *)> drive)
    {
        // The callback has to be registered before the register is called, because a modal dialog
        // keeps that call from returning until something closes it.
        vyxtest::whenModalOpens(std::move(drive));
        switch (art) {
        case Art::Einlage:
            kasse->KassenEinlage();
            // The deposit and the ordinary withdrawal report no outcome, so true here says nothing
            // about success. Only the bank withdrawal's result is meaningful; the other two have
            // to be judged by the rows they leave.
            return true;
        case Art::Entnahme:
            kasse->KassenEntnahme();
            return true;
        case Art::Bank:
            return kasse->KassenEntnahmeBank();
        }
        return false;
    }
    // Returns a callback that runs later, so it captures the texts by value; references to the
    // caller's temporaries would be dangling by then.
    static std::function<void(QWidget *)> buchen(const QString &betrag, const QString &bezeichnung = QStringLiteral("Kaffeekasse"))
    {
        return [=](QWidget *dialog) {
            // The description is written only where the dialog lets it be edited. The bank
            // withdrawal ends up with "Entnahme an Bank" whatever text is passed in here.
            if (feld(dialog, "sevBezeichnung")->isEnabled())
                feld(dialog, "sevBezeichnung")->setText(bezeichnung);
            feld(dialog, "sevBetrag")->setText(betrag);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        };
    }
    // The number the next receipt will get: a booking uses this value and then raises it by one.
    qint32 nkBN() { return value(QStringLiteral("SELECT NK_BN FROM tbFirmenDaten;")).toInt(); }
    qint32 belege() { return value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toInt(); }
    qint32 zeilen() { return value(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toInt(); }
};

// Runs the three movements one after the other in the same period, so it also shows that their
// receipt numbers follow on without a gap.
TEST_F(KassenBewegungTest, EachMovementBooksOneReceiptWithItsLineAndDatevRow)
{
    barVerkauf(100);
    // Expected values per movement. The gross amount stays positive either way; the direction
    // shows in the other columns. A deposit of 12.50 has gegeben 12.5 and rueckGeld 0, a
    // withdrawal has -12.5 and 12.5, and the DATEV side changes from H to S.
    struct Case
    {
        const char *name;
        Art art;
        const char *zahlArt;
        double gegeben;
        double rueckGeld;
        const char *ean;
        const char *warenGruppe;
        const char *konto;
        const char *bezeichnung;
        const char *sh;
        const char *sachKonto;
    };
    // The DATEV rows 15, 16 and 17 get their own accounts to tell them apart.
    for (int row : {15, 16, 17})
        gConnection->Execute(QStringLiteral("UPDATE tbDatevKonten SET SachKonto=?, GegenKonto='1590', KostenStelle='1', "
                                            "ErtragKonto='1000' WHERE KontoID=?;"),
                             {QStringLiteral("S%1").arg(row), row});
    // The two withdrawals share payment type, article, group and account. Only the description and
    // the DATEV account (S16 or S17) tell them apart.
    const Case cases[] = {
        {"deposit", Art::Einlage, "EINLAGE", 12.5, 0, "401-Einlage", "Einlagen", "401-Einlagen", "Kaffeekasse", "H", "S15"},
        {"withdrawal", Art::Entnahme, "ENTNAHME", -12.5, 12.5, "401-Entnahme", "Entnahmen", "401-Entnahmen", "Kaffeekasse", "S",
         "S16"},
        {"to the bank", Art::Bank, "ENTNAHME", -12.5, 12.5, "401-Entnahme", "Entnahmen", "401-Entnahmen", "Entnahme an Bank",
         "S", "S17"},
    };
    kk()->druckArt = 1;
    // Read once and then counted up locally, so each pass checks the number against an independent
    // count and not against the table itself.
    qint32 belegNr = nkBN();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The receipt takes its staff number and name from this global record, so both are set
        // afresh before each movement.
        gRechteTemp.PersonalNr = 7;
        gRechteTemp.LoginName = QStringLiteral("kasse7");
        kk()->drucke.clear();
        // The drawer counter keeps running across the passes, so only the difference from this
        // value counts.
        const int offen = lade->opened;
        EXPECT_TRUE(run(c.art, buchen(QStringLiteral("12,50"))));
        // Newest receipt first, so the first row is the one just booked.
        const auto head = gConnection->Execute(QStringLiteral("SELECT * FROM tbBuchung ORDER BY BuchungID DESC;"));
        ASSERT_FALSE(head->Eof());
        const auto h = [&head](const char *column) { return head->Fields(QString::fromLatin1(column)).Value(); };
        EXPECT_EQ(h("BelegNr").toInt(), belegNr);
        EXPECT_EQ(h("BelegTyp").toString(), QStringLiteral("BN"));
        EXPECT_EQ(h("ZahlArt").toString(), QString::fromLatin1(c.zahlArt));
        EXPECT_DOUBLE_EQ(h("Brutto").toDouble(), 12.5);
        EXPECT_DOUBLE_EQ(h("Netto").toDouble(), 12.5);
        EXPECT_DOUBLE_EQ(h("Ust").toDouble(), 0);
        EXPECT_DOUBLE_EQ(h("Gegeben").toDouble(), c.gegeben);
        EXPECT_DOUBLE_EQ(h("RueckGeld").toDouble(), c.rueckGeld);
        EXPECT_EQ(h("PersonalNr").toInt(), 7);
        EXPECT_EQ(h("PersonalName").toString(), QStringLiteral("kasse7"));
        EXPECT_EQ(h("Maschine").toString(), station());
        EXPECT_EQ(h("KundenNr").toInt(), 0);
        EXPECT_EQ(h("Name").toString(), QString());
        EXPECT_TRUE(h("IsSteuerBar").toBool());
        EXPECT_EQ(h("PreisGruppe").toInt(), 1);
        EXPECT_TRUE(h("IsVerbucht").toBool());
        EXPECT_FALSE(h("IsStorniert").toBool());
        EXPECT_EQ(h("AbschlussID").toInt(), periodeID);
        EXPECT_EQ(h("Datum").toDate(), QDate::currentDate());
        EXPECT_EQ(h("ZahlungEingang").toDate(), QDate::currentDate());
        EXPECT_TRUE(h("MahnDatum").isNull());
        EXPECT_EQ(h("TSE_Signatur").toString(), QStringLiteral("-"));
        EXPECT_EQ(h("TSE_TransaktionNummer").toInt(), 0);
        const qint32 id = h("BuchungID").toInt();
        const auto line = gConnection->Execute(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=?;"), {id});
        ASSERT_FALSE(line->Eof());
        const auto l = [&line](const char *column) { return line->Fields(QString::fromLatin1(column)).Value(); };
        EXPECT_EQ(l("EAN").toString(), QString::fromLatin1(c.ean));
        EXPECT_EQ(l("WarenGruppe").toString(), QString::fromLatin1(c.warenGruppe));
        EXPECT_EQ(l("Konto").toString(), QString::fromLatin1(c.konto));
        EXPECT_EQ(l("Bezeichnung").toString(), QString::fromLatin1(c.bezeichnung));
        EXPECT_EQ(l("Einheit").toString(), QStringLiteral("Stück"));
        EXPECT_DOUBLE_EQ(l("Menge").toDouble(), 1);
        EXPECT_DOUBLE_EQ(l("SteuerSatz").toDouble(), 0);
        // With quantity 1 and tax rate 0, unit and total prices, net and gross, must all come to
        // the same 12.50.
        for (const char *amount : {"EinzelPreis", "EinzelPreisBrutto", "GesamtPreis", "GesamtPreisBrutto", "OriginalPreis"})
            EXPECT_DOUBLE_EQ(l(amount).toDouble(), 12.5) << amount;
        EXPECT_TRUE(l("Datev_IsActiv").toBool());
        EXPECT_EQ(l("Datev_SH").toString(), QString::fromLatin1(c.sh));
        EXPECT_EQ(l("Datev_SachKonto").toString(), QString::fromLatin1(c.sachKonto));
        EXPECT_EQ(l("Datev_BelegNr").toString(), QString::number(belegNr));
        // Stepping past the first line must reach the end, which proves that the receipt has
        // exactly one.
        line->MoveNext();
        EXPECT_TRUE(line->Eof()) << "one line";
        EXPECT_EQ(nkBN(), belegNr + 1);
        EXPECT_EQ(lade->opened, offen + 1);
        EXPECT_EQ(kk()->drucke, QStringList{QStringLiteral("Druck(%1, False)").arg(belegNr)});
        ++belegNr;
    }

    // DATEV off: the line carries the empty record.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=0;"));
    // Needed again after the direct UPDATE, or the deposit below would still be booked with the
    // old DATEV setting.
    gFirmenDaten->Requery();
    run(Art::Einlage, buchen(QStringLiteral("1,00")));
    EXPECT_FALSE(value(QStringLiteral("SELECT Datev_IsActiv FROM tbBuchungDetail ORDER BY ID DESC;")).toBool());
    EXPECT_EQ(value(QStringLiteral("SELECT Datev_SH FROM tbBuchungDetail ORDER BY ID DESC;")).toString(), QString());
}

TEST_F(KassenBewegungTest, AWithdrawalMayTakeTheExactCashStockAndNotACentMore)
{
    // Opening stock 20.00, plus the sale of 10.00 and the deposit of 5.00, makes exactly 35.00 in
    // the till.
    neuePeriode(cents(2000));
    barVerkauf(10);
    run(Art::Einlage, buchen(QStringLiteral("5,00")));
    const qint32 vorher = belege();
    // Takes all 35.00 and must succeed. The till is then at zero, so even 0.01 is too much in the
    // loop below.
    run(Art::Entnahme, buchen(QStringLiteral("35,00")));
    EXPECT_EQ(belege(), vorher + 1);
    const qint32 nummer = nkBN();
    for (const Art art : {Art::Entnahme, Art::Bank}) {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Kassenbestand ist nicht ausreichend."));
        const bool gebucht = run(art, buchen(QStringLiteral("0,01")));
        // Only the bank withdrawal reports a refusal; for the other one the unchanged receipt
        // count after the loop is the proof.
        if (art == Art::Bank) {
            EXPECT_FALSE(gebucht);
        }
    }
    EXPECT_EQ(belege(), vorher + 1);
    EXPECT_EQ(nkBN(), nummer) << "no number used";
    // A deposit has no upper limit.
    run(Art::Einlage, buchen(QStringLiteral("9999,99")));
    EXPECT_EQ(belege(), vorher + 2);
}

TEST_F(KassenBewegungTest, AnAmountWithThreeDecimalsIsBookedRoundedToCents)
{
    run(Art::Einlage, [](QWidget *dialog) {
        feld(dialog, "sevBezeichnung")->setText(QStringLiteral("Rundung"));
        // Raw currency counts ten-thousandths, so 100050 is 10.005. The half cent must go up to
        // 10.01; rounding half to even would give 10.00.
        feld(dialog, "sevBetrag")->setValue(Currency::fromRaw(100050));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung;")).toDouble(), 10.01);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Gegeben FROM tbBuchung;")).toDouble(), 10.01);
    // The line must carry the same rounded amount as the head, or the two would differ by half a
    // cent.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT GesamtPreisBrutto FROM tbBuchungDetail;")).toDouble(), 10.01);
}

TEST_F(KassenBewegungTest, RightsCancelAndTheRksvGateBookNothing)
{
    // Without these rights the register opens the grant dialog before the movement's own dialog.
    gRechte[Rechte::Einlage] = false;
    gRechte[Rechte::Entnahme] = false;
    barVerkauf(100);
    const qint32 vorher = belege();
    // Cancelled grant, then cancelled dialog: nothing.
    vyxtest::whenModalOpens([](QWidget *grant) { vyxtest::click(grant, QStringLiteral("cmdCancel")); });
    kasse->KassenEinlage();
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("Einlage"));
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Kasseneinlage..."));
    // Two dialogs follow each other here. The inner callback is registered before the grant is
    // confirmed, because the movement dialog opens as soon as the grant dialog has closed.
    vyxtest::whenModalOpens([](QWidget *grant) {
        vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
        chefGewaehrt(grant);
    });
    kasse->KassenEntnahme();
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("Entnahme"));
    // A granted right alone books nothing; the movement dialog was cancelled after it.
    EXPECT_EQ(belege(), vorher);

    // Granted by the colleague: booked under the colleague.
    vyxtest::whenModalOpens([](QWidget *grant) {
        vyxtest::whenModalOpens(buchen(QStringLiteral("5,00")));
        chefGewaehrt(grant);
    });
    kasse->KassenEntnahme();
    EXPECT_EQ(value(QStringLiteral("SELECT PersonalName FROM tbBuchung WHERE ZahlArt='ENTNAHME';")).toString(),
              QStringLiteral("chef"));

    // The Austrian mode without its signature unit: the message, no dialog, nothing booked.
    gRKSVActive = true;
    for (const Art art : {Art::Einlage, Art::Entnahme, Art::Bank}) {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("RKSV Meldung"), QStringLiteral("steht im Moment nicht zur Verfügung"),
                              platform::ui::vbOK);
        // The register is called directly and not through run(), because no dialog opens here and
        // run() would leave its callback waiting for one.
        switch (art) {
        case Art::Einlage:
            kasse->KassenEinlage();
            break;
        case Art::Entnahme:
            kasse->KassenEntnahme();
            break;
        case Art::Bank:
            EXPECT_FALSE(kasse->KassenEntnahmeBank());
            break;
        }
    }
    // The flag is global and this fixture's TearDown does not reset it.
    gRKSVActive = false;
    // The one extra receipt is the withdrawal granted by the colleague; the three blocked attempts
    // added none.
    EXPECT_EQ(belege(), vorher + 1);
}

TEST_F(KassenBewegungTest, AFailureBetweenHeadAndLineOrAtTheSignatureLeavesNoRowAndNoNumber)
{
    barVerkauf(100);
    const qint32 vorher = belege();
    const qint32 zeilenVorher = zeilen();
    const qint32 nummer = nkBN();
    // Makes each insert of a receipt line fail. The head has been written by then, so the booking
    // has to take it back.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON tbBuchungDetail "
                                        "BEGIN SELECT RAISE(ABORT, 'Zeile kaputt'); END;"));
    for (const Art art : {Art::Einlage, Art::Entnahme, Art::Bank}) {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Zeile kaputt"));
        // run() returns true for the deposit and the ordinary withdrawal regardless, so the second
        // condition limits the check to the bank withdrawal, which must report false.
        EXPECT_FALSE(run(art, buchen(QStringLiteral("5,00"))) && art == Art::Bank);
    }
    // The trigger has to go first, otherwise the next booking would fail at its line and never
    // reach the signature.
    gConnection->Execute(QStringLiteral("DROP TRIGGER kaputt;"));
    auto signatur = std::make_shared<SignaturDouble>();
    signatur->antwort = QStringLiteral("Signatureinheit antwortet nicht");
    mdlDezuzorurodu50::SetBuchungSignatur(signatur);
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Signatureinheit antwortet nicht"));
        run(Art::Entnahme, buchen(QStringLiteral("5,00")));
    }
    // Exactly one call shows that this withdrawal got past head and line, and that the signature's
    // answer is what stopped it.
    EXPECT_EQ(signatur->calls.size(), 1);
    EXPECT_EQ(belege(), vorher);
    EXPECT_EQ(zeilen(), zeilenVorher);
    // The number is given back together with the rows, so the failed attempts leave no gap in the
    // sequence.
    EXPECT_EQ(nkBN(), nummer);
    EXPECT_EQ(lade->opened, 0);
    // The remaining row is the cash sale from the start of the test.
    EXPECT_EQ(jornal()->rowCount(), 1) << "the journal shows nothing the rollback removed";
}

TEST_F(KassenBewegungTest, TheDialogsCheckDescriptionAndAmount)
{
    struct Case
    {
        const char *name;
        bool einlage;
    };
    for (const Case &c : {Case{"deposit", true}, Case{"withdrawal", false}}) {
        SCOPED_TRACE(c.name);
        const QString wort = c.einlage ? QStringLiteral("Kasseneinlage") : QStringLiteral("Kassenentnahme");
        // The dialogs return their result through this global record. Without the reset, bOK from
        // the deposit pass would still be true when the withdrawal pass checks for false.
        gKassenBewegung = KassenBewegungRecord();
        std::unique_ptr<QDialog> dialog;
        if (c.einlage)
            dialog = std::make_unique<frmKassenEinlage>(main.get());
        else
            dialog = std::make_unique<frmKassenEntnahme>(main.get());
        EXPECT_EQ(dialog->windowTitle(), wort);
        EXPECT_EQ(feld(dialog.get(), "sevBetrag")->value().toCurrency(), Currency());
        struct Eingabe
        {
            const char *bezeichnung;
            const char *betrag;
            const char *meldung;
        };
        // Each input breaks one rule while the other field is valid. A description of blanks
        // counts as empty, and zero and negative amounts get the same message.
        for (const Eingabe &e : {Eingabe{"   ", "5,00", "Sie müssen eine Bezeichnung für die %1 eingeben."},
                                 Eingabe{"Porto", "0,00", "Sie müssen ein gültigen Betrag für die %1 eingeben."},
                                 Eingabe{"Porto", "-5,00", "Sie müssen ein gültigen Betrag für die %1 eingeben."}}) {
            feld(dialog.get(), "sevBezeichnung")->setText(QString::fromLatin1(e.bezeichnung));
            feld(dialog.get(), "sevBetrag")->setText(QString::fromLatin1(e.betrag));
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(e.meldung).arg(wort),
                                  platform::ui::vbOK);
            vyxtest::click(dialog.get(), QStringLiteral("cmdOK"));
            // A refused input must not mark the record as confirmed, since the caller would
            // otherwise book it.
            EXPECT_FALSE(gKassenBewegung.bOK);
        }
        // Esc leaves the dialog open; Buchen hands the trimmed texts back.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_EQ(dialog->result(), 0);
        feld(dialog.get(), "sevBezeichnung")->setText(QStringLiteral("  Porto  "));
        // One cent is the smallest amount the dialog accepts; it comes back below as raw 100, at
        // 10000 raw units to the whole.
        feld(dialog.get(), "sevBetrag")->setText(QStringLiteral("0,01"));
        vyxtest::click(dialog.get(), QStringLiteral("cmdOK"));
        EXPECT_TRUE(gKassenBewegung.bOK);
        EXPECT_EQ(gKassenBewegung.Bezeichnung, QStringLiteral("Porto"));
        EXPECT_EQ(gKassenBewegung.LangText, QString());
        EXPECT_EQ(gKassenBewegung.Betrag, Currency::fromRaw(100));
        EXPECT_FALSE(vyxtest::control<QWidget>(dialog.get(), QStringLiteral("cmdKelvane"))->isVisible());
    }
}

} // namespace
