#include "KartenRueckzahlung.h"

#include "common/Globals.h"
#include "common/GutscheinCode.h"
#include "startup/TableRepairs.h"

#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <QDateTime>
#include <QLoggingCategory>

namespace KartenRueckzahlung {

namespace {

Q_LOGGING_CATEGORY(lcKartenRueckzahlung, "vyx.register.karte")

const QString Tabelle = QStringLiteral("tbKartenStorno");

ado::Connection &order()
{
    if (!gOrderConnection || gOrderConnection->State() != ado::adStateOpen)
        throw platform::Error(3704, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Verbindung zu Order.mdb ist nicht geöffnet."));
    if (!mdlDezuzorurodu50::TableExists(*gOrderConnection, Tabelle))
        gOrderConnection->Execute(QStringLiteral("CREATE TABLE %1 (BuchungID LONG NOT NULL, Datum DATETIME NULL);").arg(Tabelle));
    return *gOrderConnection;
}

} // namespace

bool gemerkt(qint32 BuchungID)
{
    const auto rows =
        order().Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BuchungID=?;").arg(Tabelle), {BuchungID});
    return rows && !rows->Eof() && rows->Fields(0).Value().toLongLong() > 0;
}

std::set<qint32> alle()
{
    std::set<qint32> belege;
    const auto rows = order().Execute(QStringLiteral("SELECT BuchungID FROM %1;").arg(Tabelle));
    for (; rows && !rows->Eof(); rows->MoveNext())
        belege.insert(rows->Fields(0).Value().toInt());
    return belege;
}

void merken(qint32 BuchungID) noexcept
{
    try {
        order().Execute(QStringLiteral("INSERT INTO %1 (BuchungID, Datum) VALUES (?, ?);").arg(Tabelle),
                        {BuchungID, QDateTime::currentDateTime()});
    } catch (const std::exception &e) {
        qCWarning(lcKartenRueckzahlung) << "card reversal of receipt" << BuchungID << "not kept in Order.mdb:" << e.what();
    }
}

void vergessen(qint32 BuchungID) noexcept
{
    try {
        order().Execute(QStringLiteral("DELETE FROM %1 WHERE BuchungID=?;").arg(Tabelle), {BuchungID});
    } catch (const std::exception &e) {
        qCWarning(lcKartenRueckzahlung) << "card reversal of receipt" << BuchungID << "not cleared:" << e.what();
    }
}

QString Meldung(const QString &belegNr)
{
    return QStringLiteral("Die Kartenzahlung von Beleg %1 wurde bereits am Terminal zurückgezahlt; der Beleg kann "
                          "nur noch storniert werden.")
        .arg(belegNr);
}

std::optional<QString> GutscheinAbgelehnt(ado::Connection &main, qint32 nummer, const std::set<qint32> &kartenZurueck)
{
    if (kartenZurueck.empty())
        return std::nullopt;
    const auto rows = main.Execute(QStringLiteral("SELECT b.BuchungID, b.BelegNr FROM tbBuchungDetail d INNER JOIN "
                                                  "tbBuchung b ON b.BuchungID=d.BuchungID WHERE d.EAN=? AND "
                                                  "d.GesamtPreisBrutto>0 AND (b.IsStorniert=0 OR b.IsStorniert IS NULL);"),
                                   {GutscheinCode::Code(nummer)});
    for (; rows && !rows->Eof(); rows->MoveNext()) {
        if (kartenZurueck.count(rows->Fields(0).Value().toInt()))
            return QStringLiteral("Gutschein %1 kann nicht eingelöst werden: %2")
                .arg(GutscheinCode::Code(nummer), Meldung(rows->Fields(1).Value().toString()));
    }
    return std::nullopt;
}

} // namespace KartenRueckzahlung
