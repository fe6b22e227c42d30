// The article window as a whole: its opening through the navigation's line, view settings,
// tool states, keys, activation and closing.
#include "ArtikelWindowFixture.h"
#include "ModalDriver.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "partners/rights/Rechte.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Connection.h>
#include <DataGrid.h>
#include <KeyCodes.h>
#include <CaptionEdit.h>
#include <Panel.h>
#include <Recordset.h>
#include <TreeView.h>
#include <WholeWidgets.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

using FrameTest = ArtikelWindowTest;

// These tools need an article to work on. One test expects every one of them to be disabled while
// the list is empty and enabled once it has a row, so a tool added here has to follow that rule.
const char *const ArticleTools[] = {"FileOpen", "FileSaveAs", "FilePrintToContainer", "EditCopy", "EditDeleteArtikel",
                                    "EditMoveToWarenGruppe", "EditAddGrafik", "EditDeleteGrafik", "EditEditGrafik",
                                    "AE_IstBestand", "AE_LagerAktiv", "AE_LagerInaktiv", "AE_RabattAktiv",
                                    "AE_RabattInaktiv"};

// Every list window shows its column headers, labels and buttons whole, at the main window's
// size and at the least size the main window can be given.
TEST_F(FrameTest, EveryListWindowShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    // The window is shown before its size is taken, since this size is the one restored after each
    // round.
    main->show();
    const QSize initial = main->size();
    // The forms already loaded are noted first. After each opening, the one form not in this list
    // is the new window, which works only because each window found is added to the list in turn.
    QList<QWidget *> seen = main->LoadedForms();
    for (const char *key : {"ARTIKEL", "KUNDEN", "LIEFERANTEN", "PERSONAL", "PREISAKTION", "BERICHTE",
                            "KASSEN_ABSCHLUESSE", "KASSEN_JOURNAL", "GoBD_Buchung", "GoBD_Protokoll", "AUFTRAG",
                            "DATEVEXPORT"}) {
        SCOPED_TRACE(key);
        // The windows stay open from round to round, so later ones are opened with the earlier
        // ones still loaded.
        ASSERT_TRUE(ModuleDispatch::Open(QString::fromLatin1(key), *main));
        QWidget *form = nullptr;
        for (QWidget *loaded : main->LoadedForms()) {
            if (!seen.contains(loaded))
                form = loaded;
        }
        // A key that opens nothing new, or only brings an earlier window forward, stops the test
        // here instead of measuring the wrong form.
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->isVisible());
        seen.append(form);
        for (const bool least : {false, true}) {
            // A size of 1 by 1 cannot be reached. The main window stops at its minimum, which
            // gives the least size without the test having to know it.
            main->resize(least ? QSize(1, 1) : initial);
            // The resize reaches the child windows through events, so these have to run before the
            // texts are measured.
            QCoreApplication::processEvents();
            vyxtest::ExpectTextsWhole(form, std::string(key) + (least ? " least " : " ") + std::to_string(form->width())
                                                + "x" + std::to_string(form->height()));
        }
        // The next window has to open at the normal size, not at the minimum left by this round.
        main->resize(initial);
    }
}

TEST_F(FrameTest, TheNavigationLineLoadsOneWindowAndBringsItToTheFront)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("ARTIKEL"), *main));
    // The second call has to find the window from the first and still report success.
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("ARTIKEL"), *main));
    int windows = 0;
    frmArtikel *loaded = nullptr;
    // The windows are counted by type among all loaded forms, so a second article window would be
    // noticed even if it lay behind the first.
    for (QWidget *form : main->LoadedForms()) {
        if (auto *artikel = qobject_cast<frmArtikel *>(form)) {
            ++windows;
            loaded = artikel;
        }
    }
    EXPECT_EQ(windows, 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->windowTitle(), QStringLiteral("Artikelverwaltung"));
    // The list starts with the group of the only article, not with the node for all groups.
    EXPECT_EQ(loaded->sevArtikel()->caption(), QStringLiteral("Obst"));
    EXPECT_EQ(loaded->sevArtikel()->rowCount(), 1);
}

