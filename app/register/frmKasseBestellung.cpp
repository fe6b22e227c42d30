// The sale's lines: the grid and its catalogue, the total, quantity changes, voids, subtotals,
// the profit of a line, the line edit, discounts, the grid's events and the display lines.
#include "frmKasse.h"

#include "KasseGrenzen.h"
#include "RueckgabeMenge.h"

#include "frmKasseBuchungEdit.h"
#include "frmKasseRabatt.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/GutscheinCode.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/PictureFile.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Betraege.h>
#include <GewichtsZeile.h>
#include <PfandZeile.h>
#include <CApplication.h>
#include <CLineDisplay.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Panel.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>


namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::Internal::PassOver;
using VyxRegeln::Divide;

// The mark of a subtotal line in the EAN column. Subtotals added here carry it in WarenGruppe as
// well, and the cell formatting tells the two sorts apart by that.
const QString Zws = QStringLiteral("ZWS");
const QString CurrencyFormat = QStringLiteral("Currency");

QString textOf(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::TextOf(GetFieldValue(rs.Fields(QString::fromLatin1(column))));
}

double numberOf(const ado::Recordset &rs, const char *column)
{
    return GetFieldValue(rs.Fields(QString::fromLatin1(column))).toDouble();
}

bool flagOf(const ado::Recordset &rs, const char *column)
{
    return GetFieldValue(rs.Fields(QString::fromLatin1(column))).toBool();
}

Currency asCurrency(double value)
{
    // A value exactly halfway between two steps of Currency goes to the even one, so long sums do
    // not drift upwards.
    return Currency::fromDouble(value, RoundingMode::HalfEven);
}

void cancelPending(const std::shared_ptr<ado::Recordset> &rs)
{
    // Used in error handlers: an edit left open would be stored by the next move of the recordset.
    // A failure in here is passed over, so the first error is still the one shown.
    PassOver([&] {
        if (rs && rs->EditMode() != ado::adEditNone)
            rs->CancelUpdate();
    });
}

Qt::Alignment alignmentOf(int align)
{
    // 1 is right, 2 is centred and every other value, 0 included, is left.
    switch (align) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

const QLatin1String PfandEAN(VyxRegeln::PfandZeile::EAN);

// The line just before (davor) or just after the sale's line bestellID, by BestellID; an empty
// recordset at either end of the sale.
std::shared_ptr<ado::Recordset> nachbarZeile(const ado::Variant &bestellID, bool davor)
{
    return gOrderConnection->Execute(
        QStringLiteral("SELECT * FROM tbBestellung WHERE BestellID=(SELECT %1(BestellID) FROM tbBestellung "
                       "WHERE BestellID%2?);")
            .arg(davor ? QLatin1String("MAX") : QLatin1String("MIN"), davor ? QLatin1String("<") : QLatin1String(">")),
        {bestellID});
}

bool istArtikelZeile(const QString &ean)
{
    // Only the subtotal mark is compared without regard to letter case; the deposit EAN has to
    // match exactly.
    return ean.toUpper() != Zws && !GutscheinCode::IstGutschein(ean) && ean != PfandEAN;
}

// A deposit line the register added for the article line before it goes with that article:
// its quantity follows the article's, it is deleted with it and neither changed nor deleted on
// its own. A deposit line that follows no such article (a bottle returned on its own) is a
// line of its own.

// The article line the deposit line belongs to; nullptr for any other line.
std::shared_ptr<ado::Recordset> artikelDesPfands(const ado::Recordset &line)
{
    if (textOf(line, "EAN") != PfandEAN)
        return nullptr;
    // Only the directly preceding line is looked at. A subtotal or voucher in between therefore
    // makes the deposit a line of its own, even if the article stands further up.
    auto artikel = nachbarZeile(line.Fields(QStringLiteral("BestellID")).Value(), true);
    if (artikel && !artikel->Eof() && istArtikelZeile(textOf(*artikel, "EAN"))
        && VyxRegeln::IstPfandZeileVon(*gConnection, textOf(*artikel, "EAN"), textOf(line, "Bezeichnung")))
        return artikel;
    return nullptr;
}

// The deposit line the register added for the article line; nullptr when it has none.
std::shared_ptr<ado::Recordset> pfandDesArtikels(const ado::Recordset &line)
{
    // The counterpart of artikelDesPfands, with the same two tests seen from the article's side:
    // direct neighbour and matching designation. The two must stay in step, or a deposit could be
    // locked against changes without following its article.
    const QString ean = textOf(line, "EAN");
    if (!istArtikelZeile(ean))
        return nullptr;
    auto pfand = nachbarZeile(line.Fields(QStringLiteral("BestellID")).Value(), false);
    if (pfand && !pfand->Eof() && textOf(*pfand, "EAN") == PfandEAN
        && VyxRegeln::IstPfandZeileVon(*gConnection, ean, textOf(*pfand, "Bezeichnung")))
        return pfand;
    return nullptr;
}

// The deposit line pfand at its article's new quantity menge; its direction follows the
// article's: a refund while the article line takes back (a negative quantity), a charge while
// it sells, at the magnitude of the gross unit price it carries, as a deposit line of that
// quantity is priced. A deposit line that takes back a receipt's deposit line refunds as any
// return line does (RueckgabeMenge::Erstattung), within what is left of that line: the reason
// when the quantity is more than that.
std::optional<QString> pfandFuer(const ado::Recordset &pfand, double menge, VyxRegeln::PfandZeile &zeile)
{
    // Cleared first, so nothing from an earlier call remains. An empty return value means zeile is
    // filled and may be written; a text means the quantity was refused and zeile must not be used.
    zeile = VyxRegeln::PfandZeile();
    zeile.BasisMenge = numberOf(pfand, "BasisMenge");
    zeile.SteuerSatz = numberOf(pfand, "SteuerSatz");
    const std::optional<qint64> herkunft =
        RueckgabeMenge::Herkunft(pfand.Fields(QStringLiteral("BestellID")).Value().toLongLong());
    if (herkunft) {
        const qint64 bestellID = pfand.Fields(QStringLiteral("BestellID")).Value().toLongLong();
        // A line that takes back from a receipt is always negative, whatever sign the article's
        // quantity has: 2 and -2 both give -2.
        zeile.Menge = -std::abs(menge);
        if (const std::optional<QString> zuViel = RueckgabeMenge::MengeAbgelehnt(*herkunft, zeile.Menge, bestellID))
            return zuViel;
        // The unit prices stay as the line carries them and only the totals come from the refund.
        // If no refund can be worked out, the ordinary pricing below applies.
        if (const std::optional<VyxRegeln::ZeilenSummen> summen =
                RueckgabeMenge::Erstattung(*herkunft, zeile.Menge, bestellID)) {
            zeile.EinzelPreisBrutto = numberOf(pfand, "EinzelPreisBrutto");
            zeile.EinzelPreis = numberOf(pfand, "EinzelPreis");
            zeile.GesamtPreis = summen->GesamtPreis;
            zeile.GesamtPreisBrutto = summen->GesamtPreisBrutto;
            return std::nullopt;
        }
    }
    zeile.Menge = menge;
    // The sign lives in the quantity alone. A line carrying -0.25 whose article now stands at 3 is
    // priced at 0.25 for 3 pieces, not at a negative price.
    zeile.EinzelPreisBrutto = std::abs(numberOf(pfand, "EinzelPreisBrutto"));
    zeile.Berechnen();
    return std::nullopt;
}

void pfandSchreiben(const ado::Recordset &pfand, const VyxRegeln::PfandZeile &zeile)
{
    // The net price goes into OriginalPreis too, so the line shows no discount. It is written by
    // key, past the grid's recordset, which shows the new values only after a Requery.
    gOrderConnection->Execute(QStringLiteral("UPDATE tbBestellung SET Menge=?, EinzelPreis=?, OriginalPreis=?, "
                                             "GesamtPreis=?, GesamtPreisBrutto=? WHERE BestellID=?;"),
                              {zeile.Menge, zeile.EinzelPreis, zeile.EinzelPreis, zeile.GesamtPreis,
                               zeile.GesamtPreisBrutto, pfand.Fields(QStringLiteral("BestellID")).Value()});
}

QString pfandMeldung(const ado::Recordset &artikel, const char *was)
{
    // The second part completes the sentence, so was has to be a verb phrase without a full stop,
    // such as "folgt dessen Menge".
    return QStringLiteral("Das Pfand gehört zu „%1“ und %2.").arg(textOf(artikel, "Bezeichnung"), QString::fromUtf8(was));
}

} // namespace

