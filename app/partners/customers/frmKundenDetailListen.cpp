// The loaders of the six customer views of the detail panel (notes, contacts, delivery
// addresses and register receipts with fixed columns; open invoices and order documents with
// the columns of their catalogues), the texts of a loaded row and the carry-forward rule of
// the current order document.
#include "frmKunden.h"

#include "common/AuftragStatus.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/PrintContainer.h"
#include "partners/rights/Rechte.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

using platform::ui::DataGrid;

// Turns an amount into the text shown in the grid, with two decimals and the euro sign.
QString currencyText(const ado::Variant &value)
{
    const double amount = value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
    return GermanFormat::Format(amount, u"#,##0.00 \u20AC");
}

// Expects the field names of the row's recordset as keys. Each amount is read as a value and only
// its shown text is replaced.
void showAsCurrency(platform::ui::LoadedRow &row, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString column = QString::fromLatin1(key);
        row.SetText(column, currencyText(row.Value(column)));
    }
}

// Without a current customer a view shows its columns and no rows: number 0 is the
// register's walk-in customer, whose receipts belong to nobody.
QString noCustomer(qint32 nr)
{
    // The piece begins with " AND", so it must follow an existing condition. Number 0 gives "WHERE
    // KundenNr=? AND 1=0", which no row meets, while 17 adds nothing. The question mark stays in
    // both cases, so the callers can always bind the number.
    return nr == 0 ? QStringLiteral(" AND 1=0") : QString();
}

// Stops the grid from drawing for the length of a block. The destructor also runs when an
// exception leaves the block, so a failure in the column setup cannot leave the grid frozen.
class Redraw
{
public:
    explicit Redraw(DataGrid *grid) : m_grid(grid) { m_grid->setRedraw(false); }
    // Switches drawing on without regard to the state before, so an inner Redraw on the same grid
    // would end the outer one's effect early.
    ~Redraw() { m_grid->setRedraw(true); }

private:
    // Not owned; the grid has to outlive this object.
    DataGrid *m_grid;
};

} // namespace

// Common path of the four views with fixed columns. The query needs one question mark for the
// customer number and a %1 behind that condition, where noCustomer puts its text. Errors are not
// caught here; they go to the loader that called, which reports them.
void frmKunden::bindFixedView(const std::shared_ptr<ado::Recordset> &rs, const QString &query, const QString &tag,
                              const std::function<void()> &setUp, const QString &fillColumn, bool fillAgain)
{
    // An open ADO recordset cannot be opened again, nor can its cursor location and lock type be
    // changed, so the rows of the previous customer are closed first.
    if (rs->State() != ado::adStateClosed)
        rs->Close();
    const qint32 nr = CurrentKundenNr();
    rs->setCursorLocation(ado::adUseClient);
    rs->setLockType(ado::adLockOptimistic);
    rs->setCursorType(ado::adOpenDynamic);
    rs->setActiveConnection(gConnection);
    // The number is bound as a parameter and not written into the SQL text; %1 takes either
    // nothing or the condition that excludes every row.
    rs->Open(query.arg(noCustomer(nr)), {nr});
    // A different Tag means the grid still has another view's columns. With the same Tag only the
    // customer or the data changed, and the columns can stay.
    if (m_sevDetail->tag() != tag) {
        {
            Redraw redraw(m_sevDetail);
            // While the new source is being bound, sevDetail_RowLoaded must not apply the previous
            // view's texts to rows that have other fields.
            m_sevDetail->setTag(QString());
            m_sevDetail->Clear(true);
            m_sevDetail->setDataSource(rs);
            // Switched off here for every fixed view; changes to a record do not happen in the
            // cells.
            m_sevDetail->setAllowEdit(false);
            m_sevDetail->setAllowDelete(true);
            // Needed when the order documents were shown before, since that view switches the row
            // headers on.
            m_sevDetail->setRowHeadersVisible(false);
            // Runs after the source is bound, because it addresses the columns by their field
            // names.
            setUp();
        }
        // The Tag has to be in place before the Refresh, so that the rows are given the texts of
        // this view.
        m_sevDetail->setTag(tag);
        m_sevDetail->Refresh();
        // Done after the column widths are set and drawing is on again, so that the column can
        // take the space the others leave.
        m_sevDetail->Column(fillColumn)->FillWidth();
    } else {
        // False where the other branch passes true: setUp is not called here, so the columns have
        // to survive.
        m_sevDetail->Clear(false);
        m_sevDetail->setDataSource(rs);
        m_sevDetail->Refresh();
        // Only the register receipts ask for this; the other three views keep the width from their
        // first display.
        if (fillAgain)
            m_sevDetail->Column(fillColumn)->FillWidth();
    }
    // Starts each newly loaded customer at the first row, not at the position left from the one
    // before.
    m_sevDetail->MoveFirst();
}

