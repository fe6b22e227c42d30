#include "AuftragZahlung.h"

#include "AuftragStatus.h"
#include "BelegInhalt.h"
#include "ErrorReport.h"
#include "FieldRoutines.h"
#include "Globals.h"
#include "frmInputBox.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <BuchungStand.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDate>

#include <optional>

namespace mdlDezuzorurodu50 {

namespace {

Currency betragAus(const AuftragSpalte &value)
{
    const ado::Variant brutto = value(QStringLiteral("Brutto"));
    return brutto.isNull() || brutto.isEmpty() ? Currency() : brutto.toCurrency();
}

// The amount the list's row shows; none where the list has no such column.
std::optional<Currency> listenBetrag(const std::shared_ptr<ado::Recordset> &rsAuftrag)
{
    try {
        return betragAus([&rsAuftrag](const QString &column) { return GetFieldValue(rsAuftrag->Fields(column)); });
    } catch (const platform::Error &) {
        return std::nullopt;
    }
}

} // namespace

bool SetAuftragInBuchung(const std::shared_ptr<ado::Recordset> &rsAuftrag, QWidget *owner)
{
    try {
        // The document the user chose, as the list showed it; everything below goes by its key.
        const BelegStand gewaehlt =
            BelegStandAus([&rsAuftrag](const QString &column) { return GetFieldValue(rsAuftrag->Fields(column)); });
        const auto verweigert = [](const QString &text) {
            platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return true;
        };
        if (const QString text = BelegGeaendert(gewaehlt, LeseBelegStand(gewaehlt.buchungID)); !text.isEmpty())
            return verweigert(text);
        // The document as stored when its payment is asked: booked only while it stands so. The
        // list showed its amount; one saved elsewhere since the list was read is refused here.
        BelegInhalt gezeigt;
        Currency betrag;
        {
            ado::Recordset kopf;
            kopf.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                      ado::adLockReadOnly, {ado::Variant(gewaehlt.buchungID)});
            if (kopf.Eof())
                return verweigert(BelegGeaendert(gewaehlt, LeseBelegStand(gewaehlt.buchungID)));
            gezeigt = BelegInhaltAus(kopf);
            betrag = betragAus([&kopf](const QString &column) { return kopf.Fields(column).Value(); });
        }
        if (const std::optional<Currency> gelistet = listenBetrag(rsAuftrag); gelistet && *gelistet != betrag) {
            // What the list read beyond the amount is not known here: it stands against the
            // document as stored by that amount alone.
            return verweigert(ZahlungNichtMehrWieGezeigt(gewaehlt, BelegInhalt{}, *gelistet));
        }
        gInputBox.bOK = false;
        gInputBox.InputType = 2;
        gInputBox.Value = ado::Variant(QDate::currentDate());
        gInputBox.Caption = QStringLiteral("Verbuchen");
        gInputBox.Title = QStringLiteral("Zahlungeingang verbuchen...");
        gInputBox.Description = QStringLiteral("Geben Sie das Datum ein, an dem die Zahlung für %1 erfasst wurde.")
                                    .arg(BelegName(gewaehlt));
        gInputBox.FieldCaption = QStringLiteral("Datum");
        frmInputBox(owner ? owner : frmMDIMain::instance()).exec();
        if (!gInputBox.bOK)
            return false;
        // The data layer writes the day as a date on either database.
        const QDate day = gInputBox.Value.toDate();
        QString text;
        {
            ado::TransactionGuard transaction(*gConnection);
            text = BelegGeaendert(gewaehlt, LeseBelegStand(gewaehlt.buchungID));
            if (text.isEmpty())
                text = ZahlungNichtMehrWieGezeigt(gewaehlt, gezeigt, betrag);
            if (text.isEmpty()) {
                // The invoice's earlier periods keep it as it stood before.
                VyxRegeln::BuchungStand::KopfErsetzen(*gConnection, gewaehlt.buchungID, QDateTime::currentDateTime());
                gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlungEingang=?, IsVerbucht=? WHERE BuchungID=?;"),
                                     {ado::Variant(day), ado::Variant(true), ado::Variant(gewaehlt.buchungID)});
                transaction.commit();
            }
        }
        if (!text.isEmpty())
            verweigert(text);
        return true;
    } catch (const platform::Error &e) {
        ShowError(e, QStringLiteral("mdlDezuzorurodu50.SetAuftragInBuchung"));
        return false;
    }
}

} // namespace mdlDezuzorurodu50
