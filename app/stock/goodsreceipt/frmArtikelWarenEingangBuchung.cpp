// Booking the goods receipt: every unbooked line of every station into stock, in one
// transaction.
#include "frmArtikelWarenEingang.h"

#include "articles/ArtikelFenster.h"
#include "common/ErrorReport.h"
#include "common/EtikettenQueue.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/InventurSpiegel.h"
#include "common/LagerBewegung.h"
#include "common/PassOver_p.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <Windows.h>

#include <QDate>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using mdlDezuzorurodu50::TextOf;
using mdlDezuzorurodu50::Internal::PassOver;

// Books the shared list into stock and reports the outcome. cmdOK_Click asks its questions, calls
// Verbuchen and turns the returned Buchung into a message; Verbuchen shows no dialog itself and
// either returns a result or throws. Its stock movements, label rows, serial numbers and booked
// marks stand or fall with one transaction, and the current stock is read for display after the
// commit. FruehereEingaenge supplies the warning about orders already received, and
// refreshArtikelFenster brings an open article window up to date.
const QString Procedure = QStringLiteral("frmArtikelWarenEingang.cmdOK_Click");

// One unbooked line, copied out of the recordset so that the reading is finished before the same
// table is updated. The date stays a Variant, so it reaches the serial number row without
// conversion.
struct Zeile
{
    qint64 id = 0;
    QString ean;
    double menge = 0;
    ado::Variant eingangDatum;
};

// Turns a helper's false into an exception, which leaves Verbuchen's transaction block ahead of
// its commit.
[[noreturn]] void fail(const QString &what)
{
    throw platform::Error(3021, QStringLiteral("frmArtikelWarenEingang"), what);
}

} // namespace

