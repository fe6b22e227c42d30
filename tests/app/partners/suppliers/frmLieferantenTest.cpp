// The supplier window: its module lines, record tools and record dialog, the locked key, the
// delete with its reference check, the find, mail and web site, the queue, the catalogue and
// the export.
#include "LieferantenWindowFixture.h"

#include "common/Globals.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <RecordingEngine.h>
#include <Recordset.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace lieferantentest {
namespace {

using FrmLieferantenTest = LieferantenWindowTest;

// The tools that need a current supplier. They are checked as disabled on an empty list and as
// enabled once the first row exists.
const char *const RecordTools[] = {"FileOpen", "FileSaveAs", "FilePrintToContainer", "FileBestellung",
                                   "EditCopy", "EditDeleteLieferant", "ExtraEMail", "ExtraInternet"};

// Finds the edit by its object name and sets its text directly, without simulating key presses.
void setField(QWidget *dialog, const char *name, const QString &text)
{
    vyxtest::control<platform::ui::CaptionEdit>(dialog, QString::fromLatin1(name))->setText(text);
}

TEST_F(FrmLieferantenTest, TheFirstSupplierIntoAnEmptyListEnablesTheRecordTools)
{
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("LIEFERANTEN"), *main));
    frmLieferanten *first = frmLieferanten::Loaded(*main);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Lieferantenverwaltung"));
    // Opening the module a second time must bring back the window already loaded instead of
    // creating another.
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("LIEFERANTEN"), *main));
    EXPECT_EQ(frmLieferanten::Loaded(*main), first);
    platform::ui::CommandBar *bar = first->mainToolBar();
    for (const char *tool : RecordTools)
        EXPECT_FALSE(bar->Tools(QString::fromLatin1(tool))->enabled()) << tool;
    EXPECT_TRUE(bar->Tools(QStringLiteral("FileNew"))->enabled());
    EXPECT_TRUE(bar->Tools(QStringLiteral("EditSearch"))->enabled());
    // The purchase order's line is there.
    EXPECT_TRUE(bar->Tools(QStringLiteral("FileBestellung"))->visible());

    // "Speichern && Neu" saves the first supplier, then the dialog is cancelled.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        setField(dialog, "sevLieferantNr", QStringLiteral("1"));
        setField(dialog, "sevFirma", QStringLiteral("Erster"));
        // cmdNew stores the record and keeps the dialog open for the next one, so the cancel that
        // follows drops only the blank second record. One row must remain.
        vyxtest::click(dialog, QStringLiteral("cmdNew"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    bar->ClickTool(QStringLiteral("FileNew"));
    EXPECT_EQ(first->sevLieferanten()->rowCount(), 1);
    EXPECT_EQ(first->sevLieferanten()->row(), 1);
    for (const char *tool : RecordTools)
        EXPECT_TRUE(bar->Tools(QString::fromLatin1(tool))->enabled()) << tool;

    // Copy, then edit the copy's company, through the list.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // Only the number is changed, as the key has to differ. The company name comes from the
        // copied record, which is why two rows named Erster are expected below.
        setField(dialog, "sevLieferantNr", QStringLiteral("2"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    bar->ClickTool(QStringLiteral("EditCopy"));
    EXPECT_EQ(first->sevLieferanten()->rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbLieferanten WHERE Firma='Erster';")), 2);
}

TEST_F(FrmLieferantenTest, TheArticleDialogsLineAddsASupplierThatTheOpenWindowShows)
{
    lieferant(41, QStringLiteral("Alt"));
    openWindow();
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    // No supplier has number 0, so the recordset opens empty but updatable, ready to take the new
    // row. The dialog receives it through gLieferantDetail, as its caller would pass it.
    rs->Open(QStringLiteral("SELECT * FROM tbLieferanten WHERE LieferantNr=0;"), gConnection, ado::adOpenDynamic,
             ado::adLockOptimistic);
    gLieferantDetail = LieferantDetailRecord{};
    gLieferantDetail.bNew = true;
    gLieferantDetail.RS_Lieferant = rs;
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // A caller that waits for one supplier gets no button for saving and starting another.
        EXPECT_FALSE(vyxtest::control<QWidget>(dialog, QStringLiteral("cmdNew"))->isVisible());
        bool handled = false;
        auto *nr = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevLieferantNr"));
        // The button inside the number field fills in the next free number. With 41 as the only
        // supplier that is 42, which is checked through nLieferantNr after the dialog closes.
        emit nr->ButtonClick(handled);
        setField(dialog, "sevFirma", QStringLiteral("Neu"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("frmLieferantenDetail"), *main));
    // The global shares ownership of the recordset, so it lets go before the recordset is closed
    // and leaves nothing behind for later tests.
    gLieferantDetail.RS_Lieferant.reset();
    rs->Close();
    EXPECT_TRUE(gLieferantDetail.bOK);
    EXPECT_EQ(gLieferantDetail.nLieferantNr, 42);
    // The window was opened before the dialog and is not refreshed by the test, so 42 can appear
    // only if saving told the window about it.
    EXPECT_EQ(column(window->sevLieferanten(), QStringLiteral("LieferantNr")), (QStringList{"41", "42"}));
}

TEST_F(FrmLieferantenTest, TheKeyIsLockedWhateverTheCatalogueSays)
{
    lieferant(1, QStringLiteral("Eins"));
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsLieferanten SET LockEdit=0 WHERE FieldName='LieferantNr';"));
    // Unlocks every column in the settings, before the window opens and sets up its grid. Firma
    // turning out editable shows that the setting is honoured, while the key stays locked in spite
    // of it.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsLieferanten SET LockEdit=0;"));
    openWindow();
    EXPECT_TRUE(window->sevLieferanten()->Column(QStringLiteral("LieferantNr"))->locked());
    EXPECT_FALSE(window->sevLieferanten()->Column(QStringLiteral("Firma"))->locked());
}

// Supplier 2 is held by an article entry and 3 by an open order. Supplier 1 has only a queue row
// and 4 only a sent order, so these two may be deleted.
TEST_F(FrmLieferantenTest, ASupplierStillReferredToIsNamedAndKept)
{
    for (qint32 nr : {1, 2, 3, 4})
        lieferant(nr, QStringLiteral("Firma %1").arg(nr));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (EAN, LieferantNr) VALUES ('4001', 2);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellung (LieferantNr, IsOrdered) VALUES (3, 0);"));
    // An order already sent refers to nothing that a delete must keep.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellung (LieferantNr, IsOrdered) VALUES (4, -1);"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferantenPrintContainer (Maschine, Anzahl, LieferantNr) "
                                        "VALUES ('ANDERE', 1, 1);"));
    openWindow();

    selectRows({1, 2, 3, 4});
    // Each supplier that is still in use is named in a message of its own, in list order, and the
    // question about the others comes last.
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("Firma 2 (Lieferant-Nr. 2)"), platform::ui::vbOK)
        .expectMessage(QStringLiteral("Löschen..."), QStringLiteral("Firma 3 (Lieferant-Nr. 3)"), platform::ui::vbOK)
        .expectMessage(QStringLiteral("Löschen..."), QStringLiteral("ausgewählten Lieferanten wirklich löschen"),
                       platform::ui::vbNo);
    clickMain("EditDeleteLieferant");
    // Answering No keeps all four, including the two that could have been deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbLieferanten;")), 4);
    // The first two messages also state how many records hold the supplier and of what kind.
    EXPECT_TRUE(dialogs.requests().at(0).text.contains(QStringLiteral("1 Artikel-Lieferantendaten")));
    EXPECT_TRUE(dialogs.requests().at(1).text.contains(QStringLiteral("1 offene Bestellung(en)")));

    selectRows({1, 2, 3, 4});
    dialogs.expectMessage(QStringLiteral("Firma 2"), platform::ui::vbOK)
        .expectMessage(QStringLiteral("Firma 3"), platform::ui::vbOK)
        .expectMessage(QStringLiteral("Löschen..."), QStringLiteral("ausgewählten Lieferanten wirklich löschen"),
                       platform::ui::vbYes);
    clickMain("EditDeleteLieferant");
    // On Yes the selection is deleted in part: 1 and 4 go, while 2 and 3 stay and do not stop the
    // others from being removed.
    EXPECT_EQ(column(window->sevLieferanten(), QStringLiteral("LieferantNr")), (QStringList{"2", "3"}));
    // Queue rows are copies and stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbLieferantenPrintContainer;")), 1);

    // Only referenced suppliers selected: no question at all.
    selectRows({2});
    // One message is scripted and no question, because nothing deletable is left once supplier 2
    // has been taken out.
    dialogs.expectMessage(QStringLiteral("Firma 2"), platform::ui::vbOK);
    clickMain("EditDeleteLieferant");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbLieferanten;")), 2);
}

// A result has to be the word LIEFERANT, one bar and a number. Text in place of the number, a
// third part or a closed search must leave the current row alone.
TEST_F(FrmLieferantenTest, TheFindMovesOnlyOnAWellFormedResult)
{
    for (qint32 nr : {1, 2, 3})
        lieferant(nr, QStringLiteral("Firma %1").arg(nr));
    openWindow();
    const struct
    {
        std::optional<QString> result;
        int row;
    } cases[] = {
        {QStringLiteral("LIEFERANT|3"), 3},
        {QStringLiteral("LIEFERANT|x"), 1},
        {QStringLiteral("LIEFERANT|2|1"), 1},
        {std::nullopt, 1},
    };
    for (const auto &c : cases) {
        // Each case starts on row 1, so an expected row of 1 means that the find did not move.
        window->sevLieferanten()->setRow(1);
        window->sucheResult = c.result;
        clickMain("EditSearch");
        EXPECT_EQ(window->sevLieferanten()->row(), c.row) << c.result.value_or(QStringLiteral("<closed>")).toStdString();
    }
}

// "Bestellungen" opens the purchase order of the current supplier.
TEST_F(FrmLieferantenTest, TheOrderToolOpensTheCurrentSuppliersPurchaseOrder)
{
    for (qint32 nr : {1, 2})
        lieferant(nr, QStringLiteral("Firma %1").arg(nr));
    openWindow();
    // Moves off the first row, so that a tool which simply took the first supplier would fail the
    // test.
    gotoLieferant(2);
    QString firma;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmArtikelBestellung"));
        // The name is read while the dialog is open and compared after it has closed; the local
        // variable outlives the callback because the click returns only then.
        firma = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevFirma"))->text();
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    clickMain("FileBestellung");
    EXPECT_EQ(firma, QStringLiteral("Firma 2"));
}

TEST_F(FrmLieferantenTest, MailAndWebSiteOpenOnlyWhatTheyShould)
{
    const struct
    {
        const char *email;
        const char *internet;
        const char *opened; // "": refused
    } cases[] = {
        {"", "www.lieferant.de", "http://www.lieferant.de"},
        {"", "file:///usr/bin/xterm", ""},
        {" a@b.de ", "", "mailto:a@b.de"},
        {"a@b.de?attach=/etc/passwd", "", "mailto:a@b.de%3Fattach=/etc/passwd"},
    };
    qint32 nr = 1;
    for (const auto &c : cases)
        lieferant(nr++, QStringLiteral("L"), QString::fromLatin1(c.email), QString::fromLatin1(c.internet));
    lieferant(99, QStringLiteral("Leer"), QStringLiteral("   "), QStringLiteral(" "));
    openWindow();
    // Suppliers were numbered from 1 in the order of the cases, so counting again from 1 pairs
    // each case with its row.
    nr = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(nr);
        gotoLieferant(nr++);
        const bool mail = *c.email != 0;
        const std::size_t before = system.opened().size();
        if (!*c.opened)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Die Internet Adresse '%1' kann nicht geöffnet werden.")
                                      .arg(QString::fromLatin1(c.internet)),
                                  platform::ui::vbOK);
        clickMain(mail ? "ExtraEMail" : "ExtraInternet");
        if (!*c.opened) {
            // A refusal must not reach the system at all; the message alone is not enough.
            EXPECT_EQ(system.opened().size(), before);
            continue;
        }
        ASSERT_EQ(system.opened().size(), before + 1);
        const QUrl url = system.opened().back();
        if (mail) {
            // For mail, the decoded path has to equal the trimmed address and the query has to be
            // empty, so nothing typed into the field can add mail headers.
            EXPECT_EQ(url.path(QUrl::FullyDecoded), QString::fromLatin1(c.email).trimmed());
            EXPECT_TRUE(url.query().isEmpty());
        } else {
            EXPECT_EQ(url.toString(), QString::fromLatin1(c.opened));
        }
    }
    // Supplier 99 has only blanks in both fields, which counts as no address. The messages are
    // scripted in the order of the two clicks below.
    gotoLieferant(99);
    dialogs.expectMessage(QStringLiteral("Systemmedung..."),
                          QStringLiteral("Es ist keine e-Mail Adresse für diesen Lieferanten hinterlegt."), platform::ui::vbOK)
        .expectMessage(QStringLiteral("Systemmeldung..."),
                       QStringLiteral("Es ist keine Internet Adresse für diesen Lieferanten hinterlegt."),
                       platform::ui::vbOK);
    const std::size_t before = system.opened().size();
    clickMain("ExtraEMail");
    clickMain("ExtraInternet");
    EXPECT_EQ(system.opened().size(), before);
}