bool frmKasse::isGutscheinEAN(const QString &ean)
{
    return GutscheinCode::IstGutschein(ean);
}

Currency frmKasse::gesamtSumme() const
{
    // Reads the field that ShowGesamtSumme fills and does not go to the database. After a change
    // to the lines it is right only once ShowGesamtSumme has run; an empty field counts as zero.
    const ado::Variant value = m_sevGesamt->value();
    return value.isNull() || value.isEmpty() ? Currency() : value.toCurrency();
}

// ---- The lines and the total -------------------------------------------------------------------

void frmKasse::LoadSQLFieldListBestellung()
{
    m_bestellung->LoadSQLFieldList();
}

void frmKasse::LoadBestellungen()
{
    // Includes the journal; used where a stored document may have changed it too.
    loadBestellungen(true);
}

void frmKasse::LoadBestellungenNachBuchung()
{
    loadBestellungen(false);
}

// Rebuilds everything on screen that depends on the sale: subtotals, lines, total, then the
// display, stock and picture of the last line. An empty sale brings the register back to its idle
// state instead.
void frmKasse::loadBestellungen(bool mitJornal)
{
    try {
        m_sspArtikelBild->clearPicture();
        m_sspArtikelBild->setCaption(QString());
        if (RS_Bestellung->State() != ado::adStateClosed)
            RS_Bestellung->Close();
        // Rows count from 1, so 0 matches none and the next row change writes the display even if
        // the row number is the same as before.
        m_nLastDisplayRow = 0;
        // Has to run before the load, so that the rows read next already hold the corrected
        // subtotals.
        UpdateZwischenSummen();
        {
            // Row changes fired while the grid fills are ignored. The block ends before
            // showCurrentLine, which would otherwise be ignored as well.
            const HoldRowChange hold(m_holdRowChange);
            m_bestellung->Load(RS_Bestellung, QStringLiteral(" ORDER BY BestellID ASC;"), {}, ado::adOpenDynamic,
                               ado::adLockOptimistic);
            ShowGesamtSumme();
            m_sevBestellung->MoveLast();
            // The lines at the end, where the grid now stands, formatted at once.
            m_sevBestellung->PrepareVisibleRows();
        }
        if (m_sevBestellung->rowCount() > 0)
            showCurrentLine();
        if (m_sevBestellung->rowCount() == 0) {
            ShowLagerBestand(QString());
            QString idle1;
            QString idle2;
            // Without a customer display both idle texts stay empty, and the labels of the
            // register are cleared with them.
            if (gOpos && gOpos->Display()) {
                idle1 = gOpos->Display()->DisplayText1();
                idle2 = gOpos->Display()->DisplayText2();
            }
            DisplayTextOut(idle1, 2, idle2, 2, QString(), 2, true);
            // An empty sale has no customer any more; the next one starts from customer 0.
            FindKunde(0);
        }
        if (mitJornal)
            LoadKasseBuchungen();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.LoadBestellungen"));
    }
}

void frmKasse::ShowGesamtSumme()
{
    PassOver([this] {
        const auto rows = gOrderConnection->Execute(
            QStringLiteral("SELECT SUM(GesamtPreisBrutto) AS Summe FROM tbBestellung WHERE EAN<>'ZWS'"));
        const ado::Variant summe = rows->Fields(0).Value();
        // The lines hold their totals to the cent: their sum as Currency is what posting stores.
        m_sevGesamt->setValue(summe.isNull() ? Currency() : asCurrency(summe.toDouble()));
        // The grid ends on its last line as a side effect, so a caller that wants another line to
        // be current has to move there afterwards.
        m_sevBestellung->MoveLast();
    });
}

