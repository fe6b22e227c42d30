/*
 * Supplies the common body of the entry windows: building methods that grow one page from top to
 * bottom, and the colour, list and print routines that work on it. Each building method appends to
 * a shared layout, so the order of the calls is the order on the screen. AddToolBarAndList creates
 * the toolbar and the list that the colouring and list routines use unchecked, so it has to run
 * before them.
 */
#include "ErfassungsFrame.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ListenExport.h"
#include "common/PassOver_p.h"
#include "output/MainLabel.h"
#include "output/PrintJobProcedure.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <DataGrid.h>
#include <Error.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>
#include <TabStrip.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

ErfassungsFrame::ErfassungsFrame(QWidget *owner, const Kopf &kopf)
    : QDialog(owner)
    , m_formName(kopf.formName)
{
    setObjectName(kopf.formName);
    setWindowTitle(kopf.caption);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_wizPane = new VyxWizardControls::WizardPane(this);
    m_wizPane->setObjectName(QStringLiteral("wizPane"));
    m_wizPane->setShowHeader(true);
    m_wizPane->setHeaderTitle(kopf.headerTitle);
    m_wizPane->setHeaderDescription(kopf.headerDescription);
    outer->addWidget(m_wizPane);
    m_page = new QVBoxLayout(m_wizPane);
    m_page->setContentsMargins(12, 10, 12, 10);

    m_top = new QHBoxLayout;
    m_page->addLayout(m_top);
    m_entry = new QVBoxLayout;
    m_top->addLayout(m_entry, 1);
}

ErfassungsFrame::~ErfassungsFrame() = default;

platform::ui::CaptionEdit *ErfassungsFrame::AddEntryField(const QString &name, const QString &caption)
{
    auto *field = new platform::ui::CaptionEdit(m_wizPane);
    field->setObjectName(name);
    field->setCaption(caption);
    m_entry->addWidget(field);
    return field;
}

platform::ui::Button *ErfassungsFrame::NewButton(const QString &caption, const QString &name)
{
    auto *button = new platform::ui::Button(caption, m_wizPane);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default on their own; without this line Enter in an entry
    // field could also press one of them.
    button->setAutoDefault(false);
    return button;
}

void ErfassungsFrame::OnEnter(platform::ui::CaptionEdit *field, const std::function<void()> &action)
{
    constexpr int Enter = 13;
    // The action is captured by value, because the key arrives long after OnEnter has returned and
    // a captured reference would dangle.
    connect(field, &platform::ui::CaptionEdit::KeyPress, this, [action](int &keyAscii) {
        if (keyAscii != Enter)
            return;
        // PassOver swallows a failure, so the line below is reached and the Enter is consumed even
        // when the action failed.
        PassOver([&] { action(); });
        keyAscii = 0;
    });
}

platform::ui::TabStrip *ErfassungsFrame::AddRegister()
{
    // The stretch pushes the fields to the top. Anything added to m_entry after this call would
    // land at the bottom of the column.
    m_entry->addStretch(1);
    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    // Stretch 2 against the entry column's 1 gives the register about two thirds of the row.
    m_top->addWidget(m_sevRegister, 2);
    return m_sevRegister;
}

void ErfassungsFrame::AddToolBarAndList(const platform::ui::CommandTable &tools, const QString &caption)
{
    using platform::ui::DataGrid;
    m_mainToolBar = new platform::ui::CommandBar(m_wizPane);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_page->addWidget(m_mainToolBar);
    platform::ui::BuildCommandBar(m_mainToolBar, tools);
    m_sevArtikel = new DataGrid(m_wizPane);
    m_sevArtikel->setObjectName(QStringLiteral("sevArtikel"));
    m_sevArtikel->setCaption(caption);
    m_sevArtikel->setShowCaption(true);
    m_sevArtikel->setGridLines(true);
    m_sevArtikel->setAllowEdit(true);
    m_sevArtikel->setAllowDelete(true);
    m_sevArtikel->setMultiSelect(true);
    m_page->addWidget(m_sevArtikel, 1);
    connect(m_sevArtikel, &DataGrid::ExportRow, this, [](int row, int total, bool &) { ListenExport::ExportProgress(row, total); });
    connect(m_sevArtikel, &DataGrid::ExportError, this,
            [](int, int number, const QString &text) { ListenExport::ShowExportError(number, text); });
}

QHBoxLayout *ErfassungsFrame::AddButtonRow()
{
    auto *buttons = new QHBoxLayout;
    m_page->addLayout(buttons);
    return buttons;
}

void ErfassungsFrame::AddKelvaneButton()
{
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);
}

void ErfassungsFrame::ColourFrame(std::initializer_list<platform::ui::Button *> buttons,
                                  const QList<platform::ui::CaptionEdit *> &fields,
                                  std::initializer_list<platform::ui::DataGrid *> grids, QLabel *label)
{
    // The local shared_ptr keeps the colour object alive to the end of the routine, even if gColor
    // is replaced meanwhile. Without colours the controls keep their default look.
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    if (!color)
        return;
    DialogLook::ApplyColors(m_wizPane, fields, buttons, {label});
    PassOver([&] {
        m_mainToolBar->setBackColor(color->PanelBackColor());
        m_mainToolBar->setForeColor(color->ButtonForeColor());
    });
    DialogLook::ColourRegister(m_sevRegister);
    // Each grid has its own PassOver, so a grid that cannot be coloured does not keep the next one
    // from its colours.
    for (platform::ui::DataGrid *grid : grids)
        PassOver([&] { color->SetSevDataGridColor(grid); });
}

