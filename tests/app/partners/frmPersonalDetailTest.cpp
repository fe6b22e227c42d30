/*
 * Covers the staff detail dialog: the checks before saving, the storing of PINs as hashes, the
 * protocol rows, the special treatment of administrators, pictures and the touch keyboard. The
 * caller's side is played by the fixture, which fills the global gPersonalDetail with mode flags
 * and an open recordset; the dialog reports back through bLoaded and bOK. A test then compares the
 * stored row, the protocol and the state of the recordset. Message boxes, file dialogs and modal
 * windows get their answers before the step that opens them. When a test opens several dialogs,
 * each open call makes a new recordset, so the previous one is closed first where the test goes on
 * with another.
 */
#include "PartnersFixture.h"

#include "common/CKelvane.h"
#include "common/Globals.h"
#include "common/PictureFile.h"
#include "partners/staff/frmPersonalDetail.h"
#include "shell/frmMDIMain.h"
#include "common/Anmeldung.h"
#include "startup/SecretHash.h"

#include <CaptionEdit.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <ModalDriver.h>
#include <Recordset.h>
#include <WholeWidgets.h>
#include <WizardPane.h>

#include <Button.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using platform::ui::CaptionEdit;

namespace {

// Two flags decide the mode, bNew and bAdmin, with bCopy as an addition. Edit sets none of them,
// AdminEdit only bAdmin, and FirstAdmin both bNew and bAdmin, since the first administrator is a
// new record with fixed rights.
enum class Mode { New, Copy, Edit, AdminEdit, FirstAdmin };

using partnerstest::KeyboardDouble;

const QString NummerHinweis = QStringLiteral(
    "\r\n\r\nKlicken Sie auf die Schaltfläche neben der Mitarbeiter-Nr. um die nächste freie Nummer zu ermitteln.");

class PersonalDetailTest : public partnerstest::PartnersTest
{
protected:
    // Anna has two parts: she is the record that is copied and edited, and she is signed in, so
    // protocol rows carry her name. The group "Kasse" has two rights and "Leer" has none, which
    // makes a change of group visible in the rights grid. The birthday is bound as a date, so the
    // test does not depend on a date format in the SQL text.
    PersonalDetailTest()
    {
        addGruppe(QStringLiteral("Kasse"), {QStringLiteral("Artikel"), QStringLiteral("Rabatt")});
        addGruppe(QStringLiteral("Leer"));
        addPersonal(1, QStringLiteral("anna"), QStringLiteral("Kasse"), QStringLiteral("1111"));
        gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET Vorname='Anna', Strasse='Markt 1', PLZ='34117', "
                                            "Ort='Kassel', Land='Deutschland', Geburtstag=?, EMail='anna@laden.de', "
                                            "FileName='anna.jpg' WHERE PersonalNr=1;"),
                             {QDate(1980, 3, 5)});
        signIn(1);
    }

    ~PersonalDetailTest() override
    {
        if (m_rs)
            m_rs->Close();
    }

    // gPersonalDetail as the staff list (or the first-run set-up) fills it, on the row nr.
    void prepare(Mode mode, int nr = 1)
    {
        m_rs = std::make_shared<ado::Recordset>();
        m_rs->setCursorLocation(ado::adUseClient);
        m_rs->Open(QStringLiteral("SELECT * FROM tbPersonal ORDER BY PersonalNr;"), gConnection, ado::adOpenDynamic,
                   ado::adLockOptimistic);
        // New records have no current row to stand on, and for the first administrator the table
        // may be empty, so a search would fail there. In the other modes the dialog reads the row
        // found here.
        if (mode != Mode::FirstAdmin && mode != Mode::New) {
            ASSERT_TRUE(m_rs->Find(QStringLiteral("PersonalNr = %1").arg(nr)));
        }
        gPersonalDetail = PersonalDetailRecord{};
        gPersonalDetail.bNew = mode == Mode::New || mode == Mode::Copy || mode == Mode::FirstAdmin;
        gPersonalDetail.bCopy = mode == Mode::Copy;
        gPersonalDetail.bAdmin = mode == Mode::AdminEdit || mode == Mode::FirstAdmin;
        gPersonalDetail.RS_Personal = m_rs;
    }

    // The dialog loaded and shown (not modally), so that focus can be tested.
    std::unique_ptr<frmPersonalDetail> open(Mode mode, int nr = 1)
    {
        // ShowPersonalDetail is left aside here because it would block until the dialog is closed.
        // Loading and showing are done separately, and bLoaded is checked in between, before a
        // test relies on the filled fields.
        prepare(mode, nr);
        auto dialog = std::make_unique<frmPersonalDetail>();
        dialog->Form_Load();
        EXPECT_TRUE(gPersonalDetail.bLoaded);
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

    // Chooses by list entry and not by setting a text, the way a user picks a group, so that the
    // rights grid follows. The group must already be in the list, which is read from the groups in
    // the database.
    static void chooseGruppe(const QWidget *dialog, const QString &gruppe)
    {
        CaptionEdit *box = field(dialog, "sevUserGruppe");
        box->setListIndex(box->FindItem(gruppe));
    }

    // A new staff member that passes every check.
    static void fillValid(const QWidget *dialog)
    {
        set(dialog, "sevPersonalNr", QStringLiteral("7"));
        set(dialog, "sevAnrede", QStringLiteral("Herr"));
        set(dialog, "sevName", QStringLiteral("Brandt"));
        // The group comes from the fixture. Tests that need an invalid record call this fill first
        // and then spoil a single field, so the message they expect can come from that field
        // alone.
        chooseGruppe(dialog, QStringLiteral("Kasse"));
        set(dialog, "sevLoginName", QStringLiteral("bert"));
        set(dialog, "sevPIN", QStringLiteral("7777"));
    }

    static QStringList rechteShown(const QWidget *dialog)
    {
        QStringList rows;
        const auto *grid = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevRechte"));
        for (int row = 1; row <= grid->rowCount(); ++row)
            rows << grid->CellText(row, QStringLiteral("Name"));
        return rows;
    }

    // Reads with a query of its own and not from m_rs, so it sees what has really been stored. The
    // texts follow the display form: Null appears as "<null>", a flag as "Wahr" or "Falsch" and a
    // date as day, month and year.
    QString column(int nr, const QString &name) const
    {
        return value(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM tbPersonal WHERE PersonalNr=?;"), {nr});
    }

    // Whether the member's stored PIN is a hash (never the PIN) that pin matches.
    bool storedPinIs(int nr, const QString &pin) const
    {
        const QString stored = column(nr, QStringLiteral("PIN"));
        // All three conditions are needed. A PIN stored as typed would not be a hash, one that
        // carried the digits along would fail the second test, and a hash of another PIN would
        // fail the third.
        return SecretHash::IsHash(stored) && !stored.contains(pin) && SecretHash::Matches(stored, pin);
    }

    // Kept by the fixture beside the pointer in gPersonalDetail, so that tests can check EditMode,
    // RecordCount and State after the dialog has worked with it.
    std::shared_ptr<ado::Recordset> m_rs;
};

} // namespace

