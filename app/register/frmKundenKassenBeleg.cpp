/*
 * Shows the posted lines of one register receipt in a read-only grid. The constructor builds the
 * controls, connects them and loads at once, so the recordset handed in must already stand on the
 * wanted receipt. Two recordsets are involved: the opener's, which is only read, and the view's
 * own m_lines, which feeds the grid and which closeLines closes. Prices are formatted row by row
 * as the grid loads them.
 */
#include "frmKundenKassenBeleg.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Twips.h>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

// The grid's columns after Bezeichnung: header and width in twips.
struct Spalte
{
    // Must match a column name of the SELECT in LoadArtikelFromBuchung, because the grid column is
    // looked up by it.
    const char *key;
    const char *caption;
    int width;
};
constexpr Spalte Spalten[] = {
    {"Zusatz1", "Zusatz 1", 1200},          {"Zusatz2", "Zusatz 2", 1200}, {"Zusatz3", "Zusatz 3", 1200},
    {"Menge", "Anz", 600},                  {"Einheit", "Einheit", 900},   {"EinzelPreisBrutto", "E-Preis", 900},
    {"GesamtPreisBrutto", "G-Preis", 900},
};

} // namespace

frmKundenKassenBeleg::frmKundenKassenBeleg(std::shared_ptr<ado::Recordset> RS_KassenBelege, QWidget *owner)
    : QDialog(owner)
    , m_kassenBelege(std::move(RS_KassenBelege))
{
    setObjectName(QStringLiteral("frmKundenKassenBeleg"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, platform::ui::TwipsToPixelsY(90));
    m_sevBeleg = new platform::ui::DataGrid(this);
    m_sevBeleg->setObjectName(QStringLiteral("sevBeleg"));
    m_sevBeleg->setShowCaption(true);
    m_sevBeleg->setAllowEdit(false);
    m_sevBeleg->setAllowDelete(false);
    m_sevBeleg->setAllowColumnResize(false);
    layout->addWidget(m_sevBeleg, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cmdCancel = new platform::ui::Button(QStringLiteral("Schließen"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setCancel(true);
    // Cancel and default are the same button, so Esc and Enter both close the view.
    m_cmdCancel->setDefault(true);
    buttons->addWidget(m_cmdCancel);
    buttons->addSpacing(platform::ui::TwipsToPixelsX(90));
    layout->addLayout(buttons);
    // Sizes are in twips, 1440 to the inch: at 96 dpi 10500 by 6000 becomes 700 by 400 pixels.
    resize(platform::ui::TwipsToPixelsX(10500), platform::ui::TwipsToPixelsY(6000));

    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmKundenKassenBeleg::cmdCancel_Click);
    // Connected before the load below, so that the first rows get their price format too.
    connect(m_sevBeleg, &platform::ui::DataGrid::RowLoaded, this, &frmKundenKassenBeleg::sevBeleg_RowLoaded);

    InitGUI();
    LoadArtikelFromBuchung();
}

frmKundenKassenBeleg::~frmKundenKassenBeleg()
{
    closeLines();
}

// Colours and title are set in separate PassOver steps, so trouble with one doesn't keep the rest
// from being applied. Without gColor the default colours stay.
void frmKundenKassenBeleg::InitGUI()
{
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    if (color)
        PassOver([&] { platform::ui::SetBackColor(this, color->PanelBackColor()); });
    PassOver([this] { setWindowTitle(QStringLiteral("Kundenkassenbeleg...")); });
    PassOver([this] { setWindowIcon(QIcon()); });
    if (color) {
        PassOver([&] { m_cmdCancel->setBackColor(color->PanelBackColor()); });
        PassOver([&] { color->SetSevDataGridColor(m_sevBeleg); });
    }
}

void frmKundenKassenBeleg::LoadArtikelFromBuchung()
{
    try {
        // A recordset that is missing, closed or not on a row is turned into an error of its own,
        // reported by the handler below, before a field is read.
        if (!m_kassenBelege || m_kassenBelege->State() != ado::adStateOpen || m_kassenBelege->Eof()
            || m_kassenBelege->Bof())
            throw platform::Error(3021, QStringLiteral("frmKundenKassenBeleg"),
                                  QStringLiteral("Kein aktueller Datensatz."));
        const ado::Variant buchungID = m_kassenBelege->Fields(QStringLiteral("BuchungID")).Value();
        const ado::Variant belegNr = m_kassenBelege->Fields(QStringLiteral("BelegNr")).Value();
        // Lets go of the lines of an earlier load, so the method can be called again.
        closeLines();
        m_lines = std::make_shared<ado::Recordset>();
        // A client-side static cursor holds the rows locally, which lets the grid move through
        // them freely.
        m_lines->setCursorLocation(ado::adUseClient);
        m_lines->Open(QStringLiteral("SELECT Bezeichnung, Zusatz1, Zusatz2, Zusatz3, Menge, Einheit, EinzelPreisBrutto, "
                                     "GesamtPreisBrutto FROM tbBuchungDetail WHERE BuchungID=? ORDER BY ID ASC;"),
                      gConnection, ado::adOpenStatic, ado::adLockReadOnly, {buchungID});
        // The old content goes before the new source is set; the column captions and widths can
        // only follow once the source has created the columns.
        m_sevBeleg->Clear(true);
        m_sevBeleg->setCaption(QStringLiteral("Kassenbeleg Nr.: ") + mdlDezuzorurodu50::TextOf(belegNr));
        m_sevBeleg->setDataSource(m_lines);
        for (const Spalte &spalte : Spalten) {
            platform::ui::GridColumn *column = m_sevBeleg->Column(QString::fromLatin1(spalte.key));
            column->setCaption(QString::fromUtf8(spalte.caption));
            column->setWidth(spalte.width);
        }
        // Bezeichnung gets the width left over, so it comes after the fixed widths.
        m_sevBeleg->Column(QStringLiteral("Bezeichnung"))->FillWidth();
        m_sevBeleg->Refresh();
        m_sevBeleg->MoveFirst();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenKassenBeleg.LoadArtikelFromBuchung"));
    }
}

void frmKundenKassenBeleg::sevBeleg_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    // Changes only the displayed text of the two prices. Each has its own PassOver, so a value
    // that can't be converted doesn't affect the other.
    for (const char *key : {"EinzelPreisBrutto", "GesamtPreisBrutto"}) {
        PassOver([&] {
            const QString column = QString::fromLatin1(key);
            rowObject.SetText(column, GermanFormat::Format(rowObject.Value(column).toCurrency(), u"Currency"));
        });
    }
}

void frmKundenKassenBeleg::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

void frmKundenKassenBeleg::closeEvent(QCloseEvent *event)
{
    closeLines();
    QDialog::closeEvent(event);
}

void frmKundenKassenBeleg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PassOver([this] {
        // After a failed load the grid may lack this column, so it is looked up before it is
        // stretched.
        if (m_sevBeleg->IndexOf(QStringLiteral("Bezeichnung")) > 0)
            m_sevBeleg->Column(QStringLiteral("Bezeichnung"))->FillWidth();
    });
}

// May be called repeatedly: the load, the close event and the destructor all use it, and once
// m_lines is empty a further call does nothing. The opener's recordset is left open.
void frmKundenKassenBeleg::closeLines()
{
    PassOver([this] {
        if (m_lines && m_lines->State() != ado::adStateClosed)
            m_lines->Close();
    });
    m_lines.reset();
}
