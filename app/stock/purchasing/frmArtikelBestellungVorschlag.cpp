// The order proposal: every stock-kept article of the supplier below its target stock gets a
// line over the shortfall, or its line is raised to it.
#include "frmArtikelBestellung.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LieferantenBestellung.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"

#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Windows.h>

#include <QHash>

#include <cmath>
#include <vector>

void frmArtikelBestellung::BestellVorschlag()
{
    using mdlDezuzorurodu50::TextOf;
    try {
        if (!hasHead())
            return;
        const platform::ui::Hourglass hourglass;
        // One candidate per article: the supplier's row with the lowest ID gives a new line, and
        // the article's line under any of the supplier's order numbers is the one raised.
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT tbArtikel.EAN, tbArtikelLieferanten.BestellNr, tbArtikel.Bezeichnung, "
                           "tbArtikel.Zusatz1, tbArtikel.Zusatz2, tbArtikel.Zusatz3, tbArtikel.LangText, "
                           "tbArtikel.VEEinheit, tbArtikelLieferanten.EKPreis, (tbArtikel.SollBestand - "
                           "tbArtikel.IstBestand) AS Anzahl FROM tbArtikel "
                           "INNER JOIN tbArtikelLieferanten ON tbArtikel.EAN=tbArtikelLieferanten.EAN WHERE "
                           "tbArtikelLieferanten.LieferantNr=? AND (tbArtikel.IsLager<>0) AND ((tbArtikel.SollBestand - "
                           "tbArtikel.IstBestand) > 0) ORDER BY tbArtikel.EAN, "
                           "tbArtikelLieferanten.ID;"),
            {gKontaktAuswahl.Nr});
        std::vector<LieferantenBestellung::Auftrag> auftraege;
        QHash<QString, std::size_t> artikel;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            auto field = [&rs](const char *column) { return rs->Fields(QString::fromLatin1(column)).Value(); };
            const QString ean = TextOf(field("EAN"));
            const QString bestellNr = TextOf(field("BestellNr"));
            if (const auto it = artikel.constFind(ean); it != artikel.constEnd()) {
                auftraege[*it].BestellNummern << bestellNr;
                continue;
            }
            LieferantenBestellung::Auftrag auftrag;
            auftrag.position = {ean,
                                bestellNr,
                                field("Bezeichnung"),
                                field("LangText"),
                                field("Zusatz1"),
                                field("Zusatz2"),
                                field("Zusatz3"),
                                field("VEEinheit"),
                                field("EKPreis")};
            // Halves go up, as the program rounds quantities to whole units.
            auftrag.menge = std::floor(field("Anzahl").toDouble() + 0.5);
            auftrag.suche = LieferantenBestellung::Suche::LieferantenNummer;
            auftrag.aenderung = LieferantenBestellung::Aenderung::Anheben;
            auftrag.BestellNummern << bestellNr;
            artikel.insert(ean, auftraege.size());
            auftraege.push_back(std::move(auftrag));
        }
        if (auftraege.empty()) {
            platform::ui::MsgBox(QStringLiteral("Es liegen keine nötigen Bestellungen für diesen Lieferanten vor."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            requeryLines(0);
            return;
        }
        // A shortfall below one half adds nothing.
        std::erase_if(auftraege, [](const LieferantenBestellung::Auftrag &a) { return a.menge <= 0; });
        if (!LieferantenBestellung::Schreiben(bestellID(), gKontaktAuswahl.Nr, auftraege)) {
            bestellungAbgeschlossen();
            return;
        }
        requeryLines(0);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.BestellVorschlag"));
    }
}
