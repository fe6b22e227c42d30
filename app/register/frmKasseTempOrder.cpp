/*
 * Offers the parked sales in one grid and the lines of the selected sale in a second. The
 * constructor builds and connects the controls, then LoadTempOrders fills the left grid and
 * triggers the first load of the right one. From then on a row change on the left runs
 * LoadArtikelDaten, which reopens m_rsArtikel for the new GroupID. Both that method and
 * cmdOK_Click take the GroupID from the current record of m_rsTempOrders, not from the grid, so
 * the record position is the state that ties the parts together.
 */
#include "frmKasseTempOrder.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

// Returns a configured but closed recordset. The cursor settings are made here because in ADO they
// have to stand before Open; the load methods add the connection and the query.
std::shared_ptr<ado::Recordset> recordset()
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->setCursorType(ado::adOpenDynamic);
    rs->setLockType(ado::adLockOptimistic);
    return rs;
}

// The grid belongs to its Qt parent and is never deleted by hand. Editing and deleting are
// switched off, sorting stays possible.
platform::ui::DataGrid *grid(QWidget *parent, const char *name, const QString &caption)
{
    auto *g = new platform::ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setCaption(caption);
    g->setShowCaption(true);
    g->setAllowEdit(false);
    g->setAllowDelete(false);
    g->setAllowColumnSort(true);
    return g;
}

// An empty caption, a width of 0 or less and a negative alignment each leave that property as it
// is: "Einheit" with QString(), 600 and -1 gets a new width and nothing else. The key must name an
// existing column, so call this only after the data source is set.
void setColumn(platform::ui::DataGrid *g, const char *key, const QString &caption, int width, int alignment)
{
    platform::ui::GridColumn *column = g->Column(QString::fromLatin1(key));
    if (!caption.isEmpty())
        column->setCaption(caption);
    if (width > 0)
        column->setWidth(width);
    if (alignment >= 0)
        column->setAlignment(alignment);
}

void closeRecordset(const std::shared_ptr<ado::Recordset> &rs)
{
    // A null or already closed recordset is skipped, because ADO raises an error when Close meets
    // a closed one. That makes repeated calls harmless for the callers.
    PassOver([&] {
        if (rs && rs->State() != ado::adStateClosed)
            rs->Close();
    });
}

} // namespace

frmKasseTempOrder::frmKasseTempOrder(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmKasseTempOrder"));
    setWindowTitle(QStringLiteral("Kassenbetrieb"));
    m_rsTempOrders = recordset();
    m_rsArtikel = recordset();
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Geparkte Bestellungen..."),
        QStringLiteral("In der Liste sehen Sie alle im System geparkten Bestellungen. Wählen Sie die gewünschte "
                       "Bestellung aus und klicken Sie auf Übernehmen, um den Kassiervorgang weiter zu führen..."));
    m_wizPane = frame.pane;
    auto *body = new QHBoxLayout;
    frame.fields->addLayout(body, 1);
    m_sevTempOrders = grid(m_wizPane, "sevTempOrders", QStringLiteral("Geparkte Bestellungen"));
    m_sevArtikel = grid(m_wizPane, "sevArtikel", QStringLiteral("Artikeldaten"));
    // The stretch factors 1 and 2 give the article lines about two thirds of the width.
    body->addWidget(m_sevTempOrders, 1);
    body->addWidget(m_sevArtikel, 2);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Über&nehmen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;

    connect(m_cmdOK, &platform::ui::Button::clicked, this, &frmKasseTempOrder::cmdOK_Click);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmKasseTempOrder::cmdCancel_Click);
    connect(m_sevTempOrders, &platform::ui::DataGrid::RowChange, this, &frmKasseTempOrder::sevTempOrders_RowChange);
    connect(m_sevArtikel, &platform::ui::DataGrid::RowLoaded, this, &frmKasseTempOrder::sevArtikel_CellFormat);

    // The colours need the pane, grids and buttons created above, and the load needs the list
    // grid, so both calls come after the construction.
    InitGUI();
    LoadTempOrders();
    DialogLook::FinishFrame(this, owner, QSize(9600, 5400), true);
}

// The grids are child widgets and are destroyed later, by the base class, so they still exist
// while the recordsets are closed here.
frmKasseTempOrder::~frmKasseTempOrder()
{
    closeRecordset(m_rsArtikel);
    closeRecordset(m_rsTempOrders);
}

void frmKasseTempOrder::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdOK, m_cmdCancel});
    // The local copy of the shared pointer keeps the colour object alive through the loop. Without
    // a gColor the grids keep their own colours.
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        for (platform::ui::DataGrid *g : {m_sevTempOrders, m_sevArtikel})
            PassOver([&] { color->SetSevDataGridColor(g); });
    }
}

