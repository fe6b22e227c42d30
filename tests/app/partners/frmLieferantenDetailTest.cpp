/*
 * Tests the supplier detail dialog when adding, copying and editing. Everything the dialog needs
 * travels through the global gLieferantDetail: the mode flags and an open recordset go in, the
 * saved flag and the supplier number come out. The fixture fills that record, loads the dialog
 * explicitly and shows it without a modal loop, so that the handlers can be called one by one.
 * Results are then read back from the table with separate queries, so a value counts only once it
 * has been stored. The shared recordset must stay open as long as the dialog works with it.
 */
#include "PartnersFixture.h"

#include "common/Globals.h"
#include "partners/suppliers/frmLieferantenDetail.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Field.h>
#include <ModalDriver.h>
#include <Recordset.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

using platform::ui::CaptionEdit;

namespace {

// The mode is translated into two flags by prepare: New sets bNew, Copy sets bNew and bCopy, Edit
// sets neither. A copy is thus a new supplier with prefilled fields and goes through the same
// number checks.
enum class Mode { New, Copy, Edit };

const QString NummerHinweis = QStringLiteral(
    "\r\n\r\nKlicken Sie auf die Schaltfläche neben der Lieferant-Nr. um die nächste freie Nummer zu ermitteln.");

class LieferantenDetailTest : public partnerstest::PartnersTest
{
protected:
    // Supplier 41 is the only row at the start, which is why refused saves expect a count of 1 and
    // the next free number is 42. Telefon2 is set to Null on purpose, so that filling the fields
    // from a Null column is covered.
    LieferantenDetailTest()
    {
        lieferant(41, QStringLiteral("Obsthof Kranz"), QStringLiteral("Deutschland"));
        gConnection->Execute(QStringLiteral("UPDATE tbLieferanten SET KundenNr='K-77', Ort='Kassel', FreiFeld3='frei', "
                                            "BIC='GENODEF1', Telefon2=NULL WHERE LieferantNr=41;"));
    }

    ~LieferantenDetailTest() override
    {
        // A test may end without having called prepare, and then there is no recordset to close.
        if (m_rs)
            m_rs->Close();
    }

    static void lieferant(int nr, const QString &firma, const QString &land)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma, Land) VALUES (?, ?, ?);"),
                             {nr, firma, land});
    }

    // gLieferantDetail as the supplier list fills it, standing on supplier nr.
    void prepare(Mode mode, int nr = 41, bool fromList = true)
    {
        // The recordset is a shared pointer because the fixture and gLieferantDetail both hold it.
        // The fixture's copy lets a test look at the edit state after a save and close the
        // recordset at the end.
        m_rs = std::make_shared<ado::Recordset>();
        m_rs->setCursorLocation(ado::adUseClient);
        m_rs->Open(QStringLiteral("SELECT * FROM tbLieferanten ORDER BY LieferantNr;"), gConnection, ado::adOpenDynamic,
                   ado::adLockOptimistic);
        if (mode != Mode::New) {
            // The failing form of ASSERT_TRUE returns from the function it stands in, so prepare
            // must return void. It leaves only prepare, not the test; the record would then not be
            // filled for this mode.
            ASSERT_TRUE(m_rs->Find(QStringLiteral("LieferantNr = %1").arg(nr)));
        }
        // The whole record is replaced before the flags are set. A bOK or bLoaded left from an
        // earlier dialog in the same test would otherwise pass as the result of the new one.
        gLieferantDetail = LieferantDetailRecord{};
        gLieferantDetail.bNew = mode != Mode::Edit;
        gLieferantDetail.bCopy = mode == Mode::Copy;
        gLieferantDetail.bFromList = fromList;
        gLieferantDetail.RS_Lieferant = m_rs;
    }

    std::unique_ptr<frmLieferantenDetail> open(Mode mode, int nr = 41, bool fromList = true)
    {
        prepare(mode, nr, fromList);
        auto dialog = std::make_unique<frmLieferantenDetail>();
        // Loading is a step of its own and comes before show. It reports its success in bLoaded,
        // which is checked here so that a test does not go on with fields that were not filled.
        dialog->Form_Load();
        EXPECT_TRUE(gLieferantDetail.bLoaded);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog;
    }

    static CaptionEdit *field(const QWidget *dialog, const char *name)
    {
        return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
    }
    static void set(const QWidget *dialog, const char *name, const QString &text) { field(dialog, name)->setText(text); }

    QString column(int nr, const char *name) const
    {
        // The column name goes into the SQL text because a placeholder can stand only for a value,
        // not for an identifier. Pass fixed names from the tests here; the supplier number is
        // bound.
        return value(QStringLiteral("SELECT %1 FROM tbLieferanten WHERE LieferantNr=?;").arg(QString::fromLatin1(name)),
                     {nr});
    }
    int suppliers() const { return value(QStringLiteral("SELECT COUNT(*) FROM tbLieferanten;")).toInt(); }

    std::shared_ptr<ado::Recordset> m_rs;
};

