/*
 * Shows the text blocks of tbTextBausteine, lets the user maintain them and, when the caller asks
 * for it, pick one. One updatable recordset stays open as long as the window does: the grid shows
 * it, its current record is the selected block, and the tools write through it directly. The
 * global gTextBaustein has two uses, as it carries a block to and from the detail window and also
 * the picked block to the caller. Its bOK can therefore be left true by a saved edit and is
 * settled again when this window closes by OK or cancel.
 */
#include "frmTextBaustein.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "frmTextBausteinDetail.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QLabel>
#include <QVBoxLayout>

TextBausteinRecord gTextBaustein;

namespace {

// Main window used as parent of the detail window. It can be null, in which case FileNew and
// FileEdit use this dialog instead.
QWidget *owner()
{
    return frmMDIMain::instance();
}

} // namespace

frmTextBaustein::frmTextBaustein(QWidget *ownerWidget)
    : QDialog(ownerWidget)
{
    setObjectName(QStringLiteral("frmTextBaustein"));
    setWindowTitle(QStringLiteral("Textbausteine"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Textbausteine verwalten..."),
        QStringLiteral("Wählen Sie den gewünschten Textbaustein aus und klicken Sie auf 'Übernehmen'. Natürlich können "
                       "Sie alle vorhandene Bausteine bearbeiten."));
    m_mainToolBar = new platform::ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    // The tool names are keys: mainToolBar_Click compares them to choose the action, and
    // UpdateToolBar looks the tools up by them. A renamed tool must be changed in all three
    // places.
    platform::ui::BuildCommandBar(m_mainToolBar,
                                  {.tools = {{"Datei",
                                              {{"FileNew", "Neu", "Neuer Textbaustein"},
                                               {"FileEdit", "Bearbeiten", "Textbaustein bearbeiten"},
                                               {"FileDelete", "Löschen", "Textbaustein löschen"}}}},
                                   .bands = {{"tbDefault", "Standard", platform::ui::CommandBand::Toolbar,
                                              {"FileNew", "FileEdit", "FileDelete"}}}});
    frame.fields->addWidget(m_mainToolBar);
    m_sevTextBaustein = new platform::ui::DataGrid(this);
    m_sevTextBaustein->setObjectName(QStringLiteral("sevTextBaustein"));
    m_sevTextBaustein->setCaption(QStringLiteral("verfügbare Textbausteine"));
    m_sevTextBaustein->setShowCaption(true);
    m_sevTextBaustein->setAllowDelete(true);
    frame.fields->addWidget(m_sevTextBaustein, 1);
    m_lblLangText = new QLabel(this);
    m_lblLangText->setObjectName(QStringLiteral("lblLangText"));
    m_lblLangText->setWordWrap(true);
    frame.fields->addWidget(m_lblLangText);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Über&nehmen"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    // bAuswahl is read only here, so the caller must set it before creating the window. Without
    // pick mode there is no OK button to see.
    m_cmdOK->setVisible(gTextBaustein.bAuswahl);
    DialogLook::ApplyColors(frame.pane, {}, {m_cmdOK, m_cmdCancel}, {m_lblLangText});
    DialogLook::FinishFrame(this, ownerWidget, QSize(6600, 6600), false);

    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this,
            [this](platform::ui::CommandTool *tool) { mainToolBar_Click(tool->name()); });
    connect(m_sevTextBaustein, &platform::ui::DataGrid::RowChange, this, [this](int) { sevTextBaustein_RowChange(); });
    connect(m_cmdOK, &QPushButton::clicked, this, &frmTextBaustein::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmTextBaustein::cmdCancel_Click);

    // Runs last, because loading writes to the label, the tools and the OK button.
    LoadTextBausteine();
}

frmTextBaustein::~frmTextBaustein()
{
    if (m_rs && m_rs->State() != ado::adStateClosed)
        m_rs->Close();
}

void frmTextBaustein::LoadTextBausteine()
{
    try {
        m_sevTextBaustein->Clear(true);
        if (m_rs && m_rs->State() != ado::adStateClosed)
            m_rs->Close();
        m_rs = std::make_shared<ado::Recordset>();
        // Opened with optimistic locking and not read-only, since adding, editing and deleting go
        // through this same recordset.
        m_rs->Open(QStringLiteral("SELECT * FROM tbTextBausteine ORDER BY Name ASC;"), gConnection, ado::adOpenStatic,
                   ado::adLockOptimistic);
        m_sevTextBaustein->setDataSource(m_rs);
        m_sevTextBaustein->Column(QStringLiteral("ID"))->setVisible(false);
        m_sevTextBaustein->Column(QStringLiteral("LangText"))->setVisible(false);
        m_sevTextBaustein->Column(QStringLiteral("Name"))->setCaption(QStringLiteral("Bezeichnung"));
        m_sevTextBaustein->Refresh();
        if (m_rs->RecordCount() > 0)
            m_rs->MoveFirst();
        // Called directly so that the text of the first block shows at once, without waiting for a
        // row change in the grid.
        sevTextBaustein_RowChange();
    } catch (const platform::Error &) {
        // The window opens with what the grid shows by then.
    }
    // Stands outside the try block so that the buttons match the recordset after a failed load as
    // well.
    UpdateToolBar();
}

void frmTextBaustein::UpdateToolBar()
{
    // The state is tested before the count, because ADO raises an error when a closed recordset is
    // asked for its records.
    const bool rows = m_rs && m_rs->State() != ado::adStateClosed && m_rs->RecordCount() > 0;
    // sevTextBaustein_RowChange leaves the label alone when there is no current record, so the
    // text of the last deleted block is removed here.
    if (!rows)
        m_lblLangText->clear();
    m_mainToolBar->Tools(QStringLiteral("FileEdit"))->setEnabled(rows);
    m_mainToolBar->Tools(QStringLiteral("FileDelete"))->setEnabled(rows);
    m_cmdOK->setEnabled(rows);
}

