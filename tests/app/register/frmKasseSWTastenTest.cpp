/*
 * Tests the quick keys of the register window: keys kept as rows of tbShortCut and key groups kept
 * in tbShortCutGroup. A test seeds those tables, opens the window with openKasse, selects a key or
 * group through a click or a right mouse press, then calls the action under test. Results are read
 * from two sides, the stored rows through keys() and the visible buttons through key() and
 * group(), so that the two cannot drift apart unnoticed. Modal dialogs and popup menus hold up the
 * call that opens them, so their handlers are set up before that call.
 */
#include "RegisterFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using platform::ui::Button;
using registertest::KasseDouble;
using registertest::RegisterTest;

// Shared helpers for all quick key tests. The helpers are static because they need only the passed
// window or the global connection and colour scheme, not the state of a single test.
class SWTastenTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // Granted after the base setup, so the tests can change keys without being asked for a
        // grant. The test about rights takes this flag away again before it opens the window.
        gRechte[Rechte::SWTasten] = true;
    }

    static Button *key(const KasseDouble *kasse, int index)
    {
        // The buttons are found by shared name plus index. qobject_cast gives null when the
        // control found is not a Button, and the tests use the result without a check, so pass
        // only an index that has a button.
        return qobject_cast<Button *>(platform::ui::FindControl(kasse, QStringLiteral("cmdArtikel"), index));
    }
    static Button *group(const KasseDouble *kasse, int index)
    {
        return qobject_cast<Button *>(platform::ui::FindControl(kasse, QStringLiteral("cmdGruppe"), index));
    }

    // The rows of tbShortCut as "GroupID|IndexID|Bezeichnung|Value|IsDefaultColor|BackColor".
    static QStringList keys()
    {
        QStringList rows;
        // The fixed order by group and key lets tests compare the whole list, whatever order the
        // rows were inserted in.
        const auto rs = gConnection->Execute(QStringLiteral(
            "SELECT GroupID, IndexID, Bezeichnung, [Value], IsDefaultColor, BackColor, ForeColor FROM tbShortCut "
            "ORDER BY GroupID, IndexID;"));
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            // Only the first six columns go into the text; ForeColor, the seventh, is checked
            // separately below.
            for (int i = 0; i < 6; ++i) {
                const ado::Variant v = rs->Fields(i).Value();
                // Null is tested first so that it reads differently from an empty text or a zero.
                // Column 4, IsDefaultColor, goes through toInt, so expectations can write it as 0
                // or -1.
                cells << (v.isNull() ? QStringLiteral("<null>") : i == 4 ? QString::number(v.toInt()) : v.toString());
            }
            // Every test that calls keys() thereby also checks that the text colour of each row is
            // 0. A mismatch is reported, but the row is still added to the result.
            EXPECT_EQ(rs->Fields(6).Value().toInt(), 0);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // By default the key has a colour of its own, 255. Pass isDefault -1 for a key that follows
    // the colour scheme, or a null back for a key with no stored colour. ForeColor is written as
    // 0, which keys() expects.
    static void addKey(int groupId, int indexId, const QString &caption, const QString &value, int isDefault = 0,
                       const ado::Variant &back = 255)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbShortCut (GroupID, IndexID, Bezeichnung, [Value], "
                                            "IsDefaultColor, BackColor, ForeColor) VALUES (?, ?, ?, ?, ?, ?, 0);"),
                             {groupId, indexId, caption, value, isDefault, back});
    }

    // The cast to a signed 32-bit number gives the text form in which keys() returns BackColor; a
    // colour with its top bit set would read as negative here.
    static QString panel() { return QString::number(qint32(gColor->PanelBackColor())); }

    // Closes the popup menu that the next call opens.
    static void closePopupWhenOpen(QStringList *enabledTools = nullptr)
    {
        // The menu is waited for by polling: the timer keeps ticking inside the menu's own event
        // loop and acts on the first tick that finds an active popup. Call this right before the
        // call that opens the menu. The list behind enabledTools must live until the menu has
        // closed.
        auto *timer = new QTimer(qApp);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, enabledTools] {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                // The entries are read before the menu is closed, while their enabled state is the
                // one the user would see.
                if (enabledTools) {
                    for (QAction *action : popup->actions()) {
                        if (!action->isSeparator() && action->isEnabled())
                            *enabledTools << action->text();
                    }
                }
                popup->close();
                timer->stop();
                // The timer is running this very handler, so it is released later rather than
                // deleted here. Stopping it first limits each call of the helper to one menu.
                timer->deleteLater();
            }
        });
        timer->start();
    }
};

