/*
 * Runs the register's closing, KassenAbschluss(true) for the Z report and KassenAbschluss(false)
 * for the interim X report, and checks the period row, the drawer, the prints and the sign-off
 * afterwards. A test books its sales into the current period, scripts the message boxes, arms a
 * handler with whenModalOpens and then makes the call. That order matters, because the call stays
 * inside its modal dialogs until the handlers have answered them. The register double behind kk()
 * records prints, sign-offs and terminal calls, while periode() reads columns of the row under
 * test. The double, the row and the rights in gRechte are shared state, so loops that run several
 * closings reset what they compare or start a fresh period.
 */
#include "KassenFixture.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "register/frmKasseZaehlBrett.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <Betraege.h>
#include <Button.h>
#include <PrintTestSupport.h>
#include <TemplateFiles.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <GermanFormat.h>
#include <Panel.h>
#include <TabStrip.h>

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "WholeWidgets.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;
using registertest::cents;
using registertest::KassenKasse;
using registertest::KassenTest;

// Looks the label up by object name. A missing one records a failure that does not end the test
// and yields an empty text, so a handler running inside a modal dialog still goes on to the clicks
// that close it.
QString text(QWidget *dialog, const char *name)
{
    if (auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    ADD_FAILURE() << "no label " << name;
    return {};
}

CaptionEdit *feld(QWidget *dialog, const char *name)
{
    return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
}

// The closing dialog answered with a count and "&Kasse abrechnen"; when the count does not
// match, the error panel's "&Kasse abrechnen" accepts it. seen takes the dialog's labels first.
std::function<void(QWidget *)> zaehlen(const QString &betrag, bool *panel = nullptr,
                                       std::function<void(QWidget *)> seen = {})
{
    // Captures by copy because the handler runs after zaehlen has returned. The bool behind panel
    // is reached through its pointer, so the caller's variable has to live until the closing is
    // over.
    return [=](QWidget *dialog) {
        if (seen)
            seen(dialog);
        feld(dialog, "sevBestand")->setText(betrag);
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        // Queried after cmdOK in both outcomes: a visible panel means the count missed the
        // expected cash, a hidden one that it was taken at once.
        auto *error = vyxtest::control<platform::ui::Panel>(dialog, QStringLiteral("sspErrorMsg"));
        if (panel)
            *panel = error->isVisible();
        // With the panel open the dialog is still waiting, so a second confirmation is needed to
        // end it; after a matching count there is nothing left to click.
        if (error->isVisible())
            vyxtest::click(dialog, QStringLiteral("cmdErrorOK"));
    };
}

// Starts from a user holding every right, so a test about a missing right clears just that one
// entry of gRechte.
class AbschlussTest : public KassenTest
{
protected:
    void SetUp() override
    {
        KassenTest::SetUp();
        gRechte.fill(true);
        // The chosen output reappears in the recorded prints: with 2 a Z closing is recorded as
        // "Z(2)" and an interim report as "X(2)".
        kk()->druckArt = 2;
    }
};

// Both rights are withdrawn as well, so a rights check placed before the check for open lines
// would show up as a changed gRechteTemp.
TEST_F(AbschlussTest, AnOpenSaleIsRefusedBeforeTheRightsAreAsked)
{
    kk()->lines = 1;
    gRechte[Rechte::XBON] = false;
    gRechte[Rechte::ZBON] = false;
    for (const bool z : {false, true}) {
        SCOPED_TRACE(z ? "Z" : "X");
        // 99 serves as a marker: it is neither the signed-in user 7 nor the granting colleague 8,
        // so finding it unchanged after the call shows that nobody was entered as operator.
        gRechteTemp.PersonalNr = 99;
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Bitte erst Buchung abrechnen."));
        kk()->KassenAbschluss(z);
        EXPECT_EQ(gRechteTemp.PersonalNr, 99) << "the rights check was not reached";
    }
    EXPECT_EQ(lade->opened, 0);
    EXPECT_EQ(periode("IsAbschluss").toInt(), 0);

    // The sale lines come into view first; the pointer moves only when the tab changes.
    gSetMousePos = true;
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(kasse, QStringLiteral("sevRegisterBestellung"));
    for (const int vorher : {2, 1}) {
        SCOPED_TRACE(vorher);
        tabs->setSelectedItem(vorher);
        // Taken after the tab has been preset, so a pointer move caused by the preparation is not
        // counted. Starting on tab 2 the call has to switch and adds one move; starting on tab 1
        // it adds none.
        const std::size_t moves = system.mouseCalls().size();
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Bitte erst Buchung abrechnen."));
        kk()->KassenAbschluss(false);
        EXPECT_EQ(tabs->selectedItem()->index(), 1);
        EXPECT_EQ(system.mouseCalls().size() - moves, vorher == 1 ? 0u : 1u);
    }
    // The switch is a global, so it is put back for whatever runs next in the process.
    gSetMousePos = false;
}

TEST_F(AbschlussTest, TheZClosingStoresTheCountItsDifferenceAndTheFiguresAndSignsOff)
{
    // differenz is counted minus expected cash: 98,50 against 100,00 gives -1.5, and 100,01 gives
    // 0.01, so a single cent is enough to bring up the panel.
    struct Case
    {
        const char *name;
        const char *gezaehlt;
        bool panel;
        double differenz;
    };
    const Case cases[] = {
        {"count as expected", "100,00", false, 0},
        {"short by 1,50", "98,50", true, -1.5},
        {"over by 0,01", "100,01", true, 0.01},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two cash sales of 60 and 40 make 100 expected cash and 2 customers. The column Kunden
        // holds the average per customer, hence 100 / 2 = 50 below.
        barVerkauf(60);
        barVerkauf(40, 2);
        // The same register and drawer doubles serve all three cases, so their records are emptied
        // first; otherwise the second pass would find two prints and two sign-offs.
        kk()->abschlussDrucke.clear();
        kk()->abmeldungen = 0;
        lade->opened = 0;
        QString oeffnungenImDialog;
        bool panel = false;
        vyxtest::ScriptedDialogs dialogs;
        // Answering No leaves the 100 in the drawer, so the expected cash is the plain sum of the
        // sales.
        dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
        // The lambda captures locals by reference, which holds because the handler runs during the
        // KassenAbschluss call further down, within the same pass of the loop.
        vyxtest::whenModalOpens(zaehlen(QString::fromLatin1(c.gezaehlt), &panel, [&](QWidget *dialog) {
            oeffnungenImDialog = text(dialog, "lblAnzahlKassenOeffnungen");
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kassenabschluss"));
            EXPECT_EQ(text(dialog, "lblSollBestand"), QStringLiteral("100,00 €"));
        }));
        kk()->KassenAbschluss(true);
        EXPECT_EQ(panel, c.panel);
        // A closed period carries -1 in IsAbschluss and an open one 0; the tests compare with
        // these numbers.
        EXPECT_EQ(periode("IsAbschluss").toInt(), -1);
        // The count is typed in German notation, so it is parsed with the decimal comma before the
        // comparison: "98,50" becomes 98.5.
        EXPECT_DOUBLE_EQ(periode("IstBestand").toDouble(), GermanFormat::CDbl(QString::fromLatin1(c.gezaehlt)).value());
        EXPECT_DOUBLE_EQ(periode("SollBestand").toDouble(), 100);
        EXPECT_DOUBLE_EQ(periode("Differenz").toDouble(), c.differenz);
        EXPECT_DOUBLE_EQ(periode("BARBrutto").toDouble(), 100);
        EXPECT_EQ(periode("BARAnzahl").toInt(), 2);
        EXPECT_EQ(periode("KundenAnzahl").toInt(), 2);
        EXPECT_DOUBLE_EQ(periode("Kunden").toDouble(), 50);
        EXPECT_EQ(periode("PersonalNr").toInt(), 7);
        EXPECT_EQ(periode("PersonalName").toString(), QStringLiteral("kasse7"));
        EXPECT_EQ(periode("EndDatum").toDate(), QDate::currentDate());
        EXPECT_FALSE(periode("EndZeit").isNull());
        // The row counts the closing's own drawer opening, and the dialog and the printed
        // closing show what the row stores.
        EXPECT_EQ(lade->opened, 1);
        EXPECT_EQ(periode("KassenOeffnungen").toInt(), 1);
        EXPECT_EQ(oeffnungenImDialog, QStringLiteral("1"));
        EXPECT_EQ(gKassenAbschluss.KassenOeffnungen, 1);
        // Comparing the whole list also proves that there was exactly one print.
        EXPECT_EQ(kk()->abschlussDrucke, QStringList{QStringLiteral("Z(2)")});
        EXPECT_EQ(kk()->abmeldungen, 1);
        // The row is closed now, so the next case needs a new one. Sales booked before this point
        // do not count in the new period, and without an argument its float is 0.
        neuePeriode();
    }
}

// An invoice paid in cash at the register whose lines hold half cents before rounding (five
// coffees at 10 % off: 40,455; a grinder at 19 %: 142,985), stored by the line rule of the
// register and the documents: the closing expects the invoice's 183,45 and books no
// difference for it counted, its VAT lines adding up to the same.
TEST_F(AbschlussTest, AnInvoiceOfHalfCentLinesPaidInCashClosesWithoutDifference)
{
    // SummenAusNetto takes a net unit price, so the gross 8.99 is divided by 1.07 first. The line
    // is 8.99 * 0.9 * 5 = 40.455, rounded to 40.46, and the grinder's 142.985 becomes 142.99.
    // Rounded line by line the invoice is 183.45; adding first would give 183.44, and that cent
    // would surface as a difference.
    const VyxRegeln::ZeilenSummen kaffee = VyxRegeln::SummenAusNetto(8.99 / 1.07 * 0.9, 5, 1, 7);
    const VyxRegeln::ZeilenSummen muehle = VyxRegeln::SummenAusNetto(142.985 / 1.19, 1, 1, 19);
    // These stop the test at once if the line rule yields other amounts, because the invoice total
    // and the count below are built on them.
    ASSERT_DOUBLE_EQ(kaffee.GesamtPreisBrutto, 40.46);
    ASSERT_DOUBLE_EQ(muehle.GesamtPreisBrutto, 142.99);
    const qint32 rechnung = beleg({.typ = QStringLiteral("RG"), .nr = 5, .brutto = 183.45});
    // One detail row per tax rate, 7 and 19, holding the totals already rounded by the line rule,
    // so that the rows add up to the invoice's 183.45.
    for (const auto &[satz, summen] : {std::pair{7.0, kaffee}, std::pair{19.0, muehle}}) {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, BasisMenge, Menge, "
                                            "SteuerSatz, GesamtPreis, GesamtPreisBrutto) VALUES (?, '1000', 'Artikel', 1, 1, "
                                            "?, ?, ?);"),
                             {rechnung, satz, summen.GesamtPreis, summen.GesamtPreisBrutto});
    }
    // Starts as true so that the later EXPECT_FALSE also proves that the handler ran and found the
    // panel hidden.
    bool panel = true;
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
    vyxtest::whenModalOpens(zaehlen(QStringLiteral("183,45"), &panel, [](QWidget *dialog) {
        EXPECT_EQ(text(dialog, "lblSollBestand"), QStringLiteral("183,45 €"));
    }));
    kk()->KassenAbschluss(true);
    EXPECT_FALSE(panel);
    EXPECT_DOUBLE_EQ(periode("SollBestand").toDouble(), 183.45);
    EXPECT_DOUBLE_EQ(periode("BARBrutto").toDouble(), 183.45);
    EXPECT_DOUBLE_EQ(periode("Differenz").toDouble(), 0);
}

