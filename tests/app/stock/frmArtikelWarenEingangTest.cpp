// The goods-receipt window: opening, adding lines by lookup, the grid's edits and deletes,
// closing, the information panel's picture and the serial numbers of a line.
#include "WarenEingangFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Panel.h>
#include <Recordset.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::ui::vbNo;
using platform::ui::vbYes;
using stocktest::WarenEingangTest;

// The text of a question, not of a plain notice: No gives the search up, Yes opens the dialog for
// a new article.
const QString NotFound = QStringLiteral("Der von Ihnen gesuchte Artikel konnte nicht gefunden werden.");

TEST_F(WarenEingangTest, TheListHoldsTheUnbookedLinesOfEveryStation)
{
    addLine(Saft, 2, QStringLiteral("KASSE9"));
    addLine(Brot, 1, QStringLiteral("BUERO"));
    // Books the middle line, so the two that remain come from different stations and neither
    // neighbour may be lost. Booked is stored as -1 and unbooked as 0.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikelWarenEingang SET IsVerbucht=-1 WHERE EAN=?;"), {Brot});
    addLine(Milch, 3, QStringLiteral("LAGER"));
    openWindow();
    ASSERT_EQ(grid("sevArtikel")->rowCount(), 2);
    EXPECT_EQ(grid("sevArtikel")->CellText(1, QStringLiteral("EAN")), Saft);
    EXPECT_EQ(grid("sevArtikel")->CellText(2, QStringLiteral("EAN")), Milch);
    // The columns stay in the grid and can be reached by name, they are only invisible. Code may
    // go on reading a line's EingangID from there.
    for (const char *hidden : {"EingangID", "Maschine", "IsVerbucht", "BuchungsDatum"})
        EXPECT_FALSE(grid("sevArtikel")->Column(QString::fromLatin1(hidden))->visible()) << hidden;
    EXPECT_EQ(grid("sevArtikel")->Column(QStringLiteral("Menge"))->caption(), QStringLiteral("Anz."));
    EXPECT_TRUE(button("cmdOK")->isEnabled());
    EXPECT_TRUE(window->findChild<platform::ui::CommandBar *>(QStringLiteral("mainToolBar"))
                    ->Tools(QStringLiteral("FileDelete"))
                    ->enabled());
}

