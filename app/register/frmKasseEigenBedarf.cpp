// Own consumption: the open sale leaves the stock with a booking text for the stock protocol
// instead of being paid; no receipt, payment or tax comes of it.
#include "frmKasse.h"

#include "RueckgabeMenge.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/InventurSpiegel.h"
#include "common/LagerBewegung.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <DataGrid.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

namespace {

struct Zeile
{
    QString ean;
    double menge = 0;
};

} // namespace

bool frmKasse::AskEigenBedarfText(QString &text)
{
    if (!AskInputBox(QStringLiteral("Eigenbedarf"), QStringLiteral("Als Eigenbedarf buchen..."),
                     QStringLiteral("Geben Sie ein Buchungstext für das GoBD Lagerprotokoll ein."),
                     QStringLiteral("Buchungstext"), 0, QString()))
        return false;
    text = gInputBox.Value.toString();
    return true;
}

void frmKasse::GetEigenBedarf()
{
    try {
        showSaleTab();
        if (BestellungCount() == 0) {
            ArtikelNotFound(QStringLiteral("Keine Buchungen vorhanden."));
            FocusInput();
            return;
        }
        // A return booked as own consumption would put the goods back into stock and leave the
        // receipt's line to be returned once more.
        if (RueckgabeMenge::ImVerkauf()) {
            ArtikelNotFound(QStringLiteral("Eigenbedarf mit Warenrückgaben nicht möglich."));
            FocusInput();
            return;
        }
        if (!CheckRecht(Rechte::EigenBedarf, QStringLiteral("Als Eigenbedarf buchen..."), &m_main)) {
            FocusInput();
            return;
        }
        QString buchungsText;
        if (!AskEigenBedarfText(buchungsText))
            return;

        // The stock-kept lines as the sale holds them, first to last.
        std::vector<Zeile> zeilen;
        {
            ado::Recordset lines;
            lines.Open(QStringLiteral("SELECT EAN, Menge, IsLager FROM tbBestellung ORDER BY BestellID;"), gOrderConnection,
                       ado::adOpenStatic, ado::adLockReadOnly);
            for (; !lines.Eof(); lines.MoveNext()) {
                const ado::Variant lager = lines.Fields(QStringLiteral("IsLager")).Value();
                if (lager.isNull() || !lager.toBool())
                    continue;
                const ado::Variant menge = lines.Fields(QStringLiteral("Menge")).Value();
                zeilen.push_back({lines.Fields(QStringLiteral("EAN")).Value().toString(), menge.isNull() ? 0.0 : menge.toDouble()});
            }
        }

        // Every movement with its protocol row in one transaction: an error leaves the stock
        // as it was and the sale in place, so a second attempt books nothing twice.
        {
            mdlDezuzorurodu50::InventurSpiegel spiegel;
            ado::TransactionGuard transaction(*gConnection);
            for (const Zeile &zeile : zeilen) {
                if (zeile.menge < 0)
                    mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Kasse"), zeile.ean, -zeile.menge, true, false,
                                                          buchungsText);
                else if (zeile.menge > 0)
                    mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Kasse"), zeile.ean, zeile.menge, false, false,
                                                          buchungsText);
            }
            transaction.commit();
            spiegel.Commit();
        }

        if (RS_ArtikelListe && RS_ArtikelListe->State() == ado::adStateOpen) {
            RS_ArtikelListe->Requery();
            m_sevArtikelListeArtikel->Refresh();
        }

        // The sale lives in Order.mdb: it is emptied once the stock has been booked.
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        LoadBestellungen();
        FocusInput();
        if (gLogoutAfterBuchung)
            m_main.Logout_User();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.GetEigenBedarf"));
    }
}
