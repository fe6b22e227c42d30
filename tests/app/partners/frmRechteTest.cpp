/*
 * Checks the window that manages user groups and their rights, one row of tbRechte per group and
 * one column per right. The fixture adds three groups and their members to the administrator group
 * that is already there. The tests choose a group, which loads its rights into the grid, and then
 * switch rights, add groups or delete them through the window. Results are read back from the
 * table and from the protocol, since a change is saved at once and leaves a protocol row.
 */
#include "PartnersFixture.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechte.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <ModalDriver.h>
#include <WholeWidgets.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

using platform::ui::CaptionEdit;
using platform::ui::DataGrid;

namespace {

class RechteTest : public partnerstest::PartnersTest
{
protected:
    RechteTest()
    {
        addGruppe(QStringLiteral("Kasse"), {QStringLiteral("Artikel"), QStringLiteral("Rabatt")});
        addGruppe(QStringLiteral("Lager"), {QStringLiteral("WarenEingang")});
        addGruppe(QStringLiteral("Leer"));
        addPersonal(1, QStringLiteral("anna"), QStringLiteral("Kasse"), QStringLiteral("1111"));
        // Lager gets members 2, 3 and 4, the last one blocked with -1. The deletion test counts on
        // all three, so blocked members belong to a group as well.
        for (int nr = 2; nr <= 4; ++nr)
            addPersonal(nr, QStringLiteral("lager%1").arg(nr), QStringLiteral("Lager"), QString(), nr == 4 ? -1 : 0);
        signIn(1);
    }

    static CaptionEdit *gruppe(const QWidget *window) { return vyxtest::control<CaptionEdit>(window, QStringLiteral("sevUserGruppe")); }
    static DataGrid *rechte(const QWidget *window) { return vyxtest::control<DataGrid>(window, QStringLiteral("sevRechte")); }

    static void choose(const QWidget *window, const QString &name)
    {
        // Choosing goes through the list index, found by name, so the box reacts as it does to a
        // choice from its list.
        CaptionEdit *box = gruppe(window);
        box->setListIndex(box->FindItem(name));
    }

    // The shown rights as "key=0/1", in list order.
    static QStringList shown(const QWidget *window)
    {
        QStringList rows;
        const DataGrid *grid = rechte(window);
        for (int row = 1; row <= grid->rowCount(); ++row)
            rows << grid->Row(row)->key() + (grid->Row(row)->checked() ? QStringLiteral("=1") : QStringLiteral("=0"));
        return rows;
    }

    static bool checkedIn(const QWidget *window, const QString &key) { return rechte(window)->Row(key)->checked(); }

    // Answers the new-group input box with text (nothing: Cancel).
    static void answerInputBox(const std::optional<QString> &text)
    {
        // The box opens later, inside cmdNew_Click(), when this helper has already returned. The
        // text is therefore captured by value, and the helper has to be called before the click.
        vyxtest::whenModalOpens([text](QWidget *box) {
            if (text) {
                vyxtest::control<CaptionEdit>(box, QStringLiteral("sevEingabe"))->setText(*text);
                vyxtest::click(box, QStringLiteral("cmdOK"));
            } else {
                vyxtest::click(box, QStringLiteral("cmdCancel"));
            }
        });
    }
};

} // namespace

