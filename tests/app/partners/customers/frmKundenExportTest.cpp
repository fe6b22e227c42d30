// The list export of the customer window: every catalogue column under its caption in the
// four formats, the selected rows on request, a cancelled save and an unwritable file.
#include "KundenWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <DataGrid.h>

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

namespace kundentest {
namespace {

using ExportTest = KundenWindowTest;

// A file that can't be opened gives an empty text, the same as an empty file. The callers then
// find no names in it, so a missing export fails their comparison.
QString read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The names of the three test customers in the order they occur in text.
QStringList namesIn(const QString &text)
{
    // Each name is kept with the place of its first occurrence. Pairs sort by their first part, so
    // sorting brings the names into the order of the text: Conrad at 5 and Albers at 40 give
    // Conrad, Albers. A name that doesn't occur is left out.
    QList<std::pair<qsizetype, QString>> found;
    for (const char *name : {"Albers", "Berger", "Conrad"}) {
        const qsizetype at = text.indexOf(QString::fromLatin1(name));
        if (at >= 0)
            found.append({at, QString::fromLatin1(name)});
    }
    std::sort(found.begin(), found.end());
    QStringList names;
    for (const auto &f : found)
        names << f.second;
    return names;
}

TEST_F(ExportTest, TheFourFormatsCarryEveryCatalogueColumnUnderItsCaption)
{
    kunde(30001, QStringLiteral("Albers"), QStringLiteral("a@albers.de"));
    kunde(30002, QStringLiteral("Berger"));
    kunde(30003, QStringLiteral("Conrad"));
    openWindow();
    struct Case
    {
        // The entry chosen in the save dialog's list of file types. It agrees with the extension
        // of the file in each case: 4 is txt, 3 csv, 1 xls and 2 xml.
        int filterIndex;
        const char *file;
        const char *expectedPart;
    } cases[] = {
        {4, "kunden.txt", "\"Kunden-Nr\";\"Anrede\";\"Name\";\"Vorname\""},
        {3, "kunden.csv", "Kunden-Nr\tAnrede\tName\tVorname"},
        {1, "kunden.xls", "<Worksheet ss:Name=\"Tabelle1\">"},
        {2, "kunden.xml", "<Name>Albers</Name>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The text format quotes its captions and separates them with semicolons, the csv one
        // leaves them bare and uses tabs; the two XML forms are recognised by a typical element.
        const QString path = gFirmenPath + QString::fromLatin1(c.file);
        dialogs.expectSaveFile(path, c.filterIndex);
        clickMain("FileSaveAs");
        const QString written = read(path);
        EXPECT_TRUE(written.contains(QString::fromLatin1(c.expectedPart))) << written.toStdString();
        EXPECT_EQ(namesIn(written), (QStringList{"Albers", "Berger", "Conrad"})) << written.toStdString();
        // Hidden columns go too.
        EXPECT_TRUE(written.contains(QStringLiteral("a@albers.de"))) << written.toStdString();
        EXPECT_TRUE(written.contains(QStringLiteral("30002")));
    }
}

TEST_F(ExportTest, SelectedRowsOnRequestCancelAndAnUnwritableFile)
{
    kunde(30001, QStringLiteral("Albers"));
    kunde(30002, QStringLiteral("Berger"));
    kunde(30003, QStringLiteral("Conrad"));
    openWindow();
    const QString path = gFirmenPath + QStringLiteral("auswahl.txt");
    struct Case
    {
        QList<qint32> selected;
        // The question comes only when more than one row is selected. With the single row 30002
        // nothing is asked and all three customers are written.
        bool asked;
        int answer;
        QStringList expected;
    } cases[] = {
        {{30002}, false, 0, {"Albers", "Berger", "Conrad"}},
        {{30001, 30003}, true, platform::ui::vbYes, {"Albers", "Conrad"}},
        {{30001, 30003}, true, platform::ui::vbNo, {"Albers", "Berger", "Conrad"}},
    };
    for (const Case &c : cases) {
        selectRows(c.selected);
        // All cases write to the same path, so each export has to replace the file. After the
        // first one, a leftover Berger would spoil the second case.
        dialogs.expectSaveFile(path, 4);
        if (c.asked)
            dialogs.expectMessage(QStringLiteral("Speichern..."),
                                  QStringLiteral("Möchten Sie nur die selektierten Datensätze speichern?"), c.answer);
        clickMain("FileSaveAs");
        EXPECT_EQ(namesIn(read(path)), c.expected) << read(path).toStdString();
        // The flag follows the latest export: the Yes of the second case must not carry over to
        // the No of the third.
        EXPECT_EQ(window->bSaveSelected, c.asked && c.answer == platform::ui::vbYes);
    }

    // The loop has left a file at this path. It has to go first, or the check after the cancelled
    // save would find the old one.
    QFile::remove(path);
    selectRows({30002});
    dialogs.expectSaveFile(std::nullopt);
    clickMain("FileSaveAs");
    EXPECT_FALSE(QFile::exists(path));

    // The folder "fehlt" is never created, so the save dialog succeeds and only the writing fails.
    // The window has to report the reason with the full path and leave no file.
    dialogs.expectSaveFile(gFirmenPath + QStringLiteral("fehlt/kunden.txt"), 4);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Fehlergrund: Pfad nicht gefunden: ") + gFirmenPath
                              + QStringLiteral("fehlt/kunden.txt"),
                          platform::ui::vbOK);
    clickMain("FileSaveAs");
    EXPECT_FALSE(QFile::exists(gFirmenPath + QStringLiteral("fehlt/kunden.txt")));
}

} // namespace
} // namespace kundentest
