#pragma once

#include "OleColor.h"
#include "platform_ui_export.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace ado {
class Recordset;
class Variant;
} // namespace ado

namespace platform::ui {

class DataGrid;

namespace Internal {
class GridDelegate;
class GridModel;
class GridView;
class LoadedRowImpl;
} // namespace Internal

// The codes of the grid's column and sort settings. Stored catalogue rows carry them, so
// they never change.
namespace Grid {
enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

enum ColumnType {
    TypeText = 0,
    TypeStandard = 1, // what the list catalogues give every plain column: shown and edited as text
    TypeDate = 2,
    TypeTime = 3,
    TypeMoney = 4,
    TypeBoolean = 5, // shown as a check box
    TypeDecimal = 6,
    TypeInteger = 7, // whole numbers: right-aligned, only digits while edited
    TypeChoiceList = 64, // edited by picking from a list the window fills
};

enum SortCode { SortNone = 0, SortAscending = 1, SortDescending = 2 };

// The kind of value a bound column holds.
enum ValueKind {
    KindText = 0,
    KindNumber = 1,
    KindBoolean = 2,
    KindDate = 3,
    KindTime = 4,
    KindDateTime = 5,
    KindCurrency = 6,
    KindOther = 7,
};

// How unbound cells compare when their column is sorted.
enum SortKind {
    SortAsText = 0,
    SortAsNumber = 1,
    SortAsDate = 2,   // "dd.mm.yyyy"
    SortAsAmount = 3, // currency text "1.234,50 €"
};

// 0: editing starts only on F2 or a double click; 2: typing or a click on the current
// cell starts it.
enum EditStartMode { EditOnRequest = 0, EditOnTyping = 2 };

enum ExportFormat { ExportText = 0, ExportCsv = 1, ExportExcel = 2, ExportXml = 3 };

// The option value of Export: which header row the file gets.
enum ExportHeader { HeaderKeys = 1, HeaderCaptions = 2 };

// The colour slots, in the order the colour scheme writes them.
enum class ColorSlot {
    RowBack,
    RowText,
    AlternateRowBack,
    EmptyAreaBack,
    HeaderBack,
    GridLines,
    Frame,
    CaptionBack,
    CaptionText,
    SelectionBack,
    SelectionText,
    EditorBack,
    RowHeaderBack,
    CheckBoxBack,
    HeaderBorder,
    CurrentRowBack,
    ScrollBarBack,
    ButtonBack,
    ButtonText,
    HeaderText,
};
} // namespace Grid

// One column of a grid. Owned by its grid and valid until it is removed or the columns are
// cleared. Widths are twips; a width set comes back unchanged until the user resizes.
class PLATFORM_UI_EXPORT GridColumn
{
public:
    GridColumn(const GridColumn &) = delete;
    GridColumn &operator=(const GridColumn &) = delete;

    QString key() const { return m_key; }
    int index() const; // 1-based, in the order the columns were added
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Display order. Equal positions keep the order of addition; -1 sorts first.
    int position() const { return m_position; }
    void setPosition(int position);
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    bool button() const { return m_button; }
    void setButton(bool on);
    int type() const { return m_type; }
    void setType(int type);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    int width() const { return m_width; }
    void setWidth(int twips); // <= 0: the default width
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    QString description() const { return m_description; }
    void setDescription(const QString &text);
    int sortState() const { return m_sortState; }
    int valueKind() const { return m_valueKind; }
    int sortKind() const { return m_sortKind; }
    void setSortKind(int kind);
    // Takes the width the other visible columns leave, at least what its caption and the
    // rows on screen need. Callers apply it again after a resize.
    void FillWidth();

private:
    friend class DataGrid;
    GridColumn(DataGrid *grid, const QString &key, const QString &caption, int width);
    void changed();