TEST_F(LieferantenDetailTest, SaveChecksRunInOrderAndWriteNothing)
{
    struct Case
    {
        Mode mode;
        const char *nummer;
        const char *firma;
        const char *message;  // the message box's text (start), or the error report's procedure
        const char *focus;    // the field at fault; nullptr for the error report
    };
    // The order of the checks is number given, number free, company given. "0" and "00" count as
    // no number, so the value matters and not the text. 2147483648 is one above the largest signed
    // 32-bit number, 2147483647; such a number ends in the error report of the save procedure and
    // not in a message about a field.
    const Case cases[] = {
        {Mode::New, "", "Neu GmbH", "Sie müssen eine Lieferant-Nr. vergeben.", "sevLieferantNr"},
        {Mode::New, "0", "Neu GmbH", "Sie müssen eine Lieferant-Nr. vergeben.", "sevLieferantNr"},
        {Mode::New, "00", "Neu GmbH", "Sie müssen eine Lieferant-Nr. vergeben.", "sevLieferantNr"},
        {Mode::New, "41", "Neu GmbH", "Diese Lieferant-Nr. ist bereits einem anderen Lieferanten zugeordnet.",
         "sevLieferantNr"},
        {Mode::Copy, "41", "Neu GmbH", "Diese Lieferant-Nr. ist bereits einem anderen Lieferanten zugeordnet.",
         "sevLieferantNr"},
        {Mode::New, "42", "   ", "Sie müssen einen Firmennamen für diesen Lieferant vergeben.", "sevFirma"},
        // The number speaks first when the company is empty too.
        {Mode::New, "", "", "Sie müssen eine Lieferant-Nr. vergeben.", "sevLieferantNr"},
        // Beyond the 32-bit key: reported before the duplicate count, nothing written.
        {Mode::New, "2147483648", "Neu GmbH", "frmLieferantenDetail.SaveLieferant", nullptr},
        {Mode::New, "123456789012345678901234567890", "Neu GmbH", "frmLieferantenDetail.SaveLieferant", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.nummer) + " / '" + c.firma + "'");
        auto dialog = open(c.mode);
        set(dialog.get(), "sevLieferantNr", QString::fromLatin1(c.nummer));
        set(dialog.get(), "sevFirma", QString::fromLatin1(c.firma));
        const QString message = QString::fromUtf8(c.message);
        // Messages about the number end with the hint on the number button, the one about the
        // company does not. For the error report only the procedure name is expected, without a
        // title.
        if (c.focus && QByteArray(c.focus) == "sevLieferantNr")
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), message + NummerHinweis, platform::ui::vbOK);
        else if (c.focus)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), message, platform::ui::vbOK);
        else
            dialogs.expectMessage(message, platform::ui::vbOK);
        dialog->cmdOK_Click();
        if (c.focus) {
            EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbInformation);
            EXPECT_TRUE(field(dialog.get(), c.focus)->editorWidget()->hasFocus());
        }
        EXPECT_FALSE(gLieferantDetail.bOK);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(suppliers(), 1);
        // A refused save must not leave a started row in the recordset. The supplier list works on
        // the same object, so an unfinished AddNew would still be pending there after the dialog
        // has gone.
        EXPECT_EQ(m_rs->EditMode(), ado::adEditNone);
    }
}