TEST_F(FrmLieferantenTest, QueuedRowsCopyTheirSupplierAndOutliveTheWindow)
{
    for (qint32 nr : {1, 2, 3})
        lieferant(nr, QStringLiteral("Firma %1").arg(nr));
    openWindow();
    // Printing needs at least one queued row, whereas refreshing is possible on an empty queue.
    EXPECT_FALSE(window->mainToolBarDetail()->Tools(QStringLiteral("PrintPrint"))->enabled());
    EXPECT_TRUE(window->mainToolBarDetail()->Tools(QStringLiteral("PrintRefresh"))->enabled());
    // Queueing the same three suppliers twice must give six rows with a count of 1 each; repeats
    // are neither merged nor added to the count.
    for (int round = 0; round < 2; ++round) {
        selectRows({1, 3, 2});
        clickMain("FilePrintToContainer");
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbLieferantenPrintContainer WHERE Anzahl=1;")), 6);
    // The row queued last becomes the current one.
    EXPECT_EQ(window->sevDetail()->row(), 6);
    EXPECT_TRUE(window->mainToolBarDetail()->Tools(QStringLiteral("PrintPrint"))->enabled());
    // Every copied column equals its supplier's.
    QStringList same;
    for (const char *c : {"LieferantNr", "KundenNr", "Firma", "Zusatz", "AnsprechPartner", "Strasse", "PLZ", "Ort", "Land",
                          "Telefon1", "Telefon2", "Telefon3", "Telefax", "EMail", "Internet", "FreiFeld1", "FreiFeld2",
                          "FreiFeld3", "BankName", "BLZ", "KontoNr", "IBAN", "BIC"})
        same << QStringLiteral("q.%1 IS l.%1").arg(QString::fromLatin1(c));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbLieferantenPrintContainer q JOIN tbLieferanten l "
                                   "ON q.LieferantNr=l.LieferantNr WHERE ")
                    + same.join(QStringLiteral(" AND "))),
              6);

    frmMDIMain::UnloadForm(window);
    // Unloading may leave the window to a deferred delete. Delivering that event here makes sure
    // the old window is gone before a new one opens on the same main window, and the six rows must
    // then come from the table.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openWindow();
    EXPECT_EQ(window->sevDetail()->rowCount(), 6);
}

