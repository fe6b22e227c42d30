// The stock-taking window's commands on many rows at once: the device download, the
// post-processing list of read codes the stock-taking did not hold, marking every uncounted
// article counted and taking the book stock again from the article master.
#include "frmInventur.h"
#include "frmInventurAssistent.h"
#include "frmInventurCheckEKPreis.h"

#include "common/AddInFarben.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CInventur.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <ProfileString.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <TreeView.h>

#include <QElapsedTimer>

#include <vector>

namespace {

namespace ui = platform::ui;

const QString CrLf = QStringLiteral("\r\n");
const QString Systemmeldung = QStringLiteral("Systemmeldung...");

// The rows of the book stock refresh committed together.
constexpr int RefreshBatch = 500;

} // namespace

// Hands the download to the device add-in, which works on the stock-taking's own connection and is
// told the stock-taking by its number. The two reloads stand behind the handler, so they also run
// after the message about a failed start.
void frmInventur::MDEDownload()
{
    try {
        const auto mde = platform::com::CreateObject<VyxMDEDaten::CInventur>(QStringLiteral("VyxMDEDaten.CInventur"));
        if (!mde)
            throw platform::Error(429, QStringLiteral("frmInventur"), QStringLiteral("VyxMDEDaten.CInventur"));
        // Connection, configuration file and stock-taking are all set before the dialog shows,
        // since it works with them.
        mdlDezuzorurodu50::SetAddInFarben(mde->Color());
        mde->setADOConnection(gInventurConnection);
        mde->setConfigFileName(platform::ini::ResolveFileName(gFirmenPath + QStringLiteral("Config.ini")));
        mde->setInventurID(gInventur.InventurID);
        mde->ShowDialog();
    } catch (const std::exception &) {
        ui::MsgBox(QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.") + CrLf + CrLf
                       + QStringLiteral("Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                   ui::vbExclamation, Systemmeldung);
    }
    CheckForArtikelEdit();
    // The rows the device booked show at once.
    LoadArtikelDaten();
}

// Books a reading onto the article row with this EAN in the current stock-taking and reports
// whether there was one. The UPDATE is the test as well, so no separate search is needed. It opens
// no transaction: callers that also delete the reading have to wrap both.
bool frmInventur::AddToRow(const QString &EAN, const ado::Variant &Anzahl, const ado::Variant &Datum,
                           const ado::Variant &Zeit)
{
    // With IstBestand 8, Bewegung -2 and 5 more counted, the row ends at 8 - (-2) + 5 = 15 and
    // Bewegung at 0. A row where both are null ends at 5. A null count adds 0 but still marks the
    // row counted.
    qint64 changed = 0;
    // A further part counted: the movements carried into the count since it was last counted
    // are on the shelf already and come back out.
    gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=IIF(IstBestand IS NULL, 0, IstBestand)"
                                                "-IIF(Bewegung IS NULL, 0, Bewegung)+?, Bewegung=0, "
                                                "Datum=?, Zeit=?, IsGezaehlt=-1 WHERE EAN=? AND InventurID=?;"),
                                 {Anzahl.isNull() ? 0.0 : Anzahl.toDouble(), Datum, Zeit, EAN, qint64(gInventur.InventurID)},
                                 &changed);
    return changed > 0;
}

// Works through all stored readings of the stock-taking. Each goes to its article row if there is
// one, else AddArtikelFromStamm tries to add the article. A reading that neither settles stays in
// tbReadData for post-processing by hand.
void frmInventur::cmdCheckArtikelStamm_Click()
{
    try {
        if (ui::MsgBox(QStringLiteral("Möchten Sie im Artikelstamm nach diesen Artikeln suchen?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Inventur"))
            != ui::vbYes)
            return;
        struct Reading
        {
            // Kept as variants, so a null date, time or count reaches AddToRow as null.
            ado::Variant id, ean, anzahl, datum, zeit;
        };
        // All readings are fetched first and the recordset is released at the end of the block,
        // because the loop below deletes from the same table.
        std::vector<Reading> readings;
        {
            const auto rows = gInventurConnection->Execute(
                QStringLiteral("SELECT ID, EAN, Anzahl, Datum, Zeit FROM tbReadData WHERE InventurID=? ORDER BY ID;"),
                {qint64(gInventur.InventurID)});
            for (; rows && !rows->Eof(); rows->MoveNext())
                readings.push_back({rows->Fields(0).Value(), rows->Fields(1).Value(), rows->Fields(2).Value(),
                                    rows->Fields(3).Value(), rows->Fields(4).Value()});
        }
        if (readings.empty())
            return;
        // Each reading is settled whole: its count lands and its row goes, or neither.
        ado::Connection &connection = *gInventurConnection;
        for (const Reading &r : readings) {
            const QString ean = mdlDezuzorurodu50::TextOf(r.ean);
            connection.BeginTrans();
            try {
                // The article master is asked only when AddToRow changed no row, so a reading is
                // not booked twice.
                const bool settled = AddToRow(ean, r.anzahl, r.datum, r.zeit)
                                     || AddArtikelFromStamm(ean, r.anzahl.isNull() ? 0 : r.anzahl.toDouble(), true);
                if (settled)
                    connection.Execute(QStringLiteral("DELETE FROM tbReadData WHERE ID=?;"), {r.id});
                // Also ends the transaction of an unsettled reading, whose row is kept.
                connection.CommitTrans();
            } catch (...) {
                // Undoes the current reading only and stops the loop. Those before it are
                // committed, those after it are still in tbReadData.
                connection.RollbackTrans();
                throw;
            }
        }
        CheckForArtikelEdit();
        // Added articles can bring product groups the tree does not show yet, so the tree is
        // loaded and not just the article list.
        LoadWarenGruppen();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.cmdCheckArtikelStamm_Click"));
    }
}

