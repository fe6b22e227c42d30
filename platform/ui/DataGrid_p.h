#pragma once

#include "DataGrid.h"

#include <Variant.h>

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

class QLabel;

namespace platform::ui {

namespace Internal {

// What RowLoaded left for one row: display texts, colours and weights that replace the
// stored values' look until the row is refreshed or edited.
struct RowLook
{
    std::vector<std::optional<QString>> texts; // by column index
    std::vector<std::optional<OleColor>> fore;
    std::vector<char> bold;
    QString headers[2];
    bool hasHeaders[2] = {false, false};
    // The row's values it was made from, kept where the grid reuses the looks of unchanged rows.
    std::vector<ado::Variant> values;
};

class GridModel;

// The view: routes every attempt to edit through the grid, raises the grid's key and
// mouse events, and prepares rows before they show.
// The columns' header. Its size comes from the captions alone: a change of the cells keeps the
// size it measured (Qt's header measures every caption again after each changed row), unless a
// section sizes itself to its cells.
class GridHeader final : public QHeaderView
{
public:
    explicit GridHeader(QWidget *parent);

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;
};

class GridView final : public QTableView
{
    Q_OBJECT
public:
    explicit GridView(DataGrid::Private *d, QWidget *parent);

    bool isEditing() const { return state() == EditingState; }
    // The options the view gives its delegate for a cell.
    QStyleOptionViewItem itemOption() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
    // Writes the open editor's text and closes it.
    void finishEdit();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    DataGrid::Private *d;
    QPoint m_pressPos;
    Qt::MouseButton m_pressButton = Qt::NoButton;
};

class GridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid::Private *d, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    DataGrid::Private *d;
};

} // namespace Internal

class DataGrid::Private
{
public:
    explicit Private(DataGrid *q) : q(q) {}

    // Model columns: [check box] [row headers] [data columns...]
    int leadingColumns() const;
    int modelColumnOf(int columnIndex) const; // columnIndex 0-based
    int columnIndexOf(int modelColumn) const; // -1 for a leading column

    bool bound() const;
    bool isCheckCell(const QModelIndex &index) const;
    long dataRowCount() const;
    void mapFields();
    int fieldOf(const QString &key) const; // bound: field index or -1
    GridColumn *columnOf(const QString &key) const;
    int columnIndexOfKey(const QString &key) const; // 0-based, -1 for none; letter case ignored

    ado::Variant storedValue(int row, int columnIndex) const; // row 0-based
    QString formatted(const ado::Variant &value, const GridColumn *column) const;
    QString displayText(int row, int columnIndex);
    const Internal::RowLook *lookOf(int row) const;
    void prepareRows(int first, int last);
    void prepareVisibleRows();
    void schedulePrepare();
    // A column that fills the grid keeps filling it: a grid laid out before it was shown has
    // its real width only when it is shown.
    void refillColumns();
    // Widens, on the screen only, the columns whose contents or captions are cut while the
    // grid has room beside its columns: in display order, each by what it lacks, as far as the
    // room goes. The columns' widths (what a list stores) stay as set; a column the user
    // resized stays as he made it.
    void fitColumnsToContent();
    // fitColumnsToContent where the text columns give way; fitting: the sections it may size,
    // in display order, each at its set width; need: what a section's caption and rows need.
    void fitGivingWay(const std::vector<std::pair<int, const GridColumn *>> &fitting,
                      const std::function<int(int)> &need, const std::function<int(int)> &hint);
    // A column of words (not of figures, dates, times or check boxes).
    static bool isTextColumn(const GridColumn &column);
    // What a section's caption and the rows on screen need, in pixels.
    int contentWidth(int section) const;
    // What the rows on screen need of a section, its caption aside; 0 without rows.
    int cellsWidth(int section) const;
    // What one cell's contents need, in pixels.
    int cellWidth(const QStyleOptionViewItem &option, int row, int section) const;
    void invalidateLooks();
    void invalidateRow(int row);
    // The rows were re-read or moved: every look goes, or, where the grid reuses the looks of
    // unchanged rows, waits in keptLooks for a row at its place with the same values.
    void rowsReread();
    // The recordset took in a row at row: where the grid reuses looks, those of the rows after
    // it move along with their rows and the new row alone is made, and measured for the fit;
    // any other grid makes every look anew.
    void rowInserted(int row);
    // Widens the columns whose contents the rows taken in since the last fit cut, from the
    // room the grid has beside its columns; where that does not suffice, or a column fills the
    // grid, fits every column to the rows on screen.
    void fitInsertedRows();
    // Every look goes, kept ones too: what the looks were made of besides the rows changed.
    void clearLooks();
    std::vector<ado::Variant> rowValues(int row) const;