void frmKasse::cmdBestellungListe_Click()
{
    m_bestellung->EditListe(&m_main);
}

// Walks the sale once with a running sum and writes it into each subtotal. Lines of 10.00 and
// 5.00, a subtotal, 2.00 and a second subtotal give 15.00 and 17.00, as the sum is not reset in
// between.
void frmKasse::UpdateZwischenSummen()
{
    PassOver([this] {
        // Uses a recordset of its own, so the grid's current line does not move. For the same
        // reason the callers must requery or reload to see the new subtotals.
        ado::Recordset lines;
        lines.setCursorLocation(ado::adUseClient);
        lines.Open(QStringLiteral("SELECT ") + m_bestellung->fieldList()
                       + QStringLiteral(" FROM tbBestellung ORDER BY BestellID ASC;"),
                   gOrderConnection, ado::adOpenDynamic, ado::adLockOptimistic);
        // Counted from the first line of the sale: every subtotal holds all lines above it.
        Currency summe;
        for (; !lines.Eof(); lines.MoveNext()) {
            if (textOf(lines, "EAN") == Zws) {
                ado::Field &brutto = lines.Fields(QStringLiteral("GesamtPreisBrutto"));
                // Only subtotals whose amount has changed are written, which spares an update for
                // each unchanged one.
                if (!(brutto.Value() == ado::Variant(summe.toDouble()))) {
                    brutto.setValue(summe.toDouble());
                    lines.Update();
                }
            } else {
                summe += asCurrency(numberOf(lines, "GesamtPreisBrutto"));
            }
        }
        lines.Close();
    });
}

// ---- Quantity change, void, subtotal ------------------------------------------------------------

bool frmKasse::AddMenge(double Anzahl)
{
    return changeMenge(Anzahl, true);
}

bool frmKasse::RemoveMenge(double Anzahl)
{
    return changeMenge(Anzahl, false);
}

// Shared by AddMenge and RemoveMenge; Anzahl is always positive and raise gives the direction.
// False means nothing was changed. No message appears for a refusal; the reason for a limit or for
// a bound deposit goes to grenze when the caller passes one.
bool frmKasse::changeMenge(double Anzahl, bool raise, QString *grenze)
{
    try {
        if (m_sevBestellung->rowCount() == 0 || RS_Bestellung->Eof() || RS_Bestellung->Bof())
            return false;
        ado::Recordset &rs = *RS_Bestellung;
        const QString ean = textOf(rs, "EAN").toUpper();
        // Subtotals have no quantity; a voucher and a serial number stand for one item each.
        if (ean == Zws || isGutscheinEAN(ean) || flagOf(rs, "IsSNAngabe"))
            return false;
        // Written as a negated comparison so that a value that is not a number is refused along
        // with zero and negative ones.
        if (!(Anzahl > 0))
            return false;
        // A deposit bound to an article gets its quantity through that article, in the second half
        // of this method, and never directly.
        if (const auto artikel = artikelDesPfands(rs)) {
            if (grenze)
                *grenze = pfandMeldung(*artikel, "folgt dessen Menge");
            return false;
        }
        const double menge = numberOf(rs, "Menge");
        // With a sale of 3, lowering by 2 leaves 1 and passes, while lowering by 3 gives 0 and is
        // refused. With a return of -2, raising by 1 gives -1 and passes, while raising by 2 would
        // reach 0 and is refused.
        const double neu = raise ? menge + Anzahl : menge - Anzahl;
        // A line is voided instead of lowered to zero, and a return never turns into a sale.
        if (raise ? (menge < 0 && neu >= 0) : neu <= 0)
            return false;
        const qint32 bestellID = rs.Fields(QStringLiteral("BestellID")).Value().toInt();
        // A line that takes back a receipt's line stays within what is left of it.
        const std::optional<qint64> herkunft = RueckgabeMenge::Herkunft(bestellID);
        if (herkunft) {
            if (neu >= 0)
                return false;
            // The line's own id goes along with the new quantity, since this line already takes
            // back part of what is being counted.
            if (const std::optional<QString> zuViel = RueckgabeMenge::MengeAbgelehnt(*herkunft, neu, bestellID)) {
                if (grenze)
                    *grenze = *zuViel;
                return false;
            }
        }
        // The line keeps its direction: a return raised or lowered stays a refund, one that takes
        // back a receipt's line refunds within what is left of that line's total.
        std::optional<VyxRegeln::ZeilenSummen> summen;
        if (herkunft)
            summen = RueckgabeMenge::Erstattung(*herkunft, neu, bestellID);
        // Also the way out when a line has an origin but no refund could be worked out for it. The
        // line's present gross total goes in as well, next to its price, base quantity and tax
        // rate.
        if (!summen)
            summen = VyxRegeln::SummenFuerMenge(numberOf(rs, "EinzelPreisBrutto"), neu, numberOf(rs, "BasisMenge"),
                                                numberOf(rs, "SteuerSatz"), numberOf(rs, "GesamtPreisBrutto"));
        std::optional<QString> zuGross =
            KasseGrenzen::ZeileImVerkaufAbgelehnt(*gOrderConnection, neu, summen->GesamtPreisBrutto, bestellID);
        // The article's deposit line follows it.
        const std::shared_ptr<ado::Recordset> pfand = pfandDesArtikels(rs);
        // The deposit is worked out and checked before anything is written, so a limit hit by
        // either line leaves both as they were.
        std::optional<VyxRegeln::PfandZeile> pfandNeu;
        if (pfand && !zuGross) {
            pfandNeu.emplace();
            zuGross = pfandFuer(*pfand, neu, *pfandNeu);
            if (!zuGross)
                zuGross = KasseGrenzen::ZeileImVerkaufAbgelehnt(*gOrderConnection, neu, pfandNeu->GesamtPreisBrutto,
                                                                pfand->Fields(QStringLiteral("BestellID")).Value().toInt());
        }
        if (zuGross) {
            if (grenze)
                *grenze = *zuGross;
            return false;
        }
        // Held until the method returns, because the requery and the repositioning below move the
        // current row.
        const HoldRowChange hold(m_holdRowChange);
        {
            // Article and deposit are written in one transaction; a deposit that cannot be stored
            // takes the article's new quantity back with it.
            ado::TransactionGuard order(*gOrderConnection);
            rs.Fields(QStringLiteral("Menge")).setValue(neu);
            rs.Fields(QStringLiteral("GesamtPreisBrutto")).setValue(summen->GesamtPreisBrutto);
            rs.Fields(QStringLiteral("GesamtPreis")).setValue(summen->GesamtPreis);
            rs.Update();
            if (pfandNeu)
                pfandSchreiben(*pfand, *pfandNeu);
            order.commit();
        }
        UpdateZwischenSummen();
        // The subtotals written meanwhile show once the caller refreshes the grid.
        const long position = rs.AbsolutePosition();
        // A requery goes back to the first line, so the position is put back afterwards, provided
        // it still lies within the lines.
        rs.Requery();
        if (position > 0 && position <= rs.RecordCount())
            rs.setAbsolutePosition(position);
        return true;
    } catch (const platform::Error &e) {
        // The open edit has to go before the requery, which cannot run cleanly over a pending
        // change.
        cancelPending(RS_Bestellung);
        // A change rolled back leaves no trace in the lines shown either.
        PassOver([this] { RS_Bestellung->Requery(); });
        mdlDezuzorurodu50::ShowError(e, raise ? QStringLiteral("frmKasse.AddMenge") : QStringLiteral("frmKasse.RemoveMenge"));
        return false;
    }
}

