/*
 * Drives the protocol view through a real main window and checks which tbProtokoll rows it shows,
 * how its period is changed and how it exports them. Each test writes rows over the shared
 * gConnection, opens the view, and then reads the grid or the exported file back. Dialogs are
 * scripted beforehand: expected answers are queued on the fixture's dialogs object and modal
 * handlers are registered before the call that opens the dialog. A row added while the view is
 * open needs a LoadProtokoll before the export can find it.
 */
#include "ShellFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "shell/frmSystemProtokoll.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <ModalDriver.h>
#include <ProgressBar.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

using platform::ui::DataGrid;
using shelltest::ShellTest;

namespace {

// GoogleTest builds a new instance for each test, so no test inherits another's main window or
// open view.
class SystemProtokollTest : public ShellTest
{
protected:
    SystemProtokollTest()
        : main(std::make_unique<frmMDIMain>())
    {
    }

    // The two placeholders are filled in order, datum then aktion; the other columns are fixed.
    // Tests tell rows apart by aktion alone, so it should be unique within a test. The quotes
    // inside Description give the exports a value that contains quote characters.
    static void addRow(const QDateTime &datum, const QString &aktion)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbProtokoll (Datum, Maschine, PersonalNr, PersonalName, Modul, "
                                            "Aktion, Description) VALUES (?, 'KASSE1', 7, 'anna', 'Test', ?, 'Text \"a\"');"),
                             {ado::Variant(datum), aktion});
    }

    // Yields null when the loaded form is not a frmSystemProtokoll, so check the result before
    // using it where opening itself is under test.
    frmSystemProtokoll *open()
    {
        ShowSystemProtokoll(*main);
        return qobject_cast<frmSystemProtokoll *>(loaded(*main, QStringLiteral("frmSystemProtokoll")));
    }

    // Grid rows count from 1, so the loop includes rowCount(). The list keeps display order, which
    // lets one comparison check both filtering and sorting.
    static QStringList shown(const frmSystemProtokoll *view)
    {
        const auto *grid = vyxtest::control<DataGrid>(view, QStringLiteral("sevProtokoll"));
        QStringList rows;
        for (int row = 1; row <= grid->rowCount(); ++row)
            rows << grid->CellText(row, QStringLiteral("Aktion"));
        return rows;
    }

    // An unreadable file gives the single line "<missing>", so the callers' check for two lines
    // fails and can print the reason.
    static QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }

    // Declared in the derived class, so it is created after the ShellTest part and destroyed
    // before it.
    std::unique_ptr<frmMDIMain> main;
};

// Both ends of the default period are inclusive to the second. On 15 May the range runs from 1 May
// 00:00:00 to 16 May 00:00:00, so 30 April 23:59:59 and 16 May 00:00:01 drop out.
TEST_F(SystemProtokollTest, ShowsThisMonthUpToTomorrowAtMidnightNewestFirst)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QDate tomorrow = today.addDays(1);
    addRow(QDateTime(first, QTime(0, 0)), QStringLiteral("Monatsanfang"));
    addRow(QDateTime(first.addDays(-1), QTime(23, 59, 59)), QStringLiteral("Vormonat"));
    addRow(QDateTime(today, QTime(12, 0)), QStringLiteral("Heute"));
    addRow(QDateTime(tomorrow, QTime(0, 0)), QStringLiteral("Morgen 0 Uhr"));
    addRow(QDateTime(tomorrow, QTime(0, 0, 1)), QStringLiteral("Morgen danach"));

    frmSystemProtokoll *view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Systemprotkoll"));
    EXPECT_EQ(shown(view), (QStringList{"Morgen 0 Uhr", "Heute", "Monatsanfang"}));
    const auto *grid = vyxtest::control<DataGrid>(view, QStringLiteral("sevProtokoll"));
    EXPECT_EQ(grid->caption(), QStringLiteral("Systemprotokoll - Zeitraum ") + first.toString(QStringLiteral("dd.MM.yyyy"))
                                   + QStringLiteral(" bis ") + tomorrow.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(grid->row(), 1);
    // The ID column is still part of the grid although hidden; the export test finds it in the CSV
    // header.
    EXPECT_FALSE(grid->Column(QStringLiteral("ID"))->visible());
    EXPECT_EQ(grid->Column(QStringLiteral("Maschine"))->caption(), QStringLiteral("Station"));
}