TEST_F(PersonalDetailTest, NewStaffIsCheckedFieldByFieldInOrder)
{
    struct Case
    {
        const char *field;   // set to text after the valid fill
        const char *text;
        const char *message;
        const char *focus;
    };
    // Each row breaks one field of a valid record. Number 1 belongs to Anna and is refused as
    // taken, "00" counts as zero and thus as no number, and blanks count as empty in the
    // salutation, the name and the login name.
    const Case cases[] = {
        {"sevPersonalNr", "", "Sie müssen eine Mitarbeiter-Nr. vergeben.", "sevPersonalNr"},
        {"sevPersonalNr", "0", "Sie müssen eine Mitarbeiter-Nr. vergeben.", "sevPersonalNr"},
        {"sevPersonalNr", "00", "Sie müssen eine Mitarbeiter-Nr. vergeben.", "sevPersonalNr"},
        {"sevPersonalNr", "1", "Diese Mitarbeiter-Nr. ist bereits einem anderen Mitarbeiter zugeordnet.", "sevPersonalNr"},
        {"sevAnrede", "   ", "Sie müssen eine Anrede für diesen Mitarbeiter eingeben.", "sevAnrede"},
        {"sevName", "   ", "Sie müssen einen Namen für diesen Mitarbeiter eingeben.", "sevName"},
        // A new company has only the administrators' group: the message says where groups are made.
        {"sevUserGruppe", "",
         "Sie müssen eine Benutzergruppe für diesen Mitarbeiter auswählen.\r\n\r\n"
         "Benutzergruppen legen Sie unter \"Einstellungen → Systemrechte\" an.",
         "sevUserGruppe"},
        {"sevLoginName", " ", "Sie müssen einen Anmeldenamen für diesen Mitarbeiter eingeben.", "sevLoginName"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        auto dialog = open(Mode::New);
        fillValid(dialog.get());
        set(dialog.get(), c.field, QString::fromLatin1(c.text));
        const bool aboutNumber = QByteArray(c.field) == "sevPersonalNr";
        // The expected text is read as UTF-8 because of its umlauts and its arrow. Only the
        // messages about the number are followed by the hint on the number button.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QString::fromUtf8(c.message) + (aboutNumber ? NummerHinweis : QString()),
                              platform::ui::vbOK);
        dialog->cmdOK_Click();
        // The list of the group field is closed before the focus is looked at. This is done in
        // each round, whichever field was refused, so the loop needs no special case.
        field(dialog.get(), "sevUserGruppe")->CloseList();
        EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbInformation);
        EXPECT_TRUE(field(dialog.get(), c.focus)->editorWidget()->hasFocus());
        EXPECT_FALSE(gPersonalDetail.bOK);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbPersonal;")), QStringLiteral("1"));
        EXPECT_EQ(m_rs->EditMode(), ado::adEditNone);
    }

    // The first failing check speaks, not a later one.
    auto dialog = open(Mode::New);
    set(dialog.get(), "sevAnrede", QString());
    // Number, salutation, name, group and login name are all empty now, yet only the number is
    // asked for. Once 8 is entered, the salutation is next. A check moved to another place would
    // break this sequence.
    dialogs.expectMessage(QStringLiteral("Sie müssen eine Mitarbeiter-Nr. vergeben."), platform::ui::vbOK);
    dialog->cmdOK_Click();
    set(dialog.get(), "sevPersonalNr", QStringLiteral("8"));
    dialogs.expectMessage(QStringLiteral("Sie müssen eine Anrede"), platform::ui::vbOK);
    dialog->cmdOK_Click();
    // Refused saves may not leave a protocol row, since nothing about the staff has changed.
    EXPECT_TRUE(protokoll().isEmpty());
}

TEST_F(PersonalDetailTest, NewStaffIsStoredTrimmedWithItsProtocolRow)
{
    // Blanks are put around some values to show where trimming applies. A first name made only of
    // blanks becomes an empty text, while the birthday left empty becomes Null, as a date column
    // cannot hold an empty text. The leading zeros of the PIN must count, so it has to be treated
    // as text and not as a number.
    auto dialog = open(Mode::New);
    fillValid(dialog.get());
    set(dialog.get(), "sevName", QStringLiteral("  Brandt "));
    set(dialog.get(), "sevVorname", QStringLiteral("   "));
    set(dialog.get(), "sevOrt", QStringLiteral(" Kassel"));
    set(dialog.get(), "sevLoginName", QStringLiteral(" bert "));
    set(dialog.get(), "sevPIN", QStringLiteral("0042"));
    vyxtest::control<QCheckBox>(dialog.get(), QStringLiteral("chkIsGesperrt"))->setChecked(true);
    dialog->cmdOK_Click();

    EXPECT_TRUE(gPersonalDetail.bOK);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const struct { const char *column; const char *expected; } stored[] = {
        {"Anrede", "Herr"}, {"Name", "Brandt"}, {"Vorname", ""}, {"Ort", "Kassel"}, {"Geburtstag", "<null>"},
        {"UserGruppe", "Kasse"}, {"LoginName", "bert"}, {"IsGesperrt", "Wahr"}, {"IsAdmin", "Falsch"},
        {"FileName", ""},
    };
    for (const auto &s : stored)
        EXPECT_EQ(column(7, QString::fromLatin1(s.column)), QString::fromLatin1(s.expected)) << s.column;
    EXPECT_TRUE(storedPinIs(7, QStringLiteral("0042")));
    // Number, login name and group as the fields showed them.
    EXPECT_EQ(protokoll(), QStringList{QStringLiteral("Mitarbeiterverwaltung|Neuer Benutzer wurde angelegt|"
                                                      "Personal-Nr.: 7, Loginname:  bert , Benutzergruppe: Kasse")});
    // The protocol names the member who was signed in while saving, not the one who was created.
    EXPECT_EQ(value(QStringLiteral("SELECT PersonalName FROM tbProtokoll;")), QStringLiteral("anna"));
    // The caller's recordset holds the new row and stays open.
    EXPECT_EQ(m_rs->RecordCount(), 2);
    EXPECT_EQ(m_rs->State(), ado::adStateOpen);
}