// Removes the current line together with the deposit that follows it. Article and deposit lines
// leave an entry in tbStornos; all checks come before the first write.
void frmKasse::cmdStorno_Click()
{
    showSaleTab();
    try {
        if (m_sevBestellung->rowCount() == 0) {
            ArtikelNotFound(QStringLiteral("Es sind keine Buchungen vorhanden."));
            return;
        }
        if (!CheckRecht(Rechte::FehlBuchung, QStringLiteral("Fehlbuchung..."), &m_main)) {
            FocusInput();
            return;
        }
        const ado::Recordset &line = *RS_Bestellung;
        const ado::Variant bestellID = line.Fields(QStringLiteral("BestellID")).Value();
        const QString ean = textOf(line, "EAN");
        // A bound deposit is refused here and sent back to its article, where the void takes both
        // lines.
        if (const auto artikel = artikelDesPfands(line)) {
            ArtikelNotFound(pfandMeldung(*artikel, "kann nur mit diesem Artikel entfernt werden"));
            FocusInput();
            return;
        }
        // Looked up while the article line still exists, because the deposit is found only as its
        // direct neighbour.
        const std::shared_ptr<ado::Recordset> pfand = pfandDesArtikels(line);
        // Subtotal and voucher lines are only deleted; an article line is logged first, under
        // the signed-in user also when another member granted the void. A serial number's row
        // in tbArtikelSerienNummern stays as it is.
        const auto protokollieren = [](const ado::Recordset &line) {
            const QString ean = textOf(line, "EAN");
            ado::Recordset log;
            log.setCursorLocation(ado::adUseClient);
            // Opened only to take the new row. The amounts are copied as the line holds them at
            // this moment, since the line itself is gone after the void.
            log.Open(QStringLiteral("SELECT * FROM tbStornos WHERE (ID=0);"), gConnection, ado::adOpenDynamic,
                     ado::adLockOptimistic);
            log.AddNew();
            const auto set = [&log](const char *column, const ado::Variant &value) {
                log.Fields(QString::fromLatin1(column)).setValue(value);
            };
            set("Maschine", gSystem->ComputerName());
            set("PersonalNr", gUser ? GetFieldValue(gUser->Fields(QStringLiteral("PersonalNr"))) : ado::Variant(0));
            set("PersonalName", gUser ? GetFieldValue(gUser->Fields(QStringLiteral("LoginName"))) : ado::Variant(QString()));
            set("EAN", ean);
            set("WarenGruppe", textOf(line, "WarenGruppe"));
            set("ArtikelName", textOf(line, "Bezeichnung").left(50));
            for (const char *column : {"BasisMenge", "Menge"})
                set(column, numberOf(line, column));
            set("Einheit", textOf(line, "Einheit"));
            for (const char *column : {"SteuerSatz", "EKPreis", "EinzelPreis", "EinzelPreisBrutto", "GesamtPreis",
                                       "GesamtPreisBrutto"})
                set(column, numberOf(line, column));
            log.Update();
            log.Close();
        };
        // The void and its log land together.
        ado::TransactionGuard transaction(*gConnection);
        if (ean.toUpper() != Zws && !isGutscheinEAN(ean))
            protokollieren(line);
        // The deposit gets a log row of its own, with its own quantity and amounts.
        if (pfand)
            protokollieren(*pfand);
        transaction.commit();
        // The sale is kept on another connection than the log, so it needs its own transaction, in
        // which article and deposit are deleted together.
        ado::TransactionGuard order(*gOrderConnection);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung WHERE BestellID=?;"), {bestellID});
        if (pfand)
            gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung WHERE BestellID=?;"),
                                      {pfand->Fields(QStringLiteral("BestellID")).Value()});
        order.commit();
        // A void changes the sale, not the journal.
        loadBestellungen(false);
        FocusInput();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdStorno_Click"));
        FocusInput();
    }
}

