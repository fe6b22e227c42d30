/*
 * Holds the one signature object of the process and works out the amounts per tax rate that a
 * signature needs. Bookings fetch the object through CurrentBuchungSignatur; setting another
 * replaces it for later fetches. SignedCentsByRate reads the books in one of two ways, depending
 * on whether the booking is an invoice.
 */
#include "BuchungSignatur.h"

#include "RechnungsSaetze.h"

#include <Connection.h>
#include <Currency.h>
#include <Field.h>
#include <Recordset.h>

namespace mdlDezuzorurodu50 {

BuchungSignatur::~BuchungSignatur() = default;

namespace {

// Germany signs nothing at the register: every booking passes.
class NullBuchungSignatur final : public BuchungSignatur
{
public:
    // The empty text means success, so the booking goes on.
    QString CreateBelegFromBuchung(qint32, bool, const QString &, const QString &) override { return {}; }
};

// Created on first use, so it is ready even when called while other statics are still being set
// up.
std::shared_ptr<BuchungSignatur> &installed()
{
    static std::shared_ptr<BuchungSignatur> signatur = std::make_shared<NullBuchungSignatur>();
    return signatur;
}

} // namespace

void SetBuchungSignatur(std::shared_ptr<BuchungSignatur> signatur)
{
    installed() = signatur ? std::move(signatur) : std::make_shared<NullBuchungSignatur>();
}

std::shared_ptr<BuchungSignatur> CurrentBuchungSignatur()
{
    // Returns a shared copy: an implementation replaced meanwhile lives on until its last holder
    // lets go.
    return installed();
}

std::map<qint32, qint64> SignedCentsByRate(ado::Connection &main, qint32 BuchungID)
{
    std::map<qint32, Currency> byRate;
    // An invoice paid here is signed with what its payment took.
    const auto head = main.Execute(QStringLiteral("SELECT BelegTyp FROM tbBuchung WHERE BuchungID = ?"), {BuchungID});
    const bool rechnung = !head->Eof() && head->Fields(0).Value().toString() == QLatin1String("RG");
    head->Close();
    if (rechnung) {
        std::map<qint32, qint64> cents;
        for (const UstSatzBetrag &s : RechnungsSaetze(main, BuchungID))
            cents[qint32(qRound64(s.Satz * 100.0))] = s.Brutto.raw() / 100;
        return cents;
    }
    const auto lines = main.Execute(
        QStringLiteral("SELECT GesamtPreisBrutto, SteuerSatz, EAN FROM tbBuchungDetail WHERE BuchungID = ?"), {BuchungID});
    for (; !lines->Eof(); lines->MoveNext()) {
        const ado::Variant ean = lines->Fields(QStringLiteral("EAN")).Value();
        // A line without an EAN still counts; just the subtotal is skipped, which would count its
        // lines twice.
        if (!ean.isNull() && ean.toString().trimmed().toUpper() == QLatin1String("ZWS"))
            continue;
        const ado::Variant brutto = lines->Fields(QStringLiteral("GesamtPreisBrutto")).Value();
        const ado::Variant satz = lines->Fields(QStringLiteral("SteuerSatz")).Value();
        // The rate becomes a whole number, 19 percent giving 1900, so that equal rates meet under
        // one key. An empty rate counts as 0, and an empty amount adds nothing but still creates
        // its rate's entry.
        byRate[qint32(qRound64((satz.isNull() ? 0.0 : satz.toDouble()) * 100.0))] +=
            brutto.isNull() ? Currency() : brutto.toCurrency();
    }
    lines->Close();
    std::map<qint32, qint64> cents;
    for (const auto &[rate, sum] : byRate) {
        // Raw values are ten-thousandths, so adding 50 and rounding down gives cents with halves
        // going up. 1.2350 is 12350, becomes 12400 and gives 124; -1.2350 becomes -12300 and gives
        // -123. The negative branch is needed because integer division cuts towards zero.
        const qint64 raw = sum.raw() + 50;
        cents[rate] = raw >= 0 ? raw / 100 : -((-raw + 99) / 100);
    }
    return cents;
}

} // namespace mdlDezuzorurodu50
