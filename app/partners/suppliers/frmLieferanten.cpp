// The supplier window's set-up on the shared frame, its print catalogue and the reference check
// of its delete.
#include "frmLieferanten.h"

#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "shell/frmMDIMain.h"
#include "shell/ModuleWindow.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QStringList>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// The 23 names of a queued supplier, after the sixteen company names the catalogue always
// declares: the number as a number, the rest as texts. The free fields and the bank name are
// declared as "Freifeld1".."Freifeld3" and "Bankname".
std::vector<PrintCatalogue::Entry> LieferantenPrintEntries()
{
    // Each pair holds the catalogue name and the table column it reads. They differ only in
    // capitals for four entries: the name Freifeld1 reads the column FreiFeld1, and Bankname reads
    // BankName. A column renamed in the table must be changed on the right-hand side only.
    static const struct
    {
        const char *name;
        const char *column;
    } texts[] = {
        {"KundenNr", "KundenNr"},   {"Firma", "Firma"},         {"Zusatz", "Zusatz"},
        {"AnsprechPartner", "AnsprechPartner"}, {"Strasse", "Strasse"}, {"PLZ", "PLZ"},
        {"Ort", "Ort"},             {"Land", "Land"},           {"Telefon1", "Telefon1"},
        {"Telefon2", "Telefon2"},   {"Telefon3", "Telefon3"},   {"Telefax", "Telefax"},
        {"EMail", "EMail"},         {"Internet", "Internet"},   {"Freifeld1", "FreiFeld1"},
        {"Freifeld2", "FreiFeld2"}, {"Freifeld3", "FreiFeld3"}, {"Bankname", "BankName"},
        {"BLZ", "BLZ"},             {"KontoNr", "KontoNr"},     {"IBAN", "IBAN"},
        {"BIC", "BIC"},
    };
    std::vector<PrintCatalogue::Entry> entries;
    // The number goes in first and alone because it is the one Numeric entry. The loop then adds
    // the 22 texts, which makes the 23 names.
    entries.push_back(PrintCatalogue::Column(QStringLiteral("LieferantNr"), QStringLiteral("LieferantNr"),
                                             PrintCatalogue::Numeric));
    for (const auto &text : texts)
        entries.push_back(PrintCatalogue::Column(QString::fromLatin1(text.name), QString::fromLatin1(text.column),
                                                 PrintCatalogue::Text));
    return entries;
}

// Runs as an argument of the base constructor, before any member of frmLieferanten exists, so it
// builds the whole setup from constants and needs no window.
KontaktFenster::Setup LieferantenSetup()
{
    KontaktFenster::Setup setup;
    setup.formName = QStringLiteral("frmLieferanten");
    setup.caption = QStringLiteral("Lieferantenverwaltung");
    setup.gridName = QStringLiteral("sevLieferanten");
    setup.gridCaption = QStringLiteral("Lieferantenliste");
    setup.table = QStringLiteral("tbLieferanten");
    setup.catalogue = QStringLiteral("tbFieldsLieferanten");
    setup.keyColumn = QStringLiteral("LieferantNr");
    setup.loadProcedure = QStringLiteral("Load");
    setup.loadStopsAtFailure = true;
    setup.listProcedure = QStringLiteral("LoadLieferantenDaten");
    setup.queueName = QStringLiteral("Lieferanten");
    setup.printFolder = QStringLiteral("Lieferanten/");
    // The key that article order data and purchase orders point at never changes in place.
    setup.lockedColumns = {QStringLiteral("LieferantNr")};
    setup.printEntries = LieferantenPrintEntries();
    return setup;
}

} // namespace

frmLieferanten::frmLieferanten(frmMDIMain &main, QWidget *parent)
    : KontaktFenster(main, LieferantenSetup(), parent)
{
    // The connect below reads m_mainToolBar at once, so the tool bar has to be complete before it.
    buildMainToolBar();
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmLieferanten::mainToolBar_Click);
}

frmLieferanten::~frmLieferanten() = default;

frmLieferanten *frmLieferanten::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmLieferanten>(main);
}

void frmLieferanten::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmLieferanten>(main);
}

// Looks the list up through the LieferantenListe interface, so a calling dialog needs neither the
// window class nor a pointer to the main window.
void RefreshLieferantenListe()
{
    if (LieferantenListe *liste = LieferantenListe::Find())
        liste->RefreshLieferanten();
}