TEST_F(PersonalDetailTest, LongPhoneNumbersTypedKeyByKeyAreStoredWhole)
{
    auto dialog = open(Mode::New);
    fillValid(dialog.get());
    // Typed with single keys, so that a length limit of the field would cut the numbers. The
    // blanks, brackets, slash and hyphens are part of the value and have to be stored as they were
    // typed.
    const QString telefon = QStringLiteral("+49 (0) 89 / 1234 5678-90");
    const QString mobil = QStringLiteral("+49 (0) 170 / 1234 5678-9");
    QTest::keyClicks(field(dialog.get(), "sevTelefon")->editorWidget(), telefon);
    QTest::keyClicks(field(dialog.get(), "sevMobil")->editorWidget(), mobil);
    dialog->cmdOK_Click();
    EXPECT_TRUE(gPersonalDetail.bOK);
    EXPECT_EQ(column(7, QStringLiteral("Telefon")), telefon);
    EXPECT_EQ(column(7, QStringLiteral("Mobil")), mobil);
}

TEST_F(PersonalDetailTest, APinSetInTheStaffWindowSignsInAndAWrongOneIsRefused)
{
    auto dialog = open(Mode::New);
    fillValid(dialog.get());
    set(dialog.get(), "sevPIN", QStringLiteral("2580"));
    dialog->cmdOK_Click();
    ASSERT_TRUE(gPersonalDetail.bOK);
    // Looks for the typed digits anywhere in the PIN column of all members. A count of zero shows
    // that they are stored nowhere in readable form.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbPersonal WHERE PIN LIKE '%2580%';")), QStringLiteral("0"));

    // This part joins the staff dialog to the sign-in: the row the dialog wrote is handed to
    // Anmeldung::Check with the columns a sign-in needs. A change to the way either side treats a
    // PIN would show up here.
    ado::Recordset users;
    users.setCursorLocation(ado::adUseClient);
    users.Open(QStringLiteral("SELECT PersonalNr, LoginName, UserGruppe, PIN FROM tbPersonal WHERE PersonalNr=7;"),
               gConnection, ado::adOpenStatic, ado::adLockReadOnly);
    ASSERT_FALSE(users.Eof());
    // An entry is either the PIN alone or the prefix "USR" with the member's number, a hyphen and
    // the PIN; 7 is the number from the valid fill. A prefix that fits does not help a wrong PIN,
    // and an empty entry is refused like a wrong one.
    const struct { const char *entry; Anmeldung::Refusal refusal; } cases[] = {
        {"2580", Anmeldung::Refusal::None},      {"USR7-2580", Anmeldung::Refusal::None},
        {"2581", Anmeldung::Refusal::WrongPin},  {"", Anmeldung::Refusal::WrongPin},
        {"USR7-0000", Anmeldung::Refusal::WrongPin},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Anmeldung::Check(users, QString::fromLatin1(c.entry), [](long) {}).refusal, c.refusal) << c.entry;
}

TEST_F(PersonalDetailTest, NumberButtonProposesTheHighestPlusOne)
{
    auto dialog = open(Mode::New);
    CaptionEdit *nummer = field(dialog.get(), "sevPersonalNr");
    nummer->ClickButton();
    EXPECT_EQ(nummer->text(), QStringLiteral("2"));
    // Eva is added directly to the table while the dialog is open. The next click gives 6, so the
    // highest number is looked up at each click and not remembered from loading; after all rows
    // are deleted it gives 1.
    addPersonal(5, QStringLiteral("eva"), QStringLiteral("Kasse"), QString());
    nummer->ClickButton();
    EXPECT_EQ(nummer->text(), QStringLiteral("6"));   // the gap 2..4 is not reused
    gConnection->Execute(QStringLiteral("DELETE FROM tbPersonal;"));
    nummer->ClickButton();
    EXPECT_EQ(nummer->text(), QStringLiteral("1"));
    EXPECT_TRUE(nummer->editorWidget()->hasFocus());
}

