/*
 * Turns one captured record into a priced sale line and, where the article calls for it, a deposit
 * line behind it. SaveItem looks the article up by EAN, picks the net price, derives the gross
 * price and both totals from it, and only then opens a row in m_sale. The customer, price group,
 * discount, connection and sale recordset have to be set beforehand, since each record is priced
 * from their current values. The tax exemption is worked out on first need and kept until the
 * customer or the configuration file changes. Failures inside SaveItem's try block come back as
 * false.
 */
#include "KasseBestellungTask.h"

#include <AdoConstants.h>
#include <Betraege.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <FeldWert.h>
#include <Field.h>
#include <PfandZeile.h>
#include <PreisAktion.h>
#include <Recordset.h>

#include <QDate>
#include <QTime>

#include <cmath>

VYX_REGISTER_COM_CLASS("VyxMDEDaten.CKasseBestellung", VyxMDEDaten::KasseBestellungTask)

namespace VyxMDEDaten {

namespace {

using VyxRegeln::Divide;
using VyxRegeln::LineTotal;

// To the cent with halves to the even cent, on the double as computed.
double toEvenCent(double value)
{
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 0.125
    // becomes 12.5 cents and gives 0.12, while 0.375 becomes 37.5 and gives 0.38.
    return std::nearbyint(value * 100) / 100;
}

// Typed access to the columns of the row the recordset stands on, each read through GetFieldValue.
// It holds only a reference, so the recordset must outlive it and stay on that row while values
// are read.
struct Artikel
{
    explicit Artikel(const ado::Recordset &row) : m_row(row) {}
    ado::Variant value(const char *column) const
    {
        return VyxRegeln::GetFieldValue(m_row.Fields(QString::fromLatin1(column)));
    }
    QString text(const char *column) const { return value(column).toString(); }
    double number(const char *column) const { return value(column).toDouble(); }
    bool flag(const char *column) const { return value(column).toBool(); }

private:
    const ado::Recordset &m_row;
};

} // namespace

QString KasseBestellungTask::TaskName() const
{
    return QStringLiteral("KasseBestellung");
}

QString KasseBestellungTask::StatusDescription() const
{
    return QStringLiteral("Die eingelesenen Daten werden in die Buchungsliste der Kasse übernommen. Bitte haben Sie "
                          "einen Moment Geduld.");
}

void KasseBestellungTask::setConfigFileName(const QString &fileName)
{
    CaptureTask::setConfigFileName(fileName);
    // The answer depends on this file as well as on the customer, so either setter discards it.
    m_steuerFrei.reset();
}

void KasseBestellungTask::setKundenNr(qint32 kundenNr)
{
    m_kundenNr = kundenNr;
    m_steuerFrei.reset();
}

bool KasseBestellungTask::steuerFrei()
{
    if (!m_steuerFrei) {
        bool frei = false;
        if (MDE().Sys().ReadProfileString(QStringLiteral("GLOBAL"), QStringLiteral("EnabledTaxFreeAtKasse"),
                                          ConfigFileName()).trimmed()
            == QLatin1String("1")) {
            // The customer is queried only when the setting is "1". A customer number without a
            // row counts as taxable.
            const auto kunde = ADOConnection()->Execute(
                QStringLiteral("SELECT IsSteuerBar FROM tbKunden WHERE KundenNr = ?;"), {m_kundenNr});
            frei = kunde && !kunde->Eof() && !VyxRegeln::GetFieldValue(kunde->Fields(0)).toBool();
        }
        // Stored only after both reads succeeded: if the query throws, the cache stays empty and
        // the next record asks again.
        m_steuerFrei = frei;
    }
    return *m_steuerFrei;
}

bool KasseBestellungTask::SaveItem(const Item &item)
{
    // Dereferenced outside the try block, so the sale recordset must be set before the first
    // record is saved.
    ado::Recordset &sale = *m_sale;
    try {
        const auto row = ADOConnection()->Execute(QStringLiteral("SELECT * FROM tbArtikel WHERE EAN = ?;"), {item.EAN});
        if (!row || row->Eof())
            return false;
        const Artikel artikel(*row);

        const bool isNegativBuchung = artikel.flag("IsNegativBuchung");
        const bool isRabatt = artikel.flag("IsRabatt");
        const double basisMenge = artikel.number("Menge");
        const double steuerSatz = artikel.number("SteuerSatz");
        const double menge = item.Anzahl;

        // The price of the customer's price group; an empty second or third price sells at the first.
        const double vk1 = artikel.number("VKPreis1");
        double preis = vk1;
        if (m_preisGruppe == 2 || m_preisGruppe == 3) {
            const double vk = artikel.number(m_preisGruppe == 2 ? "VKPreis2" : "VKPreis3");
            preis = vk > 0 ? vk : vk1;
        }
        if (isNegativBuchung)
            preis = -preis;
        // Keeps the signed group price from before promotion and discount; it goes into
        // OriginalPreis.
        const double originalPreis = preis;
        double rabatt = m_rabatt;

        std::optional<VyxRegeln::PreisAktionTreffer> aktion;
        try {
            aktion = VyxRegeln::FindPreisAktion(*ADOConnection(), item.EAN);
        } catch (const std::exception &) {
            // Without a readable promotion the line sells at the group price.
            aktion.reset();
        }
        // A promotion replaces the group price and sets the discount to 0, so the two never add
        // up. Its price takes the same sign as the group price would.
        if (aktion) {
            preis = isNegativBuchung ? -aktion->AktionsPreis : aktion->AktionsPreis;
            rabatt = 0;
        }
        // A negative booking has a price below 0 and therefore gets no reduction here. A price of
        // 10 with a discount of 5 becomes 9.5.
        if (rabatt > 0 && preis > 0 && isRabatt)
            preis = preis - preis / 100 * rabatt;

        const double faktor = 1 + steuerSatz / 100;
        // The rounded gross unit price leads and the net values are worked back from it, so that
        // the totals agree with the price shown. With a net price of 8.39, 19 % VAT, quantity 3
        // and base quantity 1, the gross price is 9.9841, rounded to 9.98, the gross total 29.94,
        // the net total 25.16 and the net unit price 25.16 / 3, about 8.3867, left unrounded.
        // Prices apply per base quantity: 500 at a base of 100 is 5 units.
        const double einheiten = Divide(menge, basisMenge);
        const double einzelPreisBrutto = toEvenCent(preis * faktor);
        const double gesamtPreisBrutto = LineTotal(einheiten * einzelPreisBrutto);
        const double gesamtPreis = LineTotal(Divide(gesamtPreisBrutto, faktor));
        const double einzelPreis = Divide(gesamtPreis, einheiten);

        // The purchase price per base quantity, as the register writes it.
        double ekPreis = artikel.number("EKPreis");
        // EKPreis is divided by the number of base quantities in VEMenge: 24 for 12 pieces at a
        // base of 1 gives 2. A VEMenge of 0 leaves the price as it stands.
        const double veMenge = artikel.number("VEMenge");
        if (veMenge != 0)
            ekPreis = Divide(ekPreis, Divide(veMenge, basisMenge));
        // The purchase price follows the sign of the unit price, not of the quantity: a negative
        // quantity at a positive price makes the total negative but the unit price positive.
        if (einzelPreis < 0)
            ekPreis = -ekPreis;

        VyxRegeln::PfandArtikel pfandWerte;
        pfandWerte.IsPfand = artikel.flag("IsPfand");
        pfandWerte.PfandVKPreis = artikel.number("PfandVKPreis");
        pfandWerte.PfandBezeichnung = artikel.text("PfandBezeichnung");
        pfandWerte.PfandKonto = artikel.text("PfandKonto");
        pfandWerte.PfandSteuerSatz = artikel.number("PfandSteuerSatz");
        const QString einheit = artikel.text("Einheit");
        // An exempt customer pays the net value of the same calculation: the rate is written as 0
        // and the net amounts also fill the gross columns. In the example above, both totals would
        // be 25.16.
        const bool ohneSteuer = steuerFrei();
        const std::optional<VyxRegeln::PfandZeile> pfand =
            VyxRegeln::AddPfand(pfandWerte, menge, basisMenge, einheit, ohneSteuer);

        // Prices, deposit and exemption are worked out before the row is opened, so a failure in
        // them leaves nothing pending.
        sale.AddNew();
        const auto set = [&sale](const char *column, const ado::Variant &value) {
            sale.Fields(QString::fromLatin1(column)).setValue(value);
        };
        set("Datum", QDate::currentDate());
        set("Zeit", QTime::currentTime());
        set("KundenNr", m_kundenNr);
        set("EAN", item.EAN);
        for (const char *column : {"WarenGruppe", "Bezeichnung", "LangText", "Zusatz1", "Zusatz2", "Zusatz3"})
            set(column, artikel.text(column));
        set("SerienNummer", QString());
        set("FileName", artikel.text("FileName"));
        set("Konto", artikel.text("Konto"));
        set("BasisMenge", basisMenge);
        set("Menge", menge);
        set("Einheit", einheit);
        set("SteuerSatz", ohneSteuer ? 0.0 : steuerSatz);
        set("EKPreis", ekPreis);
        set("EinzelPreis", einzelPreis);
        set("EinzelPreisBrutto", ohneSteuer ? einzelPreis : einzelPreisBrutto);
        set("GesamtPreis", gesamtPreis);
        set("GesamtPreisBrutto", ohneSteuer ? gesamtPreis : gesamtPreisBrutto);
        set("IsLager", artikel.flag("IsLager"));
        set("IsPreisAktion", aktion.has_value());
        set("IsRabatt", isRabatt);
        set("IsNegativBuchung", isNegativBuchung);
        set("IsSNAngabe", artikel.flag("IsSNAngabe"));
        set("Rabatt", rabatt);
        set("OriginalPreis", originalPreis);
        set("AktionID", aktion ? aktion->ID : 0);
        sale.Update();

        if (pfand) {
            sale.AddNew();
            for (const auto &[column, value] : pfand->Spalten(m_kundenNr))
                sale.Fields(column).setValue(value);
            sale.Update();
        }
        return true;
    } catch (const std::exception &) {
        // Nothing is pending if the failure came before AddNew, hence the look at EditMode.
        // Cancelling can itself throw, and the inner try keeps that from escaping.
        try {
            if (sale.EditMode() != ado::adEditNone)
                sale.CancelUpdate();
        } catch (const std::exception &) {
            // The record is filed either way.
        }
        return false;
    }
}

} // namespace VyxMDEDaten
