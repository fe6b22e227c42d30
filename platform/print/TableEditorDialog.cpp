/*
 * Edits a copy of a TableSpec, m_table, through two grids and a group of controls for the current
 * row and cell. The change handlers write an edit straight into m_table; those that alter columns,
 * lines or inserted text then call rebuild(), which fills both grids from m_table again. Position,
 * size, padding and grid lines are the exception: they are read when OK is clicked. Filling
 * widgets fires the same signals as typing does, so the code sets m_updating meanwhile and the
 * handlers return early. rowAt() ties a row of the lower grid to its TableRow.
 */
#include "TableEditorDialog.h"

#include "DialogParts.h"
#include "Expression.h"
#include "VariableTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace print {

namespace {

// The position in this list is the Align value: rebuild() looks the word up by int(align) and
// columnEdited() casts the index back. The order has to follow the enum.
const QStringList AlignNames = {QStringLiteral("links"), QStringLiteral("zentriert"), QStringLiteral("rechts")};

// Cells may hold several lines ("{Name}, {Vorname}" over "{Firma}"): edit them in a text
// box where Enter starts a new line.
class MultiLineDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QPlainTextEdit(parent);
        // Tab leaves the text box instead of putting a tab character into the cell text.
        editor->setTabChangesFocus(true);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The cast holds because createEditor() returns a QPlainTextEdit for every cell of the
        // grid.
        static_cast<QPlainTextEdit *>(editor)->setPlainText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Setting the item's data makes the grid emit cellChanged, and through that cellEdited()
        // stores the text in m_table.
        model->setData(index, static_cast<QPlainTextEdit *>(editor)->toPlainText(), Qt::EditRole);
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Adds twice the row height at the bottom, so a row 25 pixels high gets an editor of 75
        // pixels that covers the rows below while it is open.
        editor->setGeometry(option.rect.adjusted(0, 0, 0, option.rect.height() * 2));
    }
};

} // namespace