TEST_F(FrameTest, ViewSettingsChooseThePaneAndThePictureFit)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    // A row gives the two stored settings and what the window makes of them: the picture fit, the
    // pane's tag, the view name written back and the tool that is checked. An empty optional
    // stands for a setting without a value.
    struct Case
    {
        std::optional<QString> autosize;
        std::optional<QString> view;
        bool fit;
        const char *tag;
        const char *stored;
        const char *mainTool;
    };
    // Every value but the suppliers' and the serial numbers' opens the print queue, the stored
    // history included.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, "DruckContainer", "PrintContainer", "ViewPrintContainer"},
        {QStringLiteral("1"), QStringLiteral("Historie"), true, "DruckContainer", "PrintContainer", "ViewPrintContainer"},
        {QStringLiteral("0"), QStringLiteral("SerienNummer"), false, "SerienNummer", "SerienNummer", "ViewSerienNummer"},
        {QStringLiteral("1"), QStringLiteral("Lieferant"), true, "Lieferant", "Lieferant", "ViewLieferant"},
        {QStringLiteral("ja"), QStringLiteral("PrintContainer"), false, "DruckContainer", "PrintContainer",
         "ViewPrintContainer"},
    };
    // The settings are written before the window opens, because it is the opening that is tested
    // here. Each row therefore gets a window of its own.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AutosizePicture"), c.autosize);
        setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView"), c.view);
        openWindow();
        EXPECT_EQ(window->mainToolBar()->Tools(QStringLiteral("ViewPictureResize"))->checked(), c.fit);
        EXPECT_EQ(window->sspPicture()->pictureFit(), c.fit ? 1 : 0);
        // A missing setting is written back as "1". A stored value stays as it is, even "ja",
        // which does not turn the fit on because only "1" does.
        EXPECT_EQ(config(QStringLiteral("ARTIKEL"), QStringLiteral("AutosizePicture")),
                  c.autosize ? *c.autosize : QStringLiteral("1"));
        EXPECT_EQ(window->sevDetail()->tag(), QString::fromLatin1(c.tag));
        // The view is written back under the name of the pane that really opened: a stored
        // "Historie" becomes "PrintContainer".
        EXPECT_EQ(config(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView")), QString::fromLatin1(c.stored));
        // Exactly one view tool and one band.
        int checked = 0;
        // The four tools act as one choice. The states are added up, so both none and two checked
        // tools would fail.
        for (const char *tool : {"FileLieferanten", "FileSerienNummer", "FileHistorie", "FileDruckContainer"})
            checked += window->mainToolBarDetail()->Tools(QString::fromLatin1(tool))->checked();
        EXPECT_EQ(checked, 1);
        EXPECT_TRUE(window->mainToolBar()->Tools(QString::fromLatin1(c.mainTool))->checked());
        // The window is unloaded and its deferred deletion carried out before the next round, so
        // that no old window is left when the next one opens. The pointer must not be used again
        // until openWindow has set it.
        frmMDIMain::UnloadForm(window);
        flushDeletes();
    }
}

