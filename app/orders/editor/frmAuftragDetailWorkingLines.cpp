// The order editor's working lines: the document's stored lines copied into the station's
// Order.mdb, and the stock movements of those lines that the save takes back.
#include "frmAuftragDetail.h"

#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

bool frmAuftragDetail::CopyBuchungDetail()
{
    m_storedSerials.clear();
    m_gebucht.clear();
    try {
        // Leftovers of a crash or a failed copy never join this document: the table is emptied
        // and filled in one transaction.
        ado::TransactionGuard transaction(*gOrderConnection);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        rsAuftragDetail = std::make_shared<ado::Recordset>();
        rsAuftragDetail->Open(QStringLiteral("SELECT ") + szSQLFieldList
                                  + QStringLiteral(" FROM tbBuchungDetail ORDER BY Pos ASC;"),
                              gOrderConnection, ado::adOpenDynamic, ado::adLockOptimistic);

        ado::Recordset stored;
        stored.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=? ORDER BY Pos ASC, ID ASC;"),
                    gConnection, ado::adOpenStatic, ado::adLockReadOnly, {ado::Variant(nBuchungID)});
        const int kind = gAuftragDetail.nBelegTyp;
        const bool sammeln = !gAuftragDetail.bPositionenNeu && (kind == 1 || kind == 3 || kind == 5);
        qint32 pos = 0;
        for (; !stored.Eof(); stored.MoveNext()) {
            rsAuftragDetail->AddNew();
            for (const char *column : mdlDezuzorurodu50::ZeilenSpalten) {
                const QString name = QString::fromLatin1(column);
                rsAuftragDetail->Fields(name).setValue(stored.Fields(name).Value());
            }
            // Positions run 1 to n in the stored order.
            rsAuftragDetail->Fields(QStringLiteral("Pos")).setValue(ado::Variant(++pos));
            rsAuftragDetail->Fields(QStringLiteral("IsNew")).setValue(ado::Variant(false));
            rsAuftragDetail->Update();
            // A line saved again unchanged keeps its row and the day it was booked on: a document
            // saved in a later month stays in the period the exports gave it.
            const qint64 id = stored.Fields(QStringLiteral("ID")).Value().toLongLong();
            m_gebucht.insert(rsAuftragDetail->Fields(QStringLiteral("ID")).Value().toLongLong(),
                             {id, stored.Fields(QStringLiteral("Datum")).Value(), stored.Fields(QStringLiteral("Zeit")).Value()});

            const QString ean = stored.Fields(QStringLiteral("EAN")).Value().isNull()
                                    ? QString()
                                    : stored.Fields(QStringLiteral("EAN")).Value().toString();
            const ado::Variant sn = stored.Fields(QStringLiteral("SerienNummer")).Value();
            if (!sn.isNull() && !sn.toString().isEmpty())
                m_storedSerials.append({ean, sn.toString()});
            const ado::Variant lager = stored.Fields(QStringLiteral("IsLager")).Value();
            if (sammeln && !lager.isNull() && lager.toBool()) {
                BuchungDetail &entry = colBuchung.Add(QString::number(id));
                entry.setEAN(ean);
                const ado::Variant menge = stored.Fields(QStringLiteral("Menge")).Value();
                entry.setMenge(menge.isNull() ? 0.0 : menge.toDouble());
            }
        }
        transaction.commit();
        rsAuftragDetail->Requery();
        return true;
    } catch (const platform::Error &) {
        if (rsAuftragDetail && rsAuftragDetail->State() != ado::adStateClosed
            && rsAuftragDetail->EditMode() != ado::adEditNone)
            rsAuftragDetail->CancelUpdate();
        while (colBuchung.Count() > 0)
            colBuchung.Remove(1);
        m_gebucht.clear();
        return false;
    }
}
