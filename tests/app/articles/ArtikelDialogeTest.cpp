// The article window's four small dialogs driven through their controls: supplier order data,
// serial numbers, moving to a product group, replacing a VAT rate.
#include "ArtikelFensterDouble.h"
#include "FirmaFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "articles/LieferantenListe.h"
#include "articles/frmArtikelLieferant.h"
#include "articles/frmArtikelMoveToWarenGruppe.h"
#include "articles/frmArtikelSerienNummer.h"
#include "articles/frmArtikelSteuerSaetze.h"
#include "common/Globals.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

// Drives the real dialogs by setting their controls and calling their click handlers, then
// compares three things: what the dialog wrote into its global record, whether it stayed open, and
// which rows reached the database. The article window is a double whose recordsets standOn opens
// for one EAN. Messages are scripted through dialogs before the click that raises them, because
// the click handler runs to its end before the test goes on. The global records outlive the
// dialogs, so the tests reset them, or preset the opposite value, before the dialog under test
// acts.
class ArtikelDialogeTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the inserts below already use gConnection.
        FirmaTest::SetUp();
        gKelvane.reset();
        // The three rows feed several expectations: two named groups and one NULL group give two
        // group entries, the rates 19, 7, 19 give two rate entries, and A1's EKPreis of 1.5 comes
        // back as "1,50" in the supplier dialog.
        gConnection->Execute(QStringLiteral(
            "INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, SteuerSatz, EKPreis) VALUES "
            "('A1', 'Obst', 'Apfel', 19, 1.5), ('A2', 'Getränke', 'Saft', 7, 0), ('A3', NULL, 'Ohne', 19, 0);"));
        window = std::make_unique<articlestest::ArtikelFensterDouble>();
        standOn(QStringLiteral("A1"));
    }

    void TearDown() override
    {
        // The list holds copies of the shared pointers, but Close acts on the recordsets
        // themselves. They are closed before the window and the base fixture go, and a pointer
        // that was not set is skipped.
        for (const auto &rs : {window->artikel, window->lieferanten, window->serienNummern}) {
            if (rs)
                rs->Close();
        }
        window.reset();
        FirmaTest::TearDown();
    }

    static std::shared_ptr<ado::Recordset> open(const QString &sql, const ado::ParameterList &params = {})
    {
        // A new recordset is made on every call, so one opened earlier is not touched. The cursor
        // location is set before Open, and params fill the question marks of the statement in
        // order.
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(sql, gConnection, ado::adOpenDynamic, ado::adLockOptimistic, params);
        return rs;
    }

    // The article window stands on article ean, its panes show that article's rows.
    void standOn(const QString &ean)
    {
        // The rows are read when this runs. A test that inserts rows for the article afterwards
        // calls standOn again to have them in the window's recordsets. An article without
        // suppliers or serial numbers leaves an empty recordset, not a null pointer.
        window->artikel = open(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN=?;"), {ean});
        window->lieferanten = open(QStringLiteral("SELECT * FROM tbArtikelLieferanten WHERE EAN=?;"), {ean});
        window->serienNummern = open(QStringLiteral("SELECT * FROM tbArtikelSerienNummern WHERE EAN=?;"), {ean});
    }

    static CaptionEdit *field(const QWidget *dialog, const char *name)
    {
        return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
    }
    static bool okEnabled(const QWidget *dialog)
    {
        return vyxtest::control<platform::ui::Button>(dialog, QStringLiteral("cmdOK"))->isEnabled();
    }
    static QStringList entries(const CaptionEdit *box)
    {
        // The list keeps the order of the box, so comparing it with an expected list checks the
        // sorting as well as the content.
        QStringList list;
        for (int i = 0; i < box->ListCount(); ++i)
            list << box->List(i);
        return list;
    }

    vyxtest::ScriptedDialogs dialogs;
    std::unique_ptr<articlestest::ArtikelFensterDouble> window;
};

// ---- Serial and contract numbers ----------------------------------------------------------