TEST_F(FrameTest, ArticleToolsFollowTheGridRowsAndGroupToolsTheTree)
{
    // The suppliers' pane is chosen because the state of its tool for a new supplier is checked as
    // well.
    setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView"), QStringLiteral("Lieferant"));
    openWindow();
    // Without articles the tree has just its root, which can be neither deleted nor renamed.
    EXPECT_EQ(nodes(), QStringList{"Alle Warengruppen"});
    EXPECT_EQ(window->sevArtikel()->rowCount(), 0);
    for (const char *tool : ArticleTools)
        EXPECT_FALSE(window->mainToolBar()->Tools(QString::fromLatin1(tool))->enabled()) << tool;
    EXPECT_FALSE(window->mainToolBar()->Tools(QStringLiteral("EditDeleteWarenGruppe"))->enabled());
    EXPECT_FALSE(window->mainToolBar()->Tools(QStringLiteral("EditRenameWarenGruppe"))->enabled());
    EXPECT_FALSE(window->mainToolBarDetail()->Tools(QStringLiteral("LieferantNew"))->enabled());

    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    // The article was written straight to the table, and the open window learns of it through this
    // refresh.
    window->mainToolBar()->ClickTool(QStringLiteral("ViewRefresh"));
    for (const char *tool : ArticleTools)
        EXPECT_TRUE(window->mainToolBar()->Tools(QString::fromLatin1(tool))->enabled()) << tool;
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("EditDeleteWarenGruppe"))->enabled());
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("EditRenameWarenGruppe"))->enabled());
    // A supplier entry belongs to an article, so this tool follows the article list even though it
    // sits on the detail bar.
    EXPECT_TRUE(window->mainToolBarDetail()->Tools(QStringLiteral("LieferantNew"))->enabled());
    // From here on the checks are about visible tools, whatever their enabled state.
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("FileSaveAs"))->visible());
    // The print queue and its tools are there, also the label job from the mobile device.
    for (const char *tool : {"FilePrintToContainer", "ViewPrintContainer", "ExtraPrintEtikettFromMDE"})
        EXPECT_TRUE(window->mainToolBar()->Tools(QString::fromLatin1(tool))->visible()) << tool;
    for (const char *tool : {"FileDruckContainer", "PrintMenge", "PrintPrint", "PrintDeleteItem", "PrintDelete",
                             "PrintRefresh", "PrintListe"})
        EXPECT_TRUE(window->mainToolBarDetail()->Tools(QString::fromLatin1(tool))->visible()) << tool;
    // The supplier article-file imports are linked in.
    for (const char *tool : {"ExtraBNN", "ExtraBuschData"})
        EXPECT_TRUE(window->mainToolBar()->Tools(QString::fromLatin1(tool))->visible()) << tool;
    // Goods receipt and purchasing are there.
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("FileWarenEingang"))->visible());
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("FileBestellVorschlag"))->visible());
    EXPECT_TRUE(window->mainToolBarDetail()->Tools(QStringLiteral("LieferantOrder"))->visible());
}

TEST_F(FrameTest, AShortcutRunsItsToolAndNoControlGetsTheKey)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    openWindow();
    // This article is stored after the window has read its data. Its group can appear in the tree
    // only if the key really ran the refresh.
    artikel(QStringLiteral("4712"), QStringLiteral("Gemüse"));
    // The function keys have consecutive codes, so four after F1 is F5. The code sits in a
    // variable because the handler takes it by reference and changes it.
    int key = platform::ui::Vk::F1 + 4; // F5
    int shift = 0;
    window->Form_KeyDown(key, shift);
    // Zero means the key is used up and goes to no control.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(nodes(), (QStringList{"Alle Warengruppen", "Gemüse", "Obst"}));
    key = 'A';
    window->Form_KeyDown(key, shift);
    // A key without a tool keeps its value, so that typing into the fields still works.
    EXPECT_EQ(key, int('A'));
}

TEST_F(FrameTest, ActivationRequeriesTheArticlesAndTheShownPane)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView"), QStringLiteral("Lieferant"));
    openWindow();
    ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("Lieferant"));
    // Both rows are added behind the window's back, one for the article list and one for the
    // suppliers' pane, so each requery can be seen separately.
    artikel(QStringLiteral("4712"), QStringLiteral("Obst"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) "
                                        "VALUES (1, '4711', 'B1', 2, 1);"));
    window->Form_Activate();
    EXPECT_EQ(window->sevArtikel()->rowCount(), 2);
    // Article 4711 is the current one, and the pane shows its new supplier entry.
    EXPECT_EQ(window->sevDetail()->rowCount(), 1);
    // The tools are brought up to date too: with a supplier row present there is something to
    // delete.
    EXPECT_TRUE(window->mainToolBarDetail()->Tools(QStringLiteral("LieferantDelete"))->enabled());
}

TEST_F(FrameTest, ClosingClosesTheRecordsetsThatAreOpen)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    openWindow();
    // State 0 is closed. The history has not been opened here, so the unload meets both open and
    // closed recordsets and has to cope with either.
    EXPECT_EQ(window->RS_Historie()->State(), 0);
    // The handler is called directly, without the window being destroyed, so the recordsets can
    // still be asked for their state afterwards.
    window->Form_QueryUnload();
    EXPECT_EQ(window->RS_Artikel()->State(), 0);
    EXPECT_EQ(window->RS_ArtikelLieferant()->State(), 0);
}

} // namespace
} // namespace artikeltest