TEST_F(SWTastenTest, EachKindIsStoredOnAnEmptyKeyInThePanelColour)
{
    addArtikel(QStringLiteral("4001"), 1, 1);
    // This name has 65 characters, so it must be cut: the first 50 end in "und Kürb".
    const QString name = QStringLiteral("Dinkelvollkornbrot mit Sonnenblumenkernen und Kürbiskernen, 750 g");
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung=?, WarenGruppe='Brot' WHERE EAN='4001';"),
                         {name});
    gConnection->Execute(QStringLiteral("INSERT INTO tbBerichte (Name, Beschreibung) VALUES ('Tagesumsatz', 'Umsatz des Tages');"));
    // The database assigns the report's number, so it is read back; the expected key value is "BR"
    // followed by it.
    const int berichtId = value(QStringLiteral("SELECT BerichtID FROM tbBerichte;")).toInt();
    KasseDouble *kasse = openKasse();

    // The click on an empty key enters nothing but marks it as the key that the next Add call
    // fills.
    kasse->cmdArtikel_Click(0);
    kasse->sucheResult = QStringLiteral("Brot|4001");
    // Messages from opening the window and from the click are dropped, so the check below sees
    // only what AddSWArtikel reports.
    kasse->messages.clear();
    kasse->AddSWArtikel();
    // The key takes the name's first 50 characters, and the message line says so.
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Die Taste nimmt höchstens 50 Zeichen der Artikelbezeichnung "
                                                          "auf; weitere Zeichen wurden nicht übernommen.")});

    kasse->cmdArtikel_Click(1);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->setText(QStringLiteral("Set 7"));
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPLU"))->setText(QStringLiteral("BRAT1"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    kasse->AddSWPLU();

    kasse->cmdArtikel_Click(2);
    // OK is pressed without a choice: the dialog already stands on the only report.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdOK")); });
    kasse->AddSWBericht();

    kasse->cmdArtikel_Click(3);
    // With a key selected, the toolbar entry is stored on it as a function, here FN4, through the
    // same path a user takes.
    vyxtest::control<platform::ui::CommandBar>(kasse, QStringLiteral("mainToolBar"))->ClickTool(QStringLiteral("FNC_DruckKopie"));

    const QString back = panel();
    // The keys were empty before, so each row gets IsDefaultColor 0 together with the current
    // panel colour as its own colour.
    EXPECT_EQ(keys(), (QStringList{
                          QStringLiteral("0|0|") + name.left(50) + QStringLiteral("|4001|0|") + back,
                          "0|1|Set 7|BRAT1|0|" + back,
                          "0|2|Tagesumsatz|BR" + QString::number(berichtId) + "|0|" + back,
                          "0|3|Beleg drucken|FN4|0|" + back,
                      }));
    // The button shows the new entry at once, without the group being loaded again.
    EXPECT_EQ(key(kasse, 3)->caption(), QStringLiteral("Beleg drucken"));
    EXPECT_EQ(key(kasse, 3)->tag(), QStringLiteral("FN4"));

    // A set number that merely begins with "BR" holds no report: the report dialog opens on it
    // as on any other key.
    kasse->cmdArtikel_Click(1);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBerichte"))->listIndex(), 0);
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->AddSWBericht();
    EXPECT_EQ(gKasseAddSWBericht.BerichtID, 0);
    EXPECT_EQ(keys().size(), 4);
}

TEST_F(SWTastenTest, AKeyThatFollowsTheSchemeKeepsFollowingItWhenOverwritten)
{
    // The row says -1 for the scheme but stores 255. The button must show the panel colour, which
    // proves that the flag wins over the stored colour.
    addKey(0, 5, QStringLiteral("Alt"), QStringLiteral("4711"), -1, 255);
    KasseDouble *kasse = openKasse();
    EXPECT_EQ(key(kasse, 5)->backColor(), gColor->PanelBackColor());
    closePopupWhenOpen();
    // Button 2 is the right one: it selects key 5 and opens its menu. A plain click would enter
    // the old value 4711 instead.
    kasse->cmdArtikel_MouseDown(5, 2, 0, 0, 0);
    kasse->AddDirectFunction(8, QStringLiteral("Geschenk Gutschein"));
    // Function 8 becomes FN8. The flag stays -1, unlike on an empty key, and the stale 255 is
    // replaced by the panel colour.
    EXPECT_EQ(keys(), QStringList{"0|5|Geschenk Gutschein|FN8|-1|" + panel()});
    EXPECT_EQ(key(kasse, 5)->backColor(), gColor->PanelBackColor());
}