// Expects m_rsTempOrders to be closed, since it does not close it first. An ADO or grid error ends
// the load with a message and the dialog stays usable.
void frmKasseTempOrder::LoadTempOrders()
{
    try {
        // A parked sale is listed once per date, minute and user of its lines.
        m_rsTempOrders->setActiveConnection(gOrderConnection);
        // In Format, MM directly after HH means minutes. A sale with lines saved at 10:05 and
        // 10:06 therefore gives two rows with the same GroupID, and either row leads to the full
        // set of its lines, because the second query filters by GroupID alone.
        m_rsTempOrders->Open(QStringLiteral(
            "SELECT GroupID, Datum, Format(Zeit,\"HH:MM\") AS Zeit, PersonalName AS Benutzer FROM tbBestellungTemp "
            "GROUP BY GroupID, Datum, Format(Zeit,\"HH:MM\"), PersonalName ORDER BY GroupID DESC;"));
        m_sevTempOrders->setDataSource(m_rsTempOrders);
        // Hidden but still needed in the SELECT: LoadArtikelDaten and cmdOK_Click read this field.
        m_sevTempOrders->Column(QStringLiteral("GroupID"))->setVisible(false);
        setColumn(m_sevTempOrders, "Datum", QString(), 900, platform::ui::Grid::AlignCenter);
        setColumn(m_sevTempOrders, "Zeit", QString(), 600, platform::ui::Grid::AlignCenter);
        m_sevTempOrders->Column(QStringLiteral("Benutzer"))->FillWidth();
        m_sevTempOrders->Refresh();
        // Fills the right grid for the initial row without relying on a signal from the grid. With
        // an empty list the call ends at the record check in LoadArtikelDaten.
        sevTempOrders_RowChange(m_sevTempOrders->row());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseTempOrder.LoadTempOrders"));
    }
}

// The row number is ignored; the current record of m_rsTempOrders decides what is loaded.
void frmKasseTempOrder::sevTempOrders_RowChange(int)
{
    LoadArtikelDaten();
}

void frmKasseTempOrder::LoadArtikelDaten()
{
    try {
        // The same recordset object is used for each selection and must be closed before it can
        // take a new connection and query.
        closeRecordset(m_rsArtikel);
        // An empty ADO recordset has Eof and Bof both set, and reading a field without a current
        // record is an error.
        if (m_rsTempOrders->State() != ado::adStateOpen || m_rsTempOrders->Eof() || m_rsTempOrders->Bof())
            return;
        const ado::Variant group = m_rsTempOrders->Fields(QStringLiteral("GroupID")).Value();
        m_rsArtikel->setActiveConnection(gOrderConnection);
        m_rsArtikel->Open(QStringLiteral("SELECT Menge, Einheit, Bezeichnung, EinzelPreisBrutto, GesamtPreisBrutto "
                                         "FROM tbBestellungTemp WHERE GroupID=?;"),
                          {group});
        m_sevArtikel->Clear(true);
        m_sevArtikel->setDataSource(m_rsArtikel);
        // Captions and widths are set again on each load, after the binding, since the columns are
        // looked up by field name.
        setColumn(m_sevArtikel, "Menge", QStringLiteral("Anz"), 450, platform::ui::Grid::AlignRight);
        setColumn(m_sevArtikel, "Einheit", QString(), 600, -1);
        setColumn(m_sevArtikel, "EinzelPreisBrutto", QStringLiteral("E-Preis"), 800, platform::ui::Grid::AlignRight);
        setColumn(m_sevArtikel, "GesamtPreisBrutto", QStringLiteral("G-Preis"), 800, platform::ui::Grid::AlignRight);
        m_sevArtikel->Column(QStringLiteral("Bezeichnung"))->FillWidth();
        m_sevArtikel->Refresh();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseTempOrder.LoadArtikelDaten"));
    }
}

// Replaces only the text of the loaded row; the recordset keeps its numeric prices. Each column
// has its own PassOver step.
void frmKasseTempOrder::sevArtikel_CellFormat(int, platform::ui::LoadedRow &rowObject)
{
    for (const char *key : {"EinzelPreisBrutto", "GesamtPreisBrutto"}) {
        PassOver([&] {
            const QString column = QString::fromLatin1(key);
            rowObject.SetText(column, GermanFormat::Format(rowObject.Value(column).toDouble(), u"Currency"));
        });
    }
}

// With no current record m_groupID stays 0 and the dialog still ends with Accepted, so a caller
// has to test GroupID() for 0 as well as the dialog result.
void frmKasseTempOrder::cmdOK_Click()
{
    PassOver([this] {
        if (m_rsTempOrders->State() == ado::adStateOpen && !m_rsTempOrders->Eof() && !m_rsTempOrders->Bof())
            m_groupID = m_rsTempOrders->Fields(QStringLiteral("GroupID")).Value().toInt();
    });
    done(QDialog::Accepted);
}

void frmKasseTempOrder::cmdCancel_Click()
{
    m_groupID = 0;
    done(QDialog::Rejected);
}