TEST_F(AbschlussTest, AnEmptyPeriodClosesWithZerosAndTheFloatAsExpectedCash)
{
    // The float is handed over in cents: 15000 is 150,00. With no sales it is the whole expected
    // cash, so counting 150,00 leaves no difference.
    neuePeriode(cents(15000));
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
    vyxtest::whenModalOpens(zaehlen(QStringLiteral("150,00")));
    kk()->KassenAbschluss(true);
    EXPECT_EQ(periode("IsAbschluss").toInt(), -1);
    for (const char *anzahl : {"KarteAnzahl", "BARAnzahl", "EntnahmenAnzahl", "EinlagenAnzahl", "StornosAnzahl", "KundenAnzahl"})
        EXPECT_EQ(periode(anzahl).toInt(), 0) << anzahl;
    // Kunden is an average, so a period with 0 customers has to store 0 here instead of the result
    // of a division by zero.
    for (const char *summe : {"KarteBrutto", "KarteNetto", "BARBrutto", "BARNetto", "Entnahmen", "Einlagen", "Stornos",
                              "Kunden", "Differenz"})
        EXPECT_DOUBLE_EQ(periode(summe).toDouble(), 0) << summe;
    EXPECT_DOUBLE_EQ(periode("SollBestand").toDouble(), 150);
    EXPECT_DOUBLE_EQ(periode("WechselGeld").toDouble(), 150);
}