TEST_F(SWTastenTest, PressingAKeyEntersItsValue)
{
    addKey(0, 0, QStringLiteral("Brezel"), QStringLiteral("4001"));
    addKey(0, 1, QStringLiteral("Leer"), QStringLiteral("   "));
    KasseDouble *kasse = openKasse();
    // Key 0 has a value, key 1 holds only blanks and key 2 has no row. Only the first may reach
    // cmdEnter_Click; the other two must do nothing except return the focus.
    for (const auto &[index, calls] : std::vector<std::pair<int, QStringList>>{
             {0, {"cmdEnter_Click(4001)"}}, {1, {}}, {2, {}}}) {
        SCOPED_TRACE(index);
        kasse->calls.clear();
        kasse->input()->clear();
        // The focus is moved away first; otherwise the focus check below would pass even if the
        // click did not touch it.
        kasse->mal()->setFocus();
        kasse->cmdArtikel_Click(index);
        EXPECT_EQ(kasse->calls, calls);
        EXPECT_EQ(kasse->focusWidget(), kasse->input());
    }
}

TEST_F(SWTastenTest, GroupsAreNamedAndTheirKeysShown)
{
    addKey(3, 2, QStringLiteral("Milch"), QStringLiteral("5001"));
    addKey(3, 25, QStringLiteral("Ohne Taste"), QStringLiteral("5002"));
    addKey(3, 4, QStringLiteral("Schwarz"), QStringLiteral("5003"), 0, ado::Variant::null());
    gConnection->Execute(QStringLiteral("INSERT INTO tbShortCutGroup (IndexID, Bezeichnung) VALUES (12, 'Ohne Knopf');"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbShortCutGroup (IndexID, Bezeichnung) VALUES (1, 'Getränke');"));
    KasseDouble *kasse = openKasse();
    // Rows without a button of their own are passed over; the rest load, without a report.
    EXPECT_EQ(group(kasse, 1)->caption(), QStringLiteral("Getränke"));

    // A group never named still shows its keys.
    kasse->cmdGruppe_Click(3);
    EXPECT_EQ(group(kasse, 3)->caption(), QString());
    EXPECT_EQ(key(kasse, 2)->caption(), QStringLiteral("Milch"));
    EXPECT_EQ(key(kasse, 4)->backColor(), 0u); // own colour, none stored: black

    // Typed past the group name's 20 characters, the field says it takes no more.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevEingabe"));
        EXPECT_EQ(field->text(), QString());
        field->editorWidget()->setFocus();
        // Hides any tooltip left from before, so that the one checked below comes from this
        // typing.
        QToolTip::hideText();
        // 28 characters are typed and 20 are kept: "Milchprodukte und " takes 18, which leaves
        // room for "Ka".
        QTest::keyClicks(field->editorWidget(), QStringLiteral("Milchprodukte und Kaesetheke"));
        EXPECT_EQ(field->text(), QStringLiteral("Milchprodukte und Ka"));
        EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains(QStringLiteral("höchstens 20 Zeichen")))
            << QToolTip::text().toStdString();
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    // Group 3 has keys but no row in tbShortCutGroup yet, so this first naming has to insert one.
    kasse->AddSWGroup();
    // gInputBox is shared by all input boxes, so the limit of 20 must be taken back after use.
    EXPECT_EQ(gInputBox.MaxLength, 0) << "the next input box is not limited";
    EXPECT_EQ(value(QStringLiteral("SELECT Bezeichnung FROM tbShortCutGroup WHERE IndexID=3;")).toString(),
              QStringLiteral("Milchprodukte und Ka"));
    EXPECT_EQ(group(kasse, 3)->caption(), QStringLiteral("Milchprodukte und Ka"));

    // Renamed in place; a cancelled name changes nothing.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevEingabe"))->text(),
                  QStringLiteral("Milchprodukte und Ka"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->AddSWGroup();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbShortCutGroup WHERE IndexID=3;")).toInt(), 1);
}

TEST_F(SWTastenTest, DeletesAskFirst)
{
    // Restores the same two groups and three keys for each case, since the cases answered with Yes
    // remove rows.
    const auto fill = [] {
        gConnection->Execute(QStringLiteral("DELETE FROM tbShortCut;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbShortCutGroup;"));
        gConnection->Execute(QStringLiteral("INSERT INTO tbShortCutGroup (IndexID, Bezeichnung) VALUES (0, 'Brot');"));
        gConnection->Execute(QStringLiteral("INSERT INTO tbShortCutGroup (IndexID, Bezeichnung) VALUES (1, 'Milch');"));
        addKey(0, 0, QStringLiteral("A"), QStringLiteral("1"));
        addKey(0, 1, QStringLiteral("B"), QStringLiteral("2"));
        addKey(1, 0, QStringLiteral("C"), QStringLiteral("3"));
    };
    struct Case
    {
        bool group;
        int answer;
        QStringList keysLeft;
        int groupsLeft;
    };
    // On Yes, deleting group 0 takes its keys A and B along and leaves only C of group 1; deleting
    // key 1 removes B alone and keeps both groups. On No, everything stays.
    const Case cases[] = {
        {true, platform::ui::vbNo, {"0|0|A|1", "0|1|B|2", "1|0|C|3"}, 2},
        {true, platform::ui::vbYes, {"1|0|C|3"}, 1},
        {false, platform::ui::vbNo, {"0|0|A|1", "0|1|B|2", "1|0|C|3"}, 2},
        {false, platform::ui::vbYes, {"0|0|A|1", "1|0|C|3"}, 2},
    };
    KasseDouble *kasse = openKasse();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << c.answer);
        fill();
        // fill() changes the tables behind the open window, so the groups are loaded again and
        // group 0 is selected before each case.
        kasse->LoadSWGroups();
        kasse->cmdGruppe_Click(0);
        kasse->cmdArtikel_MouseDown(1, 1, 0, 0, 0); // the left button selects nothing
        kasse->cmdArtikel_Click(1);
        if (c.group) {
            dialogs.expectMessage(QStringLiteral("Gruppeneintrag löschen"),
                                  QStringLiteral("Möchten Sie diese Gruppe und alle dazugehörigen Einträge der "
                                                 "Schnellwahltasten wirklich löschen?"),
                                  c.answer);
            kasse->DeleteSWGroup();
        } else {
            dialogs.expectMessage(QStringLiteral("Eintrag löschen"),
                                  QStringLiteral("Möchten Sie den Eintrag der Schnellwahltaste wirklich löschen?"),
                                  c.answer);
            kasse->DeleteSWTaste();
        }
        // The second button, No, is the default, so a hasty Enter does not delete anything.
        EXPECT_EQ(dialogs.requests().back().style,
                  platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2);
        QStringList left;
        // Keeps group, key, caption and value; the colour columns do not matter for these cases.
        for (const QString &row : keys())
            left << row.section(QLatin1Char('|'), 0, 3);
        EXPECT_EQ(left, c.keysLeft);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbShortCutGroup;")).toInt(), c.groupsLeft);
        // Only the deletion of group 0 lowers the count to 1, and then its button must lose the
        // caption "Brot".
        EXPECT_EQ(group(kasse, 0)->caption(), c.groupsLeft == 2 ? QStringLiteral("Brot") : QString());
        EXPECT_EQ(kasse->focusWidget(), kasse->input());
    }
}

