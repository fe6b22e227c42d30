// The register journal: controls and toolbar, colours, the column build on the list framework,
// the receipts of a period and the lines of the current receipt.
#include "frmKassenJornal.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "reports/KassenListenLeiste.h"
#include "startup/ListCatalogues.h"

#include <AdoConstants.h>
#include <BuchungStand.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Splitter.h>
#include <ZahlungsTag.h>


using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const platform::ui::CommandToolRow Tools[] = {
    {"mnuFile", "&Datei", "", ""},
    {"mnuView", "&Ansicht", "", ""},
    {"FileSaveAs", "Speichern unter", "Speichern unter", ""},
    {"FilePageSetup", "Seite ein&richten...", "Seite einrichten", "Legt die Eigenschaften der Seite fest"},
    {"FilePrint", "Kassen-Journal drucken", "Kassenjornal Drucken", ""},
    {"FileEMail", "Per eMail versenden", "Per eMail versenden", ""},
    {"FilePreview", "Vorschau", "Vorschau", ""},
    {"FilePrintBeleg", "Kassenbeleg drucken", "Kassenbeleg drucken", ""},
    {"FileExit", "Kassen-Journal schließen", "", ""},
    {"ViewZeitraum", "Buchungszeitraum wählen", "Buchungszeitraum wählen", ""},
    {"ViewListe", "Listeneinstellungen", "Listeneinstellungen", ""},
    {"ViewRefresh", "Buchungsliste aktualisieren", "Buchungsliste aktualisieren", ""},
};

// Caption and width of the line grid's columns; Bezeichnung keeps its own and is fitted.
struct DetailColumn
{
    const char *key;
    const char *caption; // nullptr: not set
    int width;
};

const DetailColumn DetailColumns[] = {
    {"EAN", "EAN / Art-Nr", 1100},
    {"Zusatz1", "Zusatz 1", 1200},
    {"Zusatz2", "Zusatz 2", 1200},
    {"Zusatz3", "Zusatz 3", 1200},
    {"SerienNummer", "Serien Nr", 1200},
    {"Menge", "Anz", 600},
    {"Einheit", nullptr, 1000},
    {"SteuerSatz", "St-Satz", 800},
    {"EinzelPreisBrutto", "E-Preis", 900},
    {"GesamtPreisBrutto", "G-Preis", 900},
};

// An invoice paid at the register in the period and changed after it (its payment cancelled, say)
// stands in it too, by its head as it stood at the period's end; the index on the kind and the
// moment of the payment finds those versions. Three pairs of "?".
QString gestandeneZahlungen(const QString &spalten)
{
    return QStringLiteral("SELECT %1 FROM tbBuchungAlt WHERE tbBuchungAlt.BelegTyp='RG' AND (tbBuchungAlt.ZahlArt='BAR' OR "
                          "tbBuchungAlt.ZahlArt='KARTE') AND tbBuchungAlt.ZahlungEingang >= ? AND "
                          "tbBuchungAlt.ZahlungEingang < ? AND %2")
        .arg(spalten, QString::fromStdString(VyxRegeln::BuchungStand::KopfAltZumZeitraum()));
}

// Register receipts whatever the payment, invoices paid in cash or by card, in whole days: an
// invoice paid at the register on the day it was paid, a receipt cancelled in the register's
// journal on its own day and on the day of its cancellation. A receipt's days are its Datum and
// StornoDatum, compared as the columns themselves so that the indexes on type and date find a
// day among years of receipts; an invoice changed after the period by the head it stood there
// with. The period's bounds are given for each of the six pairs of "?".
QString jornalCondition()
{
    const QString tag = QString::fromStdString(VyxRegeln::ZahlungsTagSql());
    return QStringLiteral(" WHERE ((BelegTyp='BN' AND Datum >= ? AND Datum < ?) OR (BelegTyp='BN' AND StornoDatum >= ? "
                          "AND StornoDatum < ?) OR (BelegTyp='RG' AND (ZahlArt='BAR' OR ZahlArt='KARTE') AND %1 >= ? AND "
                          "%1 < ?) OR BuchungID IN (%2));")
        .arg(tag, gestandeneZahlungen(QStringLiteral("tbBuchungAlt.BuchungID")));
}

// The columns an invoice's kept head shows over what is stored: those its payment and its
// cancellation set.
constexpr const char *ZahlungsSpalten[] = {"PersonalName", "IsStorniert", "StornoGrund", "ZahlArt",   "KartenTyp",
                                           "ZahlungEingang", "Brutto",   "Netto",       "Ust",       "Gegeben",
                                           "RueckGeld",    "AbschlussID", "IsVerbucht", "IsGedruckt"};
constexpr const char *BelegSpalten[] = {"PersonalName", "IsStorniert", "StornoGrund"};

