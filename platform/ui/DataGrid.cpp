/*
 * Shows rows in a table view, either read from a recordset or kept as the grid's own GridRow
 * objects; a set recordset decides which. A row's look is gathered late: a change drops it,
 * schedulePrepare posts one pass, and that pass raises RowLoaded for the rows in view and then
 * fits the widths. Public methods count rows and columns from 1, private ones from 0, and model
 * columns also count the leading check box and row headers. The flags moving, preparing and
 * settingWidths mark the grid's own changes, so that its signal handlers pass over them.
 */
#include "DataGrid_p.h"

#include "DialogSeam.h"
#include "FindCriteria_p.h"
#include "KeyCodes.h"
#include "Lookup_p.h"
#include "Twips.h"

#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

Q_LOGGING_CATEGORY(lcDataGrid, "vyx.ui.datagrid")

namespace platform::ui {

namespace {

const QString Source = QStringLiteral("DataGrid");
constexpr int DefaultColumnPixels = 100;

Error unknownColumn(const QString &key)
{
    return Error(5, Source, QStringLiteral("Unbekannte Spalte: %1").arg(key));
}

Error outOfRange()
{
    return Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
}

// Reduces a field's type to the few kinds the grid tells apart when it edits, toggles and shares
// out widths. A type not listed becomes KindOther, which isTextColumn treats like text.
int valueKindOf(int adoType)
{
    switch (adoType) {
    case ado::adBoolean:
        return Grid::KindBoolean;
    case ado::adCurrency:
        return Grid::KindCurrency;
    case ado::adDate:
    case ado::adDBDate:
        return Grid::KindDate;
    case ado::adDBTime:
        return Grid::KindTime;
    case ado::adDBTimeStamp:
        return Grid::KindDateTime;
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adSingle:
    case ado::adDouble:
    case ado::adDecimal:
    case ado::adTinyInt:
    case ado::adUnsignedTinyInt:
    case ado::adUnsignedSmallInt:
    case ado::adUnsignedInt:
    case ado::adBigInt:
    case ado::adUnsignedBigInt:
    case ado::adNumeric:
        return Grid::KindNumber;
    case ado::adBSTR:
    case ado::adChar:
    case ado::adVarChar:
    case ado::adLongVarChar:
    case ado::adVarWChar:
    case ado::adLongVarWChar:
    case ado::adGUID:
        return Grid::KindText;
    default:
        return Grid::KindOther;
    }
}

} // namespace

// --- LoadedRow -------------------------------------------------------------------------

LoadedRow::~LoadedRow() = default;

namespace Internal {

// The row object a RowLoaded handler writes into.
class LoadedRowImpl final : public LoadedRow
{
public:
    // Refers to a look that is a local of prepareRows, so a RowLoaded handler must not keep the
    // object after it returns.
    LoadedRowImpl(DataGrid::Private *d, int row, RowLook &look) : d(d), m_row(row), m_look(look) {}

    ado::Variant Value(const QString &key) const override
    {
        // With an open recordset the key names a field, so a handler can also read fields for
        // which there is no column. Otherwise the key has to be a column's.
        if (d->bound()) {
            const int field = d->fieldOf(key);
            if (field < 0)
                throw unknownColumn(key);
            return d->recordset->valueAt(m_row, field);
        }
        const int index = d->q->IndexOf(key);
        if (index < 0)
            throw unknownColumn(key);
        return d->storedValue(m_row, index - 1);
    }

    // Writes into the look and not into the cell: displayText prefers this text, while storedValue
    // and with it sorting and finding go on using the stored one.
    void SetText(const QString &key, const QString &text) override { m_look.texts[slot(key)] = text; }
    void SetForeColor(const QString &key, OleColor color) override { m_look.fore[slot(key)] = color; }

    void SetForeColor(int columnIndex, OleColor color) override
    {
        if (columnIndex < 1 || columnIndex > int(d->columns.size()))
            throw outOfRange();
        m_look.fore[std::size_t(columnIndex - 1)] = color;
    }

    void SetBold(const QString &key, bool bold) override { m_look.bold[slot(key)] = bold ? 1 : 0; }

    void SetRowHeaderText(int which, const QString &text) override
    {
        if (which != 1 && which != 2)
            throw outOfRange();
        m_look.headers[which - 1] = text;
        // Noted apart from the text, so that an empty header text given here can be told from none
        // given.
        m_look.hasHeaders[which - 1] = true;
    }

private:
    // Turns a key into the 0-based place in the look's vectors, which hold one entry per column.
    // An unknown key throws before anything is written.
    std::size_t slot(const QString &key) const
    {
        const int index = d->q->IndexOf(key);
        if (index < 0)
            throw unknownColumn(key);
        return std::size_t(index - 1);
    }

    DataGrid::Private *d;
    int m_row;
    RowLook &m_look;
};

} // namespace Internal

// --- GridColumn ------------------------------------------------------------------------

GridColumn::GridColumn(DataGrid *grid, const QString &key, const QString &caption, int width)
    : m_grid(grid), m_key(key), m_caption(caption), m_width(width)
{
}

// Looks the column up in the grid's list and counts from 1, so the number changes when a column
// before it is removed. Callers subtract 1 before they index a vector.
int GridColumn::index() const
{
    return Internal::indexOfOwned(m_grid->d->columns, this);
}

void GridColumn::changed()
{
    m_grid->d->applyColumn(this);
}

void GridColumn::setCaption(const QString &caption)
{
    m_caption = caption;
    m_grid->d->model->headersChanged();
}

// applyOrder sorts by this value and keeps the list order among equals, so positions may have gaps
// or repeat: 10, 20, 20 is a valid set. The column's index and the rows' cells stay as they are.
void GridColumn::setPosition(int position)
{
    m_position = position;
    m_grid->d->applyOrder();
}

void GridColumn::setAlignment(int alignment)
{
    m_alignment = alignment;
    m_grid->d->view->viewport()->update();
}

void GridColumn::setButton(bool on)
{
    m_button = on;
    m_grid->d->view->viewport()->update();
}

// The type decides how formatted renders a value, and a RowLoaded handler can read it, so the
// looks are dropped and gathered again instead of merely painted again.
void GridColumn::setType(int type)
{
    m_type = type;
    m_grid->d->invalidateLooks();
}

void GridColumn::setVisible(bool visible)
{
    m_visible = visible;
    changed();
}

// A width given outright ends the filling mode, otherwise the next refillColumns would overwrite
// it. The value is in twips; 0 or less makes applyColumn use the default of 100 pixels.
void GridColumn::setWidth(int twips)
{
    m_fill = false;
    m_width = twips;
    changed();
}

void GridColumn::setLocked(bool locked) { m_locked = locked; }

void GridColumn::setDescription(const QString &text)
{
    m_description = text;
    m_grid->d->model->headersChanged();
}

void GridColumn::setSortKind(int kind) { m_sortKind = kind; }

// Takes the room the other shown sections leave in the viewport, but at least 20 pixels and the
// column's own content width. With a viewport of 500, others of 430 and a content of 90 the result
// is 90 and not 70, and the grid scrolls sideways. refillColumns repeats this once the others have
// changed.
void GridColumn::FillWidth()
{
    DataGrid::Private *d = m_grid->d.get();
    QHeaderView *header = d->view->horizontalHeader();
    const int own = d->modelColumnOf(index() - 1);
    int others = 0;
    for (int section = 0; section < header->count(); ++section) {
        if (section != own && !header->isSectionHidden(section))
            others += header->sectionSize(section);
    }
    const int available = d->view->viewport()->width() - others;
    const int pixels = std::max({20, available, own >= 0 ? d->contentWidth(own) : 0});
    // Written directly, since setWidth would clear m_fill and the column would stop following the
    // others.
    m_width = PixelsToTwipsX(pixels);
    m_fill = true;
    changed();
}

// --- GridRow ---------------------------------------------------------------------------

GridRow::GridRow(DataGrid *grid, const QString &key)
    : m_grid(grid), m_key(key)
{
}

// Looked up in the grid's list at each call, so the number is right after a sort or a deletion has
// moved the row. Callers take a result below 1 as a row that is not in the list.
int GridRow::index() const
{
    return Internal::indexOfOwned(m_grid->d->rows, this);
}

QString GridRow::cell(const QString &columnKey) const
{
    const int index = m_grid->IndexOf(columnKey);
    if (index < 0)
        throw unknownColumn(columnKey);
    // value() answers with an empty text beyond the cells the row holds, so a short row can be
    // read without being filled up first.
    return m_cells.value(index - 1);
}

void GridRow::setCell(const QString &columnKey, const QString &text)
{
    const int index = m_grid->IndexOf(columnKey);
    if (index < 0)
        throw unknownColumn(columnKey);
    // A row may hold fewer cells than there are columns: writing column 5 of a row with two cells
    // appends three empty ones first.
    while (m_cells.size() < index)
        m_cells.append(QString());
    m_cells[index - 1] = text;
    const int row = this->index() - 1;
    if (row >= 0)
        m_grid->d->invalidateRow(row);
}

void GridRow::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    bool cancel = false;
    const int row = index();
    // Raised before the state changes, so a handler that reads checked() still sees the old value,
    // and setting cancel leaves the row as it was.
    emit m_grid->OnCheckBoxChange(row, checked, cancel);
    if (cancel)
        return;
    m_checked = checked;
    if (row > 0)
        m_grid->d->model->rowChanged(row - 1);
}

QString GridRow::rowHeaderText(int which) const
{
    return (which == 1 || which == 2) && m_headers ? (*m_headers)[std::size_t(which - 1)] : QString();
}

void GridRow::setRowHeaderText(int which, const QString &text)
{
    if (which != 1 && which != 2)
        throw outOfRange();
    // The pair of texts is allocated at the first write, so a row without header texts carries a
    // null pointer, which rowHeaderText reads as empty.
    if (!m_headers)
        m_headers = std::make_unique<std::array<QString, 2>>();
    (*m_headers)[std::size_t(which - 1)] = text;
    const int row = index();
    if (row > 0)
        m_grid->d->model->rowChanged(row - 1);
}

// --- Private: columns and values -------------------------------------------------------

int DataGrid::Private::leadingColumns() const
{
    // The check box column comes first and then up to two row headers: with all of them shown,
    // model column 3 is data column 0. Whoever changes one of these settings has to reset the
    // model, since the data columns shift.
    return (checkBoxes ? 1 : 0) + (rowHeadersVisible ? rowHeaderCount : 0);
}

int DataGrid::Private::modelColumnOf(int columnIndex) const
{
    return leadingColumns() + columnIndex;
}

int DataGrid::Private::columnIndexOf(int modelColumn) const
{
    // Answers -1 for the leading columns as well as beyond the last one. Callers use this to tell
    // a data cell from a check box or header cell, and must test it before indexing columns.
    const int index = modelColumn - leadingColumns();
    return index >= 0 && index < int(columns.size()) ? index : -1;
}

bool DataGrid::Private::bound() const
{
    return recordset && recordset->State() == ado::adStateOpen;
}

long DataGrid::Private::dataRowCount() const
{
    // A recordset that is set but closed counts as no rows and does not fall back to the grid's
    // own. Testing recordset and testing bound() therefore ask two different things: which kind of
    // grid this is, and whether there is data to read.
    if (recordset)
        return bound() ? recordset->RecordCount() : 0;
    return long(rows.size());
}