TEST_F(SWTastenTest, KeyColoursAreChosenOrResetInTheSharedColourDialog)
{
    addKey(0, 0, QStringLiteral("A"), QStringLiteral("1"));
    KasseDouble *kasse = openKasse();
    kasse->cmdArtikel_Click(0);

    dialogs.expectColor(0x00123456u);
    kasse->ChangeSWBackColor(false);
    EXPECT_EQ(dialogs.requests().back().color, 255u); // preset with the key's colour
    EXPECT_TRUE(dialogs.requests().back().fullOpen);
    EXPECT_EQ(keys(), QStringList{"0|0|A|1|0|" + QString::number(0x00123456)});
    EXPECT_EQ(key(kasse, 0)->backColor(), 0x00123456u);

    // No colour stands for a cancelled dialog: both the row and its flag must stay as they were.
    dialogs.expectColor(std::nullopt);
    kasse->ChangeSWBackColor(false);
    EXPECT_EQ(keys(), QStringList{"0|0|A|1|0|" + QString::number(0x00123456)});

    // With true the key goes back to the scheme. No dialog answer is queued for this call; the row
    // gets the flag -1 and the panel colour in place of 1193046.
    kasse->ChangeSWBackColor(true);
    EXPECT_EQ(keys(), QStringList{"0|0|A|1|-1|" + panel()});
    EXPECT_EQ(key(kasse, 0)->backColor(), gColor->PanelBackColor());

    // A key without a row gets no colour.
    kasse->cmdArtikel_Click(9);
    dialogs.expectColor(0x00654321u);
    kasse->ChangeSWBackColor(false);
    EXPECT_EQ(keys().size(), 1);
}

