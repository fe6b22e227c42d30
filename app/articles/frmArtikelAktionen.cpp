// Changes of several articles at once (stock keeping, discounts, stock to zero) over the rows
// selected in the article grid, and the purchase price of the current article as the average
// of its suppliers' prices.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"
#include "common/Protokolle.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Currency.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <TransactionGuard.h>

namespace {

const QString Modul = QStringLiteral("Artikelverwaltung");

// Thrown where a protocol row could not be written. Both throws stand inside the block of a
// TransactionGuard and ahead of its commit(), which is what lets the message say that the change
// was taken back.
platform::Error protocolError(const QString &which)
{
    return platform::Error(3146, QStringLiteral("frmArtikel"),
                           QStringLiteral("Das %1 konnte nicht geschrieben werden; die Änderung wurde zurückgenommen.").arg(which));
}

// Null and Empty count as 0. Rounding to Currency first means two prices are compared at that
// precision, not by the last digits of a double.
Currency amountOf(const ado::Variant &value)
{
    return Currency::fromDouble(value.isNull() || value.isEmpty() ? 0.0 : value.toDouble(),
                                RoundingMode::HalfAwayFromZero);
}

} // namespace

void frmArtikel::SetArtikelLagerStatus(int nStatus)
{
    setFlagOfSelection(QStringLiteral("IsLager"), nStatus, QStringLiteral("frmArtikel.SetArtikelLagerStatus"));
}

void frmArtikel::SetArtikelRabattStatus(int nStatus)
{
    setFlagOfSelection(QStringLiteral("IsRabatt"), nStatus, QStringLiteral("frmArtikel.SetArtikelRabattStatus"));
}

// The column name goes into the SQL text, since a parameter can stand for a value but not for a
// name; callers therefore pass fixed column names. Status and EAN are bound as parameters.
void frmArtikel::setFlagOfSelection(const QString &column, int nStatus, const QString &procedure)
{
    try {
        const QStringList eans = selectedEANs();
        if (eans.isEmpty())
            return;
        {
            const platform::ui::Hourglass hourglass;
            // The loop reports i from 0, so the maximum is one less than the count: 5 articles
            // give 0 to 4 and end on a full bar. A single article uses 1, which avoids a maximum
            // of 0.
            ShowProgress(eans.size() == 1 ? 1 : int(eans.size()) - 1);
            // The destructor takes the progress display away on every way out of the block, so it
            // is gone before the grid is reloaded or the catch below shows its message.
            struct Hide
            {
                frmArtikel *window;
                ~Hide() { window->HideProgress(); }
            } hide{this};
            for (int i = 0; i < eans.size(); ++i) {
                // -1 is stored for "on"; every other nStatus, 1 included, is stored as 0.
                gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET %1=? WHERE EAN=?;").arg(column),
                                     {nStatus == -1 ? -1 : 0, eans.at(i)});
                if (platform::ui::ProgressBar *bar = m_main.mainProgressBar())
                    bar->setValue(i);
            }
        }
        LoadArtikelDaten();
        platform::ui::DoEvents();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, procedure);
    }
}