// Creates the widgets with their start values first, connects the signals next and calls rebuild()
// last. In this order the start values reach no handler, and the grids are filled once everything
// rebuild() touches exists.
TableEditorDialog::TableEditorDialog(QWidget *parent, const TableSpec &table, const Declarations *declarations)
    : QDialog(parent), m_table(table)
{
    setObjectName(QStringLiteral("dlgTabelle"));
    setWindowTitle(QStringLiteral("Tabelle"));
    // TemplateToJson() writes a table only when this flag is set, so a table that was absent
    // before counts as present in result().
    m_table.present = true;
    auto *layout = new QVBoxLayout(this);

    auto *position = new QGroupBox(QStringLiteral("Lage (mm)"), this);
    auto *pos = new QHBoxLayout(position);
    m_x = Internal::MillimetreBox(this, "txtTabX", table.x);
    m_y = Internal::MillimetreBox(this, "txtTabY", table.y);
    m_width = Internal::MillimetreBox(this, "txtTabBreite", table.width);
    m_height = Internal::MillimetreBox(this, "txtTabHoehe", table.height);
    m_padding = Internal::MillimetreBox(this, "txtAbstand", table.cellPadding);
    m_grid = new QCheckBox(QStringLiteral("Gitterlinien"), this);
    m_grid->setObjectName(QStringLiteral("chkGitter"));
    m_grid->setChecked(table.gridLines);
    // The pairs are in display order, each label directly before its box.
    for (const auto &[label, box] : {std::pair{QStringLiteral("Links"), m_x}, std::pair{QStringLiteral("Oben"), m_y},
                                     std::pair{QStringLiteral("Breite"), m_width},
                                     std::pair{QStringLiteral("Höhe"), m_height},
                                     std::pair{QStringLiteral("Zellabstand"), m_padding}}) {
        pos->addWidget(new QLabel(label, this));
        pos->addWidget(box);
    }
    pos->addWidget(m_grid);
    layout->addWidget(position);

    auto *splitter = new QSplitter(this);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);

    leftLayout->addWidget(new QLabel(QStringLiteral("Spalten:"), left));
    // Starts without rows; rebuild() creates one for each column of the table.
    m_columns = new QTableWidget(0, 3, left);
    m_columns->setObjectName(QStringLiteral("tblSpalten"));
    m_columns->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Breite (mm)"),
                                          QStringLiteral("Ausrichtung")});
    m_columns->setMaximumHeight(120);
    leftLayout->addWidget(m_columns);
    auto *columnButtons = new QHBoxLayout;
    QPushButton *addColumn = Internal::NamedButton(left, "cmdSpalteNeu", QStringLiteral("Spalte hinzufügen"));
    QPushButton *removeColumn = Internal::NamedButton(left, "cmdSpalteLoeschen", QStringLiteral("Spalte löschen"));
    columnButtons->addWidget(addColumn);
    columnButtons->addWidget(removeColumn);
    columnButtons->addStretch();
    leftLayout->addLayout(columnButtons);

    leftLayout->addWidget(new QLabel(QStringLiteral("Zeilen (Text mit Platzhaltern wie {Name} oder "
                                                    "{#Summe(Feld)|#,##0.00 €}):"),
                                     left));
    // Rows and columns are both counted in rebuild(), because one row stands for a line layout or
    // a fixed row and one column for a table column.
    m_rows = new QTableWidget(0, 0, left);
    m_rows->setObjectName(QStringLiteral("tblZeilen"));
    // setItemDelegate() does not take ownership, so the grid is passed as parent to delete the
    // delegate.
    m_rows->setItemDelegate(new MultiLineDelegate(m_rows));
    m_rows->setWordWrap(true);
    m_rows->setMinimumHeight(220);
    leftLayout->addWidget(m_rows, 1);
    auto *presence = new QHBoxLayout;
    m_hasHeader = new QCheckBox(QStringLiteral("Kopfzeile"), left);
    m_hasHeader->setObjectName(QStringLiteral("chkKopf"));
    m_hasPageFooter = new QCheckBox(QStringLiteral("Seitenfuß"), left);
    m_hasPageFooter->setObjectName(QStringLiteral("chkSeitenfuss"));
    m_hasFooter = new QCheckBox(QStringLiteral("Tabellenfuß (Summen)"), left);
    m_hasFooter->setObjectName(QStringLiteral("chkFuss"));
    presence->addWidget(m_hasHeader);
    presence->addWidget(m_hasPageFooter);
    presence->addWidget(m_hasFooter);
    presence->addStretch();
    leftLayout->addLayout(presence);
    auto *lineButtons = new QHBoxLayout;
    QPushButton *addLine = Internal::NamedButton(left, "cmdZeileNeu", QStringLiteral("Zeilenart hinzufügen"));
    QPushButton *removeLine = Internal::NamedButton(left, "cmdZeileLoeschen", QStringLiteral("Zeilenart löschen"));
    QPushButton *up = Internal::NamedButton(left, "cmdZeileHoch", QStringLiteral("Nach oben"));
    QPushButton *down = Internal::NamedButton(left, "cmdZeileRunter", QStringLiteral("Nach unten"));
    for (QPushButton *b : {addLine, removeLine, up, down})
        lineButtons->addWidget(b);
    lineButtons->addStretch();
    leftLayout->addLayout(lineButtons);

    auto *rowBox = new QGroupBox(QStringLiteral("Gewählte Zeile und Zelle"), left);
    rowBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *rowForm = new QFormLayout(rowBox);
    m_rowName = new QLineEdit(rowBox);
    m_rowName->setObjectName(QStringLiteral("txtZeilenName"));
    m_condition = new QLineEdit(rowBox);
    m_condition->setObjectName(QStringLiteral("txtBedingung"));
    m_condition->setPlaceholderText(QStringLiteral("z.B. ZeilenDef = \"1\""));
    m_conditionState = new QLabel(rowBox);
    m_conditionState->setObjectName(QStringLiteral("lblBedingung"));
    m_bold = new QCheckBox(QStringLiteral("Fett"), rowBox);
    m_bold->setObjectName(QStringLiteral("chkFett"));
    m_minHeight = Internal::MillimetreBox(rowBox, "txtMindesthoehe", 0);
    m_lineBelow = new QCheckBox(QStringLiteral("Linie darunter"), rowBox);
    m_lineBelow->setObjectName(QStringLiteral("chkLinieUnten"));
    m_cellType = new QComboBox(rowBox);
    m_cellType->setObjectName(QStringLiteral("cboZellart"));
    // The index of an entry is used as the CellType value in both directions, by cellSelected()
    // and cellTypeChanged(). A new cell type needs its entry at the matching position.
    m_cellType->addItems({QStringLiteral("Text"), QStringLiteral("Bild"), QStringLiteral("Barcode")});
    m_symbology = new QComboBox(rowBox);
    m_symbology->setObjectName(QStringLiteral("cboSymbologie"));
    // Same rule as for the cell types: the index is cast to Symbology, so the entries keep the
    // enum's order.
    m_symbology->addItems({QStringLiteral("Code 128"), QStringLiteral("EAN-13"), QStringLiteral("EAN-8"),
                           QStringLiteral("QR-Code")});
    rowForm->addRow(QStringLiteral("Name:"), m_rowName);
    rowForm->addRow(QStringLiteral("Bedingung:"), m_condition);
    rowForm->addRow(QString(), m_conditionState);
    rowForm->addRow(m_bold);
    rowForm->addRow(QStringLiteral("Mindesthöhe (mm):"), m_minHeight);
    rowForm->addRow(m_lineBelow);
    rowForm->addRow(QStringLiteral("Zellart:"), m_cellType);
    rowForm->addRow(QStringLiteral("Barcode:"), m_symbology);
    leftLayout->addWidget(rowBox);

    m_variables = new VariableTree(declarations, splitter);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    const Internal::OkCancel buttons = Internal::AddOkCancel(this, layout);
    // These six values live in their widgets until now, while columns, rows and cells are already
    // in m_table. They must be copied before accept(), since the caller may read result() as soon
    // as the dialog closes.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        m_table.x = m_x->value();
        m_table.y = m_y->value();
        m_table.width = m_width->value();
        m_table.height = m_height->value();
        m_table.cellPadding = m_padding->value();
        m_table.gridLines = m_grid->isChecked();
        accept();
    });
    connect(addColumn, &QPushButton::clicked, this, &TableEditorDialog::cmdSpalteNeu_Click);
    connect(removeColumn, &QPushButton::clicked, this, &TableEditorDialog::cmdSpalteLoeschen_Click);
    connect(addLine, &QPushButton::clicked, this, &TableEditorDialog::cmdZeileNeu_Click);
    connect(removeLine, &QPushButton::clicked, this, &TableEditorDialog::cmdZeileLoeschen_Click);
    connect(up, &QPushButton::clicked, this, [this] { moveLine(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveLine(1); });
    connect(m_columns, &QTableWidget::cellChanged, this, &TableEditorDialog::columnEdited);
    connect(m_rows, &QTableWidget::cellChanged, this, &TableEditorDialog::cellEdited);
    // Fires for a move within a row as well, so the cell controls follow the column and the row
    // controls follow the row.
    connect(m_rows, &QTableWidget::currentCellChanged, this, [this] {
        rowSelected();
        cellSelected();
    });
    // The three presence boxes and the row's own boxes share one handler, which reads all of its
    // controls whichever one changed.
    for (QCheckBox *box : {m_hasHeader, m_hasPageFooter, m_hasFooter, m_bold, m_lineBelow})
        connect(box, &QCheckBox::toggled, this, &TableEditorDialog::rowPropertyChanged);
    // textEdited comes from typing and not from setText(), unlike toggled and valueChanged, which
    // also fire when the code sets a value.
    connect(m_rowName, &QLineEdit::textEdited, this, &TableEditorDialog::rowPropertyChanged);
    connect(m_condition, &QLineEdit::textEdited, this, &TableEditorDialog::rowPropertyChanged);
    connect(m_minHeight, &QDoubleSpinBox::valueChanged, this, &TableEditorDialog::rowPropertyChanged);
    connect(m_cellType, &QComboBox::currentIndexChanged, this, &TableEditorDialog::cellTypeChanged);
    connect(m_symbology, &QComboBox::currentIndexChanged, this, &TableEditorDialog::cellTypeChanged);
    connect(m_variables, &VariableTree::insertRequested, this, &TableEditorDialog::insertPlaceholder);

    resize(1100, 700);
    // Without a current cell this leaves name, condition, cell type and symbology disabled until
    // the user picks one.
    rebuild();
}

