// The article grid's export: every catalogue column under its caption in the four formats (a
// hidden one too), and the selected rows only after a Yes.
#include "ArtikelWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <DataGrid.h>
#include <DialogSeam.h>

#include <QFile>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

using ExportTest = ArtikelWindowTest;

QString read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(ExportTest, TheFourFormatsCarryEveryCatalogueColumnAndTheChosenRows)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
    artikel(QStringLiteral("4712"), QStringLiteral("Obst"));
    artikel(QStringLiteral("4713"), QStringLiteral("Obst"));
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET LangText='Langtext ' || EAN;"));
    openWindow();
    selectGroup(QStringLiteral("Obst"));
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("FileSaveAs"))->visible());
    struct Case
    {
        int filterIndex;
        const char *file;
        const char *expectedPart;
    } cases[] = {
        {4, "artikel.txt", "\"EAN Code\";\"PLU\";\"Warengruppe\";\"Artikelname\""},
        {3, "artikel.csv", "EAN Code\tPLU\tWarengruppe\tArtikelname"},
        {1, "artikel.xls", "<Worksheet"},
        {2, "artikel.xml", "<EAN>4712</EAN>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = gFirmenPath + QString::fromLatin1(c.file);
        dialogs.expectSaveFile(path, c.filterIndex);
        window->mainToolBar()->ClickTool(QStringLiteral("FileSaveAs"));
        const QString written = read(path);
        EXPECT_TRUE(written.contains(QString::fromLatin1(c.expectedPart))) << written.toStdString();
        // LangText is hidden in the grid and goes all the same.
        for (const char *ean : {"4711", "4712", "4713"})
            EXPECT_TRUE(written.contains(QStringLiteral("Langtext ") + QString::fromLatin1(ean))) << written.toStdString();
    }

    const QString path = gFirmenPath + QStringLiteral("auswahl.csv");
    selectRows({QStringLiteral("4711"), QStringLiteral("4713")});
    dialogs.expectSaveFile(path, 4);
    dialogs.expectMessage(QStringLiteral("Speichern..."), QStringLiteral("Möchten Sie nur die selektierten Datensätze speichern?"),
                          platform::ui::vbYes);
    window->mainToolBar()->ClickTool(QStringLiteral("FileSaveAs"));
    const QString written = read(path);
    EXPECT_TRUE(written.contains(QStringLiteral("Langtext 4711")));
    EXPECT_FALSE(written.contains(QStringLiteral("Langtext 4712"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Langtext 4713")));
    EXPECT_TRUE(window->bOnlySelected);
}

// The export's sales prices hold what the list shows: where the company keeps its prices gross,
// the gross price to the cent (a net 3,26168... at 7 % is 3,49, not the stored net); where it
// keeps them net, the stored net price.
TEST_F(ExportTest, TheSalesPriceColumnsHoldThePricesTheListShows)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"), 3.49 / 1.07, 7);
    const struct
    {
        int vkBrutto;
        const char *shown, *written;
    } cases[] = {{1, "3,49", "3,49"}, {0, "3,26", "3,26168224299065"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vkBrutto);
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=?;"), {c.vkBrutto});
        gFirmenDaten->Requery();
        if (!window)
            openWindow();
        selectGroup(QStringLiteral("Obst"));
        platform::ui::DataGrid *grid = window->findChild<platform::ui::DataGrid *>(QStringLiteral("sevArtikel"));
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->CellText(1, QStringLiteral("VKPreis1")).startsWith(QString::fromLatin1(c.shown)))
            << grid->CellText(1, QStringLiteral("VKPreis1")).toStdString();
        const QString path = gFirmenPath + QStringLiteral("preise.csv");
        dialogs.expectSaveFile(path, 4);
        window->mainToolBar()->ClickTool(QStringLiteral("FileSaveAs"));
        const QStringList lines = read(path).split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 2);
        const QStringList header = lines[0].split(u';');
        const QStringList row = lines[1].split(u';');
        const qsizetype column = header.indexOf(QStringLiteral("\"VK Preis 1\""));
        ASSERT_GE(column, 0) << lines[0].toStdString();
        EXPECT_EQ(row.value(column), QString::fromLatin1(c.written)) << lines[1].toStdString();
    }
}

} // namespace
} // namespace artikeltest
