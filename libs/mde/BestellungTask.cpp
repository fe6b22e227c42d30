/*
 * Books one scanned record at a time into the open purchase order and supplies the task's name and
 * status text. SaveItem takes the order and supplier numbers from the head recordset set through
 * setRS_Bestellung, which must be set before the first call. Inside one transaction it then checks
 * that the order is still open, finds the article, and raises or adds the order line. It returns
 * true only after the commit; a closed order, an unknown article or a database error gives false.
 * The helpers read and write let it work with tables that lack some of the columns.
 */
#include "BestellungTask.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Errors.h>
#include <FeldWert.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

VYX_REGISTER_COM_CLASS("VyxMDEDaten.CBestellung", VyxMDEDaten::BestellungTask)

namespace VyxMDEDaten {

namespace {

// Separates an absent column, which read and write tolerate, from every other error, which they
// rethrow so that SaveItem reports it and books nothing.
bool missingColumn(const platform::Error &e)
{
    return e.number() == ado::ErrorNumber::ItemNotFound;
}

// A column the recordset lacks is simply not read (Null) or not written.
ado::Variant read(const ado::Recordset &rs, const char *column)
{
    try {
        return rs.Fields(QString::fromLatin1(column)).Value();
    } catch (const platform::Error &e) {
        if (!missingColumn(e))
            throw;
        return ado::Variant::null();
    }
}

void write(ado::Recordset &rs, const char *column, const ado::Variant &value)
{
    try {
        rs.Fields(QString::fromLatin1(column)).setValue(value);
    } catch (const platform::Error &e) {
        if (!missingColumn(e))
            throw;
    }
}

std::shared_ptr<ado::Recordset> open(const std::shared_ptr<ado::Connection> &connection, const QString &sql,
                                     const ado::ParameterList &params)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(sql, connection, ado::adOpenDynamic, ado::adLockOptimistic, params);
    return rs;
}

// Each name is used both to read the article and to write the order line, so it must exist under
// the same name in both tables. A name left out of either article SELECT in SaveItem would be
// written as Null without an error.
const char *const ArtikelSpalten[] = {"Bezeichnung", "Zusatz1", "Zusatz2", "Zusatz3", "LangText"};

} // namespace

QString BestellungTask::TaskName() const
{
    return QStringLiteral("Bestellung");
}

QString BestellungTask::StatusDescription() const
{
    return QStringLiteral("Die eingelesenen Daten werden in Ihre Bestellung übernommen. Bitte haben Sie einen Moment "
                          "Geduld.");
}

