// The goods receipt from a sent purchase order: the supplier, then the order dialog, which hands
// every order line to AddArtikelFromOrder.
#include "frmArtikelWarenEingang.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "stock/purchasing/frmArtikelWarenEingangFromBestellung.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Windows.h>

// Two modal dialogs run in turn: the contact choice, which answers through the shared
// gKontaktAuswahl, and the order dialog, which gets this window by reference to add its lines.
// AddArtikelFromOrder looks up one article through m_rsArtikel and hands the row to addLine.
void frmArtikelWarenEingang::AddFromOrder()
{
    try {
        // Cleared first, so that closing the choice unconfirmed cannot pass with the bOK of an
        // earlier one.
        gKontaktAuswahl.bOK = false;
        gKontaktAuswahl.Nr = 0;
        gKontaktAuswahl.Typ = 2;
        frmKontaktAuswahl(parentWidget() ? parentWidget() : this).exec();
        platform::ui::DoEvents();
        if (!gKontaktAuswahl.bOK)
            return;
        frmArtikelWarenEingangFromBestellung(*this, parentWidget() ? parentWidget() : this).exec();
        // The list is read once, after the take-over's commit.
        requeryList(true);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.AddFromOrder"));
    }
}

bool frmArtikelWarenEingang::AddArtikelFromOrder(const QString &EAN, double Menge, qint64 BestellID)
{
    try {
        // The article lookup uses the same recordset, and an open one cannot be opened again with
        // another query.
        if (m_rsArtikel->State() != ado::adStateClosed)
            m_rsArtikel->Close();
        // rsArtikel moves: "Hinzufügen" waits for the next lookup.
        setEntryEnabled(false);
        m_gesucht.clear();
        m_rsArtikel->setActiveConnection(gConnection);
        m_rsArtikel->Open(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN=?;"), {EAN});
        if (m_rsArtikel->Eof())
            return true;
        // The line takes the EAN as the article row holds it, not the text passed in.
        addLine(*m_rsArtikel, mdlDezuzorurodu50::TextOf(m_rsArtikel->Fields(QStringLiteral("EAN")).Value()), Menge, BestellID);
        return true;
    } catch (const platform::Error &e) {
        // The failure can come while a new row is still being edited; that edit is dropped before
        // the error is shown.
        mdlDezuzorurodu50::Internal::PassOver([this] {
            if (m_rsWarenEingang->EditMode() != ado::adEditNone)
                m_rsWarenEingang->CancelUpdate();
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelWarenEingang.AddArtikelFromOrder"));
        return false;
    }
}
