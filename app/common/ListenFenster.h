#pragma once

#include "ListenGrid.h"

#include <Variant.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;
namespace ado { class Connection; }
namespace platform::ui {
class CommandBar;
class DataGrid;
class LoadedRow;
class Panel;
class ProgressBar;
} // namespace platform::ui

// Pieces (e) to (g) of the list-window framework, beside ListenGrid's (a) to (d): the glue
// between a list window and its grid, the delete with its cascade, and the export. One
// implementation; a window only gives its line (Line) and calls the public routines from its
// own handlers where a routine has a name of the window's. The print queue (h) is
// PrintContainer, the print catalogue and run (i) PrintCatalogue.
class ListenFenster : public QObject
{
    Q_OBJECT
public:
    // A pane of the detail grid, named by the detail grid's Tag.
    struct DetailView
    {
        QString tag;                     // "Lieferant", "SerienNummer", "DruckContainer", ...
        std::function<void()> load;      // the pane's loader, for the now current record
        bool followsRecord = true;       // reloaded when the current row changes (a queue is not)
        QString contextBand;             // the detail toolbar's popup band; empty: no menu
    };

    // Which columns the export writes.
    enum class ExportColumns {
        AllFieldNames, // every FieldName of the catalogue in the order the table returns them
        AllBut,        // the same without the keys of exportList ("PIN")
        NotIntern,     // the FieldNames whose Intern is 0
        Fixed,         // exportList as it stands
        Visible,       // "": the grid's visible columns in display order
    };

    // One cascade step: the rows of table whose column (any of columns) equals the deleted
    // row's key. when, if set, decides at run time whether the step runs (a table only on SQL
    // Server). Table and column names are the program's own.
    struct CascadeStep
    {
        QString table;
        QStringList columns;
        std::function<bool()> when;
    };

    struct Line
    {
        // Names under which failures are reported: formName + "." + the routine.
        QString formName;                          // "frmArtikel"
        QString gridName;                          // "sevArtikel"

        // (e) Record dialog, context band, tools, picture, detail views.
        // Opens the current record in the window's record dialog (Enter, locked column).
        std::function<void()> openRecord;
        // Locked columns the window prepares itself (its beforeEdit runs for them).
        QStringList ownLockedColumns;
        // The window's own edit preparation, after the locked-column rule.
        std::function<void(int row, int col, QString &editText, bool &cancel)> beforeEdit;
        platform::ui::CommandBar *toolBar = nullptr;   // the window's main toolbar
        QString contextBand;                           // "popArtikel"
        QStringList recordTools;                       // enabled exactly while rows exist
        // The window's own tool rules after the record tools (may be empty).
        std::function<void(bool hasRows)> updateTools;
        platform::ui::Panel *picture = nullptr;        // none: the window shows no picture
        std::function<QString()> pictureFolder;        // [] { return gPictureArtikelPath; }
        QString pictureColumn = QStringLiteral("FileName");
        QString noPictureText;                         // "Kein Artikelbild vorhanden."
        QString badPictureText;                        // "Artikelbild kann nicht angezeigt werden."
        // The picture tools' word for it ("Artikelbild"), and what they say when a picture cannot
        // be opened (empty: badPictureText). With blankNameIsNoPicture a name of blanks is
        // "no picture" to them, else one that cannot be opened.
        QString pictureWord;
        QString pictureOpenFailText;
        bool blankNameIsNoPicture = false;
        platform::ui::DataGrid *detailGrid = nullptr;
        platform::ui::CommandBar *detailToolBar = nullptr;  // holds the panes' popup bands
        std::vector<DetailView> detailViews;
        // The column that takes the width the others leave, per grid, after a splitter move
        // (empty: none).
        QString fillColumn;
        QString detailFillColumn;

        // (f) Delete.
        QString deleteQuestion;                        // the whole question text
        QString deleteTitle = QStringLiteral("Löschen...");
        QString plural;                                // "Artikel", "Kunden": the failure text
        QString cascadeKey;                            // the column handed to the cascade ("EAN")
        std::vector<CascadeStep> cascade;              // in order, per selected row
        // Further rows a window removes per selected row, after the steps (may be empty).
        std::function<void(ado::Connection &connection, const ado::Variant &key)> cascadeMore;
        // Runs first, before the question: may change the selection and call DeleteSelected
        // again (the inner call runs a full cycle); false cancels this call.
        std::function<bool()> deleteGuard;
        // The window's steps after the requery and refresh of a delete that went through
        // (rebuild a tree that lost a group, reload the detail pane). Not after a failure.
        std::function<void()> afterDelete;

        // (g) Export.
        ExportColumns exportColumns = ExportColumns::AllFieldNames;
        QStringList exportList;
        int exportOption = 2;        // 2 captions in the header row, 1 keys
        int exportFilterIndex = 1;   // the filter preselected in the save dialog
        bool exportAsk = true;       // ask for the selected rows only when more than one is
        QString exportTitle = QStringLiteral("Speichern");
        QString exportProcedure;     // "SaveArtikel"
    };