TEST_F(LieferantenDetailTest, NewSupplierIsStoredTrimmedAndHandsItsNumberBack)
{
    // Opened by a caller other than the list, the dialog offers no "save and new". The number 41
    // is only a filler for the parameter: in mode New, prepare does not look for a row.
    auto dialog = open(Mode::New, 41, false);
    EXPECT_FALSE(vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdNew"))->isVisible());
    EXPECT_TRUE(field(dialog.get(), "sevLieferantNr")->isEnabled());
    set(dialog.get(), "sevLieferantNr", QStringLiteral(" 42 "));
    set(dialog.get(), "sevFirma", QStringLiteral("  Mühle Brandt "));
    set(dialog.get(), "sevOrt", QStringLiteral(" Kassel"));
    set(dialog.get(), "sevBIC", QStringLiteral("BIC1  "));
    dialog->cmdOK_Click();

    EXPECT_TRUE(gLieferantDetail.bOK);
    // The number typed with blanks around it comes back as the plain value 42, and the caller can
    // use it to find the new row. Zusatz was not filled in and is stored as an empty text.
    EXPECT_EQ(gLieferantDetail.nLieferantNr, 42);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(column(42, "Firma"), QStringLiteral("Mühle Brandt"));
    EXPECT_EQ(column(42, "Ort"), QStringLiteral("Kassel"));
    EXPECT_EQ(column(42, "BIC"), QStringLiteral("BIC1"));
    EXPECT_EQ(column(42, "Zusatz"), QStringLiteral(""));
}

// The supplier sheet keeps an Italian IBAN typed in its groups and phone numbers with their
// extensions whole.
TEST_F(LieferantenDetailTest, ALongIbanAndPhoneNumbersTypedKeyByKeyAreStoredWhole)
{
    auto dialog = open(Mode::Edit);
    // The entries are typed as single keys because the length limit of a field acts on typing; a
    // text set by the program can be longer than that limit. A limit that is too short would show
    // here as a cut value.
    const struct
    {
        const char *column;
        const char *typed;
    } typed[] = {
        {"IBAN", "IT60 X054 2811 1010 0000 0123 456"},
        {"Telefon1", "+39 (0) 2 / 1234 5678-90"},
        {"Telefax", "+39 (0) 2 / 1234 5678-99"},
    };
    for (const auto &t : typed) {
        // Field names are the column name with "sev" in front, so one table serves both the typing
        // and the reading back. The temporary byte array lives until the end of the statement,
        // long enough for field to copy the name.
        CaptionEdit *edit = field(dialog.get(), QByteArray("sev").append(t.column).constData());
        edit->setText(QString());
        QTest::keyClicks(edit->editorWidget(), QString::fromUtf8(t.typed));
    }
    dialog->cmdOK_Click();
    EXPECT_TRUE(gLieferantDetail.bOK);
    for (const auto &t : typed)
        EXPECT_EQ(column(41, t.column), QString::fromUtf8(t.typed)) << t.column;
}

TEST_F(LieferantenDetailTest, NextNumberIsOneAboveTheHighest)
{
    bool handled = false;
    auto dialog = open(Mode::New);
    dialog->sevLieferantNr_ButtonClick(handled);
    EXPECT_EQ(field(dialog.get(), "sevLieferantNr")->text(), QStringLiteral("42"));
    EXPECT_TRUE(field(dialog.get(), "sevLieferantNr")->editorWidget()->hasFocus());

    // The row is deleted directly in the database, past the open dialog. The second click must
    // therefore ask the table again, and a table without rows starts at 1, not at 42 or 43.
    gConnection->Execute(QStringLiteral("DELETE FROM tbLieferanten;"));
    dialog->sevLieferantNr_ButtonClick(handled);
    EXPECT_EQ(field(dialog.get(), "sevLieferantNr")->text(), QStringLiteral("1"));
}

TEST_F(LieferantenDetailTest, CopyAndEditFillFromTheCurrentRow)
{
    {
        // The copy leaves the number empty and open for typing, as it has to get its own, and
        // takes over the other columns. The Null in Telefon2 appears as an empty field. After
        // saving as 43, the source row 41 must be unchanged. The block ends this dialog before the
        // one for editing is opened.
        auto dialog = open(Mode::Copy);
        EXPECT_EQ(field(dialog.get(), "sevLieferantNr")->text(), QString());
        EXPECT_TRUE(field(dialog.get(), "sevLieferantNr")->isEnabled());
        EXPECT_EQ(field(dialog.get(), "sevKundenNr")->text(), QStringLiteral("K-77"));
        EXPECT_EQ(field(dialog.get(), "sevFreiFeld3")->text(), QStringLiteral("frei"));
        EXPECT_EQ(field(dialog.get(), "sevBIC")->text(), QStringLiteral("GENODEF1"));
        EXPECT_EQ(field(dialog.get(), "sevTelefon2")->text(), QString());
        set(dialog.get(), "sevLieferantNr", QStringLiteral("43"));
        dialog->cmdOK_Click();
        EXPECT_TRUE(gLieferantDetail.bOK);
        EXPECT_EQ(column(43, "Firma"), QStringLiteral("Obsthof Kranz"));
        EXPECT_EQ(column(43, "FreiFeld3"), QStringLiteral("frei"));
        EXPECT_EQ(column(41, "Firma"), QStringLiteral("Obsthof Kranz"));
    }
    auto dialog = open(Mode::Edit);
    EXPECT_EQ(field(dialog.get(), "sevLieferantNr")->text(), QStringLiteral("41"));
    // The number is the key of the row and cannot be changed while editing. The save goes to the
    // existing row, so the count stays at 2: supplier 41 and the copy 43.
    EXPECT_FALSE(field(dialog.get(), "sevLieferantNr")->isEnabled());
    set(dialog.get(), "sevOrt", QStringLiteral("Fulda "));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gLieferantDetail.bOK);
    EXPECT_EQ(gLieferantDetail.nLieferantNr, 41);
    EXPECT_EQ(column(41, "Ort"), QStringLiteral("Fulda"));
    EXPECT_EQ(suppliers(), 2);
}

