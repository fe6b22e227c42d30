/*
 * Shows the rows of tbZahlArten in a grid and adds, changes or deletes them through one updatable
 * recordset, m_rs, which is also the grid's data source. New and edit pass their values through
 * the global gZahlArtDetail to the editor dialog and write only after it reports a save. Form_Load
 * must create m_rs before the grid is filled, and grid and recordset must keep the same order,
 * since a grid row becomes a record position by subtracting 1. A platform::Error during a click
 * ends in one handler, which drops the pending change and reports it.
 */
#include "frmZahlArten.h"

#include "frmZahlArtenDetail.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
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

using mdlDezuzorurodu50::Internal::PassOver;

frmZahlArten::frmZahlArten(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmZahlArten"));
    setWindowTitle(QStringLiteral("Zahlungsbedingungen"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Zahlungsbedingungen verwalten..."),
        QStringLiteral("Wählen Sie die gewünschte Zahlungsbedingung aus und klicken Sie auf 'Bearbeiten', oder erstellen Sie "
                       "neue Zahlungsbedingungen mit Platzhaltern."));
    m_wizPane = frame.pane;
    m_mainToolBar = new platform::ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    frame.fields->addWidget(m_mainToolBar);
    platform::ui::BuildCommandBar(m_mainToolBar,
                                  {.tools = {{"Datei",
                                              {{"FileNew", "Neu", nullptr, "Neue Zahlungsbedingung"},
                                               {"FileEdit", "Bearbeiten", nullptr, "Zahlungsbedingung bearbeiten"},
                                               {"FileDelete", "Löschen", nullptr, "Zahlungsbedingung löschen"}}}},
                                   .bands = {{"tbDefault", "Standard", platform::ui::CommandBand::Toolbar,
                                              {"FileNew", "FileEdit", "FileDelete"}}}});
    m_sevZahlArt = new platform::ui::DataGrid(m_wizPane);
    m_sevZahlArt->setObjectName(QStringLiteral("sevZahlArt"));
    m_sevZahlArt->setCaption(QStringLiteral("verfügbare Zahlungsbedingungen"));
    m_sevZahlArt->setShowCaption(true);
    // The edit and delete branches find the record by grid row number, so the rows have to stay in
    // the order of m_rs. Sorting the grid on its own could make them hit another record.
    m_sevZahlArt->setAllowColumnSort(false);
    m_sevZahlArt->setAllowColumnResize(false);
    frame.fields->addWidget(m_sevZahlArt, 1);
    m_lblLangText = new QLabel(m_wizPane);
    m_lblLangText->setObjectName(QStringLiteral("lblLangText"));
    m_lblLangText->setWordWrap(true);
    m_lblLangText->setMinimumHeight(60);
    frame.fields->addWidget(m_lblLangText);
    m_cmdCancel = new platform::ui::Button(QStringLiteral("&Schließen"), m_wizPane);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setAutoDefault(false);
    frame.buttons->addWidget(m_cmdCancel);

    // The slots are connected before Form_Load fills the grid, so a row change raised by the first
    // load already reaches the text label.
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmZahlArten::mainToolBar_Click);
    connect(m_sevZahlArt, &platform::ui::DataGrid::RowChange, this, &frmZahlArten::sevZahlArt_RowChange);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &QDialog::reject);

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6500, 6500), true);
}

frmZahlArten::~frmZahlArten()
{
    // m_rs is null until Form_Load has created it, and Close is meant for an open recordset only,
    // hence both tests.
    PassOver([this] {
        if (m_rs && m_rs->State() != ado::adStateClosed)
            m_rs->Close();
    });
}

void frmZahlArten::Form_Load()
{
    InitGUI();
    // Creates the recordset before LoadZahlArten, which asks for its state without a null test.
    // The client cursor has to be chosen while the recordset is still closed.
    m_rs = std::make_shared<ado::Recordset>();
    m_rs->setCursorLocation(ado::adUseClient);
    m_rs->setActiveConnection(gConnection);
    LoadZahlArten();
}