void DataGrid::Private::mapFields()
{
    // Has to run after a change of the recordset or its fields, since m_field is a position that a
    // reread may shift. A column whose key names no field gets -1 and shows empty cells.
    if (!bound()) {
        for (const auto &column : columns)
            column->m_field = -1;
        return;
    }
    const ado::Fields &fields = recordset->Fields();
    for (const auto &column : columns) {
        column->m_field = fields.indexOf(column->key());
        column->m_valueKind = column->m_field >= 0 ? valueKindOf(fields.Item(column->m_field).Type())
                                                   : Grid::KindText;
    }
}

int DataGrid::Private::fieldOf(const QString &key) const
{
    if (!bound())
        return -1;
    // Asks the recordset itself and so also finds fields without a column, whereas a column's
    // m_field holds the answer for its own key as of the last mapFields.
    return recordset->Fields().indexOf(key);
}

GridColumn *DataGrid::Private::columnOf(const QString &key) const
{
    const int index = columnIndexOfKey(key);
    return index >= 0 ? columns[std::size_t(index)].get() : nullptr;
}

int DataGrid::Private::columnIndexOfKey(const QString &key) const
{
    // Row handlers ask for the same few keys row after row: each key as asked is looked up
    // once among the columns.
    const auto known = columnIndexByKey.constFind(key);
    if (known != columnIndexByKey.constEnd())
        return *known;
    // indexOfOwned counts from 1, hence the subtraction. Case is ignored, so "Name" and "name" are
    // one column and AddColumn refuses the second.
    const int index = Internal::indexOfOwned(columns, Internal::findOwned(columns, key, Qt::CaseInsensitive)) - 1;
    // Keeps the table from growing with keys made up at run time. Unknown keys are stored as well,
    // so each change to the list of columns has to clear the table, or an outdated answer would
    // remain.
    if (columnIndexByKey.size() >= 1000)
        columnIndexByKey.clear();
    columnIndexByKey.insert(key, index);
    return index;
}

ado::Variant DataGrid::Private::storedValue(int row, int columnIndex) const
{
    const GridColumn *column = columns[std::size_t(columnIndex)].get();
    // A closed recordset or a column without a field gives Null. The row is not checked here and
    // has to lie below dataRowCount.
    if (recordset) {
        if (!bound() || column->m_field < 0)
            return ado::Variant::null();
        return recordset->valueAt(row, column->m_field);
    }
    return rows[std::size_t(row)]->m_cells.value(columnIndex);
}

QString DataGrid::Private::formatted(const ado::Variant &value, const GridColumn *column) const
{
    // Null and Empty show as nothing, and a value that is a string already passes through as it
    // is, so a type such as TypeMoney has no effect on it.
    if (value.isNull() || value.isEmpty())
        return QString();
    if (value.type() == ado::VarType::String)
        return value.toString();
    try {
        switch (column ? column->type() : Grid::TypeText) {
        case Grid::TypeMoney:
            return GermanFormat::formatCurrency(value.toCurrency(), 2, true);
        case Grid::TypeDate:
            return GermanFormat::formatDate(value.toDate());
        case Grid::TypeTime:
            return GermanFormat::formatTime(value.toTime());
        default:
            break;
        }
        // A currency value keeps its money form in a column of another type too, and when CellText
        // passes no column at all.
        if (value.type() == ado::VarType::Currency)
            return GermanFormat::formatCurrency(value.toCurrency(), 2, true);
        return value.toString();
    } catch (const Error &) {
        // A value that cannot be converted to the column's type is shown as plain text, instead of
        // letting the error reach whoever asked for the cell.
        return value.toString();
    }
}

const Internal::RowLook *DataGrid::Private::lookOf(int row) const
{
    const auto it = looks.find(row);
    return it == looks.end() ? nullptr : &it->second;
}

QString DataGrid::Private::displayText(int row, int columnIndex)
{
    // A text set by a RowLoaded handler wins, even an empty one, because the entry is optional and
    // tested for being set. Until a row has its look, the stored value shows, formatted by the
    // column's type.
    if (const Internal::RowLook *look = lookOf(row)) {
        const auto &text = look->texts[std::size_t(columnIndex)];
        if (text)
            return *text;
    }
    return formatted(storedValue(row, columnIndex), columns[std::size_t(columnIndex)].get());
}

// Raises RowLoaded for the rows in [first, last] that have no look yet. The recordset stands
// on each row while its handler runs and goes back to the current record afterwards.
void DataGrid::Private::prepareRows(int first, int last)
{
    // Also turns away a nested call, as when a handler calls CellText, which comes back here while
    // the outer loop still holds its place in the recordset.
    if (preparing || columns.empty())
        return;
    // Without a connected handler there is nothing to gather, so no looks are made and displayText
    // works from the stored values.
    if (!q->isSignalConnected(QMetaMethod::fromSignal(&DataGrid::RowLoaded)))
        return;
    const long count = dataRowCount();
    // The range is clipped, so callers may ask for more rows than there are. With no rows at all
    // last becomes -1 and the next test ends the call.
    first = std::max(0, first);
    last = std::min<int>(last, int(count) - 1);
    if (first > last)
        return;
    if (recordset && recordset->EditMode() != ado::adEditNone)
        return; // moving would write the pending edit
    preparing = true;
    const long saved = recordset ? recordset->currentIndex() : -1;
    std::vector<int> changed;
    try {
        for (int row = first; row <= last; ++row) {
            if (looks.count(row))
                continue;
            Internal::RowLook look;
            if (reuseUnchangedRows && recordset) {
                // The values go into the new look, so that the next reread has something to
                // compare with. Types are compared too: a number that came back as a text of the
                // same digits counts as changed.
                look.values = rowValues(row);
                const auto kept = keptLooks.find(row);
                const auto same = [](const ado::Variant &a, const ado::Variant &b) {
                    return a.type() == b.type() && a == b;
                };
                if (kept != keptLooks.end()
                    && std::equal(look.values.begin(), look.values.end(), kept->second.values.begin(),
                                  kept->second.values.end(), same)) {
                    // The row's values are the same as before, so its earlier look is taken over
                    // and RowLoaded is not raised. A handler that depends on anything besides the
                    // row's values needs RedrawRows, which drops the kept looks as well.
                    looks[row] = std::move(kept->second);
                    keptLooks.erase(kept);
                    changed.push_back(row);
                    continue;
                }
            }
            // Sized before the handler runs, since LoadedRowImpl writes into these vectors by
            // column index without enlarging them.
            look.texts.resize(columns.size());
            look.fore.resize(columns.size());
            look.bold.assign(columns.size(), 0);
            // The handler may read the recordset's fields directly, so it has to stand on this
            // row. The currentChanged connection ignores the step because preparing is set.
            if (recordset)
                recordset->moveTo(row, false);
            Internal::LoadedRowImpl rowObject(this, row, look);
            try {
                emit q->RowLoaded(row + 1, rowObject);
            } catch (const Error &e) {
                // A failing handler affects its own row alone: what it wrote up to then is kept,
                // the row counts as prepared, and the loop goes on. The handler is not asked again
                // for it until the look is dropped.
                qCWarning(lcDataGrid) << "RowLoaded handler failed:" << e.what();
            }
            looks[row] = std::move(look);
            changed.push_back(row);
            if (!bound() && recordset)
                break; // the handler closed the recordset
        }
    } catch (const Error &e) {
        qCWarning(lcDataGrid) << "rows not prepared:" << e.what();
    }
    // Checked anew because a handler may have closed the recordset, and going back is needed only
    // if the position differs.
    if (bound() && saved != recordset->currentIndex())
        recordset->moveTo(saved, false);
    preparing = false;
    // The model is told after the loop, when the recordset is back on its record and preparing is
    // cleared.
    for (const int row : changed)
        model->rowChanged(row);
}

// The rows on screen, or, before the view has its size, the page that will show first.
void DataGrid::Private::prepareVisibleRows()
{
    // Cleared first, so that a change made during this pass, by a RowLoaded handler for instance,
    // can post another one.
    preparePosted = false;
    const int count = int(dataRowCount());
    if (count == 0)
        return;
    const int rowHeight = std::max(1, view->verticalHeader()->defaultSectionSize());
    const int height = view->viewport()->height();
    int first = view->rowAt(0);
    int last = view->rowAt(height - 1);
    // rowAt gives -1 where no row lies. With nothing at the top, or a view not shown, the page is
    // reckoned from the scroll bar instead: a shown view of 300 pixels with rows of 20 takes 16
    // rows beyond the first, a hidden one 40.
    if (first < 0 || !view->isVisible()) {
        first = std::max(0, view->verticalScrollBar()->value());
        const int page = view->isVisible() && height > rowHeight ? height / rowHeight + 1 : 40;
        last = first + page;
    } else if (last < 0) {
        // The rows end above the lower edge, so the last row in view is the last there is.
        last = count - 1;
    }
    prepareRows(first, std::min(last, count - 1));
    // SizeColumnsToContent calls this function again, but clears sizeToContentPending before it
    // does, so the nesting ends there.
    if (sizeToContentPending && view->isVisible())
        q->SizeColumnsToContent();
    if (fitPending && view->isVisible()) {
        fitPending = false;
        // The full fit measures the rows in view, new ones included, so the list of inserted rows
        // has served its purpose.
        insertedRows.clear();
        fitColumnsToContent();
    } else if (!insertedRows.empty() && view->isVisible()) {
        // Rows taken in one by one are measured alone, not every row on screen again.
        fitInsertedRows();
        insertedRows.clear();
    }
}

// Widens the columns for rows just taken in, measuring those rows alone. It adds up what each
// column lacks and applies it if the free room covers the sum: lacks of 10 and 15 pixels fit into
// 30 free ones, while with 20 free the work passes to fitColumnsToContent. Columns are not
// narrowed here.
void DataGrid::Private::fitInsertedRows()
{
    QHeaderView *header = view->horizontalHeader();
    const int count = int(dataRowCount());
    const int first = std::max(0, view->rowAt(0));
    const int last = view->rowAt(view->viewport()->height() - 1);
    std::vector<int> shown;
    for (const int row : insertedRows) {
        // A row off screen is measured with the others once a fit takes it in.
        if (row >= first && row < count && (last < 0 || row <= last) && !view->isRowHidden(row))
            shown.push_back(row);
    }
    if (shown.empty())
        return;
    // Polishing applies the style sheet, so the cells are measured with the font and look they are
    // painted in.
    view->ensurePolished();
    const QStyleOptionViewItem option = view->itemOption();
    std::vector<std::pair<int, int>> lacking; // section, pixels
    int used = 0;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        used += header->sectionSize(section);
        const int columnIndex = columnIndexOf(section);
        if (columnIndex < 0)
            continue;
        const GridColumn *column = columns[std::size_t(columnIndex)].get();
        if (column->m_fill) {
            // What a filling column gives up depends on every other column.
            fitColumnsToContent();
            return;
        }
        // A width the user dragged is left alone, though it was counted in used above.
        if (userSized.count(column))
            continue;
        int cells = 0;
        for (const int row : shown)
            cells = std::max(cells, cellWidth(option, row, section));
        // The view takes one pixel of a section for the grid line, which the delegate's size does
        // not include.
        const int need = view->showGrid() ? cells + 1 : cells;
        if (need > header->sectionSize(section))
            lacking.emplace_back(section, need - header->sectionSize(section));
    }
    int more = 0;
    for (const auto &[section, pixels] : lacking)
        more += pixels;
    if (more == 0)
        return;
    // The room beside the columns takes it all: each widened by what it lacks, as a fit of
    // all rows on screen would widen it. Otherwise the room is shared out anew.
    if (more > view->viewport()->width() - used) {
        fitColumnsToContent();
        return;
    }
    // Tells sectionResized that these steps are the grid's own. Without it the columns would land
    // in userSized and be left out of later fits.
    settingWidths = true;
    for (const auto &[section, pixels] : lacking)
        header->resizeSection(section, header->sectionSize(section) + pixels);
    settingWidths = false;
}

