// The import launchers and the protocol viewer with test factories for their ProgIDs, and
// ordering from the supplier pane.
#include "ArtikelWindowFixture.h"

#include "articles/CGoBDAddIn.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CBNNImport.h>
#include <CBuschDataImport.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <ComRegistry.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <ModalDriver.h>
#include <Recordset.h>

#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace artikeltest {
namespace {

// What the launchers hand over, for both import kinds.
struct Seen
{
    std::shared_ptr<ado::Connection> connection;
    std::shared_ptr<VyxUtils::CColor> color;
    bool lieferant = false;
    double steuer = 0;
    double full = 0;
    double half = 0;
    // Shared by two uses: the personnel number for the imports and the dialog type for the
    // protocol viewer.
    qint32 nr = 0;
    QString name;
    int shown = 0;
    // Makes FakeBNN throw from ShowDialog(); the other doubles ignore it.
    bool failOnShow = false;
};
// The window creates the doubles itself through their factories, so a test never holds one. They
// write into this one object instead, and SetUp() has to clear it before each test.
Seen seen;

// Stands in for the BNN wizard. The setters only record what the launcher passes, and ShowDialog()
// acts as a finished import, so the test can see what the window does afterwards.
class FakeBNN : public VyxBNN::CBNNImport
{
public:
    void setADOConnection(const std::shared_ptr<ado::Connection> &c) override { seen.connection = c; }
    void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &) override {}
    void setColor(const std::shared_ptr<VyxUtils::CColor> &c) override { seen.color = c; }
    void setEnabledLieferant(bool on) override { seen.lieferant = on; }
    void setSteuerSatz(double rate) override { seen.steuer = rate; }
    void setPersonalNr(qint32 nr) override { seen.nr = nr; }
    void setPersonalName(const QString &name) override { seen.name = name; }
    void setShowErrorDialog(bool) override {}
    void ShowDialog() override
    {
        // Counted before the possible throw, so a failed dialog counts as shown too.
        ++seen.shown;
        if (seen.failOnShow)
            throw platform::Error(5, QStringLiteral("VyxBNN"), QStringLiteral("Datei unlesbar"));
        // The article brings a new product group, "BNN", which appears in the tree only if the
        // window rebuilds it after the dialog.
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung) VALUES ('B1', 'BNN', 'x');"));
    }
};

// Takes two tax rates where the BNN import takes one. Its dialog changes no data.
class FakeBusch : public VyxBuschData::CBuschDataImport
{
public:
    void setADOConnection(const std::shared_ptr<ado::Connection> &c) override { seen.connection = c; }
    void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &) override {}
    void setColor(const std::shared_ptr<VyxUtils::CColor> &c) override { seen.color = c; }
    void setEnabledLieferant(bool on) override { seen.lieferant = on; }
    void setFullSteuerSatz(double rate) override { seen.full = rate; }
    void setHalfSteuerSatz(double rate) override { seen.half = rate; }
    void setPersonalNr(qint32 nr) override { seen.nr = nr; }
    void setPersonalName(const QString &name) override { seen.name = name; }
    void setShowErrorDialog(bool) override {}
    void ShowDialog() override { ++seen.shown; }
};

// The protocol viewer's double; the dialog type tells which protocol was asked for.
class FakeAddIn : public VyxGoBDAddIn::Application
{
public:
    void setADOConnection(const std::shared_ptr<ado::Connection> &c) override { seen.connection = c; }
    void setDialogType(qint16 type) override { seen.nr = type; }
    void ShowDialog() override { ++seen.shown; }
};

// The launchers' ProgIDs, whose registrations the tests replace with doubles or remove.
const char *const LauncherProgIds[] = {"VyxBNN.CBNNImport", "VyxBuschData.CBuschDataImport", "VyxGoBDAddIn.Application"};

class LauncherTest : public ArtikelWindowTest
{
protected:
    void SetUp() override
    {
        ArtikelWindowTest::SetUp();
        // Also drops the connection and colour pointers that the previous test left here.
        seen = Seen{};
        // The factories are saved before a test can replace or remove them. One that is not
        // registered is kept as an empty factory, which TearDown() turns back into an unregistered
        // class.
        for (const char *progId : LauncherProgIds)
            registered.emplace_back(QString::fromLatin1(progId), platform::com::RegisteredFactory(QString::fromLatin1(progId)));
        artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    }
    // The registry as the test found it: the libraries' own classes back, the doubles gone.
    void TearDown() override
    {
        for (const auto &[progId, factory] : registered) {
            if (factory)
                platform::com::RegisterClass(progId, factory);
            else
                platform::com::UnregisterClass(progId);
        }
        // The base goes last, in reverse order of SetUp().
        ArtikelWindowTest::TearDown();
    }

