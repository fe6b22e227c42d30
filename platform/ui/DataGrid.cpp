#include "DataGrid.h"

#include <Error.h>

#include <QTableView>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
const QString Source = QStringLiteral("DataGrid");
} // namespace

LoadedRow::~LoadedRow() = default;

class DataGrid::Private
{
public:
    QTableView *view = nullptr;
    QString caption;
    bool showCaption = true;
    QString tag;
    bool allowEdit = false;
    bool allowDelete = false;
    bool multiSelect = false;
    bool allowColumnSort = true;
    bool allowColumnResize = true;
    bool columnHeaders = true;
    bool gridLines = true;
    int borderStyle = 1;
    int rowHeight = 0;
    bool verticalScrollBar = true;
    bool redraw = true;
    int editStartMode = 0;
    bool checkBoxes = false;
    int rowHeaderCount = 0;
    bool rowHeadersVisible = false;
    double vatFull = 0;
    double vatHalf = 0;
    OleColor colors[int(Grid::ColorSlot::HeaderText) + 1] = {};
    bool captionBold = false;
    std::vector<std::unique_ptr<GridColumn>> columns;
    std::vector<std::unique_ptr<GridRow>> rows;
    std::shared_ptr<ado::Recordset> recordset;
    int current = 0;
};

GridColumn::GridColumn(DataGrid *grid, const QString &key, const QString &caption, int width)
    : m_grid(grid), m_key(key), m_caption(caption), m_width(width)
{
}

int GridColumn::index() const
{
    const auto &columns = m_grid->d->columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].get() == this)
            return int(i) + 1;
    }
    return 0;
}

void GridColumn::changed() {}
void GridColumn::setCaption(const QString &caption) { m_caption = caption; changed(); }
void GridColumn::setPosition(int position) { m_position = position; changed(); }
void GridColumn::setAlignment(int alignment) { m_alignment = alignment; changed(); }
void GridColumn::setButton(bool on) { m_button = on; changed(); }
void GridColumn::setType(int type) { m_type = type; changed(); }
void GridColumn::setVisible(bool visible) { m_visible = visible; changed(); }
void GridColumn::setWidth(int twips) { m_width = twips; changed(); }
void GridColumn::setLocked(bool locked) { m_locked = locked; }
void GridColumn::setDescription(const QString &text) { m_description = text; changed(); }
void GridColumn::setSortKind(int kind) { m_sortKind = kind; }
void GridColumn::FillWidth() {}

GridRow::GridRow(DataGrid *grid, const QString &key) : m_grid(grid), m_key(key) {}

int GridRow::index() const
{
    const auto &rows = m_grid->d->rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].get() == this)
            return int(i) + 1;
    }
    return 0;
}

QString GridRow::cell(const QString &columnKey) const
{
    const int index = m_grid->IndexOf(columnKey);
    if (index < 0)
        throw Error(5, Source, QStringLiteral("Unbekannte Spalte: %1").arg(columnKey));
    return m_cells.value(index - 1);
}

void GridRow::setCell(const QString &columnKey, const QString &text)
{
    const int index = m_grid->IndexOf(columnKey);
    if (index < 0)
        throw Error(5, Source, QStringLiteral("Unbekannte Spalte: %1").arg(columnKey));
    while (m_cells.size() < index)
        m_cells.append(QString());
    m_cells[index - 1] = text;
}

void GridRow::setChecked(bool checked) { m_checked = checked; }
QString GridRow::rowHeaderText(int which) const { return which == 1 || which == 2 ? m_headers[which - 1] : QString(); }
void GridRow::setRowHeaderText(int which, const QString &text) { if (which == 1 || which == 2) m_headers[which - 1] = text; }

DataGrid::KitSettings &DataGrid::kitSettings()
{
    static KitSettings settings;
    return settings;
}

DataGrid::DataGrid(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->view = new QTableView(this);
    layout->addWidget(d->view);
}

DataGrid::~DataGrid() = default;