void ErfassungsFrame::ShowColumns(std::span<const char *const> hidden, std::span<const Spalte> columns)
{
    // Every key must name a column of the bound list, since the result of Column is used
    // unchecked. The routine therefore runs after the data source is set.
    for (const char *key : hidden)
        m_sevArtikel->Column(QString::fromLatin1(key))->setVisible(false);
    for (const Spalte &spalte : columns) {
        platform::ui::GridColumn *column = m_sevArtikel->Column(QString::fromLatin1(spalte.key));
        column->setCaption(QString::fromLatin1(spalte.caption));
        // Zero is a valid alignment, so "leave as it is" is -1 here, while for the width below it
        // is 0.
        if (spalte.alignment >= 0)
            column->setAlignment(spalte.alignment);
        column->setLocked(spalte.locked);
        if (spalte.width > 0)
            column->setWidth(spalte.width);
    }
}

void ErfassungsFrame::ShowLines()
{
    // The remaining width depends on the other columns, so their widths must be set before this
    // call.
    m_sevArtikel->Column(QStringLiteral("Bezeichnung"))->FillWidth();
    m_sevArtikel->setRedraw(true);
    // Rows count from 1; an empty list has no row to stand on.
    if (m_sevArtikel->rowCount() > 0)
        m_sevArtikel->setRow(1);
}

bool ErfassungsFrame::RunListTool(const QString &key)
{
    if (key == QLatin1String("FileMenge")) {
        if (m_sevArtikel->row() > 0)
            m_sevArtikel->EditCell(m_sevArtikel->row(), QStringLiteral("Menge"));
    } else if (key == QLatin1String("FileDelete")) {
        m_sevArtikel->DeleteSelected();
    } else if (key == QLatin1String("FileSelectAll")) {
        m_sevArtikel->SelectAll();
    } else {
        // False tells the window that the key is not a list tool, so it can treat the key itself.
        return false;
    }
    return true;
}

bool ErfassungsFrame::ConfirmDelete()
{
    // The second button is the default, so a stray Enter answers "Nein" and nothing is deleted.
    return platform::ui::MsgBox(QStringLiteral("Möchten Sie die ausgewählten Positionen wirklich löschen?"),
                                platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                QStringLiteral("Löschen"))
           == platform::ui::vbYes;
}

// Hands out ids instead of row numbers, because row numbers shift as soon as lines are deleted or
// the list is read again. The result is empty when nothing is selected.
QList<qint64> ErfassungsFrame::SelectedIds(const QString &column) const
{
    QList<qint64> ids;
    for (const int row : m_sevArtikel->SelectedRows())
        ids << m_sevArtikel->CellValue(row, column).toLongLong();
    return ids;
}

bool ErfassungsFrame::DefineListFields(const std::shared_ptr<ado::Recordset> &lines,
                                       const std::function<void(print::ReportEngine &, const ado::Recordset *)> &declare)
{
    try {
        print::ReportEngine &e = MainLabel();
        e.clearVariables();
        e.clearFields();
        // The state is tested first, because asking a closed recordset for its count is an error
        // in ADO. Without lines, declare receives a null recordset and has to declare its names
        // without reading values.
        const bool any = lines->State() == ado::adStateOpen && lines->RecordCount() > 0;
        // This moves the cursor of the caller's own recordset; a caller that needs its old
        // position has to restore it.
        if (any)
            lines->MoveFirst();
        declare(e, any ? lines.get() : nullptr);
        return true;
    } catch (const std::exception &) {
        // The caller learns only that the declaration failed; the text of the exception is dropped
        // here.
        return false;
    }
}

void ErfassungsFrame::DesignListTemplate(const QString &file, const std::function<bool()> &defineFieldList)
{
    try {
        // The check stands inside the try, so a platform error raised while the right is looked up
        // is reported like one from the designer.
        if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
            return;
        DesignTemplate(MainLabel(), this, print::Constants::ProjectList, gFormularPath + file, defineFieldList);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, m_formName + QStringLiteral(".PageSetup"));
    }
}

// Only fills the request; the caller starts the job when the result is true. For an unknown mode
// the result is false, but the project type, template, window and failure flag are already set in
// the request.
bool ErfassungsFrame::StartListPrint(PrintJobRequest &request, int mode, const QString &file, const QString &pdfFile)
{
    request.projectType = print::Constants::ProjectList;
    request.templatePath = gFormularPath + file;
    request.window = this;
    request.reportStartFailure = true;
    switch (mode) {
    case 0:
        request.start = PrintStart::WithChoice;
        return true;
    case 1:
        request.start = PrintStart::Preview;
        return true;
    case 2:
        request.start = PrintStart::PdfMail;
        // pdfFile is used in this mode alone. The mail texts are read from gSendMail at this
        // moment, so they must be filled in before the call.
        request.pdfFile = pdfFile;
        request.pdfFolder = gPDFPath;
        request.mailTo = gSendMail.MailTo;
        request.mailSubject = gSendMail.Subject;
        request.mailBody = gSendMail.Body;
        return true;
    default:
        return false;
    }
}
