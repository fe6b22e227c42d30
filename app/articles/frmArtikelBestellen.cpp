// Ordering from the supplier pane: the current article onto the open purchase order of the
// supplier of the pane's current row, the order's head made when the supplier has none.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"

#include <CSystem.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QDate>

void frmArtikel::OrderArtikel()
{
    try {
        gInputBox.bOK = false;
        gInputBox.Caption = QStringLiteral("Eingabe");
        gInputBox.Title = QStringLiteral("Bestellmenge eingeben...");
        gInputBox.Description = QStringLiteral("Bitte geben Sie die gewünschte Bestellmenge für diesen Artikel ein.");
        gInputBox.FieldCaption = QStringLiteral("Menge");
        gInputBox.InputType = 1;
        gInputBox.Value = m_rsArtikel->Fields(QStringLiteral("VEMenge")).Value();
        const bool ok = ShowInputBox();
        platform::ui::DoEvents();
        if (!ok)
            return;
        const double menge = gInputBox.Value.isNull() || gInputBox.Value.isEmpty() ? 0.0 : gInputBox.Value.toDouble();

        const ado::Variant lieferantNr = m_rsArtikelLieferant->Fields(QStringLiteral("LieferantNr")).Value();
        const ado::Variant ean = m_rsArtikelLieferant->Fields(QStringLiteral("EAN")).Value();
        const ado::Variant bestellNr = m_rsArtikelLieferant->Fields(QStringLiteral("BestellNr")).Value();
        const ado::Variant ekPreis = m_rsArtikelLieferant->Fields(QStringLiteral("EKPreis")).Value();
        const QString maschine = gSystem->ComputerName();
        const QString headSql = QStringLiteral("SELECT BestellID FROM tbArtikelBestellung WHERE LieferantNr=? AND IsOrdered=0;");

        auto head = gConnection->Execute(headSql, {lieferantNr});
        if (!head || head->Eof()) {
            gConnection->Execute(
                QStringLiteral("INSERT INTO tbArtikelBestellung (Maschine, PersonalNr, PersonalName, Datum, LieferantNr, "
                               "Beschreibung, IsOrdered) VALUES (?, ?, ?, ?, ?, ?, 0);"),
                {maschine, gUser ? mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("PersonalNr"))) : ado::Variant(0),
                 QString(), ado::Variant::null(), lieferantNr,
                 QStringLiteral("Bestellung vom ") + GermanFormat::formatDate(QDate::currentDate())});
            head = gConnection->Execute(headSql, {lieferantNr});
        }
        const ado::Variant bestellID = head->Fields(0).Value();

        const auto line = gConnection->Execute(
            QStringLiteral("SELECT ID, Menge, Einheit FROM tbArtikelBestellungDetail WHERE BestellID=? AND LieferantNr=? "
                           "AND BestellNr=? AND EAN=?;"),
            {bestellID, lieferantNr, bestellNr, ean});
        if (!line || line->Eof()) {
            auto artikel = [this](const char *column) { return m_rsArtikel->Fields(QString::fromLatin1(column)).Value(); };
            gConnection->Execute(
                QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, Maschine, EAN, BestellNr, "
                               "Bezeichnung, Zusatz1, Zusatz2, Zusatz3, Menge, Einheit, EKPreis) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
                {bestellID, lieferantNr, maschine, ean, bestellNr, artikel("Bezeichnung"), artikel("Zusatz1"),
                 artikel("Zusatz2"), artikel("Zusatz3"), menge, artikel("VEEinheit"), ekPreis});
        } else {
            const double alt = line->Fields(1).Value().isNull() ? 0.0 : line->Fields(1).Value().toDouble();
            const QString einheit = mdlDezuzorurodu50::TextOf(line->Fields(2).Value());
            if (platform::ui::MsgBox(QStringLiteral("Von diesem Artikel wurden bereits ") + GermanFormat::CStr(alt)
                                         + QStringLiteral(" ") + einheit
                                         + QStringLiteral(" zur Bestellung vorbereitet. Möchten Sie die Bestellmenge um ")
                                         + GermanFormat::CStr(menge) + QStringLiteral(" ") + einheit
                                         + QStringLiteral(" erhöhen?"),
                                     platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Bestellung"))
                != platform::ui::vbYes)
                return;
            gConnection->Execute(QStringLiteral("UPDATE tbArtikelBestellungDetail SET Menge=? WHERE ID=?;"),
                                 {alt + menge, line->Fields(0).Value()});
        }
        platform::ui::MsgBox(QStringLiteral("Klicken Sie auf Bestellungen und wählen Sie den gewünschten Lieferant, um diesen "
                                            "Auftrag einzusehen oder abzuschließen."),
                             platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.OrderArtikel"));
    }
}