// Adds a subtotal through the same path as an article: the global article record is filled and
// AddBestellung writes the line from it.
void frmKasse::cmdZwischenSumme_Click()
{
    showSaleTab();
    if (m_sevBestellung->rowCount() == 0) {
        ArtikelNotFound(QStringLiteral("Es sind keine Buchungen vorhanden."));
        FocusInput();
        return;
    }
    bool adjacent = false;
    PassOver([&] {
        const ado::Recordset &rs = *RS_Bestellung;
        // The last line is read by its zero-based index, so the current line of the grid stays
        // where it is. With 4 lines, index 3 is examined.
        const long last = rs.RecordCount() - 1;
        const auto value = [&](const char *column) {
            return mdlDezuzorurodu50::TextOf(rs.valueAt(last, rs.Fields().indexOf(QString::fromLatin1(column))));
        };
        // Only a subtotal as the very last line blocks a second one; after a further article
        // another subtotal is allowed. If the read fails, the flag stays false and the subtotal is
        // added.
        adjacent = value("EAN") == Zws && value("WarenGruppe") == Zws;
    });
    if (adjacent) {
        ArtikelNotFound(QStringLiteral("Zwischensumme bereits erstellt."));
        FocusInput();
        return;
    }
    KasseArtikelRecord &a = gKasseArtikel;
    // Emptied first so that no price, quantity or flag of the article recorded before gets into
    // the subtotal.
    a = KasseArtikelRecord{};
    a.EAN = Zws;
    a.WarenGruppe = Zws;
    a.Bezeichnung = QStringLiteral("Zwischensumme");
    // The total shown covers all lines so far, which is just what a subtotal at the end of the
    // sale holds. UpdateZwischenSummen corrects it later when lines above it change.
    a.GesamtPreisBrutto = gesamtSumme().toDouble();
    AddBestellung();
    PassOver([this] {
        m_txtInput->setText(QString());
        m_txtMal->setText(QString());
    });
    FocusInput();
}

// ---- Profit, line edit, discounts ---------------------------------------------------------------

void frmKasse::ShowGewinnDialog()
{
    try {
        if (m_sevBestellung->rowCount() == 0) {
            ArtikelNotFound(QStringLiteral("Keine aktuellen Bestelldaten vorhanden."));
            FocusInput();
            return;
        }
        const ado::Recordset &line = *RS_Bestellung;
        if (textOf(line, "EAN").toUpper() == Zws) {
            ArtikelNotFound(QStringLiteral("Keine Gewinnanzeige möglich"));
            FocusInput();
            return;
        }
        // The dialog reveals the purchase price, so it asks for the same right without which the
        // grid leaves its EKPreis column blank.
        if (!CheckRecht(Rechte::Artikel, QStringLiteral("Artikelverwaltung..."), &m_main)) {
            FocusInput();
            return;
        }
        const double gesamt = numberOf(line, "GesamtPreis");
        const double menge = numberOf(line, "Menge");
        const double basis = numberOf(line, "BasisMenge");
        const double ekPreis = numberOf(line, "EKPreis");
        const Currency vk = asCurrency(gesamt);
        // Purchase prices apply to the base quantity: 350 g with a base of 100 and a price of 1.50
        // cost 350 * 1.50 / 100 = 5.25. With a net total of 8.15 the gross profit is 2.90.
        const Currency ek = asCurrency(Divide(menge * ekPreis, basis));
        const Currency gewinn = asCurrency(gesamt - Divide(menge, basis) * ekPreis);
        const double prozent = mdlDezuzorurodu50::GetRabattProzent(vk, ek);
        const QString text = QStringLiteral("Die Gewinnermittlung für den Artikel ") + textOf(line, "Bezeichnung")
                             + QStringLiteral(" ergab folgende Daten:\r\n\r\n")
                             + QStringLiteral("VK Preis Netto\t") + GermanFormat::Format(vk, CurrencyFormat)
                             + QStringLiteral("\r\nEK Preis Netto\t") + GermanFormat::Format(ek, CurrencyFormat)
                             + QStringLiteral("\r\nRoh Gewinn:\t") + GermanFormat::Format(gewinn, CurrencyFormat)
                             + QStringLiteral("\r\nin Prozent:\t") + GermanFormat::Format(prozent, u"0.0")
                             + QStringLiteral(" %");
        platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Gewinnermittlung"));
        FocusInput();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.ShowGewinnDialog"));
    }
}

