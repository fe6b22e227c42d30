// Counting in the stock-taking window: the product-group tree, the article grid with its
// display formats, finding an article by its code, taking it over from the article master,
// booking a counted quantity and the keys of the entry row.
#include "frmInventur.h"
#include "frmInventurAssistent.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/ShellRoutines.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <TreeView.h>

#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLoggingCategory>
#include <QTime>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

Q_LOGGING_CATEGORY(lcZaehlen, "vyx.stock.inventur.count")

namespace ui = platform::ui;

const QString CrLf = QStringLiteral("\r\n");
const QString Systemmeldung = QStringLiteral("Systemmeldung...");
const QString Root = QStringLiteral("ROOT");

// The columns taken over from the article master, unchanged.
const char *const MasterColumns[] = {"EAN",      "WarenGruppe", "Bezeichnung", "LangText", "Zusatz1",
                                     "Zusatz2",  "Zusatz3",     "Menge",       "Einheit",  "VEMenge",
                                     "VEEinheit", "SteuerSatz", "EKPreis",     "VKPreis1", "VKPreis2",
                                     "VKPreis3"};

QString currencyText(const ado::Variant &value, double factor = 1)
{
    return value.isNull() ? QString() : GermanFormat::Format(value.toDouble() * factor, u"Currency");
}

} // namespace

// ---- Product groups -----------------------------------------------------------------------

void frmInventur::LoadWarenGruppen()
{
    // Clear() drops the former nodes, so callers have to fetch their node again by its text, as
    // FindArtikel does with groupNode. The selection changes too, and the grid is loaded for the
    // new one at the end.
    try {
        m_tvwGruppe->Clear();
        ui::TreeNode *root = m_tvwGruppe->Add(QString(), 0, Root, QStringLiteral("Alle Warengruppen"),
                                              QStringLiteral("CloseFolder"), QStringLiteral("OpenFolder"));
        root->EnsureVisible();
        m_tvwGruppe->setSelectedItem(root);
        root->setExpanded(true);
        root->setBold(true);
        const auto groups = gInventurConnection->Execute(
            QStringLiteral("SELECT WarenGruppe FROM tbArtikel WHERE InventurID=? GROUP BY WarenGruppe "
                           "ORDER BY WarenGruppe ASC;"),
            {qint64(gInventur.InventurID)});
        // A group node is known by its text; its key only has to be unique.
        int number = 0;
        for (; groups && !groups->Eof(); groups->MoveNext()) {
            m_tvwGruppe->Add(Root, ui::TreeView::Child, QStringLiteral("WG%1").arg(++number),
                             mdlDezuzorurodu50::TextOf(groups->Fields(0).Value()), QStringLiteral("CloseFolder"),
                             QStringLiteral("OpenFolder"));
        }
        // The root was added first, so index 1 is the first product group. Without groups the root
        // stays selected and the grid is loaded for the whole stock-taking.
        const QList<ui::TreeNode *> nodes = m_tvwGruppe->nodes();
        if (nodes.size() > 1)
            m_tvwGruppe->setSelectedItem(nodes.at(1));
        if (gColor)
            PassOver([&] { mdlDezuzorurodu50::SetTreeViewBackColor(m_tvwGruppe, gColor->PanelBackColor(), true); });
        ui::DoEvents();
        tvwGruppe_NodeClick(m_tvwGruppe->selectedItem());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.LoadWarenGruppen"));
    }
}

// The node passed in is ignored: LoadArtikelDaten reads the selection from the tree, so a direct
// caller has to set the selected item first.
void frmInventur::tvwGruppe_NodeClick(ui::TreeNode *)
{
    try {
        LoadArtikelDaten();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.tvwGruppe_NodeClick"));
    }
}

// Finds a group by its text, since the WG keys are numbered anew on each rebuild. nullptr means
// that the tree has no such group. Use the result before the next LoadWarenGruppen, which clears
// the nodes.
ui::TreeNode *frmInventur::groupNode(const QString &text) const
{
    for (ui::TreeNode *node : m_tvwGruppe->nodes()) {
        if (node->key() != Root && node->text() == text)
            return node;
    }
    return nullptr;
}

void frmInventur::selectGroup(ui::TreeNode *node)
{
    m_tvwGruppe->setSelectedItem(node);
    tvwGruppe_NodeClick(node);
}

// ---- Article grid -------------------------------------------------------------------------