TEST_F(ArtikelDialogeTest, SerialNumbersAreCheckedTrimmedAndStoredUnsold)
{
    struct Case
    {
        const char *ean;
        const char *typed;
        // The text doubles as the switch for the outcome: with a refusal the dialog must stay open
        // and report false, with nullptr it must close and report true.
        const char *refusal;   // nullptr: stored
    };
    // The cases share one table and depend on their order: "  SN-1 " is stored as SN-1, which is
    // why the next case is refused as a duplicate. The same number under A2 passes, so uniqueness
    // holds per article, and O'Brien shows that an apostrophe gets through to the database.
    const Case cases[] = {
        {"A1", "", "Sie müssen eine gültige Serien / Vertragsnummer eingeben."},
        {"A1", "   ", "Sie müssen eine gültige Serien / Vertragsnummer eingeben."},
        {"A1", "  SN-1 ", nullptr},
        {"A1", "SN-1", "Diese Seriennummer ist bereits für den Artikel vorhanden."},
        {"A2", "SN-1", nullptr},   // another article may have the same number
        {"A1", "O'Brien", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.ean) + " '" + c.typed + "'");
        standOn(QString::fromLatin1(c.ean));
        // Resetting the record keeps the result of the previous case from passing as the result of
        // this one.
        gFirmenDatenDlg = FirmenDatenDlgRecord{-1, false};
        frmArtikelSerienNummer dialog;
        dialog.show();
        field(&dialog, "sevSerienNr")->setText(QString::fromLatin1(c.typed));
        if (c.refusal) {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.refusal), platform::ui::vbOK);
        }
        dialog.cmdOK_Click();
        EXPECT_EQ(gFirmenDatenDlg.bOK, c.refusal == nullptr);
        EXPECT_EQ(dialog.isVisible(), c.refusal != nullptr);
        // The box keeps the text as typed even when it was accepted: trimming applies to the
        // stored value, not to the control.
        EXPECT_EQ(field(&dialog, "sevSerienNr")->text(), QString::fromLatin1(c.typed));
    }
    // Three of the six cases store a row: SN-1 for A1, SN-1 for A2 and O'Brien for A1.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelSerienNummern;")).toLongLong(), 3);
    // Ordering by ID puts the row of the "  SN-1 " case first, so the comparison with SN-1 proves
    // the trimming. The O'Brien row follows and is not read here.
    const auto row = gConnection->Execute(QStringLiteral(
        "SELECT ArtikelSN, ErfDatum, VKDatum, BelegTyp, BelegNr FROM tbArtikelSerienNummern WHERE EAN='A1' ORDER BY ID;"));
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ(row->Fields(0).Value().toString(), QStringLiteral("SN-1"));
    EXPECT_EQ(row->Fields(1).Value().toDate(), QDate::currentDate());
    // An unsold number has no sale date, and its document type and number read as empty and 0.
    EXPECT_TRUE(row->Fields(2).Value().isNull());
    EXPECT_EQ(row->Fields(3).Value().toString(), QString());
    EXPECT_EQ(row->Fields(4).Value().toLongLong(), 0);

    // Cancel reports 0 and writes nothing.
    gFirmenDatenDlg.bOK = true;
    // bOK was set to true just before, so the false expected after the click has to be written by
    // the dialog.
    frmArtikelSerienNummer dialog;
    field(&dialog, "sevSerienNr")->setText(QStringLiteral("SN-9"));
    dialog.cmdCancel_Click();
    EXPECT_FALSE(gFirmenDatenDlg.bOK);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelSerienNummern;")).toLongLong(), 3);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Serien / Vertragsnummer"));
}

// ---- Move to a product group ----------------------------------------------------------------