    // Pairs of ProgID and the factory found there; an empty factory means there was none.
    std::vector<std::pair<QString, platform::com::Factory>> registered;
};

// Each launcher must pass on the program's own connection, colour object, user and rates before it
// shows the dialog, and rebuild the tree after it. Only the BNN double adds an article, so the
// tree is checked after that one.
TEST_F(LauncherTest, ImportsRunWhileTheirLibraryIsThereAndRebuildTheTree)
{
    // Registered before the window opens, as the toolbar check below expects the button to be
    // visible from the start.
    platform::com::RegisterClass(QStringLiteral("VyxBNN.CBNNImport"), [] { return std::make_shared<FakeBNN>(); });
    platform::com::RegisterClass(QStringLiteral("VyxBuschData.CBuschDataImport"), [] { return std::make_shared<FakeBusch>(); });
    gFullSteuerSatz = 19;
    gHalfSteuerSatz = 7;
    openWindow();
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("ExtraBNN"))->visible());
    window->mainToolBar()->ClickTool(QStringLiteral("ExtraBNN"));
    EXPECT_EQ(seen.shown, 1);
    // Compares the pointers: the import has to work on the same connection object, not on a second
    // one.
    EXPECT_EQ(seen.connection, gConnection);
    EXPECT_EQ(seen.color, gColor);
    EXPECT_TRUE(seen.lieferant);
    // The BNN import gets 10,7, not one of the two rates set above; those go to the Busch Data
    // import.
    EXPECT_DOUBLE_EQ(seen.steuer, 10.7);
    EXPECT_EQ(seen.nr, firmatest::PersonalNr);
    EXPECT_EQ(seen.name, QString::fromLatin1(firmatest::LoginName));
    EXPECT_EQ(nodes(), (QStringList{"Alle Warengruppen", "BNN", "Obst"}));

    window->mainToolBar()->ClickTool(QStringLiteral("ExtraBuschData"));
    // seen is not cleared between the two launches, so the count runs on from 1.
    EXPECT_EQ(seen.shown, 2);
    EXPECT_DOUBLE_EQ(seen.full, 19);
    EXPECT_DOUBLE_EQ(seen.half, 7);

    // An error out of the wizard is reported; the tree stays.
    seen.failOnShow = true;
    // Adds a fourth node's worth of data behind the window's back. A rebuild would show "Neu";
    // staying at three nodes shows that the failed import skipped it.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe) VALUES ('X', 'Neu');"));
    dialogs.expectMessage(QStringLiteral("Datei unlesbar"));
    // The error is turned into a message and a false result; it does not leave BNNImport().
    EXPECT_FALSE(window->BNNImport());
    EXPECT_EQ(nodes().size(), 3);
}

// Registers no doubles, so the ProgIDs lead to the classes that were registered before the test.
// One record goes through each wizard from file to tree.
TEST_F(LauncherTest, TheLinkedImportsRunTheirWizardAndRebuildTheTree)
{
    struct Case
    {
        const char *tool;
        QByteArray record;   // one article of group "Getränke" (BNN) or "Autobahnen" (Busch Data)
        const char *group;
    };
    // The BNN record is a list of 70 fields joined with semicolons; those not set here stay empty
    // but still hold their place.
    QList<QByteArray> bnn(70);
    bnn[0] = "A1";
    bnn[4] = "5001";
    bnn[6] = "Saft";
    bnn[16] = "12";
    bnn[33] = "2";
    bnn[35] = "1,19";
    // The Busch Data record has fixed columns. Each replacement is as long as the range it covers,
    // for example 14 characters at offset 69, so the record stays 128 characters long and later
    // offsets stay right.
    QByteArray busch(128, ' ');
    busch.replace(47, 4, "5002");
    busch.replace(61, 2, "17");
    busch.replace(68, 1, "1");   // the full rate's VAT code: a record without one is refused
    busch.replace(69, 14, "00001000000200");
    const Case cases[] = {{"ExtraBNN", bnn.join(';'), "Getränke"}, {"ExtraBuschData", busch, "Autobahnen"}};
    // The company's rates, as the program's settings put them into the colour object.
    ASSERT_TRUE(gColor);
    gColor->setFullSteuerSatz(19);
    gColor->setHalfSteuerSatz(7);
    openWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        const QString path = env.path(QStringLiteral("lieferant.txt"));
        QFile file(path);
        // WriteOnly truncates the file, so the second case does not read the first one's record.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.record + "\r\n");
        file.close();
        // Has to be set up before the click, because ClickTool() returns only when the modal
        // wizard has closed. The callback runs while the form is open, and path, captured by
        // reference, lives until then.
        vyxtest::whenModalOpens([&](QWidget *form) {
            EXPECT_EQ(form->objectName(), "frmImport");
            vyxtest::control<platform::ui::CaptionEdit>(form, QStringLiteral("sevFileName"))->setText(path);
            // BNN: the host's agricultural preset 10,7 is no rate of this company; the user picks one.
            if (auto *rate = form->findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevSteuerSatz")))
                rate->setListIndex(0);
            // The buttons in wizard order; the last click closes the form after the import has
            // finished, and without it the modal call would not return.
            for (const char *button : {"cmdNext", "cmdNext", "cmdFinish", "cmdCancel"})
                vyxtest::click(form, QString::fromLatin1(button));
        });
        window->mainToolBar()->ClickTool(QString::fromLatin1(c.tool));
        EXPECT_TRUE(nodes().contains(QString::fromUtf8(c.group)));
    }
}