void frmInventur::LoadArtikelDaten()
{
    try {
        const ui::Hourglass hourglass;
        ui::TreeNode *node = m_tvwGruppe->selectedItem();
        if (!m_rsInventurArtikel)
            m_rsInventurArtikel = std::make_shared<ado::Recordset>();
        const qint64 id = gInventur.InventurID;
        m_sevArtikel->setCaption(node ? node->text() : QString());
        // The root or no selection shows the whole stock-taking. A group without text needs its
        // own filter, because in SQL a comparison with = is not true for NULL and would miss those
        // articles. The lock type allows editing because cmdBuchen_Click writes the count through
        // this recordset.
        if (!node || node->key() == Root)
            m_artikelListe->Load(m_rsInventurArtikel, QStringLiteral(" WHERE InventurID=?"), {id}, ado::adOpenDynamic,
                                 ado::adLockOptimistic);
        else if (node->text().isEmpty())
            m_artikelListe->Load(m_rsInventurArtikel,
                                 QStringLiteral(" WHERE InventurID=? AND (WarenGruppe IS NULL OR WarenGruppe=?)"),
                                 {id, QString()}, ado::adOpenDynamic, ado::adLockOptimistic);
        else
            m_artikelListe->Load(m_rsInventurArtikel, QStringLiteral(" WHERE InventurID=? AND WarenGruppe=?"),
                                 {id, node->text()}, ado::adOpenDynamic, ado::adLockOptimistic);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.LoadArtikelDaten"));
    }
}

// Selling prices are shown with tax: a VKPreis1 of 10 with a SteuerSatz of 19 gives the factor
// 1.19 and shows 11.90. EKPreis is shown without the factor, and a missing rate gives the factor
// 1.
void frmInventur::sevArtikel_RowLoaded(int, ui::LoadedRow &rowObject)
{
    // Empty prices and rates show empty.
    ado::Variant satz;
    PassOver([&] { satz = rowObject.Value(QStringLiteral("SteuerSatz")); });
    PassOver([&] {
        rowObject.SetText(QStringLiteral("SteuerSatz"),
                          satz.isNull() ? QString() : GermanFormat::Format(satz.toDouble(), u"0.0") + QStringLiteral(" %"));
    });
    PassOver([&] { rowObject.SetText(QStringLiteral("EKPreis"), currencyText(rowObject.Value(QStringLiteral("EKPreis")))); });
    const double factor = 1 + (satz.isNull() ? 0 : satz.toDouble()) / 100;
    for (const char *column : {"VKPreis1", "VKPreis2", "VKPreis3"}) {
        const QString key = QLatin1String(column);
        PassOver([&] { rowObject.SetText(key, currencyText(rowObject.Value(key), factor)); });
    }
}

// Takes the grid's current article into the entry row. Clearing the entry first is what makes this
// work: FindArtikel falls back to the current row when the code field is empty.
void frmInventur::sevArtikel_DblClick()
{
    if (!m_sevEAN->isVisible() || !m_sevEAN->isEnabled())
        return;
    clearEntry();
    FindArtikel();
}

void frmInventur::Form_Activate()
{
    PassOver([&] {
        if (m_rsInventurArtikel && m_rsInventurArtikel->State() == ado::adStateOpen) {
            m_rsInventurArtikel->Requery();
            m_sevArtikel->Refresh();
        }
    });
}

// ---- Finding and counting -----------------------------------------------------------------

void frmInventur::clearEntry()
{
    m_sevEAN->setText(QString());
    m_sevBezeichnung->setText(QString());
    m_lblEinheit->setText(QString());
    m_sevAnzahl->setValue(0.0);
}

