/*
 * Answers Qt's table view from the grid's Private object and turns keys, clicks and cell edits
 * into the grid's signals. Model, view and delegate share that object as d; the model keeps no
 * rows of its own. A typed edit runs from GridView::edit through beginEdit to the delegate's
 * editor, whose text returns by setModelData to commitEdit; closeEditor then clears editIndex.
 * Rows and columns count from 0 in here, with the check box and row header columns ahead of the
 * data columns, but the row and cell signals add 1.
 */
#include "DataGrid_p.h"
#include "GridHooks.h"

#include "KeyCodes.h"
#include "KeyRouting_p.h"
#include "Twips.h"

#include <Error.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace platform::ui {

// A cell that shows a check box: the row's own, or a Boolean column.
bool DataGrid::Private::isCheckCell(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    // Column 0 is the row's own box only while checkBoxes is on; otherwise it is a row header or a
    // data column.
    if (checkBoxes && index.column() == 0)
        return true;
    const int columnIndex = columnIndexOf(index.column());
    if (columnIndex < 0)
        return false;
    const GridColumn *column = columns[std::size_t(columnIndex)].get();
    // data() makes the same test for a data column. The two must agree, or the delegate would draw
    // a box for a cell that gives no check state.
    return column->type() == Grid::TypeBoolean || column->valueKind() == Grid::KindBoolean;
}

