/*
 * Builds the two-grid window and turns clicks into writes of Visible and Pos in the list-column
 * table. The constructor creates the widgets and columns; setDialog must follow to supply the
 * colours and recordsets, and until then the button and cell handlers change nothing. Buttons and
 * check-box clicks both end in addField, removeField or moveField, which edit the current record
 * of a set, save it, query again and refresh the grids. The code relies on a grid's selected row
 * and its recordset's current record going together, so handlers select a row before they edit.
 */
#include "frmListenEinstellung.h"

#include "CDialog.h"

#include <Button.h>
#include <CColor.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Recordset.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vyxDBListViewEdit {

using platform::ui::DataGrid;
namespace Grid = platform::ui::Grid;

namespace {

constexpr const char *MessageTitle = "Systemmeldung...";

// The header picture: a small table.
QPixmap tablePicture()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(3, 5, 26, 22);
    // The outline runs from x 3 to 29 and y 5 to 27. The blue head fills x 4 to 28 and y 6 to 10,
    // so the frame stays visible around it.
    p.fillRect(QRect(4, 6, 25, 5), QColor(70, 100, 180));
    // Draws row lines at y 16, 21 and 26, five pixels apart like the head's height.
    for (int y = 16; y < 27; y += 5)
        p.drawLine(3, y, 29, y);
    p.drawLine(12, 11, 12, 27);
    return pixmap;
}

platform::ui::Button *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new platform::ui::Button(caption, parent);
    b->setObjectName(name);
    // At 96 dpi a pixel is 15 twips, so the base size is 73 x 25 pixels. expandedTo takes the
    // larger value in each direction, so a longer caption or bigger font widens the button instead
    // of being cut off.
    b->setFixedSize(platform::ui::TwipsToPixels(QSize(1095, 375)).expandedTo(b->sizeHint()));
    return b;
}

DataGrid *grid(const QString &name, const QString &caption, QWidget *parent)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(name);
    g->setCaption(caption);
    g->setShowCaption(true);
    g->setGridLines(true);
    g->setAllowColumnResize(false);
    // Users cannot edit cells directly. A click on the Visible check box reaches the CellClick
    // handlers instead, which move the field and renumber as needed.
    g->setAllowEdit(false);
    g->setAllowDelete(false);
    // Sorting by a column header would break the match between row number and stored order that
    // moveField depends on.
    g->setAllowColumnSort(false);
    g->setMinimumSize(platform::ui::TwipsToPixels(QSize(3765, 3705)));
    return g;
}

// The field names take the width the other columns leave.
void fillAliasColumn(DataGrid *g)
{
    // The lookup can fail when defineColumns stopped early and Alias was not added. The width is
    // cosmetic, so the window carries on with the grid as it is.
    try {
        g->Column(QStringLiteral("Alias"))->FillWidth();
    } catch (const platform::Error &) {
    }
}

} // namespace