TEST_F(PersonalDetailTest, CopyTakesThePersonalDataButNotTheLogin)
{
    auto dialog = open(Mode::Copy);
    EXPECT_TRUE(field(dialog.get(), "sevPersonalNr")->isEnabled());
    // Login name and PIN identify one person and are therefore left empty, while the group is
    // copied along with its rights. The birthday appears in the German order of day, month and
    // year.
    const struct { const char *field; const char *expected; } shown[] = {
        {"sevPersonalNr", ""}, {"sevAnrede", "Frau"}, {"sevName", "anna"}, {"sevVorname", "Anna"},
        {"sevStrasse", "Markt 1"}, {"sevGeburtstag", "05.03.1980"}, {"sevFileName", "anna.jpg"},
        {"sevUserGruppe", "Kasse"}, {"sevLoginName", ""}, {"sevPIN", ""},
    };
    for (const auto &s : shown)
        EXPECT_EQ(field(dialog.get(), s.field)->text(), QString::fromUtf8(s.expected)) << s.field;
    // The grid shows the full wording of each right, not the short column name under which the
    // fixture granted it: "Artikel" appears as "Zugriff auf Artikelstamm zulassen".
    EXPECT_EQ(rechteShown(dialog.get()), (QStringList{QStringLiteral("Zugriff auf Artikelstamm zulassen"),
                                                      QStringLiteral("Rabattieren von Artikeln zulassen")}));

    set(dialog.get(), "sevPersonalNr", QStringLiteral("1"));
    set(dialog.get(), "sevLoginName", QStringLiteral("anna2"));
    // The copy is checked like any new member, so Anna's own number 1 is refused. With number 2 it
    // is saved, but as the copied record has no PIN, the message that this member cannot sign in
    // still comes.
    dialogs.expectMessage(QStringLiteral("Diese Mitarbeiter-Nr. ist bereits einem anderen Mitarbeiter zugeordnet."),
                          platform::ui::vbOK);
    dialog->cmdOK_Click();
    set(dialog.get(), "sevPersonalNr", QStringLiteral("2"));
    dialogs.expectMessage(QStringLiteral("kann sich daher nicht anmelden"), platform::ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_TRUE(gPersonalDetail.bOK);
    EXPECT_EQ(column(2, QStringLiteral("Strasse")), QStringLiteral("Markt 1"));
    EXPECT_EQ(column(2, QStringLiteral("Geburtstag")), QStringLiteral("05.03.1980"));
    // The new row has an empty PIN. Anna's PIN may not be passed on to the copy, neither visibly
    // nor unseen.
    EXPECT_EQ(column(2, QStringLiteral("PIN")), QString());
}

TEST_F(PersonalDetailTest, EditProtocolNamesWhatChangedButNeverThePin)
{
    struct Case
    {
        const char *storedPin;   // nullptr: Null
        const char *login;
        const char *gruppe;
        const char *pin;
        const char *ort;
        const char *description;
    };
    // The description lists the number and then only what differs: login name, group and PIN, in
    // this order. The place is not named, even when it changes. In the third row the PIN already
    // stored is typed again, which is no change for the protocol, yet the column holds a hash
    // afterwards where the plain value stood before.
    const Case cases[] = {
        {"1111", "anna", "Kasse", "2222", "Kassel", "Personal-Nr.: 1, PIN geändert"},
        {"1111", "anna2", "Leer", "3333", "Kassel", "Personal-Nr.: 1, Loginname: anna2, Usergruppe: Leer, PIN geändert"},
        {"1111", "anna", "Kasse", "1111", "Baunatal", "Personal-Nr.: 1"},
        {nullptr, "anna", "Kasse", "5555", "Kassel", "Personal-Nr.: 1"},   // a first PIN is stored silently
        {"1111", "anna", "Kasse", "", "Baunatal", "Personal-Nr.: 1"},      // an empty field keeps the PIN
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        // Anna's row is put back for each round, as the round before may have changed login name,
        // group, PIN and place. The update runs before open, because the dialog compares with the
        // row as it was loaded.
        gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET LoginName='anna', UserGruppe='Kasse', PIN=?, "
                                            "Ort='Kassel' WHERE PersonalNr=1;"),
                             {c.storedPin ? ado::Variant(c.storedPin) : ado::Variant::null()});
        // Emptied so that the list compared below holds the row of this save alone.
        gConnection->Execute(QStringLiteral("DELETE FROM tbProtokoll;"));
        auto dialog = open(Mode::Edit);
        EXPECT_FALSE(field(dialog.get(), "sevPersonalNr")->isEnabled());
        // The stored PIN is never shown.
        EXPECT_EQ(field(dialog.get(), "sevPIN")->text(), QString());
        set(dialog.get(), "sevLoginName", QString::fromLatin1(c.login));
        chooseGruppe(dialog.get(), QString::fromLatin1(c.gruppe));
        set(dialog.get(), "sevPIN", QString::fromLatin1(c.pin));
        set(dialog.get(), "sevOrt", QString::fromLatin1(c.ort));
        dialog->cmdOK_Click();
        EXPECT_TRUE(gPersonalDetail.bOK);
        EXPECT_EQ(protokoll(), QStringList{QStringLiteral("Mitarbeiterverwaltung|Benutzerdatensatz wurde geändert|")
                                           + QString::fromUtf8(c.description)});
        // A typed PIN has to be stored as its hash. If the field stayed empty the column must be
        // exactly as before, so this save does not convert a PIN that nobody typed. The row with a
        // stored Null types a PIN and so does not reach the second branch.
        if (*c.pin)
            EXPECT_TRUE(storedPinIs(1, QString::fromLatin1(c.pin)));
        else
            EXPECT_EQ(column(1, QStringLiteral("PIN")), QString::fromLatin1(c.storedPin));
        EXPECT_EQ(column(1, QStringLiteral("Ort")), QString::fromLatin1(c.ort));
        if (m_rs)
            m_rs->Close();
    }
}

// An empty PIN signs no one in: a member saved without one is stored, and the dialog says he
// cannot sign in; an administrator needs one while no other member with administrator rights
// has one (the first administrator, the only way into the program; the last administrator
// with a PIN, who would lock the shop out without it).
TEST_F(PersonalDetailTest, AMemberWithoutPinIsStoredAndToldThatHeCannotSignIn)
{
    const QString cannotSignIn = QStringLiteral("Dieser Mitarbeiter hat kein Kennwort und kann sich daher nicht anmelden.");
    const QString adminNeedsOne = QStringLiteral("Sie müssen ein Kennwort für den Administrator vergeben.");
    struct Case
    {
        Mode mode;
        const char *pin;
        QString message;   // empty: saved without a word
        bool saved;
        const char *otherAdminPin = nullptr; // a member of the group "Administratoren" besides
        const char *storedPin = "1111";      // the edited member's PIN before
    };
    // The last three rows differ only in the other administrator. With none, or with one whose own
    // PIN is empty, the save is refused, because nobody with administrator rights could sign in
    // any more. If the other one has a PIN, the save goes through with the notice alone. A stored
    // PIN behind the empty field counts as present, so nothing is said then.
    const Case cases[] = {
        {Mode::New, "", cannotSignIn, true},
        {Mode::New, "   ", cannotSignIn, true},
        {Mode::New, "0815", QString(), true},
        {Mode::Edit, "", QString(), true},                 // the empty field keeps the stored PIN
        {Mode::Edit, "", cannotSignIn, true, nullptr, ""},
        {Mode::FirstAdmin, "", adminNeedsOne, false},
        {Mode::FirstAdmin, "4711", QString(), true},
        {Mode::AdminEdit, "", QString(), true},
        {Mode::AdminEdit, "", adminNeedsOne, false, nullptr, ""},
        {Mode::AdminEdit, "", adminNeedsOne, false, "", ""},
        {Mode::AdminEdit, "", cannotSignIn, true, "2222", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " '" << c.pin << "' "
                                        << (c.otherAdminPin ? c.otherAdminPin : "no other"));
        // Removes what the previous round added: member 7 from a new record and member 2 as the
        // other administrator. A leftover member 2 with a PIN would change the outcome of the next
        // round.
        gConnection->Execute(QStringLiteral("DELETE FROM tbPersonal WHERE PersonalNr<>1;"));
        gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET PIN=?, IsAdmin=? WHERE PersonalNr=1;"),
                             {QString::fromLatin1(c.storedPin), c.mode == Mode::AdminEdit ? -1 : 0});
        // This member has IsAdmin 0 but is in the group "Administratoren". The rule therefore goes
        // by the rights of the group, not by the flag alone.
        if (c.otherAdminPin)
            gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, UserGruppe, LoginName, PIN, "
                                                "IsAdmin, IsGesperrt) VALUES (2, 'Chefin', 'Administratoren', 'Chefin', "
                                                "?, 0, 0);"),
                                 {QString::fromLatin1(c.otherAdminPin)});
        auto dialog = open(c.mode);
        // When editing, only the PIN is touched, so the existing row supplies the other values. A
        // new record needs the valid fill first, and the PIN is set after it because the fill sets
        // one too.
        if (c.mode == Mode::Edit || c.mode == Mode::AdminEdit) {
            set(dialog.get(), "sevPIN", QString::fromLatin1(c.pin));
        } else {
            fillValid(dialog.get());
            set(dialog.get(), "sevPIN", QString::fromLatin1(c.pin));
        }
        if (!c.message.isEmpty())
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), c.message, platform::ui::vbOK);
        dialog->cmdOK_Click();
        // The queue must be empty: a message that was expected but did not appear would still be
        // waiting in it.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(gPersonalDetail.bOK, c.saved);
        const bool edit = c.mode == Mode::Edit || c.mode == Mode::AdminEdit;
        const int nr = edit ? 1 : 7;
        // A PIN of blanks is compared as empty. For a saved record without a typed PIN the column
        // keeps the old value when editing and is an empty text for a new member.
        const QString typed = QString::fromLatin1(c.pin).trimmed();
        if (c.saved) {
            if (!typed.isEmpty())
                EXPECT_TRUE(storedPinIs(nr, typed));
            else
                EXPECT_EQ(column(nr, QStringLiteral("PIN")), edit ? QString::fromLatin1(c.storedPin) : QString());
        } else {
            // After a refusal the edited row has its old PIN, or member 7 does not exist at all.
            // The focus stands in the PIN field, where the missing entry belongs.
            if (edit)
                EXPECT_EQ(column(1, QStringLiteral("PIN")), QString::fromLatin1(c.storedPin));
            else
                EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbPersonal WHERE PersonalNr=7;")), QStringLiteral("0"));
            EXPECT_TRUE(field(dialog.get(), "sevPIN")->editorWidget()->hasFocus());
        }
        m_rs->Close();
    }
}