    // The grid and catalogue come from listenGrid; the transaction of a
    // delete and the cascade run on listenGrid->setup().connection.
    ListenFenster(ListenGrid *listenGrid, Line line, QObject *parent = nullptr);
    ~ListenFenster() override;

    ListenGrid *listenGrid() const { return m_listenGrid; }
    platform::ui::DataGrid *grid() const;
    const Line &line() const { return m_line; }

    // --- (e) -------------------------------------------------------------------------------
    // The grid's edit start: on typing with gStartLabelEdit, else only on request.
    void ApplyEditStartMode();
    // The record tools enabled exactly while the grid has rows, then the window's own rule.
    void UpdateToolBar();
    // RowChange: the current row's picture or one of the two captions, then the detail view
    // named by the detail grid's Tag when it follows the record. Also called by the window
    // after a save and after a picture was added or removed.
    void RowChange();
    void ShowPicture();
    // The picture pane's fit from Config.ini [section] AutosizePicture of the company: a
    // missing or empty key is written "1"; "1" fits the picture and checks the main toolbar's
    // tool. TogglePictureFit follows the tool's new check mark: the pane and the setting ("1"
    // or "0") change with it.
    void LoadPictureFit(const QString &section, const QString &tool);
    void TogglePictureFit(const QString &section, const QString &tool);
    // The picture tools. SetPictureName writes the bare name into the current row's picture
    // column, redraws the grid and shows the row again. DeletePictureLink asks "Möchten Sie den
    // Verweis auf das <word> wirklich löschen?" and empties the column. OpenPicture hands the
    // current row's picture to the desktop's program: only an image inside the picture folder,
    // else a message. SetPictureName and DeletePictureLink throw platform::Error.
    void SetPictureName(const QString &name);
    void DeletePictureLink();
    void OpenPicture();
    // A failed write of the current row leaves no edit pending; failures are passed over.
    void CancelPendingEdit();
    // The record moves DataFirst ... DataLast and DatabaseFirst ... DatabaseLast on grid; false
    // for any other tool.
    static bool MoveRecord(platform::ui::DataGrid *grid, const QString &tool);
    // A fixed column of a pane: width in twips (0: as it is), alignment (-1: as it is) and
    // caption (empty: as it is). Throws platform::Error 5 for a column the grid does not have.
    static void SetColumn(platform::ui::DataGrid *grid, const char *key, int width, int alignment = -1,
                          const QString &caption = QString());
    static void HideColumns(platform::ui::DataGrid *grid, std::initializer_list<const char *> keys);
    void ReloadDetailView();
    // Runs the loader of the pane tag names (any pane, also one that does not follow the
    // record); false for an unknown tag.
    bool LoadDetailView(const QString &tag);
    // The splitter moved: both grids are refreshed and their last column stretched again.
    void SplitterResize();

    // --- (f) -------------------------------------------------------------------------------
    // Deletes the grid's selected rows: the grid's DeleteSelected with this piece's handlers
    // (question, guard, cascade and rows in one transaction, progress, failure, requery).
    void DeleteSelected();
    // The cascade for one key, on connection, inside the caller's transaction: the steps
    // in order, then cascadeMore. Throws platform::Error on the first failure.
    void RunCascade(ado::Connection &connection, const ado::Variant &key) const;
    // The steps alone, for a delete outside a window (the same rows go).
    static void RunCascade(ado::Connection &connection, const std::vector<CascadeStep> &steps, const ado::Variant &key);

    // --- (g) -------------------------------------------------------------------------------
    // The export command: save dialog, question, progress and the grid's Export.
    void Export(QWidget *owner);
    // The export's column list by the line's rule (empty for Visible).
    QString ExportColumnList() const;
    bool onlySelected() const { return m_onlySelected; }

    // The main window's progress bar, or a stand-in while there is no main window.
    static platform::ui::ProgressBar *ProgressBar();

private:
    void grid_KeyPress(int &keyAscii);
    void grid_BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void grid_MouseDown(int button, int shift, int x, int y);
    void grid_BeforeDelete(bool &cancel);
    void grid_DeleteProgress(int done, int total);
    void grid_DeleteError(const QString &reason);
    void grid_AfterDelete();
    void grid_ExportRow(int row, int total, bool &skip);
    void grid_ExportError(int unused, int number, const QString &text);
    void detail_MouseDown(int button, int shift, int x, int y);
    void endTransaction(bool commit);

    ListenGrid *m_listenGrid;
    Line m_line;
    bool m_onlySelected = false;
    // The delete's transaction is open from the confirmed BeforeDelete to AfterDelete.
    bool m_inTransaction = false;
    bool m_deleteFailed = false;
    int m_deleteDepth = 0;
};