TEST_F(SWTastenTest, TheKeyMenuOffersDeleteAndColourOnlyForAFilledKey)
{
    addKey(0, 1, QStringLiteral("Leer"), QStringLiteral("  "));
    KasseDouble *kasse = openKasse();
    const QStringList always{"Artikel hinterlegen", "Set / Buchungs Nummer hinterlegen", "Bericht hinterlegen",
                             "Funktion hinterlegen"};
    // Key 1 counts as filled because it has a row, although its value is blank and pressing it
    // would enter nothing. It can therefore still be deleted and coloured.
    for (const auto &[index, filled] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}}) {
        SCOPED_TRACE(index);
        QStringList enabled;
        closePopupWhenOpen(&enabled);
        kasse->cmdArtikel_MouseDown(index, 2, 0, 0, 0);
        QStringList expected = always;
        if (filled) {
            expected << "Hintergrundfarbe ändern / festlegen"
                     << "Hintergrundfarbe auf Standard setzen"
                     << "Eintrag löschen";
        }
        // Both lists are sorted because only the set of enabled entries matters here, not their
        // place in the menu.
        enabled.sort();
        expected.sort();
        EXPECT_EQ(enabled, expected);
    }

    // The group menu selects its group first; both entries are always offered.
    addKey(4, 0, QStringLiteral("Käse"), QStringLiteral("6001"));
    QStringList enabled;
    closePopupWhenOpen(&enabled);
    kasse->cmdGruppe_MouseDown(4, 2, 0, 0, 0);
    EXPECT_EQ(enabled, (QStringList{"Guppenbeschreibung ändern", "Gruppe löschen"}));
    // The row of group 4 was added after the window opened, so this caption shows that the right
    // press switched to the group and read its keys.
    EXPECT_EQ(key(kasse, 0)->caption(), QStringLiteral("Käse"));
}

TEST_F(SWTastenTest, ChangesNeedTheRightOrAGrant)
{
    gRechte[Rechte::SWTasten] = false;
    // The right hangs on the user group: -1 grants it to "Chef", and the member added next belongs
    // to that group and signs in with PIN 2222.
    gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung, SWTasten) VALUES ('Chef', -1);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, LoginName, UserGruppe, PIN, IsGesperrt) "
                                        "VALUES (8, 'Chef', 'chef', 'Chef', '2222', 0);"));
    KasseDouble *kasse = openKasse();
    kasse->cmdArtikel_Click(0);

    // Refused: no dialog of the action opens, nothing is stored.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // Had the action opened its own dialog without asking for the right, this name check would
        // fail.
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmRechteTemp"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->AddSWPLU();
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("SWTasten"));
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Schnellwahltasten bearbeiten..."));

    // Granted by another member: the action goes on.
    vyxtest::whenModalOpens([](QWidget *grant) {
        auto *users = vyxtest::control<platform::ui::DataGrid>(grant, QStringLiteral("sevUsers"));
        users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("chef")));
        vyxtest::control<platform::ui::CaptionEdit>(grant, QStringLiteral("sevPIN"))->setText(QStringLiteral("2222"));
        // Set up before the grant is confirmed, because AddSWPLU opens its own dialog as soon as
        // the grant dialog has closed with OK.
        vyxtest::whenModalOpens([](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->setText(QStringLiteral("Set"));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevPLU"))->setText(QStringLiteral("77"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        vyxtest::click(grant, QStringLiteral("cmdOK"));
    });
    kasse->AddSWPLU();
    // A fatal check, since first() on an empty list is not allowed.
    ASSERT_EQ(keys().size(), 1);
    EXPECT_TRUE(keys().first().startsWith(QStringLiteral("0|0|Set|77|")));
}

} // namespace