TEST_F(PersonalDetailTest, BirthdayAndBlockFlagAreStoredAsTheFieldsSay)
{
    // Stored as -1 by another writer: shown ticked, stored back ticked.
    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET IsGesperrt=-1 WHERE PersonalNr=1;"));
    // An emptied birthday must come back as Null. The flag was stored as -1 and the box was not
    // touched, so reading and writing it again must not turn it into false.
    auto dialog = open(Mode::Edit);
    EXPECT_TRUE(vyxtest::control<QCheckBox>(dialog.get(), QStringLiteral("chkIsGesperrt"))->isChecked());
    EXPECT_EQ(field(dialog.get(), "sevGeburtstag")->text(), QStringLiteral("05.03.1980"));
    set(dialog.get(), "sevGeburtstag", QString());
    dialog->cmdOK_Click();
    EXPECT_EQ(column(1, QStringLiteral("Geburtstag")), QStringLiteral("<null>"));
    EXPECT_EQ(column(1, QStringLiteral("IsGesperrt")), QStringLiteral("Wahr"));
    m_rs->Close();

    // The second round goes the other way: a date typed as text is stored as a date, and the
    // cleared box is stored as false. The recordset of the first round was closed before this call
    // replaces it.
    dialog = open(Mode::Edit);
    set(dialog.get(), "sevGeburtstag", QStringLiteral("17.11.1975"));
    vyxtest::control<QCheckBox>(dialog.get(), QStringLiteral("chkIsGesperrt"))->setChecked(false);
    dialog->cmdOK_Click();
    EXPECT_EQ(column(1, QStringLiteral("Geburtstag")), QStringLiteral("17.11.1975"));
    EXPECT_EQ(column(1, QStringLiteral("IsGesperrt")), QStringLiteral("Falsch"));
}

TEST_F(PersonalDetailTest, RefusedWriteIsReportedAndLeavesNothingBehind)
{
    struct Case { Mode mode; const char *field; const char *text; };
    // Both values pass the checks of the fields and fail only when they are written: 31 February
    // does not exist, and the number has more digits than the column can take. The user gets the
    // error report of the save procedure and not a message about a field.
    const Case cases[] = {
        {Mode::Edit, "sevGeburtstag", "31.02.1980"},            // no such day
        {Mode::New, "sevPersonalNr", "99999999999"},            // too large for the column
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto dialog = open(c.mode);
        if (c.mode == Mode::New)
            fillValid(dialog.get());
        set(dialog.get(), "sevName", QStringLiteral("Neu"));
        set(dialog.get(), c.field, QString::fromLatin1(c.text));
        dialogs.expectMessage(QStringLiteral("frmPersonalDetail.SavePersonal"), platform::ui::vbOK);
        dialog->cmdOK_Click();
        EXPECT_FALSE(gPersonalDetail.bOK);
        EXPECT_TRUE(dialog->isVisible());
        // The failed write has to be withdrawn from the recordset. Besides the bad value a new
        // name was set, and neither may reach the table: one row remains and its name is still
        // "anna". The fields, on the other hand, keep what was typed, so that it can be corrected
        // and saved again.
        EXPECT_EQ(m_rs->EditMode(), ado::adEditNone);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbPersonal;")), QStringLiteral("1"));
        EXPECT_EQ(column(1, QStringLiteral("Name")), QStringLiteral("anna"));
        EXPECT_EQ(field(dialog.get(), "sevName")->text(), QStringLiteral("Neu"));
        EXPECT_TRUE(protokoll().isEmpty());
        m_rs->Close();
    }
}

TEST_F(PersonalDetailTest, GroupFieldShowsTheGroupsRights)
{
    auto dialog = open(Mode::Edit);
    EXPECT_EQ(rechteShown(dialog.get()).size(), 2);
    // The grid has to follow the group each time it changes, also to an empty list when the new
    // group has no rights. Rows of the group chosen before would show rights that the member does
    // not get.
    chooseGruppe(dialog.get(), QStringLiteral("Leer"));
    EXPECT_TRUE(rechteShown(dialog.get()).isEmpty());
    chooseGruppe(dialog.get(), QStringLiteral("Administratoren"));
    EXPECT_EQ(rechteShown(dialog.get()).size(), 35);   // every right but AuftragSimply
    EXPECT_EQ(field(dialog.get(), "sevUserGruppe")->maxLength(), 50);

    // A staff member whose group is gone: no group chosen, and saving asks for one.
    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET UserGruppe='Aufgeloest' WHERE PersonalNr=1;"));
    // The recordset is closed and the dialog opened again, because the first dialog was loaded
    // before the group in the row was changed.
    m_rs->Close();
    dialog = open(Mode::Edit);
    EXPECT_TRUE(field(dialog.get(), "sevUserGruppe")->text().isEmpty());
    EXPECT_TRUE(rechteShown(dialog.get()).isEmpty());
    dialogs.expectMessage(QStringLiteral("Sie müssen eine Benutzergruppe"), platform::ui::vbOK);
    dialog->cmdOK_Click();
    field(dialog.get(), "sevUserGruppe")->CloseList();
    // The refused save may not overwrite the old group name with the empty field.
    EXPECT_EQ(column(1, QStringLiteral("UserGruppe")), QStringLiteral("Aufgeloest"));
}