namespace Internal {

namespace {

Qt::Alignment alignmentOf(int code)
{
    switch (code) {
    case Grid::AlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Grid::AlignCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A square near the cell's right edge, 18 pixels at most. A cell at 0,0 that is 100 wide and 20
// high has right() 99, so the square starts at x 81, y 1. paint() draws it and editorEvent() tests
// clicks against it, so both must take it from here.
QRect buttonRect(const QRect &cell)
{
    const int size = std::min(cell.height() - 2, 18);
    return QRect(cell.right() - size, cell.top() + (cell.height() - size) / 2, size, size);
}

} // namespace

// --- GridModel -------------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below a cell, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(d->dataRowCount());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : d->leadingColumns() + int(d->columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    // The row is checked against the present count because rows and the looks are indexed by it
    // below.
    if (!index.isValid() || row >= d->dataRowCount())
        return QVariant();
    const bool hasLook = d->looks.count(row) > 0;
    // The text of a row without a look asks for a preparation, but only if somebody listens to
    // RowLoaded. Reads made while preparing is set must not schedule another one.
    if (!hasLook && role == Qt::DisplayRole && !d->preparing
        && d->q->isSignalConnected(QMetaMethod::fromSignal(&DataGrid::RowLoaded))) {
        d->schedulePrepare();
    }
    // Null for a row without a look, so each use below tests it first.
    const RowLook *look = hasLook ? &d->looks.at(row) : nullptr;

    if (role == Qt::BackgroundRole) {
        // Counted from 0: row 0 takes RowBack, row 1 AlternateRowBack. The leading columns replace
        // that with their own colour, and an invalid colour gives no value, which leaves the
        // background to the view.
        Grid::ColorSlot slot = row % 2 ? Grid::ColorSlot::AlternateRowBack : Grid::ColorSlot::RowBack;
        if (d->columnIndexOf(column) < 0)
            slot = d->checkBoxes && column == 0 ? Grid::ColorSlot::CheckBoxBack : Grid::ColorSlot::RowHeaderBack;
        const QColor color = ColorFromOle(d->colors[int(slot)]);
        return color.isValid() ? QVariant(color) : QVariant();
    }

    if (d->checkBoxes && column == 0) {
        // A tick is read from rows only without a recordset; a bound grid gives no check state for
        // this column.
        if (role == Qt::CheckStateRole && !d->recordset)
            return d->rows[std::size_t(row)]->checked() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    const int columnIndex = d->columnIndexOf(column);
    if (columnIndex < 0) {
        // The row header columns count without the check box column: with boxes, column 1 is
        // header 0 and column 2 is header 1; without them, column 0 is header 0. rowHeaderText
        // counts from 1, hence the + 1 below.
        const int which = column - (d->checkBoxes ? 1 : 0);
        if (role != Qt::DisplayRole || which < 0 || which > 1)
            return QVariant();
        // A header text held by the look goes before the row's own one.
        if (look && look->hasHeaders[which])
            return look->headers[which];
        return d->recordset ? QString() : d->rows[std::size_t(row)]->rowHeaderText(which + 1);
    }
    const GridColumn *gridColumn = d->columns[std::size_t(columnIndex)].get();
    const bool check = gridColumn->type() == Grid::TypeBoolean || gridColumn->valueKind() == Grid::KindBoolean;
    switch (role) {
    case Qt::DisplayRole:
        if (check)
            return QVariant();
        return d->displayText(row, columnIndex);
    case Qt::CheckStateRole: {
        if (!check)
            return QVariant();
        const ado::Variant value = d->storedValue(row, columnIndex);
        bool on = false;
        // A value that is not a number counts as ticked only when its text is exactly "Wahr" or
        // "1"; another spelling leaves the box empty.
        if (value.isNumber())
            on = value.toBool();
        else
            on = value.toString() == QLatin1String("Wahr") || value.toString() == QLatin1String("1");
        return on ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::ToolTipRole: {
        // A text cut by its column reads whole where the pointer rests on it.
        if (check)
            return QVariant();
        const QString text = d->displayText(row, columnIndex);
        // A text that needs just the width of the column is not cut, so it gets no tip.
        if (text.isEmpty() || d->cellWidth(d->view->itemOption(), row, column) <= d->view->columnWidth(column))
            return QVariant();
        return text;
    }
    case Qt::TextAlignmentRole:
        return QVariant(alignmentOf(gridColumn->alignment()));
    case Qt::ForegroundRole:
        if (look && look->fore[std::size_t(columnIndex)]) {
            // The look's colour is optional for each data column. An invalid one falls through to
            // the empty value, as if none were set.
            const QColor color = ColorFromOle(*look->fore[std::size_t(columnIndex)]);
            if (color.isValid())
                return color;
        }
        return QVariant();
    case Qt::FontRole:
        if (look && look->bold[std::size_t(columnIndex)]) {
            // Starts from the view's present font, so that a bold cell keeps its family and size.
            QFont font = d->view->font();
            font.setBold(true);
            return font;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    const int columnIndex = d->columnIndexOf(section);
    if (columnIndex < 0) {
        // The same offset as in data(), so that a caption stands over its own header column.
        const int which = section - (d->checkBoxes ? 1 : 0);
        if (role == Qt::DisplayRole && which >= 0 && which < 2)
            return d->rowHeaderCaptions[which];
        return QVariant();
    }
    const GridColumn *column = d->columns[std::size_t(columnIndex)].get();
    switch (role) {
    case Qt::DisplayRole:
        return column->caption();
    case Qt::ToolTipRole:
        return column->description().isEmpty() ? QVariant() : QVariant(column->description());
    case Qt::TextAlignmentRole:
        return QVariant(alignmentOf(column->alignment()));
    default:
        return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Qt opens no editor on a cell without this flag. Only the cell in editIndex has it, so an
    // edit cannot start before editIndex is set.
    if (d->editIndex.isValid() && d->editIndex == index)
        result |= Qt::ItemIsEditable;
    return result;
}

// Reports one row as changed over its whole width, leading columns included. A row outside the
// model is passed over, since it has no valid index to report.
void GridModel::rowChanged(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GridModel::headersChanged()
{
    // Without columns the last section would be -1, which is no range to report.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// --- GridHeader ------------------------------------------------------------------------

GridHeader::GridHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // As the table view's own header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

// Hands a data change on only when at least one section is sized to its contents. The other resize
// modes do not depend on the cells, so the base class is spared the work for each changed row. One
// call serves all sections, hence the return.
void GridHeader::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    for (int section = 0; section < count(); ++section) {
        if (sectionResizeMode(section) == QHeaderView::ResizeToContents) {
            QHeaderView::dataChanged(topLeft, bottomRight, roles);
            return;
        }
    }
}

// --- GridView --------------------------------------------------------------------------

GridView::GridView(DataGrid::Private *d, QWidget *parent)
    : QTableView(parent), d(d)
{
    setHorizontalHeader(new GridHeader(this));
}

// Stands before Qt's own edit so that beginEdit can refuse a cell before an editor exists. True
// means that an editor opened or the delegate used up the event.
bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!index.isValid())
        return false;
    const bool mouse = event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                                 || event->type() == QEvent::MouseButtonDblClick);
    // NoEditTriggers still sends the event to the delegate's editorEvent, which ticks the box on
    // release, but can never open an editor.
    if (mouse && d->isCheckCell(index))
        return QTableView::edit(index, NoEditTriggers, event);
    // AllEditTriggers comes from the plain edit(index) call, which the cell button makes after its
    // own beginEdit; asking again here would run beginEdit twice. A trigger that is switched off
    // goes on as well, because the delegate needs the mouse event for the cell button.
    if (trigger == AllEditTriggers || !(editTriggers() & trigger))
        return QTableView::edit(index, trigger, event);
    // A second trigger on the cell being edited must not start beginEdit over.
    if (d->editIndex.isValid() && d->editIndex == index && state() == EditingState)
        return false;
    // What is left here is no mouse event: a box is ticked by Space in keyPressEvent, never by an
    // editor.
    if (d->isCheckCell(index))
        return false;
    if (!d->beginEdit(index.row(), d->columnIndexOf(index.column()), event, int(trigger)))
        return false;
    return QTableView::edit(index, trigger, event);
}

// Closes the open editor with its text written. The current cell is tried first, then editIndex,
// in case the current cell has moved away from the editor.
void GridView::finishEdit()
{
    QWidget *editor = indexWidget(currentIndex());
    if (!editor && d->editIndex.isValid())
        editor = indexWidget(d->editIndex);
    if (!editor)
        return;
    // commitData has to come first: it finds the cell through the open editor and calls
    // setModelData. After closeEditor that link is gone and the text would be lost.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Clearing this takes the editable flag from the cell again, see flags().
    d->editIndex = QPersistentModelIndex();
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Return while a cell editor is open ends the edit (the delegate commits it); the editor
    // passes the key on to the grid, where it must not also reach the window as a key of the list.
    if (state() == EditingState && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    const Internal::KeyHandlers handlers{
        [this](int &code, int &shift) { emit d->q->KeyDown(code, shift); },
        [this](int &ascii) { emit d->q->KeyPress(ascii); },
        {},
    };
    // A key used up here reaches neither the Delete and Space steps below nor Qt's own navigation.
    if (Internal::RouteKeyEvent(this, event, handlers, d))
        return;
    // During an edit Delete belongs to the text, not to the rows.
    if (event->key() == Qt::Key_Delete && d->allowDelete && state() != EditingState) {
        d->q->DeleteSelected();
        return;
    }
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        // Space ticks the row's own check box wherever the row is entered, else a Boolean cell.
        const bool rowBox = d->checkBoxes && !d->recordset;
        if (rowBox || d->isCheckCell(currentIndex())) {
            d->toggleCheck(currentIndex().row(), rowBox ? 0 : currentIndex().column());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridView::keyReleaseEvent(QKeyEvent *event)
{
    const Internal::KeyHandlers handlers{{}, {}, [this](int &code, int &shift) { emit d->q->KeyUp(code, shift); }};
    if (Internal::RouteKeyEvent(this, event, handlers, d))
        return;
    QTableView::keyReleaseEvent(event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->position().toPoint();
    m_pressButton = event->button();
    const QPoint twips = PixelsToTwips(m_pressPos);
    // Sent before the base class handles the press, so a handler still finds the former current
    // cell.
    emit d->q->MouseDown(MouseButtonCode(event->button()), ShiftMaskFromModifiers(event->modifiers()), twips.x(),
                         twips.y());
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first: a box ticked by this release has been through toggleCheck before
    // the signals go out. MouseClick follows for each button, Click and CellClick for the left one
    // only.
    QTableView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const QPoint twips = PixelsToTwips(at);
    emit d->q->MouseClick(MouseButtonCode(event->button()), ShiftMaskFromModifiers(event->modifiers()), twips.x(),
                          twips.y());
    if (event->button() != Qt::LeftButton)
        return;
    emit d->q->Click();
    // Looked up after Click, whose handler may have changed the rows. A click on row 4, data
    // column 2 is sent as CellClick(5, 3).
    const QModelIndex index = indexAt(at);
    if (index.isValid())
        emit d->q->CellClick(index.row() + 1, d->columnIndexOf(index.column()) + 1);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Sent before the base class, which may open an editor on a double click.
    emit d->q->DblClick();
    QTableView::mouseDoubleClickEvent(event);
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    emit d->q->GotFocus();
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    d->schedulePrepare();
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    d->refillColumns();
    // Set before the preparation is scheduled, so that it is already pending when that runs.
    d->fitPending = true;
    d->schedulePrepare();
}

// A grid read while hidden (behind another tab, before its window shows) fits its columns
// when it shows: only then are its rows on screen known.
void GridView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (d->fitPending || d->sizeToContentPending)
        d->schedulePrepare();
}

void GridView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Text widths measured in the old font or style no longer hold. Only the entries go; the
        // hashes themselves stay in place.
        for (QHash<QString, int> &measured : d->measuredWidths)
            measured.clear();
    }
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // A removed row moves the current index on its own: that is no move of the user's, and
    // whoever removes the row places the grid afterwards.
    if (d->moving || d->removingRows || !current.isValid() || (previous.isValid() && current.row() == previous.row()))
        return;
    // The row was already reported. If the current cell was cleared and returns to row 3, no
    // second RowChange goes out, unless the recordset stands elsewhere and has to be brought back.
    if (current.row() == d->lastRow && (!d->bound() || d->recordset->currentIndex() == current.row()))
        return;
    // The user moved to another row: the recordset follows and the window hears of it.
    d->lastRow = current.row();
    if (d->bound()) {
        d->moving = true;
        // An Error must not escape into Qt's event handling, nor leave moving set, which would
        // silence all later row changes. RowChange is sent even when the move failed.
        try {
            d->recordset->moveTo(current.row());
        } catch (const Error &e) {
            qWarning() << "recordset did not follow the grid:" << e.what();
        }
        d->moving = false;
    }
    emit d->q->RowChange(current.row() + 1);
}

// --- GridDelegate ----------------------------------------------------------------------

GridDelegate::GridDelegate(DataGrid::Private *d, QObject *parent)
    : QStyledItemDelegate(parent), d(d)
{
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int columnIndex = d->columnIndexOf(index.column());
    if (columnIndex < 0)
        return nullptr;
    const GridColumn *column = d->columns[std::size_t(columnIndex)].get();
    QPalette palette = parent->palette();
    const QColor back = ColorFromOle(d->colors[int(Grid::ColorSlot::EditorBack)]);
    if (back.isValid())
        palette.setColor(QPalette::Base, back);

    if (column->type() == Grid::TypeChoiceList) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cboChoice"));
        combo->setPalette(palette);
        combo->addItems(d->choiceEntries);
        // A text that is not among the entries gives -1, which leaves the box without a choice.
        combo->setCurrentIndex(int(d->choiceEntries.indexOf(d->editText)));
        const int row = index.row() + 1;
        // activated comes only from the user, also when the same entry is picked again, so the
        // setCurrentIndex above sends nothing. The row is captured already counted from 1.
        connect(combo, &QComboBox::activated, this, [this, combo, row](int entry) {
            combo->setProperty("picked", true);
            emit d->q->ListEntryPicked(row, combo->itemText(entry));
            emit const_cast<GridDelegate *>(this)->closeEditor(combo, NoHint);
        });
        // The view places and shows the editor only after this method returns, so the list opens
        // on the next turn of the event loop. With combo as context the call is dropped if the box
        // is gone by then.
        QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
        return combo;
    }

    auto *line = new QLineEdit(parent);
    line->setObjectName(QStringLiteral("txtCell"));
    line->setFrame(false);
    line->setPalette(palette);
    switch (column->type()) {
    case Grid::TypeInteger:
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Limits the characters, not the number: "1..2" passes and reaches commitEdit as typed.
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?[0-9.]*")), line));
        break;
    case Grid::TypeMoney:
    case Grid::TypeDecimal:
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+-]?[0-9.]*(,[0-9]*)?")), line));
        // The keypad's point stands for the decimal comma.
        connect(line, &QLineEdit::textEdited, line, [line](const QString &text) {
            const int cursor = line->cursorPosition();
            // Typing "12." leaves the cursor behind the point, and the text becomes "12,". A
            // pasted "1.234" ends in a digit, so its grouping point stays. setText does not emit
            // textEdited, so this does not call itself, but it moves the cursor, which is put
            // back.
            if (cursor > 0 && text.at(cursor - 1) == QLatin1Char('.') && !text.contains(QLatin1Char(','))) {
                QString fixed = text;
                fixed[cursor - 1] = QLatin1Char(',');
                line->setText(fixed);
                line->setCursorPosition(cursor);
            }
        });
        break;
    case Grid::TypeDate:
        // Only characters and length are held here, as for the time below: "99.99.9999" gets
        // through.
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), line));
        break;
    case Grid::TypeTime:
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]{0,8}")), line));
        break;
    default:
        line->setAlignment(alignmentOf(column->alignment()));
        break;
    }
    return line;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // setText also resets the line's modified flag, on which setModelData relies. With the
        // whole text selected, the first key typed replaces it.
        line->setText(d->editText);
        line->selectAll();
    }
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    const int columnIndex = d->columnIndexOf(index.column());
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // An untouched editor writes nothing. Both tests are needed: "5" typed to "57" and back
        // equals editText but is modified, while the comma put in for a point resets the flag, so
        // only the text tells.
        if (line->text() != d->editText || line->isModified())
            d->commitEdit(index.row(), columnIndex, line->text());
        return;
    }
    // A choice list writes nothing itself: the window's ListEntryPicked handler does.
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    if (d->isCheckCell(index)) {
        // Check boxes sit in the middle of their cell.
        initStyleOption(&opt, index);
        opt.displayAlignment = Qt::AlignCenter;
        opt.decorationAlignment = Qt::AlignCenter;
        opt.features &= ~QStyleOptionViewItem::HasDisplay;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The panel brings background and selection and must be drawn before the box. Of the
        // style's own indicator place only the size is used.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        QStyleOptionViewItem check = opt;
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        check.rect = QRect(option.rect.center() - QPoint(box.width() / 2, box.height() / 2), box.size());
        check.state = opt.state & ~QStyle::State_HasFocus;
        // Without a check state from the model, as in the box column of a bound grid, the box is
        // drawn empty.
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    const int columnIndex = d->columnIndexOf(index.column());
    if (columnIndex >= 0 && d->columns[std::size_t(columnIndex)]->button()) {
        const QRect button = buttonRect(option.rect);
        const QColor back = ColorFromOle(d->colors[int(Grid::ColorSlot::ButtonBack)]);
        const QColor text = ColorFromOle(d->colors[int(Grid::ColorSlot::ButtonText)]);
        painter->fillRect(button, back.isValid() ? back : option.palette.button().color());
        painter->setPen(text.isValid() ? text : option.palette.buttonText().color());
        // drawRect draws its outline one pixel beyond width and height, so the frame is pulled in
        // to stay on the filled square.
        painter->drawRect(button.adjusted(0, 0, -1, -1));
        painter->drawText(button, Qt::AlignCenter, QStringLiteral("…"));
    }
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && d->isCheckCell(index)) {
            d->toggleCheck(index.row(), index.column());
            return true;
        }
        const int columnIndex = d->columnIndexOf(index.column());
        if (mouse->button() == Qt::LeftButton && columnIndex >= 0 && d->columns[std::size_t(columnIndex)]->button()
            && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            // The cell button is an attempt to edit: the window's BeforeEdit opens its dialog.
            if (d->beginEdit(index.row(), columnIndex, event, 0))
                d->view->QAbstractItemView::edit(index);
            // Used up even when beginEdit refused, so that the click starts no other edit.
            return true;
        }
    }
    // Taken without a toggle, since the ticking is done by the releases.
    if (event->type() == QEvent::MouseButtonDblClick && d->isCheckCell(index))
        return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace Internal

// True says only that an editor was open: the text may have been unchanged or refused, and a
// choice list closes without writing.
bool GridHooks::CommitOpenEdit(DataGrid &grid)
{
    auto *view = qobject_cast<Internal::GridView *>(grid.view());
    if (!view || !view->isEditing())
        return false;
    view->finishEdit();
    return true;
}

} // namespace platform::ui