// The dialogs come in a fixed order: the grant, the bank question answered with Yes, the
// withdrawal, the closing dialog. Each handler arms the next one before it makes the click that
// leaves its own dialog, since the following dialog opens as the same KassenAbschluss call goes
// on.
TEST_F(AbschlussTest, AGrantingColleagueIsTheOperatorOfTheBankWithdrawalAndTheClosing)
{
    barVerkauf(100);
    gRechte[Rechte::ZBON] = false;
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbYes);
    vyxtest::whenModalOpens([](QWidget *grant) {
        EXPECT_EQ(grant->objectName(), QStringLiteral("frmRechteTemp"));
        // After the grant: the bank withdrawal, then the closing dialog.
        vyxtest::whenModalOpens([](QWidget *entnahme) {
            EXPECT_EQ(entnahme->objectName(), QStringLiteral("frmKassenEntnahme"));
            EXPECT_EQ(feld(entnahme, "sevBezeichnung")->text(), QStringLiteral("Entnahme an Bank"));
            EXPECT_FALSE(feld(entnahme, "sevBezeichnung")->isEnabled());
            EXPECT_FALSE(feld(entnahme, "sevLangText")->isEnabled());
            // Taking 20 out of the 100 leaves 80 expected, which is what the next handler counts,
            // so the difference stays 0.
            feld(entnahme, "sevBetrag")->setText(QStringLiteral("20,00"));
            vyxtest::whenModalOpens(zaehlen(QStringLiteral("80,00")));
            vyxtest::click(entnahme, QStringLiteral("cmdOK"));
        });
        // Comes last in the handler: once the grant is given the closing moves on, and the handler
        // for the withdrawal has to be in place by then.
        chefGewaehrt(grant);
    });
    kk()->KassenAbschluss(true);
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("ZBON"));
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Z-Bericht Kassenabschluss..."));
    EXPECT_EQ(periode("IsAbschluss").toInt(), -1);
    // User 7 is signed in, but 8 granted the right; the closing row and the withdrawal's booking
    // both have to name 8.
    EXPECT_EQ(periode("PersonalNr").toInt(), 8);
    EXPECT_EQ(periode("PersonalName").toString(), QStringLiteral("chef"));
    EXPECT_EQ(periode("EntnahmenAnzahl").toInt(), 1);
    EXPECT_DOUBLE_EQ(periode("Entnahmen").toDouble(), 20);
    EXPECT_DOUBLE_EQ(periode("Differenz").toDouble(), 0);
    const auto bank = gConnection->Execute(
        QStringLiteral("SELECT PersonalNr, PersonalName, ZahlArt FROM tbBuchung WHERE ZahlArt='ENTNAHME';"));
    // Ends the test if no withdrawal was booked, since the fields below can be read only from an
    // existing row.
    ASSERT_FALSE(bank->Eof());
    EXPECT_EQ(bank->Fields(0).Value().toInt(), 8);
    EXPECT_EQ(bank->Fields(1).Value().toString(), QStringLiteral("chef"));
    // The withdrawal's drawer opening and the closing's.
    EXPECT_EQ(periode("KassenOeffnungen").toInt(), 2);
}

