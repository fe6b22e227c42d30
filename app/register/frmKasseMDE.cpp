// Register order from a mobile device: the mobile data capture add-in reads the device and adds
// its captured items to the open sale; the register then shows the grown sale.
#include "frmKasse.h"

#include <CKasseBestellung.h>
#include "common/AddInFarben.h"

#include "common/Globals.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <ComRegistry.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

constexpr int SettleMs = 1000;

void processPending()
{
    QCoreApplication::processEvents();
}

} // namespace

void frmKasse::LoadMDEBestellung()
{
    try {
        {
            const auto mde = platform::com::CreateObject<VyxMDEDaten::CKasseBestellung>(
                QStringLiteral("VyxMDEDaten.CKasseBestellung"));
            if (!mde)
                throw platform::Error(429, QStringLiteral("frmKasse"), QStringLiteral("VyxMDEDaten.CKasseBestellung"));
            mdlDezuzorurodu50::SetAddInFarben(mde->Color());
            mde->setADOConnection(gConnection);
            mde->setRS_KasseBestellung(RS_Bestellung);
            mde->setConfigFileName(gFirmenPath + QStringLiteral("config.ini"));
            mde->setKundenNr(gKasseKunde.KundenNr);
            mde->setRabatt(gKasseKunde.Rabatt);
            mde->setPreisGruppe(gKasseKunde.PreisGruppe);
            mde->ShowDialog();
        }
        // The add-in writes through its own connection to Order.mdb: give it a moment to settle
        // before the sale is read again.
        processPending();
        QEventLoop pause;
        QTimer::singleShot(SettleMs, &pause, &QEventLoop::quit);
        pause.exec();
        processPending();
        if (RS_Bestellung && RS_Bestellung->State() == ado::adStateOpen)
            RS_Bestellung->Requery();
        processPending();
        LoadBestellungen();
    } catch (const platform::Error &) {
        platform::ui::MsgBox(QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.\n\n"
                                            "Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
    }
}