// Searches the code in the stock-taking first, then in the article master, and finally lets the
// user create the article. After either kind of addition the search starts again, so the texts
// shown come from the stored row. The article's group and row are then selected.
void frmInventur::FindArtikel()
{
    try {
        m_sevBezeichnung->setText(QString());
        m_lblEinheit->setText(QString());
        m_sevAnzahl->setValue(0.0);
        ui::DoEvents();
        // Codes are looked up trimmed: a blank typed or scanned with them finds nothing.
        QString code = m_sevEAN->text().trimmed();
        // An empty field means the article of the grid's current row; the user is asked for a code
        // only if the grid is empty. Rows count from 1, so a current row of 0 is raised to the
        // first row.
        if (code.isEmpty()) {
            if (m_sevArtikel->rowCount() == 0) {
                ui::MsgBox(QStringLiteral("Sie müssen eine EAN / Artikelnummer eingeben."), ui::vbInformation,
                           Systemmeldung);
                m_sevEAN->setFocus();
                return;
            }
            code = mdlDezuzorurodu50::TextOf(m_sevArtikel->CellValue(std::max(1, m_sevArtikel->row()), QStringLiteral("EAN")));
        }
        // The trimmed code goes back into the field because cmdBuchen_Click compares the field's
        // text with the row's EAN as it stands; a trailing blank would make it refuse the count.
        m_sevEAN->setText(code);
        const qint64 id = gInventur.InventurID;
        QString gruppe;
        QString bezeichnung;
        QString einheit;
        for (;;) {
            const auto found = gInventurConnection->Execute(
                QStringLiteral("SELECT EAN, WarenGruppe, Bezeichnung, Einheit FROM tbArtikel WHERE EAN=? AND InventurID=? "
                               "ORDER BY ID;"),
                {code, id});
            if (found && !found->Eof()) {
                gruppe = mdlDezuzorurodu50::TextOf(found->Fields(1).Value());
                bezeichnung = mdlDezuzorurodu50::TextOf(found->Fields(2).Value());
                einheit = mdlDezuzorurodu50::TextOf(found->Fields(3).Value());
                break;
            }
            // Taken over with a count of 0 and not marked as counted. The article may bring a
            // group the tree lacks, so the tree is rebuilt before the next pass.
            if (AddArtikelFromStamm(code, 0, false)) {
                LoadWarenGruppen();
                continue;
            }
            if (ui::MsgBox(QStringLiteral("Dieser Artikel konnte nicht gefunden werden.") + CrLf + CrLf
                               + QStringLiteral("Möchten Sie den Artikel jetzt neu anlegen?"),
                           ui::vbQuestion | ui::vbYesNo, Systemmeldung)
                != ui::vbYes) {
                m_sevEAN->setText(QString());
                return;
            }
            ui::TreeNode *node = m_tvwGruppe->selectedItem();
            // gInventurArtikel carries the data to the dialog and back. It is reset first so that
            // nothing of an earlier article remains in it.
            gInventurArtikel = {};
            gInventurArtikel.bNew = true;
            gInventurArtikel.EAN = code;
            gInventurArtikel.Anzahl = 0;
            gInventurArtikel.Datum = QDate::currentDate();
            gInventurArtikel.Zeit = QTime::currentTime();
            gInventurArtikel.WarenGruppe = node && node->key() != Root ? node->text() : QString();
            if (!ShowInventurArtikel() || !gInventurArtikel.bOK) {
                m_sevEAN->setText(QString());
                return;
            }
            if (!groupNode(gInventurArtikel.WarenGruppe))
                LoadWarenGruppen();
            ui::DoEvents();
        }
        ui::TreeNode *selected = m_tvwGruppe->selectedItem();
        // If the article's group is already selected, refreshing the grid is enough. Otherwise,
        // also when the root is selected, the view switches to that group, which loads the grid
        // again.
        if (selected && selected->key() != Root && selected->text() == gruppe) {
            m_sevArtikel->Refresh();
        } else {
            ui::TreeNode *node = groupNode(gruppe);
            if (!node) {
                // A group changed since the tree was built: the tree is built again.
                LoadWarenGruppen();
                node = groupNode(gruppe);
            }
            if (node)
                selectGroup(node);
        }
        // cmdBuchen_Click accepts a count only when the recordset's current record has the typed
        // code, so the grid is moved to the article here. If the row is not found, the position is
        // left alone.
        const int row = m_sevArtikel->FindRow(QStringLiteral("EAN"), code);
        if (row > 0)
            m_sevArtikel->setRow(row);
        // The article typed, whichever row the list stands on.
        m_sevBezeichnung->setText(bezeichnung);
        m_lblEinheit->setText(einheit);
        m_sevAnzahl->setFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.FindArtikel"));
    }
}