template <std::size_t N>
void behalten(frmKassenJornal::Stand &stand, const ado::Recordset &rs, const char *const (&spalten)[N])
{
    for (const char *spalte : spalten) {
        const ado::Field &field = rs.Fields(QString::fromLatin1(spalte));
        stand.gestanden[QString::fromLatin1(spalte)] = {field.Value(), mdlDezuzorurodu50::GetFieldValue(field)};
    }
}

} // namespace

frmKassenJornal::frmKassenJornal(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main, {QStringLiteral("frmKassenJornal"), QStringLiteral("Kassenjornal")}, parent)
{
    buildControls();
    RS_Jornal = std::make_shared<ado::Recordset>();
    RS_JornalDetail = std::make_shared<ado::Recordset>();

    ListenGrid::Setup setup =
        ListSetup(QStringLiteral("tbFieldsJornal"), QStringLiteral("tbBuchung"), QStringLiteral("frmKassenJornal.LoadSQLJornalFieldList"),
                  QStringLiteral("frmKassenJornal.mainToolbar_Click - ViewListe"), [this] { LoadBuchungen(); });
    // The moment of an invoice's payment is read for its row's date and time, shown or not.
    setup.prepareColumns = [this] {
        AddJornalField(QStringLiteral("BelegTyp"), QStringLiteral("Belegtyp"), true);
        AddJornalField(QStringLiteral("ZahlungEingang"), QStringLiteral("Zahldatum"), true);
    };
    m_liste = std::make_unique<ListenGrid>(m_sevBuchung, setup);

    ListenFenster::Line line;
    line.formName = QStringLiteral("frmKassenJornal");
    line.gridName = QStringLiteral("sevBuchung");
    line.toolBar = m_mainToolBar;
    line.detailGrid = m_sevDetail;
    line.detailFillColumn = QStringLiteral("Bezeichnung");
    line.exportColumns = ListenFenster::ExportColumns::AllBut;
    line.exportList = QStringList{QStringLiteral("BuchungID")};
    line.exportOption = 2;
    line.exportFilterIndex = 1;
    line.exportAsk = false;
    line.exportProcedure = QStringLiteral("SaveJornal");
    m_fenster = std::make_unique<ListenFenster>(m_liste.get(), std::move(line));

    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmKassenJornal::mainToolbar_Click);
    connect(m_sevBuchung, &platform::ui::DataGrid::RowChange, this, [this](int) { PassOver([this] { LoadBuchungDetail(); }); });
    connect(m_sevBuchung, &platform::ui::DataGrid::RowLoaded, this, &frmKassenJornal::sevBuchung_RowLoaded);
    connect(m_sevDetail, &platform::ui::DataGrid::RowLoaded, this, &frmKassenJornal::sevDetail_RowLoaded);
}

frmKassenJornal::~frmKassenJornal() = default;

void frmKassenJornal::buildControls()
{
    m_sevBuchung = KassenListenLeiste::AddGrid(m_mainSplitter, "sevBuchung", "Buchung", QStringLiteral("Kassenjornal"), true);
    m_sevDetail =
        KassenListenLeiste::AddGrid(m_mainSplitter, "sevDetail", "Detail", QStringLiteral("Buchungsdetails"), false);
    buildToolBar();
}

void frmKassenJornal::buildToolBar()
{
    KassenListenLeiste::Build(m_mainToolBar, Tools, true);
}

void frmKassenJornal::InitGUI()
{
    PassOver([this] { setWindowTitle(QStringLiteral("Kassen-Journal")); });
    Colour({.bars = {m_mainToolBar}, .grids = {m_sevBuchung, m_sevDetail}});
}

void frmKassenJornal::AddJornalField(const QString &fieldName, const QString &caption, bool intern)
{
    try {
        ado::Recordset test;
        test.Open(QStringLiteral("SELECT * FROM tbFieldsJornal WHERE FieldName=?;"), gSettingsConnection, ado::adOpenStatic,
                  ado::adLockReadOnly, {fieldName});
        const bool missing = test.Eof();
        test.Close();
        if (missing)
            mdlDezuzorurodu50::AddFieldDefinition(QStringLiteral("tbFieldsJornal"), fieldName, caption, -1, false, true, 1000,
                                                  intern);
    } catch (const platform::Error &) {
        // The build goes on without the row.
    }
}

void frmKassenJornal::LoadSQLJornalFieldList()
{
    m_liste->LoadSQLFieldList();
    szSQLFieldList = m_liste->fieldList();
}

void frmKassenJornal::LoadBuchungen()
{
    try {
        LoadStand();
        KassenListenLeiste::LoadZeitraum(*m_liste, RS_Jornal, QStringLiteral("Kassen-Journal"), szDatumVon, szDatumBis,
                                         jornalCondition(), ado::adOpenDynamic, ado::adLockOptimistic);
        if (m_sevBuchung->rowCount() == 0)
            LoadBuchungDetail();
        platform::ui::DoEvents();
        UpdateToolBar();
    } catch (const platform::Error &e) {
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKassenJornal.LoadBuchungen"));
    }
}