// Every right of the sheet reads whole ("Zugriff auf Programmeinstellungen zulassen" among
// them), without scrolling, at the sheet's size and at its least; the sheet's texts stand whole.
TEST_F(PersonalDetailTest, EveryRightReadsWholeAtTheSheetsSizeAndAtItsLeast)
{
    auto dialog = open(Mode::Edit);
    chooseGruppe(dialog.get(), QStringLiteral("Administratoren"));
    ASSERT_TRUE(rechteShown(dialog.get()).contains(QStringLiteral("Zugriff auf Programmeinstellungen zulassen")));
    const auto *grid = vyxtest::control<platform::ui::DataGrid>(dialog.get(), QStringLiteral("sevRechte"));
    // The width of a column and the visible area can be asked only of the Qt view inside the grid.
    // The cast gives null for another kind of view, so the assertion stops the test before the
    // pointer is used.
    auto *view = qobject_cast<QTableView *>(grid->view());
    ASSERT_NE(view, nullptr);
    const QSize initial = dialog->size();
    for (const bool least : {false, true}) {
        dialog->resize(least ? QSize(1, 1) : initial);
        QApplication::processEvents();
        const std::string where = std::string(least ? "least " : "") + std::to_string(dialog->width()) + "x"
                                  + std::to_string(dialog->height());
        // The wording of the right stands in the last column. It has to be at least as wide as
        // each text in the view's font.
        const int column = view->model()->columnCount() - 1;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QString text = view->model()->index(row, column).data().toString();
            EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(text)) << where << " " << text.toStdString();
        }
        // The right edge of that column must lie within the viewport. A wide column alone is not
        // enough, as it could reach beyond the edge and need scrolling sideways.
        EXPECT_LE(view->columnViewportPosition(column) + view->columnWidth(column), view->viewport()->width()) << where;
        vyxtest::ExpectTextsWhole(dialog.get(), where);
    }
}

// Every field shows what it holds whole at the sheet's size and at its least: the first
// administrator's "Administrator" as the first start shows it, and a new member's longest
// values of their kind (a user name, phone numbers, a postcode, a date).
TEST_F(PersonalDetailTest, EveryFieldShowsWhatItHoldsAtTheSheetsSizeAndAtItsLeast)
{
    // The two modes need different preparation. The first administrator's login name is filled in
    // by the dialog itself and only checked here, while the new member gets long values that show
    // a field which is too narrow.
    for (const Mode mode : {Mode::FirstAdmin, Mode::New}) {
        const std::string where = mode == Mode::FirstAdmin ? "first administrator" : "new member";
        auto dialog = open(mode);
        if (mode == Mode::FirstAdmin) {
            ASSERT_EQ(field(dialog.get(), "sevLoginName")->text(), QStringLiteral("Administrator"));
        } else {
            fillValid(dialog.get());
            set(dialog.get(), "sevLoginName", QStringLiteral("Kassiererin Annemarie Schröder"));
            set(dialog.get(), "sevTelefon", QStringLiteral("+49 (0)561 12345-678"));
            set(dialog.get(), "sevMobil", QStringLiteral("+49 (0)171 1234567-8"));
            set(dialog.get(), "sevPLZ", QStringLiteral("34117"));
            set(dialog.get(), "sevGeburtstag", QStringLiteral("28.02.1988"));
            set(dialog.get(), "sevPIN", QStringLiteral("0123456789"));
        }
        vyxtest::ExpectTextsWholeAtSizeAndLeast(dialog.get(), dialog->size(), where);
    }
}

TEST_F(PersonalDetailTest, AdministratorEditLocksTheGroupAndSaveAndNewStartsAnOrdinaryRecord)
{
    // The row is made an administrator before the dialog reads it. In this mode the group is
    // locked and the block flag hidden, so an administrator can neither lose the rights nor be
    // blocked here; the login name can still be changed.
    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET IsAdmin=-1, UserGruppe='Administratoren' WHERE PersonalNr=1;"));
    auto dialog = open(Mode::AdminEdit);
    const auto *pane = vyxtest::control<VyxWizardControls::WizardPane>(dialog.get(), QStringLiteral("wizPane"));
    EXPECT_EQ(pane->HeaderTitle(), QStringLiteral("Mitarbeiterdaten bearbeiten..."));
    EXPECT_FALSE(field(dialog.get(), "sevPersonalNr")->isEnabled());
    EXPECT_TRUE(field(dialog.get(), "sevLoginName")->isEnabled());
    EXPECT_FALSE(field(dialog.get(), "sevUserGruppe")->isEnabled());
    EXPECT_TRUE(vyxtest::control<QCheckBox>(dialog.get(), QStringLiteral("chkIsGesperrt"))->isHidden());
    EXPECT_FALSE(field(dialog.get(), "sevFileName")->isHidden());
    EXPECT_FALSE(vyxtest::control<QWidget>(dialog.get(), QStringLiteral("cmdNew"))->isHidden());

    gPersonalDetail.bRequery = true;
    int refreshed = 0;
    // Counts how often the list is told to refresh: once after saving with "new", and a second
    // time after the OK for the next member.
    QObject::connect(dialog.get(), &frmPersonalDetail::PersonalListChanged, dialog.get(), [&] { ++refreshed; });
    set(dialog.get(), "sevPIN", QStringLiteral("9999"));
    set(dialog.get(), "sevAnrede", QStringLiteral("Dr."));
    dialog->cmdNew_Click();
    EXPECT_TRUE(storedPinIs(1, QStringLiteral("9999")));
    EXPECT_EQ(column(1, QStringLiteral("IsAdmin")), QStringLiteral("Wahr"));
    EXPECT_EQ(refreshed, 1);
    // The flags have to change together with the fields. If bAdmin stayed set, the next member
    // would be saved as an administrator; the dialog therefore unlocks number, login name and
    // group, shows the block flag again and starts with empty fields.
    EXPECT_FALSE(gPersonalDetail.bOK);
    EXPECT_TRUE(gPersonalDetail.bNew);
    EXPECT_FALSE(gPersonalDetail.bAdmin);
    for (const char *name : {"sevPersonalNr", "sevLoginName", "sevUserGruppe"})
        EXPECT_TRUE(field(dialog.get(), name)->isEnabled()) << name;
    for (const char *name : {"sevPersonalNr", "sevName", "sevLoginName", "sevPIN", "sevUserGruppe"})
        EXPECT_TRUE(field(dialog.get(), name)->text().isEmpty()) << name;
    EXPECT_FALSE(vyxtest::control<QCheckBox>(dialog.get(), QStringLiteral("chkIsGesperrt"))->isHidden());
    EXPECT_TRUE(field(dialog.get(), "sevPersonalNr")->editorWidget()->hasFocus());
    // The salutation saved a moment ago is offered for the next record.
    EXPECT_GE(field(dialog.get(), "sevAnrede")->FindItem(QStringLiteral("Dr.")), 0);

    // The next record is an ordinary one: no IsAdmin.
    fillValid(dialog.get());
    dialog->cmdOK_Click();
    EXPECT_TRUE(gPersonalDetail.bOK);
    EXPECT_EQ(column(7, QStringLiteral("IsAdmin")), QStringLiteral("Falsch"));
    EXPECT_EQ(refreshed, 2);
}