// Turns the selected reading into an article row. It joins an existing row if there is one;
// otherwise the article dialog opens, filled with the reading's values.
void frmInventur::cmdAddNew_Click()
{
    try {
        const int row = m_sevArtikelEdit->row();
        // Without a selected data row there is nothing to take over.
        if (row <= 0)
            return;
        const auto value = [this, row](const char *column) { return m_sevArtikelEdit->CellValue(row, QLatin1String(column)); };
        const QString ean = mdlDezuzorurodu50::TextOf(value("EAN"));
        const ado::Variant id = value("ID");
        // A code counted by hand meanwhile has its row: the reading joins it.
        ado::Connection &connection = *gInventurConnection;
        connection.BeginTrans();
        try {
            const bool joined = AddToRow(ean, value("Anzahl"), value("Datum"), value("Zeit"));
            if (joined)
                connection.Execute(QStringLiteral("DELETE FROM tbReadData WHERE ID=?;"), {id});
            // Committed even when nothing was joined, so no transaction stays open while the user
            // fills in the dialog.
            connection.CommitTrans();
            if (joined) {
                CheckForArtikelEdit();
                LoadArtikelDaten();
                return;
            }
        } catch (...) {
            connection.RollbackTrans();
            throw;
        }
        // The structure is global and is emptied first, so nothing from an earlier dialog gets
        // into the new article.
        gInventurArtikel = {};
        gInventurArtikel.bNew = true;
        gInventurArtikel.EAN = ean;
        gInventurArtikel.Anzahl = value("Anzahl").isNull() ? 0 : value("Anzahl").toDouble();
        // A null date or time becomes an invalid QDate or QTime, which differs from any real
        // value.
        gInventurArtikel.Datum = value("Datum").isNull() ? QDate() : value("Datum").toDate();
        // The time column arrives as a date with time, and only its time part is kept.
        gInventurArtikel.Zeit = value("Zeit").isNull() ? QTime() : value("Zeit").toDateTime().time();
        // The dialog's save deletes the reading in the transaction that adds the row.
        gInventurArtikel.ReadDataID = id.toLongLong();
        // Cancelling leaves the reading in the list, as nothing has been deleted at this point.
        if (!ShowInventurArtikel() || !gInventurArtikel.bOK)
            return;
        // If the tree already has the article's group, reloading the articles is enough. A new
        // group needs the whole tree loaded.
        if (groupNode(gInventurArtikel.WarenGruppe))
            LoadArtikelDaten();
        else
            LoadWarenGruppen();
        CheckForArtikelEdit();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.cmdAddNew_Click"));
    }
}

// Discards the selected reading without counting it. Only tbReadData is touched; article rows and
// their counts stay as they are. The question defaults to No because the reading cannot be brought
// back.
void frmInventur::cmdDelete_Click()
{
    try {
        const int row = m_sevArtikelEdit->row();
        if (row <= 0)
            return;
        if (ui::MsgBox(QStringLiteral("Möchten Sie diesen gezählten Artikel wirklich löschen?") + CrLf + CrLf
                           + QStringLiteral("ACHTUNG: Diese Daten gehen unwiederbringlich verloren und könnten Ihr "
                                            "Inventurergebnis verfälschen!"),
                       ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, Systemmeldung)
            != ui::vbYes)
            return;
        gInventurConnection->Execute(QStringLiteral("DELETE FROM tbReadData WHERE ID=?;"),
                                     {m_sevArtikelEdit->CellValue(row, QStringLiteral("ID"))});
        CheckForArtikelEdit();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.cmdDelete_Click"));
    }
}

// Marks the remaining articles counted after a question. Their IstBestand, Datum and Zeit are not
// changed, so each one goes into the finish with the stock its row holds now.
void frmInventur::SetGezaehlt()
{
    try {
        if (ui::MsgBox(QStringLiteral("Möchten Sie alle ungezählten Artikel wirklich auf gezählt setzen?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Inventur"))
            != ui::vbYes)
            return;
        // -1 is the same mark AddToRow sets, and the other queries accept it because they test for
        // <>0. Rows already counted are not written again.
        gInventurConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsGezaehlt=-1 WHERE InventurID=? AND IsGezaehlt=0;"),
                                     {qint64(gInventur.InventurID)});
        ui::DoEvents();
        LoadArtikelDaten();
        ui::DoEvents();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.SetGezaehlt"));
    }
}