frmListenEinstellung::frmListenEinstellung(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListenEinstellung"));
    setWindowTitle(QStringLiteral("Listeneinstellungen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // The widgets are held as plain pointers and belong to their Qt parents, which delete them
    // with the window; the destructor has nothing to free.
    m_wizPane = new VyxWizardControls::WizardPane(this);
    m_wizPane->setObjectName(QStringLiteral("wizPane"));
    m_wizPane->setShowHeader(true);
    m_wizPane->setHeaderTitle(QStringLiteral("Datenbankfelder verwalten..."));
    m_wizPane->setHeaderDescription(
        QStringLiteral("Fügen Sie Datenbankfelder hinzu, oder entfernen Sie Datenbankfelder aus "
                       "Ihrer Liste. Sie können die Reihenfolge ändern, indem Sie die "
                       "Schaltflächen Aufwärts und Abwärts verwenden."));
    m_wizPane->setHeaderPicture(tablePicture());
    outer->addWidget(m_wizPane);

    auto *page = new QVBoxLayout(m_wizPane);
    page->setContentsMargins(platform::ui::TwipsToPixelsX(270), 8, 8, 8);

    auto *lists = new QHBoxLayout;
    m_sevSource = grid(QStringLiteral("sevSource"), QStringLiteral(" Nicht angezeigte Felder"), m_wizPane);
    m_sevDest = grid(QStringLiteral("sevDest"), QStringLiteral(" Angezeigte Felder"), m_wizPane);
    m_cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("&Einfügen >>"), m_wizPane);
    m_cmdRemove = button(QStringLiteral("cmdRemove"), QStringLiteral("<< Ent&fernen"), m_wizPane);
    m_cmdUp = button(QStringLiteral("cmdUp"), QStringLiteral("&Aufwärts"), m_wizPane);
    m_cmdDown = button(QStringLiteral("cmdDown"), QStringLiteral("A&bwärts"), m_wizPane);
    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_cmdAdd);
    middle->addWidget(m_cmdRemove);
    middle->addSpacing(platform::ui::TwipsToPixelsY(225));
    middle->addWidget(m_cmdUp);
    middle->addWidget(m_cmdDown);
    // Both grids have stretch 1, so they share extra width equally while the button column between
    // them keeps its own.
    lists->addWidget(m_sevSource, 1);
    lists->addLayout(middle);
    lists->addWidget(m_sevDest, 1);
    page->addLayout(lists, 1);

    auto *info = new QHBoxLayout;
    m_image1 = new QLabel(m_wizPane);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));
    // 480 twips are 32 pixels at 96 dpi, the size of the symbol picture.
    m_image1->setFixedSize(platform::ui::TwipsToPixels(QSize(480, 480)));
    m_lblInfo = new QLabel(m_wizPane);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    // The minimum height keeps this row from collapsing when the text is cleared for a missing
    // selection; word wrap lets long descriptions take more lines.
    m_lblInfo->setMinimumHeight(platform::ui::TwipsToPixelsY(495));
    m_lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info->addWidget(m_image1, 0, Qt::AlignTop);
    info->addWidget(m_lblInfo, 1);
    page->addLayout(info);

    auto *rule = new QFrame(m_wizPane);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    page->addWidget(rule);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("&Schließen"), m_wizPane);
    // Replaces the fixed size set by the helper with a wider one: 1245 twips, 83 pixels at 96 dpi.
    m_cmdOK->setFixedSize(platform::ui::TwipsToPixels(QSize(1245, 375)).expandedTo(m_cmdOK->sizeHint()));
    bottom->addWidget(m_cmdOK);
    page->addLayout(bottom);

    connect(m_cmdAdd, &platform::ui::Button::clicked, this, &frmListenEinstellung::cmdAdd_Click);
    connect(m_cmdRemove, &platform::ui::Button::clicked, this, &frmListenEinstellung::cmdRemove_Click);
    connect(m_cmdUp, &platform::ui::Button::clicked, this, &frmListenEinstellung::cmdUp_Click);
    connect(m_cmdDown, &platform::ui::Button::clicked, this, &frmListenEinstellung::cmdDown_Click);
    connect(m_cmdOK, &platform::ui::Button::clicked, this, &frmListenEinstellung::cmdOK_Click);
    connect(m_sevSource, &DataGrid::CellClick, this, &frmListenEinstellung::sevSource_CellClick);
    connect(m_sevDest, &DataGrid::CellClick, this, &frmListenEinstellung::sevDest_CellClick);
    // Connected for the hidden list alone, since the shown set has no Description to display.
    connect(m_sevSource, &DataGrid::RowChange, this, &frmListenEinstellung::sevSource_RowChange);
    // The fixed first column of the shown list tells each field's stored position.
    connect(m_sevDest, &DataGrid::RowLoaded, this, [](int, platform::ui::LoadedRow &row) {
        // Header column 1 exists because defineColumns sets the row header count to 1. If Pos
        // cannot be read, the header is left unset and no exception escapes into the grid's
        // signal.
        try {
            row.SetRowHeaderText(1, row.Value(QStringLiteral("Pos")).toString());
        } catch (const platform::Error &) {
        }
    });

    defineColumns();
    setMinimumSize(platform::ui::TwipsToPixels(QSize(9360, 6090)));
    platform::ui::PrepareModalDialog(this, parent);
}

frmListenEinstellung::~frmListenEinstellung() = default;