TEST_F(WarenEingangTest, AnEmptyListSwitchesTheListToolsOff)
{
    openWindow();
    auto *bar = window->findChild<platform::ui::CommandBar *>(QStringLiteral("mainToolBar"));
    // Changing a quantity and deleting need a line. The article search does not, and must stay
    // available or an empty list could not be filled that way.
    for (const char *tool : {"FileMenge", "FileDelete"})
        EXPECT_FALSE(bar->Tools(QString::fromLatin1(tool))->enabled()) << tool;
    EXPECT_TRUE(bar->Tools(QStringLiteral("FileSearch"))->enabled());
    for (const char *name : {"cmdOK", "cmdAddSN", "cmdAdd"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    // The entry fields are off as well: there is no line to give a serial number to, and no
    // article has been looked up whose quantity could be typed.
    EXPECT_FALSE(field("sevSerienNummer")->isEnabled());
    EXPECT_FALSE(field("sevAnzahl")->isEnabled());
}

TEST_F(WarenEingangTest, TheNavigationAndTheArticleWindowOpenTheWindow)
{
    frmMDIMain main;
    // Two keys lead to the same window, one for each way in. Both have to be registered with the
    // dispatcher.
    for (const char *key : {"WARENEINGANG", "frmArtikelWarenEingang"}) {
        ASSERT_TRUE(ModuleDispatch::IsRegistered(QString::fromLatin1(key))) << key;
        bool opened = false;
        // Open returns only after the modal window has closed, so the handler is set first and the
        // variable it captures by reference is final when it is checked.
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            opened = dialog->objectName() == QLatin1String("frmArtikelWarenEingang");
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wareneingang"));
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        ASSERT_TRUE(ModuleDispatch::Open(QString::fromLatin1(key), main));
        EXPECT_TRUE(opened) << key;
    }
}

// A code finds its article by EAN, PLU or (from 8 characters) scan code; the line always
// carries the article's EAN, its packing unit and stock.
TEST_F(WarenEingangTest, ACodeAddsItsArticleWithTheQuantity)
{
    // "SCAN1234" has eight characters and finds Saft, "SCAN123" has seven and finds nothing. The
    // short code "17" works because it is the PLU, for which that minimum length does not apply.
    const struct
    {
        const char *code;
        bool found;
    } cases[] = {{"4000000000017", true}, {"17", true}, {"SCAN1234", true}, {"SCAN123", false}};
    openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Starts each code with an empty table, so the line read back below is the one this round
        // added and RecordCount must be 1.
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelWarenEingang;"));
        if (!c.found)
            dialogs->expectMessage(QStringLiteral("Systemmeldung..."), NotFound, vbNo);
        field("sevEAN")->setText(QString::fromLatin1(c.code));
        window->SearchArtikel();
        EXPECT_EQ(field("sevAnzahl")->isEnabled(), c.found);
        // A failed lookup clears the code, ready for the next scan. The remaining checks need an
        // article, so the round ends here.
        if (!c.found) {
            EXPECT_EQ(field("sevEAN")->text(), QString());
            continue;
        }
        EXPECT_EQ(field("sevEAN")->text(), QString::fromLatin1(c.code)) << "the typed code stays";
        EXPECT_EQ(field("sevBezeichnung")->text(), QStringLiteral("Saft"));
        EXPECT_EQ(field("sevEinheit")->text(), QStringLiteral("Karton"));
        EXPECT_EQ(field("sevVEMenge")->text(), QStringLiteral("6 Flasche"));
        EXPECT_EQ(field("sevIstBestand")->unitText(), QStringLiteral("Karton"));
        // The quantity is entered after the search, since the field is enabled only once an
        // article has been found. The value 2.5 shows that fractions are kept.
        field("sevAnzahl")->setValue(2.5);
        window->cmdAdd_Click();
        const auto line = gConnection->Execute(QStringLiteral("SELECT * FROM tbArtikelWarenEingang;"));
        ASSERT_EQ(line->RecordCount(), 1);
        // The line gets the EAN of the article whatever was typed: "17" and "SCAN1234" both store
        // 4000000000017.
        EXPECT_EQ(line->Fields("EAN").Value().toString(), Saft);
        EXPECT_EQ(line->Fields("Bezeichnung").Value().toString(), QStringLiteral("Saft"));
        EXPECT_EQ(line->Fields("Menge").Value().toDouble(), 2.5);
        EXPECT_EQ(line->Fields("Einheit").Value().toString(), QStringLiteral("Karton"));
        // The stock at the time of the entry is copied into the line. Adding does not change the
        // article's stock, that happens when the goods receipt is booked.
        EXPECT_EQ(line->Fields("IstBestand").Value().toDouble(), 10.0);
        EXPECT_EQ(line->Fields("Maschine").Value().toString(), gSystem->ComputerName());
        EXPECT_EQ(line->Fields("EingangDatum").Value().toDate(), QDate::currentDate());
        EXPECT_FALSE(line->Fields("IsVerbucht").Value().toBool());
        EXPECT_TRUE(line->Fields("BuchungsDatum").Value().isNull());
        // Ready for the next scan, the new line current.
        EXPECT_EQ(field("sevEAN")->text(), QString());
        // The entry ends with the add, so a second click cannot add the same article again without
        // a new lookup.
        EXPECT_FALSE(button("cmdAdd")->isEnabled());
        EXPECT_EQ(grid("sevArtikel")->row(), grid("sevArtikel")->rowCount());
        EXPECT_TRUE(button("cmdOK")->isEnabled());
        EXPECT_TRUE(button("cmdAddSN")->isEnabled());
    }
}

TEST_F(WarenEingangTest, QuantityZeroIsRefusedAndTheArticleStaysShown)
{
    openWindow();
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen eine gültige Artikelmenge eingeben."),
                           platform::ui::vbOK);
    // The lookup succeeds and only the add is refused. The entry stays open with its article, so
    // the quantity can be corrected without another scan.
    scan(Saft, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang;")), 0);
    EXPECT_TRUE(button("cmdAdd")->isEnabled());
    EXPECT_EQ(field("sevBezeichnung")->text(), QStringLiteral("Saft"));
}

TEST_F(WarenEingangTest, SeveralHitsAreChosenInTheChoiceDialog)
{
    // Saft already has the PLU 17. Giving it to Brot too makes the code ambiguous, which is what
    // brings up the choice.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET PLU='17' WHERE EAN=?;"), {Brot});
    openWindow();
    // The cancel comes first on purpose: the second round leaves a chosen article behind, and the
    // add after the loop uses it.
    for (const bool pick : {false, true}) {
        SCOPED_TRACE(pick);
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmKasseSelectArtikel"));
            vyxtest::click(dialog, pick ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"));
        });
        field("sevEAN")->setText(QStringLiteral("17"));
        window->SearchArtikel();
        EXPECT_EQ(button("cmdAdd")->isEnabled(), pick);
        // The choice lists by name: "Brot" comes first.
        EXPECT_EQ(field("sevEAN")->text(), pick ? Brot : QString());
        EXPECT_EQ(field("sevBezeichnung")->text(), pick ? QStringLiteral("Brot") : QString());
    }
    // The field code now holds the EAN of Brot in place of the typed "17", and the add must store
    // the article that was chosen.
    field("sevAnzahl")->setValue(1.0);
    window->cmdAdd_Click();
    EXPECT_EQ(value(QStringLiteral("SELECT EAN FROM tbArtikelWarenEingang;")).toString(), Brot);
}