// The end date counts as midnight at its start. With 05.03.2024 as the end, 4 March 23:00 is shown
// but 5 March 09:00 is not.
TEST_F(SystemProtokollTest, AChosenPeriodEndsBeforeItsLastDay)
{
    addRow(QDateTime(QDate(2024, 3, 1), QTime(8, 0)), QStringLiteral("Erster"));
    addRow(QDateTime(QDate(2024, 3, 4), QTime(23, 0)), QStringLiteral("Vierter"));
    addRow(QDateTime(QDate(2024, 3, 5), QTime(9, 0)), QStringLiteral("Fünfter"));
    frmSystemProtokoll *view = open();
    // The rows from March 2024 lie outside the default period, which covers the current month.
    EXPECT_TRUE(shown(view).isEmpty());

    // Cancelled: nothing changes.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    view->findChild<platform::ui::CommandBar *>(QStringLiteral("mainToolBar"))->ClickTool(QStringLiteral("ViewZeitraum"));
    EXPECT_EQ(view->endDate(), QDate::currentDate().addDays(1));

    // The handler must be in place before ClickTool, because the modal dialog holds up that call
    // until it is closed.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVon"))->setText(QStringLiteral("01.03.2024"));
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBis"))->setText(QStringLiteral("05.03.2024"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    view->findChild<platform::ui::CommandBar *>(QStringLiteral("mainToolBar"))->ClickTool(QStringLiteral("ViewZeitraum"));
    EXPECT_EQ(shown(view), (QStringList{"Vierter", "Erster"}));
    EXPECT_EQ(vyxtest::control<DataGrid>(view, QStringLiteral("sevProtokoll"))->caption(),
              QStringLiteral("Systemprotokoll - Zeitraum 01.03.2024 bis 05.03.2024"));
}

TEST_F(SystemProtokollTest, ExportsAsCsvOrTabSeparatedText)
{
    addRow(QDateTime(QDate::currentDate(), QTime(10, 0)), QStringLiteral("Anmeldung"));
    frmSystemProtokoll *view = open();
    const QString csv = env.path(QStringLiteral("protokoll.csv"));
    const QString txt = env.path(QStringLiteral("protokoll.txt"));

    // Filter index 4 selects the semicolon format with quoted text; index 3, used further down,
    // selects tabs without quotes around the station.
    dialogs.expectSaveFile(csv, 4);
    view->SaveProtokollFile();
    const QStringList csvLines = read(csv).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    ASSERT_EQ(csvLines.size(), 2) << read(csv).toStdString();
    EXPECT_TRUE(csvLines[0].contains(QStringLiteral("ID")) && csvLines[0].contains(QStringLiteral("Description")));
    // Seven inserted columns plus ID make eight fields, hence seven separators. The count works
    // because no test value contains a semicolon or a tab.
    EXPECT_EQ(csvLines[1].count(QLatin1Char(';')), 7);
    EXPECT_TRUE(csvLines[1].contains(QStringLiteral(";\"KASSE1\";"))) << csvLines[1].toStdString();

    dialogs.expectSaveFile(txt, 3);
    view->SaveProtokollFile();
    const QStringList txtLines = read(txt).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    ASSERT_EQ(txtLines.size(), 2);
    EXPECT_EQ(txtLines[1].count(QLatin1Char('\t')), 7);
    EXPECT_TRUE(txtLines[1].contains(QStringLiteral("\tKASSE1\t"))) << txtLines[1].toStdString();
    EXPECT_TRUE(main->mainProgressBar()->isHidden());

    // The save dialog proposes CSV under "unbenannt".
    const platform::ui::DialogRequest &request = dialogs.requests().front();
    EXPECT_EQ(request.title, QStringLiteral("Speichern"));
    EXPECT_EQ(request.filterIndex, 4);
    EXPECT_TRUE(request.defaultText.endsWith(QStringLiteral("unbenannt")));
}

// Covers, in order, an empty list, a cancelled save dialog and two paths that cannot be written.
TEST_F(SystemProtokollTest, ExportRefusalsAndFailures)
{
    frmSystemProtokoll *view = open();
    // With no rows, only this message is expected and no save dialog is queued.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Es sind keine Buchungen für den Export vorhanden."),
                          platform::ui::vbOK);
    view->SaveProtokollFile();

    addRow(QDateTime(QDate::currentDate(), QTime(10, 0)), QStringLiteral("Anmeldung"));
    view->LoadProtokoll();
    // An empty optional stands for a cancelled dialog; no message is expected after it.
    dialogs.expectSaveFile(std::nullopt);
    view->SaveProtokollFile();

    // A missing folder is named as the reason, as an error; a folder given as the file's
    // name gets the sentence about a bad name.
    dialogs.expectSaveFile(env.path(QStringLiteral("fehlt/protokoll.csv")), 4);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Datensätze konnten nicht gespeichert werden; die Datei wurde nicht geschrieben.\r\n\r\nFehlergrund: Pfad nicht "
                                         "gefunden: ")
                              + env.path(QStringLiteral("fehlt/protokoll.csv")),
                          platform::ui::vbOK);
    view->SaveProtokollFile();
    // The style combines button and icon bits, so the mask isolates the icon before comparing.
    EXPECT_EQ(dialogs.requests().back().style & platform::ui::Constants::IconMask, platform::ui::vbCritical);
    // The root is an existing folder, so it cannot be opened as a file; this case is reported with
    // the information icon instead of the critical one.
    dialogs.expectSaveFile(env.root(), 4);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Datensätze konnten nicht gespeichert werden; die Datei wurde nicht geschrieben.\r\n\r\nFehlergrund: Entweder haben "
                                         "Sie ein ungültigen Dateiname angegeben, oder die Datei ist bereits geöffnet."),
                          platform::ui::vbOK);
    view->SaveProtokollFile();
    EXPECT_EQ(dialogs.requests().back().style & platform::ui::Constants::IconMask, platform::ui::vbInformation);
    // The progress bar must be hidden again after failed exports too.
    EXPECT_TRUE(main->mainProgressBar()->isHidden());
}

} // namespace