TEST_F(LieferantenDetailTest, SaveAndNewRequeriesTheListAndStartsAnEmptyNewSupplier)
{
    auto dialog = open(Mode::Edit);
    QList<bool> changes;
    // The signal tells the list whether the dialog goes on with a new supplier. It comes with true
    // after cmdNew_Click and with false after the final OK, which gives the sequence true, false
    // checked below.
    QObject::connect(dialog.get(), &frmLieferantenDetail::LieferantenListChanged, dialog.get(),
            [&changes](bool afterNew) { changes << afterNew; });
    set(dialog.get(), "sevLand", QStringLiteral("Österreich"));
    dialog->cmdNew_Click();

    EXPECT_EQ(changes, QList<bool>{true});
    EXPECT_EQ(column(41, "Land"), QStringLiteral("Österreich"));
    EXPECT_TRUE(gLieferantDetail.bNew);
    EXPECT_FALSE(gLieferantDetail.bCopy);
    // The first supplier is already stored, yet bOK stays false, since the dialog is still open
    // and the flag belongs to the OK that closes it. The flags also switch from editing to a new
    // supplier; without that the next save would meet row 41 again.
    EXPECT_FALSE(gLieferantDetail.bOK);
    EXPECT_TRUE(field(dialog.get(), "sevLieferantNr")->isEnabled());
    EXPECT_TRUE(field(dialog.get(), "sevLieferantNr")->editorWidget()->hasFocus());
    for (const char *name : {"sevLieferantNr", "sevFirma", "sevFreiFeld3", "sevLand", "sevBIC"})
        EXPECT_EQ(field(dialog.get(), name)->text(), QString()) << name;
    // The country typed for the saved supplier must be in the selection list for the next one,
    // although the field itself has been emptied.
    EXPECT_GE(field(dialog.get(), "sevLand")->FindItem(QStringLiteral("Österreich")), 0);

    // The next save is a new supplier, then OK closes.
    set(dialog.get(), "sevLieferantNr", QStringLiteral("50"));
    set(dialog.get(), "sevFirma", QStringLiteral("Hof"));
    dialog->cmdOK_Click();
    EXPECT_EQ(changes, (QList<bool>{true, false}));
    EXPECT_TRUE(gLieferantDetail.bOK);
    EXPECT_EQ(suppliers(), 2);
}

TEST_F(LieferantenDetailTest, AFailedLoadIsNeverShown)
{
    // A recordset without the supplier's columns cannot fill the edit mode.
    gLieferantDetail = LieferantDetailRecord{};
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(QStringLiteral("SELECT LieferantNr FROM tbLieferanten;"), gConnection, ado::adOpenDynamic,
             ado::adLockOptimistic);
    gLieferantDetail.RS_Lieferant = rs;
    dialogs.expectMessage(QStringLiteral("frmLieferantenDetail.LoadLieferantDaten"), platform::ui::vbOK);
    // A dialog shown anyway would meet this timer in its own event loop.
    bool shown = false;
    // With no modal window the timer finds nothing and does nothing. If the dialog were shown
    // after all, its event loop would run the timer, which closes the window, so the test fails
    // with a result and does not hang.
    QTimer::singleShot(0, [&shown] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    EXPECT_FALSE(ShowLieferantDetail(nullptr));
    // Runs the timer if it has not fired yet. It must fire before the function ends because it
    // writes to the local variable shown through a reference.
    QApplication::processEvents();
    EXPECT_FALSE(gLieferantDetail.bLoaded);
    EXPECT_FALSE(shown);
    rs->Close();
}

TEST_F(LieferantenDetailTest, CancelAndTheCloseBoxSaveNothing)
{
    // Both ways out have to leave the row and bOK alone. The company is changed first, otherwise
    // an unwanted save would write the same value and go unnoticed.
    for (const bool closeBox : {false, true}) {
        auto dialog = open(Mode::Edit);
        set(dialog.get(), "sevFirma", QStringLiteral("Anders"));
        if (closeBox)
            dialog->close();
        else
            dialog->cmdCancel_Click();
        EXPECT_FALSE(gLieferantDetail.bOK);
        EXPECT_EQ(column(41, "Firma"), QStringLiteral("Obsthof Kranz"));
    }
}

} // namespace