TEST_F(ArtikelDialogeTest, MoveToWarenGruppeHandsBackTheChosenGroup)
{
    {
        // The inner scope destroys this dialog before the cases below build their own.
        frmArtikelMoveToWarenGruppe dialog;
        // Null groups add no entry; Getränke sorts before Obst and is preselected.
        EXPECT_EQ(entries(field(&dialog, "sevWarenGruppe")), (QStringList{QStringLiteral("Getränke"), QStringLiteral("Obst")}));
        EXPECT_EQ(field(&dialog, "sevWarenGruppe")->text(), QStringLiteral("Getränke"));
    }
    struct Case
    {
        const char *typed;
        const char *handedBack;   // nullptr: refused
    };
    // "Neu" is not among the listed groups and is still accepted, so the box takes free text. In
    // the last case both apostrophes are dropped while the outer spaces stay; spaces alone are
    // refused like an empty box.
    const Case cases[] = {
        {"", nullptr},
        {"   ", nullptr},
        {"Neu", "Neu"},
        {" Kaffee's Beste' ", " Kaffees Beste "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // With a fresh record, a refused case must still show an empty WarenGruppe afterwards.
        gArtikelMoveToWarenGruppe = ArtikelMoveToWarenGruppeRecord{};
        frmArtikelMoveToWarenGruppe dialog;
        dialog.show();
        field(&dialog, "sevWarenGruppe")->setText(QString::fromUtf8(c.typed));
        if (!c.handedBack) {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Sie müssen eine Warengruppe auswählen oder eingeben."),
                                  platform::ui::vbOK);
        }
        dialog.cmdOK_Click();
        EXPECT_EQ(gArtikelMoveToWarenGruppe.bOK, c.handedBack != nullptr);
        EXPECT_EQ(gArtikelMoveToWarenGruppe.WarenGruppe, c.handedBack ? QString::fromUtf8(c.handedBack) : QString());
        EXPECT_EQ(dialog.isVisible(), c.handedBack == nullptr);
    }
    // Esc cancels.
    frmArtikelMoveToWarenGruppe dialog;
    // Starting from true makes the check after reject() meaningful, because a fresh record would
    // already hold the expected false.
    gArtikelMoveToWarenGruppe.bOK = true;
    dialog.reject();
    EXPECT_FALSE(gArtikelMoveToWarenGruppe.bOK);

    // Without articles there are no groups to list. A second dialog is built after the delete, and
    // with an empty list nothing is preselected.
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
    frmArtikelMoveToWarenGruppe empty;
    EXPECT_EQ(field(&empty, "sevWarenGruppe")->ListCount(), 0);
    EXPECT_EQ(field(&empty, "sevWarenGruppe")->text(), QString());
}

// ---- Replacing a VAT rate --------------------------------------------------------------------