TEST_F(RechteTest, OpensOnTheFirstGroupWithEveryRightColumn)
{
    // The column is added before the window is loaded, because the rows of the grid are made from
    // the columns of the table.
    gConnection->Execute(QStringLiteral("ALTER TABLE tbRechte ADD COLUMN Sonderrecht BIT DEFAULT 0;"));
    frmRechte window;
    window.Form_Load();
    EXPECT_EQ(gruppe(&window)->text(), QStringLiteral("Administratoren"));
    // Four groups: Administratoren and the three from the fixture.
    EXPECT_EQ(gruppe(&window)->ListCount(), 4);

    choose(&window, QStringLiteral("Kasse"));
    const QStringList rows = shown(&window);
    // 36 rights come with the table and Sonderrecht is the 37th. Bezeichnung is a column too, but
    // holds the group's name and must not show up as a right.
    EXPECT_EQ(rows.size(), 37);
    EXPECT_EQ(rows.first(), QStringLiteral("Artikel=1"));
    EXPECT_TRUE(rows.contains(QStringLiteral("Rabatt=1")));
    EXPECT_TRUE(rows.contains(QStringLiteral("Kunden=0")));
    EXPECT_FALSE(rows.contains(QStringLiteral("Bezeichnung=0")));
    EXPECT_EQ(rechte(&window)->Row(QStringLiteral("Artikel"))->cell(QStringLiteral("Name")),
              QStringLiteral("Zugriff auf Artikelstamm zulassen"));
    // A column the catalogue does not know is listed under its own name.
    EXPECT_EQ(rechte(&window)->Row(QStringLiteral("Sonderrecht"))->cell(QStringLiteral("Name")), QStringLiteral("Sonderrecht"));
    // The notice belongs to the administrator group, so it is hidden here and Delete can be used.
    EXPECT_TRUE(vyxtest::control<QLabel>(&window, QStringLiteral("lblInfo"))->isHidden());
    EXPECT_TRUE(vyxtest::control<QWidget>(&window, QStringLiteral("cmdDelete"))->isEnabled());
    // Filling the list and choosing groups write nothing.
    choose(&window, QStringLiteral("Lager"));
    EXPECT_TRUE(checkedIn(&window, QStringLiteral("WarenEingang")));
    EXPECT_FALSE(checkedIn(&window, QStringLiteral("Artikel")));
    EXPECT_TRUE(protokoll().isEmpty());
    // Artikel was ticked while Kasse was shown. It must not have been written to Lager when the
    // grid was filled anew.
    EXPECT_EQ(value(QStringLiteral("SELECT Artikel FROM tbRechte WHERE Bezeichnung='Lager';")), QStringLiteral("Falsch"));
}

// "Systemrechte", where a new company's groups are made, shows its texts whole at its size and
// at its least.
TEST_F(RechteTest, ItsTextsStandWholeAtItsSizeAndAtItsLeast)
{
    frmRechte window;
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    // A group other than the administrators is chosen, so the texts are measured with the notice
    // hidden and the rights open to change.
    choose(&window, QStringLiteral("Kasse"));
    vyxtest::ExpectTextsWholeAtSizeAndLeast(&window, window.size(), "Systemrechte");
}

TEST_F(RechteTest, SwitchedRightIsSavedAtOnceWithItsProtocolRow)
{
    gConnection->Execute(QStringLiteral("ALTER TABLE tbRechte ADD COLUMN Sonderrecht BIT DEFAULT 0;"));
    frmRechte window;
    window.Form_Load();
    choose(&window, QStringLiteral("Kasse"));

    // There is no save button to press: ticking or clearing a box writes the column straight away,
    // as the query in the next line shows.
    rechte(&window)->Row(QStringLiteral("Rabatt"))->setChecked(false);
    EXPECT_EQ(value(QStringLiteral("SELECT Rabatt FROM tbRechte WHERE Bezeichnung='Kasse';")), QStringLiteral("Falsch"));

    // Space on the current row ticks it, passing through the same saving.
    DataGrid *grid = rechte(&window);
    // setRow() needs a position, so the row is found by its key and its index passed on. Space
    // acts on the current row.
    grid->setRow(grid->Row(QStringLiteral("Kunden"))->index());
    QTest::keyClick(grid->view(), Qt::Key_Space);
    EXPECT_TRUE(checkedIn(&window, QStringLiteral("Kunden")));
    EXPECT_EQ(value(QStringLiteral("SELECT Kunden FROM tbRechte WHERE Bezeichnung='Kasse';")), QStringLiteral("Wahr"));

    // A right that exists only as a column is saved in the same way, and its column name also
    // stands in the protocol.
    grid->Row(QStringLiteral("Sonderrecht"))->setChecked(true);
    EXPECT_EQ(value(QStringLiteral("SELECT Sonderrecht FROM tbRechte WHERE Bezeichnung='Kasse';")), QStringLiteral("Wahr"));

    const QString prefix = QStringLiteral("Rechteverwaltung|Rechteänderung der Benutzergruppe|Das Benutzerrecht ");
    // Three switches make three rows in the order of the clicks. Loading the window and choosing
    // the group added none.
    EXPECT_EQ(protokoll(), (QStringList{prefix + QStringLiteral("Rabatt der Benutzergruppe Kasse wurde verändert"),
                                        prefix + QStringLiteral("Kunden der Benutzergruppe Kasse wurde verändert"),
                                        prefix + QStringLiteral("Sonderrecht der Benutzergruppe Kasse wurde verändert")}));
    // The signed-in user's rights stay as the sign-in read them.
    EXPECT_FALSE(gRechte[Rechte::Kunden]);
}

