#include "InventurAbgleich.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/Protokolle.h"
#include "common/SuchStruktur.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Currency.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>

#include <QSet>

#include <array>
#include <cmath>
#include <vector>

namespace InventurAbgleich {

namespace {

const QString Source = QStringLiteral("InventurAbgleich");
const QString Modul = QStringLiteral("Inventur");

// The texts, units, quantities, rate and prices an edited row hands to the master.
const char *const EditedColumns[] = {"WarenGruppe", "Bezeichnung", "LangText", "Zusatz1",   "Zusatz2",
                                     "Zusatz3",     "Menge",       "Einheit",  "VEEinheit", "VEMenge",
                                     "SteuerSatz",  "EKPreis",     "VKPreis1", "VKPreis2",  "VKPreis3"};
const char *const Prices[] = {"EKPreis", "VKPreis1", "VKPreis2", "VKPreis3"};

bool usable(const ado::Variant &veMenge)
{
    return !veMenge.isNull() && veMenge.toDouble() != 0;
}

double number(const ado::Variant &value)
{
    return value.isNull() ? 0 : value.toDouble();
}

Currency money(const ado::Variant &value)
{
    return value.isNull() ? Currency() : value.toCurrency();
}

[[noreturn]] void fail(const QString &description)
{
    throw platform::Error(3021, Source, description);
}

QString columnList(std::initializer_list<const char *> first, const char *const (&rest)[15])
{
    QStringList names;
    for (const char *c : first)
        names << QLatin1String(c);
    for (const char *c : rest)
        names << QLatin1String(c);
    return names.join(QStringLiteral(", "));
}

void protocolStock(const QString &ean, double oldBestand, double newBestand, const QString &einheit)
{
    if (newBestand == oldBestand)
        return;
    const QString aktion = oldBestand >= newBestand ? QStringLiteral("Lagerkorrektur Abgang")
                                                    : QStringLiteral("Lagerkorrektur Zugang");
    if (!mdlDezuzorurodu50::AddLagerProtokoll(Modul, aktion, ean, std::abs(newBestand - oldBestand), einheit, oldBestand,
                                              newBestand))
        fail(QStringLiteral("Das Lagerprotokoll des Artikels %1 konnte nicht geschrieben werden.").arg(ean));
}

// One stock-taking row, inside the main transaction.
void applyRow(ado::Recordset &row, int option)
{
    ado::Connection &main = *gConnection;
    const auto field = [&row](const char *name) { return row.Fields(QLatin1String(name)).Value(); };
    const QString ean = mdlDezuzorurodu50::TextOf(field("EAN"));
    const bool gezaehlt = field("IsGezaehlt").toBool();
    const int geaendert = int(number(field("Geaendert")));
    const auto master = main.Execute(QStringLiteral("SELECT IstBestand, VEMenge, Einheit, EKPreis, VKPreis1, VKPreis2, "
                                                    "VKPreis3, SteuerSatz FROM tbArtikel WHERE EAN=?;"),
                                     {ean});
    const bool found = master && !master->Eof();

    if (!found) {
        // Uncounted articles never enter the master.
        if (!gezaehlt)
            return;
        if (!usable(field("VEMenge")))
            fail(QStringLiteral("Der Artikel %1 hat keine gültige VE Menge.").arg(ean));
        const double newBestand = number(field("IstBestand")) / field("VEMenge").toDouble();
        ado::ParameterList values{ean};
        for (const char *column : EditedColumns)
            values.push_back(field(column));
        values.push_back(field("SollBestand"));
        values.push_back(newBestand);
        main.Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, %1, SollBestand, IstBestand, PLU, FileName, Konto, "
                                    "IsPfand, PfandBezeichnung, PfandSteuerSatz, PfandVKPreis, PfandKonto, IsLager, "
                                    "IsRabatt, IsNegativBuchung, IsPreisAngabe, IsSNAngabe) "
                                    "VALUES (?%2, ?, ?, '', '', '', 0, '', 0, 0, '', -1, 0, 0, 0, 0);")
                         .arg(columnList({}, EditedColumns), QStringLiteral(", ?").repeated(int(std::size(EditedColumns)))),
                     values);
        protocolStock(ean, 0, newBestand, mdlDezuzorurodu50::TextOf(field("Einheit")));
        return;
    }

    const double oldBestand = number(master->Fields(0).Value());
    if (!gezaehlt) {
        switch (option) {
        case LagerAus:
            main.Execute(QStringLiteral("UPDATE tbArtikel SET IsLager=0, IstBestand=0 WHERE EAN=?;"), {ean});
            protocolStock(ean, oldBestand, 0, mdlDezuzorurodu50::TextOf(master->Fields(2).Value()));
            return;
        case BestandNull:
            main.Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=0 WHERE EAN=?;"), {ean});
            protocolStock(ean, oldBestand, 0, mdlDezuzorurodu50::TextOf(master->Fields(2).Value()));
            return;
        case Loeschen:
            // The article row alone: its posted goods receipts and serial numbers are part of
            // the books (closed periods included) and outlive the article like its protocols.
            main.Execute(QStringLiteral("DELETE FROM tbArtikel WHERE EAN=?;"), {ean});
            return;
        default:
            return;
        }
    }