int DataGrid::Private::contentWidth(int section) const
{
    return std::max(cellsWidth(section), view->horizontalHeader()->sectionSizeHint(section));
}

int DataGrid::Private::cellsWidth(int section) const
{
    const int count = int(dataRowCount());
    if (count == 0)
        return 0;
    // The rows on screen; before the view shows, the rows from the top as far as a list would
    // reasonably be looked through.
    const int first = std::max(0, view->rowAt(0));
    // A hidden view has no bottom row to go by, so -1 leads to the limit below of up to 1000 rows
    // from first. A shown view whose rows end above its lower edge takes the same way.
    int last = view->isVisible() ? view->rowAt(view->viewport()->height() - 1) : -1;
    if (last < 0)
        last = std::min(count - 1, first + 999);
    view->ensurePolished();
    const QStyleOptionViewItem option = view->itemOption();
    int cells = 0;
    for (int row = first; row <= last; ++row) {
        if (!view->isRowHidden(row))
            cells = std::max(cells, cellWidth(option, row, section));
    }
    return view->showGrid() ? cells + 1 : cells;
}

// Asks the delegate once for each distinct text and remembers the width, since lists repeat their
// texts. Bold and plain texts have separate tables because the same text differs in width, and
// check box cells share a third table under one key, as there is no text to measure.
int DataGrid::Private::cellWidth(const QStyleOptionViewItem &option, int row, int section) const
{
    const QModelIndex index = model->index(row, section);
    const int columnIndex = columnIndexOf(section);
    // The leading columns have no entry in a look, so they have to leave before bold is indexed by
    // column.
    if (columnIndex < 0)
        return view->itemDelegate()->sizeHint(option, index).width();
    QHash<QString, int> *measured = nullptr;
    QString key;
    if (model->data(index, Qt::CheckStateRole).isValid()) {
        measured = &measuredWidths[2];
    } else {
        const Internal::RowLook *look = lookOf(row);
        const bool bold = look && look->bold[std::size_t(columnIndex)];
        measured = &measuredWidths[bold ? 1 : 0];
        key = model->data(index, Qt::DisplayRole).toString();
    }
    const auto found = measured->constFind(key);
    if (found != measured->constEnd())
        return *found;
    // Limits the memory on lists of mostly distinct texts. Emptying the table costs nothing but
    // measuring again.
    if (measured->size() >= 20000)
        measured->clear();
    const int width = view->itemDelegate()->sizeHint(option, index).width();
    measured->insert(key, width);
    return width;
}

// Puts each column that neither fills nor was sized by the user back to its set width, or its
// caption's if wider, and then hands the free room out in display order. With 60 pixels free and
// lacks of 40, 0 and 50 the columns gain 40, 0 and 20. With textGivesWay set, fitGivingWay shares
// the room out instead.
void DataGrid::Private::fitColumnsToContent()
{
    QHeaderView *header = view->horizontalHeader();
    // Each section's caption and rows measured once in this fit.
    std::vector<int> hints(std::size_t(header->count()), -1);
    std::vector<int> needs(std::size_t(header->count()), -1);
    const auto hint = [&](int section) {
        int &h = hints[std::size_t(section)];
        if (h < 0)
            h = header->sectionSizeHint(section);
        return h;
    };
    const auto need = [&](int section) {
        int &n = needs[std::size_t(section)];
        if (n < 0)
            n = std::max(cellsWidth(section), hint(section));
        return n;
    };
    std::vector<std::pair<int, const GridColumn *>> fitting; // visual order
    std::vector<int> before;
    int used = 0;
    // The resizes up to the end of the fit are the grid's own and must not count as the user's.
    settingWidths = true;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (header->isSectionHidden(section))
            continue;
        const int columnIndex = columnIndexOf(section);
        const GridColumn *column = columnIndex >= 0 ? columns[std::size_t(columnIndex)].get() : nullptr;
        if (column && column->m_fill) {
            // A filling column gives up what it does not need itself.
            used += need(section);
            continue;
        }
        if (column && !userSized.count(column)) {
            // Kept to see at the end whether a width really changed, since the step back to the
            // set width may be made good by the fit.
            before.push_back(header->sectionSize(section));
            // From the width set, so that a grid grown smaller gives the room back; never
            // narrower than the column's caption.
            header->resizeSection(section, std::max(column->width() > 0 ? TwipsToPixelsX(column->width()) : DefaultColumnPixels,
                                                    hint(section)));
            fitting.emplace_back(section, column);
        }
        used += header->sectionSize(section);
    }
    if (textGivesWay) {
        fitGivingWay(fitting, need, hint);
    } else {
        int room = view->viewport()->width() - used;
        // Where the widths set are wider together than the grid, it scrolls anyway: a cut column
        // then takes what it lacks, from nobody.
        const bool scrolls = room <= 0;
        for (const auto &[section, column] : fitting) {
            const int lacking = need(section) - header->sectionSize(section);
            if (scrolls) {
                if (lacking > 0)
                    header->resizeSection(section, need(section));
                continue;
            }
            if (room <= 0)
                break;
            if (lacking <= 0)
                continue;
            const int more = std::min(lacking, room);
            header->resizeSection(section, header->sectionSize(section) + more);
            room -= more;
        }
    }
    settingWidths = false;
    // A filling column takes what is left, once the others have their widths.
    for (std::size_t i = 0; i < fitting.size(); ++i) {
        // FillWidth ends in applyColumn, which asks for another fit and posts a pass. Refilling
        // without a changed width would therefore post one pass after another without end.
        if (header->sectionSize(fitting[i].first) != before[i]) {
            refillColumns();
            break;
        }
    }
}

// The type set on the column is asked first, and the field's kind decides for the remaining types.
// A TypeMoney column over a text field thus counts as a figure, and a column without a field
// counts as text.
bool DataGrid::Private::isTextColumn(const GridColumn &column)
{
    switch (column.type()) {
    case Grid::TypeDate:
    case Grid::TypeTime:
    case Grid::TypeMoney:
    case Grid::TypeBoolean:
    case Grid::TypeDecimal:
    case Grid::TypeInteger:
        return false;
    default:
        return column.valueKind() == Grid::KindText || column.valueKind() == Grid::KindOther;
    }
}

// Gives the figure columns their full need first and then lets the text columns before the last
// figure column shrink or grow, so that this column stays in view where possible. If 50 pixels are
// missing and the first text can spare 30, it gives 30 and the next ones have to find 20. need and
// hint are the caller's measuring functions, which remember their results.
void DataGrid::Private::fitGivingWay(const std::vector<std::pair<int, const GridColumn *>> &fitting,
                                     const std::function<int(int)> &need, const std::function<int(int)> &hint)
{
    QHeaderView *header = view->horizontalHeader();
    const int width = view->viewport()->width();
    std::set<int> texts; // the fitting sections of text columns
    for (const auto &[section, column] : fitting) {
        if (isTextColumn(*column))
            texts.insert(section);
        else if (need(section) > header->sectionSize(section))
            header->resizeSection(section, need(section)); // a figure is never cut
    }
    // The shown sections in display order, and the last of them that is not text.
    std::vector<int> shown;
    // Stays -1 when no figure column is shown. The first loop then has no turns, and the second
    // one starts at the first section and treats them all.
    int last = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (header->isSectionHidden(section))
            continue;
        shown.push_back(section);
        const int columnIndex = columnIndexOf(section);
        if (columnIndex >= 0 && !isTextColumn(*columns[std::size_t(columnIndex)]))
            last = int(shown.size()) - 1;
    }
    // Adds up the half-open range from from up to but not including to, counted in display order
    // and not by section number.
    const auto widthOf = [&](int from, int to) {
        int sum = 0;
        for (int i = from; i < to; ++i)
            sum += header->sectionSize(shown[std::size_t(i)]);
        return sum;
    };
    // Returns the pixels really used, which is 0 for a column that lacks nothing, so the caller
    // can subtract the result from its room.
    const auto widen = [&](int section, int room) {
        const int more = std::min(need(section) - header->sectionSize(section), room);
        if (more <= 0)
            return 0;
        header->resizeSection(section, header->sectionSize(section) + more);
        return more;
    };
    // Before that column the texts give up what they can spare over their captions, or take
    // what room is left beside it.
    int room = width - widthOf(0, last + 1);
    for (int i = 0; i < last; ++i) {
        const int section = shown[std::size_t(i)];
        if (!texts.count(section))
            continue;
        if (room < 0) {
            // room is negative here, so -room is what is still missing. The caption's width is the
            // floor: a text of 120 pixels under a caption of 80 can spare 40.
            const int spare = std::min(header->sectionSize(section) - hint(section), -room);
            if (spare > 0) {
                header->resizeSection(section, header->sectionSize(section) - spare);
                room += spare;
            }
        } else {
            room -= widen(section, room);
        }
    }
    // After it, as any grid fits them: from the room beside the columns, or, where the grid
    // scrolls anyway, from nobody.
    room = width - widthOf(0, int(shown.size()));
    // Decided once, before the loop. room shrinks with each widening, and testing it anew would
    // turn a grid that just fits into a scrolling one halfway through.
    const bool scrolls = room <= 0;
    for (std::size_t i = std::size_t(last + 1); i < shown.size(); ++i) {
        if (texts.count(shown[i]))
            room -= widen(shown[i], scrolls ? std::numeric_limits<int>::max() : std::max(room, 0));
    }
}

void DataGrid::Private::schedulePrepare()
{
    // Calls made before the pass runs melt into one, so a run of inserted rows costs a single
    // prepareVisibleRows. The queued call belongs to q and is dropped by Qt if the grid is
    // destroyed first.
    if (preparePosted)
        return;
    preparePosted = true;
    QMetaObject::invokeMethod(q, [this] { prepareVisibleRows(); }, Qt::QueuedConnection);
}

void DataGrid::Private::invalidateLooks()
{
    // The looks kept for reuse go as well, so RowLoaded is raised again for the rows in view even
    // where their values are unchanged.
    clearLooks();
    view->viewport()->update();
    schedulePrepare();
}

void DataGrid::Private::rowsReread()
{
    if (!reuseUnchangedRows || !recordset) {
        clearLooks();
        return;
    }
    // Puts the looks aside under their row numbers, for prepareRows to compare with the values now
    // found there. A look set aside earlier stays unless its row has been prepared again since.
    // Rows that moved fail the comparison, unless the values are the same, and are loaded anew.
    for (auto &[row, look] : looks)
        keptLooks[row] = std::move(look);
    looks.clear();
}

void DataGrid::Private::rowInserted(int row)
{
    if (!reuseUnchangedRows || !recordset) {
        clearLooks();
        return;
    }
    // The looks at and after the row move down by one, as they are: no look is copied or made
    // again, and a row added at the end moves none. From the last up, so that each row it moves
    // to is free.
    const auto moveAlong = [row](std::unordered_map<int, Internal::RowLook> &byRow) {
        std::vector<int> after;
        for (const auto &entry : byRow) {
            if (entry.first >= row)
                after.push_back(entry.first);
        }
        std::sort(after.begin(), after.end(), std::greater<int>());
        for (const int at : after) {
            auto node = byRow.extract(at);
            ++node.key();
            byRow.insert(std::move(node));
        }
    };
    moveAlong(looks);
    moveAlong(keptLooks);
    // Many rows taken in at once are measured together, as after a refresh.
    if (insertedRows.size() >= 100) {
        insertedRows.clear();
        fitPending = true;
        return;
    }
    // Rows noted earlier move down with the rest: when row 5 comes in, 4 and 7 become 4 and 8, and
    // 5 is added.
    for (int &at : insertedRows)
        if (at >= row)
            ++at;
    insertedRows.push_back(row);
}

