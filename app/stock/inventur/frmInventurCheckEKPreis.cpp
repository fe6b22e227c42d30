/*
 * Lists the articles of a given recordset in a grid and lets the user enter their purchase prices.
 * The grid is bound to the recordset, and the button, the Enter key and an edit begun in another
 * column all end in the same edit of the EKPreis cell. After an update the article row is marked
 * in the stock-taking database, using the ID from the hidden grid column.
 */
#include "frmInventurCheckEKPreis.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CColor.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace ui = platform::ui;

// The dialog shares ownership of the recordset, so the grid's data source lives at least as long
// as the dialog. The recordset has to supply ID and EKPreis, which the handlers address by name.
frmInventurCheckEKPreis::frmInventurCheckEKPreis(std::shared_ptr<ado::Recordset> RS_Check, QWidget *parent)
    : QDialog(parent)
    , m_rsCheck(std::move(RS_Check))
{
    setObjectName(QStringLiteral("frmInventurCheckEKPreis"));
    setWindowTitle(QStringLiteral("EK Preisprüfung"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("EK Preise bearbeiten..."),
        QStringLiteral("In der Liste sehen Sie die Artikel, bei denen kein EK Preis hinterlegt wurde. Mit einem "
                       "Doppelklick auf den Artikel können Sie den EK Preis bearbeiten."));
    m_wizPane = frame.pane;
    m_sevArtikel = new ui::DataGrid(m_wizPane);
    m_sevArtikel->setObjectName(QStringLiteral("sevArtikel"));
    m_sevArtikel->setCaption(QStringLiteral("Artikelliste"));
    m_sevArtikel->setShowCaption(true);
    m_sevArtikel->setAllowEdit(true);
    m_sevArtikel->setAllowDelete(false);
    m_sevArtikel->setAllowColumnSort(false);
    m_sevArtikel->setAllowColumnResize(false);
    frame.fields->addWidget(m_sevArtikel, 1);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Bearbeiten"), true);
    m_cmdEdit = buttons.ok;
    m_cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    // A default button of a dialog reacts to Enter. With both settings off, the key is left to the
    // grid, where sevArtikel_KeyPress starts the edit.
    m_cmdEdit->setDefault(false);
    m_cmdEdit->setAutoDefault(false);
    m_cmdCancel = buttons.cancel;
    m_cmdCancel->setText(QStringLiteral("&Schließen"));
    connect(m_cmdEdit, &QPushButton::clicked, this, &frmInventurCheckEKPreis::cmdEdit_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmInventurCheckEKPreis::cmdCancel_Click);
    connect(m_sevArtikel, &ui::DataGrid::KeyPress, this, &frmInventurCheckEKPreis::sevArtikel_KeyPress);
    connect(m_sevArtikel, &ui::DataGrid::BeforeEdit, this, &frmInventurCheckEKPreis::sevArtikel_BeforeEdit);
    connect(m_sevArtikel, &ui::DataGrid::AfterUpdate, this, &frmInventurCheckEKPreis::sevArtikel_AfterUpdate);
    DialogLook::FinishFrame(this, parent, QSize(11445, 6735), false);
    InitGUI();
}

frmInventurCheckEKPreis::~frmInventurCheckEKPreis() = default;

void frmInventurCheckEKPreis::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdEdit, m_cmdCancel}, {});
    if (gColor)
        PassOver([&] { gColor->SetSevDataGridColor(m_sevArtikel); });
    // Bound first, because the columns looked up by name below come from the recordset.
    PassOver([&] { m_sevArtikel->setDataSource(m_rsCheck); });
    // A width of 0 leaves the column's width alone; Bezeichnung gets the remaining space further
    // down. It is unlocked although its text is not edited here, since sevArtikel_BeforeEdit turns
    // an edit begun there into one of EKPreis.
    const struct
    {
        const char *key;
        int width;
        bool locked;
    } columns[] = {{"WarenGruppe", 2000, true}, {"EAN", 1400, true},  {"Bezeichnung", 0, false},
                   {"Menge", 650, true},        {"Einheit", 1200, true}, {"EKPreis", 800, false},
                   {"IstBestand", 1000, true}};
    for (const auto &c : columns) {
        PassOver([&] {
            ui::GridColumn *column = m_sevArtikel->Column(QLatin1String(c.key));
            if (c.width > 0)
                column->setWidth(c.width);
            column->setLocked(c.locked);
        });
    }
    PassOver([&] { m_sevArtikel->Column(QStringLiteral("IstBestand"))->setCaption(QStringLiteral("akt. Bestand")); });
    PassOver([&] { m_sevArtikel->Column(QStringLiteral("ID"))->setVisible(false); });
    // FillWidth comes after the fixed widths are set, as it depends on the space they leave.
    PassOver([&] {
        m_sevArtikel->Refresh();
        m_sevArtikel->Column(QStringLiteral("Bezeichnung"))->FillWidth();
        if (m_sevArtikel->rowCount() > 0)
            m_sevArtikel->setRow(1);
    });
}

// Rows count from 1; without a selected row nothing happens.
void frmInventurCheckEKPreis::cmdEdit_Click()
{
    if (m_sevArtikel->row() > 0)
        m_sevArtikel->EditCell(m_sevArtikel->row(), QStringLiteral("EKPreis"));
}

void frmInventurCheckEKPreis::cmdCancel_Click()
{
    reject();
}

void frmInventurCheckEKPreis::sevArtikel_KeyPress(int &keyAscii)
{
    // 13 is the Enter key. It is set to 0 through the reference before the edit opens, so the key
    // press is used up here.
    if (keyAscii == 13) {
        keyAscii = 0;
        cmdEdit_Click();
    }
}

// An edit begun in Bezeichnung of row 3 is cancelled and EditCell opens EKPreis of row 3 instead.
// That call can raise this event again while the first is still running; m_redirecting lets the
// inner one pass without a further redirect.
void frmInventurCheckEKPreis::sevArtikel_BeforeEdit(int row, int col, QString &, bool &cancel)
{
    // Only the purchase price is edited: an edit anywhere else opens the row's price.
    if (m_redirecting || m_sevArtikel->Column(col)->key() == QLatin1String("EKPreis"))
        return;
    cancel = true;
    m_redirecting = true;
    m_sevArtikel->EditCell(row, QStringLiteral("EKPreis"));
    m_redirecting = false;
}

// Writes only the mark, not the price. The condition Geaendert<1 raises 0 to 1 but leaves 2 as it
// is, so a row whose master data were edited in the article dialog does not lose that higher mark.
// An error is shown to the user and the dialog stays open.
void frmInventurCheckEKPreis::sevArtikel_AfterUpdate(int row, int, const QString &)
{
    // The stored price reaches the article master with the finish.
    try {
        gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Geaendert=1 WHERE ID=? AND Geaendert<1;"),
                                     {m_sevArtikel->CellValue(row, QStringLiteral("ID"))});
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventurCheckEKPreis.sevArtikel_AfterUpdate"));
    }
}