// Copies one article from gConnection into the current stock-taking. False stands for an unknown
// code as well as a failed insert; the latter is only logged, and FindArtikel goes on to offer
// creating the article.
bool frmInventur::AddArtikelFromStamm(const QString &EAN, double dblIstBestand, bool bGezaehlt)
{
    try {
        QStringList columns;
        for (const char *column : MasterColumns)
            columns << QLatin1String(column);
        const auto master = gConnection->Execute(
            QStringLiteral("SELECT %1, IstBestand FROM tbArtikel WHERE EAN=?;").arg(columns.join(QStringLiteral(", "))),
            {EAN});
        if (!master || master->Eof())
            return false;
        ado::ParameterList values{qint64(gInventur.InventurID)};
        // The inclusive bound picks up one field beyond the 16 MasterColumns: the master's
        // IstBestand at index 16, which becomes SollBestand in the stock-taking.
        for (int i = 0; i <= int(std::size(MasterColumns)); ++i)
            values.push_back(master->Fields(i).Value());
        // The values follow the order of the INSERT: InventurID, 16 master columns, SollBestand,
        // IstBestand and IsGezaehlt make 20 values for 20 placeholders.
        values.push_back(dblIstBestand);
        values.push_back(bGezaehlt);
        // One statement: a row that cannot be saved is not there at all.
        gInventurConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (InventurID, %1, SollBestand, IstBestand, "
                                                    "IsGezaehlt, IsAbgeglichen, Geaendert) VALUES (?%2, ?, ?, ?, 0, 0);")
                                         .arg(columns.join(QStringLiteral(", ")),
                                              QStringLiteral(", ?").repeated(int(std::size(MasterColumns)))),
                                     values);
        return true;
    } catch (const platform::Error &e) {
        qCWarning(lcZaehlen) << "article not taken over:" << e.what();
        return false;
    }
}