namespace artikeltest {
namespace {

// The window as the navigation opens it, with its own dialogs driven through their controls.
TEST_F(FrameTest, MoveAndVatChangeRunThroughTheirDialogs)
{
    // Both articles start in the same group with the same tax rate. The move must then tell them
    // apart by selection, while the tax change must reach both.
    artikel(QStringLiteral("1"), QStringLiteral("Obst"), 10, 19);
    artikel(QStringLiteral("2"), QStringLiteral("Obst"), 10, 19);
    // The program's full rate has to agree with the 19 of the articles, as the dialog is given
    // only the new rate.
    gFullSteuerSatz = 19;
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("ARTIKEL"), *main));
    frmArtikel *loaded = nullptr;
    for (QWidget *form : main->LoadedForms())
        if (auto *artikel = qobject_cast<frmArtikel *>(form))
            loaded = artikel;
    ASSERT_NE(loaded, nullptr);
    platform::ui::DataGrid *grid = loaded->sevArtikel();
    // Article 2 is selected and article 1 expressly not, so the test does not depend on what the
    // window selects on opening. The rows are looked up by EAN, which keeps the test free of the
    // sort order.
    grid->setRowSelected(grid->FindRow(QStringLiteral("EAN"), QStringLiteral("2")), true);
    grid->setRowSelected(grid->FindRow(QStringLiteral("EAN"), QStringLiteral("1")), false);

    vyxtest::whenModalOpens([](QWidget *dialog) {
        // The apostrophe is typed on purpose: the group is stored without it, as Südfrucht.
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevWarenGruppe"))->setText(QStringLiteral("Süd'frucht"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    loaded->mainToolBar()->ClickTool(QStringLiteral("EditMoveToWarenGruppe"));
    EXPECT_EQ(value(QStringLiteral("SELECT WarenGruppe FROM tbArtikel WHERE EAN='2';")).toString(), QStringLiteral("Südfrucht"));
    // The article that was not selected stays where it was.
    EXPECT_EQ(value(QStringLiteral("SELECT WarenGruppe FROM tbArtikel WHERE EAN='1';")).toString(), QStringLiteral("Obst"));

    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevSteuerSatzNeu"))->setText(QStringLiteral("20"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    loaded->mainToolBar()->ClickTool(QStringLiteral("ExtrasSteuerSatz"));
    // Both articles change from 19 to 20 although they are now in different groups and only one
    // was selected.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE SteuerSatz=20;")), 2);
    // The new rate is also saved as the program's full rate, so that articles and settings agree.
    EXPECT_EQ(config(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz")), QStringLiteral("20"));
}

} // namespace
} // namespace artikeltest

namespace artikeltest {
namespace {

// "Wareneingang erfassen" with the right opens the goods receipt over the article window; a
// booking there shows in the article list at once.
TEST_F(ArtikelWindowTest, TheGoodsReceiptToolOpensItAndTheListFollowsItsBooking)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    // The stock of 1 and the unbooked receipt of 4 are chosen so that the booking gives 5, a
    // number that neither of them could show alone.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=1;"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, IsVerbucht) "
                                        "VALUES ('KASSE9', '4711', 'x', 4, 0);"));
    openWindow();
    // The right is given after the window has opened and still counts, so it is looked at when the
    // tool is used.
    gRechte[Rechte::WarenEingang] = true;
    bool windowSeen = false;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmArtikelWarenEingang"));
        // The flag is read while the dialog is open and kept for the check at the end. It would
        // also stay false if the dialog had never opened.
        windowSeen = gArtikelDetail.bArtikelWindow;
        // The answers are queued before the click because the booking asks its questions within
        // it: confirm, offer the labels, report success.
        dialogs.expectMessage(QStringLiteral("wirklich verbuchen?"), platform::ui::vbYes);
        dialogs.expectMessage(QStringLiteral("als Druckauftrag"), platform::ui::vbNo);
        dialogs.expectMessage(QStringLiteral("Der Wareneingang wurde verbucht"), platform::ui::vbOK);
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        // The value is read while the dialog is still open, so the refresh comes from the booking
        // and not from the dialog's closing.
        EXPECT_EQ(window->RS_Artikel()->Fields(QStringLiteral("IstBestand")).Value().toDouble(), 5.0)
            << "the booking refreshes the open article window";
        // Booking leaves the dialog open. Without this click the tool call below would not return.
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    window->mainToolBar()->ClickTool(QStringLiteral("FileWarenEingang"));
    EXPECT_TRUE(windowSeen);
}

// "Bestellungen": the supplier chooser first. Cancelled, no purchase order opens; a chosen
// supplier gets its purchase order, and the article list is read again afterwards.
TEST_F(ArtikelWindowTest, TheOrderToolOpensThePurchaseOrderOfTheChosenSupplier)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (5, 'Nord');"));
    openWindow();
    // Builds the handler for the chooser, with or without a choice. The flag is captured by value
    // because the handler runs after this function has returned.
    const auto chooser = [](bool pick) {
        return [pick](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmKontaktAuswahl"));
            EXPECT_EQ(gKontaktAuswahl.Typ, 2);
            if (pick) {
                // The choice travels through the global record. The dialog ends as rejected in
                // both cases, yet the order opens when bOK is set, so it is the record that
                // decides.
                gKontaktAuswahl.Nr = 5;
                gKontaktAuswahl.bOK = true;
            }
            static_cast<QDialog *>(dialog)->done(QDialog::Rejected);
        };
    };
    vyxtest::whenModalOpens(chooser(false));
    window->mainToolBar()->ClickTool(QStringLiteral("FileBestellVorschlag"));
    // Cancelling must leave no trace, not even an empty order row.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung;")).toLongLong(), 0);