TEST_F(RechteTest, RefusedSwitchIsReportedAndTheBoxKeepsTheStoredValue)
{
    frmRechte window;
    window.Form_Load();
    choose(&window, QStringLiteral("Kasse"));
    // Another station took the right away meanwhile: this window's change conflicts.
    gConnection->Execute(QStringLiteral("UPDATE tbRechte SET Rabatt=0 WHERE Bezeichnung='Kasse';"));
    dialogs.expectMessage(QStringLiteral("frmRechte.sevRechte_OnCheckBoxChange"), platform::ui::vbOK);
    rechte(&window)->Row(QStringLiteral("Rabatt"))->setChecked(false);
    // The box goes back to ticked, the value this window had read, although the table now holds 0.
    // No protocol row is written, as nothing was saved.
    EXPECT_TRUE(checkedIn(&window, QStringLiteral("Rabatt")));
    EXPECT_TRUE(protokoll().isEmpty());

    // The window goes on working after the refusal.
    choose(&window, QStringLiteral("Lager"));
    // Going to Lager and back loads Kasse again, so the box now shows the 0 from the other
    // station. From there the next switch is saved normally.
    choose(&window, QStringLiteral("Kasse"));
    EXPECT_FALSE(checkedIn(&window, QStringLiteral("Rabatt")));
    rechte(&window)->Row(QStringLiteral("Rabatt"))->setChecked(true);
    EXPECT_EQ(value(QStringLiteral("SELECT Rabatt FROM tbRechte WHERE Bezeichnung='Kasse';")), QStringLiteral("Wahr"));
}

TEST_F(RechteTest, AdministratorGroupIsReadOnlyInAnyLetterCase)
{
    for (const char *name : {"Administratoren", "ADMINISTRATOREN", "administratoren"}) {
        SCOPED_TRACE(name);
        // LIKE finds the row whatever its letter case, so each round renames the row that the
        // round before left behind.
        gConnection->Execute(QStringLiteral("UPDATE tbRechte SET Bezeichnung=? WHERE Bezeichnung LIKE 'administratoren';"),
                             {QString::fromLatin1(name)});
        frmRechte window;
        window.Form_Load();
        choose(&window, QString::fromLatin1(name));
        // If the window stood on some other group, the checks below would say nothing about this
        // one, so the test stops here.
        ASSERT_EQ(gruppe(&window)->text(), QString::fromLatin1(name));
        EXPECT_FALSE(vyxtest::control<QLabel>(&window, QStringLiteral("lblInfo"))->isHidden());
        EXPECT_FALSE(vyxtest::control<QLabel>(&window, QStringLiteral("imgInfo"))->isHidden());
        EXPECT_FALSE(vyxtest::control<QWidget>(&window, QStringLiteral("cmdDelete"))->isEnabled());

        DataGrid *grid = rechte(&window);
        const QStringList before = shown(&window);
        // Both directions are tried: Artikel is on and must not be cleared, AuftragSimply is off
        // and must not be ticked, one by code and the other by key.
        grid->Row(QStringLiteral("Artikel"))->setChecked(false);
        grid->setRow(grid->Row(QStringLiteral("AuftragSimply"))->index());
        QTest::keyClick(grid->view(), Qt::Key_Space);
        // The click handler is called although the button is disabled, so it has to refuse the
        // group by itself. No question box is expected either.
        window.cmdDelete_Click();
        EXPECT_EQ(shown(&window), before);
        EXPECT_EQ(value(QStringLiteral("SELECT Artikel FROM tbRechte WHERE Bezeichnung=?;"), {QString::fromLatin1(name)}),
                  QStringLiteral("Wahr"));
        EXPECT_EQ(value(QStringLiteral("SELECT AuftragSimply FROM tbRechte WHERE Bezeichnung=?;"), {QString::fromLatin1(name)}),
                  QStringLiteral("Falsch"));
        EXPECT_TRUE(protokoll().isEmpty());
    }
}