void frmZahlArten::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdCancel}, {m_lblLangText});
    // Without a colour scheme the tool bar and the grid keep the colours they have.
    if (!gColor)
        return;
    PassOver([this] { m_mainToolBar->setBackColor(gColor->PanelBackColor()); });
    PassOver([this] { m_mainToolBar->setForeColor(gColor->ButtonForeColor()); });
    PassOver([this] { gColor->SetSevDataGridColor(m_sevZahlArt); });
}

void frmZahlArten::LoadZahlArten()
{
    PassOver([this] {
        m_sevZahlArt->Clear(true);
        // ADO refuses to open a recordset that is already open, so a reload closes it first.
        if (m_rs->State() != ado::adStateClosed)
            m_rs->Close();
        // The optimistic lock makes the recordset updatable; ADO's default is read-only, and
        // AddNew, Update and Delete in mainToolBar_Click would then fail.
        m_rs->Open(QStringLiteral("SELECT * FROM tbZahlArten ORDER BY ZahlArt ASC;"), gConnection, ado::adOpenDynamic,
                   ado::adLockOptimistic);
        m_sevZahlArt->AddColumn(QStringLiteral("ZahlArt"), QStringLiteral("Bezeichnung"));
        // The long text stays hidden in the grid but must be a column, because the label and the
        // editor read it with CellValue.
        m_sevZahlArt->AddColumn(QStringLiteral("ZahlungsBedingung"))->setVisible(false);
        m_sevZahlArt->setDataSource(m_rs);
        m_sevZahlArt->Column(QStringLiteral("ZahlArt"))->FillWidth();
        m_sevZahlArt->Refresh();
        m_sevZahlArt->MoveFirst();
    });
    // Runs after the load step, so the buttons follow the number of rows the grid really has.
    UpdateToolBar();
}

void frmZahlArten::UpdateToolBar()
{
    PassOver([this] {
        const bool rows = m_sevZahlArt->rowCount() > 0;
        // sevZahlArt_RowChange ignores rows below 1, so with an empty grid nothing else would
        // remove the text of the last deleted kind.
        if (!rows)
            m_lblLangText->clear();
        m_mainToolBar->Tools(QStringLiteral("FileEdit"))->setEnabled(rows);
        m_mainToolBar->Tools(QStringLiteral("FileDelete"))->setEnabled(rows);
    });
}

void frmZahlArten::sevZahlArt_RowChange(int row)
{
    PassOver([this, row] {
        // Rows count from 1; 0 or less means no current row, and the label then keeps its text.
        if (row > 0)
            m_lblLangText->setText(mdlDezuzorurodu50::TextOf(m_sevZahlArt->CellValue(row, QStringLiteral("ZahlungsBedingung"))));
    });
}

bool frmZahlArten::IsZahlArtInUse()
{
    const int row = m_sevZahlArt->row();
    const ado::Variant name = m_sevZahlArt->CellValue(row, QStringLiteral("ZahlArt"));
    // Customers refer to a kind by its name, not by a number. The name is bound as a parameter, so
    // quotes in it do no harm. An error is not caught here, so that it leaves the delete branch
    // before anything is deleted.
    const auto rows = gConnection->Execute(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbKunden WHERE ZahlArt=?;"),
                                           {mdlDezuzorurodu50::TextOf(name)});
    bool inUse = false;
    if (rows && !rows->Eof()) {
        const ado::Variant anzahl = rows->Fields(QStringLiteral("Anzahl")).Value();
        // Three customers with this kind give true, a count of 0 gives false.
        inUse = !anzahl.isNull() && anzahl.toInt() > 0;
        rows->Close();
    }
    return inUse;
}

bool frmZahlArten::ShowZahlArtenDetail()
{
    frmZahlArtenDetail dialog(frmMDIMain::instance());
    dialog.exec();
    // The result of exec is not used; the dialog sets bOK on saving and on cancelling, and the
    // callers reset the record beforehand.
    return gZahlArtDetail.bOK;
}