TEST_F(ArtikelDialogeTest, SteuerSaetzeAsksForTheRateToReplace)
{
    // The check box takes its state from this record: a default record gives a ticked box below,
    // and ChangeVKPreis set to false gives a cleared one near the end of the test.
    gArtikelSteuerSaetze = ArtikelSteuerSaetzeRecord{};
    {
        frmArtikelSteuerSaetze dialog;
        // Rate 19 is used by two articles but listed once. The order is numeric, since sorted as
        // text "19,0" would come before "7,0".
        EXPECT_EQ(entries(field(&dialog, "sevSteuerSatz")), (QStringList{QStringLiteral("7,0"), QStringLiteral("19,0")}));
        EXPECT_EQ(field(&dialog, "sevSteuerSatz")->text(), QStringLiteral("7,0"));
        EXPECT_TRUE(vyxtest::control<QCheckBox>(&dialog, QStringLiteral("chkChangeVKPreis"))->isChecked());
        EXPECT_TRUE(okEnabled(&dialog));
    }
    struct Case
    {
        const char *alt;     // the list entry chosen
        const char *neu;
        // Zero can mark "no question" because vbYes and vbNo are both non-zero.
        int answer;          // to the question about 0 (0: no question)
        // Whether chkChangeVKPreis is ticked before OK; the same value must come back in
        // ChangeVKPreis.
        bool keepGross;
        bool confirmed;
        const char *refusal;
    };
    // The dialog hands back the choice and leaves the articles alone: 19,0 can still be chosen in
    // the last case although the first one confirmed 19 to 20. A new rate of 0 is neither refused
    // nor taken silently, and answering No counts as not confirmed without a refusal message.
    const Case cases[] = {
        {"19,0", "20", 0, true, true, nullptr},
        {"7,0", "7", 0, false, true, nullptr},   // the same rate is accepted
        {"19,0", "-1", 0, true, false, "Sie müssen ein gültigen Steuersatz eingeben."},
        {"19,0", "0", platform::ui::vbNo, true, false, nullptr},
        {"19,0", "0", platform::ui::vbYes, true, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.alt) + " -> " + c.neu);
        gArtikelSteuerSaetze = ArtikelSteuerSaetzeRecord{};
        frmArtikelSteuerSaetze dialog;
        dialog.show();
        // A widget reports keyboard focus only while its window is the active one, so the hasFocus
        // check further down needs the activation and the processed events.
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        CaptionEdit *alt = field(&dialog, "sevSteuerSatz");
        alt->setListIndex(alt->FindItem(QString::fromLatin1(c.alt)));
        field(&dialog, "sevSteuerSatzNeu")->setText(QString::fromLatin1(c.neu));
        vyxtest::control<QCheckBox>(&dialog, QStringLiteral("chkChangeVKPreis"))->setChecked(c.keepGross);
        if (c.refusal)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.refusal), platform::ui::vbOK);
        // The expected wording is fixed to 19,0 and 0,0, so a case with an answer has to use
        // exactly these two rates.
        if (c.answer) {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Möchten Sie den Steuersatz 19,0% wirklich in 0,0% ändern?"), c.answer);
        }
        dialog.cmdOK_Click();
        if (c.answer) {
            // With Yes and No as buttons, the second one is No, so the question has to preselect
            // the harmless answer. The last request is the one raised by the click above.
            EXPECT_EQ(dialogs.requests().back().style,
                      platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2);
        }
        EXPECT_EQ(gArtikelSteuerSaetze.bOK, c.confirmed);
        EXPECT_EQ(dialog.isVisible(), !c.confirmed);
        if (!c.confirmed) {
            // After a refusal or a No, the cursor must be back in the field for the new rate so
            // that it can be corrected. The checks after the continue concern values that are
            // handed back on confirmation.
            EXPECT_TRUE(field(&dialog, "sevSteuerSatzNeu")->editorWidget()->hasFocus());
            continue;
        }
        // The number is taken from the list text: "19,0" is cut to "19", and "7,0" is cut to "7,"
        // and loses its comma, giving 7. This works for rates of one or two digits with nothing
        // but a zero after the comma.
        EXPECT_EQ(gArtikelSteuerSaetze.SteuerSatz, QString::fromLatin1(c.alt).left(2).remove(QLatin1Char(',')).toDouble());
        EXPECT_EQ(gArtikelSteuerSaetze.SteuerSatzNeu, QString::fromLatin1(c.neu).toDouble());
        EXPECT_EQ(gArtikelSteuerSaetze.ChangeVKPreis, c.keepGross);
    }
    // A preset of 0 clears the option; cancel hands back 0.
    gArtikelSteuerSaetze.ChangeVKPreis = false;
    frmArtikelSteuerSaetze cleared;
    EXPECT_FALSE(vyxtest::control<QCheckBox>(&cleared, QStringLiteral("chkChangeVKPreis"))->isChecked());
    gArtikelSteuerSaetze.bOK = true;
    cleared.cmdCancel_Click();
    EXPECT_FALSE(gArtikelSteuerSaetze.bOK);

    // With no rate in use there is nothing to replace: OK stays disabled.
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
    frmArtikelSteuerSaetze empty;
    EXPECT_EQ(field(&empty, "sevSteuerSatz")->ListCount(), 0);
    EXPECT_FALSE(okEnabled(&empty));
    // The handler is called directly, which a disabled button does not prevent, so this checks
    // that the handler itself also refuses to confirm without a rate.
    empty.cmdOK_Click();
    EXPECT_FALSE(gArtikelSteuerSaetze.bOK);
}