// Asks for a booking text, then sets the stock of the selected articles to 0 and writes one stock
// protocol row for each article found. All of it is one transaction, so a protocol row that fails
// takes back the articles done before it as well.
void frmArtikel::SetArtikelIstBestandNull()
{
    try {
        if (m_sevArtikel->selectedCount() == 0)
            return;
        // The answer comes back in the shared gInputBox, so what an earlier use left in it is
        // overwritten before the dialog opens.
        gInputBox.bOK = false;
        gInputBox.InputType = 0;
        gInputBox.Value = QString();
        gInputBox.Caption = QStringLiteral("Bestandsänderung");
        gInputBox.Title = QStringLiteral("Bestandsänderung...");
        gInputBox.Description =
            QStringLiteral("Bitte gegen Sie einen Buchungstext für diese Aktion ein. (.z.B. Inventurvorbereitung)");
        gInputBox.FieldCaption = QStringLiteral("Buchungstext");
        if (!ShowInputBox())
            return;
        // The limit of 50 characters covers the prefix too: "Korrektur: " takes 11, which leaves
        // 39 for the user's text.
        const QString aktion = (QStringLiteral("Korrektur: ") + mdlDezuzorurodu50::TextOf(gInputBox.Value)).left(50);
        const QList<int> selected = m_sevArtikel->SelectedRows();
        const int count = int(selected.size());
        {
            const platform::ui::Hourglass hourglass;
            ShowProgress(count == 1 ? 1 : count - 1);
            struct Hide
            {
                frmArtikel *window;
                ~Hide() { window->HideProgress(); }
            } hide{this};
            // The stock and its protocol rows land together; no window events run meanwhile.
            ado::TransactionGuard transaction(*gConnection);
            for (int i = 0; i < count; ++i) {
                const int row = selected.at(i);
                const QString ean = mdlDezuzorurodu50::TextOf(m_sevArtikel->CellValue(row, QStringLiteral("EAN")));
                // The stock as it stands now, read under the lock of the transaction that sets
                // it: a sale booked since the grid was loaded is part of the protocol's figures.
                mdlDezuzorurodu50::LockRows(*gConnection, QStringLiteral("tbArtikel"), QStringLiteral("IstBestand"),
                                            QStringLiteral("EAN=?"), {ean});
                const auto artikel = gConnection->Execute(
                    QStringLiteral("SELECT IstBestand, Einheit FROM tbArtikel WHERE EAN=?;"), {ean});
                // An article deleted since the grid was loaded is passed over, without a protocol
                // row.
                if (!artikel || artikel->Eof())
                    continue;
                const ado::Variant bestand = artikel->Fields(0).Value();
                const double alt = bestand.isNull() || bestand.isEmpty() ? 0.0 : bestand.toDouble();
                const QString einheit = mdlDezuzorurodu50::TextOf(artikel->Fields(1).Value());
                gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=0 WHERE EAN=?;"), {ean});
                // Quantity moved, stock before, stock after: an article with 12 in stock is logged
                // as 12, 12 and 0.
                if (!mdlDezuzorurodu50::AddLagerProtokoll(Modul, aktion, ean, alt, einheit, alt, 0))
                    throw protocolError(QStringLiteral("Lagerprotokoll"));
                if (platform::ui::ProgressBar *bar = m_main.mainProgressBar()) {
                    bar->setValue(i);
                    // Drawn at once, because the loop does not return to the event loop that would
                    // otherwise paint the bar.
                    bar->repaint();
                }
            }
            transaction.commit();
        }
        LoadArtikelDaten();
        platform::ui::DoEvents();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.SetArtikelIstBestandNull"));
    }
}

void frmArtikel::UpdateArtikel_AVG_EKPreis()
{
    try {
        const QString ean = currentArtikelText(QStringLiteral("EAN"));
        // The state is tested first, since a closed recordset cannot be asked for Eof or Bof.
        if (m_rsArtikel->State() != ado::adStateOpen || m_rsArtikel->Eof() || m_rsArtikel->Bof())
            return;
        // AVG passes over Null prices and gives one row holding Null when no price is left, hence
        // the Null test beside Eof. Supplier prices of 2.00 and 3.00 give 2.50.
        const auto avg = gConnection->Execute(
            QStringLiteral("SELECT AVG(EKPreis) AS AVGPreis FROM tbArtikelLieferanten WHERE EAN=?;"), {ean});
        // Without a supplier price left the article keeps its purchase price.
        if (!avg || avg->Eof() || avg->Fields(0).Value().isNull())
            return;
        const Currency neu = amountOf(avg->Fields(0).Value());
        const Currency alt = amountOf(m_rsArtikel->Fields(QStringLiteral("EKPreis")).Value());
        if (neu == alt)
            return;
        {
            ado::TransactionGuard transaction(*gConnection);
            m_rsArtikel->Fields(QStringLiteral("EKPreis")).setValue(neu.toDouble());
            m_rsArtikel->Update();
            // The sales prices do not change here, so each is handed to the protocol as both its
            // old and its new value.
            const Currency vk1 = amountOf(m_rsArtikel->Fields(QStringLiteral("VKPreis1")).Value());
            const Currency vk2 = amountOf(m_rsArtikel->Fields(QStringLiteral("VKPreis2")).Value());
            const Currency vk3 = amountOf(m_rsArtikel->Fields(QStringLiteral("VKPreis3")).Value());
            const ado::Variant satz = m_rsArtikel->Fields(QStringLiteral("SteuerSatz")).Value();
            if (!mdlDezuzorurodu50::AddPreisProtokoll(Modul, ean, alt, neu, vk1, vk1, vk2, vk2, vk3, vk3,
                                                       satz.isNull() ? 0.0 : satz.toDouble()))
                throw protocolError(QStringLiteral("Preisprotokoll"));
            transaction.commit();
        }
        m_sevArtikel->Refresh();
    } catch (const platform::Error &e) {
        // A failure while restoring is swallowed, so that the user still sees the error that
        // caused it. The pending edit is cancelled before the recordset is read again.
        try {
            // The price in memory goes back to what the database holds.
            if (m_rsArtikel->EditMode() != ado::adEditNone)
                m_rsArtikel->CancelUpdate();
            m_rsArtikel->Requery();
            m_sevArtikel->Refresh();
        } catch (const platform::Error &) {
        }
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.UpdateArtikel_AVG_EKPreis"));
    }
}
