// The customer window as a whole: opening through its module line, the picture captions, the
// record tools, Enter and locked columns, the remembered view and what AuftragSimply hides.
#include "KundenWindowFixture.h"

#include "common/Globals.h"
#include "partners/customerdialogs/frmKundenDetail.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Panel.h>
#include <Recordset.h>

#include <QApplication>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace kundentest {
namespace {

using FrmKundenTest = KundenWindowTest;

TEST_F(FrmKundenTest, TheModuleLineOpensOneWindowAndBringsItBack)
{
    kunde(1, QStringLiteral("Alpha"));
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("KUNDEN"), *main));
    frmKunden *first = frmKunden::Loaded(*main);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Kundenverwaltung"));
    EXPECT_EQ(first->sevKunden()->rowCount(), 1);
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("KUNDEN"), *main));
    EXPECT_EQ(frmKunden::Loaded(*main), first);
    int windows = 0;
    for (QWidget *form : main->LoadedForms())
        windows += qobject_cast<frmKunden *>(form) ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST_F(FrmKundenTest, PictureCaptionsFollowTheRow)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(gPictureKundenPath + QStringLiteral("bild.png")));
    ASSERT_TRUE(image.save(env.path(QStringLiteral("Bilder/x.png"))));
    kunde(1, QStringLiteral("A"));
    kunde(2, QStringLiteral("B"), {}, {}, QStringLiteral("fehlt.png"));
    kunde(3, QStringLiteral("C"), {}, {}, QStringLiteral("bild.png"));
    kunde(4, QStringLiteral("D"), {}, {}, QStringLiteral("../x.png"));
    openWindow();
    const struct
    {
        qint32 nr;
        const char *caption;
        bool picture;
    } cases[] = {
        {1, "Kein Kundenbild vorhanden.", false},
        {2, "Kundenbild kann nicht angezeigt werden.", false},
        {3, "", true},
        {4, "Kundenbild kann nicht angezeigt werden.", false},
    };
    for (const auto &c : cases) {
        gotoKunde(c.nr);
        EXPECT_EQ(window->sspPicture()->caption(), QString::fromUtf8(c.caption)) << c.nr;
        EXPECT_EQ(window->sspPicture()->hasPicture(), c.picture) << c.nr;
    }
    // The open command hands only a picture of the folder to the desktop.
    gotoKunde(4);
    dialogs.expectMessage(QStringLiteral("Das Kundenbild kann nicht geöffnet werden."));
    clickMain("EditEditGrafik");
    gotoKunde(3);
    clickMain("EditEditGrafik");
    ASSERT_EQ(system.opened().size(), 1u);
    EXPECT_TRUE(system.opened().front().toLocalFile().endsWith(QStringLiteral("Bilder/Kunden/bild.png")));
}

TEST_F(FrmKundenTest, TheTenRecordToolsFollowTheRowCount)
{
    const QStringList recordTools = {"FileOpen",      "FileSaveAs",       "FilePrintToContainer", "EditCopy",
                                     "EditDeleteKunde", "EditAddGrafik",  "EditDeleteGrafik",     "EditEditGrafik",
                                     "ExtraEMail",    "ExtraInternet"};
    openWindow();
    for (const QString &tool : recordTools)
        EXPECT_FALSE(window->mainToolBar()->Tools(tool)->enabled()) << tool.toStdString();
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("FileNew"))->enabled());
    kunde(1, QStringLiteral("A"));
    clickMain("ViewRefresh");
    for (const QString &tool : recordTools)
        EXPECT_TRUE(window->mainToolBar()->Tools(tool)->enabled()) << tool.toStdString();
}

TEST_F(FrmKundenTest, EnterOpensTheRecordDialogOnlyWithoutStartLabelEdit)
{
    kunde(1, QStringLiteral("A"));
    openWindow();
    int key = 13;
    emit window->sevKunden()->KeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(window->calls, QStringList{"ShowKundenDetail(0,0)"});
    EXPECT_TRUE(gKundenDetail.bFromList);
    EXPECT_EQ(gKundenDetail.RS_Kunde, window->RS_Kunden);

    gStartLabelEdit = true;
    window->calls.clear();
    key = 13;
    emit window->sevKunden()->KeyPress(key);
    EXPECT_EQ(key, 13);
    EXPECT_TRUE(window->calls.isEmpty());
}

