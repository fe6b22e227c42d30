/*
 * Works out the DATEV fields of one document line. Fuer first rules out the lines that carry no
 * DATEV data, then fills in what follows from the arguments, lets chooseAccount pick a row number
 * and adds that row's accounts from the reader's cache or the database. Errors caught on the way
 * end in the empty record, so the caller cannot tell them from a line without DATEV data.
 */
#include "DatevKonten.h"

#include "common/BelegNummern.h"
#include "common/Globals.h"
#include "common/GutscheinCode.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <QLoggingCategory>

namespace mdlDezuzorurodu50 {

namespace {

Q_LOGGING_CATEGORY(lcDatev, "vyx.common.datev")

const QString Source = QStringLiteral("VyxGroupTessaro");

// The row of tbDatevKonten a line takes, and whether that row forces the debit side.
struct KontoWahl
{
    long kontoID = 0;
    bool debit = false;   // the line is a debit whenever its row exists
};

// Expects the EAN in upper case, as Fuer passes it, because the literals below are compared
// exactly. The special EANs are tested before the document kind and so win over it.
KontoWahl chooseAccount(long belegTyp, const QString &ean, double steuerSatz, Currency betrag, const QString &zahlArt)
{
    // An amount of exactly 0 takes row 13, like a redeemed voucher.
    if (GutscheinCode::IstGutschein(ean))
        return {betrag > Currency() ? 14L : 13L, false};
    if (ean == u"401-EINLAGE")
        return {15, false};
    if (ean == u"401-ENTNAHMEBANK")
        return {17, true};
    if (ean == u"401-ENTNAHME")
        return {16, true};
    // The offset within a group of three rows. A receipt paid in cash at the half rate takes 1 + 1
    // = row 2; one paid otherwise at another rate takes 4 + 2 = row 6.
    const long rate = steuerSatz == gFullSteuerSatz ? 0 : steuerSatz == gHalfSteuerSatz ? 1 : 2;
    if (belegTyp == BelegTyp::BN)
        return {(zahlArt == u"BAR" ? 1 : 4) + rate, false};
    if (belegTyp == BelegTyp::RG)
        return {7 + rate, false};
    if (belegTyp == BelegTyp::GS)
        return {10 + rate, false};
    // Other kinds get row number 0, which is looked up like any other.
    return {};
}

QString accountText(const ado::Recordset &row, const char *column)
{
    return row.Fields(QLatin1String(column)).Value().toString();
}

} // namespace

struct DatevKontenLeser::Konten
{
    QString ErloesKonto;
    QString SachKonto;
    QString GegenKonto;
    QString KostenStelle;
};

// Constructor and destructor are defined here, below Konten, because the header only declares that
// type and the map needs it complete.
DatevKontenLeser::DatevKontenLeser() = default;
DatevKontenLeser::~DatevKontenLeser() = default;

DatevKontenResult GetDatevKonten(long BelegTyp, const QString &BelegNr, const QString &KundenNr, const QString &EAN,
                                 double SteuerSatz, Currency Betrag, const QString &ZahlArt)
{
    // The reader lives for this one call, so nothing is cached between calls.
    return DatevKontenLeser().Fuer(BelegTyp, BelegNr, KundenNr, EAN, SteuerSatz, Betrag, ZahlArt);
}

DatevKontenResult DatevKontenLeser::Fuer(long BelegTyp, const QString &BelegNr, const QString &KundenNr,
                                         const QString &EAN, double SteuerSatz, Currency Betrag, const QString &ZahlArt)
{
    try {
        if (!gFirmenDaten || !gConnection)
            throw platform::Error(ado::ErrorNumber::ObjectClosed, Source, QStringLiteral("Die Datenbank ist nicht geöffnet."));
        // Only a stored False switches DATEV off; an empty switch leaves it on.
        const ado::Variant active = gFirmenDaten->Fields(QStringLiteral("DatevActive")).Value();
        if (!active.isNull() && !active.toBool())
            return {};
        if (BelegTyp == BelegTyp::AG || BelegTyp == BelegTyp::LS || BelegTyp == BelegTyp::BS)
            return {};
        const QString ean = EAN.toUpper();
        if (ean == u"ZWS")
            return {};

        DatevKontenResult result;
        result.KontoNr = gFirmenDaten->Fields(QStringLiteral("DatevKonto")).Value().toString();
        result.BelegNr = BelegNr;
        result.BelegTyp = GetBelegTypCode(int(BelegTyp));
        result.DebitorNr = KundenNr;
        const QString none = QStringLiteral("0");
        // These zeros remain when the chosen row does not exist; the record is still active then.
        result.SachKonto = result.GegenKonto = result.KostenStelle = result.ErloesKonto = none;
        result.IsActiv = true;
        // An amount of 0 counts as credit. The sign goes into SH and Umsatz keeps the size: -12.50
        // becomes 12.50 with "S".
        const bool credit = Betrag >= Currency();
        result.Umsatz = (credit ? Betrag : -Betrag).roundedTo(3, RoundingMode::HalfAwayFromZero);
        result.SH = credit ? QStringLiteral("H") : QStringLiteral("S");

        const KontoWahl wahl = chooseAccount(BelegTyp, ean, SteuerSatz, Betrag, ZahlArt);
        auto known = m_konten.find(wahl.kontoID);
        // A row that does not exist is remembered too, as an empty optional, so it is not queried
        // again. If reading throws, nothing has been stored yet and the next line tries afresh.
        if (known == m_konten.end()) {
            std::optional<Konten> konten;
            const auto row = gConnection->Execute(QStringLiteral("SELECT ErtragKonto, SachKonto, GegenKonto, "
                                                                 "KostenStelle FROM tbDatevKonten WHERE KontoID=?;"),
                                                  {qint64(wahl.kontoID)});
            if (row && !row->Eof())
                konten = Konten{accountText(*row, "ErtragKonto"), accountText(*row, "SachKonto"),
                                accountText(*row, "GegenKonto"), accountText(*row, "KostenStelle")};
            known = m_konten.emplace(wahl.kontoID, std::move(konten)).first;
        }
        if (const std::optional<Konten> &konten = known->second) {
            result.ErloesKonto = konten->ErloesKonto;
            result.SachKonto = konten->SachKonto;
            result.GegenKonto = konten->GegenKonto;
            result.KostenStelle = konten->KostenStelle;
            // Overrides the side taken from the sign: a bank withdrawal with a positive amount
            // changes from "H" to "S".
            if (wahl.debit)
                result.SH = QStringLiteral("S");
        }
        return result;
    } catch (const std::exception &e) {
        // The log entry is the only trace of the failure, since the booking simply receives an
        // empty record.
        qCWarning(lcDatev) << "no DATEV accounts for line" << EAN << e.what();
        return {};
    }
}

} // namespace mdlDezuzorurodu50