// Defines the columns of both grids by the field names used in the queries, since the other
// methods look cells up by these names. An error is reported but not passed on, so the constructor
// still completes.
void frmListenEinstellung::defineColumns()
{
    platform::ui::SetMousePointer(platform::ui::Pointer::Hourglass);
    try {
        m_sevSource->Clear(true);
        m_sevSource->AddColumn(QStringLiteral("Visible"), QString(), 300)->setType(Grid::TypeBoolean);
        m_sevSource->AddColumn(QStringLiteral("Alias"), QStringLiteral("Feldname"), 3115);
        m_sevSource->AddColumn(QStringLiteral("Pos"), QStringLiteral("Position"))->setVisible(false);
        // Invisible, but needed: sevSource_RowChange reads the info text from this column.
        m_sevSource->AddColumn(QStringLiteral("Description"), QStringLiteral("Info"))->setVisible(false);

        m_sevDest->Clear(true);
        m_sevDest->setRowHeaderCount(1);
        m_sevDest->setRowHeadersVisible(true);
        m_sevDest->AddColumn(QStringLiteral("Visible"), QString(), 300)->setType(Grid::TypeBoolean);
        m_sevDest->AddColumn(QStringLiteral("Alias"), QStringLiteral("Feldname"), 2765);
        // Pos is not shown as a column of its own; the RowLoaded handler reads it for the row
        // header.
        m_sevDest->AddColumn(QStringLiteral("Pos"), QStringLiteral("Position"))->setVisible(false);
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
    } catch (const platform::Error &e) {
        // The pointer is reset before the message box opens, so the user does not answer it under
        // an hourglass.
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        showError(static_cast<int>(e.number()), e.description(), true);
    }
    platform::ui::DoEvents();
}

// Call after the recordsets have been opened, as the grids are bound to them here. A null dialog
// leaves the design colours in place and binds nothing.
void frmListenEinstellung::setDialog(CDialog *dialog)
{
    // Must be set first, because applyColors reads the colour object through it.
    m_dialog = dialog;
    applyColors();
    if (!m_dialog)
        return;
    m_sevSource->setDataSource(m_dialog->hiddenFields());
    m_sevDest->setDataSource(m_dialog->shownFields());
    for (DataGrid *g : {m_sevSource, m_sevDest}) {
        fillAliasColumn(g);
        g->Refresh();
        g->MoveFirst();
    }
    // Called directly so that the info text fits the starting row whether or not MoveFirst
    // reported a row change.
    sevSource_RowChange(m_sevSource->row());
}

void frmListenEinstellung::applyColors()
{
    // Null in two cases: no dialog is set, or the caller gave the dialog a null colour object.
    const std::shared_ptr<VyxUtils::CColor> color = m_dialog ? m_dialog->Color() : nullptr;
    if (!color)
        return; // the design colours stay
    m_wizPane->setHeaderBackColor(color->TitleBackColor());
    m_wizPane->setForeColor(color->ForeColor());
    m_wizPane->setBackColor(color->PanelBackColor());
    // The pane's text colour covers just its own labels, so the info label is coloured separately.
    platform::ui::SetForeColor(m_lblInfo, color->ButtonForeColor());
    color->SetSevDataGridColor(m_sevDest);
    color->SetSevDataGridColor(m_sevSource);
    for (platform::ui::Button *b : {m_cmdOK, m_cmdAdd, m_cmdRemove, m_cmdUp, m_cmdDown}) {
        b->setAppearance(2);
        b->setBackColor(color->PanelBackColor());
        b->setBorderColor(color->TitleBackColor());
        b->setForeColor(color->ButtonForeColor());
    }
}