TEST_F(WarenEingangTest, AMissingArticleIsCreatedOnRequest)
{
    openWindow();
    // No: nothing is created.
    dialogs->expectMessage(NotFound, vbNo);
    field("sevEAN")->setText(QStringLiteral("4000000000048"));
    window->SearchArtikel();
    EXPECT_EQ(field("sevEAN")->text(), QString());

    // Yes: the article dialog gets the code; after its save the lookup finds the article.
    dialogs->expectMessage(NotFound, vbYes);
    // Runs while SearchArtikel is still waiting for the article dialog. The typed code is already
    // in its EAN field. The handler fills in a name and a goods group and saves, after which the
    // same search call looks the code up again.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmArtikelDetail"));
        auto *ean = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevEAN"));
        EXPECT_EQ(ean->text(), QStringLiteral("4000000000048"));
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->setText(QStringLiteral("Neu"));
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevWarenGruppe"))->setText(QStringLiteral("Obst"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    field("sevEAN")->setText(QStringLiteral("4000000000048"));
    window->SearchArtikel();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN='4000000000048';")), 1);
    // The panel shows the new article and the add is enabled without a second scan.
    EXPECT_EQ(field("sevBezeichnung")->text(), QStringLiteral("Neu"));
    EXPECT_TRUE(button("cmdAdd")->isEnabled());
}

// "Hinzufügen" adds the article that was looked up, never the one a clicked row shows.
TEST_F(WarenEingangTest, ARowChangeToAnotherArticleEndsTheEntry)
{
    addLine(Brot, 1);
    openWindow();
    field("sevEAN")->setText(Saft);
    window->SearchArtikel();
    ASSERT_TRUE(button("cmdAdd")->isEnabled());
    // Selecting the Brot row shows Brot in the panel, so the open entry for Saft must end. If it
    // stayed open, a click on "Hinzufügen" would add an article other than the one on display.
    grid("sevArtikel")->setRow(1);
    EXPECT_EQ(field("sevBezeichnung")->text(), QStringLiteral("Brot"));
    EXPECT_FALSE(button("cmdAdd")->isEnabled());
    EXPECT_FALSE(field("sevAnzahl")->isEnabled());
    // Calls the handler directly, past the disabled button. It has to refuse by itself when no
    // entry is open, and the count stays at 1.
    window->cmdAdd_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang;")), 1);

    // A line whose article is gone empties the panel.
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN=?;"), {Brot});
    // Row 1 is already current, and setting it again must still reload the panel. The line itself
    // remains in the list although its article is gone.
    grid("sevArtikel")->setRow(1);
    EXPECT_EQ(field("sevBezeichnung")->text(), QString());
}