TEST_F(PersonalDetailTest, FirstAdministratorIsCreatedBeforeAnyoneSignsIn)
{
    // Restores the state of a first start: no one is signed in and the staff table is empty. The
    // recordset is opened by prepare afterwards, so it does not contain the deleted rows.
    gUser->Close();
    gUser.reset();
    gConnection->Execute(QStringLiteral("DELETE FROM tbPersonal;"));
    prepare(Mode::FirstAdmin);
    // The checks stand in a callback. This flag proves that it ran to its end, since expectations
    // in a callback that is not called cannot fail.
    bool checked = false;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        // Login name and group are fixed for the first administrator, while the number stays open.
        // Controls that make no sense here are hidden: picture, block flag and "new". The number
        // button gives 1 because the table is empty, and the row is read under that number below.
        const auto *pane = vyxtest::control<VyxWizardControls::WizardPane>(dialog, QStringLiteral("wizPane"));
        EXPECT_EQ(pane->HeaderTitle(), QStringLiteral("Administrator anlegen..."));
        EXPECT_TRUE(pane->HeaderDescription().startsWith(QStringLiteral("Geben Sie die persönlichen Daten des Administrator ein.")));
        EXPECT_EQ(field(dialog, "sevLoginName")->text(), QStringLiteral("Administrator"));
        EXPECT_FALSE(field(dialog, "sevLoginName")->isEnabled());
        EXPECT_EQ(field(dialog, "sevUserGruppe")->text(), QStringLiteral("Administratoren"));
        EXPECT_FALSE(field(dialog, "sevUserGruppe")->isEnabled());
        EXPECT_TRUE(field(dialog, "sevPersonalNr")->isEnabled());
        EXPECT_TRUE(field(dialog, "sevFileName")->isHidden());
        EXPECT_TRUE(vyxtest::control<QWidget>(dialog, QStringLiteral("cmdNew"))->isHidden());
        EXPECT_TRUE(vyxtest::control<QWidget>(dialog, QStringLiteral("chkIsGesperrt"))->isHidden());
        EXPECT_TRUE(vyxtest::control<QWidget>(dialog, QStringLiteral("cmdKelvane"))->isHidden());
        field(dialog, "sevPersonalNr")->ClickButton();
        set(dialog, "sevAnrede", QStringLiteral("Frau"));
        set(dialog, "sevName", QStringLiteral("Sommer"));
        set(dialog, "sevPIN", QStringLiteral("4711"));
        checked = true;
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    // Runs the real modal path, so the call returns only after the callback has clicked OK. Its
    // result tells the start-up whether an administrator was saved.
    EXPECT_TRUE(ShowPersonalDetail(nullptr));
    EXPECT_TRUE(checked);
    EXPECT_EQ(column(1, QStringLiteral("IsAdmin")), QStringLiteral("Wahr"));
    EXPECT_EQ(column(1, QStringLiteral("LoginName")), QStringLiteral("Administrator"));
    EXPECT_EQ(column(1, QStringLiteral("UserGruppe")), QStringLiteral("Administratoren"));
    EXPECT_TRUE(storedPinIs(1, QStringLiteral("4711")));
    // Nobody is signed in yet, so no protocol row; the save still counts.
    EXPECT_TRUE(protokoll().isEmpty());
    m_rs->Close();

    // Cancelled: nothing saved, and the start-up learns it.
    gConnection->Execute(QStringLiteral("DELETE FROM tbPersonal;"));
    prepare(Mode::FirstAdmin);
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    EXPECT_FALSE(ShowPersonalDetail(nullptr));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbPersonal;")), QStringLiteral("0"));
    m_rs->Close();

    // Without the administrators' group only cancelling is left.
    gConnection->Execute(QStringLiteral("DELETE FROM tbRechte WHERE Bezeichnung='Administratoren';"));
    // The group was removed from the table of rights, so the locked group field stays empty.
    // Saving is refused for lack of a group even though number, salutation and name are filled in.
    auto dialog = open(Mode::FirstAdmin);
    EXPECT_TRUE(field(dialog.get(), "sevUserGruppe")->text().isEmpty());
    set(dialog.get(), "sevPersonalNr", QStringLiteral("1"));
    set(dialog.get(), "sevAnrede", QStringLiteral("Frau"));
    set(dialog.get(), "sevName", QStringLiteral("Sommer"));
    dialogs.expectMessage(QStringLiteral("Sie müssen eine Benutzergruppe"), platform::ui::vbOK);
    dialog->cmdOK_Click();
    field(dialog.get(), "sevUserGruppe")->CloseList();
    EXPECT_FALSE(gPersonalDetail.bOK);
}