TableEditorDialog::~TableEditorDialog() = default;

// Maps a grid row to its data: the header, then the lines, then the page footer and the closing
// footer. With two lines, row 0 is the header, 1 and 2 are the lines, 3 is the page footer, 4 the
// closing footer, and 5 or -1 gives null. A pointer to a line points into m_table.lines, so don't
// keep it after lines are added, removed or moved.
TableRow *TableEditorDialog::rowAt(int gridRow)
{
    if (gridRow == 0)
        return &m_table.header;
    const int line = gridRow - 1;
    if (line >= 0 && line < m_table.lines.size())
        return &m_table.lines[line];
    if (line == m_table.lines.size())
        return &m_table.pageFooter;
    if (line == m_table.lines.size() + 1)
        return &m_table.footer;
    return nullptr;
}

// Brings both grids in line with m_table after a change of structure, then refreshes the controls
// for the current row and cell. It reads the grids for nothing but the current position, so an
// edit has to be in m_table before this is called or it is lost from view.
void TableEditorDialog::rebuild()
{
    m_updating = true;
    // Taken before the row and column counts change, since shrinking the grid can move the current
    // cell.
    const int currentRow = m_rows->currentRow();
    const int currentColumn = m_rows->currentColumn();
    m_columns->setRowCount(int(m_table.columns.size()));
    QStringList headers;
    for (int i = 0; i < m_table.columns.size(); ++i) {
        const TableColumn &c = m_table.columns.at(i);
        m_columns->setItem(i, 0, new QTableWidgetItem(c.name));
        m_columns->setItem(i, 1, new QTableWidgetItem(QString::number(c.width)));
        m_columns->setItem(i, 2, new QTableWidgetItem(AlignNames.value(int(c.align))));
        // An unnamed column is headed by its number, counted from 1; the stored name stays empty.
        headers.append(c.name.isEmpty() ? QStringLiteral("Spalte %1").arg(i + 1) : c.name);
    }
    // The three extra rows are header, page footer and closing footer. They are shown even when
    // their check box is off, which keeps the mapping in rowAt() fixed.
    const int rowCount = int(m_table.lines.size()) + 3;
    m_rows->setColumnCount(int(m_table.columns.size()));
    m_rows->setRowCount(rowCount);
    m_rows->setHorizontalHeaderLabels(headers);
    QStringList rowLabels{QStringLiteral("Kopfzeile")};
    for (const TableRow &line : std::as_const(m_table.lines))
        rowLabels.append(QStringLiteral("Zeile: %1").arg(line.name));
    rowLabels << QStringLiteral("Seitenfuß") << QStringLiteral("Tabellenfuß");
    m_rows->setVerticalHeaderLabels(rowLabels);
    for (int r = 0; r < rowCount; ++r) {
        const TableRow *row = rowAt(r);
        // A row may hold fewer cells than there are columns. The rest is displayed as empty
        // without adding cells to the row, so displaying a table does not change it.
        for (int c = 0; c < m_table.columns.size(); ++c)
            m_rows->setItem(r, c, new QTableWidgetItem(c < row->cells.size() ? row->cells.at(c).text : QString()));
    }
    m_rows->resizeRowsToContents();
    m_hasHeader->setChecked(m_table.hasHeader);
    m_hasPageFooter->setChecked(m_table.hasPageFooter);
    m_hasFooter->setChecked(m_table.hasFooter);
    // After a deletion the old position can lie past the end; then it is not restored.
    if (currentRow >= 0 && currentRow < rowCount)
        m_rows->setCurrentCell(currentRow, qMax(0, currentColumn));
    m_updating = false;
    rowSelected();
    cellSelected();
}

