/*
 * Takes a grid export from the save dialog to the written file and shows its progress and
 * failures. ExportGrid asks for path and format, prepares the progress bar and the hourglass and
 * calls the grid's Export, whose row and error events go to ExportProgress and ShowExportError.
 * These three share one bar and one mouse pointer, so whichever of them ends an export has to hide
 * the bar and reset the pointer.
 */
#include "ListenExport.h"

#include "ListenFenster.h"

#include "common/ErrorReport.h"
#include "shell/frmMDIMain.h"

#include <CommonDialog.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <FileFailure.h>
#include <ProgressBar.h>
#include <Windows.h>

namespace ui = platform::ui;

namespace {

const QString Source = QStringLiteral("ListenFenster");

// The save dialog's filters and what each index hands to the grid's Export.
const QString ExportFilter = QStringLiteral(
    "Microsoft Excel Arbeitsmappe (*.xls)|*.xls|XML Daten (*.xml)|*.xml|Text  (Tabstopp-getrennt) (*.txt)|*.txt|"
    "CSV  (Trennzeichen-getrennt) (*.csv)|*.csv");
// OverwritePrompt, HideReadOnly, PathMustExist, share-aware, explorer, no dereference, long names.
constexpr int ExportDialogFlags = 3688454;

} // namespace

namespace ListenExport {

void ExportGrid(ui::DataGrid *g, const QString &title, int filterIndex, const std::function<QString()> &columnList,
                int option, const QString &procedure, const std::function<void()> &afterDialog)
{
    try {
        // Runs before the dialog opens, so a platform::Error from columnList is reported without
        // the user having chosen a file first.
        QString columns = columnList();

        frmMDIMain *main = frmMDIMain::instance();
        if (!main)
            throw platform::Error(91, Source, QStringLiteral("Das Hauptfenster ist nicht geladen."));
        ui::CommonDialog &dlg = main->mainDlg();
        // Makes ShowSave throw when the user cancels. That skips afterDialog and the export and
        // lands in the catch below, which tells a cancel by its error number.
        dlg.setCancelError(true);
        dlg.setDialogTitle(title);
        dlg.setFlags(ExportDialogFlags);
        dlg.setFilter(ExportFilter);
        dlg.setFilterIndex(filterIndex);
        dlg.setFileName(QStringLiteral("unbenannt"));
        dlg.ShowSave();

        if (afterDialog)
            afterDialog();

        ui::SetMousePointer(ui::Pointer::Hourglass);
        ui::ProgressBar *bar = ListenFenster::ProgressBar();
        bar->setMin(0);
        bar->setMax(g->rowCount());
        bar->setValue(0);
        bar->setVisible(true);

        const QString path = dlg.fileName();
        // Read back from the dialog because the user may have switched the format. The cases
        // follow the order of the entries in ExportFilter, counted from 1, so a new or moved
        // filter needs its case changed too.
        switch (dlg.filterIndex()) {
        case 1:
            g->Export(path, ui::Grid::ExportExcel, columns, option, 0);
            break;
        case 2:
            g->Export(path, ui::Grid::ExportXml, columns, option, 0);
            break;
        case 3:
            g->Export(path, ui::Grid::ExportText, columns, option, 0, 0, QString(), QStringLiteral("\t"));
            break;
        case 4:
            g->Export(path, ui::Grid::ExportCsv, columns, option, 0, 0, QStringLiteral("\""), QStringLiteral(";"));
            break;
        default:
            break;
        }
        // An export without rows raises no row event to end the progress.
        bar->setVisible(false);
        ui::SetMousePointer(ui::Pointer::Default);
    } catch (const platform::Error &e) {
        // Clears the progress before the cancel test and the message, so neither path leaves the
        // bar or the hourglass behind.
        ListenFenster::ProgressBar()->setVisible(false);
        ui::SetMousePointer(ui::Pointer::Default);
        if (e.number() == ui::CommonDialog::CancelErrorNumber)
            return;
        mdlDezuzorurodu50::ShowError(e, procedure);
    }
}

void ExportProgress(int row, int total)
{
    ui::ProgressBar *bar = ListenFenster::ProgressBar();
    bar->setValue(row);
    // Rows count up to total: with 200 rows the call (200, 200) ends the display, and earlier
    // calls only move the bar.
    if (row == total) {
        bar->setVisible(false);
        ui::SetMousePointer(ui::Pointer::Default);
    }
}

void ShowExportError(int number, const QString &text)
{
    // The progress is cleared first because the message box waits for the user.
    ListenFenster::ProgressBar()->setVisible(false);
    ui::SetMousePointer(ui::Pointer::Default);
    ShowExportFailure(number, text);
}

void ShowExportFailure(int number, const QString &text)
{
    // Only error 75 has its text replaced; other numbers show the text passed in.
    const QString reason = number == 75
                               ? QStringLiteral("Entweder haben Sie ein ungültigen Dateiname angegeben, oder die Datei "
                                                "ist bereits geöffnet.")
                               : text;
    const int icon = platform::file::IsSystemFileFailure(number) ? ui::vbCritical : ui::vbInformation;
    // The grid writes its file whole or not at all: a failed export saved no row.
    ui::MsgBox(QStringLiteral("Die Datensätze konnten nicht gespeichert werden; die Datei wurde nicht geschrieben."
                              "\r\n\r\nFehlergrund: ")
                   + reason,
               ui::vbOKOnly | icon, QStringLiteral("Systemmeldung..."));
}

} // namespace ListenExport