void frmKassenJornal::LoadStand()
{
    m_stand.clear();
    const QString form = QStringLiteral("dd.MM.yyyy");
    const ado::Variant von(QDate::fromString(szDatumVon, form));
    const ado::Variant nach(QDate::fromString(szDatumBis, form).addDays(1));
    // Each receipt cancelled on the period's first day or later, with its head as it stood at
    // the period's end and the moment of its cancellation as it stands; the index on the kind
    // and the day of the cancellation finds them.
    const QString sql =
        QStringLiteral("SELECT tbBuchung.BuchungID, tbBuchung.PersonalName, tbBuchung.IsStorniert, tbBuchung.StornoGrund, "
                       "IIF(b.Datum < ? AND b.StornoDatum < ?, -1, 0) AS Zurueck, b.StornoDatum, b.StornoZeit FROM %1 "
                       "INNER JOIN tbBuchung AS b ON b.BuchungID = tbBuchung.BuchungID WHERE b.BelegTyp='BN' AND "
                       "b.StornoDatum >= ?;")
            .arg(QString::fromStdString(VyxRegeln::BuchungStand::KopfZumZeitraum()));
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(sql, gConnection, ado::adOpenStatic, ado::adLockReadOnly, {von, nach, von, nach, von, nach, von, nach, von});
    for (; !rs.Eof(); rs.MoveNext()) {
        Stand stand;
        stand.zurueck = rs.Fields(QStringLiteral("Zurueck")).Value().toBool();
        if (stand.zurueck) {
            stand.storno = QDateTime(rs.Fields(QStringLiteral("StornoDatum")).Value().toDate(),
                                     rs.Fields(QStringLiteral("StornoZeit")).Value().toTime());
        } else {
            behalten(stand, rs, BelegSpalten);
        }
        m_stand[rs.Fields(QStringLiteral("BuchungID")).Value().toInt()] = stand;
    }
    rs.Close();

    QStringList spalten{QStringLiteral("tbBuchungAlt.BuchungID")};
    for (const char *spalte : ZahlungsSpalten)
        spalten << QStringLiteral("tbBuchungAlt.") + QString::fromLatin1(spalte);
    rs.Open(gestandeneZahlungen(spalten.join(QStringLiteral(", "))) + u';', gConnection, ado::adOpenStatic,
            ado::adLockReadOnly, {von, nach, von, nach, von, nach});
    for (; !rs.Eof(); rs.MoveNext()) {
        Stand stand;
        behalten(stand, rs, ZahlungsSpalten);
        m_stand[rs.Fields(QStringLiteral("BuchungID")).Value().toInt()] = stand;
    }
}

const frmKassenJornal::Stand::Wert *frmKassenJornal::Stand::wert(const QString &column) const
{
    const auto found = gestanden.find(column);
    return found == gestanden.end() ? nullptr : &found->second;
}

const frmKassenJornal::Stand *frmKassenJornal::StandOf(const ado::Variant &buchungID) const
{
    if (buchungID.isNull() || buchungID.isEmpty())
        return nullptr;
    const auto found = m_stand.find(buchungID.toInt());
    return found == m_stand.end() ? nullptr : &found->second;
}

void frmKassenJornal::LoadBuchungDetail()
{
    try {
        if (RS_JornalDetail->State() != ado::adStateClosed)
            RS_JornalDetail->Close();
        m_sevDetail->Clear(true);
        if (m_sevBuchung->rowCount() == 0)
            return;
        const ado::Variant id = RS_Jornal->Fields(QStringLiteral("BuchungID")).Value();
        RS_JornalDetail->setCursorLocation(ado::adUseClient);
        RS_JornalDetail->Open(QStringLiteral("SELECT EAN, Bezeichnung, Zusatz1, Zusatz2, Zusatz3, SerienNummer, Menge, "
                                             "Einheit, SteuerSatz, EinzelPreisBrutto, GesamtPreisBrutto FROM tbBuchungDetail "
                                             "WHERE BuchungID=?;"),
                              gConnection, ado::adOpenStatic, ado::adLockBatchOptimistic, {id});
        m_sevDetail->setRedraw(false);
        m_sevDetail->setDataSource(RS_JornalDetail);
        for (const DetailColumn &c : DetailColumns) {
            platform::ui::GridColumn *column = m_sevDetail->Column(QString::fromLatin1(c.key));
            if (c.caption)
                column->setCaption(QString::fromUtf8(c.caption));
            column->setWidth(c.width);
        }
        m_sevDetail->setRedraw(true);
        m_sevDetail->Refresh();
        m_sevDetail->Column(QStringLiteral("Bezeichnung"))->FillWidth();
        m_sevDetail->MoveFirst();
    } catch (const platform::Error &e) {
        m_sevDetail->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKassenJornal.LoadBuchungDetail"));
    }
}

void frmKassenJornal::UpdateToolBar()
{
    KassenListenLeiste::UpdateOutputTools(m_mainToolBar, m_sevBuchung->rowCount() > 0);
}