    // Counted: the count in the packing unit the article has once the row is applied.
    const ado::Variant veMenge = geaendert == 2 ? field("VEMenge") : master->Fields(1).Value();
    if (!usable(veMenge))
        fail(QStringLiteral("Der Artikel %1 hat keine gültige VE Menge.").arg(ean));
    const double newBestand = number(field("IstBestand")) / veMenge.toDouble();
    std::array<Currency, 4> oldPrices;
    std::array<Currency, 4> newPrices;
    for (int i = 0; i < 4; ++i)
        oldPrices[i] = newPrices[i] = money(master->Fields(3 + i).Value());
    QString einheit = mdlDezuzorurodu50::TextOf(master->Fields(2).Value());
    if (geaendert == 2) {
        QStringList sets;
        ado::ParameterList values;
        for (const char *column : EditedColumns) {
            sets << QLatin1String(column) + QStringLiteral("=?");
            values.push_back(field(column));
        }
        values.push_back(newBestand);
        values.push_back(ean);
        main.Execute(QStringLiteral("UPDATE tbArtikel SET %1, IstBestand=? WHERE EAN=?;").arg(sets.join(QStringLiteral(", "))),
                     values);
        for (int i = 0; i < 4; ++i)
            newPrices[i] = money(field(Prices[i]));
        einheit = mdlDezuzorurodu50::TextOf(field("Einheit"));
    } else if (geaendert == 1) {
        main.Execute(QStringLiteral("UPDATE tbArtikel SET EKPreis=?, IstBestand=? WHERE EAN=?;"),
                     {field("EKPreis"), newBestand, ean});
        newPrices[0] = money(field("EKPreis"));
    } else {
        main.Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=? WHERE EAN=?;"), {newBestand, ean});
    }
    if (newPrices != oldPrices
        && !mdlDezuzorurodu50::AddPreisProtokoll(Modul, ean, oldPrices[0], newPrices[0], oldPrices[1], newPrices[1],
                                                 oldPrices[2], newPrices[2], oldPrices[3], newPrices[3],
                                                 number(geaendert == 2 ? field("SteuerSatz") : master->Fields(7).Value())))
        fail(QStringLiteral("Das Preisprotokoll des Artikels %1 konnte nicht geschrieben werden.").arg(ean));
    protocolStock(ean, oldBestand, newBestand, einheit);
}

qint64 count(const QString &sql, qint32 id)
{
    const auto rows = gInventurConnection->Execute(sql, {qint64(id)});
    return rows && !rows->Eof() ? rows->Fields(0).Value().toLongLong() : 0;
}

void rollback(ado::Connection &connection)
{
    try {
        if (connection.transactionLevel() > 0)
            connection.RollbackTrans();
    } catch (const platform::Error &) {
        // The transaction ends with the connection's error anyway.
    }
}

} // namespace

std::optional<int> StoredOption(qint32 InventurID)
{
    const auto rows = gInventurConnection->Execute(
        QStringLiteral("SELECT AbgleichOption FROM tbInventur WHERE InventurID=? AND IsFinish=0;"), {qint64(InventurID)});
    if (!rows || rows->Eof() || rows->Fields(0).Value().isNull())
        return std::nullopt;
    return int(rows->Fields(0).Value().toLongLong());
}

QStringList MissingVEMenge(qint32 InventurID)
{
    // The master's articles without a usable packing quantity are few; they are read once.
    QSet<QString> masterBad;
    const auto bad = gConnection->Execute(QStringLiteral("SELECT EAN FROM tbArtikel WHERE VEMenge IS NULL OR VEMenge=0;"));
    for (; bad && !bad->Eof(); bad->MoveNext())
        masterBad.insert(mdlDezuzorurodu50::TextOf(bad->Fields(0).Value()));
    QStringList rows;
    const auto counted = gInventurConnection->Execute(
        QStringLiteral("SELECT EAN, Bezeichnung, VEMenge, Geaendert FROM tbArtikel WHERE InventurID=? AND IsGezaehlt<>0 "
                       "AND IsAbgeglichen=0 ORDER BY ID;"),
        {qint64(InventurID)});
    for (; counted && !counted->Eof(); counted->MoveNext()) {
        const QString ean = mdlDezuzorurodu50::TextOf(counted->Fields(0).Value());
        const bool ownUsable = usable(counted->Fields(2).Value());
        bool missing = false;
        if (number(counted->Fields(3).Value()) == 2)
            missing = !ownUsable;
        else if (masterBad.contains(ean))
            missing = true;
        else if (!ownUsable) {
            // A new article divides by its own packing quantity.
            const auto inMaster = gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE EAN=?;"), {ean});
            missing = inMaster->Fields(0).Value().toLongLong() == 0;
        }
        if (missing)
            rows << ean + QStringLiteral(" – ") + mdlDezuzorurodu50::TextOf(counted->Fields(1).Value());
    }
    return rows;
}