// Loads the controls for the current row. Name and condition can be edited for line layouts alone;
// the header and both footers leave the two fields disabled. With no current row the fields are
// blank and the boxes unchecked.
void TableEditorDialog::rowSelected()
{
    const int r = m_rows->currentRow();
    const TableRow *row = rowAt(r);
    const bool isLine = r >= 1 && r <= m_table.lines.size();
    m_updating = true;
    m_rowName->setEnabled(isLine);
    m_condition->setEnabled(isLine);
    m_rowName->setText(row ? row->name : QString());
    m_condition->setText(row ? row->condition : QString());
    m_bold->setChecked(row && row->font.bold);
    m_minHeight->setValue(row ? row->minHeight : 0);
    m_lineBelow->setChecked(row && row->lineBelow);
    // The message belongs to the row where the condition was typed. It is worked out again in
    // rowPropertyChanged(), not on selection.
    m_conditionState->clear();
    m_updating = false;
}

void TableEditorDialog::cellSelected()
{
    const TableRow *row = rowAt(m_rows->currentRow());
    const int c = m_rows->currentColumn();
    m_updating = true;
    // False as well for a column the row holds no cell for yet: with one stored cell, column 1
    // disables both boxes and shows their first entries.
    const bool valid = row && c >= 0 && c < row->cells.size();
    m_cellType->setEnabled(valid);
    m_symbology->setEnabled(valid && row->cells.at(c).type == CellType::Barcode);
    m_cellType->setCurrentIndex(valid ? int(row->cells.at(c).type) : 0);
    m_symbology->setCurrentIndex(valid ? int(row->cells.at(c).symbology) : 0);
    m_updating = false;
}