// Moves the current hidden field to the end of the shown list. Callers check m_dialog first and
// catch platform::Error.
void frmListenEinstellung::addField()
{
    const std::shared_ptr<ado::Recordset> hidden = m_dialog->hiddenFields();
    const std::shared_ptr<ado::Recordset> shown = m_dialog->shownFields();
    // Without a current record there is nothing to move, so an empty list or a set standing past
    // either end is ignored silently.
    if (hidden->RecordCount() == 0 || hidden->Eof() || hidden->Bof())
        return;
    // The field goes after the last shown one. Positions need not run 1..n (a new company's
    // lists have gaps where hidden fields stand), so the count alone could put it between
    // others; the shown set is ordered by Pos, its last row holds the largest.
    const long count = shown->RecordCount();
    // With shown positions 2, 5 and 9 the count is 3 but last becomes 9, so the new field gets 10.
    // With an empty shown list last stays 0 and the field gets 1.
    qint32 last = static_cast<qint32>(count);
    if (count > 0)
        last = std::max(last, shown->valueAt(count - 1, shown->Fields().indexOf(u"Pos")).toInt());
    hidden->Fields(QStringLiteral("Visible")).setValue(true);
    hidden->Fields(QStringLiteral("Pos")).setValue(last + 1);
    // The row must be saved before either set is queried again: the hidden query then drops it and
    // the shown query picks it up.
    hidden->Update();
    hidden->Requery();
    m_sevSource->Refresh();
    shown->Requery();
    m_sevDest->Refresh();
    // The new field has the largest Pos and so stands in the last row. Selecting it lets the user
    // move it up at once.
    m_sevDest->MoveLast();
}

// Hides the current shown field, renumbers those left and selects the removed field in the hidden
// list. The same preconditions as for addField apply.
void frmListenEinstellung::removeField()
{
    const std::shared_ptr<ado::Recordset> hidden = m_dialog->hiddenFields();
    const std::shared_ptr<ado::Recordset> shown = m_dialog->shownFields();
    if (shown->RecordCount() == 0 || shown->Eof() || shown->Bof())
        return;
    // Copied now, because after the Requery below the record is no longer in this set.
    QString alias = shown->Fields(QStringLiteral("Alias")).Value().toString();
    shown->Fields(QStringLiteral("Visible")).setValue(false);
    // -1 takes the field out of the numbering, which starts at 1.
    shown->Fields(QStringLiteral("Pos")).setValue(-1);
    shown->Update();

    shown->Requery();
    m_sevDest->Refresh();
    // Closes the gap in stored order: after removing the second of 1, 2, 3, 4, the remaining 1, 3,
    // 4 become 1, 2, 3. The order itself does not change, so no further Requery is needed, just a
    // Refresh for the row headers.
    qint32 position = 1;
    for (shown->MoveFirst(); !shown->Eof(); shown->MoveNext()) {
        shown->Fields(QStringLiteral("Pos")).setValue(position++);
        shown->Update();
    }
    m_sevDest->Refresh();
    // The loop leaves the set at Eof, where another removal would return at the guard above, so a
    // row is selected again.
    m_sevDest->MoveFirst();

    // The field enters the hidden set with this Requery, so both it and the Refresh must come
    // before the Find.
    hidden->Requery();
    m_sevSource->Refresh();
    // A quote inside the alias is doubled, so that such a field is found as well.
    m_sevSource->Find(QStringLiteral("Alias='") + alias.replace(QLatin1Char('\''), QLatin1String("''"))
                      + QLatin1Char('\''));
}

// Swaps the selected shown field with its neighbour; step is -1 for up and +1 for down. The
// numbers written are grid row numbers, not the old Pos values.
void frmListenEinstellung::moveField(int step)
{
    const std::shared_ptr<ado::Recordset> shown = m_dialog->shownFields();
    const int rows = static_cast<int>(shown->RecordCount());
    const int r = m_sevDest->row();
    // Rejects a missing selection and a move past either end: row 1 with step -1 would give 0, and
    // the last of 4 rows with step +1 would give 5.
    if (r < 1 || r > rows || r + step < 1 || r + step > rows)
        return;
    // With positions 1 to 4, moving row 3 up writes 2 to its record, steps back one record and
    // writes 3 there. The Requery then returns the two in swapped order.
    shown->Fields(QStringLiteral("Pos")).setValue(r + step);
    shown->Update();
    shown->Move(step);
    shown->Fields(QStringLiteral("Pos")).setValue(r);
    shown->Update();
    shown->Requery();
    m_sevDest->Refresh();
    // The selection follows the moved field, so repeated clicks carry the same field further.
    m_sevDest->setRow(r + step);
}