TEST_F(FrmLieferantenTest, TheCatalogueDeclaresTheFirstQueuedSupplier)
{
    lieferant(1, QStringLiteral("Eins"));
    lieferant(2, QStringLiteral("Zwei"));
    // A NULL in one column shows further down that it is declared with empty contents rather than
    // left out.
    gConnection->Execute(QStringLiteral("UPDATE tbLieferanten SET Zusatz=NULL WHERE LieferantNr=2;"));
    openWindow();
    auto engine = std::make_unique<vyxtest::RecordingEngine>();
    // The reference is taken before the engine moves to the main window, which owns it from then
    // on; the local pointer is empty afterwards.
    vyxtest::RecordingEngine &recording = *engine;
    main->replaceMainLabel(std::move(engine));

    // The empty queue still declares every name, so the designer opens with samples.
    ASSERT_TRUE(window->DefineVarList());
    QStringList declared = recording.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    // The 39 names are 16 of the company, at positions 0 to 15, followed by 23 of the supplier,
    // which start at 16.
    ASSERT_EQ(declared.size(), 39) << declared.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(declared.at(16), QStringLiteral("declareVariable(LieferantNr, 0, 0x08000000)"));

    // Supplier 2 is queued before 1, so the first row of the queue differs from the lowest number
    // and the two cannot be mistaken for each other.
    selectRows({2});
    clickMain("FilePrintToContainer");
    selectRows({1});
    clickMain("FilePrintToContainer");
    // Drops the calls recorded by DefineVarList, so that the count of 39 covers the second
    // definition alone.
    recording.calls.clear();
    ASSERT_TRUE(window->DefineFieldList());
    declared = recording.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    ASSERT_EQ(declared.size(), 39);
    // For a list the company data are still declared as variables, since they hold for the whole
    // printout, and only the supplier columns become fields that change from row to row.
    EXPECT_TRUE(declared.at(0).startsWith(QStringLiteral("declareVariable(Firmendaten.Firmenname1, ")));
    EXPECT_TRUE(declared.at(15).startsWith(QStringLiteral("declareVariable(Firmendaten.UstID, ")));
    const QStringList supplier = declared.mid(16);
    EXPECT_EQ(supplier.first(), QStringLiteral("declareField(LieferantNr, 2, 0x08000000)"));
    EXPECT_EQ(supplier.at(1), QStringLiteral("declareField(KundenNr, K2, 0x10000000)"));
    EXPECT_EQ(supplier.at(3), QStringLiteral("declareField(Zusatz, , 0x10000000)"));
    EXPECT_EQ(supplier.at(15), QStringLiteral("declareField(Freifeld1, F1-2, 0x10000000)"));
    EXPECT_EQ(supplier.at(18), QStringLiteral("declareField(Bankname, Bank 2, 0x10000000)"));
    EXPECT_EQ(supplier.last(), QStringLiteral("declareField(BIC, BIC2, 0x10000000)"));
    // Queueing left the last row current, so row 1 shows that the definition moved to the start of
    // the queue to take its values there.
    EXPECT_EQ(window->sevDetail()->row(), 1);
}