// ---- Supplier order data -----------------------------------------------------------------------

class LieferantenListeDouble final : public QWidget, public LieferantenListe
{
public:
    LieferantenListeDouble()
    {
        // The name is set before the registration, so the form is registered already carrying it.
        setObjectName(QStringLiteral("frmLieferanten"));
        platform::ui::RegisterForm(this);
    }
    void RefreshLieferanten() override { ++refreshed; }
    // Counts the refresh requests, so a test can tell that a cancelled supplier causes none and a
    // saved one exactly one.
    int refreshed = 0;
};

// Adds two suppliers, of which only Zeller KG has a row for A1. That leaves Adler GmbH free for a
// new row, while Zeller KG serves both the duplicate check and the edit test.
class ArtikelLieferantTest : public ArtikelDialogeTest
{
protected:
    void SetUp() override
    {
        ArtikelDialogeTest::SetUp();
        gConnection->Execute(QStringLiteral(
            "INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'Zeller KG'), (2, 'Adler GmbH');"));
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, "
                                            "LieferZeit) VALUES (1, 'A1', 'Z-1', 1.2, 5);"));
        // The base set-up opened the window's recordsets before the supplier row existed, so they
        // are opened again to contain it.
        standOn(QStringLiteral("A1"));
    }
    void TearDown() override
    {
        // The handler that a test registers captures one of its local variables by reference. The
        // registration is global and would outlive that variable, so it is replaced by an empty
        // one here, also after tests that registered nothing.
        ModuleDispatch::Register(QStringLiteral("frmLieferantenDetail"), {});
        ArtikelDialogeTest::TearDown();
    }

    // Prepares the global record, which the dialog reads while loading, and returns the dialog
    // shown and active so that focus can be checked. The tests pass -1 for a new row and 0 for
    // editing the current one.
    std::unique_ptr<frmArtikelLieferant> load(int mode)
    {
        gArtikelLieferant = ArtikelLieferantRecord{};
        gArtikelLieferant.Mode = qint16(mode);
        // The article's own price is the starting value for a new row, 1.5 for A1. In edit mode
        // the dialog shows the price of the supplier row instead, 1.2.
        gArtikelLieferant.EKPreis = window->artikel->Fields(QStringLiteral("EKPreis")).Value().toDouble();
        auto dialog = std::make_unique<frmArtikelLieferant>();
        // Loading is a separate call that comes before show(), and bLoaded tells that it went
        // through.
        dialog->Form_Load();
        EXPECT_TRUE(gArtikelLieferant.bLoaded);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog;
    }
    static void choose(const QWidget *dialog, const QString &firma)
    {
        // The supplier is found by the firm name shown in the list and chosen by its index.
        CaptionEdit *box = field(dialog, "sevLieferant");
        box->setListIndex(box->FindItem(firma));
    }
};

