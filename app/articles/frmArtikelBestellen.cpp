// Ordering from the supplier pane: the current article onto the open purchase order of the
// supplier of the pane's current row, the order's head made when the supplier has none.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LieferantenBestellung.h"

#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

// Asks for the quantity, finds the supplier's open order, asks again if the article is already on
// it, and then writes the line. Each refusal returns before Schreiben is reached.
void frmArtikel::OrderArtikel()
{
    try {
        LieferantenBestellung::MengeAbfrage(m_rsArtikel->Fields(QStringLiteral("VEMenge")).Value());
        const bool ok = ShowInputBox();
        platform::ui::DoEvents();
        if (!ok)
            return;
        // An empty answer counts as a quantity of 0.
        const double menge = gInputBox.Value.isNull() || gInputBox.Value.isEmpty() ? 0.0 : gInputBox.Value.toDouble();

        // Supplier number, EAN and order number come from the row of the supplier pane, while the
        // texts further down come from the article. Together with the order's ID these three are
        // what FindeZeile looks a line up by.
        const qint32 lieferantNr = qint32(m_rsArtikelLieferant->Fields(QStringLiteral("LieferantNr")).Value().toLongLong());
        const QString ean = mdlDezuzorurodu50::TextOf(m_rsArtikelLieferant->Fields(QStringLiteral("EAN")).Value());
        const QString bestellNr = mdlDezuzorurodu50::TextOf(m_rsArtikelLieferant->Fields(QStringLiteral("BestellNr")).Value());
        const qint64 bestellID = LieferantenBestellung::OffeneBestellung(lieferantNr, QString());

        // The question comes before the write, which looks for the line again.
        if (const auto zeile = LieferantenBestellung::FindeZeile(bestellID, lieferantNr, ean, bestellNr)) {
            // Both quantities are shown in the unit of the existing line. With 10 on the order and
            // 5 entered, the question is whether to raise it by 5; any answer but Yes leaves the
            // line as it is.
            if (platform::ui::MsgBox(QStringLiteral("Von diesem Artikel wurden bereits ") + GermanFormat::CStr(zeile->Menge)
                                         + QStringLiteral(" ") + zeile->Einheit
                                         + QStringLiteral(" zur Bestellung vorbereitet. Möchten Sie die Bestellmenge um ")
                                         + GermanFormat::CStr(menge) + QStringLiteral(" ") + zeile->Einheit
                                         + QStringLiteral(" erhöhen?"),
                                     platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Bestellung"))
                != platform::ui::vbYes)
                return;
        }
        auto artikel = [this](const char *column) { return m_rsArtikel->Fields(QString::fromLatin1(column)).Value(); };
        LieferantenBestellung::Auftrag auftrag;
        // Filled by position, so the sequence must match the members of the target type. The Null
        // holds the fourth place, between Bezeichnung and Zusatz1; leaving it out would shift
        // every later value by one.
        auftrag.position = {ean,
                            bestellNr,
                            artikel("Bezeichnung"),
                            ado::Variant::null(),
                            artikel("Zusatz1"),
                            artikel("Zusatz2"),
                            artikel("Zusatz3"),
                            artikel("VEEinheit"),
                            m_rsArtikelLieferant->Fields(QStringLiteral("EKPreis")).Value()};
        auftrag.menge = menge;
        // On false the user gets the notice of ZeigeAbgeschlossen in place of the closing hint
        // about where to find the order.
        if (!LieferantenBestellung::Schreiben(bestellID, lieferantNr, {auftrag})) {
            LieferantenBestellung::ZeigeAbgeschlossen();
            return;
        }
        platform::ui::MsgBox(QStringLiteral("Klicken Sie auf Bestellungen und wählen Sie den gewünschten Lieferant, um diesen "
                                            "Auftrag einzusehen oder abzuschließen."),
                             platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.OrderArtikel"));
    }
}