TEST_F(FrmLieferantenTest, TheExportHoldsHiddenAndInternalColumns)
{
    lieferant(1, QStringLiteral("Eins"));
    lieferant(2, QStringLiteral("Zwei"));
    // Marks the BIC column as internal before the window opens; the export must contain it all the
    // same.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsLieferanten SET Intern=-1, Visible=-1 WHERE FieldName='BIC';"));
    openWindow();
    const QString path = gFirmenPath + QStringLiteral("lieferanten.csv");
    dialogs.expectSaveFile(path, 4);
    clickMain("FileSaveAs");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // The pieces cover the internal column, the IBAN of supplier 1 and an account number of 20
    // digits, which must come out in full and not rounded as a number would be.
    for (const char *part : {"BIC1", "BIC2", "DE00121", "Zusatz 2", "12345678901234567890"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(part))) << part;

    // Two of three rows selected: only them on Yes, all on No.
    lieferant(3, QStringLiteral("Drei"));
    // Supplier 3 was inserted behind the window's back and can be selected only after a reload.
    clickMain("ViewRefresh");
    for (const int answer : {platform::ui::vbYes, platform::ui::vbNo}) {
        selectRows({1, 3});
        // A partial selection brings up the question whether only those rows are wanted. Both
        // rounds write to the same path, so the second file has to replace the first.
        dialogs.expectSaveFile(path, 4).expectMessage(QStringLiteral("nur die selektierten"), answer);
        clickMain("FileSaveAs");
        QFile again(path);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        const QString rows = QString::fromUtf8(again.readAll());
        EXPECT_EQ(window->bSaveSelected, answer == platform::ui::vbYes);
        EXPECT_TRUE(rows.contains(QStringLiteral("Drei")));
        // Zwei is the one row not selected, so it tells the answers apart: missing after Yes,
        // present after No. Drei is selected and appears in both files.
        EXPECT_EQ(rows.contains(QStringLiteral("Zwei")), answer == platform::ui::vbNo) << rows.toStdString();
    }
}

} // namespace
} // namespace lieferantentest
