// Payment terms: the placeholder expansion, the editor's checks and the list's new, edit and
// delete with its use check.
#include "FirmaFixture.h"
#include "ScriptedDialogs.h"

#include "articles/paymentterms/ZahlungsBedingung.h"
#include "articles/paymentterms/frmZahlArten.h"
#include "articles/paymentterms/frmZahlArtenDetail.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <ModalDriver.h>

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

TEST(ZahlungsBedingungTest, EveryPlaceholderIsReplacedWhereverItStands)
{
    // Every value is filled in, so a placeholder that stays empty or takes a neighbouring field
    // shows up at once.
    ZahlungsBedingung::Werte alle;
    alle.Datum = QStringLiteral("31.01.2027");
    alle.FirmaBank = QStringLiteral("Sparkasse");
    alle.FirmaBLZ = QStringLiteral("10050000");
    alle.FirmaKontoNr = QStringLiteral("123");
    alle.FirmaIBAN = QStringLiteral("DE02100500000000000123");
    alle.FirmaBIC = QStringLiteral("BELADEBEXXX");
    alle.BankName = QStringLiteral("Volksbank");
    alle.BLZ = QStringLiteral("20000000");
    alle.KontoNr = QStringLiteral("456");
    alle.IBAN = QStringLiteral("DE11");
    alle.BIC = QStringLiteral("GENODEF1");
    // A copy with one part of each group missing: the company's bank code and BIC, the customer's
    // account number and IBAN.
    ZahlungsBedingung::Werte ohne = alle;
    ohne.FirmaBLZ.clear();
    ohne.KontoNr.clear();
    ohne.IBAN.clear();
    ohne.FirmaBIC.clear();

    // The values are held by pointer, so the rows can share the two records above, which have to
    // outlive the table.
    struct Case
    {
        const char *text;
        const ZahlungsBedingung::Werte *werte;
        const char *expected;
    };
    // A bank line is written only when complete: without the bank code, #BANK# gives nothing, not
    // a line with a gap. #IBAN# and #BIC# bring their own label, while the company's two give the
    // bare value. Placeholders are matched by case, and unknown ones such as #SKONTO# stay in the
    // text.
    const Case cases[] = {
        {"Zahlbar bis #DATUM#, spätestens #DATUM#.", &alle, "Zahlbar bis 31.01.2027, spätestens 31.01.2027."},
        {"#BANK#", &alle, "Sparkasse - BLZ 10050000 - Konto 123"},
        {"#KDBANK#", &alle, "Volksbank - BLZ 20000000 - Konto 456"},
        {"#IBAN# #BIC#", &alle, "IBAN DE11 BIC GENODEF1"},
        {"#FIRMA_IBAN# #FIRMA_BIC#", &alle, "DE02100500000000000123 BELADEBEXXX"},
        {"[#BANK#][#KDBANK#][#IBAN#][#BIC#][#FIRMA_BIC#]", &ohne, "[][][][BIC GENODEF1][]"},
        {"#datum# #Bank# #SKONTO# ohne Platzhalter", &alle, "#datum# #Bank# #SKONTO# ohne Platzhalter"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZahlungsBedingung::Expand(QString::fromUtf8(c.text), *c.werte), QString::fromUtf8(c.expected)) << c.text;
}

// Keeps a main window and, where a test needs it, the list window built on it. The tool handler is
// called directly, and the editor it opens is filled in by a handler armed beforehand.
class ZahlArtenTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        FirmaTest::SetUp();
        // Both tables are emptied, so row numbers and counts in the tests start from nothing and
        // no customer uses a payment kind yet.
        gConnection->Execute(QStringLiteral("DELETE FROM tbZahlArten;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbKunden;"));
        main = std::make_unique<frmMDIMain>();
    }
    void TearDown() override
    {
        // The list window was given the main window, so it goes first, and both go before the base
        // class clears up.
        window.reset();
        main.reset();
        FirmaTest::TearDown();
    }
    static void zahlArt(const QString &name, const QString &text)
    {
        // Name and text are passed as parameters, so an apostrophe needs no doubling here.
        gConnection->Execute(QStringLiteral("INSERT INTO tbZahlArten (ZahlArt, ZahlungsBedingung) VALUES (?, ?);"), {name, text});
    }
    QStringList names() const
    {
        QStringList list;
        for (int row = 1; row <= window->sevZahlArt()->rowCount(); ++row)
            list << window->sevZahlArt()->CellText(row, QStringLiteral("ZahlArt"));
        return list;
    }
    void click(const char *tool) { window->mainToolBar_Click(window->mainToolBar()->Tools(QString::fromLatin1(tool))); }
    bool enabled(const char *tool) const { return window->mainToolBar()->Tools(QString::fromLatin1(tool))->enabled(); }
    // The editor opens next: fills the fields (nullptr leaves one) and saves, or cancels.
    static void editor(const char *name, const char *text, bool save = true)
    {
        // The handler runs after this function has returned and so copies its arguments. For the
        // texts that copies just the pointers, which is fine for string literals but not for a
        // temporary buffer.
        vyxtest::whenModalOpens([=](QWidget *dialog) {
            if (name)
                vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevName"))->setText(QString::fromUtf8(name));
            if (text)
                vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevLangText"))->setText(QString::fromUtf8(text));
            vyxtest::click(dialog, save ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"));
        });
    }

    // Members are destroyed in reverse order, so the main window stands before the list window
    // that depends on it.
    std::unique_ptr<frmMDIMain> main;
    std::unique_ptr<frmZahlArten> window;
};