// Lists the bookings of type BN, newest first. RS_KassenBelege stays open afterwards as the source
// of the grid.
void frmKunden::LoadKassenBelege()
{
    try {
        bindFixedView(RS_KassenBelege,
                      QStringLiteral("SELECT BuchungID, BelegNr, Datum, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, "
                                     "IsStorniert FROM tbBuchung WHERE KundenNr=?%1 AND BelegTyp='BN' ORDER BY Datum DESC;"),
                      QStringLiteral("KassenBelege"),
                      [this] {
                          // Hidden but still selected, so the key of the current receipt can be
                          // read from the recordset.
                          ListenFenster::HideColumns(m_sevDetail, {"BuchungID"});
                          ListenFenster::SetColumn(m_sevDetail, "BelegNr", 900, -1, QStringLiteral("Beleg-Nr"));
                          ListenFenster::SetColumn(m_sevDetail, "Datum", 1200, 2);
                          for (const char *amount : {"Brutto", "Netto", "Ust", "Gegeben"})
                              ListenFenster::SetColumn(m_sevDetail, amount, 990, 1);
                          ListenFenster::SetColumn(m_sevDetail, "RueckGeld", 990, 1, QStringLiteral("Rückgeld"));
                          ListenFenster::SetColumn(m_sevDetail, "IsStorniert", 600, -1, QStringLiteral("Storniert"));
                      },
                      QStringLiteral("ZahlArt"), true);
        // Comes after the binding, because it counts the rows of the grid.
        UpdateKassenBelegeToolbar();
    } catch (const platform::Error &e) {
        // The failure may have come at any step, so drawing is switched on and the tools are
        // matched to the rows that are there before the message appears. The other loaders do the
        // same.
        m_sevDetail->setRedraw(true);
        UpdateKassenBelegeToolbar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.LoadKassenBelege"));
    }
}

// Reads the notes of the current customer; their line breaks are taken out later, row by row, in
// sevDetail_RowLoaded.
void frmKunden::LoadNotizen()
{
    try {
        bindFixedView(RS_KundenNotizen,
                      QStringLiteral("SELECT NotizID, KundenNr, Datum, Zeit, PersonalNr, PersonalName, Notiz FROM tbKundenNotiz "
                                     "WHERE KundenNr=?%1 ORDER BY Datum, Zeit DESC;"),
                      QStringLiteral("Notiz"),
                      [this] {
                          ListenFenster::HideColumns(m_sevDetail, {"NotizID", "KundenNr", "PersonalNr"});
                          ListenFenster::SetColumn(m_sevDetail, "Datum", 1200, 2);
                          ListenFenster::SetColumn(m_sevDetail, "Zeit", 1000, 2);
                          ListenFenster::SetColumn(m_sevDetail, "PersonalName", 2500, 0, QStringLiteral("Mitarbeiter"));
                          // Width 0 is only a start value: bindFixedView then lets this column
                          // fill the remaining width.
                          ListenFenster::SetColumn(m_sevDetail, "Notiz", 0, 0);
                      },
                      QStringLiteral("Notiz"), false);
        UpdateNotizToolBar();
    } catch (const platform::Error &e) {
        m_sevDetail->setRedraw(true);
        UpdateNotizToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.LoadNotizen"));
    }
}

// Sorts by the contact person's name, which is also the column that fills the width.
void frmKunden::LoadAnsprechPartner()
{
    try {
        bindFixedView(RS_KundenAP,
                      QStringLiteral("SELECT ID, KundenNr, AnsprechPartner, Telefon, Telefax, Mobil, EMail, Internet "
                                     "FROM tbKundenAnsprechPartner WHERE KundenNr=?%1 ORDER BY AnsprechPartner ASC;"),
                      QStringLiteral("AP"),
                      [this] {
                          // Both keys remain in RS_KundenAP although the grid does not show them.
                          ListenFenster::HideColumns(m_sevDetail, {"ID", "KundenNr"});
                          for (const char *column : {"Telefon", "Telefax", "Mobil", "EMail"})
                              ListenFenster::SetColumn(m_sevDetail, column, 1500);
                          ListenFenster::SetColumn(m_sevDetail, "Internet", 1800);
                          ListenFenster::SetColumn(m_sevDetail, "AnsprechPartner", 0, -1, QStringLiteral("Ansprechpartner"));
                      },
                      QStringLiteral("AnsprechPartner"), false);
        UpdateAPToolBar();
    } catch (const platform::Error &e) {
        m_sevDetail->setRedraw(true);
        UpdateAPToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.LoadAnsprechPartner"));
    }
}