    QString firma;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        // The purchase order opens as soon as the chooser has closed, all within one click. Its
        // handler is therefore armed inside the chooser's handler, before that dialog is ended.
        vyxtest::whenModalOpens([&](QWidget *bestellung) {
            EXPECT_EQ(bestellung->objectName(), QStringLiteral("frmArtikelBestellung"));
            firma = vyxtest::control<platform::ui::CaptionEdit>(bestellung, QStringLiteral("sevFirma"))->text();
            // The name is changed while the order is open. The list can show it afterwards only if
            // it was read again.
            gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Obst neu';"));
            vyxtest::click(bestellung, QStringLiteral("cmdCancel"));
        });
        chooser(true)(dialog);
    });
    window->mainToolBar()->ClickTool(QStringLiteral("FileBestellVorschlag"));
    // The company name was read from the order dialog and proves that number 5 arrived there.
    EXPECT_EQ(firma, QStringLiteral("Nord"));
    EXPECT_EQ(window->RS_Artikel()->Fields(QStringLiteral("Bezeichnung")).Value().toString(), QStringLiteral("Obst neu"));
}

// Labels queued by a goods receipt show in the article window's queue when it is shown.
TEST_F(ArtikelWindowTest, TheGoodsReceiptsLabelsShowInTheShownQueue)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, IsVerbucht) "
                                        "VALUES ('KASSE9', '4711', 'x', 4, 0);"));
    openWindow();
    // No view is stored, so the window opens with the queue. It has to be shown and empty, or the
    // row counted later would prove nothing.
    ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("DruckContainer"));
    ASSERT_EQ(window->sevDetail()->rowCount(), 0);
    gRechte[Rechte::WarenEingang] = true;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        dialogs.expectMessage(QStringLiteral("wirklich verbuchen?"), platform::ui::vbYes);
        // Yes to the labels is what fills the queue; the test above says No at this point.
        dialogs.expectMessage(QStringLiteral("als Druckauftrag"), platform::ui::vbYes);
        dialogs.expectMessage(QStringLiteral("Der Wareneingang wurde verbucht"), platform::ui::vbOK);
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        // The receipt has a quantity of 4 but adds one queue row, and it appears while the dialog
        // is still open.
        EXPECT_EQ(window->sevDetail()->rowCount(), 1) << "the booking refreshes the shown queue";
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    window->mainToolBar()->ClickTool(QStringLiteral("FileWarenEingang"));
    EXPECT_EQ(window->sevDetail()->tag(), QStringLiteral("DruckContainer"));
    EXPECT_EQ(mdlDezuzorurodu50::TextOf(window->sevDetail()->CellValue(1, QStringLiteral("EAN"))), QStringLiteral("4711"));
}

} // namespace
} // namespace artikeltest