TEST_F(AbschlussTest, CancellingTheBankWithdrawalStopsBeforeTheDrawer)
{
    barVerkauf(100);
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbYes);
    // No handler is armed for the closing dialog, because cancelling here has to end the call
    // before that dialog opens.
    vyxtest::whenModalOpens([](QWidget *entnahme) { vyxtest::click(entnahme, QStringLiteral("cmdCancel")); });
    kk()->KassenAbschluss(true);
    EXPECT_EQ(lade->opened, 0);
    EXPECT_EQ(periode("IsAbschluss").toInt(), 0);
    EXPECT_EQ(periode("KassenOeffnungen").toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE ZahlArt='ENTNAHME';")).toInt(), 0);
    EXPECT_EQ(kk()->abmeldungen, 0);
}

TEST_F(AbschlussTest, TheTerminalsEndOfDayAndTheOutputChoiceDoNotStopTheClosing)
{
    using E = KassenKasse::KassenSchnittErgebnis;
    struct Case
    {
        const char *name;
        E schnitt;
        qint32 druckArt;
        bool meldung;
    };
    // Covers each terminal result once, paired with a different output choice. Only the failed one
    // brings a message, and all three still close the period, print and sign off.
    const Case cases[] = {
        {"no terminal", E::KeinTerminal, 1, false},
        {"terminal not reachable", E::Fehlgeschlagen, 2, true},
        {"end of day done, no output", E::Durchgefuehrt, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kk()->schnitt = c.schnitt;
        kk()->druckArt = c.druckArt;
        kk()->abschlussDrucke.clear();
        kk()->abmeldungen = 0;
        kk()->kassenSchnitte = 0;
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
        // Scripted after the bank question, the order in which the two messages are expected, and
        // only for the case that shows it.
        if (c.meldung)
            dialogs.expectMessage(QStringLiteral("EC-Terminal"),
                                  QStringLiteral("Der Kassenschnitt konnte an Ihren EC-Terminal nicht durchgeführt werden."),
                                  platform::ui::vbOK);
        vyxtest::whenModalOpens(zaehlen(QStringLiteral("0,00")));
        kk()->KassenAbschluss(true);
        EXPECT_EQ(kk()->kassenSchnitte, 1);
        EXPECT_EQ(periode("IsAbschluss").toInt(), -1);
        // The print routine is called with the chosen output even for 0, so the third case records
        // "Z(0)" and not an empty list.
        EXPECT_EQ(kk()->abschlussDrucke, QStringList{QStringLiteral("Z(%1)").arg(c.druckArt)});
        EXPECT_EQ(kk()->abmeldungen, 1);
        neuePeriode();
    }
}

// No bank question is scripted, as the interim report moves no money. It also leaves the drawer,
// the terminal, the sign-off and the period row alone.
TEST_F(AbschlussTest, TheInterimReportStoresNothingAndPrintsAsOftenAsAsked)
{
    barVerkauf(100);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // The count cannot be entered in an interim report and stays at 0, so the difference shown
        // is 0 - 100 = -100,00.
        EXPECT_TRUE(feld(dialog, "sevBestand")->locked());
        EXPECT_FALSE(vyxtest::control<QWidget>(dialog, QStringLiteral("cmdZaehlBrett"))->isVisible());
        EXPECT_EQ(vyxtest::control<platform::ui::Button>(dialog, QStringLiteral("cmdOK"))->text(),
                  QStringLiteral("&Zwischenbericht"));
        EXPECT_EQ(text(dialog, "lblDifferenz"), QStringLiteral("-100,00 €"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        EXPECT_TRUE(dialog->isVisible()) << "the report prints and the dialog stays";
        // Printing does not end the dialog, so without this click the modal call would not return.
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kk()->KassenAbschluss(false);
    EXPECT_EQ(kk()->abschlussDrucke, (QStringList{QStringLiteral("X(2)"), QStringLiteral("X(2)")}));
    EXPECT_EQ(lade->opened, 0);
    EXPECT_EQ(periode("IsAbschluss").toInt(), 0);
    EXPECT_EQ(periode("KassenOeffnungen").toInt(), 0);
    EXPECT_TRUE(periode("EndDatum").isNull());
    EXPECT_EQ(kk()->kassenSchnitte, 0);
    EXPECT_EQ(kk()->abmeldungen, 0);
}

TEST_F(AbschlussTest, WithoutTheRightXbonTheAmountsAreBlindAndTheCountsShow)
{
    // This cancelled receipt and the sale after it fall into the period that neuePeriode ends
    // below. The dialog therefore counts one cash sale, and the expected cash is the float of 50
    // plus 100, or 150.
    const qint32 storno = beleg({.nr = 3, .brutto = 7, .storniert = true});
    zeile(storno, {.ean = QStringLiteral("1000"), .brutto = 7});
    barVerkauf(100);
    neuePeriode(cents(5000));
    barVerkauf(100);
    struct Case
    {
        const char *name;
        bool xbon;
        const char *oeffnungen; // the drawer openings, this closing's for counting among them
    };
    // Both cases run on the same open period, because the dialog is cancelled each time. The
    // drawer opens for counting in each pass and the openings add up, hence "1" and then "2".
    for (const Case &c : {Case{"blind", false, "1"}, Case{"with XBON", true, "2"}}) {
        SCOPED_TRACE(c.name);
        // ZBON stays granted by SetUp, so the closing itself is allowed in both cases and only the
        // display of the amounts changes.
        gRechte[Rechte::XBON] = c.xbon;
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
        vyxtest::whenModalOpens([&c](QWidget *dialog) {
            for (const char *summe : {"lblSummeStorno", "lblSummeKarte", "lblSummeBAR", "lblSummeEinlagen",
                                      "lblSummeEntnahmen", "lblSollBestand", "lblDifferenz", "lblSummeKunden"}) {
                // Compares two truth values, so it fails both when an amount shows without the
                // right and when one stays hidden with it.
                EXPECT_EQ(text(dialog, summe) == QStringLiteral("Gesperrt"), !c.xbon) << summe;
            }
            EXPECT_EQ(text(dialog, "lblAnzahlBAR"), QStringLiteral("1"));
            EXPECT_EQ(text(dialog, "lblAnzahlKunden"), QStringLiteral("1"));
            EXPECT_EQ(text(dialog, "lblWechselGeld"), QStringLiteral("50,00 €"));
            EXPECT_EQ(text(dialog, "lblAnzahlKassenOeffnungen"), QString::fromLatin1(c.oeffnungen));
            EXPECT_EQ(text(dialog, "lblSollBestand"), c.xbon ? QStringLiteral("150,00 €") : QStringLiteral("Gesperrt"));
            // The closing's texts and figures stand whole at its size and at its least.
            vyxtest::ExpectTextsWholeAtSizeAndLeast(dialog, dialog->size(), std::string("closing ") + c.name);
            // A mismatch opens the panel, which names no amount; counting again starts at 0.
            feld(dialog, "sevBestand")->setText(QStringLiteral("1,00"));
            // The difference follows the typed count before anything is confirmed: 1 - 150 = -149.
            // Without the right it has to stay hidden here too, as it would give away the expected
            // cash.
            EXPECT_EQ(text(dialog, "lblDifferenz"), c.xbon ? QStringLiteral("-149,00 €") : QStringLiteral("Gesperrt"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
            auto *error = vyxtest::control<platform::ui::Panel>(dialog, QStringLiteral("sspErrorMsg"));
            EXPECT_TRUE(error->isVisible());
            EXPECT_FALSE(text(dialog, "lblErrorMsg").contains(QStringLiteral("€")));
            // The panel shows its whole text and captions, and the figures stay whole beside it.
            QApplication::processEvents();
            // Gathers the panel's own widgets and three labels outside it, so that one check
            // covers both the panel and the figures next to it.
            QList<QWidget *> whole = error->findChildren<QWidget *>();
            for (const char *figure : {"lblSollBestand", "lblDifferenz", "lblZeitraum"})
                whole << dialog->findChild<QLabel *>(QString::fromLatin1(figure));
            vyxtest::ExpectWhole(dialog, whole);
            // The counterpart to cmdErrorOK: it goes back to counting instead of accepting the
            // mismatch, so the period stays open.
            vyxtest::click(dialog, QStringLiteral("cmdErrorCancel"));
            EXPECT_FALSE(error->isVisible());
            EXPECT_EQ(feld(dialog, "sevBestand")->value().toCurrency(), Currency());
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        kk()->KassenAbschluss(true);
        EXPECT_EQ(periode("IsAbschluss").toInt(), 0);
    }
}

TEST_F(AbschlussTest, TheCountingBoardSumsToTheCentAndHandsTheTotalToTheCount)
{
    frmKasseZaehlBrett board(main.get());
    const auto set = [&board](const char *name, const char *anzahl) { feld(&board, name)->setText(QString::fromLatin1(anzahl)); };
    set("sev1Cent", "3");
    set("sev50Cent", "1");
    set("sev20Euro", "2");
    set("sev500Euro", "1");
    // The raw value counts ten-thousandths of a euro: 3 * 0.01 + 0.50 + 2 * 20 + 500 = 540.53,
    // which is 5405300. Without the 500 note 40.53 remains, or 405300.
    EXPECT_EQ(feld(&board, "sevSumme")->value().toCurrency(), Currency::fromRaw(5405300));
    set("sev500Euro", "");
    EXPECT_EQ(feld(&board, "sevSumme")->value().toCurrency(), Currency::fromRaw(405300)) << "an emptied field adds nothing";

    // Through the closing dialog: a confirmed board fills the count, a cancelled one keeps it.
    barVerkauf(40.53);
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // A value no board total here produces, so that it can be told whether the cancelled board
        // left the count untouched.
        feld(dialog, "sevBestand")->setText(QStringLiteral("12,00"));
        // Armed before the click on cmdZaehlBrett, which opens the board as a second modal dialog
        // on top of the closing.
        vyxtest::whenModalOpens([](QWidget *board) { vyxtest::click(board, QStringLiteral("cmdCancel")); });
        vyxtest::click(dialog, QStringLiteral("cmdZaehlBrett"));
        EXPECT_EQ(feld(dialog, "sevBestand")->value().toCurrency(), Currency::fromWhole(12));
        vyxtest::whenModalOpens([](QWidget *board) {
            EXPECT_EQ(feld(board, "sev1Cent")->text(), QStringLiteral("0")) << "every count starts afresh";
            feld(board, "sev1Cent")->setText(QStringLiteral("3"));
            feld(board, "sev50Cent")->setText(QStringLiteral("1"));
            feld(board, "sev20Euro")->setText(QStringLiteral("2"));
            vyxtest::click(board, QStringLiteral("cmdOK"));
        });
        vyxtest::click(dialog, QStringLiteral("cmdZaehlBrett"));
        EXPECT_EQ(feld(dialog, "sevBestand")->value().toCurrency(), Currency::fromRaw(405300));
        // The board's 40.53 equals the one cash sale, so a single cmdOK ends the dialog; a
        // mismatch would leave it waiting behind the error panel.
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kk()->KassenAbschluss(true);
    EXPECT_EQ(periode("IsAbschluss").toInt(), -1);
    EXPECT_DOUBLE_EQ(periode("Differenz").toDouble(), 0);
}

TEST_F(AbschlussTest, FiguresThatCannotBeGatheredAreReported)
{
    // Removes the row of the running period, so the closing has nothing to take its figures from.
    // No handler is armed, as the closing dialog must not open.
    gConnection->Execute(QStringLiteral("DELETE FROM tbKassenAbschluss WHERE AbschlussID=?;"), {periodeID});
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Zahlen des Kassenabschlusses konnten nicht ermittelt werden."),
                          platform::ui::vbOK);
    kk()->KassenAbschluss(true);
    // The style also holds the button bits, so the icon is masked out before it is compared.
    EXPECT_EQ(dialogs.requests().back().style & platform::ui::vbExclamation, platform::ui::vbExclamation);
    EXPECT_EQ(lade->opened, 0);
    EXPECT_EQ(kk()->abmeldungen, 0);
}

TEST_F(AbschlussTest, APeriodClosedMeanwhileIsReportedAndNothingPrints)
{
    barVerkauf(10);
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
    // A fragment of the message is enough here; the other boxes are matched by title and full
    // text.
    dialogs.expectMessage(QStringLiteral("bereits"));
    vyxtest::whenModalOpens([this](QWidget *dialog) {
        // Closes the same row while the dialog is open, as a second workstation could. The 3
        // differs from the 10 counted below, so an overwritten row would be noticed.
        gConnection->Execute(QStringLiteral("UPDATE tbKassenAbschluss SET IsAbschluss=-1, IstBestand=3 WHERE AbschlussID=?;"),
                             {periodeID});
        // zaehlen returns a handler, which is called on the spot with this dialog. The 10,00
        // matches the sale, so the closing goes straight on to storing and finds the row already
        // closed.
        zaehlen(QStringLiteral("10,00"))(dialog);
    });
    kk()->KassenAbschluss(true);
    EXPECT_DOUBLE_EQ(periode("IstBestand").toDouble(), 3) << "the other closing stays";
    EXPECT_TRUE(kk()->abschlussDrucke.isEmpty());
    EXPECT_EQ(kk()->abmeldungen, 0);
}

TEST_F(AbschlussTest, TheNavigationItemsReachTheLoadedRegister)
{
    // Line returns a callable for the navigation key, which is then run with the main window, so
    // the test takes the way of a menu click instead of calling the register.
    const auto line = [](const char *key) { return ModuleDispatch::Line(QString::fromLatin1(key)); };
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmKasseKassenAbschluss"));
        // Prints the interim report, which keeps the dialog open; the cancel after it lets the
        // call return.
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    line("XBON")(*main);
    EXPECT_EQ(kk()->abschlussDrucke, QStringList{QStringLiteral("X(2)")});
    for (const char *key : {"EINLAGE", "ENTNAHME"}) {
        QString seen;
        vyxtest::whenModalOpens([&seen](QWidget *dialog) {
            seen = dialog->objectName();
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        line(key)(*main);
        EXPECT_EQ(seen, key[1] == 'I' ? QStringLiteral("frmKassenEinlage") : QStringLiteral("frmKassenEntnahme"));
    }
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    line("ZBON")(*main);
    EXPECT_EQ(periode("IsAbschluss").toInt(), 0);
    // Own consumption on an empty sale says so and books nothing.
    dialogs.expectMessage(QStringLiteral("Kassenmeldung..."), QStringLiteral("Keine Buchungen vorhanden."), platform::ui::vbOK);
    line("EIGENBEDARF")(*main);
}

TEST_F(AbschlussTest, TheZReportOnPaperShowsTheFiguresStoredInTheRow)
{
    vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
    gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
    QDir().mkpath(gFormularPath);
    // The print reads its forms from the company's folder, so the templates are copied there
    // before the closing runs.
    print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    neuePeriode(cents(5000));
    barVerkauf(119);
    // Paid by card, so these 23,80 appear in the card figures and not in the expected cash: 50 +
    // 119 + 30 = 199. Counting 197,50 gives the difference of -1,50.
    const qint32 karte = beleg({.nr = 2, .brutto = 23.8, .zahlArt = QStringLiteral("KARTE")});
    zeile(karte, {.ean = QStringLiteral("1000"), .brutto = 23.8});
    beleg({.nr = 3, .brutto = 30, .zahlArt = QStringLiteral("EINLAGE")});
    // Lets the double really print; the file that lands in the sink is read back below.
    kk()->druckeEcht = true;
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
    vyxtest::whenModalOpens(zaehlen(QStringLiteral("197,50")));
    kk()->KassenAbschluss(true);
    ASSERT_EQ(periode("IsAbschluss").toInt(), -1);
    ASSERT_FALSE(sink.jobs().isEmpty());
    // Text taken from a PDF may hold ligatures or no-break spaces. The KC normalization turns them
    // into plain characters, so that contains can find the words and amounts.
    const QString text =
        vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("Z-BON"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("X-BON")));
    // Formats the stored value with two decimals in German notation and drops the euro sign, so
    // the search does not depend on whether or how the paper sets the sign next to the amount.
    const auto betrag = [this](const char *column) {
        return GermanFormat::formatCurrency(periode(column).toCurrency(), 2, true).remove(QStringLiteral(" €"));
    };
    // The stored figures: cash 119, card 23,80, deposit 30, float 50, expected 199, counted 197,50.
    EXPECT_EQ(betrag("SollBestand"), QStringLiteral("199,00"));
    EXPECT_EQ(betrag("Differenz"), QStringLiteral("-1,50"));
    for (const char *column : {"BARBrutto", "BARNetto", "KarteBrutto", "KarteNetto", "Einlagen", "SollBestand", "IstBestand",
                               "WechselGeld", "Differenz", "Kunden"})
        EXPECT_TRUE(text.contains(betrag(column))) << column << " " << betrag(column).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("kasse7")));
}

} // namespace