// A missing or closed recordset skips only the requery, because Requery needs an open one. The
// grid is redrawn and the tools are updated in either case, the tools last so that they follow the
// refreshed rows.
void frmLieferanten::RefreshLieferanten()
{
    PassOver([this] {
        if (RS_Lieferant && RS_Lieferant->State() == ado::adStateOpen)
            RS_Lieferant->Requery();
    });
    PassOver([this] { m_grid->Refresh(); });
    UpdateToolBar();
}

// Supplies the supplier-specific parts of the shared list behaviour. The lambdas capture this, so
// the line must not be used after the window is gone.
void frmLieferanten::completeLine(ListenFenster::Line &line)
{
    // Both flags are false, neither new nor copy, so opening a row from the list edits the
    // existing record.
    line.openRecord = [this] { OpenLieferant(false, false); };
    line.contextBand = QStringLiteral("popLieferant");
    line.recordTools = {QStringLiteral("FileOpen"),       QStringLiteral("FileSaveAs"),
                        QStringLiteral("FilePrintToContainer"), QStringLiteral("FileBestellung"),
                        QStringLiteral("EditCopy"),       QStringLiteral("EditDeleteLieferant"),
                        QStringLiteral("ExtraEMail"),     QStringLiteral("ExtraInternet")};
    line.deleteQuestion = QStringLiteral("Möchten Sie die ausgewählten Lieferanten wirklich löschen?\r\n\r\n"
                                         "ACHTUNG: Diese Daten gehen unwiederbringlich verloren!");
    line.plural = QStringLiteral("Lieferanten");
    line.deleteGuard = [this] { return keepReferencedSuppliers(); };
    line.exportColumns = ListenFenster::ExportColumns::AllFieldNames;
    line.exportProcedure = QStringLiteral("SaveLieferanten");
}

// Narrows the grid's selection instead of returning a list: whatever is still selected afterwards
// may be deleted. With three suppliers selected and one of them referenced, that one is named and
// unselected, two stay selected and the result is true. Database errors are not caught here and
// reach the caller.
bool frmLieferanten::keepReferencedSuppliers()
{
    platform::ui::DataGrid *grid = m_grid;
    for (const int row : grid->SelectedRows()) {
        const ado::Variant key = grid->CellValue(row, QStringLiteral("LieferantNr"));
        // Both queries take the supplier number as a bound parameter, so the same lambda serves
        // either table. COUNT(*) gives one row even when nothing matches; the 0 covers a result
        // without rows. The value is read before Close because the fields belong to the open
        // recordset.
        const auto count = [&key](const QString &sql) {
            const auto rs = gConnection->Execute(sql, {key});
            const qint64 n = rs && !rs->Eof() ? rs->Fields(0).Value().toLongLong() : 0;
            if (rs)
                rs->Close();
            return n;
        };
        // Rows in tbArtikelLieferanten block the delete whatever their state, while order rows
        // block it only with IsOrdered=0.
        const qint64 artikel = count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLieferanten WHERE LieferantNr=?;"));
        const qint64 bestellungen =
            count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung WHERE LieferantNr=? AND IsOrdered=0;"));
        if (artikel == 0 && bestellungen == 0)
            continue;
        // Only the kinds that occur are named. Counts of 3 and 2 give "3 Artikel-Lieferantendaten
        // und 2 offene Bestellung(en)"; counts of 3 and 0 give the first part without "und".
        QStringList refs;
        if (artikel > 0)
            refs << QStringLiteral("%1 Artikel-Lieferantendaten").arg(artikel);
        if (bestellungen > 0)
            refs << QStringLiteral("%1 offene Bestellung(en)").arg(bestellungen);
        // The three texts go into one arg call, which replaces all markers in a single pass. With
        // chained calls a company name containing "%2" would itself be filled in.
        platform::ui::MsgBox(QStringLiteral("Der Lieferant %1 (Lieferant-Nr. %2) kann nicht gelöscht werden.\r\n\r\n"
                                            "Es verweisen noch %3 auf diesen Lieferanten.")
                                 .arg(grid->CellText(row, QStringLiteral("Firma")), key.toString(),
                                      refs.join(QStringLiteral(" und "))),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Löschen..."));
        grid->setRowSelected(row, false);
    }
    // Also false when no row was selected to begin with.
    return grid->selectedCount() > 0;
}
