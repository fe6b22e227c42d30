#include "BelegNummern.h"

#include "common/Globals.h"
#include "common/GutscheinServer.h"
#include "common/RequireOpen_p.h"
#include "startup/SchemaUpgrade.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <QLoggingCategory>

#include <array>
#include <limits>

namespace mdlDezuzorurodu50 {

using Internal::RequireOpen;

namespace {

Q_LOGGING_CATEGORY(lcNummern, "vyx.common.numbers")

const QString Source = QStringLiteral("VyxGroupTessaro");

struct Kind
{
    const char *code;
    const char *name;
};

// By index.
constexpr std::array<Kind, 6> Kinds = {{
    {"BN", "Kassenbon"},
    {"RG", "Rechnung"},
    {"AG", "Angebot"},
    {"LS", "Lieferschein"},
    {"BS", "Kunden Bestellung"},
    {"GS", "Gutschrift"},
}};

int indexOfCode(const QString &code)
{
    const QString upper = code.toUpper();
    for (std::size_t i = 0; i < Kinds.size(); ++i) {
        if (upper == QLatin1String(Kinds[i].code))
            return int(i);
    }
    return -1;
}

// On SQL Server a plain read takes no lock that lasts: two stations would read the same
// highest number. Under an update lock held to the end of the caller's transaction the second
// station waits for the first one's commit and then reads its number.
QString readLock(const ado::Connection &connection)
{
    return connection.isSqlServer() ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
}

// MAX(column) + 1 of the query; 1 when there is no row or the maximum is Null.
qint32 nextNumber(ado::Connection &connection, const QString &sql, const ado::ParameterList &params = {})
{
    const auto rows = connection.Execute(sql, params);
    if (!rows || rows->Eof())
        return 1;
    const ado::Variant next = rows->Fields(QStringLiteral("NewNumber")).Value();
    return next.isNull() ? 1 : next.toInt();
}

// SPVersion of the company row (Null reads 0); throws when the row cannot be read.
int schemaVersion()
{
    const int version = gFirmenDaten ? GetSPVersion() : -1;
    if (version < 0)
        throw platform::Error(ado::ErrorNumber::ObjectClosed, Source, QStringLiteral("Die Firmendaten sind nicht lesbar."));
    return version;
}

} // namespace

int GetBelegTypIndex(const QString &szBelegTyp)
{
    return qMax(indexOfCode(szBelegTyp), 0);
}

QString GetBelegTypCode(int nBelegTyp)
{
    if (nBelegTyp < 0 || nBelegTyp >= int(Kinds.size()))
        return QString();
    return QLatin1String(Kinds[std::size_t(nBelegTyp)].code);
}

QString GetBelegTypName(const QString &szBelegTyp)
{
    const int index = indexOfCode(szBelegTyp);
    return index < 0 ? QString() : QString::fromUtf8(Kinds[std::size_t(index)].name);
}

qint32 GetNewBelegNr(int nBelegTyp, bool bMaxOnly)
{
    const QString code = GetBelegTypCode(nBelegTyp);
    if (code.isEmpty())
        return 0;
    try {
        ado::Connection &connection = RequireOpen(gConnection);
        if (!bMaxOnly && nBelegTyp == BelegTyp::BN && schemaVersion() > 8) {
            if (connection.isSqlServer())
                connection.Execute(QStringLiteral("SELECT NK_BN FROM tbFirmenDaten%1;").arg(readLock(connection)));
            gFirmenDaten->Requery();
            const ado::Variant circle = gFirmenDaten->Fields(QStringLiteral("NK_BN")).Value();
            return circle.isNull() ? 0 : circle.toInt();
        }
        return nextNumber(connection,
                          QStringLiteral("SELECT MAX(BelegNr) + 1 AS NewNumber FROM tbBuchung%1 WHERE BelegTyp=?;")
                              .arg(readLock(connection)),
                          {code});
    } catch (const std::exception &e) {
        qCWarning(lcNummern) << "no number for document kind" << code << e.what();
        return 0;
    }
}

void IncNK_BN(bool bSkip)
{
    if (bSkip || schemaVersion() <= 8)
        return;
    ado::Connection &connection = RequireOpen(gConnection);
    const ado::Variant circle = gFirmenDaten->Fields(QStringLiteral("NK_BN")).Value();
    if (circle.isNull())
        throw platform::Error(ado::ErrorNumber::InvalidUseOfNull, Source,
                              QStringLiteral("Der Nummernkreis der Kassenbons (NK_BN) ist leer."));
    // Advances only from the value this station read: an advance by another station since
    // then matches no row, and the booking that took the old number must not be stored.
    const qint64 current = circle.toLongLong();
    qint64 changed = 0;
    connection.Execute(QStringLiteral("UPDATE tbFirmenDaten SET NK_BN=? WHERE NK_BN=?;"), {current + 1, current},
                       &changed);
    if (changed == 0)
        throw platform::Error(ado::ErrorNumber::RowChanged, Source,
                              QStringLiteral("Der Nummernkreis der Kassenbons wurde inzwischen an einer anderen "
                                             "Station weitergezählt."));
    gFirmenDaten->Requery();
}

QString GetZahlungsBedingung(const QString &szZahlArt)
{
    try {
        const auto rows = RequireOpen(gConnection)
                              .Execute(QStringLiteral("SELECT ZahlungsBedingung FROM tbZahlArten WHERE ZahlArt=?;"),
                                       {szZahlArt});
        if (!rows || rows->Eof())
            return QString();
        const ado::Variant text = rows->Fields(0).Value();
        return text.isNull() ? QString() : text.toString();
    } catch (const std::exception &e) {
        qCWarning(lcNummern) << "payment condition not read:" << e.what();
        return QString();
    }
}

qint32 GetNewGroupID()
{
    try {
        const auto rows = RequireOpen(gOrderConnection)
                              .Execute(QStringLiteral("SELECT GroupID FROM tbBestellungTemp GROUP BY GroupID "
                                                      "ORDER BY GroupID DESC;"));
        if (!rows || rows->Eof())
            return 1;
        return rows->Fields(0).Value().toInt() + 1;
    } catch (const std::exception &e) {
        qCWarning(lcNummern) << "no group number for a parked sale:" << e.what();
        return 0;
    }
}

qint32 GetNewGutscheinID()
{
    try {
        const bool server = gUseGutscheinServer;
        ado::Connection &connection = RequireOpen(server ? gGutscheinConnection : gConnection);
        const QString kreis = server ? GutscheinNummernKreisTabelle() : QStringLiteral("tbFirmenDaten");
        // The circle is advanced first: its write takes the lock that makes every other
        // station wait until this voucher is stored or rolled back.
        qint64 nummer = connection.incrementCounter(kreis, QStringLiteral("NK_Gutschein"), QString());
        // Never a number a stored voucher holds: a circle still empty (it gives 0), or vouchers
        // taken over from another company, move it above the highest one.
        const qint32 hoechste = nextNumber(connection, QStringLiteral("SELECT MAX(GutscheinID) + 1 AS NewNumber "
                                                                      "FROM tbGutscheine%1;")
                                                           .arg(readLock(connection)))
                                - 1;
        if (nummer <= hoechste) {
            nummer = qint64(hoechste) + 1;
            connection.Execute(QStringLiteral("UPDATE %1 SET NK_Gutschein=?;").arg(kreis), {nummer + 1});
        }
        if (nummer > std::numeric_limits<qint32>::max())
            throw platform::Error(6, Source, QStringLiteral("Der Nummernkreis der Gutscheine ist erschöpft."));
        return qint32(nummer);
    } catch (const std::exception &e) {
        qCWarning(lcNummern) << "no voucher number:" << e.what();
        return 0;
    }
}

} // namespace mdlDezuzorurodu50