void DataGrid::Private::clearLooks()
{
    looks.clear();
    keptLooks.clear();
}

std::vector<ado::Variant> DataGrid::Private::rowValues(int row) const
{
    std::vector<ado::Variant> values;
    // Takes all the fields and not just those with a column, since a handler can read any of them
    // through LoadedRow and its result may depend on them.
    const int count = recordset->Fields().Count();
    values.reserve(std::size_t(count));
    for (int field = 0; field < count; ++field)
        values.push_back(recordset->valueAt(row, field));
    return values;
}

void DataGrid::Private::invalidateRow(int row)
{
    // Until the queued pass raises RowLoaded for the row again, the plain stored value shows. A
    // look set aside for reuse stays and is taken up again if the row's values still match it.
    looks.erase(row);
    model->rowChanged(row);
    schedulePrepare();
}

// --- Private: layout and look ----------------------------------------------------------

void DataGrid::Private::applyColumn(GridColumn *column)
{
    // With redraw off the change is merely noted; setRedraw(true) then lays out all columns at
    // once.
    if (!redraw) {
        layoutPending = true;
        return;
    }
    QHeaderView *header = view->horizontalHeader();
    const int section = modelColumnOf(column->index() - 1);
    if (section < 0 || section >= header->count())
        return;
    settingWidths = true;
    header->setSectionHidden(section, !column->visible());
    // A column shows its whole caption: the width set is widened where the caption needs more
    // (the grid scrolls sideways rather than cut a header).
    const int pixels = std::max(column->width() > 0 ? TwipsToPixelsX(column->width()) : DefaultColumnPixels,
                                header->sectionSizeHint(section));
    // A hidden column gets no width now. Its value stays in the column and is applied when
    // setVisible shows it again.
    if (column->visible())
        header->resizeSection(section, pixels);
    settingWidths = false;
    // The set width has replaced what an earlier fit gave the column, so a new fit is asked for.
    fitPending = true;
    schedulePrepare();
}

// Moves sections into display order without touching the model. Places are filled from the left,
// so a move shifts only sections that are not placed yet: columns A, B and C with positions 3, 1
// and 2 need B moved to the first place and C to the second, and A is then last already.
void DataGrid::Private::applyOrder()
{
    if (!redraw) {
        layoutPending = true;
        return;
    }
    QHeaderView *header = view->horizontalHeader();
    std::vector<GridColumn *> ordered;
    for (const auto &column : columns)
        ordered.push_back(column.get());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const GridColumn *a, const GridColumn *b) { return a->position() < b->position(); });
    const int lead = leadingColumns();
    // The leading sections go to the front first, because the targets of the data columns are
    // counted from behind them.
    for (int visual = 0; visual < lead; ++visual) {
        const int from = header->visualIndex(visual);
        if (from != visual)
            header->moveSection(from, visual);
    }
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const int logical = modelColumnOf(ordered[i]->index() - 1);
        const int target = lead + int(i);
        const int from = header->visualIndex(logical);
        if (from != target)
            header->moveSection(from, target);
    }
}

// Brings the whole header in line with the settings, for use after a model reset or a layout that
// was held back. The leading sections get their widths here, as applyColumn deals with data
// columns alone.
void DataGrid::Private::applyColumns()
{
    if (!redraw) {
        layoutPending = true;
        return;
    }
    layoutPending = false;
    QHeaderView *header = view->horizontalHeader();
    settingWidths = true;
    int section = 0;
    if (checkBoxes) {
        header->resizeSection(section, 24);
        header->setSectionResizeMode(section, QHeaderView::Fixed);
        ++section;
    }
    if (rowHeadersVisible) {
        for (int i = 0; i < rowHeaderCount; ++i, ++section) {
            const int twips = rowHeaderWidths[i];
            header->resizeSection(section, twips > 0 ? TwipsToPixelsX(twips) : 40);
        }
    }
    settingWidths = false;
    for (const auto &column : columns)
        applyColumn(column.get());
    applyOrder();
    header->setSectionsClickable(true);
    // Switched off before the columns are looked at, so an arrow from an earlier sort goes away
    // when no column is sorted any more.
    header->setSortIndicatorShown(false);
    for (const auto &column : columns) {
        if (column->sortState() != Grid::SortNone) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(modelColumnOf(column->index() - 1),
                                     column->sortState() == Grid::SortAscending ? Qt::AscendingOrder
                                                                                 : Qt::DescendingOrder);
        }
    }
    header->setSectionResizeMode(allowColumnResize ? QHeaderView::Interactive : QHeaderView::Fixed);
    fitPending = true;
    schedulePrepare();
}

void DataGrid::Private::applyLook()
{
    auto color = [this](Grid::ColorSlot slot, QPalette::ColorRole fallback) {
        // A slot whose value names no colour takes the given role of the application's palette, so
        // each place in the style sheet gets a colour name.
        const QColor resolved = ColorFromOle(colors[int(slot)]);
        return (resolved.isValid() ? resolved : QApplication::palette().color(fallback)).name();
    };
    const QString frame = borderStyle == 0 ? QStringLiteral("none")
                                           : QStringLiteral("1px solid %1").arg(color(Grid::ColorSlot::Frame, QPalette::Mid));
    // A style sheet set anew restyles the whole view (its header measured again): only a
    // changed one is set.
    const auto restyle = [](QWidget *widget, const QString &sheet) {
        if (widget->styleSheet() != sheet)
            widget->setStyleSheet(sheet);
    };
    restyle(view, QStringLiteral(
        "QTableView { background-color: %1; color: %2; gridline-color: %3; border: %4;"
        " selection-background-color: %5; selection-color: %6; }"
        "QHeaderView::section { background-color: %7; color: %8; border: 0px; border-right: 1px solid %9;"
        " border-bottom: 1px solid %9; padding: 2px; }")
                            .arg(color(Grid::ColorSlot::EmptyAreaBack, QPalette::Base),
                                 color(Grid::ColorSlot::RowText, QPalette::Text),
                                 color(Grid::ColorSlot::GridLines, QPalette::Mid), frame,
                                 color(Grid::ColorSlot::SelectionBack, QPalette::Highlight),
                                 color(Grid::ColorSlot::SelectionText, QPalette::HighlightedText),
                                 color(Grid::ColorSlot::HeaderBack, QPalette::Button),
                                 color(Grid::ColorSlot::HeaderText, QPalette::ButtonText))
                            .arg(color(Grid::ColorSlot::HeaderBorder, QPalette::Mid)));
    restyle(captionLabel, QStringLiteral("QLabel { background-color: %1; color: %2; padding: 3px; }")
                              .arg(color(Grid::ColorSlot::CaptionBack, QPalette::Dark),
                                   color(Grid::ColorSlot::CaptionText, QPalette::BrightText)));
    if (captionLabel->font().bold() != captionBold) {
        QFont font = captionLabel->font();
        font.setBold(captionBold);
        captionLabel->setFont(font);
    }
    view->setShowGrid(gridLines);
    view->viewport()->update();
}

void DataGrid::Private::applyEditTriggers()
{
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    // The view keeps the triggers itself, so this has to run after each change of allowEdit or
    // editStartMode. Double click and the edit key start an edit in either mode; typing and a
    // click on the selected row do so with EditOnTyping alone.
    if (allowEdit) {
        triggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed;
        if (editStartMode == Grid::EditOnTyping)
            triggers |= QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;
    }
    view->setEditTriggers(triggers);
}

void DataGrid::Private::updateCaption()
{
    captionLabel->setText(caption);
    // An empty caption hides the label, so that it takes no room above the grid even with
    // showCaption on.
    captionLabel->setVisible(showCaption && !caption.isEmpty());
}

// --- Private: current row --------------------------------------------------------------

int DataGrid::Private::currentRow() const
{
    // The recordset's own position comes first. When it stands before the first or after the last
    // record, the row the grid was on last is used, provided it still exists; -1 means there is
    // none.
    if (bound()) {
        const long index = recordset->currentIndex();
        if (index >= 0 && index < recordset->RecordCount())
            return int(index);
    }
    const long count = dataRowCount();
    return lastRow >= 0 && lastRow < count ? lastRow : -1;
}

// Moves the grid and the recordset to row (0-based) and raises RowChange when asked to.
void DataGrid::Private::moveTo(int row, bool raise)
{
    const long count = dataRowCount();
    // A row out of range is passed over in silence, so MoveFirst and MoveLast on an empty grid,
    // the latter asking for row -1, need no test of their own.
    if (row < 0 || row >= count)
        return;
    // While this is set, the recordset's currentChanged signal posts no followRecordset; the view
    // is moved right below.
    moving = true;
    try {
        if (bound())
            recordset->moveTo(row);
    } catch (const Error &e) {
        moving = false;
        throw;
    }
    // Reached once the recordset has moved. An error from it leaves lastRow and the view where
    // they were.
    lastRow = row;
    const QModelIndex current = view->currentIndex();
    // Stays in the column of the current cell or, when there is none, takes the leftmost section
    // on screen.
    const int column = current.isValid() ? current.column() : view->horizontalHeader()->logicalIndexAt(0);
    const QModelIndex target = model->index(row, std::max(0, column));
    view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect
                                                        | QItemSelectionModel::Rows);
    view->scrollTo(target);
    moving = false;
    // Raised last, with moving cleared and view and recordset in step, so a handler can read the
    // new row or move on from it.
    if (raise)
        emit q->RowChange(row + 1);
}

// The recordset moved on its own (a caller's MoveNext, Find, AddNew): the view's current
// row follows once the caller is done, without RowChange and without touching a
// multi-selection.
void DataGrid::Private::followRecordset()
{
    followPosted = false;
    if (!bound())
        return;
    // Read now and not when the signal came: a caller that walks through 500 records costs the
    // view one step, to the record it ended on.
    const long index = recordset->currentIndex();
    if (index < 0 || index >= recordset->RecordCount())
        return;
    lastRow = int(index);
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && current.row() == index)
        return;
    const QModelIndex target = model->index(int(index), current.isValid() ? current.column() : 0);
    moving = true;
    view->selectionModel()->setCurrentIndex(
        target, multiSelect ? QItemSelectionModel::NoUpdate
                            : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Cleared again at once; while it is set, moves made by others would not be followed.
    moving = false;
}

void DataGrid::Private::rememberCurrent()
{
    // Notes the current record by its values, since its row number may stand for another record
    // after the reread. Off the records nothing is noted, and restoreCurrent then leaves the
    // position alone.
    if (!bound()) {
        savedCurrent.reset();
        return;
    }
    const long index = recordset->currentIndex();
    if (index < 0 || index >= recordset->RecordCount()) {
        savedCurrent.reset();
        return;
    }
    std::vector<ado::Variant> values;
    const int count = recordset->Fields().Count();
    values.reserve(std::size_t(count));
    for (int c = 0; c < count; ++c)
        values.push_back(recordset->valueAt(index, c));
    savedCurrent = std::move(values);
}

// Finds the remembered record again after its rows were re-read; stays on the first row
// when it is gone.
void DataGrid::Private::restoreCurrent()
{
    if (!bound() || !savedCurrent)
        return;
    const std::vector<ado::Variant> wanted = *savedCurrent;
    const long count = recordset->RecordCount();
    // The reread may have brought more or fewer fields; as many as both sides have are compared,
    // by position.
    const int fields = std::min<int>(recordset->Fields().Count(), int(wanted.size()));
    for (long row = 0; row < count; ++row) {
        // With no fields to compare nothing matches. Of several records with the same values the
        // first one is taken.
        bool same = fields > 0;
        for (int c = 0; same && c < fields; ++c)
            same = recordset->valueAt(row, c) == wanted[std::size_t(c)];
        if (same) {
            moving = true;
            recordset->moveTo(row, false);
            moving = false;
            return;
        }
    }
}