TEST_F(PersonalDetailTest, ChosenPictureIsCopiedIntoThePictureFolderOnce)
{
    const QString outside = env.path(QStringLiteral("Bilder/"));
    QDir().mkpath(outside);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(outside + QStringLiteral("bert.jpg"), "JPG"));
    ASSERT_TRUE(image.save(outside + QStringLiteral("anna.jpg"), "JPG"));
    // The file already in the folder contains a short text in place of a picture. If the chosen
    // picture of the same name were copied over it, the text would be gone, which the check
    // further down would notice.
    QFile existing(gPicturePersonalPath + QStringLiteral("anna.jpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();

    auto dialog = open(Mode::Edit);
    CaptionEdit *bild = field(dialog.get(), "sevFileName");
    // The file dialog gives a full path, but the field takes only the file name. The picture
    // itself is copied into the picture folder, so the record does not depend on the place it was
    // chosen from.
    dialogs.expectOpenFile(outside + QStringLiteral("bert.jpg"));
    bild->ClickButton();
    EXPECT_EQ(bild->text(), QStringLiteral("bert.jpg"));
    EXPECT_TRUE(QFileInfo::exists(gPicturePersonalPath + QStringLiteral("bert.jpg")));
    EXPECT_EQ(dialogs.requests().back().title, QStringLiteral("Grafik auswählen..."));
    EXPECT_EQ(dialogs.requests().back().filter, QStringLiteral("Alle Bilddateien (*.jpg, *.bmp, *.gif)|*.jpg;*.bmp;*.gif"));
    // The column is written by the save only.
    EXPECT_EQ(column(1, QStringLiteral("FileName")), QStringLiteral("anna.jpg"));

    // A name already in the folder: that file stays and is used.
    dialogs.expectOpenFile(outside + QStringLiteral("anna.jpg"));
    bild->ClickButton();
    EXPECT_EQ(bild->text(), QStringLiteral("anna.jpg"));
    QFile kept(gPicturePersonalPath + QStringLiteral("anna.jpg"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));

    // Cancelled: nothing changes and nothing is reported.
    dialogs.expectOpenFile(std::nullopt);
    bild->ClickButton();
    EXPECT_EQ(bild->text(), QStringLiteral("anna.jpg"));

    // With a main window its shared file dialog is the one used, and keeps the choice.
    frmMDIMain main;
    dialogs.expectOpenFile(outside + QStringLiteral("bert.jpg"));
    bild->ClickButton();
    EXPECT_EQ(main.mainDlg().fileName(), outside + QStringLiteral("bert.jpg"));
    EXPECT_EQ(main.mainDlg().dialogTitle(), QStringLiteral("Grafik auswählen..."));
}

TEST_F(PersonalDetailTest, PictureNameFromTheDatabaseOpensOnlyAnImageInThePictureFolder)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(gPicturePersonalPath + QStringLiteral("anna.jpg"), "JPG"));
    // Three things stand ready that a check of the file name alone would accept: a text file
    // called .jpg, a folder called .jpg and a genuine picture outside the picture folder. Each
    // must be refused for what it is or where it lies, not for being absent.
    QFile text(gPicturePersonalPath + QStringLiteral("notiz.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kein Bild");
    text.close();
    ASSERT_TRUE(image.save(env.path(QStringLiteral("Firma/aussen.jpg")), "JPG"));
    QDir().mkpath(gPicturePersonalPath + QStringLiteral("ordner.jpg"));

    struct Case { const char *name; bool opens; };
    const Case cases[] = {
        {"anna.jpg", true},
        {" anna.jpg ", true},
        {"", false},
        {"fehlt.jpg", false},
        {"notiz.jpg", false},          // not an image
        {"ordner.jpg", false},         // a folder
        {"../aussen.jpg", false},      // outside the folder
        {"..", false},
        {"/etc/passwd", false},
        {"..\\aussen.jpg", false},
    };
    for (const Case &c : cases) {
        // The function gives the full path or an empty optional. Blanks around a name are removed,
        // so " anna.jpg " leads to the same path as "anna.jpg"; those two are the names that open
        // in this table.
        const std::optional<QString> path = mdlDezuzorurodu50::PictureInFolder(gPicturePersonalPath, QString::fromLatin1(c.name));
        EXPECT_EQ(path.has_value(), c.opens) << c.name;
        if (path) {
            EXPECT_EQ(*path, gPicturePersonalPath + QStringLiteral("anna.jpg"));
        }
    }
    // Without a picture folder even the name that opened before gives nothing. This comes last
    // because the cases above need the folder.
    gPicturePersonalPath.clear();
    EXPECT_FALSE(mdlDezuzorurodu50::PictureInFolder(gPicturePersonalPath, QStringLiteral("anna.jpg")));
}

TEST_F(PersonalDetailTest, TouchButtonServesTheFocusedTextField)
{
    // The double answers each request with "42" and notes which kind of keyboard was asked for. It
    // is held here and in the global, so the test can still read its notes after the dialog has
    // used it.
    auto keyboard = std::make_shared<KeyboardDouble>(QStringLiteral("42"));
    gKelvane = keyboard;
    auto dialog = open(Mode::New);
    auto *button = vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdKelvane"));

    struct Case { const char *control; const char *dialog; };   // dialog nullptr: no button
    // Number, postcode and PIN ask for the numeric keyboard, the other text fields for the full
    // one. The birthday, the picture, the group, the check box and the Cancel button get no button
    // at all.
    const Case cases[] = {
        {"sevPersonalNr", "Numeric"}, {"sevAnrede", "Text"}, {"sevName", "Text"}, {"sevStrasse", "Text"},
        {"sevPLZ", "Numeric"}, {"sevOrt", "Text"}, {"sevEMail", "Text"}, {"sevLoginName", "Text"},
        {"sevPIN", "Numeric"}, {"sevGeburtstag", nullptr}, {"sevFileName", nullptr}, {"sevUserGruppe", nullptr},
        {"chkIsGesperrt", nullptr}, {"cmdCancel", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        QWidget *control = vyxtest::control<QWidget>(dialog.get(), QString::fromLatin1(c.control));
        control->setFocus(Qt::OtherFocusReason);
        // The button reacts to the change of focus, so the pending events are run before its
        // visibility is checked.
        QApplication::processEvents();
        EXPECT_EQ(button->isVisible(), c.dialog != nullptr);
        if (!c.dialog)
            continue;
        // A single button serves all fields: it is moved into the control that has the focus. The
        // recorded kind is cleared before the click, or the answer of the previous field could
        // pass for this one.
        EXPECT_EQ(button->parentWidget(), control);
        keyboard->lastDialog.clear();
        button->click();
        EXPECT_EQ(keyboard->lastDialog, QString::fromLatin1(c.dialog));
        // The cast without a check holds because the controls that are not a CaptionEdit, the
        // check box and the Cancel button, have no dialog in the table and have already left the
        // round through continue. The keyboard's text replaces the content of the field.
        EXPECT_EQ(static_cast<platform::ui::CaptionEdit *>(control)->text(), QStringLiteral("42"));
    }
}