// Opens the line editor on the grid's own recordset and then brings the deposit, the subtotals and
// the total into line with the result. The global gKasseBuchungEdit carries the recordset in and
// the outcome back.
void frmKasse::cmdBestellungEdit_Click()
{
    try {
        if (m_sevBestellung->rowCount() == 0) {
            ArtikelNotFound(QStringLiteral("Keine aktuellen Bestelldaten vorhanden."));
            FocusInput();
            return;
        }
        const QString ean = textOf(*RS_Bestellung, "EAN");
        if (ean.toUpper() == Zws) {
            ArtikelNotFound(QStringLiteral("Zwischensumme kann nicht bearbeitet werden."));
            FocusInput();
            return;
        }
        // Subtotals, vouchers and bound deposits are turned away before the right is asked, so
        // nobody has to grant a right for a line that cannot be edited anyway.
        if (isGutscheinEAN(ean)) {
            ArtikelNotFound(QStringLiteral("Gutschein kann nicht bearbeitet werden."));
            FocusInput();
            return;
        }
        if (const auto artikel = artikelDesPfands(*RS_Bestellung)) {
            ArtikelNotFound(pfandMeldung(*artikel, "kann nur mit diesem Artikel geändert werden"));
            FocusInput();
            return;
        }
        if (!CheckRecht(Rechte::PosEdit, QStringLiteral("Position bearbeiten..."), &m_main)) {
            FocusInput();
            return;
        }
        const std::shared_ptr<ado::Recordset> pfand = pfandDesArtikels(*RS_Bestellung);
        // The article line as it stands, put back when its deposit cannot follow the new quantity.
        std::vector<std::pair<QString, ado::Variant>> vorher;
        if (pfand) {
            // Copied by value before the dialog, as the dialog works on this same recordset.
            // Without a deposit there is nothing that could fail to follow, and the copy stays
            // empty.
            for (const ado::Field &field : RS_Bestellung->Fields())
                vorher.emplace_back(field.Name(), field.Value());
        }
        // The flags are global and would still hold the answer of the previous dialog if they were
        // not cleared here.
        gKasseBuchungEdit.bOK = false;
        gKasseBuchungEdit.bEntfernen = false;
        gKasseBuchungEdit.RS_Bestellung = RS_Bestellung;
        frmKasseBuchungEdit(&m_main).exec();
        gKasseBuchungEdit.RS_Bestellung.reset();
        // Quantity 0 is the line's void, with its right, its log and its deposit line.
        if (gKasseBuchungEdit.bEntfernen) {
            gKasseBuchungEdit.bEntfernen = false;
            cmdStorno_Click();
            return;
        }
        if (gKasseBuchungEdit.bOK) {
            // The deposit line follows the article's quantity.
            if (pfand) {
                // Read after the dialog, so this is the new quantity, while pfand still holds the
                // values from before it.
                const double menge = numberOf(*RS_Bestellung, "Menge");
                VyxRegeln::PfandZeile zeile;
                if (const std::optional<QString> zuViel = pfandFuer(*pfand, menge, zeile)) {
                    // The line gets back every field except its key, which identifies it and has
                    // not changed.
                    for (const auto &[name, value] : vorher) {
                        if (name.compare(QLatin1String("BestellID"), Qt::CaseInsensitive) != 0)
                            RS_Bestellung->Fields(name).setValue(value);
                    }
                    RS_Bestellung->Update();
                    platform::ui::MsgBox(*zuViel, platform::ui::vbOKOnly | platform::ui::vbInformation,
                                         QStringLiteral("Systemmeldung..."));
                } else if (menge != numberOf(*pfand, "Menge")) {
                    // Reached only when the quantity differs, so an edit of the price or the text
                    // alone leaves the deposit line untouched.
                    pfandSchreiben(*pfand, zeile);
                }
            }
            // The subtotals are written to the table first and then read in by the requery. The
            // other way round, the grid would show the old ones.
            UpdateZwischenSummen();
            RS_Bestellung->Requery();
            m_sevBestellung->Refresh();
            ShowGesamtSumme();
            showCurrentLine();
        }
        FocusInput();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.cmdBestellungEdit_Click"));
        FocusInput();
    }
}

// The discount of the current line: the new percentage taken off the line's undiscounted net
// price (OriginalPreis) as the customer's discount and a document's line take it, the totals
// from that decimal price rounded once, to the cent, by the rule of every new line
// (SummenAusNetto); the gross unit price is the net one with VAT, unrounded.
void frmKasse::applyRabatt(double rabatt)
{
    ado::Recordset &rs = *RS_Bestellung;
    const auto field = [&rs](const char *column) -> ado::Field & { return rs.Fields(QString::fromLatin1(column)); };
    // Always starting from the undiscounted price means a new discount replaces the old one: 10
    // percent followed by 20 percent on 10.00 gives 8.00, not 7.20.
    const double original = numberOf(rs, "OriginalPreis");
    const double satz = numberOf(rs, "SteuerSatz");
    // At 10 percent, 10.00 net becomes 9.00. With 19 percent VAT the gross unit price is 10.71,
    // and 2 pieces with a base quantity of 1 come to 18.00 net and 21.42 gross.
    const double netto = original - original / 100 * rabatt;
    const VyxRegeln::ZeilenSummen summen =
        VyxRegeln::SummenAusNetto(netto, numberOf(rs, "Menge"), numberOf(rs, "BasisMenge"), satz);
    // The fields are only set here. Each caller has to follow with Update(), and on an error with
    // cancelPending.
    field("Rabatt").setValue(rabatt);
    field("EinzelPreis").setValue(netto);
    field("EinzelPreisBrutto").setValue(netto * (satz / 100 + 1));
    field("GesamtPreis").setValue(summen.GesamtPreis);
    field("GesamtPreisBrutto").setValue(summen.GesamtPreisBrutto);
}

namespace {

// The right Rabatt and the percentage: false when either was refused or cancelled.
bool askRabatt(frmKasse &kasse, QWidget *owner)
{
    if (!CheckRecht(Rechte::Rabatt, QStringLiteral("Rabatt vergeben..."), owner))
        return false;
    // Reset before the dialog, so closing it without an answer counts as a refusal and no earlier
    // percentage is used.
    gKasseRabatt.bOK = false;
    gKasseRabatt.Rabatt = 0;
    frmKasseRabatt(kasse, owner).exec();
    return gKasseRabatt.bOK;
}

} // namespace

void frmKasse::SetEinzelRabatt()
{
    try {
        if (m_sevBestellung->rowCount() == 0) {
            ArtikelNotFound(QStringLiteral("Keine Buchungen vorhanden."));
            FocusInput();
            return;
        }
        const ado::Recordset &line = *RS_Bestellung;
        // The first reason that applies is the one shown: a promotional price comes before a
        // missing discount flag, and that before a quantity of zero or less. The right is asked
        // only when none applies.
        const char *refusal = nullptr;
        if (flagOf(line, "IsPreisAktion"))
            refusal = "Rabatt nicht möglich - Aktionspreis.";
        else if (!flagOf(line, "IsRabatt"))
            refusal = "Artikel kann nicht rabattiert werden.";
        else if (numberOf(line, "Menge") <= 0)
            refusal = "Negative Mengen können nicht rabattiert werden.";
        if (refusal) {
            ArtikelNotFound(QString::fromUtf8(refusal));
            FocusInput();
            return;
        }
        if (!askRabatt(*this, &m_main)) {
            FocusInput();
            return;
        }
        // A single line takes the percentage as entered, even when it is lower than its present
        // discount; only the discount on the whole sale keeps the larger one.
        applyRabatt(gKasseRabatt.Rabatt);
        RS_Bestellung->Update();
        ShowGesamtSumme();
        // Comes before the requery, so the grid reads the line and the changed subtotals in one
        // go.
        UpdateZwischenSummen();
        RS_Bestellung->Requery();
        m_sevBestellung->Refresh();
        showCurrentLine();
    } catch (const platform::Error &e) {
        cancelPending(RS_Bestellung);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.SetEinzelRabatt"));
    }
}