QList<int> DataGrid::Private::selectedRows() const
{
    QList<int> result;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        result << index.row();
    if (result.isEmpty()) {
        // A selection of cells (a click that selected one cell) counts by its rows.
        for (const QModelIndex &index : view->selectionModel()->selectedIndexes()) {
            if (!result.contains(index.row()))
                result << index.row();
        }
    }
    // DeleteSelected relies on the ascending order when it allows for rows that have moved up.
    std::sort(result.begin(), result.end());
    return result;
}

// --- Private: editing ------------------------------------------------------------------

// An attempt to edit a cell: BeforeEdit decides, then the column's lock. Returns true when
// the editor may open; the view then opens it with editText.
bool DataGrid::Private::beginEdit(int row, int columnIndex, QEvent *, int)
{
    if (columnIndex < 0 || row < 0 || row >= dataRowCount())
        return false;
    GridColumn *column = columns[std::size_t(columnIndex)].get();
    QString text = displayText(row, columnIndex);
    // For these types a numeric stored value replaces the displayed text, so what a RowLoaded
    // handler wrote into the cell is not offered for editing.
    if (column->type() == Grid::TypeMoney || column->type() == Grid::TypeDecimal) {
        const ado::Variant value = storedValue(row, columnIndex);
        if (value.isNumber())
            text = value.type() == ado::VarType::Currency
                       ? GermanFormat::formatCurrency(value.toCurrency(), 2, false)
                       : GermanFormat::CStr(value.toDouble());
    }
    bool cancel = false;
    // Raised for locked columns and with allowEdit off as well, so a handler learns of the
    // attempt. Lock and allowEdit are tested afterwards, which lets the handler change them, and
    // the text it leaves is what the editor starts with.
    emit q->BeforeEdit(row + 1, columnIndex + 1, text, cancel);
    if (cancel || column->locked() || !allowEdit)
        return false;
    if (column->type() == Grid::TypeBoolean)
        return false; // check boxes toggle, they open no editor
    editText = text;
    if (column->type() == Grid::TypeChoiceList) {
        // The choices are collected while the signal is being emitted: the handler calls
        // AddListEntry for each. Both lists are emptied first, or the entries of the cell edited
        // before would show up again.
        choiceEntries.clear();
        choiceEntries2.clear();
        collectingChoices = true;
        emit q->ChoiceListRequested(row + 1, columnIndex + 1, 0);
        collectingChoices = false;
    }
    editIndex = model->index(row, modelColumnOf(columnIndex));
    return true;
}

// The editor closed with newText: BeforeUpdate may refuse or change it; bound cells are
// converted to their field's type and written with Update; a failure reverts the cell and
// raises EditError.
void DataGrid::Private::commitEdit(int row, int columnIndex, const QString &newText)
{
    // Turns away a commit that arrives while another is running, for example out of a BeforeUpdate
    // handler. Each way out below has to clear the flag, or no later edit would be written.
    if (committing || columnIndex < 0)
        return;
    committing = true;
    QString text = newText;
    bool cancel = false;
    emit q->BeforeUpdate(row + 1, columnIndex + 1, text, cancel);
    if (cancel) {
        committing = false;
        // Shows the row from its stored values again, so the refused text disappears.
        invalidateRow(row);
        return;
    }
    GridColumn *column = columns[std::size_t(columnIndex)].get();
    if (recordset) {
        if (!bound() || column->m_field < 0) {
            committing = false;
            return;
        }
        try {
            // The write goes to the current record, so the recordset has to stand on the edited
            // row first.
            if (recordset->currentIndex() != row)
                recordset->moveTo(row, false);
            ado::Variant value;
            // An emptied cell is written as Null, except in a text field, which takes the text as
            // typed. For a Boolean field "Wahr", "1" and "-1" mean true and other texts false.
            if (text.trimmed().isEmpty() && column->valueKind() != Grid::KindText)
                value = ado::Variant::null();
            else if (column->valueKind() == Grid::KindBoolean)
                value = text == QLatin1String("Wahr") || text == QLatin1String("1") || text == QLatin1String("-1");
            else
                value = text;
            recordset->Fields(column->m_field).setValue(value);
            recordset->Update();
        } catch (const Error &e) {
            // The failed write may leave an edit open. prepareRows does nothing while one is
            // pending, and a later move could write it, so it is cancelled here; a failure of that
            // is logged.
            try {
                if (recordset->EditMode() != ado::adEditNone)
                    recordset->CancelUpdate();
            } catch (const Error &cancelError) {
                qCWarning(lcDataGrid) << "edit not cancelled:" << cancelError.what();
            }
            committing = false;
            // The flag and the cell are put back before the error is reported, since the report
            // runs a handler or opens a message box.
            invalidateRow(row);
            reportEditError(e.number(), e.description());
            return;
        }
    } else {
        GridRow *gridRow = rows[std::size_t(row)].get();
        // The cell may lie beyond those the row holds: writing column index 3 needs four cells.
        while (gridRow->m_cells.size() <= columnIndex)
            gridRow->m_cells.append(QString());
        gridRow->m_cells[columnIndex] = text;
    }
    committing = false;
    invalidateRow(row);
    emit q->AfterUpdate(row + 1, columnIndex + 1, text);
}

void DataGrid::Private::reportEditError(long number, const QString &text)
{
    // A connected handler takes over the report entirely; the message box is for grids where
    // nobody listens.
    if (q->isSignalConnected(QMetaMethod::fromSignal(&DataGrid::EditError))) {
        emit q->EditError(int(number), text);
        return;
    }
    MsgBox(text, vbInformation, QStringLiteral("Systemmeldung..."));
}

// A click or Space on a check box: the row's own check box, or a Boolean cell that
// writes through.
void DataGrid::Private::toggleCheck(int row, int modelColumn)
{
    if (row < 0 || row >= dataRowCount())
        return;
    // The check box of an unbound row. It does not depend on allowEdit, and a handler of
    // OnCheckBoxChange can refuse the change inside setChecked.
    if (checkBoxes && modelColumn == 0 && !recordset) {
        GridRow *gridRow = rows[std::size_t(row)].get();
        gridRow->setChecked(!gridRow->checked());
        return;
    }
    const int columnIndex = columnIndexOf(modelColumn);
    if (columnIndex < 0 || !allowEdit)
        return;
    GridColumn *column = columns[std::size_t(columnIndex)].get();
    // Either sign is enough: a Boolean field toggles without TypeBoolean being set, and so does a
    // TypeBoolean column over another kind of field.
    if (column->type() != Grid::TypeBoolean && column->valueKind() != Grid::KindBoolean)
        return;
    QString text = displayText(row, columnIndex);
    bool cancel = false;
    // A check box opens no editor, so the question is asked here. A text changed by the handler
    // has no effect, as the new state comes from the stored value.
    emit q->BeforeEdit(row + 1, columnIndex + 1, text, cancel);
    if (cancel || column->locked())
        return;
    const ado::Variant value = storedValue(row, columnIndex);
    bool on = false;
    if (value.isNumber())
        on = value.toBool();
    else
        on = value.toString() == QLatin1String("Wahr") || value.toString() == QLatin1String("1");
    // Goes through commitEdit like a typed text, so BeforeUpdate can refuse it and AfterUpdate
    // follows it.
    commitEdit(row, columnIndex, on ? QStringLiteral("Falsch") : QStringLiteral("Wahr"));
}

void DataGrid::Private::headerClicked(int section)
{
    const int columnIndex = columnIndexOf(section);
    if (!allowColumnSort || columnIndex < 0)
        return;
    GridColumn *column = columns[std::size_t(columnIndex)].get();
    // The first click sorts ascending and further ones alternate. A click does not lead back to
    // the unsorted order.
    const int code = column->sortState() == Grid::SortAscending ? Grid::SortDescending : Grid::SortAscending;
    // Called from a signal of the header. Qt does not support exceptions passing through its
    // signal delivery, so an error ends here in the log.
    try {
        q->Sort(column->key(), code);
    } catch (const Error &e) {
        qCWarning(lcDataGrid) << "sort failed:" << e.what();
    }
}

void DataGrid::Private::refillColumns()
{
    for (const std::unique_ptr<GridColumn> &column : columns) {
        // Several filling columns are worked out one after another, each from the sizes the others
        // have at that moment.
        if (column->m_fill && column->m_visible)
            column->FillWidth();
    }
}

void DataGrid::Private::sectionResized(int section, int, int newSize)
{
    // What passes this test counts as a drag by the user. The column is then left out of the fits,
    // and its width is kept in twips, so that the next applyColumn gives it the same size.
    if (settingWidths)
        return;
    const int columnIndex = columnIndexOf(section);
    // Qt reports the size 0 when a section is hidden, which is no width to remember.
    if (columnIndex < 0 || newSize <= 0)
        return;
    GridColumn *column = columns[std::size_t(columnIndex)].get();
    column->m_fill = false; // the user gave it a width of its own
    userSized.insert(column);
    column->m_width = PixelsToTwipsX(newSize);
    emit q->ColumnResize(columnIndex + 1, column->m_width);
}

// Sorts the grid's own rows by the cell texts of one column, read as sortKind says. As numbers,
// the ascending order of "10", "9" and an empty cell is the empty cell, "9", "10". Empty cells and
// dates that cannot be read have no key; they come first and keep their order among themselves.
void DataGrid::Private::sortUnbound(int columnIndex, int code)
{
    const GridColumn *column = columns[std::size_t(columnIndex)].get();
    const int kind = column->sortKind();
    auto key = [kind](const QString &text) -> std::optional<double> {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return std::nullopt;
        switch (kind) {
        case Grid::SortAsNumber:
            return GermanFormat::parseDouble(trimmed);
        case Grid::SortAsAmount: {
            QString amount = trimmed;
            // The currency mark goes before the text is parsed, so "12,50 €" is read as "12,50".
            amount.remove(QStringLiteral("€")).remove(QStringLiteral("EUR"));
            return GermanFormat::parseDouble(amount.trimmed());
        }
        case Grid::SortAsDate:
            if (const auto when = GermanFormat::parseDateTime(trimmed))
                return double(when->toMSecsSinceEpoch());
            return std::nullopt;
        default:
            return std::nullopt;
        }
    };
    const bool descending = code == Grid::SortDescending;
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
        const QString ta = a->m_cells.value(columnIndex);
        const QString tb = b->m_cells.value(columnIndex);
        int order = 0;
        if (kind == Grid::SortAsText) {
            // Empty cells count as Null and come first.
            if (ta.isEmpty() != tb.isEmpty())
                order = ta.isEmpty() ? -1 : 1;
            else
                order = Internal::CompareText(ta, tb);
        } else {
            const auto ka = key(ta);
            const auto kb = key(tb);
            if (ka.has_value() != kb.has_value())
                order = ka ? 1 : -1;
            else if (ka)
                order = *ka < *kb ? -1 : (*kb < *ka ? 1 : 0);
        }
        // Descending turns the test round and does not reverse the list, so equal rows keep their
        // order in both directions. Empty cells come last then.
        return descending ? order > 0 : order < 0;
    });
}

// --- DataGrid --------------------------------------------------------------------------