void frmTextBaustein::sevTextBaustein_RowChange()
{
    try {
        // Reads from the recordset and not from the grid, where LangText is a hidden column.
        // Without a current record, or on an error, the label keeps its text.
        if (m_rs && !m_rs->Eof() && !m_rs->Bof())
            m_lblLangText->setText(mdlDezuzorurodu50::TextOf(m_rs->Fields(QStringLiteral("LangText")).Value()));
    } catch (const platform::Error &) {
    }
}

void frmTextBaustein::mainToolBar_Click(const QString &tool)
{
    try {
        if (tool == QLatin1String("FileNew"))
            FileNew();
        else if (tool == QLatin1String("FileEdit"))
            FileEdit();
        else if (tool == QLatin1String("FileDelete"))
            FileDelete();
    } catch (const platform::Error &e) {
        // A failed Update leaves the record in edit or add mode, and ADO would try to save it
        // again on the next move. CancelUpdate drops the pending values, and the refresh then
        // shows the stored ones.
        if (m_rs && m_rs->State() != ado::adStateClosed && m_rs->EditMode() != ado::adEditNone)
            m_rs->CancelUpdate();
        m_sevTextBaustein->Refresh();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmTextBaustein.mainToolBar_Click - ") + tool);
    }
}

void frmTextBaustein::FileNew()
{
    // The detail window starts from these values, so they are emptied for a new block. bOK is
    // cleared to make sure that a true value afterwards comes from this run.
    gTextBaustein.bOK = false;
    gTextBaustein.Name.clear();
    gTextBaustein.LangText.clear();
    {
        frmTextBausteinDetail detail(owner() ? owner() : this);
        detail.exec();
    }
    if (!gTextBaustein.bOK)
        return;
    m_rs->AddNew();
    m_rs->Fields(QStringLiteral("Name")).setValue(ado::Variant(gTextBaustein.Name));
    m_rs->Fields(QStringLiteral("LangText")).setValue(ado::Variant(gTextBaustein.LangText));
    m_rs->Update();
    m_sevTextBaustein->Refresh();
    // ORDER BY sorts only when the query runs, so the new record is taken from the end and not
    // from its place in the alphabet. It moves there with the next load.
    m_rs->MoveLast();
    sevTextBaustein_RowChange();
    // The first block raises the count from 0 to 1, which is when edit, delete and OK must become
    // available.
    UpdateToolBar();
}

void frmTextBaustein::FileEdit()
{
    if (!m_rs || m_rs->Eof() || m_rs->Bof())
        return;
    gTextBaustein.bOK = false;
    gTextBaustein.Name = mdlDezuzorurodu50::TextOf(m_rs->Fields(QStringLiteral("Name")).Value());
    gTextBaustein.LangText = mdlDezuzorurodu50::TextOf(m_rs->Fields(QStringLiteral("LangText")).Value());
    {
        frmTextBausteinDetail detail(owner() ? owner() : this);
        detail.exec();
    }
    if (!gTextBaustein.bOK)
        return;
    // Writes to the current record, which must still be the one read above; the detail window is
    // modal, so the selection stays put meanwhile. The number of blocks does not change, so the
    // tools need no update.
    m_rs->Fields(QStringLiteral("Name")).setValue(ado::Variant(gTextBaustein.Name));
    m_rs->Fields(QStringLiteral("LangText")).setValue(ado::Variant(gTextBaustein.LangText));
    m_rs->Update();
    m_sevTextBaustein->Refresh();
    sevTextBaustein_RowChange();
}

void frmTextBaustein::FileDelete()
{
    if (!m_rs || m_rs->Eof() || m_rs->Bof())
        return;
    if (platform::ui::MsgBox(QStringLiteral("Möchten Sie diesen Textbaustein wirklich löschen?\n\n"
                                            "ACHTUNG! Diese Daten gehen unwiederbringlich verloren."),
                             platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                             QStringLiteral("Löschen..."))
        != platform::ui::vbYes)
        return;
    m_rs->Delete();
    m_sevTextBaustein->Refresh();
    // Deleting the last row can leave the position past the end. With three blocks and the third
    // deleted, two remain and MoveLast selects the second. An empty recordset is left alone, since
    // MoveLast would raise an error there.
    if (m_rs->RecordCount() > 0 && (m_rs->Eof() || m_rs->Bof()))
        m_rs->MoveLast();
    sevTextBaustein_RowChange();
    UpdateToolBar();
}

void frmTextBaustein::cmdOK_Click()
{
    if (!m_rs || m_rs->Eof() || m_rs->Bof())
        return;
    const ado::Variant langText = m_rs->Fields(QStringLiteral("LangText")).Value();
    const ado::Variant name = m_rs->Fields(QStringLiteral("Name")).Value();
    // A null column is skipped, and the field in gTextBaustein keeps what it held.
    if (!langText.isNull())
        gTextBaustein.LangText = langText.toString();
    if (!name.isNull())
        gTextBaustein.Name = name.toString();
    gTextBaustein.bOK = true;
    accept();
}

void frmTextBaustein::cmdCancel_Click()
{
    reject();
}

void frmTextBaustein::reject()
{
    // Needed even if the caller cleared bOK beforehand: after a block was added or edited it is
    // still true, and the caller would take the cancelled window for a pick.
    gTextBaustein.bOK = false;
    QDialog::reject();
}