// Applies one percentage to every line that may take it. Unsuitable lines, subtotals among them
// unless they are flagged for discounts, are passed over without a message, whereas
// SetEinzelRabatt gives the reason.
void frmKasse::SetGesamtRabatt()
{
    try {
        if (m_sevBestellung->rowCount() == 0) {
            ArtikelNotFound(QStringLiteral("Keine Buchungen vorhanden."));
            FocusInput();
            return;
        }
        if (!askRabatt(*this, &m_main)) {
            FocusInput();
            return;
        }
        ado::Recordset &rs = *RS_Bestellung;
        // The loop moves the grid's own recordset, and each step would otherwise write to the
        // display and look up stock and picture.
        const HoldRowChange hold(m_holdRowChange);
        // A total discount never raises a price: a line whose own discount (the customer's, a
        // line discount) is as large keeps it.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // With 10 percent for the sale, a line at 15 keeps its 15 and a line at 5 goes to 10.
            // A line already at 10 is not written again.
            if (numberOf(rs, "Menge") > 0 && !flagOf(rs, "IsPreisAktion") && flagOf(rs, "IsRabatt")
                && numberOf(rs, "Rabatt") < gKasseRabatt.Rabatt) {
                applyRabatt(gKasseRabatt.Rabatt);
                rs.Update();
            }
        }
        // A discount changes the sale, not the journal.
        loadBestellungen(false);
        FocusInput();
    } catch (const platform::Error &e) {
        cancelPending(RS_Bestellung);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.SetGesamtRabatt"));
        FocusInput();
    }
}

// ---- The sale grid's events and the display lines ------------------------------------------------

void frmKasse::showCurrentLine()
{
    // Forces the display to be written even when the row number is unchanged, for instance after
    // an edit of the same line.
    m_nLastDisplayRow = 0;
    sevBestellung_RowChange(m_sevBestellung->row());
}

void frmKasse::sevBestellung_RowChange(int row)
{
    try {
        // Grid rows count from 1, so 0 means no current row. Nothing at all is refreshed while the
        // row change is held.
        if (m_holdRowChange || row < 1 || row > m_sevBestellung->rowCount())
            return;
        const auto cell = [this, row](const char *key) {
            return m_sevBestellung->CellValue(row, QString::fromLatin1(key));
        };
        const auto number = [&cell](const char *key) {
            const ado::Variant value = cell(key);
            return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
        };
        // While m_bKassiervorgang is set the display keeps its text, and the row is not remembered
        // either, so it can still be written later. Stock and picture are refreshed regardless.
        if (!m_bKassiervorgang && row != m_nLastDisplayRow) {
            const double brutto = number("GesamtPreisBrutto");
            // The line's name stands on the left, its amount and the sale's total on the right.
            // With gDisabledRefreshDisplay set, the labels at the register still change but the
            // customer display does not.
            DisplayTextOut(mdlDezuzorurodu50::TextOf(cell("Bezeichnung")), 0,
                           GermanFormat::Format(brutto, CurrencyFormat), 1,
                           QStringLiteral("Gesamt: ") + GermanFormat::Format(gesamtSumme(), CurrencyFormat), 1,
                           !gDisabledRefreshDisplay);
            m_nLastDisplayRow = row;
        }

        // Stock of the line's article.
        if (number("IsLager") == 0) {
            ShowLagerBestand(QStringLiteral("Keine Lagerhaltung"));
        } else {
            // The recordset is a member reused for each row, so the one left open by the previous
            // row has to be closed before it can be opened again.
            if (tmpArtikel->State() != ado::adStateClosed)
                tmpArtikel->Close();
            tmpArtikel->Open(
                QStringLiteral("SELECT IstBestand, VEEinheit, Einheit, VEMenge, IsWiegeWare FROM tbArtikel WHERE EAN=?;"),
                {mdlDezuzorurodu50::TextOf(cell("EAN"))});
            if (tmpArtikel->Eof())
                ShowLagerBestand(QStringLiteral("Lagerbestand: unbekannt"));
            else
                ShowLagerBestand(QStringLiteral("Lagerbestand: ") + mdlDezuzorurodu50::TextOf(tmpArtikel->Fields(0).Value())
                                 + QLatin1Char(' ')
                                 + mdlDezuzorurodu50::LagerEinheit(
                                     [this](const QString &name) { return tmpArtikel->Fields(name).Value(); }));
        }

        // The article's picture.
        const QString fileName = mdlDezuzorurodu50::TextOf(cell("FileName")).trimmed();
        // Taken away before the new one is looked for, so the previous article's picture never
        // stands next to this line.
        m_sspArtikelBild->clearPicture();
        if (fileName.isEmpty()) {
            m_sspArtikelBild->setCaption(QStringLiteral("Kein Artikelbild vorhanden."));
            return;
        }
        const std::optional<QString> path = mdlDezuzorurodu50::PictureInFolder(gPictureArtikelPath, fileName);
        if (!path) {
            m_sspArtikelBild->setCaption(QStringLiteral("Artikelbild kann nicht angezeigt werden."));
            return;
        }
        m_sspArtikelBild->setCaption(QString());
        m_sspArtikelBild->setPicture(*path);
    } catch (const std::exception &) {
        PassOver([this] {
            m_sspArtikelBild->clearPicture();
            m_sspArtikelBild->setCaption(QStringLiteral("Artikelbild kann nicht angezeigt werden."));
        });
    }
}