void frmZahlArten::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    // Read outside the try block because the error report below names the tool as well.
    const QString key = tool->name();
    try {
        if (key == QLatin1String("FileNew")) {
            // A fresh record clears bOK and the values of the previous call; bNew then unlocks the
            // name field in the editor.
            gZahlArtDetail = ZahlArtDetailRecord{};
            gZahlArtDetail.bNew = true;
            if (!ShowZahlArtenDetail())
                return;
            // The record is added only after the dialog has closed with a save, so a cancelled
            // entry leaves no pending row behind.
            m_rs->AddNew();
            m_rs->Fields(QStringLiteral("ZahlArt")).setValue(gZahlArtDetail.ZahlArt);
            m_rs->Fields(QStringLiteral("ZahlungsBedingung")).setValue(gZahlArtDetail.ZahlungsBedingung);
            m_rs->Update();
            m_sevZahlArt->Refresh();
            // ORDER BY took effect when the recordset was opened, so the new kind is looked for at
            // the end and not at its alphabetical place.
            m_sevZahlArt->MoveLast();
            sevZahlArt_RowChange(m_sevZahlArt->row());
            UpdateToolBar();
        } else if (key == QLatin1String("FileEdit")) {
            const int row = m_sevZahlArt->row();
            if (row <= 0)
                return;
            // bNew stays false here, which locks the name field: customers hold the name itself,
            // and a renamed kind would lose them.
            gZahlArtDetail = ZahlArtDetailRecord{};
            gZahlArtDetail.ZahlArt = mdlDezuzorurodu50::TextOf(m_sevZahlArt->CellValue(row, QStringLiteral("ZahlArt")));
            gZahlArtDetail.ZahlungsBedingung =
                mdlDezuzorurodu50::TextOf(m_sevZahlArt->CellValue(row, QStringLiteral("ZahlungsBedingung")));
            if (!ShowZahlArtenDetail())
                return;
            // Grid rows start at 1 and record positions at 0, so grid row 3 is the record at
            // position 2.
            m_rs->moveTo(row - 1, false);
            m_rs->Fields(QStringLiteral("ZahlungsBedingung")).setValue(gZahlArtDetail.ZahlungsBedingung);
            m_rs->Update();
            m_sevZahlArt->Refresh();
            // The row number has not changed, so the label is refreshed by hand; otherwise it
            // could go on showing the old text.
            sevZahlArt_RowChange(m_sevZahlArt->row());
        } else if (key == QLatin1String("FileDelete")) {
            const int row = m_sevZahlArt->row();
            if (row <= 0)
                return;
            // A failing count refuses the deletion through the report below.
            if (IsZahlArtInUse()) {
                platform::ui::MsgBox(QStringLiteral("Die Zahlart kann nicht gelöscht werden, da diese noch Kunden zugeordnet ist."),
                                     platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
                return;
            }
            // The second button, No, is the default, so pressing Enter too quickly does not
            // delete.
            if (platform::ui::MsgBox(QStringLiteral("Möchten Sie diese Zahlart wirklich löschen?\r\n\r\n"
                                                    "ACHTUNG! Diese Daten gehen unwiederbringlich verloren."),
                                     platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                     QStringLiteral("Löschen..."))
                != platform::ui::vbYes)
                return;
            m_rs->moveTo(row - 1, false);
            m_rs->Delete();
            m_sevZahlArt->Refresh();
            // Clears the label and disables the tools when the last kind is gone; otherwise the
            // next lines show the text of the row that is current now.
            UpdateToolBar();
            if (m_sevZahlArt->rowCount() > 0)
                sevZahlArt_RowChange(m_sevZahlArt->row());
        }
    } catch (const platform::Error &e) {
        PassOver([this] {
            // A failed Update leaves the new row or the changed field pending in m_rs. Cancelling
            // it, and refreshing the grid, lets the next click start from the stored data.
            if (m_rs->EditMode() != ado::adEditNone) {
                m_rs->CancelUpdate();
                m_sevZahlArt->Refresh();
            }
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmZahlArten.mainToolBar_Click - ") + key);
    }
}