// Adds the quantity to the stored count, so one article can be counted in several parts; 0 sets
// the count to zero and a negative quantity corrects it. All questions and checks come before the
// first write, so refusing one leaves the data unchanged.
void frmInventur::cmdBuchen_Click()
{
    try {
        if (m_sevEAN->text().trimmed().isEmpty()) {
            m_sevEAN->setFocus();
            return;
        }
        // An empty quantity counts as 0 and so leads to the question about setting the stock to 0.
        const double anzahl = m_sevAnzahl->value().isNull() ? 0 : m_sevAnzahl->value().toDouble();
        ado::Recordset *row = m_rsInventurArtikel.get();
        const bool onRow = row && row->State() == ado::adStateOpen && !row->Eof() && !row->Bof();
        const auto refuse = [this] {
            m_sevAnzahl->setValue(0.0);
            m_sevAnzahl->setFocus();
        };
        // Every count, 0 as well, goes to the article typed: the grid's current row is another
        // one while the code typed was not confirmed with Enter. Checked before any question
        // about the count, which would otherwise be answered for nothing.
        if (!onRow || mdlDezuzorurodu50::TextOf(row->Fields(QStringLiteral("EAN")).Value()) != m_sevEAN->text()) {
            ui::MsgBox(QStringLiteral("Ungültige Eingabe.") + CrLf + CrLf
                           + QStringLiteral("Bestätigen Sie die Eingabe der EAN / Artikelnummer mit ENTER."),
                       ui::vbInformation, Systemmeldung);
            clearEntry();
            m_sevEAN->setFocus();
            return;
        }
        if (anzahl == 0) {
            if (ui::MsgBox(QStringLiteral("Möchten Sie den Bestand für diesen Artikel wirklich auf 0 setzen?"),
                           ui::vbQuestion | ui::vbYesNo, Systemmeldung)
                != ui::vbYes) {
                m_sevAnzahl->setFocus();
                return;
            }
        } else if (anzahl < 0) {
            if (ui::MsgBox(QStringLiteral("Möchten Sie die Anzahl für diesen Artikel wirklich reduzieren?"),
                           ui::vbQuestion | ui::vbYesNo, Systemmeldung)
                != ui::vbYes) {
                refuse();
                return;
            }
        } else if (anzahl > 9999) {
            // Quantities above 0 and up to 9999 are booked without a question. Here No is the
            // default button, so a stray Enter does not confirm the large number.
            if (ui::MsgBox(QStringLiteral("ACHTUNG: Diese Menge erscheint zu groß!") + CrLf + CrLf
                               + QStringLiteral("Möchten Sie den Lagerbestand wirklich um ") + m_sevAnzahl->text()
                               + QLatin1Char(' ') + m_lblEinheit->text() + QStringLiteral(" erhöhen?"),
                           ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, Systemmeldung)
                != ui::vbYes) {
                refuse();
                return;
            }
        }
        // The count as stored now, and what was carried into it since it was last counted: a
        // further part counted sees those movements on the shelf, so they come out again.
        double istBestand = 0;
        double bewegung = 0;
        {
            // Read from the table again rather than taken from the grid's record, which may be
            // older than the last movement. NULL in either column counts as 0.
            const auto stored = gInventurConnection->Execute(
                QStringLiteral("SELECT IstBestand, Bewegung FROM tbArtikel WHERE InventurID=? AND EAN=? ORDER BY ID;"),
                {qint64(gInventur.InventurID), m_sevEAN->text()});
            if (stored && !stored->Eof()) {
                const ado::Variant ist = stored->Fields(0).Value();
                const ado::Variant bewegt = stored->Fields(1).Value();
                istBestand = ist.isNull() ? 0 : ist.toDouble();
                bewegung = bewegt.isNull() ? 0 : bewegt.toDouble();
            }
        }
        // A count of 0 is a count: what was carried into the row since its last count is on no
        // shelf, and a further part counted starts from 0.
        if (anzahl == 0)
            istBestand = 0;
        else if (anzahl > 0)
            istBestand -= bewegung;
        // With IstBestand 12, Bewegung 2 and a count of 5 the new stock is 12 - 2 + 5 = 15. A
        // correction of -3 leaves the movements in and gives 12 - 3 = 9. With a stock of 3, a
        // quantity of -5 would give -2 and is refused.
        if (istBestand + anzahl < 0) {
            ui::MsgBox(QStringLiteral("Sie können kein negativen Bestand für diesen Artikel eingeben.") + CrLf + CrLf
                           + QStringLiteral("Bitte geben Sie eine gültige Anzahl für diesen Artikel ein."),
                       ui::vbInformation, Systemmeldung);
            refuse();
            return;
        }
        try {
            // The row update and the reset of Bewegung belong together: with just the first one
            // saved, the next part counted would subtract the same movements a second time.
            ado::TransactionGuard transaction(*gInventurConnection);
            const QDateTime now = QDateTime::currentDateTime();
            row->Fields(QStringLiteral("IsGezaehlt")).setValue(true);
            row->Fields(QStringLiteral("IstBestand")).setValue(istBestand + anzahl);
            row->Fields(QStringLiteral("Datum")).setValue(now.date());
            // The time is stored as a date value on day zero of the OLE date scale, the usual form
            // of a pure time in such a column.
            row->Fields(QStringLiteral("Zeit")).setValue(QDateTime(QDate(1899, 12, 30), now.time()));
            row->Update();
            // A correction leaves Bewegung as it is. Continuing from a stock of 9 with Bewegung 2,
            // a further part of 5 gives 9 - 2 + 5 = 12, so the movements come out exactly once.
            if (anzahl >= 0)
                gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bewegung=0 WHERE InventurID=? AND EAN=?;"),
                                             {qint64(gInventur.InventurID), m_sevEAN->text()});
            transaction.commit();
        } catch (const platform::Error &) {
            // The guard is already destroyed without commit() when this handler runs. The
            // recordset may still hold the edited fields, so they are discarded before the outer
            // handler shows the error.
            PassOver([&] { row->CancelUpdate(); });
            throw;
        }
        m_sevArtikel->Refresh();
        clearEntry();
        m_sevEAN->setFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.cmdBuchen_Click"));
    }
}

// ---- Keys ---------------------------------------------------------------------------------

void frmInventur::sevEAN_KeyPress(int &keyAscii)
{
    // Enter confirms the code. The key is set to 0 so that it is not processed any further.
    if (keyAscii == 13) {
        keyAscii = 0;
        FindArtikel();
    }
}

void frmInventur::sevEAN_KeyDown(int &keyCode, int &shift)
{
    m_sevArtikel->HandleKeyDown(keyCode, shift);
}

// Enter in the quantity field books the count, so an article is done with code, Enter, quantity,
// Enter.
void frmInventur::sevAnzahl_KeyPress(int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        cmdBuchen_Click();
    }
}

// The toolbar gets the key first, and one it handles goes no further. Escape (27) empties the
// entry row without booking and returns to the code field.
void frmInventur::Form_KeyDown(int &keyCode, int &shift)
{
    if (m_mainToolBar->OnKeyDown(keyCode, shift)) {
        keyCode = 0;
        shift = 0;
        return;
    }
    if (keyCode == 27) {
        clearEntry();
        m_sevEAN->setFocus();
        keyCode = 0;
    }
}
