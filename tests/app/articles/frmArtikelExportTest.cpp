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

} // namespace
} // namespace artikeltest