TEST_F(LauncherTest, WithoutTheirLibraryLaunchersReportAndProtocolViewerToo)
{
    // Removed before the window is opened, since the visibility of the button is checked on the
    // new window.
    for (const char *progId : {"VyxBNN.CBNNImport", "VyxBuschData.CBuschDataImport"})
        platform::com::UnregisterClass(QString::fromLatin1(progId));
    openWindow();
    EXPECT_FALSE(window->mainToolBar()->Tools(QStringLiteral("ExtraBNN"))->visible());
    // The message has to name the ProgID that could not be created. The launchers are called
    // directly because the BNN button is hidden.
    dialogs.expectMessage(QStringLiteral("VyxBNN.CBNNImport"));
    EXPECT_FALSE(window->BNNImport());
    dialogs.expectMessage(QStringLiteral("VyxBuschData.CBuschDataImport"));
    EXPECT_FALSE(window->BuschDataImport());
    dialogs.expectMessage(QStringLiteral("VyxGoBDAddIn.Application"));
    window->ShowLagerProtokoll();
    window->ShowPreisProtokoll();

    // Registered while the window is open: the viewer's class is looked up on each call, so the
    // same window can now show it.
    platform::com::RegisterClass(QStringLiteral("VyxGoBDAddIn.Application"), [] { return std::make_shared<FakeAddIn>(); });
    window->ShowLagerProtokoll();
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.nr, 0);
    EXPECT_EQ(seen.connection, gConnection);
    // State 1 is an open connection: the viewer borrows it, and the program must still be able to
    // use it afterwards.
    EXPECT_EQ(gConnection->State(), 1);
}

// Order lines for the same supplier share one open order, and ordering the same article again
// raises its existing line after a question. Another supplier gets an order of its own.
TEST_F(LauncherTest, OrdersGoOntoOneOpenOrderPerSupplier)
{
    artikel(QStringLiteral("4712"), QStringLiteral("Obst"));
    // The doubled quote stores the order number O'1, so an unescaped value in a statement built by
    // the order code would fail here.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) "
                                        "VALUES (1, '4711', 'O''1', 2, 1), (1, '4712', 'B2', 3, 1), (2, '4711', 'C', 4, 1);"));
    // Orders are made from the supplier pane.
    setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView"), QStringLiteral("Lieferant"));
    openWindow();
    // The article row is set first because the supplier pane shows that article's suppliers;
    // supplierRow then counts within it. inputResult is the answer the input box will give, with
    // nullopt for a cancelled one.
    auto order = [this](const char *ean, int supplierRow, std::optional<QString> menge) {
        window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QString::fromLatin1(ean)));
        window->sevDetail()->setRow(supplierRow);
        window->inputResult = menge;
        window->OrderArtikel();
    };
    order("4711", 1, std::nullopt);
    // Cancelling the quantity leaves no empty order behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung;")), 0);
    const QString hint = QStringLiteral("Klicken Sie auf Bestellungen");
    dialogs.expectMessage(hint);
    order("4711", 1, QStringLiteral("6"));
    dialogs.expectMessage(hint);
    order("4712", 1, QStringLiteral("2"));
    // The article already has 6 on the open order. Answering yes adds the 4 to it, which makes the
    // 10 checked below; the usual hint still follows.
    dialogs.expectMessage(QStringLiteral("Bestellung"), QStringLiteral("bereits 6 Karton zur Bestellung"), platform::ui::vbYes);
    dialogs.expectMessage(hint);
    order("4711", 1, QStringLiteral("4"));
    dialogs.expectMessage(hint);
    order("4711", 2, QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung WHERE IsOrdered=0 AND PersonalName='' "
                                   "AND Datum IS NULL AND Beschreibung LIKE 'Bestellung vom %';")),
              2);
    // Two lines, one each for 4711 and 4712: the third order went into an existing line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail WHERE LieferantNr=1;")), 2);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Menge FROM tbArtikelBestellungDetail WHERE BestellNr='O''1';")).toDouble(), 10);
    EXPECT_EQ(window->calls.first(), QStringLiteral("ShowInputBox:Eingabe"));
}

} // namespace
} // namespace artikeltest