    DataGrid *m_grid;
    QString m_key;
    QString m_caption;
    int m_position = 0;
    int m_alignment = Grid::AlignLeft;
    bool m_button = false;
    int m_type = Grid::TypeText;
    bool m_visible = true;
    int m_width = 0;
    bool m_locked = false;
    QString m_description;
    int m_sortState = Grid::SortNone;
    int m_valueKind = Grid::KindText;
    int m_sortKind = Grid::SortAsText;
    int m_field = -1; // bound: index of the field it shows
    bool m_fill = false; // keeps taking what the other columns leave, also after a resize
};

// One row of an unbound grid. Owned by its grid, valid until the rows are cleared.
class PLATFORM_UI_EXPORT GridRow
{
public:
    GridRow(const GridRow &) = delete;
    GridRow &operator=(const GridRow &) = delete;

    QString key() const { return m_key; }
    int index() const; // 1-based, in the order on screen
    // Throws platform::Error 5 for an unknown column key.
    QString cell(const QString &columnKey) const;
    void setCell(const QString &columnKey, const QString &text);
    // All cells by column index from column 1 on, shared, not copied; may hold fewer than the
    // grid's columns (the rest are empty).
    QStringList cells() const { return m_cells; }
    bool checked() const { return m_checked; }
    // Raises OnCheckBoxChange; a handler that cancels keeps the old value.
    void setChecked(bool checked);
    QString rowHeaderText(int which) const; // 1 or 2
    void setRowHeaderText(int which, const QString &text);

private:
    friend class DataGrid;
    GridRow(DataGrid *grid, const QString &key);

    DataGrid *m_grid;
    QString m_key;
    QStringList m_cells; // by column index
    // Set on few rows: made when first set, so that a grid of many rows does not carry them.
    std::unique_ptr<std::array<QString, 2>> m_headers;
    bool m_checked = false;
};

// One unbound row for DataGrid::AddRows: its key and its cells from column 1 on.
struct GridRowData
{
    QString key;
    QStringList cells;
};

// What a RowLoaded handler sees of the row being prepared for display. The recordset stands
// on that row while the handler runs.
class PLATFORM_UI_EXPORT LoadedRow
{
public:
    virtual ~LoadedRow();
    // The stored value of a column or field. Throws platform::Error 5 for an unknown key.
    virtual ado::Variant Value(const QString &key) const = 0;
    // Display text only; the stored value stays.
    virtual void SetText(const QString &key, const QString &text) = 0;
    virtual void SetForeColor(const QString &key, OleColor color) = 0;
    virtual void SetForeColor(int columnIndex, OleColor color) = 0;
    virtual void SetBold(const QString &key, bool bold) = 0;
    virtual void SetRowHeaderText(int which, const QString &text) = 0;
};

// The data grid. It shows either a recordset of the data-access layer (bound), reading rows
// on demand, or rows added from code (unbound). Rows and columns are numbered from 1.
//
// Properties use Qt's naming (caption(), setCaption()); methods and events keep the names
// the windows' handlers use. Events are direct signals raised inside the call that causes
// them, in the documented order; arguments passed by reference are in/out. Handlers may
// show dialogs, pump events and call back into the grid.
class PLATFORM_UI_EXPORT DataGrid : public QWidget
{
    Q_OBJECT
public:
    // Settings the colour scheme writes into the grid kit as a whole; stored for the run.
    struct KitSettings
    {
        OleColor colors[3] = {0, 0, 0};
        int number = 0;
        double vatFull = 0;
        double vatHalf = 0;
    };
    static KitSettings &kitSettings();

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Settings
    QString caption() const;
    void setCaption(const QString &caption);
    bool showCaption() const;
    void setShowCaption(bool show);
    QString tag() const;
    void setTag(const QString &tag);
    bool allowEdit() const;
    void setAllowEdit(bool allow);
    bool allowDelete() const;
    void setAllowDelete(bool allow);
    bool multiSelect() const;
    void setMultiSelect(bool multi);
    bool allowColumnSort() const;
    void setAllowColumnSort(bool allow);
    bool allowColumnResize() const;
    void setAllowColumnResize(bool allow);
    bool columnHeaders() const;
    void setColumnHeaders(bool shown);
    bool gridLines() const;
    void setGridLines(bool shown);
    int borderStyle() const;
    void setBorderStyle(int style);
    int rowHeight() const; // twips
    void setRowHeight(int twips);
    bool verticalScrollBar() const;
    void setVerticalScrollBar(bool shown);
    bool redraw() const;
    // Off while columns are built; on again paints once.
    void setRedraw(bool on);
    int editStartMode() const;
    void setEditStartMode(int mode);
    bool checkBoxes() const;
    void setCheckBoxes(bool shown);
    // Up to two fixed columns ahead of the data, each with a caption and a text per row.
    int rowHeaderCount() const;
    void setRowHeaderCount(int count);
    void setRowHeaderCaption(int which, const QString &caption);
    void setRowHeaderWidth(int which, int twips);
    bool rowHeadersVisible() const;
    void setRowHeadersVisible(bool visible);
    double vatFull() const;
    void setVatFull(double rate);
    double vatHalf() const;
    void setVatHalf(double rate);
    OleColor color(Grid::ColorSlot slot) const;
    void setColor(Grid::ColorSlot slot, OleColor ole) noexcept;
    // Several colours at once, as setColor each, the grid restyled once.
    void setColors(std::initializer_list<std::pair<Grid::ColorSlot, OleColor>> colors) noexcept;
    bool captionBold() const;
    void setCaptionBold(bool bold) noexcept;
    void setGridFont(const QFont &font);

