#include "RechnungsSaetze.h"

#include "AuftragSummen.h"

#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <cmath>

namespace mdlDezuzorurodu50 {

namespace {

double zahl(const ado::Recordset &rs, int column)
{
    const ado::Variant v = rs.Fields(column).Value();
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

} // namespace

QList<UstSatzBetrag> RechnungsSaetze(ado::Connection &connection, qint32 BuchungID)
{
    const auto head =
        connection.Execute(QStringLiteral("SELECT Brutto, Netto FROM tbBuchung WHERE BuchungID=?;"), {BuchungID});
    if (!head || head->Eof())
        throw platform::Error(3021, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Rechnung %1 ist nicht mehr vorhanden.").arg(BuchungID));
    const auto cent = [](double betrag) {
        return Currency::fromDouble(betrag, RoundingMode::HalfAwayFromZero).roundedTo(2, RoundingMode::HalfAwayFromZero);
    };
    const Currency brutto = cent(zahl(*head, 0));
    const Currency netto = cent(zahl(*head, 1));
    head->Close();

    AuftragSummen ausBrutto(true);
    AuftragSummen ausNetto(false);
    bool zeilen = false;
    const auto lines = connection.Execute(QStringLiteral("SELECT SteuerSatz, GesamtPreis, GesamtPreisBrutto FROM tbBuchungDetail "
                                                         "WHERE BuchungID=? AND (EAN IS NULL OR EAN<>'ZWS');"),
                                          {BuchungID});
    for (; lines && !lines->Eof(); lines->MoveNext()) {
        ausBrutto.Add(zahl(*lines, 0), zahl(*lines, 1), zahl(*lines, 2));
        ausNetto.Add(zahl(*lines, 0), zahl(*lines, 1), zahl(*lines, 2));
        zeilen = true;
    }
    if (!zeilen) {
        UstSatzBetrag ohne;
        ohne.Brutto = brutto;
        ohne.Netto = brutto;
        return {ohne};
    }
    // The rule that gives the whole head first, then one that gives its Brutto.
    for (const bool mitNetto : {true, false}) {
        for (const AuftragSummen *regel : {&ausBrutto, &ausNetto}) {
            if (regel->Brutto() == brutto && (!mitNetto || regel->Netto() == netto))
                return regel->Saetze();
        }
    }

    QList<UstSatzBetrag> saetze = ausBrutto.Saetze();
    qsizetype groesster = 0;
    for (qsizetype i = 1; i < saetze.size(); ++i) {
        if (std::abs(saetze[i].Brutto.raw()) > std::abs(saetze[groesster].Brutto.raw()))
            groesster = i;
    }
    UstSatzBetrag &s = saetze[groesster];
    s.Brutto += brutto - ausBrutto.Brutto();
    s.Netto = UstAufteilung::NettoAusBrutto(s.Brutto, s.Satz);
    s.Ust = s.Brutto - s.Netto;
    return saetze;
}

} // namespace mdlDezuzorurodu50