TEST_F(WarenEingangTest, TheQuantityCellTakesNumbersOnlyAndOnlyOnUnbookedLines)
{
    const qint64 id = addLine(Saft, 1);
    openWindow();
    platform::ui::DataGrid *sevArtikel = grid("sevArtikel");
    // The column is looked up by name, so the test does not depend on the order of the columns.
    const int menge = sevArtikel->IndexOf(QStringLiteral("Menge"));
    bool cancel = false;
    QString text;
    window->sevArtikel_BeforeEdit(1, sevArtikel->IndexOf(QStringLiteral("EAN")), text, cancel);
    EXPECT_TRUE(cancel) << "only the quantity can be edited";
    // cancel is still true from the call before. The handler therefore has to set it in both cases
    // and not only when it refuses an edit.
    window->sevArtikel_BeforeEdit(1, menge, text, cancel);
    EXPECT_FALSE(cancel);

    dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen eine gültige Warenmenge eingeben."),
                           platform::ui::vbOK);
    text = QStringLiteral("abc");
    // Text that is no number is emptied by the handler through the reference, and the stored
    // quantity stays at 1.
    window->sevArtikel_BeforeUpdate(1, menge, text, cancel);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(value(QStringLiteral("SELECT Menge FROM tbArtikelWarenEingang;")).toDouble(), 1.0);

    // The decimal comma is the form a user types. 2.5 must be both in the table and in the grid,
    // since the handler writes the value itself.
    text = QStringLiteral("2,5");
    window->sevArtikel_BeforeUpdate(1, menge, text, cancel);
    EXPECT_EQ(value(QStringLiteral("SELECT Menge FROM tbArtikelWarenEingang;")).toDouble(), 2.5);
    EXPECT_EQ(sevArtikel->CellValue(1, QStringLiteral("Menge")).toDouble(), 2.5);

    // Another station booked the line meanwhile: it stays as booked, and the list is read again.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikelWarenEingang SET IsVerbucht=-1 WHERE EingangID=?;"), {id});
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Diese Position wurde inzwischen verbucht."),
                           platform::ui::vbOK);
    // The grid still shows the line as unbooked, so the check has to be made in the database when
    // the value is written. The 7 is dropped, and the booked line disappears with the reload.
    text = QStringLiteral("7");
    window->sevArtikel_BeforeUpdate(1, menge, text, cancel);
    EXPECT_EQ(value(QStringLiteral("SELECT Menge FROM tbArtikelWarenEingang;")).toDouble(), 2.5);
    EXPECT_EQ(sevArtikel->rowCount(), 0);
}

TEST_F(WarenEingangTest, DeletingLinesAsksAndTakesOnlyUnbookedOnes)
{
    const QString question = QStringLiteral("Möchten Sie die ausgewählten Positionen wirklich löschen?");
    const qint64 first = addLine(Saft, 1);
    addLine(Brot, 1);
    const qint64 third = addLine(Milch, 1);
    // A serial number on the line that is deleted first, to show below that deleting a line does
    // not remove it.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingangSerienNummern (EingangID, EAN, SerienNummer) "
                                        "VALUES (?, ?, 'SN1');"),
                         {first, Saft});
    openWindow();
    auto *bar = window->findChild<platform::ui::CommandBar *>(QStringLiteral("mainToolBar"));
    platform::ui::DataGrid *sevArtikel = grid("sevArtikel");

    dialogs->expectMessage(QStringLiteral("Löschen"), question, vbNo);
    // The row is selected once. After the No it is still selected, so the second click on the tool
    // deletes that same line, taking the list from three to two.
    sevArtikel->setRow(1);
    bar->ClickTool(QStringLiteral("FileDelete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang;")), 3);

    dialogs->expectMessage(QStringLiteral("Löschen"), question, vbYes);
    bar->ClickTool(QStringLiteral("FileDelete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang;")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingangSerienNummern;")), 1)
        << "a deleted line's serial numbers stay";
    ASSERT_EQ(sevArtikel->rowCount(), 2);

    // One of the selected lines was booked at another station: none is deleted.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikelWarenEingang SET IsVerbucht=-1 WHERE EingangID=?;"), {third});
    // Selects Brot and Milch, though Milch has just been booked elsewhere. The deletion is all or
    // nothing: both rows stay in the table, and the grid shows only Brot after it is read again.
    bar->ClickTool(QStringLiteral("FileSelectAll"));
    dialogs->expectMessage(QStringLiteral("Löschen"), question, vbYes);
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Diese Position wurde inzwischen verbucht."),
                           platform::ui::vbOK);
    bar->ClickTool(QStringLiteral("FileDelete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang;")), 2);
    EXPECT_EQ(sevArtikel->rowCount(), 1) << "the list is read again";

    // Deleting the last line switches the booking off.
    bar->ClickTool(QStringLiteral("FileSelectAll"));
    dialogs->expectMessage(QStringLiteral("Löschen"), question, vbYes);
    bar->ClickTool(QStringLiteral("FileDelete"));
    EXPECT_EQ(sevArtikel->rowCount(), 0);
    // With the list empty the window is back in the state of an empty start, so there is nothing
    // left to book or to delete.
    EXPECT_FALSE(button("cmdOK")->isEnabled());
    EXPECT_FALSE(bar->Tools(QStringLiteral("FileDelete"))->enabled());
}

