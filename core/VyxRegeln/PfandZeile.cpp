#include "PfandZeile.h"

#include "Betraege.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

namespace VyxRegeln {

namespace {

double number(const ado::Recordset &row, const char *column)
{
    const ado::Variant value = row.Fields(QString::fromLatin1(column)).Value();
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

QString text(const ado::Recordset &row, const char *column)
{
    const ado::Variant value = row.Fields(QString::fromLatin1(column)).Value();
    return value.isNull() ? QString() : value.toString();
}

} // namespace

std::optional<PfandZeile> FindPfandZeile(ado::Connection &connection, const QString &ean, double menge,
                                         double basisMenge)
{
    const auto row = connection.Execute(
        QStringLiteral("SELECT IsPfand, PfandVKPreis, PfandBezeichnung, PfandKonto, PfandSteuerSatz FROM tbArtikel "
                       "WHERE EAN = ?;"),
        {ean});
    if (!row || row->Eof())
        return std::nullopt;
    const double pfandVKPreis = number(*row, "PfandVKPreis");
    if (number(*row, "IsPfand") == 0 || !(pfandVKPreis > 0))
        return std::nullopt;

    PfandZeile zeile;
    zeile.Bezeichnung = text(*row, "PfandBezeichnung");
    zeile.Konto = text(*row, "PfandKonto");
    zeile.SteuerSatz = number(*row, "PfandSteuerSatz");
    const double faktor = zeile.SteuerSatz / 100 + 1;
    const double einheiten = Divide(menge, basisMenge);
    zeile.EinzelPreisBrutto = RoundValue(pfandVKPreis * faktor, 2);
    zeile.GesamtPreisBrutto = LineTotal(zeile.EinzelPreisBrutto * einheiten);
    zeile.GesamtPreis = LineTotal(Divide(zeile.GesamtPreisBrutto, faktor));
    zeile.EinzelPreis = Divide(zeile.GesamtPreis, einheiten);
    return zeile;
}

} // namespace VyxRegeln