bool BestellungTask::SaveItem(const Item &item)
{
    try {
        const std::shared_ptr<ado::Connection> connection = ADOConnection();
        const ado::Variant lieferantNr = read(*m_bestellung, "LieferantNr");
        const ado::Variant bestellID = read(*m_bestellung, "BestellID");
        // The order as stored now, under the write lock to the line's commit: one sent to the
        // supplier since the window read it (another station printed it) takes no line; the
        // record is filed, not lost.
        ado::TransactionGuard transaction(*connection);
        // On SQL Server the hints keep the head row locked until the transaction ends, so no other
        // station can change IsOrdered between this check and the commit. Other databases get the
        // plain SELECT.
        const auto kopf = open(connection,
                               QStringLiteral("SELECT IsOrdered FROM tbArtikelBestellung%1 WHERE BestellID = ?;")
                                   .arg(connection->isSqlServer() ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString()),
                               {bestellID});
        // A head row that no longer exists counts as sent, and so does a Null or missing
        // IsOrdered. Only a stored 0 lets the booking go on.
        const ado::Variant gesendet = kopf->Eof() ? ado::Variant(true) : read(*kopf, "IsOrdered");
        if (gesendet.isNull() || gesendet.toLongLong() != 0) {
            if (!m_abgeschlossenGemeldet)
                platform::ui::MsgBox(QStringLiteral("Diese Bestellung wurde inzwischen abgeschlossen."),
                                     platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            m_abgeschlossenGemeldet = true;
            return false;
        }

        // The article's supplier rows by its EAN alone, the order's supplier picked here: a
        // condition on the supplier number would let the database walk all of that supplier's
        // rows instead of the article's few.
        std::shared_ptr<ado::Recordset> artikel = open(
            connection,
            QStringLiteral("SELECT tbArtikel.EAN, tbArtikel.Bezeichnung, tbArtikel.Zusatz1, tbArtikel.Zusatz2, "
                           "tbArtikel.Zusatz3, tbArtikel.LangText, tbArtikel.VEEinheit, tbArtikelLieferanten.BestellNr, "
                           "tbArtikelLieferanten.EKPreis, tbArtikelLieferanten.LieferantNr FROM tbArtikel INNER JOIN "
                           "tbArtikelLieferanten ON tbArtikel.EAN = tbArtikelLieferanten.EAN WHERE "
                           "tbArtikelLieferanten.EAN = ? ORDER BY tbArtikelLieferanten.ID;"),
            {item.EAN});
        // Compares the numbers as integers; a Null on either side never matches.
        const auto fuerLieferant = [&lieferantNr](const ado::Recordset &row) {
            const ado::Variant nr = read(row, "LieferantNr");
            return !nr.isNull() && !lieferantNr.isNull() && nr.toLongLong() == lieferantNr.toLongLong();
        };
        // Stops on the first match in ID order. With rows for suppliers 4, 7 and 9 and an order
        // for 7, it stays on the second row, whose BestellNr and EKPreis are used below.
        while (!artikel->Eof() && !fuerLieferant(*artikel))
            artikel->MoveNext();
        const bool gelistet = !artikel->Eof();
        if (!gelistet) {
            artikel = open(connection,
                           QStringLiteral("SELECT EAN, Bezeichnung, Zusatz1, Zusatz2, Zusatz3, LangText, VEEinheit "
                                          "FROM tbArtikel WHERE EAN = ?;"),
                           {item.EAN});
            if (artikel->Eof())
                return false;
        }
        const ado::Variant ean = read(*artikel, "EAN");

        // If the order holds several lines for the article, the one with the lowest ID takes the
        // quantity.
        const auto zeile = open(connection,
                                QStringLiteral("SELECT * FROM tbArtikelBestellungDetail WHERE LieferantNr = ? AND "
                                               "EAN = ? AND BestellID = ? ORDER BY ID;"),
                                {lieferantNr, ean, bestellID});
        if (!zeile->Eof()) {
            // An empty quantity counts from 0, so the read quantity is not lost.
            const ado::Variant menge = read(*zeile, "Menge");
            // A stored 2 and a scanned 3 give 5; a Null gives 3.
            write(*zeile, "Menge", (menge.isNull() || menge.isEmpty() ? 0.0 : menge.toDouble()) + item.Anzahl);
        } else {
            zeile->AddNew();
            write(*zeile, "BestellID", bestellID);
            write(*zeile, "LieferantNr", lieferantNr);
            write(*zeile, "Maschine", MDE().Sys().ComputerName());
            write(*zeile, "EAN", item.EAN);
            // The fallback SELECT has no BestellNr or EKPreis, so read would give Null; testing
            // gelistet stores an empty text and a price of 0 instead.
            write(*zeile, "BestellNr", gelistet ? read(*artikel, "BestellNr") : ado::Variant(QString()));
            for (const char *column : ArtikelSpalten)
                write(*zeile, column, read(*artikel, column));
            write(*zeile, "Menge", item.Anzahl);
            write(*zeile, "Einheit", read(*artikel, "VEEinheit"));
            write(*zeile, "EKPreis", gelistet ? read(*artikel, "EKPreis") : ado::Variant(0));
        }
        // Stores the changed or new line, so it must come before the commit.
        zeile->Update();
        transaction.commit();
        return true;
    } catch (const platform::Error &e) {
        // The try block's locals, the transaction guard among them, are already destroyed when
        // this message opens.
        platform::ui::MsgBox(QString::number(e.number()) + QLatin1Char('\t') + e.description(), platform::ui::vbOKOnly);
        return false;
    }
}

} // namespace VyxMDEDaten
