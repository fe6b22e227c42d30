// The article grid's export: every catalogue column under its caption in the four formats (a
// hidden one too), and the selected rows only after a Yes.
#include "ArtikelWindowFixture.h"

#include "common/Globals.h"
#include "startup/ListCatalogues.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <DataGrid.h>
#include <DatabaseProbe.h>
#include <DialogSeam.h>

#include <QFile>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

QString read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ExportTest : public ArtikelWindowTest
{
protected:
    // "Speichern unter" as CSV: the file's header line and first row, split into their fields
    // (empty when the file has fewer than two lines).
    std::pair<QStringList, QStringList> savedCsv()
    {
        const QString path = gFirmenPath + QStringLiteral("preise.csv");
        dialogs.expectSaveFile(path, 4);
        window->mainToolBar()->ClickTool(QStringLiteral("FileSaveAs"));
        const QStringList lines = read(path).split(QStringLiteral("\r\n"));
        if (lines.size() < 2)
            return {};
        return {lines[0].split(u';'), lines[1].split(u';')};
    }
};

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
// keeps them net, the net price to the cent.
TEST_F(ExportTest, TheSalesPriceColumnsHoldThePricesTheListShows)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Obst"), 3.49 / 1.07, 7);
    const struct
    {
        int vkBrutto;
        const char *shown, *written;
    } cases[] = {{1, "3,49", "3,49"}, {0, "3,26", "3,26"}};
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
        const auto [header, row] = savedCsv();
        const qsizetype column = header.indexOf(QStringLiteral("\"VK Preis 1\""));
        ASSERT_GE(column, 0) << header.join(u';').toStdString();
        EXPECT_EQ(row.value(column), QString::fromLatin1(c.written)) << row.join(u';').toStdString();
    }
}

// Every price column of the CSV holds the amount the list shows, to the cent and in the list's
// form: the purchase price typed as 4,5 is 4,50, the deposit typed gross as 0,25 (kept net at
// 19 %) is 0,25 beside the gross sales prices, in the list as in the file; the program's
// clean-up mark is no column of the file.
TEST_F(ExportTest, EveryPriceColumnHoldsTheAmountTheListShows)
{
    artikel(QStringLiteral("4711"), QStringLiteral("Getraenke"), 8.99 / 1.19, 19);
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET EKPreis=4.5, IsPfand=-1, PfandBezeichnung='Pfand 0,25', "
                                        "PfandSteuerSatz=19, PfandVKPreis=? WHERE EAN='4711';"),
                         {0.25 / 1.19});
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=1;"));
    gFirmenDaten->Requery();
    // The catalogue rows the start adds, the clean-up mark's among them.
    mdlDezuzorurodu50::AddScanCodesListFields();
    mdlDezuzorurodu50::AddCleanUpListFields();
    ASSERT_EQ(vyxtest::firstValue(*gSettingsConnection, "SELECT COUNT(*) FROM tbFieldsArtikel WHERE FieldName='CleanUp';"),
              QStringLiteral("1"));
    openWindow();
    selectGroup(QStringLiteral("Getraenke"));
    platform::ui::DataGrid *grid = window->findChild<platform::ui::DataGrid *>(QStringLiteral("sevArtikel"));
    ASSERT_NE(grid, nullptr);
    const auto [header, row] = savedCsv();
    ASSERT_FALSE(header.isEmpty());
    const struct
    {
        const char *caption, *column, *written;
    } columns[] = {
        {"VK Preis 1", "VKPreis1", "8,99"},
        {"EK Preis", "EKPreis", "4,50"},
        {"Pfand Preis", "PfandVKPreis", "0,25"},
    };
    for (const auto &c : columns) {
        SCOPED_TRACE(c.caption);
        const qsizetype at = header.indexOf(QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.caption)));
        ASSERT_GE(at, 0) << header.join(u';').toStdString();
        EXPECT_EQ(row.value(at), QString::fromLatin1(c.written)) << row.join(u';').toStdString();
        EXPECT_TRUE(grid->CellText(1, QString::fromLatin1(c.column)).startsWith(QString::fromLatin1(c.written)))
            << grid->CellText(1, QString::fromLatin1(c.column)).toStdString();
    }
    for (const QString &caption : header)
        EXPECT_FALSE(caption.contains(QStringLiteral("CleanUp"))) << header.join(u';').toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("\"Scan Codes\""))) << header.join(u';').toStdString();
    EXPECT_EQ(header.size(), row.size());
}

} // namespace
} // namespace artikeltest