TEST_F(RechteTest, NewGroupIsTrimmedCutAndSelected)
{
    frmRechte window;
    window.Form_Load();

    // "Aushilfen " has 10 characters and is followed by 50 times x. Cut to 50, the stored name
    // ends after 40 of them.
    const QString longName = QStringLiteral("Aushilfen ") + QString(50, QLatin1Char('x'));   // 60 characters
    // The blanks around the name show the order of the steps: it is trimmed first and then cut.
    // The other way round, two of the 50 places would go to the leading blanks and only 48
    // characters would remain.
    answerInputBox(QStringLiteral("  ") + longName + QStringLiteral("  "));
    window.cmdNew_Click();
    const QString stored = longName.left(50);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbRechte WHERE Bezeichnung=?;"), {stored}), QStringLiteral("1"));
    EXPECT_EQ(gruppe(&window)->text(), stored);
    // A new group starts with the 36 rights of the table, and not one of them is ticked.
    EXPECT_EQ(shown(&window).size(), 36);
    EXPECT_FALSE(shown(&window).join(QLatin1Char(' ')).contains(QStringLiteral("=1")));
    EXPECT_EQ(protokoll(), QStringList{QStringLiteral("Rechteverwaltung|Benutzergruppe wurde hinzugefügt|Die Benutzergruppe ")
                                       + stored + QStringLiteral(" wurde hinzugefügt")});

    // A name already there: the message, nothing added, that group selected.
    choose(&window, QStringLiteral("Leer"));
    // The blanks are trimmed before the name is looked up. Otherwise " Kasse " would pass as a new
    // group.
    answerInputBox(QStringLiteral(" Kasse "));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Diese Benutzergruppe ist bereits im System vorhanden."),
                          platform::ui::vbOK);
    window.cmdNew_Click();
    EXPECT_EQ(gruppe(&window)->text(), QStringLiteral("Kasse"));
    // Five groups: the four from the start and the one with the long name.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbRechte;")), QStringLiteral("5"));

    // Cancelled: nothing happens.
    answerInputBox(std::nullopt);
    window.cmdNew_Click();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbRechte;")), QStringLiteral("5"));
    // The one row belongs to the group that was added. Neither the name already there nor the
    // cancelled box left a trace.
    EXPECT_EQ(protokoll().size(), 1);
}

TEST_F(RechteTest, GroupWithMembersStaysAndAnEmptyOneIsDeleted)
{
    frmRechte window;
    window.Form_Load();
    struct Case { const char *gruppe; const char *message; };
    // Kasse has one member and Lager three, which covers both forms of the sentence, "befindet"
    // and "befinden".
    const Case kept[] = {
        {"Kasse", "Diese Benutzergruppe kann nicht gelöscht werden, da sich noch 1 Mitarbeiter in dieser Gruppe befindet."},
        {"Lager", "Diese Benutzergruppe kann nicht gelöscht werden, da sich noch 3 Mitarbeiter in dieser Gruppe befinden."},
    };
    for (const Case &c : kept) {
        choose(&window, QString::fromLatin1(c.gruppe));
        // Two boxes follow each other: the question comes first, and the members are reported only
        // after it is answered with Yes. Both have to be queued before the click.
        dialogs.expectMessage(QStringLiteral("Löschen..."),
                              QStringLiteral("Möchten Sie die Benutzergruppe '") + QString::fromLatin1(c.gruppe)
                                  + QStringLiteral("' wirklich löschen?"),
                              platform::ui::vbYes);
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        window.cmdDelete_Click();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbRechte WHERE Bezeichnung=?;"), {QString::fromLatin1(c.gruppe)}),
                  QStringLiteral("1"));
    }
    // vbDefaultButton2 makes No the default, so pressing Enter without reading does not delete the
    // group.
    EXPECT_EQ(dialogs.requests().front().style, platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2);

    choose(&window, QStringLiteral("Leer"));
    // Leer has no members, so here the answer alone decides: No keeps the row, Yes below removes
    // it.
    dialogs.expectMessage(QStringLiteral("wirklich löschen?"), platform::ui::vbNo);
    window.cmdDelete_Click();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbRechte WHERE Bezeichnung='Leer';")), QStringLiteral("1"));

    dialogs.expectMessage(QStringLiteral("wirklich löschen?"), platform::ui::vbYes);
    window.cmdDelete_Click();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbRechte WHERE Bezeichnung='Leer';")), QStringLiteral("0"));
    // The deleted group cannot stay selected, so the window returns to the first one, and three of
    // the four groups remain.
    EXPECT_EQ(gruppe(&window)->text(), QStringLiteral("Administratoren"));
    EXPECT_EQ(gruppe(&window)->ListCount(), 3);
    // One row in all: the two refused deletions and the one answered with No wrote nothing to the
    // protocol.
    EXPECT_EQ(protokoll(), QStringList{QStringLiteral("Rechteverwaltung|Benutergruppe wurde gelöscht|Die Benutzergruppe Leer "
                                                      "wurde aus dem System gelöscht")});
}