DataGrid::KitSettings &DataGrid::kitSettings()
{
    // One set for the whole process, made at the first call; a change through the reference is
    // seen by all grids that read it.
    static KitSettings settings;
    return settings;
}

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(this))
{
    // colors is indexed by the number of a Grid::ColorSlot, so the entries have to stand in the
    // order of that enumeration.
    const OleColor defaults[] = {
        Constants::ColorWindow,     Constants::ColorWindowText, Constants::ColorWindow,
        Constants::ColorWindow,     Constants::ColorButtonFace, 0x80000010u,
        0x80000010u,                0x80000002u,                0x80000009u,
        Constants::ColorHighlight,  0x8000000Eu,                Constants::ColorWindow,
        Constants::ColorButtonFace, Constants::ColorWindow,     0x80000010u,
        Constants::ColorWindow,     Constants::ColorButtonFace, Constants::ColorButtonFace,
        Constants::ColorButtonText, Constants::ColorButtonText,
    };
    std::copy(std::begin(defaults), std::end(defaults), std::begin(d->colors));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->captionLabel = new QLabel(this);
    d->captionLabel->setObjectName(QStringLiteral("lblCaption"));
    d->captionLabel->hide();
    layout->addWidget(d->captionLabel);
    // Model, view and delegate get a plain pointer to d, while Qt's parent chain deletes them
    // after d is gone. The destructor allows for that.
    d->model = new Internal::GridModel(d.get(), this);
    d->view = new Internal::GridView(d.get(), this);
    d->view->setObjectName(QStringLiteral("view"));
    d->view->setModel(d->model);
    d->view->setItemDelegate(new Internal::GridDelegate(d.get(), d->view));
    // Columns fit the rows on screen, not every row of a long list.
    d->view->verticalHeader()->setResizeContentsPrecision(0);
    d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    d->view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    d->view->setWordWrap(false);
    d->view->setCornerButtonEnabled(false);
    QHeaderView *rowsHeader = d->view->verticalHeader();
    rowsHeader->hide();
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
    // Six pixels over the height of the font. setGridFont uses the same sum for as long as no row
    // height is set.
    rowsHeader->setDefaultSectionSize(d->view->fontMetrics().height() + 6);
    QHeaderView *header = d->view->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(8);
    header->setDefaultSectionSize(DefaultColumnPixels);
    layout->addWidget(d->view);
    setFocusProxy(d->view);

    connect(header, &QHeaderView::sectionClicked, this, [this](int section) { d->headerClicked(section); });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int oldSize, int newSize) { d->sectionResized(section, oldSize, newSize); });
    d->applyEditTriggers();
    d->applyLook();
}

DataGrid::~DataGrid()
{
    // Qt would cut these connections in the base class destructor, which runs after d is gone. A
    // signal of the recordset in between would run a lambda that uses d.
    for (const QMetaObject::Connection &connection : d->recordsetConnections)
        disconnect(connection);
    // The view and its model outlive this body (they are children); once d is gone they
    // must not reach it while the widget tears down.
    d->view->hide();
    d->view->setModel(nullptr);
}

QString DataGrid::caption() const { return d->caption; }

void DataGrid::setCaption(const QString &caption)
{
    d->caption = caption;
    d->updateCaption();
}

bool DataGrid::showCaption() const { return d->showCaption; }

void DataGrid::setShowCaption(bool show)
{
    d->showCaption = show;
    d->updateCaption();
}

QString DataGrid::tag() const { return d->tag; }
void DataGrid::setTag(const QString &tag) { d->tag = tag; }
bool DataGrid::allowEdit() const { return d->allowEdit; }

void DataGrid::setAllowEdit(bool allow)
{
    d->allowEdit = allow;
    d->applyEditTriggers();
}

bool DataGrid::allowDelete() const { return d->allowDelete; }
void DataGrid::setAllowDelete(bool allow) { d->allowDelete = allow; }
bool DataGrid::multiSelect() const { return d->multiSelect; }