// Firma gets no width in the setup because it is the fill column.
void frmKunden::LoadLieferAdressen()
{
    try {
        bindFixedView(RS_KundenLA,
                      QStringLiteral("SELECT ID, KundenNr, Anrede, Vorname, Name, Firma, Zusatz, Strasse, PLZ, Ort, Land, EMail "
                                     "FROM tbKundenLieferAdressen WHERE KundenNr=?%1 ORDER BY Firma, Name ASC;"),
                      QStringLiteral("LA"),
                      [this] {
                          // The form of address, the addition and the e-mail address are selected
                          // but kept out of the grid, which leaves room for the address itself.
                          ListenFenster::HideColumns(m_sevDetail, {"ID", "KundenNr", "Anrede", "Zusatz", "EMail"});
                          for (const char *column : {"Vorname", "Name", "Ort", "Land"})
                              ListenFenster::SetColumn(m_sevDetail, column, 1500);
                          ListenFenster::SetColumn(m_sevDetail, "Strasse", 1200);
                          ListenFenster::SetColumn(m_sevDetail, "PLZ", 700);
                      },
                      QStringLiteral("Firma"), false);
        UpdateLAToolBar();
    } catch (const platform::Error &e) {
        m_sevDetail->setRedraw(true);
        UpdateLAToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.LoadLieferAdressen"));
    }
}

// Counterpart of bindFixedView for the two views whose columns come from a catalogue. The
// condition has to begin with " AND", since it is put behind the customer number.
void frmKunden::loadListView(ListenGrid &liste, const std::shared_ptr<ado::Recordset> &rs, const QString &tag,
                             const QString &condition)
{
    if (rs->State() != ado::adStateClosed)
        rs->Close();
    const qint32 nr = CurrentKundenNr();
    // The row texts follow the Tag, which is the view's while its rows load.
    m_sevDetail->setTag(tag);
    // Has to run before Load, which selects the columns read here.
    liste.LoadSQLFieldList();
    // A list still at "*" means no columns were read. Stopping here keeps the view from loading
    // every field of the table; the calling loader catches the error and shows it.
    if (liste.fieldList() == QLatin1String("*"))
        throw platform::Error(3265, QStringLiteral("frmKunden"),
                              QStringLiteral("Die Spalten der Liste %1 konnten nicht gelesen werden.").arg(liste.setup().catalogue));
    m_sevDetail->setAllowEdit(false);
    // Unlike the fixed views, rows of bookings cannot be deleted from the grid.
    m_sevDetail->setAllowDelete(false);
    // For customer 17 the open invoices give " WHERE KundenNr=? AND IsVerbucht=0 AND IsStorniert=0
    // AND BelegTyp='RG' ORDER BY Datum DESC;". For number 0 " AND 1=0" stands directly behind the
    // question mark and the list stays empty.
    liste.Load(rs, QStringLiteral(" WHERE KundenNr=?") + noCustomer(nr) + condition + QStringLiteral(" ORDER BY Datum DESC;"),
               {nr}, ado::adOpenStatic, ado::adLockOptimistic);
}

void frmKunden::LoadOffenePosten()
{
    try {
        // The order documents switch the row headers on, so they are switched off here before the
        // invoices load.
        m_sevDetail->setRowHeadersVisible(false);
        // Open are the unpaid invoices that were not cancelled.
        loadListView(*m_opListe, RS_OP, QStringLiteral("OP"),
                     QStringLiteral(" AND IsVerbucht=0 AND IsStorniert=0 AND BelegTyp='RG'"));
        UpdateOPToolBar();
    } catch (const platform::Error &e) {
        m_sevDetail->setRedraw(true);
        UpdateOPToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.LoadOffenePosten"));
    }
}