// Copies the current stock of the article master into SollBestand, matched by EAN. Two databases
// take part: gConnection is only read, and the transactions run on gInventurConnection alone.
// Counted values are not touched.
void frmInventur::RefreshSollBestandFromArtikel()
{
    // Can be null, so each use below is guarded.
    ui::ProgressBar *bar = m_main.mainProgressBar();
    try {
        // ID and EAN of each row, fetched completely before the updates begin on the same table.
        std::vector<std::pair<qint64, QString>> rows;
        {
            const auto all = gInventurConnection->Execute(QStringLiteral("SELECT ID, EAN FROM tbArtikel WHERE InventurID=? "
                                                                         "ORDER BY ID;"),
                                                          {qint64(gInventur.InventurID)});
            for (; all && !all->Eof(); all->MoveNext())
                rows.emplace_back(all->Fields(0).Value().toLongLong(), mdlDezuzorurodu50::TextOf(all->Fields(1).Value()));
        }
        if (rows.empty())
            return;
        if (bar) {
            bar->setMin(0);
            bar->setMax(int(rows.size()));
            bar->setValue(1);
            bar->show();
        }
        // Batches commit on their own: those done before a failure keep their values.
        ado::Connection &connection = *gInventurConnection;
        QElapsedTimer clock;
        clock.start();
        // With 1200 rows the batches are rows 0 to 499, 500 to 999 and 1000 to 1199; std::min cuts
        // the last one short.
        for (std::size_t first = 0; first < rows.size(); first += RefreshBatch) {
            const std::size_t end = std::min(rows.size(), first + RefreshBatch);
            connection.BeginTrans();
            try {
                for (std::size_t i = first; i < end; ++i) {
                    const auto master =
                        gConnection->Execute(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {rows[i].second});
                    // An article that the master does not have keeps its former SollBestand.
                    if (master && !master->Eof())
                        connection.Execute(QStringLiteral("UPDATE tbArtikel SET SollBestand=? WHERE ID=?;"),
                                           {master->Fields(0).Value(), rows[i].first});
                }
                connection.CommitTrans();
            } catch (...) {
                // Takes back the current batch only, and the error ends the whole loop.
                connection.RollbackTrans();
                throw;
            }
            if (bar) {
                // Moved after the commit, so the bar shows rows that are really stored: 500, 1000
                // and 1200 in the example above.
                bar->setValue(int(end));
                bar->repaint();
            }
        }
        if (bar)
            bar->hide();
        ui::DoEvents();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.RefreshSollBestandFromArtikel"));
    }
}

// Collects the counted articles without a purchase price in m_rsCheck and lets the user fill them
// in through frmInventurCheckEKPreis. A finished stock-taking is refused before anything is
// opened.
void frmInventur::CheckEKPreise()
{
    try {
        if (IsFinished()) {
            ui::MsgBox(QStringLiteral("Diese Inventur wurde bereits fertig gestellt."), ui::vbInformation,
                       QStringLiteral("Aktion nicht möglich..."));
            return;
        }
        // A recordset can still be open here if an earlier call ended in an error, so it is closed
        // before a new one takes its place.
        if (m_rsCheck && m_rsCheck->State() == ado::adStateOpen)
            m_rsCheck->Close();
        m_rsCheck = std::make_shared<ado::Recordset>();
        m_rsCheck->setCursorLocation(ado::adUseClient);
        // A price never set is missing as well as one of 0 or below.
        m_rsCheck->Open(QStringLiteral("SELECT ID, WarenGruppe, EAN, Bezeichnung, Menge, Einheit, EKPreis, IstBestand "
                                       "FROM tbArtikel WHERE InventurID=? AND (EKPreis IS NULL OR EKPreis<=0) "
                                       "AND IsGezaehlt<>0;"),
                        gInventurConnection, ado::adOpenDynamic, ado::adLockOptimistic, {qint64(gInventur.InventurID)});
        // Both ends at once means that the recordset is empty. No dialog is shown then, and the
        // recordset is released straight away.
        if (m_rsCheck->Eof() && m_rsCheck->Bof()) {
            ui::MsgBox(QStringLiteral("Es wurden keine fehlenden EK Preise für die gezählten Artikel gefunden.") + CrLf + CrLf
                           + QStringLiteral("Alle Werte entsprechen den Vorgaben."),
                       ui::vbInformation, Systemmeldung);
            m_rsCheck->Close();
            m_rsCheck.reset();
            return;
        }
        {
            // The dialog shares the recordset. The block destroys it before Close below, so its
            // grid is gone by the time the records are.
            frmInventurCheckEKPreis dialog(m_rsCheck, &m_main);
            dialog.exec();
        }
        ui::DoEvents();
        m_rsCheck->Close();
        m_rsCheck.reset();
        // The prices were entered through a different recordset, so the article list has to query
        // again before the grid can show them.
        if (m_rsInventurArtikel && m_rsInventurArtikel->State() == ado::adStateOpen) {
            m_rsInventurArtikel->Requery();
            m_sevArtikel->Refresh();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventur.CheckEKPreise"));
    }
}