// Stores the presence flags and the properties of the current row. The flags belong to the table,
// so they are taken over before the check for a row and work with nothing selected.
void TableEditorDialog::rowPropertyChanged()
{
    if (m_updating)
        return;
    m_table.hasHeader = m_hasHeader->isChecked();
    m_table.hasPageFooter = m_hasPageFooter->isChecked();
    m_table.hasFooter = m_hasFooter->isChecked();
    const int r = m_rows->currentRow();
    TableRow *row = rowAt(r);
    if (!row)
        return;
    row->font.bold = m_bold->isChecked();
    row->minHeight = m_minHeight->value();
    row->lineBelow = m_lineBelow->isChecked();
    // Header and footers keep their name and condition untouched, because the fields are disabled
    // for them.
    if (r >= 1 && r <= m_table.lines.size()) {
        row->name = m_rowName->text();
        row->condition = m_condition->text();
        QString error;
        // The condition is stored as typed, even while it is half written and does not parse; the
        // label shows the parser's message until it does.
        m_conditionState->setText(Condition::parse(row->condition, &error)
                                      ? QString()
                                      : QStringLiteral("Fehler: %1").arg(error));
        // Replaces one row label instead of calling rebuild(), which would clear the message just
        // set and put the cursor at the end of the field being typed in.
        m_rows->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("Zeile: %1").arg(row->name)));
    }
}

// Stores type and symbology of the current cell together, since both boxes lead here. The
// symbology is kept for other cell types too, so switching back to a barcode in this dialog finds
// it again.
void TableEditorDialog::cellTypeChanged()
{
    if (m_updating)
        return;
    TableRow *row = rowAt(m_rows->currentRow());
    const int c = m_rows->currentColumn();
    if (!row || c < 0)
        return;
    // Pads the row with empty cells up to the wanted column: with one cell and column 2, two are
    // appended. Without this the index below would be out of range.
    while (row->cells.size() <= c)
        row->cells.append(TableCell{});
    row->cells[c].type = CellType(m_cellType->currentIndex());
    row->cells[c].symbology = Symbology(m_symbology->currentIndex());
    m_symbology->setEnabled(row->cells[c].type == CellType::Barcode);
}

// Takes over one edit from the column grid, where each row is a table column and the three grid
// columns are name, width and alignment.
void TableEditorDialog::columnEdited(int row, int column)
{
    if (m_updating || row < 0 || row >= m_table.columns.size())
        return;
    TableColumn &c = m_table.columns[row];
    const QString text = m_columns->item(row, column)->text().trimmed();
    if (column == 0) {
        c.name = text;
    } else if (column == 1) {
        bool ok = false;
        // Accepts a decimal comma, so "12,5" gives 12.5. Text that is no number, zero or a
        // negative value leaves the width as it was.
        const double width = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && width > 0)
            c.width = width;
    } else {
        // Letter case does not matter: "Rechts" gives index 2. An unknown word gives -1 and falls
        // back to left.
        const int align = AlignNames.indexOf(text.toLower());
        c.align = align >= 0 ? Align(align) : Align::Left;
    }
    // Puts the accepted value back into the grid, so a refused width shows the old number again,
    // and updates the heading in the lower grid.
    rebuild();
}