QString DataGrid::caption() const { return d->caption; }
void DataGrid::setCaption(const QString &caption) { d->caption = caption; }
bool DataGrid::showCaption() const { return d->showCaption; }
void DataGrid::setShowCaption(bool show) { d->showCaption = show; }
QString DataGrid::tag() const { return d->tag; }
void DataGrid::setTag(const QString &tag) { d->tag = tag; }
bool DataGrid::allowEdit() const { return d->allowEdit; }
void DataGrid::setAllowEdit(bool allow) { d->allowEdit = allow; }
bool DataGrid::allowDelete() const { return d->allowDelete; }
void DataGrid::setAllowDelete(bool allow) { d->allowDelete = allow; }
bool DataGrid::multiSelect() const { return d->multiSelect; }
void DataGrid::setMultiSelect(bool multi) { d->multiSelect = multi; }
bool DataGrid::allowColumnSort() const { return d->allowColumnSort; }
void DataGrid::setAllowColumnSort(bool allow) { d->allowColumnSort = allow; }
bool DataGrid::allowColumnResize() const { return d->allowColumnResize; }
void DataGrid::setAllowColumnResize(bool allow) { d->allowColumnResize = allow; }
bool DataGrid::columnHeaders() const { return d->columnHeaders; }
void DataGrid::setColumnHeaders(bool shown) { d->columnHeaders = shown; }
bool DataGrid::gridLines() const { return d->gridLines; }
void DataGrid::setGridLines(bool shown) { d->gridLines = shown; }
int DataGrid::borderStyle() const { return d->borderStyle; }
void DataGrid::setBorderStyle(int style) { d->borderStyle = style; }
int DataGrid::rowHeight() const { return d->rowHeight; }
void DataGrid::setRowHeight(int twips) { d->rowHeight = twips; }
bool DataGrid::verticalScrollBar() const { return d->verticalScrollBar; }
void DataGrid::setVerticalScrollBar(bool shown) { d->verticalScrollBar = shown; }
bool DataGrid::redraw() const { return d->redraw; }
void DataGrid::setRedraw(bool on) { d->redraw = on; }
int DataGrid::editStartMode() const { return d->editStartMode; }
void DataGrid::setEditStartMode(int mode) { d->editStartMode = mode; }
bool DataGrid::checkBoxes() const { return d->checkBoxes; }
void DataGrid::setCheckBoxes(bool shown) { d->checkBoxes = shown; }
int DataGrid::rowHeaderCount() const { return d->rowHeaderCount; }
void DataGrid::setRowHeaderCount(int count) { d->rowHeaderCount = qBound(0, count, 2); }
void DataGrid::setRowHeaderCaption(int, const QString &) {}
void DataGrid::setRowHeaderWidth(int, int) {}
bool DataGrid::rowHeadersVisible() const { return d->rowHeadersVisible; }
void DataGrid::setRowHeadersVisible(bool visible) { d->rowHeadersVisible = visible; }
double DataGrid::vatFull() const { return d->vatFull; }
void DataGrid::setVatFull(double rate) { d->vatFull = rate; }
double DataGrid::vatHalf() const { return d->vatHalf; }
void DataGrid::setVatHalf(double rate) { d->vatHalf = rate; }
OleColor DataGrid::color(Grid::ColorSlot slot) const { return d->colors[int(slot)]; }
void DataGrid::setColor(Grid::ColorSlot slot, OleColor ole) noexcept { d->colors[int(slot)] = ole; }
bool DataGrid::captionBold() const { return d->captionBold; }
void DataGrid::setCaptionBold(bool bold) noexcept { d->captionBold = bold; }
void DataGrid::setGridFont(const QFont &font) { d->view->setFont(font); }

void DataGrid::Clear(bool withColumns)
{
    d->rows.clear();
    if (withColumns)
        d->columns.clear();
    d->current = 0;
}