frmArtikelWarenEingang::Buchung frmArtikelWarenEingang::Verbuchen(bool bEtiketten)
{
    Buchung result;
    if (!gConnection)
        throw platform::Error(3704, QStringLiteral("frmArtikelWarenEingang"),
                              QStringLiteral("Die Datenbank ist nicht geöffnet."));
    ado::Connection &connection = *gConnection;
    // Created ahead of the transaction and committed after it; an early return or an exception
    // never reaches spiegel.Commit().
    mdlDezuzorurodu50::InventurSpiegel spiegel;
    {
        // Each way out of this block before commit() gives up the whole booking, including lines
        // already worked through.
        ado::TransactionGuard transaction(connection);
        std::vector<Zeile> zeilen;
        {
            const auto rs = connection.Execute(QStringLiteral(
                "SELECT EingangID, EAN, Menge, EingangDatum FROM tbArtikelWarenEingang WHERE IsVerbucht=0 "
                "ORDER BY EingangID;"));
            for (; rs && !rs->Eof(); rs->MoveNext()) {
                Zeile zeile;
                zeile.id = rs->Fields(0).Value().toLongLong();
                zeile.ean = TextOf(rs->Fields(1).Value());
                zeile.menge = mdlDezuzorurodu50::GetFieldValue(rs->Fields(2)).toDouble();
                zeile.eingangDatum = rs->Fields(3).Value();
                zeilen.push_back(std::move(zeile));
            }
        }
        // Every line's article must be there before anything moves.
        {
            // DISTINCT names a missing article once, even when three lines carry its EAN.
            // Returning here is still ahead of the first UPDATE.
            const auto fehlend = connection.Execute(QStringLiteral(
                "SELECT DISTINCT w.EAN FROM tbArtikelWarenEingang AS w WHERE w.IsVerbucht=0 AND NOT EXISTS "
                "(SELECT 1 FROM tbArtikel AS a WHERE a.EAN=w.EAN) ORDER BY w.EAN;"));
            for (; fehlend && !fehlend->Eof(); fehlend->MoveNext())
                result.Fehlend << TextOf(fehlend->Fields(0).Value());
            if (!result.Fehlend.isEmpty())
                return result;
        }
        // Taken once, so that a booking running past midnight gives all its lines the same
        // BuchungsDatum.
        const QDate heute = QDate::currentDate();
        for (const Zeile &zeile : zeilen) {
            // The line is claimed before its stock moves; another station's claim skips it.
            qint64 claimed = 0;
            // The test for IsVerbucht=0 belongs to the UPDATE itself, so check and claim are one
            // step. The affected row count tells the outcome: 1 means the line is ours, 0 that it
            // was booked or deleted since it was read.
            connection.Execute(QStringLiteral("UPDATE tbArtikelWarenEingang SET IsVerbucht=-1, BuchungsDatum=? "
                                              "WHERE EingangID=? AND IsVerbucht=0;"),
                               {heute, zeile.id}, &claimed);
            if (claimed == 0)
                continue;
            // An empty stock counts from 0.
            connection.Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=0 WHERE EAN=? AND IstBestand IS NULL;"),
                               {zeile.ean});
            // A false result must not be passed over: the line is already marked booked and would
            // be committed without its stock movement.
            if (!mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Wareneingang"), zeile.ean, zeile.menge, true,
                                                       true, QString()))
                fail(QStringLiteral("Der Lagerbestand des Artikels '%1' konnte nicht gebucht werden.").arg(zeile.ean));
            // With the default rounding mode 2.5 gives 2, 3.5 gives 4 and 0.4 gives 0.
            if (bEtiketten
                && !mdlDezuzorurodu50::AddToArtikelPrintContainer(zeile.ean, long(std::nearbyint(zeile.menge)), true))
                fail(QStringLiteral("Der Druckauftrag des Artikels '%1' konnte nicht erstellt werden.").arg(zeile.ean));
            const auto serien = connection.Execute(
                QStringLiteral("SELECT SerienNummer FROM tbArtikelWarenEingangSerienNummern WHERE EingangID=? ORDER BY ID;"),
                {zeile.id});
            for (; serien && !serien->Eof(); serien->MoveNext()) {
                const QString nummer = TextOf(serien->Fields(0).Value());
                const auto vorhanden = connection.Execute(
                    QStringLiteral("SELECT COUNT(*) FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=?;"),
                    {zeile.ean, nummer});
                if (vorhanden && !vorhanden->Eof() && vorhanden->Fields(0).Value().toLongLong() > 0) {
                    result.SerienNummer = nummer;
                    result.SerienNummerEAN = zeile.ean;
                    // Earlier lines may have been counted already, but nothing is committed.
                    // Zugaenge can still hold their entries, so a caller has to look at
                    // SerienNummer before using the rest.
                    result.Zeilen = 0;
                    return result;
                }
                // ErfDatum is the line's EingangDatum, not the day of the booking.
                connection.Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, "
                                                  "BelegTyp, BelegNr) VALUES (?, ?, ?, NULL, '', 0);"),
                                   {zeile.ean, nummer, zeile.eingangDatum});
            }
            ++result.Zeilen;
            // Sums lines of the same article: 5 of A, 2 of B and 3 of A become A with 8 and B with
            // 2, in that order. Bestand stays 0 until it is read after the commit.
            const auto same = std::find_if(result.Zugaenge.begin(), result.Zugaenge.end(),
                                           [&zeile](const Buchung::Zugang &z) { return z.EAN == zeile.ean; });
            if (same != result.Zugaenge.end())
                same->Menge += zeile.menge;
            else
                result.Zugaenge.push_back({zeile.ean, QString(), QString(), zeile.menge, 0});
        }
        transaction.commit();
    }
    spiegel.Commit();
    // The stock as it stands now, for the confirmation.
    for (Buchung::Zugang &zugang : result.Zugaenge) {
        // The booking stands by now and this read only serves the message. An article no longer
        // found keeps its empty texts and a Bestand of 0.
        PassOver([&] {
            const auto rs = connection.Execute(
                QStringLiteral("SELECT Bezeichnung, VEEinheit, IstBestand FROM tbArtikel WHERE EAN=?;"), {zugang.EAN});
            if (!rs || rs->Eof())
                return;
            zugang.Bezeichnung = TextOf(rs->Fields(0).Value());
            zugang.Einheit = TextOf(rs->Fields(1).Value());
            zugang.Bestand = mdlDezuzorurodu50::GetFieldValue(rs->Fields(2)).toDouble();
        });
    }
    return result;
}