// Stores the text of an edited cell, padding a short row first as in cellTypeChanged(). The grid
// already shows the text, so no rebuild() is needed.
void TableEditorDialog::cellEdited(int row, int column)
{
    if (m_updating)
        return;
    TableRow *r = rowAt(row);
    if (!r || column < 0)
        return;
    while (r->cells.size() <= column)
        r->cells.append(TableCell{});
    r->cells[column].text = m_rows->item(row, column)->text();
}

// The rows get no new cell here. They show an empty one in the new column, and the cell is created
// once something is entered.
void TableEditorDialog::cmdSpalteNeu_Click()
{
    m_table.columns.append({QStringLiteral("Spalte %1").arg(m_table.columns.size() + 1), 30, Align::Left});
    rebuild();
}

// Works on the current row of the column grid, not on the current cell of the lower one. The last
// remaining column cannot be deleted.
void TableEditorDialog::cmdSpalteLoeschen_Click()
{
    const int c = m_columns->currentRow();
    if (c < 0 || c >= m_table.columns.size() || m_table.columns.size() <= 1)
        return;
    m_table.columns.removeAt(c);
    // The cell at the same index has to go from every row, or the texts to its right would end up
    // under the wrong columns. Removing column 1 from A, B, C leaves A, C. Rows too short to reach
    // the column have nothing to remove.
    for (TableRow *row : {&m_table.header, &m_table.pageFooter, &m_table.footer}) {
        if (c < row->cells.size())
            row->cells.removeAt(c);
    }
    for (TableRow &row : m_table.lines) {
        if (c < row.cells.size())
            row.cells.removeAt(c);
    }
    rebuild();
}

// The new layout goes after the existing lines and so before the page footer.
void TableEditorDialog::cmdZeileNeu_Click()
{
    TableRow row;
    row.name = QStringLiteral("Zeile %1").arg(m_table.lines.size() + 1);
    m_table.lines.append(row);
    rebuild();
    // Has to follow rebuild(), since the grid row does not exist before. Selecting it loads the
    // empty row into the fields, ready for name and condition.
    m_rows->setCurrentCell(gridRowOfLine(int(m_table.lines.size()) - 1), 0);
}

// Does nothing on a fixed row: the header gives line -1 and the page footer gives the number of
// lines, both outside the range. All line layouts may be deleted.
void TableEditorDialog::cmdZeileLoeschen_Click()
{
    const int line = m_rows->currentRow() - 1;
    if (line < 0 || line >= m_table.lines.size())
        return;
    m_table.lines.removeAt(line);
    rebuild();
}

// Swaps the current line with its neighbour, -1 for up and 1 for down. The first line cannot move
// above the header nor the last one below the page footer, as the target would leave the list.
void TableEditorDialog::moveLine(int delta)
{
    const int line = m_rows->currentRow() - 1;
    const int target = line + delta;
    if (line < 0 || line >= m_table.lines.size() || target < 0 || target >= m_table.lines.size())
        return;
    m_table.lines.swapItemsAt(line, target);
    rebuild();
    // The selection follows the moved line, so repeated clicks carry the same line further.
    m_rows->setCurrentCell(gridRowOfLine(target), qMax(0, m_rows->currentColumn()));
}

// Needs a current cell in the lower grid; without one the request has no effect. A barcode cell
// gains the placeholder in braces just like a text cell: "Nr. " and the name Kunde give "Nr.
// {Kunde}".
void TableEditorDialog::insertPlaceholder(const QString &name)
{
    const int r = m_rows->currentRow();
    const int c = m_rows->currentColumn();
    TableRow *row = rowAt(r);
    if (!row || c < 0)
        return;
    while (row->cells.size() <= c)
        row->cells.append(TableCell{});
    TableCell &cell = row->cells[c];
    // A picture cell names its variable; a text cell gains a placeholder where it ends.
    if (cell.type == CellType::Picture)
        cell.text = name;
    else
        cell.text += QStringLiteral("{%1}").arg(name);
    // The text was changed in m_table and not in the grid, so the grid has to be filled again to
    // show it.
    rebuild();
}

} // namespace print