// Changes only what the row shows; the stored values stay as they are and are what number() reads.
// The order counts, since later steps overwrite earlier texts: weighed goods replace the plain
// prices, the missing right blanks EKPreis, and subtotals are cleared last.
void frmKasse::sevBestellung_CellFormat(int, platform::ui::LoadedRow &rowObject)
{
    const auto value = [&rowObject](const char *key) { return rowObject.Value(QString::fromLatin1(key)); };
    // A value the line does not hold (a Null purchase price of a line another part wrote)
    // leaves its cell as the grid shows it: nothing to format, no error to pass over.
    const auto number = [&value](const char *key) -> std::optional<double> {
        const ado::Variant v = value(key);
        if (v.isNull())
            return std::nullopt;
        return v.toDouble();
    };
    static const char *const amounts[] = {"EKPreis", "EinzelPreis", "EinzelPreisBrutto", "GesamtPreis",
                                          "GesamtPreisBrutto"};
    // Each column is guarded separately, so one that is not in the list does not keep the others
    // from being formatted.
    for (const char *key : amounts)
        PassOver([&] {
            if (const std::optional<double> amount = number(key))
                rowObject.SetText(QString::fromLatin1(key), GermanFormat::Format(*amount, CurrencyFormat));
        });
    PassOver([&] {
        if (const std::optional<double> satz = number("SteuerSatz"))
            rowObject.SetText(QStringLiteral("SteuerSatz"), GermanFormat::Format(*satz, u"0.0") + QStringLiteral(" %"));
    });
    // A weighed quantity shows its unit, and its unit price says what it is the price of:
    // "0,350 kg" at "24,90 €/kg", "350 g" at "2,49 €/100 g".
    PassOver([&] {
        // Runs after the plain amounts on purpose of order: it replaces their text for weighed
        // goods and leaves other lines alone. A missing base quantity counts as 1.
        const std::optional<double> menge = number("Menge");
        if (!menge)
            return;
        const std::optional<VyxRegeln::GewichtsZeile> gewicht = VyxRegeln::GewichtsAnzeige(
            *menge, mdlDezuzorurodu50::TextOf(value("Einheit")), number("BasisMenge").value_or(1));
        if (!gewicht)
            return;
        rowObject.SetText(QStringLiteral("Menge"), gewicht->Menge);
        for (const char *key : {"EinzelPreis", "EinzelPreisBrutto"}) {
            const std::optional<double> preis = number(key);
            if (!preis)
                return;
            rowObject.SetText(QString::fromLatin1(key), GermanFormat::Format(*preis, CurrencyFormat) + QLatin1Char('/') + gewicht->Je);
        }
    });
    PassOver([&] {
        // The column is stored net but shown gross: 10.00 at 19 percent appears as 11.90. Without
        // a price or a rate the cell stays as it is.
        const std::optional<double> original = number("OriginalPreis");
        const std::optional<double> satz = original ? number("SteuerSatz") : std::nullopt;
        if (original && satz)
            rowObject.SetText(QStringLiteral("OriginalPreis"),
                              GermanFormat::Format(*original * (1 + *satz / 100), CurrencyFormat));
    });
    for (const char *key : {"EKPreis", "EinzelPreis", "EinzelPreisBrutto", "GesamtPreis", "GesamtPreisBrutto",
                            "OriginalPreis"}) {
        PassOver([&] {
            // Colour 255 is pure red, as the lowest byte of an OLE colour is the red part. The
            // test uses the stored number, not the formatted text.
            if (const std::optional<double> amount = number(key); amount && *amount < 0)
                rowObject.SetForeColor(QString::fromLatin1(key), platform::ui::OleColor(255));
        });
    }
    PassOver([&] {
        // Has to follow the formatting of the amounts, which would otherwise write the purchase
        // price back into the cell.
        if (!gRechte[Rechte::Artikel])
            rowObject.SetText(QStringLiteral("EKPreis"), QString());
    });
    // Stays false when the EAN cannot be read, and the row is then shown like an article line.
    bool zws = false;
    PassOver([&] { zws = mdlDezuzorurodu50::TextOf(value("EAN")) == Zws; });
    if (!zws)
        return;
    // Only the columns the list shows (the catalogue may leave some out).
    for (const char *key : {"Menge", "SteuerSatz", "EinzelPreis", "EinzelPreisBrutto", "Datum", "Zeit", "EKPreis",
                            "GesamtPreis", "WarenGruppe", "EAN", "LangText", "Station", "PersonalNr"})
        PassOver([&] {
            if (m_sevBestellung->IndexOf(QString::fromLatin1(key)) >= 0)
                rowObject.SetText(QString::fromLatin1(key), QString());
        });
    PassOver([&] {
        // A subtotal with the mark in both columns shows its amount in bold. A line with the mark
        // only in EAN shows no amount.
        if (mdlDezuzorurodu50::TextOf(value("WarenGruppe")) == Zws) {
            rowObject.SetBold(QStringLiteral("GesamtPreisBrutto"), true);
            rowObject.SetBold(QStringLiteral("Bezeichnung"), true);
        } else {
            rowObject.SetText(QStringLiteral("GesamtPreisBrutto"), QString());
        }
    });
    for (const char *key : {"Rabatt", "OriginalPreis"})
        PassOver([&] { rowObject.SetText(QString::fromLatin1(key), QString()); });
}

void frmKasse::sevBestellung_GotFocus()
{
    // The grid does not keep the keyboard: the focus goes straight back to the input, so the next
    // entry lands there.
    PassOver([this] { FocusInput(); });
}

void frmKasse::DisplayTextOut(const QString &szLine1, int Align1, const QString &szLine2, int Align2,
                              const QString &szLine3, int Align3, bool bRefreshDisplay)
{
    PassOver([&] {
        // The pairs refer to the caller's texts without copying them, which is fine because they
        // live only for this call. There are three, so m_lblDisplayText must not hold more than
        // three labels.
        const std::pair<const QString &, int> lines[] = {{szLine1, Align1}, {szLine2, Align2}, {szLine3, Align3}};
        for (std::size_t i = 0; i < m_lblDisplayText.size(); ++i) {
            m_lblDisplayText[i]->setText(lines[i].first);
            m_lblDisplayText[i]->setAlignment(alignmentOf(lines[i].second));
        }
        // The customer display receives the first two lines only; the third, such as the running
        // total, appears just on the register's labels.
        if (bRefreshDisplay)
            CustomerDisplayOut(szLine1, Align1, szLine2, Align2);
    });
}