TEST_F(ZahlArtenTest, TheEditorChecksTheNameFirstAndHandsBackTrimmedValues)
{
    // The editor gets its task and returns its result through this record, which has to be ready
    // before the dialog is built.
    gZahlArtDetail = ZahlArtDetailRecord{};
    gZahlArtDetail.bNew = true;
    frmZahlArtenDetail dialog;
    dialog.show();
    auto *name = vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevName"));
    auto *text = vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevLangText"));
    EXPECT_TRUE(vyxtest::control<QLabel>(&dialog, QStringLiteral("lblInfo"))->text().endsWith(
        QStringLiteral("#IBAN# #BIC#    IBAN und BIC des Kunden")));
    struct Case
    {
        const char *name;
        const char *text;
        const char *message;
    };
    // In the first row both fields are blank, yet only the name is complained about. The second
    // has a name, so the check gets as far as the text.
    const Case cases[] = {
        {"   ", "", "Sie müssen eine Bezeichnung für diese Zahlungsbedingung eingeben."},
        {" Netto 30 ", "   ", "Sie müssen einen Text für diese Zahlungsbedingung eingeben."},
    };
    for (const Case &c : cases) {
        name->setText(QString::fromUtf8(c.name));
        text->setText(QString::fromUtf8(c.text));
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        dialog.cmdOK_Click();
        // A refused entry must not count as confirmed, as the caller goes by this record.
        EXPECT_FALSE(gZahlArtDetail.bOK);
    }
    text->setText(QStringLiteral("  Zahlbar bis #DATUM#\n"));
    dialog.cmdOK_Click();
    EXPECT_TRUE(gZahlArtDetail.bOK);
    // The name is still " Netto 30 " from the last row of the table and comes back without its
    // outer blanks.
    EXPECT_EQ(gZahlArtDetail.ZahlArt, QStringLiteral("Netto 30"));
    // The leading blanks are gone but the line break at the end stays, so only blanks are trimmed
    // from the text.
    EXPECT_EQ(gZahlArtDetail.ZahlungsBedingung, QStringLiteral("Zahlbar bis #DATUM#\n"));

    // An existing kind keeps its name.
    gZahlArtDetail.bNew = false;
    // The record still says confirmed from the save above. Cancelling has to take that back, or an
    // old result would pass for a new one.
    frmZahlArtenDetail edit;
    EXPECT_FALSE(vyxtest::control<CaptionEdit>(&edit, QStringLiteral("sevName"))->isEnabled());
    edit.cmdCancel_Click();
    EXPECT_FALSE(gZahlArtDetail.bOK);
}