TEST_F(WarenEingangTest, ClosingAsksToBookOnlyWhenLinesWait)
{
    const QString question = QStringLiteral("Ihr Wareneingang wurde noch nicht verbucht.");
    openWindow();
    // Nothing is waiting, so the window closes without a question. None is queued here.
    window->cmdCancel_Click();
    EXPECT_EQ(window->result(), QDialog::Rejected);

    addLine(Saft, 1);
    // The window is opened anew because the line was inserted directly into the table and an open
    // list would not show it.
    openWindow();
    dialogs->expectMessage(QStringLiteral("Wareneingang verbuchen..."), question, vbNo);
    // The test closes the window in three ways: by the button, by reject and by close. The last
    // two must ask the same question. No leaves the line unbooked for the next time.
    window->reject();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE IsVerbucht=0;")), 1);

    openWindow();
    // Yes does not book at once. It starts the normal booking, which asks for its own
    // confirmation, offers the print and reports the number of lines.
    dialogs->expectMessage(QStringLiteral("Wareneingang verbuchen..."), question, vbYes);
    dialogs->expectMessage(QStringLiteral("Möchten Sie den aktuellen Wareneingang wirklich verbuchen?"), vbYes);
    dialogs->expectMessage(QStringLiteral("als Druckauftrag"), vbNo);
    dialogs->expectMessage(QStringLiteral("Der Wareneingang wurde verbucht: 1 Position."), platform::ui::vbOK);
    window->close();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingang WHERE IsVerbucht=0;")), 0);
    // Saft starts with a stock of 10, and the received quantity of 1 makes it 11.
    EXPECT_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {Saft}).toDouble(), 11.0);
}

// The picture panel: a bare name of a readable picture in the picture folder shows; anything
// else shows its caption, and the lookup goes on to the quantity.
TEST_F(WarenEingangTest, APictureNeverStopsTheLookup)
{
    // The folder path ends with a slash, since file names are appended to it directly.
    gPictureArtikelPath = env.path(QStringLiteral("Bilder/"));
    QDir().mkpath(gPictureArtikelPath);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(gPictureArtikelPath + QStringLiteral("saft.png")));
    // A file with the right name and ending that holds no picture, so checking only that the file
    // exists would not be enough.
    env.writeFile(QStringLiteral("Bilder/kaputt.png"), "kein Bild");
    env.writeFile(QStringLiteral("x.png"), QByteArray());
    // Puts a readable picture one level above the picture folder. "../x.png" is thus refused for
    // its path and not because the file is missing or broken.
    ASSERT_TRUE(image.save(env.path(QStringLiteral("x.png"))));
    // An empty name and a name that cannot be shown have different captions. "  saft.png " is
    // found because the blanks around it are removed.
    const struct
    {
        const char *fileName;
        const char *caption;
        bool picture;
    } cases[] = {
        {"", "Kein Artikelbild vorhanden.", false},
        {"  saft.png ", "", true},
        {"fehlt.png", "Artikelbild kann nicht angezeigt werden.", false},
        {"kaputt.png", "Artikelbild kann nicht angezeigt werden.", false},
        {"../x.png", "Artikelbild kann nicht angezeigt werden.", false},
    };
    openWindow();
    auto *panel = window->findChild<platform::ui::Panel *>(QStringLiteral("sspPicture"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName);
        // The name is changed before the search, because the lookup reads the article from the
        // database again in every round.
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET FileName=? WHERE EAN=?;"),
                             {QString::fromLatin1(c.fileName), Saft});
        field("sevEAN")->setText(Saft);
        window->SearchArtikel();
        EXPECT_EQ(panel->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(panel->hasPicture(), c.picture);
        // Holds in all five cases: whatever happens to the picture, the article can still be
        // added.
        EXPECT_TRUE(button("cmdAdd")->isEnabled());
    }
}