QString frmArtikelWarenEingang::BuchungsMeldung(const Buchung &buchung)
{
    constexpr std::size_t Shown = 15;
    // Zeilen is also 0 when Verbuchen stopped over a missing article or a serial number, so the
    // caller must deal with those two cases before asking for this text.
    if (buchung.Zeilen == 0)
        return QStringLiteral("Es wurde keine Position verbucht: eine andere Station hat diesen Wareneingang bereits "
                              "verbucht.");
    QString text = buchung.Zeilen == 1 ? QStringLiteral("Der Wareneingang wurde verbucht: 1 Position.")
                                       : QStringLiteral("Der Wareneingang wurde verbucht: %1 Positionen.").arg(buchung.Zeilen);
    if (!buchung.Zugaenge.empty())
        text += QStringLiteral("\n");
    const auto menge = [](double value, const QString &einheit) {
        // The pattern shows at least one and at most three decimals.
        const QString number = GermanFormat::Format(value, u"0.0##");
        return einheit.isEmpty() ? number : number + QLatin1Char(' ') + einheit;
    };
    for (std::size_t i = 0; i < buchung.Zugaenge.size() && i < Shown; ++i) {
        const Buchung::Zugang &z = buchung.Zugaenge[i];
        // All four values go into one arg() call, which replaces them in a single pass; a
        // Bezeichnung that happens to contain "%3" is therefore left as it is.
        text += QStringLiteral("\n%1 %2: +%3, Ist Bestand jetzt %4")
                    .arg(z.EAN, z.Bezeichnung, menge(z.Menge, z.Einheit), menge(z.Bestand, z.Einheit));
    }
    // With 17 articles, 15 are listed and this line speaks of the other 2.
    if (buchung.Zugaenge.size() > Shown)
        text += QStringLiteral("\n… und %1 weitere Artikel").arg(buchung.Zugaenge.size() - Shown);
    return text;
}