GridColumn *DataGrid::AddColumn(const QString &key, const QString &caption, int widthTwips)
{
    if (IndexOf(key) > 0)
        throw Error(5, Source, QStringLiteral("Spalte existiert bereits: %1").arg(key));
    d->columns.push_back(std::unique_ptr<GridColumn>(new GridColumn(this, key, caption, widthTwips)));
    return d->columns.back().get();
}

int DataGrid::columnCount() const { return int(d->columns.size()); }

GridColumn *DataGrid::Column(int index) const
{
    if (index < 1 || index > columnCount())
        throw Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return d->columns[std::size_t(index - 1)].get();
}

GridColumn *DataGrid::Column(const QString &key) const
{
    const int index = IndexOf(key);
    if (index < 0)
        throw Error(5, Source, QStringLiteral("Unbekannte Spalte: %1").arg(key));
    return Column(index);
}

int DataGrid::IndexOf(const QString &key) const
{
    for (std::size_t i = 0; i < d->columns.size(); ++i) {
        if (d->columns[i]->key().compare(key, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return -1;
}

void DataGrid::RemoveColumn(const QString &key)
{
    const int index = IndexOf(key);
    if (index < 0)
        throw Error(5, Source, QStringLiteral("Unbekannte Spalte: %1").arg(key));
    d->columns.erase(d->columns.begin() + (index - 1));
}

void DataGrid::setDataSource(const std::shared_ptr<ado::Recordset> &recordset) { d->recordset = recordset; }
std::shared_ptr<ado::Recordset> DataGrid::dataSource() const { return d->recordset; }
void DataGrid::Refresh() {}

GridRow *DataGrid::AddRow(const QString &text, int, const QString &, const QString &rowKey)
{
    auto row = std::unique_ptr<GridRow>(new GridRow(this, rowKey));
    row->m_cells = text.split(QLatin1Char('\t'));
    d->rows.push_back(std::move(row));
    return d->rows.back().get();
}

GridRow *DataGrid::Row(int index) const
{
    if (index < 1 || index > int(d->rows.size()))
        throw Error(9, Source, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return d->rows[std::size_t(index - 1)].get();
}

GridRow *DataGrid::Row(const QString &key) const
{
    for (const auto &row : d->rows) {
        if (!key.isEmpty() && row->key() == key)
            return row.get();
    }
    throw Error(5, Source, QStringLiteral("Unbekannte Zeile: %1").arg(key));
}

int DataGrid::rowCount() const { return int(d->rows.size()); }
void DataGrid::MoveFirst() { setRow(1); }
void DataGrid::MovePrevious() { setRow(d->current - 1); }
void DataGrid::MoveNext() { setRow(d->current + 1); }
void DataGrid::MoveLast() { setRow(rowCount()); }
int DataGrid::row() const { return d->current; }

void DataGrid::setRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    d->current = row;
    emit RowChange(row);
}

int DataGrid::selectedCount() const { return d->current > 0 ? 1 : 0; }
int DataGrid::SelectedRow(int) const { return d->current; }
bool DataGrid::RowSelected(int row) const { return row == d->current; }
void DataGrid::setRowSelected(int, bool) {}
void DataGrid::SelectAll() {}

QString DataGrid::CellText(int row, const QString &key) const { return Row(row)->cell(key); }
bool DataGrid::HandleKeyDown(int &, int &) { return false; }
void DataGrid::EditCell(int, const QString &) {}
void DataGrid::AddListEntry(const QString &, const QString &) {}
void DataGrid::Sort(const QString &, int) { emit AfterSort(); }
bool DataGrid::Find(const QString &, int) { return false; }
int DataGrid::FindRow(const QString &, const QString &) const { return 0; }

void DataGrid::DeleteSelected()
{
    bool cancel = false;
    emit BeforeDelete(cancel);
    if (cancel)
        return;
    emit AfterDelete();
}

void DataGrid::Export(const QString &, int, QString &, int, int, int, const QString &, const QString &)
{
    emit ExportError(0, 438, QStringLiteral("Export ist noch nicht verfügbar."));
}

QWidget *DataGrid::view() const { return d->view; }

} // namespace platform::ui
