#pragma once

#include <QString>

#include <functional>

namespace platform::ui { class DataGrid; }

// The export of the list-window framework for any grid: the list windows use it
// through ListenFenster::Export, other windows with a grid of their own call it directly and
// connect the grid's ExportRow and ExportError to ExportProgress and ShowExportError.
namespace ListenExport {

// Save dialog of the main window (title, the four formats, preselected filter, "unbenannt"),
// then afterDialog, progress on the main window's bar and the grid's Export of the columns
// columnList gives (keys joined by ","; "" the visible ones) with option (2: captions in the
// header row). Failures are reported under procedure; a cancelled dialog ends silently.
void ExportGrid(platform::ui::DataGrid *grid, const QString &title, int filterIndex,
                const std::function<QString()> &columnList, int option, const QString &procedure,
                const std::function<void()> &afterDialog = {});
// The grid's ExportRow: the progress; the last row hides it.
void ExportProgress(int row, int total);
// The grid's ExportError: the progress ended, then ShowExportFailure.
void ShowExportError(int number, const QString &text);
// "Die Datensätze konnten nicht gespeichert werden; die Datei wurde nicht geschrieben." (the
// grid writes its file whole or not at all) with the reason: for error 75 (a bad
// name, a file held open) the sentence that says so, as information; for a reason of the disk
// or the system (a full disk, a missing or read-only folder, a refused permission) the grid's
// text naming it, as an error; for any other error the grid's text, as information.
void ShowExportFailure(int number, const QString &text);

} // namespace ListenExport