    // Columns
    // true: rows and columns; false: rows only.
    void Clear(bool withColumns);
    // Appended on the right. Throws platform::Error 5 when the key exists.
    GridColumn *AddColumn(const QString &key, const QString &caption = QString(), int widthTwips = 0);
    int columnCount() const;
    // Throw platform::Error 9 for an index outside 1..columnCount, 5 for an unknown key.
    GridColumn *Column(int index) const;
    GridColumn *Column(const QString &key) const;
    // 1-based index of the column, or -1.
    int IndexOf(const QString &key) const;
    // Throws platform::Error 5 for an unknown key.
    void RemoveColumn(const QString &key);
    // Widens every shown column (a filling one aside) to what its caption and the rows on
    // screen need, whether the grid has room or not; a grid too narrow then scrolls. For grids
    // whose widths are no user's. Columns are otherwise widened only as far as the grid has
    // room, on the screen only.
    void SizeColumnsToContent();

    // Binding. The grid shares the recordset and reads its rows without copying them. A
    // grid without columns makes one per field (key = caption = field name); otherwise
    // columns match fields by key. Setting it moves to row 1 and raises RowChange.
    void setDataSource(const std::shared_ptr<ado::Recordset> &recordset);
    std::shared_ptr<ado::Recordset> dataSource() const;
    // Re-reads the rows (after Requery, AddNew); keeps the sort and, when it still exists,
    // the current record.
    void Refresh();
    // Off by default. On: a refresh, a requery of the recordset and a row it inserts or removes
    // keep what RowLoaded made of each row that stands at the same place with the same values,
    // so that RowLoaded runs again only for the rows that are new or changed. For bound grids
    // whose RowLoaded handler reads nothing but the row (a new data source, Clear and changes of
    // the columns still prepare every row anew).
    bool reuseUnchangedRows() const;
    void setReuseUnchangedRows(bool on);
    // Off by default. On: the text columns give way to the others. Where the columns are wider
    // together than the view, the text columns before the last column of figures, dates or
    // check boxes are narrowed, down to their captions' widths, as far as that column then
    // stands in view; a text column takes room only once the other columns have what they need.
    // For a grid whose amounts must stay in sight on a small screen (a cut text shows whole as
    // the cell's tool tip).
    bool textColumnsGiveWay() const;
    void setTextColumnsGiveWay(bool on);
    // Every row's look is made anew by RowLoaded when it is next drawn: for a handler that
    // reads more than the row, once what else it reads has changed.
    void RedrawRows();
    // Prepares the rows on screen now, as the grid does on its own once the event loop runs:
    // RowLoaded for the rows without their look, and the columns fitted where a row the
    // recordset took in needs more room. For a window that adds a row through the recordset
    // and shows it complete before it goes on, without a Refresh reading every row again.
    void PrepareVisibleRows();