TEST_F(FrmKundenTest, TheRememberedViewComesBackWithinTheRights)
{
    kunde(1, QStringLiteral("A"));
    const struct
    {
        std::optional<QString> stored;
        bool auftrag;
        const char *tag;
    } cases[] = {
        {std::nullopt, false, "DruckContainer"},
        {QStringLiteral("Notiz"), false, "Notiz"},
        {QStringLiteral("KassenBelege"), false, "DruckContainer"},
        {QStringLiteral("OP"), false, "DruckContainer"},
        {QStringLiteral("OP"), true, "OP"},
    };
    for (const auto &c : cases) {
        setConfig(QStringLiteral("KUNDEN"), QStringLiteral("AktDetailView"), c.stored);
        gRechte[9] = c.auftrag;
        openWindow();
        EXPECT_EQ(window->sevDetail()->tag(), QString::fromLatin1(c.tag));
        EXPECT_TRUE(window->mainToolBarDetail()->Tools(QStringLiteral("File") + QString::fromLatin1(c.tag))->checked());
        EXPECT_EQ(config(QStringLiteral("KUNDEN"), QStringLiteral("AktDetailView")), QString::fromLatin1(c.tag));
        frmMDIMain::UnloadForm(window);
        window = nullptr;
    }
    // The picture size is written at the first opening.
    EXPECT_EQ(config(QStringLiteral("KUNDEN"), QStringLiteral("AutosizePicture")), QStringLiteral("1"));
}

TEST_F(FrmKundenTest, AuftragSimplyHidesTheOpenInvoices)
{
    for (bool simply : {false, true}) {
        gRechte[10] = simply;
        openWindow();
        EXPECT_EQ(window->mainToolBarDetail()->Tools(QStringLiteral("FileOP"))->visible(), !simply);
        EXPECT_EQ(window->mainToolBar()->Tools(QStringLiteral("ViewOP"))->visible(), !simply);
        frmMDIMain::UnloadForm(window);
        window = nullptr;
    }
}

TEST_F(FrmKundenTest, TheFindMovesOnlyOnAWellFormedResult)
{
    for (qint32 nr : {1, 42, 50})
        kunde(nr, QStringLiteral("K%1").arg(nr));
    openWindow();
    const struct
    {
        std::optional<QString> result;
        qint32 expected;
    } cases[] = {
        {QStringLiteral("KUNDEN|42"), 42},
        {QStringLiteral("KUNDEN|x"), 42},
        {QStringLiteral("KUNDEN"), 42},
        {QStringLiteral("KUNDEN|1|2"), 42},
        {std::nullopt, 42},
        {QStringLiteral("KUNDEN|50"), 50},
    };
    for (const auto &c : cases) {
        window->sucheResult = c.result;
        clickMain("EditSearch");
        EXPECT_EQ(window->CurrentKundenNr(), c.expected) << (c.result ? c.result->toStdString() : "none");
    }
}

TEST_F(FrmKundenTest, SortAndWidthsStayAcrossAReopening)
{
    for (const auto &[nr, name] : {std::pair{1, "Berger"}, {2, "Conrad"}, {3, "Albers"}})
        kunde(nr, QString::fromLatin1(name));
    openWindow();
    platform::ui::DataGrid *grid = window->sevKunden();
    grid->Sort(QStringLiteral("Name"), platform::ui::Grid::SortDescending);
    emit grid->ColumnResize(grid->IndexOf(QStringLiteral("Ort")), 2345);
    EXPECT_EQ(value(*gSettingsConnection, QStringLiteral("SELECT Sort FROM tbFieldsKunden WHERE FieldName='Name';")).toInt(), 2);
    // The queue keeps its widths in its own catalogue.
    clickMain("ViewPrintContainer");
    platform::ui::DataGrid *queue = window->sevDetail();
    emit queue->ColumnResize(queue->IndexOf(QStringLiteral("Name")), 3456);

    frmMDIMain::UnloadForm(window);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openWindow();
    QStringList names;
    for (int row = 1; row <= window->sevKunden()->rowCount(); ++row)
        names << window->sevKunden()->CellText(row, QStringLiteral("Name"));
    EXPECT_EQ(names, (QStringList{"Conrad", "Berger", "Albers"}));
    EXPECT_EQ(window->sevKunden()->Column(QStringLiteral("Ort"))->width(), 2345);
    clickMain("ViewPrintContainer");
    EXPECT_EQ(window->sevDetail()->Column(QStringLiteral("Name"))->width(), 3456);
    EXPECT_EQ(value(*gSettingsConnection,
                    QStringLiteral("SELECT Width FROM tbFieldsKundenPrintContainer WHERE FieldName='Name';"))
                  .toInt(),
              3456);
}

} // namespace
} // namespace kundentest