void DataGrid::setMultiSelect(bool multi)
{
    d->multiSelect = multi;
    d->view->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool DataGrid::allowColumnSort() const { return d->allowColumnSort; }
void DataGrid::setAllowColumnSort(bool allow) { d->allowColumnSort = allow; }
bool DataGrid::allowColumnResize() const { return d->allowColumnResize; }

void DataGrid::setAllowColumnResize(bool allow)
{
    d->allowColumnResize = allow;
    d->view->horizontalHeader()->setSectionResizeMode(allow ? QHeaderView::Interactive : QHeaderView::Fixed);
}

bool DataGrid::columnHeaders() const { return d->columnHeaders; }

void DataGrid::setColumnHeaders(bool shown)
{
    d->columnHeaders = shown;
    d->view->horizontalHeader()->setVisible(shown);
}

bool DataGrid::gridLines() const { return d->gridLines; }

void DataGrid::setGridLines(bool shown)
{
    d->gridLines = shown;
    d->view->setShowGrid(shown);
}

int DataGrid::borderStyle() const { return d->borderStyle; }

void DataGrid::setBorderStyle(int style)
{
    d->borderStyle = style;
    d->applyLook();
}

int DataGrid::rowHeight() const
{
    // Without a height of its own the grid reports the view's default in twips, so a caller can
    // get a value other than the 0 it has set.
    return d->rowHeightTwips > 0 ? d->rowHeightTwips
                                 : PixelsToTwipsY(d->view->verticalHeader()->defaultSectionSize());
}

void DataGrid::setRowHeight(int twips)
{
    d->rowHeightTwips = twips;
    // 0 or less leaves the present height as it is, but setGridFont may adapt it to the next font
    // again.
    if (twips > 0)
        d->view->verticalHeader()->setDefaultSectionSize(std::max(8, TwipsToPixelsY(twips)));
}

bool DataGrid::verticalScrollBar() const { return d->verticalScrollBar; }

void DataGrid::setVerticalScrollBar(bool shown)
{
    d->verticalScrollBar = shown;
    d->view->setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool DataGrid::redraw() const { return d->redraw; }

void DataGrid::setRedraw(bool on)
{
    // Calls are not counted: one setRedraw(true) ends any number of setRedraw(false). Switching on
    // catches up on the layout that applyColumn, applyOrder and applyColumns put off.
    if (on == d->redraw)
        return;
    d->redraw = on;
    d->view->setUpdatesEnabled(on);
    if (on) {
        if (d->layoutPending)
            d->applyColumns();
        d->view->viewport()->update();
        d->schedulePrepare();
    }
}

int DataGrid::editStartMode() const { return d->editStartMode; }

void DataGrid::setEditStartMode(int mode)
{
    d->editStartMode = mode;
    d->applyEditTriggers();
}

bool DataGrid::checkBoxes() const { return d->checkBoxes; }

void DataGrid::setCheckBoxes(bool shown)
{
    if (shown == d->checkBoxes)
        return;
    // The check box column shifts the data columns by one, so the setting changes between the two
    // calls of a full reset, and the header is laid out anew afterwards.
    d->model->beginResetModel();
    d->checkBoxes = shown;
    d->model->endResetModel();
    d->applyColumns();
}

int DataGrid::rowHeaderCount() const { return d->rowHeaderCount; }

void DataGrid::setRowHeaderCount(int count)
{
    d->model->beginResetModel();
    // There are captions and widths for headers 1 and 2, so a count of 5 becomes 2 and a negative
    // one 0.
    d->rowHeaderCount = std::clamp(count, 0, 2);
    d->model->endResetModel();
    d->applyColumns();
}

void DataGrid::setRowHeaderCaption(int which, const QString &caption)
{
    if (which != 1 && which != 2)
        throw outOfRange();
    d->rowHeaderCaptions[which - 1] = caption;
    d->model->headersChanged();
}

void DataGrid::setRowHeaderWidth(int which, int twips)
{
    if (which != 1 && which != 2)
        throw outOfRange();
    d->rowHeaderWidths[which - 1] = twips;
    d->applyColumns();
}

bool DataGrid::rowHeadersVisible() const { return d->rowHeadersVisible; }

void DataGrid::setRowHeadersVisible(bool visible)
{
    if (visible == d->rowHeadersVisible)
        return;
    d->model->beginResetModel();
    d->rowHeadersVisible = visible;
    d->model->endResetModel();
    d->applyColumns();
}

double DataGrid::vatFull() const { return d->vatFull; }
void DataGrid::setVatFull(double rate) { d->vatFull = rate; }
double DataGrid::vatHalf() const { return d->vatHalf; }
void DataGrid::setVatHalf(double rate) { d->vatHalf = rate; }
OleColor DataGrid::color(Grid::ColorSlot slot) const { return d->colors[int(slot)]; }

void DataGrid::setColor(Grid::ColorSlot slot, OleColor ole) noexcept
{
    setColors({{slot, ole}});
}

void DataGrid::setColors(std::initializer_list<std::pair<Grid::ColorSlot, OleColor>> colors) noexcept
{
    bool changed = false;
    for (const auto &[slot, ole] : colors) {
        const int index = int(slot);
        // A slot outside the table or a value that names no colour is skipped, and the rest of the
        // list still applies. Several colours given in one call restyle the view once.
        if (index < 0 || index > int(Grid::ColorSlot::HeaderText) || !ColorFromOle(ole).isValid())
            continue;
        d->colors[index] = ole;
        changed = true;
    }
    if (!changed)
        return;
    // An exception leaving a noexcept function would end the program, so it is logged. The colours
    // stay stored and take effect with the next applyLook that succeeds.
    try {
        d->applyLook();
    } catch (...) {
        qCWarning(lcDataGrid) << "colour not applied";
    }
}

bool DataGrid::captionBold() const { return d->captionBold; }

void DataGrid::setCaptionBold(bool bold) noexcept
{
    d->captionBold = bold;
    try {
        d->applyLook();
    } catch (...) {
        qCWarning(lcDataGrid) << "caption font not applied";
    }
}

void DataGrid::setGridFont(const QFont &font)
{
    d->view->setFont(font);
    if (d->rowHeightTwips <= 0)
        d->view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
}

// --- Columns ---------------------------------------------------------------------------

void DataGrid::Clear(bool withColumns)
{
    // The reset encloses all the changes to rows, columns and recordset, so the view does not read
    // a grid that is half cleared. The recordset is merely let go here; its records are not
    // touched.
    d->model->beginResetModel();
    d->clearLooks();
    d->lastRow = -1;
    if (d->recordset) {
        for (const QMetaObject::Connection &connection : d->recordsetConnections)
            disconnect(connection);
        d->recordsetConnections.clear();
        d->recordset.reset();
    }
    d->rows.clear();
    if (withColumns) {
        // Holds plain pointers to the columns and therefore goes before they are deleted.
        d->userSized.clear();
        d->columns.clear();
        d->columnIndexByKey.clear();
    }
    d->model->endResetModel();
    d->applyColumns();
}

GridColumn *DataGrid::AddColumn(const QString &key, const QString &caption, int widthTwips)
{
    if (d->columnOf(key))
        throw Error(5, Source, QStringLiteral("Spalte existiert bereits: %1").arg(key));
    const int section = d->modelColumnOf(int(d->columns.size()));
    d->model->beginInsertColumns(QModelIndex(), section, section);
    d->columns.push_back(std::unique_ptr<GridColumn>(new GridColumn(this, key, caption, widthTwips)));
    // The test for an existing column above has just stored this key as unknown, and that answer
    // would hide the new column.
    d->columnIndexByKey.clear();
    GridColumn *column = d->columns.back().get();
    if (d->bound()) {
        column->m_field = d->fieldOf(key);
        if (column->m_field >= 0)
            column->m_valueKind = valueKindOf(d->recordset->Fields().Item(column->m_field).Type());
    }
    // displayText indexes a look by column, so looks already made get an unset entry for the new
    // one. They are not gathered again: RowLoaded has not been raised with this column in place.
    for (auto &[row, look] : d->looks) {
        look.texts.resize(d->columns.size());
        look.fore.resize(d->columns.size());
        look.bold.resize(d->columns.size(), 0);
    }
    d->model->endInsertColumns();
    d->applyColumn(column);
    d->applyOrder();
    return column;
}

void DataGrid::SizeColumnsToContent()
{
    // Before the grid shows, the rows on screen are not known yet: it is done when it shows.
    if (!d->view->isVisible()) {
        d->sizeToContentPending = true;
        d->schedulePrepare();
        return;
    }
    d->sizeToContentPending = false;
    // Gathers the looks first, since texts and bold type set by RowLoaded handlers change the
    // widths measured below.
    d->prepareVisibleRows();
    QHeaderView *header = d->view->horizontalHeader();
    for (const std::unique_ptr<GridColumn> &column : d->columns) {
        const int section = d->modelColumnOf(column->index() - 1);
        if (!column->visible() || column->m_fill || section < 0 || section >= header->count())
            continue;
        const int need = d->contentWidth(section);
        // A column that is wide enough keeps its width; this widens and does not narrow. setWidth
        // stores the result as the column's set width, so later fits start from it.
        if (need > header->sectionSize(section))
            column->setWidth(PixelsToTwipsX(need + 1));
    }
    d->refillColumns();
}

int DataGrid::columnCount() const { return int(d->columns.size()); }

GridColumn *DataGrid::Column(int index) const
{
    if (index < 1 || index > columnCount())
        throw outOfRange();
    return d->columns[std::size_t(index - 1)].get();
}

GridColumn *DataGrid::Column(const QString &key) const
{
    if (GridColumn *column = d->columnOf(key))
        return column;
    throw unknownColumn(key);
}

int DataGrid::IndexOf(const QString &key) const
{
    const int index = d->columnIndexOfKey(key);
    // Counts from 1 for callers, so 0 is not a possible answer; an unknown key gives -1, as in the
    // private lookup.
    return index >= 0 ? index + 1 : -1;
}

void DataGrid::RemoveColumn(const QString &key)
{
    const int index = IndexOf(key);
    if (index < 0)
        throw unknownColumn(key);
    const int section = d->modelColumnOf(index - 1);
    d->model->beginRemoveColumns(QModelIndex(), section, section);
    // The set holds plain pointers. An entry left behind could match a later column that happens
    // to get the same address, which would then be left out of the fits.
    d->userSized.erase(d->columns[std::size_t(index - 1)].get());
    d->columns.erase(d->columns.begin() + (index - 1));
    d->columnIndexByKey.clear();
    // Cells are stored by column position, so each row drops the one at this place; otherwise the
    // columns after it would show texts shifted by one. Rows too short to reach the column have
    // nothing to drop. The looks are indexed the same way and are cleared below.
    for (const auto &row : d->rows) {
        if (row->m_cells.size() >= index)
            row->m_cells.removeAt(index - 1);
    }
    d->clearLooks();
    d->model->endRemoveColumns();
    d->applyColumns();
}

// --- Binding ---------------------------------------------------------------------------

void DataGrid::setDataSource(const std::shared_ptr<ado::Recordset> &recordset)
{
    // The former recordset is cut off before anything else changes, so its signals no longer reach
    // the model.
    for (const QMetaObject::Connection &connection : d->recordsetConnections)
        disconnect(connection);
    d->recordsetConnections.clear();
    d->model->beginResetModel();
    d->rows.clear();
    d->clearLooks();
    d->savedCurrent.reset();
    d->lastRow = -1;
    d->recordset = recordset;
    // A grid without columns gets one per field, with the field's name as key and caption. The
    // width 0 stands for the default, widened where the caption needs more. Columns that exist
    // already are kept and mapped to the new fields by key.
    if (d->bound() && d->columns.empty()) {
        for (const ado::Field &field : d->recordset->Fields()) {
            d->columns.push_back(std::unique_ptr<GridColumn>(new GridColumn(this, field.Name(), field.Name(), 0)));
        }
        d->columnIndexByKey.clear();
    }
    d->mapFields();
    d->model->endResetModel();
    d->applyColumns();
    // Passing null unbinds the grid: it is empty now and AddRow works again.
    if (!recordset)
        return;

    // Changes of the rows arrive as pairs of signals, one before and one after, which the model's
    // begin and end calls have to mirror exactly. The looks are brought in line before the end
    // call, because the view may read rows as soon as it hears of the end.
    ado::Recordset *rs = recordset.get();
    auto &connections = d->recordsetConnections;
    connections.push_back(connect(rs, &ado::Recordset::aboutToReset, this, [this] {
        // Noted while the old rows can still be read.
        d->rememberCurrent();
        d->model->beginResetModel();
    }));
    // The noted record is not sought here; Sort and Refresh call restoreCurrent once the recordset
    // has finished its own work.
    connections.push_back(connect(rs, &ado::Recordset::reset, this, [this] {
        d->rowsReread();
        d->mapFields();
        d->model->endResetModel();
        d->applyColumns();
        d->schedulePrepare();
    }));
    connections.push_back(connect(rs, &ado::Recordset::aboutToInsertRow, this, [this](long row) {
        d->model->beginInsertRows(QModelIndex(), int(row), int(row));
    }));
    connections.push_back(connect(rs, &ado::Recordset::rowInserted, this, [this](long row) {
        d->rowInserted(int(row));
        d->model->endInsertRows();
        d->schedulePrepare();
    }));
    connections.push_back(connect(rs, &ado::Recordset::aboutToRemoveRow, this, [this](long row) {
        d->removingRows = true;
        d->model->beginRemoveRows(QModelIndex(), int(row), int(row));
    }));
    connections.push_back(connect(rs, &ado::Recordset::rowRemoved, this, [this](long) {
        // The rows below have moved up, so the numbers of their looks no longer hold. With reuse
        // on the looks are compared by value, otherwise they are dropped.
        d->rowsReread();
        d->model->endRemoveRows();
        d->removingRows = false;
        d->schedulePrepare();
    }));
    connections.push_back(connect(rs, &ado::Recordset::rowChanged, this, [this](long row) {
        if (row >= 0 && row < d->dataRowCount())
            d->invalidateRow(int(row));
    }));
    connections.push_back(connect(rs, &ado::Recordset::currentChanged, this, [this](long) {
        // The grid's own moves and those made while rows are prepared need no follow-up, and one
        // queued call serves any number of moves.
        if (d->moving || d->preparing || d->followPosted)
            return;
        d->followPosted = true;
        QMetaObject::invokeMethod(this, [this] { d->followRecordset(); }, Qt::QueuedConnection);
    }));

    // RowChange is raised for the first row, so its handlers run before setDataSource returns.
    if (d->bound() && d->dataRowCount() > 0)
        d->moveTo(0, true);
    d->prepareVisibleRows();
}

std::shared_ptr<ado::Recordset> DataGrid::dataSource() const { return d->recordset; }

bool DataGrid::reuseUnchangedRows() const { return d->reuseUnchangedRows; }

void DataGrid::setReuseUnchangedRows(bool on)
{
    // A look made while this was off holds no values, so after switching on, a row is loaded once
    // more before it can be reused.
    d->reuseUnchangedRows = on;
    if (!on)
        d->keptLooks.clear();
}

bool DataGrid::textColumnsGiveWay() const { return d->textGivesWay; }

void DataGrid::setTextColumnsGiveWay(bool on)
{
    d->textGivesWay = on;
    d->fitPending = true;
    d->schedulePrepare();
}

void DataGrid::RedrawRows()
{
    d->invalidateLooks();
}

void DataGrid::PrepareVisibleRows()
{
    d->prepareVisibleRows();
}

void DataGrid::Refresh()
{
    // Read before the reset, to raise RowChange only if the grid ends on another row than it was
    // on.
    const int before = d->lastRow;
    d->model->beginResetModel();
    d->rowsReread();
    d->mapFields();
    d->model->endResetModel();
    d->applyColumns();
    int current = -1;
    if (d->bound()) {
        // Uses the record noted when the recordset announced its reread, and does nothing if none
        // was. It is dropped afterwards, or a later Refresh would jump back to an old record.
        d->restoreCurrent();
        d->savedCurrent.reset();
        const long index = d->recordset->currentIndex();
        if (index >= 0 && index < d->recordset->RecordCount())
            current = int(index);
        else if (d->recordset->RecordCount() > 0)
            current = 0;
    } else if (!d->recordset && !d->rows.empty()) {
        // Fewer rows may be left than before, so the old place is brought into range. A grid that
        // was on no row yet starts on the first.
        current = std::clamp(before, 0, int(d->rows.size()) - 1);
    }
    if (current >= 0)
        d->moveTo(current, current != before);
    else
        d->lastRow = -1;
    d->prepareVisibleRows();
}

// --- Unbound rows ----------------------------------------------------------------------

GridRow *DataGrid::AddRow(const QString &text, int, const QString &, const QString &rowKey)
{
    // Refused for as long as a recordset is set, even a closed one, because the grid does not show
    // rows of its own then.
    if (d->recordset)
        throw Error(5, Source, QStringLiteral("Eine gebundene Liste nimmt keine Zeilen auf."));
    const int row = int(d->rows.size());
    d->model->beginInsertRows(QModelIndex(), row, row);
    auto gridRow = std::unique_ptr<GridRow>(new GridRow(this, rowKey));
    // One text brings all the cells, separated by tabs. Columns beyond the last part read as
    // empty.
    gridRow->m_cells = text.split(QLatin1Char('\t'));
    d->rows.push_back(std::move(gridRow));
    d->model->endInsertRows();
    return d->rows.back().get();
}

void DataGrid::AddRows(std::vector<GridRowData> rows)
{
    if (d->recordset)
        throw Error(5, Source, QStringLiteral("Eine gebundene Liste nimmt keine Zeilen auf."));
    // An empty list has to leave here, as the range announced below would end before it begins.
    if (rows.empty())
        return;
    const int first = int(d->rows.size());
    // One notice covers the whole block, whereas AddRow sends one for each row. The range includes
    // its end: three rows behind ten existing ones are rows 10 to 12.
    d->model->beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    d->rows.reserve(d->rows.size() + rows.size());
    for (GridRowData &data : rows) {
        auto gridRow = std::unique_ptr<GridRow>(new GridRow(this, data.key));
        gridRow->m_cells = std::move(data.cells);
        d->rows.push_back(std::move(gridRow));
    }
    d->model->endInsertRows();
}

GridRow *DataGrid::Row(int index) const
{
    if (index < 1 || index > int(d->rows.size()))
        throw outOfRange();
    return d->rows[std::size_t(index - 1)].get();
}

GridRow *DataGrid::Row(const QString &key) const
{
    // Rows may be added without a key, and an empty one would match the first of those, so it
    // counts as unknown. Row keys mind the case, unlike column keys.
    if (!key.isEmpty()) {
        if (GridRow *row = Internal::findOwned(d->rows, key, Qt::CaseSensitive))
            return row;
    }
    throw Error(5, Source, QStringLiteral("Unbekannte Zeile: %1").arg(key));
}

int DataGrid::rowCount() const { return int(d->dataRowCount()); }

// --- Navigation and selection ----------------------------------------------------------

void DataGrid::MoveFirst() { d->moveTo(0, true); }

void DataGrid::MovePrevious()
{
    const int current = d->currentRow();
    if (current > 0)
        d->moveTo(current - 1, true);
}

void DataGrid::MoveNext()
{
    const int current = d->currentRow();
    // Without a current row this compares 0, so the step leads to the first row.
    if (current + 1 < rowCount())
        d->moveTo(current + 1, true);
}

void DataGrid::MoveLast() { d->moveTo(rowCount() - 1, true); }

// currentRow gives -1 when there is none, so callers see 0 then.
int DataGrid::row() const { return d->currentRow() + 1; }

void DataGrid::setRow(int row)
{
    if (row < 1 || row > rowCount())
        throw outOfRange();
    d->moveTo(row - 1, true);
}

int DataGrid::selectedCount() const { return int(d->selectedRows().size()); }

// i counts from 0 among the selected rows, while the result counts from 1 among all rows.
int DataGrid::SelectedRow(int i) const
{
    const QList<int> rows = d->selectedRows();
    if (i < 0 || i >= rows.size())
        throw outOfRange();
    return rows.at(i) + 1;
}

QList<int> DataGrid::SelectedRows() const
{
    QList<int> rows = d->selectedRows();
    for (int &row : rows)
        ++row;
    return rows;
}

bool DataGrid::RowSelected(int row) const
{
    if (row < 1 || row > rowCount())
        return false;
    return d->view->selectionModel()->isRowSelected(row - 1, QModelIndex());
}

void DataGrid::setRowSelected(int row, bool selected)
{
    if (row < 1 || row > rowCount())
        throw outOfRange();
    const QModelIndex index = d->model->index(row - 1, 0);
    QItemSelectionModel::SelectionFlags flags = selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    // The view's selection mode governs the user's clicks and not calls to the selection model.
    // Without clearing, a second row would be added in a grid meant for one.
    if (selected && !d->multiSelect)
        flags = QItemSelectionModel::ClearAndSelect;
    d->view->selectionModel()->select(index, flags | QItemSelectionModel::Rows);
}

void DataGrid::SelectAll()
{
    if (d->multiSelect)
        d->view->selectAll();
}

ado::Variant DataGrid::CellValue(int row, const QString &key) const
{
    if (row < 1 || row > rowCount())
        throw outOfRange();
    // An open recordset can give fields without a column too. A closed one has no rows and has
    // failed the range test above.
    if (d->bound()) {
        const int field = d->fieldOf(key);
        if (field < 0)
            throw unknownColumn(key);
        return d->recordset->valueAt(row - 1, field);
    }
    const int index = IndexOf(key);
    if (index < 0)
        throw unknownColumn(key);
    return d->storedValue(row - 1, index - 1);
}

QString DataGrid::CellText(int row, const QString &key) const
{
    if (row < 1 || row > rowCount())
        throw outOfRange();
    const int index = IndexOf(key);
    if (index < 0) {
        // A field without a column has no place in a look and no column type, so its value is
        // formatted by what it is.
        if (d->bound() && d->fieldOf(key) >= 0)
            return d->formatted(CellValue(row, key), nullptr);
        throw unknownColumn(key);
    }
    // Raises RowLoaded for the row if it has no look yet, so the answer is the text the grid would
    // show, for rows off screen too.
    d->prepareRows(row - 1, row - 1);
    return d->displayText(row - 1, index - 1);
}

bool DataGrid::HandleKeyDown(int &keyCode, int &shift)
{
    Q_UNUSED(shift);
    const int count = rowCount();
    if (count == 0)
        return false;
    // Without a current row the keys reckon from the first.
    const int current = std::max(0, d->currentRow());
    // One row less than fits, so a row of the old page stays in view: 200 pixels with rows of 20
    // give 9. At least 1, or the page keys would stand still in a low grid.
    const int page = std::max(1, d->view->viewport()->height() / std::max(1, d->view->verticalHeader()->defaultSectionSize()) - 1);
    int target = current;
    switch (keyCode) {
    case Vk::Up:
        target = current - 1;
        break;
    case Vk::Down:
        target = current + 1;
        break;
    case Vk::Prior:
        target = current - page;
        break;
    case Vk::Next:
        target = current + page;
        break;
    case Vk::Home:
        target = 0;
        break;
    case Vk::End:
        target = count - 1;
        break;
    default:
        return false;
    }
    target = std::clamp(target, 0, count - 1);
    // Compared with the real current row, which may be -1, so Home or Up takes the first row in a
    // grid that was on none. A key known here counts as handled even at the edge, where nothing
    // moves.
    if (target != d->currentRow())
        d->moveTo(target, true);
    return true;
}

// --- Editing ---------------------------------------------------------------------------

void DataGrid::EditCell(int row, const QString &key)
{
    if (row < 1 || row > rowCount())
        throw outOfRange();
    const int index = IndexOf(key);
    if (index < 0)
        throw unknownColumn(key);
    // Raises RowChange for the new row before BeforeEdit asks about the cell. The tests above come
    // first, so an unknown key does not move the grid.
    if (d->currentRow() != row - 1)
        d->moveTo(row - 1, true);
    const QModelIndex cell = d->model->index(row - 1, d->modelColumnOf(index - 1));
    d->view->setCurrentIndex(cell);
    // beginEdit has given its answer here, so the qualified call goes straight to Qt's own edit.
    if (d->beginEdit(row - 1, index - 1, nullptr, 0))
        d->view->QAbstractItemView::edit(cell);
}

void DataGrid::AddListEntry(const QString &text, const QString &text2)
{
    // The two lists grow together, so texts at the same place belong to each other. Entries count
    // when added from a ChoiceListRequested handler, because beginEdit empties the lists just
    // before it raises that signal.
    d->choiceEntries << text;
    d->choiceEntries2 << text2;
}

// --- Sort and find ---------------------------------------------------------------------

void DataGrid::Sort(const QString &key, int code)
{
    GridColumn *column = d->columnOf(key);
    // With an open recordset a field without a column can be sorted by as well; no header shows an
    // arrow then.
    const int field = d->fieldOf(key);
    if (!column && field < 0)
        throw unknownColumn(key);
    if (code != Grid::SortNone && code != Grid::SortAscending && code != Grid::SortDescending)
        throw Error(5, Source, QStringLiteral("Ungültige Sortierung: %1").arg(code));
    if (d->bound()) {
        // Takes the field's own name and not the key as the caller wrote it. The brackets keep a
        // name with blanks in one piece.
        const QString fieldName = d->recordset->Fields().Item(field).Name();
        const QString spec = code == Grid::SortNone
                                 ? QString()
                                 : QStringLiteral("[%1] %2").arg(fieldName, code == Grid::SortDescending
                                                                                ? QStringLiteral("DESC")
                                                                                : QStringLiteral("ASC"));
        d->recordset->setSort(spec);
        // If sorting made the recordset announce a reread, the record noted then is found again
        // here, and the note is dropped.
        d->restoreCurrent();
        d->savedCurrent.reset();
    } else if (!d->recordset && column && code != Grid::SortNone) {
        const int current = d->currentRow();
        // The row is remembered as an object, since its number changes with the sort; its index()
        // tells the new place afterwards.
        const GridRow *currentRow = current >= 0 ? d->rows[std::size_t(current)].get() : nullptr;
        d->model->beginResetModel();
        d->sortUnbound(column->index() - 1, code);
        d->clearLooks();
        d->model->endResetModel();
        if (currentRow)
            d->lastRow = currentRow->index() - 1;
    }
    // The marks change after the sort went through, so an error thrown above leaves the former
    // arrow standing.
    for (const auto &other : d->columns)
        other->m_sortState = Grid::SortNone;
    if (column)
        column->m_sortState = code;
    d->applyColumns();
    const int current = d->currentRow();
    // Brings the view to the row's new place without RowChange; AfterSort below is the signal for
    // this change.
    if (current >= 0)
        d->moveTo(current, false);
    d->schedulePrepare();
    emit AfterSort();
}

bool DataGrid::Find(const QString &criteria, int)
{
    // Each call searches from the first row, so asking the same again finds the same row. Stored
    // values are compared, not the texts set by RowLoaded handlers.
    const std::optional<Internal::FindCriteria> parsed = Internal::ParseFindCriteria(criteria);
    if (!parsed)
        throw Error(5, Source, QStringLiteral("Ungültiges Suchkriterium: %1").arg(criteria));
    const long count = d->dataRowCount();
    if (d->bound()) {
        const int field = d->fieldOf(parsed->field);
        if (field < 0)
            throw unknownColumn(parsed->field);
        for (long row = 0; row < count; ++row) {
            if (Internal::Matches(*parsed, d->recordset->valueAt(row, field))) {
                d->moveTo(int(row), true);
                return true;
            }
        }
        return false;
    }
    const int index = IndexOf(parsed->field);
    if (index < 0)
        throw unknownColumn(parsed->field);
    for (long row = 0; row < count; ++row) {
        if (Internal::Matches(*parsed, d->storedValue(int(row), index - 1))) {
            d->moveTo(int(row), true);
            return true;
        }
    }
    return false;
}

int DataGrid::FindRow(const QString &key, const QString &value) const
{
    const int count = rowCount();
    for (int row = 1; row <= count; ++row) {
        const ado::Variant cell = CellValue(row, key);
        // Compares exactly, case included. With a recordset it is the formatted value, so an
        // amount has to be given as a cell would show it; a text set by a RowLoaded handler plays
        // no part. An unknown key throws as soon as there is a row to read, while an empty grid
        // gives 0.
        const QString text = d->bound() ? d->formatted(cell, d->columnOf(key)) : cell.toString();
        if (text == value)
            return row;
    }
    return 0;
}

// --- Delete ----------------------------------------------------------------------------

void DataGrid::DeleteSelected()
{
    // Counted instead of flagged, so a nested call from a handler does not clear the mark of the
    // outer one. The guard takes it back on each way out, a cancel included.
    ++d->deleteDepth;
    const auto leave = qScopeGuard([this] { --d->deleteDepth; });
    bool cancel = false;
    emit BeforeDelete(cancel);
    if (cancel)
        return;
    // Read after BeforeDelete, so a handler can still change the selection, and kept as a list
    // because the deletions change the selection itself.
    const QList<int> selected = d->selectedRows();
    const int total = int(selected.size());
    int done = 0;
    // The rows come in ascending order: of 2, 5 and 6 the second stands at 4 once the first is
    // gone, and the third at 4 as well.
    for (const int original : selected) {
        // Rows below a deleted one move up by one.
        const int row = original - done;
        try {
            if (d->recordset) {
                // A handler of DeleteProgress may have closed the recordset or removed rows in the
                // meantime.
                if (!d->bound() || row >= d->dataRowCount())
                    break;
                d->moving = true;
                d->recordset->moveTo(row, false);
                d->moving = false;
                d->recordset->Delete();
            } else {
                d->removingRows = true;
                d->model->beginRemoveRows(QModelIndex(), row, row);
                d->rows.erase(d->rows.begin() + row);
                d->clearLooks();
                d->model->endRemoveRows();
                d->removingRows = false;
            }
        } catch (const Error &e) {
            d->moving = false;
            emit DeleteError(e.description());
            // The first failure ends the loop. Rows deleted up to then stay deleted, and
            // AfterDelete is still raised.
            break;
        }
        ++done;
        emit DeleteProgress(done, total);
    }
    const int count = rowCount();
    if (count > 0) {
        // Goes to the row that took the place of the first deleted one, or to the new last row:
        // deleting 8 and 9 of ten rows counted from 0 leads to row 7.
        const int current = std::clamp(selected.isEmpty() ? d->currentRow() : selected.first(), 0, count - 1);
        d->moveTo(current, false);
    } else {
        d->lastRow = -1;
    }
    emit AfterDelete();
}

QWidget *DataGrid::view() const { return d->view; }

} // namespace platform::ui