std::vector<std::pair<qint64, QDate>> frmArtikelWarenEingang::FruehereEingaenge()
{
    std::vector<std::pair<qint64, QDate>> result;
    // The table is joined with itself: w is an unbooked line, e a booked line of the same order.
    // Two open lines and receipts on 3 May and 10 May make four joined rows, which the grouping
    // reduces to one with 3 May. BestellID 0 is left out because it marks lines without an order.
    const auto rs = gConnection->Execute(QStringLiteral(
        "SELECT w.BestellID, MIN(e.BuchungsDatum) FROM tbArtikelWarenEingang AS w INNER JOIN tbArtikelWarenEingang AS e "
        "ON e.BestellID=w.BestellID WHERE w.IsVerbucht=0 AND w.BestellID<>0 AND e.IsVerbucht<>0 "
        "GROUP BY w.BestellID ORDER BY w.BestellID;"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        result.emplace_back(rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value().toDateTime().date());
    return result;
}

void frmArtikelWarenEingang::cmdOK_Click()
{
    if (platform::ui::MsgBox(QStringLiteral("Möchten Sie den aktuellen Wareneingang wirklich verbuchen?"),
                             platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Wareneingang verbuchen..."))
        != platform::ui::vbYes)
        return;
    // An order received before is booked again only when the user says so.
    try {
        // Asked once per order, with No as the default button. A single No ends the whole booking,
        // not just that order, and nothing has been changed yet.
        for (const auto &[bestellID, tag] : FruehereEingaenge()) {
            if (platform::ui::MsgBox(QStringLiteral("Die Bestellung Nr. %1 wurde bereits am %2 als Wareneingang verbucht."
                                                    "\r\n\r\nMöchten Sie diese Bestellung trotzdem noch einmal verbuchen?")
                                         .arg(bestellID)
                                         .arg(tag.toString(QStringLiteral("dd.MM.yyyy"))),
                                     platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                     QStringLiteral("Wareneingang verbuchen..."))
                != platform::ui::vbYes)
                return;
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Procedure);
        return;
    }
    // Held in an optional so that it can be ended before a message appears; the early returns and
    // the error path rely on that too.
    std::optional<platform::ui::Hourglass> hourglass;
    hourglass.emplace();
    try {
        requeryList(false);
        // Asked before Verbuchen, so that no transaction is open while the user makes up his mind.
        const bool etiketten =
            platform::ui::MsgBox(QStringLiteral("Möchten Sie den erfassten Wareneingang als Druckauftrag für z.B. "
                                                "Etiketten erstellen?"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Wareneingang"))
            == platform::ui::vbYes;
        // Verbuchen reads the table itself, not the list on screen, so lines that arrive while the
        // question is open are booked as well.
        const Buchung buchung = Verbuchen(etiketten);
        if (!buchung.Fehlend.isEmpty()) {
            hourglass.reset();
            platform::ui::MsgBox(QStringLiteral("Der Wareneingang kann nicht verbucht werden, da folgende Artikel nicht "
                                                "mehr vorhanden sind:\n\n")
                                     + buchung.Fehlend.join(QLatin1Char('\n'))
                                     + QStringLiteral("\n\nLöschen Sie diese Positionen oder legen Sie die Artikel neu an."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Wareneingang verbuchen..."));
            requeryList(false);
            return;
        }
        if (!buchung.SerienNummer.isNull()) {
            hourglass.reset();
            platform::ui::MsgBox(QStringLiteral("Die Seriennummer '%1' des Artikels '%2' ist bereits vorhanden.")
                                     .arg(buchung.SerienNummer, buchung.SerienNummerEAN),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
            requeryList(false);
            return;
        }
        // The article shown keeps its place in the pane, with the stock it now has.
        QString gezeigt;
        // Read before the list is loaded again. Without a current row there is no field value to
        // read, hence the tests for Eof and Bof.
        PassOver([&] {
            if (m_rsArtikel && m_rsArtikel->State() == ado::adStateOpen && !m_rsArtikel->Eof() && !m_rsArtikel->Bof())
                gezeigt = TextOf(m_rsArtikel->Fields(QStringLiteral("EAN")).Value());
        });
        LoadWarenEingang();
        refreshArtikelFenster(etiketten);
        if (!gezeigt.isEmpty())
            ShowArtikelInfo(gezeigt);
        hourglass.reset();
        platform::ui::MsgBox(BuchungsMeldung(buchung), platform::ui::vbOKOnly | platform::ui::vbInformation,
                             QStringLiteral("Wareneingang verbuchen..."));
    } catch (const platform::Error &e) {
        hourglass.reset();
        mdlDezuzorurodu50::ShowError(e, Procedure);
        // Nothing may have been booked, or the failure came after the commit; reading the list
        // again shows which lines are still open.
        PassOver([this] { requeryList(false); });
    }
}

// The article window shows the new stock and serial numbers, and the labels queued, when it
// was open as this window loaded.
void frmArtikelWarenEingang::refreshArtikelFenster(bool etiketten)
{
    // The flag alone is not enough, as the window can have been closed since; Find() settles
    // whether it is still there.
    if (!gArtikelDetail.bArtikelWindow)
        return;
    ArtikelFenster *fenster = ArtikelFenster::Find();
    if (!fenster)
        return;
    PassOver([&] {
        if (const auto rs = fenster->RS_Artikel(); rs && rs->State() == ado::adStateOpen)
            rs->Requery();
        fenster->RefreshArtikelGrid();
    });
    // Kept apart from the article refresh, so that a failure there does not take the serial
    // numbers with it.
    PassOver([&] {
        if (const auto rs = fenster->RS_ArtikelSN(); rs && rs->State() == ado::adStateOpen)
            rs->Requery();
    });
    if (etiketten)
        PassOver([&] { fenster->PrintContainerChanged(); });
}
