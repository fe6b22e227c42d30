#include "Protokolle.h"
#include "Protokolle_p.h"

#include "common/Globals.h"
#include "common/RequireOpen_p.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <Connection.h>
#include <Currency.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <QDateTime>
#include <QLoggingCategory>

#include <functional>
#include <utility>
#include <vector>

namespace mdlDezuzorurodu50 {

using Internal::RequireOpen;

namespace {

Q_LOGGING_CATEGORY(lcProtokoll, "vyx.common.protocols")

const QString Source = QStringLiteral("VyxGroupTessaro");

// Column widths of the protocol tables, the same in the Jet file and on SQL Server.
namespace Width {
constexpr int Maschine = 50;
constexpr int PersonalName = 50;
constexpr int EAN = 30;
constexpr int Modul = 50;
constexpr int Aktion = 50;
constexpr int Einheit = 20;
constexpr int ProtokollModul = 100;
constexpr int ProtokollText = 255;
} // namespace Width

// The text cut to width characters, never between the two halves of a surrogate pair.
QString cut(const QString &text, int width)
{
    if (text.size() <= width)
        return text;
    int end = width;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

struct Writer
{
    QString maschine;
    qint64 personalNr = 0;
    QString personalName;
};

bool signedIn()
{
    return gUser && gUser->State() == ado::adStateOpen && !gUser->Eof() && !gUser->Bof();
}

// The station every protocol row carries.
QString maschine()
{
    if (!gSystem)
        throw platform::Error(ado::ErrorNumber::ObjectClosed, Source, QStringLiteral("Das Systemobjekt fehlt."));
    return cut(gSystem->ComputerName(), Width::Maschine);
}

// The station and the signed-in user every protocol row carries.
Writer writer()
{
    const QString station = maschine();
    if (!signedIn())
        throw platform::Error(ado::ErrorNumber::NoCurrentRecord, Source, QStringLiteral("Es ist kein Benutzer angemeldet."));
    Writer w;
    w.maschine = station;
    w.personalNr = gUser->Fields(QStringLiteral("PersonalNr")).Value().toLongLong();
    w.personalName = cut(gUser->Fields(QStringLiteral("LoginName")).Value().toString(), Width::PersonalName);
    return w;
}

// A system protocol row of the start, kept until its user exists.
struct HeldRow
{
    ado::LocalDateTime datum;
    QString modul;
    QString aktion;
    QString description;
};

struct HeldRows
{
    bool holding = false;
    std::vector<HeldRow> rows;
};

HeldRows &held()
{
    static HeldRows rows;
    return rows;
}

void insertProtokoll(const QString &maschine, qint64 personalNr, const QString &personalName, const HeldRow &row)
{
    RequireOpen(gConnection).Execute(
        QStringLiteral("INSERT INTO tbProtokoll (Datum, Maschine, PersonalNr, PersonalName, Modul, Aktion, "
                       "Description) VALUES (?, ?, ?, ?, ?, ?, ?);"),
        {row.datum, maschine, personalNr, personalName, cut(row.modul, Width::ProtokollModul),
         cut(row.aktion, Width::ProtokollText), cut(row.description, Width::ProtokollText)});
}

bool attempt(const char *what, const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcProtokoll) << what << "not written:" << e.what();
        return false;
    }
}

} // namespace

namespace Internal {

void InsertLagerProtokoll(const QString &Modul, const QString &Aktion, const QString &EAN, double Menge,
                          const QString &Einheit, double OldBestand, double NewBestand)
{
    const Writer w = writer();
    RequireOpen(gConnection).Execute(
        QStringLiteral("INSERT INTO tbArtikelLagerProtokoll (Maschine, Modul, PersonalNr, PersonalName, EAN, Aktion, "
                       "Menge, Einheit, OldBestand, NewBestand) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
        {w.maschine, cut(Modul, Width::Modul), w.personalNr, w.personalName, cut(EAN, Width::EAN),
         cut(Aktion, Width::Aktion), Menge, cut(Einheit, Width::Einheit), OldBestand, NewBestand});
}

} // namespace Internal

bool AddLagerProtokoll(const QString &Modul, const QString &Aktion, const QString &EAN, double Menge,
                       const QString &Einheit, double OldBestand, double NewBestand)
{
    return attempt("stock protocol row", [&] {
        Internal::InsertLagerProtokoll(Modul, Aktion, EAN, Menge, Einheit, OldBestand, NewBestand);
    });
}

bool AddPreisProtokoll(const QString &Modul, const QString &EAN, Currency EKPreis_Old, Currency EKPreis,
                       Currency VKPreis1_Old, Currency VKPreis1, Currency VKPreis2_Old, Currency VKPreis2,
                       Currency VKPreis3_Old, Currency VKPreis3, double SteuerSatz)
{
    return attempt("price protocol row", [&] {
        const Writer w = writer();
        RequireOpen(gConnection).Execute(
            QStringLiteral("INSERT INTO tbArtikelPreisProtokoll (Maschine, Modul, PersonalNr, PersonalName, EAN, "
                           "EKPreis_Old, EKPreis, VKPreis1_Old, VKPreis1, VKPreis2_Old, VKPreis2, VKPreis3_Old, "
                           "VKPreis3, SteuerSatz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
            {w.maschine, cut(Modul, Width::Modul), w.personalNr, w.personalName, cut(EAN, Width::EAN),
             EKPreis_Old.toDouble(), EKPreis.toDouble(), VKPreis1_Old.toDouble(), VKPreis1.toDouble(),
             VKPreis2_Old.toDouble(), VKPreis2.toDouble(), VKPreis3_Old.toDouble(), VKPreis3.toDouble(), SteuerSatz});
    });
}

bool AddProtokoll(const QString &Modul, const QString &Aktion, const QString &Description)
{
    const QDateTime now = QDateTime::currentDateTime();
    const HeldRow row{{now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())},
                      Modul, Aktion, Description};
    if (held().holding && !signedIn()) {
        held().rows.push_back(row);
        return true;
    }
    return attempt("system protocol row", [&] {
        const Writer w = writer();
        insertProtokoll(w.maschine, w.personalNr, w.personalName, row);
    });
}

void HoldProtokollRows()
{
    held().holding = true;
}

bool WriteHeldProtokollRows(qint64 PersonalNr, const QString &LoginName)
{
    HeldRows &h = held();
    h.holding = false;
    const std::vector<HeldRow> rows = std::exchange(h.rows, {});
    return attempt("system protocol rows of the start", [&] {
        const QString station = maschine();
        for (const HeldRow &row : rows)
            insertProtokoll(station, PersonalNr, cut(LoginName, Width::PersonalName), row);
    });
}

void DropHeldProtokollRows()
{
    HeldRows &h = held();
    if (!h.rows.empty())
        qCWarning(lcProtokoll) << h.rows.size() << "system protocol rows of the start not written: no administrator";
    h.holding = false;
    h.rows.clear();
}

} // namespace mdlDezuzorurodu50