    // Unbound rows. The text is split at TAB into the cells from column 1 on; a key makes
    // the row findable.
    GridRow *AddRow(const QString &text, int number = 0, const QString &text2 = QString(),
                    const QString &rowKey = QString());
    // Many unbound rows at the end in one insertion; the cell lists are shared, not copied.
    void AddRows(std::vector<GridRowData> rows);
    // Throw platform::Error 9 for an index outside 1..rowCount, 5 for an unknown key.
    GridRow *Row(int index) const;
    GridRow *Row(const QString &key) const;
    int rowCount() const;

    // Navigation and selection
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    int row() const; // current row, 0 when empty
    // Moves focus and selection to the row and raises RowChange.
    void setRow(int row);
    int selectedCount() const;
    int SelectedRow(int i) const; // i from 0; the row number
    QList<int> SelectedRows() const; // every selected row number, ascending, read once
    bool RowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    void SelectAll();
    // Any row's stored value and display text, without moving the current record.
    // Throw platform::Error 5 for an unknown key, 9 for a row out of range.
    ado::Variant CellValue(int row, const QString &key) const;
    QString CellText(int row, const QString &key) const;
    // Moves the current row for a key another control forwards: arrows, PgUp/PgDn,
    // Home/End. Returns true when the key was used.
    bool HandleKeyDown(int &keyCode, int &shift);

    // Editing
    // Opens the editor on the cell at once (a choice list offers its list).
    void EditCell(int row, const QString &key);
    // Adds an entry to the choice list the grid asked for in ChoiceListRequested.
    void AddListEntry(const QString &text, const QString &text2 = QString());

    // Sort by a column: Grid::SortAscending / SortDescending / SortNone. The recordset
    // itself is reordered, so walking it gives the order on screen. Raises AfterSort.
    void Sort(const QString &key, int code);

    // Find: "Field op Value" with op one of = <> < > <= >= LIKE; the value a number or a
    // '...' literal ('' for a quote). Moves to the first match from the top and raises
    // RowChange; false and no move when nothing matches. Throws platform::Error 5 on
    // criteria it cannot read.
    bool Find(const QString &criteria, int searchFlag = 0);
    // The first row whose cell equals the value, or 0.
    int FindRow(const QString &key, const QString &value) const;

    // Deletes the selected rows through the recordset (unbound: from the grid):
    // BeforeDelete, then per row DeleteProgress, DeleteError on the first failure, then
    // AfterDelete. Failures surface only through DeleteError.
    void DeleteSelected();

    // Writes the rows to a file; see the export formats. Never throws: failures raise
    // ExportError. columnList: keys joined by ","; "" means all visible columns in display
    // order and comes back filled.
    void Export(const QString &path, int format, QString &columnList, int option, int unused1 = 0,
                int unused2 = 0, const QString &qualifier = QString(),
                const QString &separator = QString());

    // The view, for tests that drive it.
    QWidget *view() const;

signals:
    void RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void BeforeEdit(int row, int col, QString &editText, bool &cancel);
    void BeforeUpdate(int row, int col, QString &newText, bool &cancel);
    void AfterUpdate(int row, int col, const QString &newText);
    void EditError(int number, const QString &text);
    void OnCheckBoxChange(int row, bool newValue, bool &cancel);
    void ChoiceListRequested(int row, int col, int unused);
    void ListEntryPicked(int row, const QString &text);
    void RowChange(int newRow);
    void Click();
    void CellClick(int row, int col);
    void DblClick();
    void MouseDown(int button, int shift, int x, int y);
    void MouseClick(int button, int shift, int x, int y);
    void KeyPress(int &keyAscii);
    void KeyDown(int &keyCode, int &shift);
    void KeyUp(int &keyCode, int &shift);
    void GotFocus();
    void ColumnResize(int colIndex, int newWidthTwips);
    void AfterSort();
    void BeforeDelete(bool &cancel);
    void DeleteProgress(int done, int total);
    void DeleteError(const QString &reason);
    void AfterDelete();
    void ExportRow(int row, int total, bool &skip);
    void ExportError(int unused, int number, const QString &text);

private:
    friend class GridColumn;
    friend class GridRow;
    friend class Internal::GridDelegate;
    friend class Internal::GridModel;
    friend class Internal::GridView;
    friend class Internal::LoadedRowImpl;
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::ui
