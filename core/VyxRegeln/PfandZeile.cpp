/*
 * Turns an article's deposit values into a priced sale line, and that line into column values.
 * FindPfandZeile reads the article's row and passes it to AddPfand, which fills a PfandZeile and
 * has Berechnen form the totals; IstPfandZeileVon takes the same path just to compare
 * designations. Spalten copies the members as they stand, so the amounts must be formed before it
 * is called.
 */
#include "PfandZeile.h"

#include "Betraege.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>
#include <QTime>

namespace VyxRegeln {

namespace {

// Null and empty read as 0, so an article with no deposit data ends as one without a deposit.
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

std::vector<std::pair<QString, ado::Variant>> PfandZeile::Spalten(qint32 kundenNr) const
{
    std::vector<std::pair<QString, ado::Variant>> spalten;
    const auto set = [&spalten](const char *column, const ado::Variant &value) {
        spalten.emplace_back(QString::fromLatin1(column), value);
    };
    set("Datum", QDate::currentDate());
    set("Zeit", QTime::currentTime());
    set("KundenNr", kundenNr);
    set("EAN", QString::fromLatin1(EAN));
    set("WarenGruppe", QString::fromLatin1(WarenGruppe));
    set("Bezeichnung", Bezeichnung);
    for (const char *column : {"LangText", "Zusatz1", "Zusatz2", "Zusatz3", "FileName"})
        set(column, QString());
    set("Konto", Konto);
    set("BasisMenge", BasisMenge);
    set("Menge", Menge);
    set("Einheit", Einheit);
    set("SteuerSatz", SteuerSatz);
    set("EKPreis", 0.0);
    set("EinzelPreisBrutto", EinzelPreisBrutto);
    set("GesamtPreisBrutto", GesamtPreisBrutto);
    set("GesamtPreis", GesamtPreis);
    set("EinzelPreis", EinzelPreis);
    for (const char *flag : {"IsPreisAktion", "IsRabatt", "IsNegativBuchung", "IsSNAngabe"})
        set(flag, false);
    set("OriginalPreis", EinzelPreis);
    set("AktionID", 0);
    return spalten;
}

// The order matters, as each amount is formed from the one before. With a gross unit price of
// 0.30, 19 % VAT, Menge 6 and BasisMenge 1, the gross total is 1.80, the net total 1.80 / 1.19 =
// 1.51 and the net unit price 1.51 / 6, about 0.2517.
void PfandZeile::Berechnen()
{
    const double faktor = SteuerSatz / 100 + 1;
    const double einheiten = Divide(Menge, BasisMenge);
    GesamtPreisBrutto = LineTotal(EinzelPreisBrutto * einheiten);
    GesamtPreis = LineTotal(Divide(GesamtPreisBrutto, faktor));
    EinzelPreis = Divide(GesamtPreis, einheiten);
}

std::optional<PfandZeile> AddPfand(const PfandArtikel &artikel, double menge, double basisMenge,
                                   const QString &einheit, bool steuerFrei)
{
    // Written as a negated comparison, the test turns away a NaN price too.
    if (!artikel.IsPfand || !(artikel.PfandVKPreis > 0))
        return std::nullopt;

    PfandZeile zeile;
    zeile.Bezeichnung = artikel.PfandBezeichnung;
    zeile.Konto = artikel.PfandKonto;
    zeile.SteuerSatz = artikel.PfandSteuerSatz;
    zeile.Menge = menge;
    zeile.BasisMenge = basisMenge;
    zeile.Einheit = einheit;
    // A net price of 0.25 at 19 % gives 0.2975, so 0.30.
    zeile.EinzelPreisBrutto = RoundValue(artikel.PfandVKPreis * (zeile.SteuerSatz / 100 + 1), 2);
    zeile.Berechnen();
    // This must follow Berechnen: the net amounts come from the rounded gross price. Six deposits
    // of 0.25 at 19 % thus cost 1.51 here, whereas setting the rate to 0 beforehand would give
    // 1.50.
    if (steuerFrei) {
        zeile.SteuerSatz = 0;
        zeile.EinzelPreisBrutto = zeile.EinzelPreis;
        zeile.GesamtPreisBrutto = zeile.GesamtPreis;
    }
    return zeile;
}

std::optional<PfandZeile> FindPfandZeile(ado::Connection &connection, const QString &ean, double menge,
                                         double basisMenge, const QString &einheit, bool steuerFrei)
{
    const auto row = connection.Execute(
        QStringLiteral("SELECT IsPfand, PfandVKPreis, PfandBezeichnung, PfandKonto, PfandSteuerSatz FROM tbArtikel "
                       "WHERE EAN = ?;"),
        {ean});
    if (!row || row->Eof())
        return std::nullopt;
    PfandArtikel artikel;
    // Any value other than 0 counts as set, so a True stored as -1 does as well as 1.
    artikel.IsPfand = number(*row, "IsPfand") != 0;
    artikel.PfandVKPreis = number(*row, "PfandVKPreis");
    artikel.PfandBezeichnung = text(*row, "PfandBezeichnung");
    artikel.PfandKonto = text(*row, "PfandKonto");
    artikel.PfandSteuerSatz = number(*row, "PfandSteuerSatz");
    return AddPfand(artikel, menge, basisMenge, einheit, steuerFrei);
}

bool IstPfandZeileVon(ado::Connection &connection, const QString &artikelEan, const QString &bezeichnung)
{
    // Only the designation is compared; quantity and base quantity are 1 merely so that the
    // pricing can divide.
    const std::optional<PfandZeile> pfand = FindPfandZeile(connection, artikelEan, 1, 1);
    return pfand && pfand->Bezeichnung == bezeichnung;
}

} // namespace VyxRegeln