TEST_F(WarenEingangTest, AutosizePictureFollowsTheCompanySetting)
{
    // Only "1" switches the fit on, with or without blanks around it. Other text counts as off,
    // and so does a setting that is not given, which nullptr stands for.
    const struct
    {
        const char *value;
        int fit;
    } cases[] = {{"1", 1}, {" 1 ", 1}, {"0", 0}, {"ja", 0}, {nullptr, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        // Written before the window is opened. Each case opens a new one, so the value is checked
        // as it takes effect at opening.
        gSystem->WriteProfileString(QStringLiteral("ARTIKEL"), QStringLiteral("AutosizePicture"),
                                    c.value ? std::optional<QString>(QString::fromLatin1(c.value)) : std::nullopt,
                                    gFirmenPath + QStringLiteral("Config.ini"));
        openWindow();
        EXPECT_EQ(window->findChild<platform::ui::Panel *>(QStringLiteral("sspPicture"))->pictureFit(), c.fit);
    }
}

// Serial numbers of a line: blanks around are removed; a number is refused when it is empty,
// when an unbooked line of the article holds it, or when the article has it, sold or not.
TEST_F(WarenEingangTest, SerialNumbersAreCheckedBeforeTheyAreCaptured)
{
    const qint64 line = addLine(Saft, 2);
    // A second unbooked line of the same article. Its number must be refused on the first line
    // too, so the check has to cover all unbooked lines of the article and not only the current
    // one.
    const qint64 other = addLine(Saft, 1);
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingangSerienNummern (EingangID, EAN, SerienNummer) "
                                        "VALUES (?, ?, 'AUF-ANDERER');"),
                         {other, Saft});
    // VERKAUFT has a sale date and LAGER has none, and both belong to Saft. FREMD belongs to Brot,
    // so the same number may be captured for Saft: numbers are unique within an article only.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, "
                                        "BelegNr) VALUES (?, 'VERKAUFT', '2026-01-02', '2026-02-03', 'BN', 4), "
                                        "(?, 'LAGER', '2026-01-02', NULL, '', 0), (?, 'FREMD', '2026-01-02', NULL, '', 0);"),
                         {Saft, Saft, Brot});
    // The order matters: "SN-1" is refused in the third case only because the second has captured
    // it, stored without its blanks.
    const struct
    {
        const char *typed;
        const char *message; // nullptr: captured
    } cases[] = {
        {"   ", "Sie müssen eine gültige Seriennummer eingeben."},
        {"  SN-1 ", nullptr},
        {"SN-1", "Diese Seriennummer wurde bereits erfasst."},
        {"VERKAUFT", "Diese Seriennummer wurde bereits erfasst."},
        {"LAGER", "Diese Seriennummer wurde bereits erfasst."},
        {"AUF-ANDERER", "Diese Seriennummer wurde bereits erfasst."},
        {"FREMD", nullptr},
    };
    openWindow();
    // Serial numbers go to the current line, so the first one is selected before any are typed.
    grid("sevArtikel")->setRow(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // A message is queued for the refused numbers only. The accepted ones are expected to be
        // captured without a word.
        if (c.message)
            dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        field("sevSerienNummer")->setText(QString::fromLatin1(c.typed));
        window->cmdAddSN_Click();
    }
    // Reads the numbers in the order they were captured. Of the seven attempts two remain, both
    // stored with the EAN of Saft, even FREMD.
    const auto rows = gConnection->Execute(
        QStringLiteral("SELECT SerienNummer, EAN FROM tbArtikelWarenEingangSerienNummern WHERE EingangID=? ORDER BY ID;"),
        {line});
    QStringList captured;
    for (; !rows->Eof(); rows->MoveNext()) {
        captured << rows->Fields(0).Value().toString();
        EXPECT_EQ(rows->Fields(1).Value().toString(), Saft);
    }
    EXPECT_EQ(captured, (QStringList{"SN-1", "FREMD"}));
    EXPECT_EQ(grid("sevSN")->rowCount(), 2);
    EXPECT_TRUE(button("cmdDeleteSN")->isEnabled());

    // Deleting takes the selected numbers without a question; the other line shows its own.
    grid("sevSN")->SelectAll();
    // Deletes the two captured numbers of the first line. With none left, the button for deleting
    // is switched off again.
    window->cmdDeleteSN_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelWarenEingangSerienNummern WHERE EingangID=?;"), {line}), 0);
    EXPECT_FALSE(button("cmdDeleteSN")->isEnabled());
    // Changing the line reloads the serial numbers. The second line still has its own, so the
    // deletion before it touched only the line that was current.
    grid("sevArtikel")->setRow(2);
    EXPECT_EQ(grid("sevSN")->rowCount(), 1);
    EXPECT_EQ(grid("sevSN")->CellText(1, QStringLiteral("SerienNummer")), QStringLiteral("AUF-ANDERER"));
}

} // namespace