TEST_F(ZahlArtenTest, NewEditAndDeleteKeepTheRulesOfTheList)
{
    // The first window sees an empty table, where there is nothing to edit or delete.
    window = std::make_unique<frmZahlArten>(main.get());
    EXPECT_TRUE(names().isEmpty());
    EXPECT_FALSE(enabled("FileEdit"));
    EXPECT_FALSE(enabled("FileDelete"));

    zahlArt(QStringLiteral("Vorkasse"), QStringLiteral("Vorab"));
    zahlArt(QStringLiteral("Bar"), QStringLiteral("Bar bei Lieferung"));
    // The rows were written straight to the table, so a new window is built to read them. It sorts
    // by name, which puts Bar before Vorkasse.
    window = std::make_unique<frmZahlArten>(main.get());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Bar"), QStringLiteral("Vorkasse")}));
    EXPECT_EQ(window->lblLangText()->text(), QStringLiteral("Bar bei Lieferung"));

    // A new kind stands at the end; a name that exists is reported and adds no row.
    editor("Kunde's Ziel", "Zahlbar bis #DATUM#");
    click("FileNew");
    // The new kind is added at the end, not sorted in: the order is now Bar, Vorkasse, Kunde's
    // Ziel. The row numbers used below rely on it.
    EXPECT_EQ(names().last(), QStringLiteral("Kunde's Ziel"));
    EXPECT_EQ(window->lblLangText()->text(), QStringLiteral("Zahlbar bis #DATUM#"));
    editor("Bar", "doppelt");
    // The editor accepts the second Bar, and it is the saving that fails. The message carries the
    // name of the handler and its tool.
    dialogs.expectMessage(QStringLiteral("frmZahlArten.mainToolBar_Click - FileNew"));
    click("FileNew");
    // Table and list are both counted, so a row left in just one of them would be noticed.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbZahlArten;")).toInt(), 3);
    EXPECT_EQ(names().size(), 3);

    // Editing writes the text only.
    window->sevZahlArt()->setRow(1);
    // The name is left alone, as its field is disabled for an existing kind.
    editor(nullptr, "Bar, sofort");
    click("FileEdit");
    EXPECT_EQ(value(QStringLiteral("SELECT ZahlungsBedingung FROM tbZahlArten WHERE ZahlArt='Bar';")).toString(),
              QStringLiteral("Bar, sofort"));

    // A customer names the kind with the apostrophe: no deletion.
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, ZahlArt) VALUES (1, 'Weber', 'Kunde''s Ziel');"));
    // Row 3 is Kunde's Ziel. Its apostrophe has to survive the use check, or the customer would
    // not be found.
    window->sevZahlArt()->setRow(3);
    dialogs.expectMessage(QStringLiteral("Die Zahlart kann nicht gelöscht werden, da diese noch Kunden zugeordnet ist."));
    click("FileDelete");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbZahlArten;")).toInt(), 3);

    // The use check fails: reported, nothing deleted.
    gConnection->Execute(QStringLiteral("ALTER TABLE tbKunden RENAME TO tbKundenWeg;"));
    // With the customer table renamed the check cannot be answered. That must not be taken for
    // "not in use", so the kind stays.
    dialogs.expectMessage(QStringLiteral("frmZahlArten.mainToolBar_Click - FileDelete"));
    click("FileDelete");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbZahlArten;")).toInt(), 3);
    // The table gets its name back because the deletions below need a working check.
    gConnection->Execute(QStringLiteral("ALTER TABLE tbKundenWeg RENAME TO tbKunden;"));

    // Free kinds go after a Yes.
    window->sevZahlArt()->setRow(2);
    // Row 2 is Vorkasse, which no customer uses. No leaves all three kinds, and Yes then takes
    // this one from both table and list.
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("Möchten Sie diese Zahlart wirklich löschen?"), platform::ui::vbNo);
    click("FileDelete");
    EXPECT_EQ(names().size(), 3);
    dialogs.expectMessage(QStringLiteral("wirklich löschen?"), platform::ui::vbYes);
    click("FileDelete");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbZahlArten WHERE ZahlArt='Vorkasse';")).toInt(), 0);
    EXPECT_EQ(names().size(), 2);
}

} // namespace