QString MissingVEMengeMessage(const QStringList &rows)
{
    const QString crLf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Die Inventur kann nicht fertiggestellt werden, da für folgende gezählte Artikel keine "
                                  "gültige VE Menge hinterlegt ist:")
                   + crLf + crLf + rows.mid(0, 10).join(crLf);
    if (rows.size() > 10)
        text += crLf + QStringLiteral("… und %1 weitere").arg(rows.size() - 10);
    return text + crLf + crLf
           + QStringLiteral("Öffnen Sie diese Artikel mit 'Artikel öffnen' oder in der Artikelverwaltung und geben Sie "
                            "eine VE Menge ein.");
}

void Run(qint32 InventurID, int Option, const std::function<void(int done, int total)> &progress, int batchSize)
{
    ado::Connection &inventur = *gInventurConnection;
    ado::Connection &main = *gConnection;
    const qint64 id = InventurID;
    {
        const auto state =
            inventur.Execute(QStringLiteral("SELECT IsFinish, AbgleichOption FROM tbInventur WHERE InventurID=?;"), {id});
        if (!state || state->Eof())
            fail(QStringLiteral("Die Inventur %1 wurde nicht gefunden.").arg(id));
        // A finished stock-taking has nothing left to apply.
        if (state->Fields(0).Value().toBool())
            return;
        if (!state->Fields(1).Value().isNull())
            Option = int(state->Fields(1).Value().toLongLong());
        else
            inventur.Execute(QStringLiteral("UPDATE tbInventur SET AbgleichOption=? WHERE InventurID=?;"), {Option, id});
    }

    const int total = int(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID=?;"), InventurID));
    int done = int(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikel WHERE InventurID=? AND IsAbgeglichen<>0;"), InventurID));
    std::vector<qint64> open;
    {
        const auto ids = inventur.Execute(
            QStringLiteral("SELECT ID FROM tbArtikel WHERE InventurID=? AND IsAbgeglichen=0 ORDER BY ID;"), {id});
        for (; ids && !ids->Eof(); ids->MoveNext())
            open.push_back(ids->Fields(0).Value().toLongLong());
    }
    if (progress)
        progress(done, total);
    const std::size_t step = std::size_t(std::max(1, batchSize));
    std::size_t first = 0;
    do {
        const std::size_t end = std::min(open.size(), first + step);
        const bool last = end == open.size();
        try {
            inventur.BeginTrans();
            if (end > first) {
                const qint64 from = open[first];
                const qint64 to = open[end - 1];
                // The batch is found by its key range: the stock-taking's number is compared as a
                // value, so that its index (which holds every row of the stock-taking) does not
                // drive the search and each batch reads only its own rows.
                const QString batch = QStringLiteral("ID BETWEEN ? AND ? AND InventurID+0=? AND IsAbgeglichen=0");
                ado::Recordset rows;
                rows.setCursorLocation(ado::adUseClient);
                rows.Open(QStringLiteral("SELECT * FROM tbArtikel WHERE %1 ORDER BY ID;").arg(batch), gInventurConnection,
                          ado::adOpenStatic, ado::adLockReadOnly, {from, to, id});
                inventur.Execute(QStringLiteral("UPDATE tbArtikel SET IsAbgeglichen=-1 WHERE %1;").arg(batch),
                                 {from, to, id});
                main.BeginTrans();
                // A batch inserts, edits and deletes many articles: their search structure is
                // brought up to date once before the commit instead of row by row.
                SuchStruktur::SammelPflege suchStruktur(main, SuchStruktur::ArtikelSuche());
                for (; !rows.Eof(); rows.MoveNext())
                    applyRow(rows, Option);
                suchStruktur.Nachfuehren();
                main.CommitTrans();
            }
            if (last)
                inventur.Execute(QStringLiteral("UPDATE tbInventur SET IsFinish=-1 WHERE InventurID=?;"), {id});
            inventur.CommitTrans();
        } catch (const platform::Error &) {
            rollback(main);
            rollback(inventur);
            throw;
        }
        done += int(end - first);
        if (progress)
            progress(done, total);
        first = end;
    } while (first < open.size());
}

} // namespace InventurAbgleich