    void applyColumns();
    void applyColumn(GridColumn *column);
    void applyOrder();
    void applyLook();
    void applyEditTriggers();
    void updateCaption();

    int currentRow() const; // 0-based, -1 none
    void moveTo(int row, bool raise);
    void followRecordset();
    void restoreCurrent();
    void rememberCurrent();

    bool beginEdit(int row, int columnIndex, QEvent *event, int trigger);
    void commitEdit(int row, int columnIndex, const QString &text);
    void toggleCheck(int row, int modelColumn);
    void reportEditError(long number, const QString &text);
    void headerClicked(int section);
    void sectionResized(int section, int oldSize, int newSize);
    void sortUnbound(int columnIndex, int code);
    QList<int> selectedRows() const; // 0-based, ascending

    DataGrid *q;
    Internal::GridView *view = nullptr;
    Internal::GridModel *model = nullptr;
    QLabel *captionLabel = nullptr;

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
    int rowHeightTwips = 0;
    bool verticalScrollBar = true;
    bool redraw = true;
    bool layoutPending = false;
    int editStartMode = Grid::EditOnRequest;
    bool checkBoxes = false;
    int rowHeaderCount = 0;
    bool rowHeadersVisible = false;
    QString rowHeaderCaptions[2];
    int rowHeaderWidths[2] = {0, 0};
    double vatFull = 0;
    double vatHalf = 0;
    OleColor colors[int(Grid::ColorSlot::HeaderText) + 1] = {};
    bool captionBold = false;

    std::vector<std::unique_ptr<GridColumn>> columns;
    // Column index by key as asked (-1: no such column); emptied whenever the columns change.
    mutable QHash<QString, int> columnIndexByKey;
    std::vector<std::unique_ptr<GridRow>> rows;
    std::shared_ptr<ado::Recordset> recordset;
    std::vector<QMetaObject::Connection> recordsetConnections;

    std::unordered_map<int, Internal::RowLook> looks; // by 0-based row
    bool reuseUnchangedRows = false;
    bool textGivesWay = false;
    std::unordered_map<int, Internal::RowLook> keptLooks; // by the 0-based row they were made for
    std::vector<int> insertedRows; // 0-based rows taken in since the last fit
    bool preparing = false;
    bool preparePosted = false;

    // The values of the current record, to find it again after a requery or a sort.
    std::optional<std::vector<ado::Variant>> savedCurrent;
    int lastRow = -1;      // 0-based row the grid last reported
    bool moving = false;   // the grid itself moves the recordset
    bool followPosted = false;

    // Editing
    QPersistentModelIndex editIndex; // the cell the grid allows to edit
    QString editText;
    bool committing = false;
    QStringList choiceEntries;
    QStringList choiceEntries2;
    bool collectingChoices = false;

    bool settingWidths = false;
    bool fitPending = true;
    // What the delegate measured, by what a data cell's width depends on: its text in the
    // grid's font or in bold, or its check box. Every refresh measures the rows on screen
    // again; measuring lays the text out, while most of the texts are the same as before.
    mutable QHash<QString, int> measuredWidths[3];
    bool sizeToContentPending = false; // SizeColumnsToContent asked before the grid showed
    std::set<const GridColumn *> userSized;
    int deleteDepth = 0;
    // True while the model removes a row (the view then moves its current index by itself).
    bool removingRows = false;
};

namespace Internal {

class GridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(DataGrid::Private *d, QObject *parent) : QAbstractTableModel(parent), d(d) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Model changes the grid announces.
    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveColumns;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveColumns;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;
    void rowChanged(int row);
    void headersChanged();

private:
    DataGrid::Private *d;
};

} // namespace Internal

} // namespace platform::ui