// Shows the order documents with two row header columns, then sets the carry-forward tools for the
// first time.
void frmKunden::LoadKundenAuftraege()
{
    try {
        // Set up before the loading, because sevDetail_RowLoaded writes into both headers as the
        // rows arrive.
        m_sevDetail->setRowHeaderCount(2);
        m_sevDetail->setRowHeaderCaption(1, QStringLiteral("Pos"));
        m_sevDetail->setRowHeaderWidth(1, 540);
        m_sevDetail->setRowHeaderCaption(2, QStringLiteral("Status"));
        m_sevDetail->setRowHeaderWidth(2, 690);
        m_sevDetail->setRowHeadersVisible(true);
        // The brackets around the OR are needed: AND binds more tightly, so without them the
        // customer orders of all customers would be listed. Without the simplified right
        // everything but the register receipts appears.
        loadListView(*m_auftragListe, RS_KundenAuftrag, QStringLiteral("Auftrag"),
                     gRechte[Rechte::AuftragSimply] ? QStringLiteral(" AND (BelegTyp='AG' OR BelegTyp='BS')")
                                                   : QStringLiteral(" AND BelegTyp<>'BN'"));
        UpdateAuftragToolBar();
        // Called directly so that the carry-forward tools fit the current row after loading; an
        // empty list switches all four off.
        sevDetail_RowChange(m_sevDetail->row());
    } catch (const platform::Error &e) {
        m_sevDetail->setRedraw(true);
        UpdateAuftragToolBar();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.LoadKundenAuftraege"));
    }
}

// Changes how a row is shown, depending on the Tag. Contact persons, delivery addresses and an
// empty Tag match no branch, so their rows stay as loaded.
void frmKunden::sevDetail_RowLoaded(int row, platform::ui::LoadedRow &rowObject)
{
    const QString tag = m_sevDetail->tag();
    try {
        if (tag == QLatin1String("Notiz")) {
            // Works on a copy of the text, so the note keeps its line breaks in the recordset
            // while the grid shows it without them.
            QString text = mdlDezuzorurodu50::TextOf(rowObject.Value(QStringLiteral("Notiz")));
            rowObject.SetText(QStringLiteral("Notiz"), text.remove(QStringLiteral("\r\n")));
        } else if (tag == QLatin1String("Auftrag")) {
            rowObject.SetRowHeaderText(1, QString::number(row));
            // AuftragStatus receives a function that looks up fields of this very row. It refers
            // to rowObject and is valid only during this call.
            rowObject.SetRowHeaderText(
                2, mdlDezuzorurodu50::AuftragStatus([&rowObject](const QString &column) { return rowObject.Value(column); }));
            showAsCurrency(rowObject, {"Netto", "Ust", "Brutto"});
        } else if (tag == QLatin1String("OP")) {
            showAsCurrency(rowObject, {"Netto", "Ust", "Brutto"});
        } else if (tag == QLatin1String("KassenBelege")) {
            showAsCurrency(rowObject, {"Brutto", "Netto", "Ust", "Gegeben", "RueckGeld"});
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKunden.sevDetail_RowLoaded"));
    }
}

// Decides into which documents the current order document can be carried forward. The row number
// is not used; the document type comes from the current record of RS_KundenAuftrag.
void frmKunden::sevDetail_RowChange(int)
{
    // In the other views the four tools are not shown and RS_KundenAuftrag may hold an earlier
    // customer's rows.
    if (m_sevDetail->tag() != QLatin1String("Auftrag"))
        return;
    PassOver([this] {
        QString typ;
        // With a closed or empty recordset the type stays empty, and so every rule below comes out
        // false.
        if (RS_KundenAuftrag->State() == ado::adStateOpen && !RS_KundenAuftrag->Eof() && !RS_KundenAuftrag->Bof())
            typ = mdlDezuzorurodu50::TextOf(RS_KundenAuftrag->Fields(QStringLiteral("BelegTyp")).Value());
        // The rules build on each other: AG can become BS, LS or RG, BS can become LS or RG, and
        // LS only RG. For "BS" this gives bs false, ls true and, through ls, rg true.
        bool bs = typ == QLatin1String("AG");
        bool ls = bs || typ == QLatin1String("BS");
        bool rg = ls || typ == QLatin1String("LS");
        // Stands apart from the chain: a credit note follows only from an invoice.
        bool gs = typ == QLatin1String("RG");
        // Under the simplified orders only an offer goes on, and only into a customer order.
        if (gRechte[Rechte::AuftragSimply]) {
            // Only bs is left as computed, and it is true for AG alone.
            ls = false;
            rg = false;
            gs = false;
        }
        m_mainToolBarDetail->Tools(QStringLiteral("AuftragToBS"))->setEnabled(bs);
        m_mainToolBarDetail->Tools(QStringLiteral("AuftragToLS"))->setEnabled(ls);
        m_mainToolBarDetail->Tools(QStringLiteral("AuftragToRG"))->setEnabled(rg);
        m_mainToolBarDetail->Tools(QStringLiteral("AuftragToGS"))->setEnabled(gs);
    });
}

void frmKunden::LoadPrintContainer()
{
    // PrintContainer loads its own rows, so neither the customer number nor bindFixedView plays a
    // part here.
    m_printContainer->Load();
}