// Like the other three move buttons, catches platform::Error here, since an exception must not
// leave a slot and enter Qt's event loop. The user sees the number and text.
void frmListenEinstellung::cmdAdd_Click()
{
    if (!m_dialog)
        return;
    try {
        addField();
    } catch (const platform::Error &e) {
        showError(static_cast<int>(e.number()), e.description(), false);
    }
}

void frmListenEinstellung::cmdRemove_Click()
{
    if (!m_dialog)
        return;
    try {
        removeField();
    } catch (const platform::Error &e) {
        showError(static_cast<int>(e.number()), e.description(), false);
    }
}

void frmListenEinstellung::cmdUp_Click()
{
    if (!m_dialog)
        return;
    try {
        // Up means a smaller position. On the first row moveField returns without a message.
        moveField(-1);
    } catch (const platform::Error &e) {
        showError(static_cast<int>(e.number()), e.description(), false);
    }
}

void frmListenEinstellung::cmdDown_Click()
{
    if (!m_dialog)
        return;
    try {
        // Down means a larger position; on the last row nothing happens.
        moveField(+1);
    } catch (const platform::Error &e) {
        showError(static_cast<int>(e.number()), e.description(), false);
    }
}

void frmListenEinstellung::cmdOK_Click()
{
    // Nothing is saved here, as each move has already been written. The check only keeps this
    // button from closing the window on an empty shown list.
    if (m_dialog && m_dialog->shownFields()->RecordCount() > 0) {
        accept();
        return;
    }
    platform::ui::MsgBox(QStringLiteral("Sie müssen mindestens ein Eintrag auswählen, damit Ihre "
                                        "Änderung gespeichert werden kann."),
                         platform::ui::vbInformation, QString::fromLatin1(MessageTitle));
}

void frmListenEinstellung::sevSource_CellClick(int row, int col)
{
    // Clicks in other columns just select; the check-box column alone moves a field.
    if (!m_dialog || col != m_sevSource->IndexOf(QStringLiteral("Visible")))
        return;
    try {
        // addField works on the current record, so the clicked row has to become current first.
        if (row >= 1 && row != m_sevSource->row())
            m_sevSource->setRow(row);
        addField();
    } catch (const platform::Error &) {
        // A click into the check box changes nothing when it fails; the lists stay as shown.
    }
}

void frmListenEinstellung::sevDest_CellClick(int row, int col)
{
    if (!m_dialog || col != m_sevDest->IndexOf(QStringLiteral("Visible")))
        return;
    try {
        // Selects the clicked row before removeField hides the current record. As in the other
        // list, a failure shows no message, unlike the same action through its button.
        if (row >= 1 && row != m_sevDest->row())
            m_sevDest->setRow(row);
        removeField();
    } catch (const platform::Error &) {
    }
}

// Runs on the grid's signal and once from setDialog. A row below 1 means no selection and empties
// the text.
void frmListenEinstellung::sevSource_RowChange(int newRow)
{
    if (newRow < 1) {
        m_lblInfo->clear();
        return;
    }
    try {
        const ado::Variant description = m_sevSource->CellValue(newRow, QStringLiteral("Description"));
        // A null description gets the fallback sentence; an empty string is shown as it is,
        // leaving the label blank.
        m_lblInfo->setText(description.isNull() ? QStringLiteral("Keine Beschreibung vorhanden.")
                                                : description.toString());
    } catch (const platform::Error &) {
        // Clears the label so that a failed read does not leave the previous field's description
        // beside the new selection.
        m_lblInfo->clear();
    }
}

// withTab chooses the separator: error 3078 appears as the number, a tab and the text for column
// setup, and as "3078 - text" for the move buttons.
void frmListenEinstellung::showError(int number, const QString &text, bool withTab)
{
    const QString message = withTab ? QString::number(number) + QLatin1Char('\t') + text
                                    : QString::number(number) + QStringLiteral(" - ") + text;
    platform::ui::MsgBox(message, platform::ui::vbCritical, QString::fromLatin1(MessageTitle));
}

} // namespace vyxDBListViewEdit