TEST_F(ArtikelLieferantTest, NewSupplierRowIsCheckedAndStored)
{
    auto dialog = load(-1);
    EXPECT_EQ(vyxtest::control<VyxWizardControls::WizardPane>(dialog.get(), QStringLiteral("wizPane"))->HeaderTitle(),
              QStringLiteral("Neuer Lieferant für diesen Artikel..."));
    EXPECT_EQ(entries(field(dialog.get(), "sevLieferant")), (QStringList{QStringLiteral("Adler GmbH"), QStringLiteral("Zeller KG")}));
    // Both suppliers are offered, even the one already stored for the article, and none is
    // preselected; the choice is checked on OK.
    EXPECT_EQ(field(dialog.get(), "sevLieferant")->text(), QString());
    EXPECT_EQ(field(dialog.get(), "sevLieferZeit")->text(), QStringLiteral("2"));
    EXPECT_EQ(field(dialog.get(), "sevEKPreis")->text(), QStringLiteral("1,50"));
    EXPECT_EQ(field(dialog.get(), "sevBestellNr")->text(), QString());
    EXPECT_TRUE(field(dialog.get(), "sevLieferant")->isEnabled());
    // The supplier record dialog's line is there: "Neuer Lieferant" is offered.
    EXPECT_FALSE(vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdLieferantNew"))->isHidden());

    struct Step
    {
        const char *firma;
        const char *bestellNr;
        const char *refusal;
        // Object name of the control that must hold the focus after the refusal.
        const char *focus;
    };
    // All steps use the same open dialog, so a choice carries over: nothing chosen yet, then
    // Zeller KG, which already has a row, then Adler GmbH with a blank order number. Adler GmbH
    // stays chosen for the successful OK after the loop.
    const Step steps[] = {
        {nullptr, "X", "Bitte legen Sie ein neuen Lieferant an, oder wählen Sie den gewünschten aus der Liste aus.",
         "sevLieferant"},
        {"Zeller KG", "X", "Dieser Lieferant wurde bereits für den Artikel hinterlegt.", "sevLieferant"},
        {"Adler GmbH", "   ", "Sie müssen eine gültige Bestell-Nr. für diesen Artikel angeben.", "sevBestellNr"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.refusal);
        // A null firm leaves the box as it is, which gives the step with no supplier chosen.
        if (s.firma)
            choose(dialog.get(), QString::fromUtf8(s.firma));
        field(dialog.get(), "sevBestellNr")->setText(QString::fromLatin1(s.bestellNr));
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(s.refusal), platform::ui::vbOK);
        dialog->cmdOK_Click();
        EXPECT_FALSE(gArtikelLieferant.bOK);
        EXPECT_TRUE(field(dialog.get(), s.focus)->editorWidget()->hasFocus());
        // The one row is Zeller KG's from the set-up, so a refused OK has written nothing.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLieferanten;")).toLongLong(), 1);
    }
    field(dialog.get(), "sevBestellNr")->setText(QStringLiteral("  A-7 "));
    // The field itself limits the delivery time: 999 turns into 365 as soon as it is set, before
    // OK is clicked.
    field(dialog.get(), "sevLieferZeit")->setText(QStringLiteral("999"));
    EXPECT_EQ(field(dialog.get(), "sevLieferZeit")->text(), QStringLiteral("365"));
    // A price of 0 is accepted and stored as 0, not replaced by the article's 1.5.
    field(dialog.get(), "sevEKPreis")->setText(QStringLiteral("0"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gArtikelLieferant.bOK);
    // Number 2 is Adler GmbH, the supplier left chosen by the last step. The order number arrives
    // trimmed, "  A-7 " as "A-7".
    const auto row = gConnection->Execute(
        QStringLiteral("SELECT EAN, BestellNr, LieferZeit, EKPreis FROM tbArtikelLieferanten WHERE LieferantNr=2;"));
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ(row->Fields(0).Value().toString(), QStringLiteral("A1"));
    EXPECT_EQ(row->Fields(1).Value().toString(), QStringLiteral("A-7"));
    EXPECT_EQ(row->Fields(2).Value().toLongLong(), 365);
    EXPECT_EQ(row->Fields(3).Value().toDouble(), 0.0);
}

TEST_F(ArtikelLieferantTest, EditKeepsTheSupplier)
{
    // Editing works on the current row of this recordset, so the test stops here if there is none.
    ASSERT_FALSE(window->lieferanten->Eof());
    auto dialog = load(0);
    EXPECT_EQ(field(dialog.get(), "sevLieferant")->text(), QStringLiteral("Zeller KG"));
    // The supplier identifies the row being edited, so the box is shown but locked.
    EXPECT_FALSE(field(dialog.get(), "sevLieferant")->isEnabled());
    EXPECT_EQ(field(dialog.get(), "sevBestellNr")->text(), QStringLiteral("Z-1"));
    EXPECT_EQ(field(dialog.get(), "sevLieferZeit")->text(), QStringLiteral("5"));
    EXPECT_EQ(field(dialog.get(), "sevEKPreis")->text(), QStringLiteral("1,20"));
    field(dialog.get(), "sevBestellNr")->setText(QStringLiteral(" "));
    // Only the beginning of the message is given here; the full text goes on after "Bestell-Nr.".
    dialogs.expectMessage(QStringLiteral("Sie müssen eine gültige Bestell-Nr."), platform::ui::vbOK);
    dialog->cmdOK_Click();
    // The refusal left the dialog open, so the same one is corrected and confirmed. "1,4" is typed
    // with a decimal comma and must be stored as 1.4.
    field(dialog.get(), "sevBestellNr")->setText(QStringLiteral("Z-2"));
    field(dialog.get(), "sevEKPreis")->setText(QStringLiteral("1,4"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gArtikelLieferant.bOK);
    EXPECT_EQ(value(QStringLiteral("SELECT BestellNr FROM tbArtikelLieferanten WHERE LieferantNr=1;")).toString(),
              QStringLiteral("Z-2"));
    EXPECT_EQ(value(QStringLiteral("SELECT EKPreis FROM tbArtikelLieferanten WHERE LieferantNr=1;")).toDouble(), 1.4);
    // Still one row: the edit changed the existing one and did not add a second.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLieferanten;")).toLongLong(), 1);
}

TEST_F(ArtikelLieferantTest, NewSupplierThroughTheSupplierRecordDialog)
{
    frmMDIMain main;
    LieferantenListeDouble liste;
    bool save = false;
    // Takes the place of the supplier record dialog. It checks that it is asked for a new record
    // with an empty recordset and not from the list, and since it captures save by reference, the
    // test can switch it from cancelling to saving between two clicks.
    ModuleDispatch::Register(QStringLiteral("frmLieferantenDetail"), [&save](frmMDIMain &) {
        EXPECT_TRUE(gLieferantDetail.bNew);
        EXPECT_FALSE(gLieferantDetail.bFromList);
        ASSERT_TRUE(gLieferantDetail.RS_Lieferant);
        EXPECT_TRUE(gLieferantDetail.RS_Lieferant->Eof());
        // Returning early leaves bOK as the caller set it, which stands for a cancelled dialog.
        if (!save)
            return;
        gLieferantDetail.RS_Lieferant->AddNew();
        gLieferantDetail.RS_Lieferant->Fields(QStringLiteral("LieferantNr")) = 9;
        gLieferantDetail.RS_Lieferant->Fields(QStringLiteral("Firma")) = QStringLiteral("Neu AG");
        gLieferantDetail.RS_Lieferant->Update();
        // The number tells the caller which supplier was created; the checks below expect exactly
        // this one to be chosen.
        gLieferantDetail.nLieferantNr = 9;
        gLieferantDetail.bOK = true;
    });
    auto dialog = load(-1);
    auto *button = vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdLieferantNew"));
    EXPECT_FALSE(button->isHidden());
    // A supplier is chosen first so that the cancelled call has something it could lose.
    choose(dialog.get(), QStringLiteral("Adler GmbH"));
    // Cancelled: the choice stays.
    dialog->cmdLieferantNew_Click();
    EXPECT_EQ(field(dialog.get(), "sevLieferant")->text(), QStringLiteral("Adler GmbH"));
    EXPECT_EQ(liste.refreshed, 0);
    save = true;
    dialog->cmdLieferantNew_Click();
    EXPECT_EQ(field(dialog.get(), "sevLieferant")->text(), QStringLiteral("Neu AG"));
    // The box shows the firm name but carries the supplier number as its value, so both are
    // compared.
    EXPECT_EQ(field(dialog.get(), "sevLieferant")->value().toLongLong(), 9);
    EXPECT_EQ(liste.refreshed, 1);
    // Adler GmbH, Neu AG and Zeller KG: the list was filled again with the new supplier in it.
    EXPECT_EQ(field(dialog.get(), "sevLieferant")->ListCount(), 3);
}

} // namespace
