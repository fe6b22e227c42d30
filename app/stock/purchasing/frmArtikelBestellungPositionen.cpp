// Lines of the purchase order: by the supplier's order number, through the article search and
// from the mobile device; grid edits with the price written back, deletes, and the order value.
#include "frmArtikelBestellung.h"

#include <CBestellung.h>
#include "articles/frmArtikelSearch.h"
#include "common/AddInFarben.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LieferantenBestellung.h"
#include "common/PassOver_p.h"
#include "common/Protokolle.h"
#include "common/frmInputBox.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"

#include <AdoConstants.h>
#include <CaptionEdit.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <Currency.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <ProfileString.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <Windows.h>

#include <QLabel>

#include <optional>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::TextOf;
using mdlDezuzorurodu50::Internal::PassOver;

const QString MessageTitle = QStringLiteral("Systemmeldung...");

void information(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
}

// The supplier's article rows of the window's supplier, lowest ID first, by one column.
std::shared_ptr<ado::Recordset> lieferantenArtikel(const char *column, const QString &value)
{
    // The column goes into the SQL text itself and must be a fixed column name such as BestellNr
    // or EAN; the value typed by the user is bound as a parameter. The inner join drops supplier
    // rows that have no article. The callers read only the first row, so among duplicates the one
    // with the lowest ID decides.
    return gConnection->Execute(
        QStringLiteral("SELECT tbArtikel.EAN, tbArtikelLieferanten.BestellNr, tbArtikel.Bezeichnung, tbArtikel.Zusatz1, "
                       "tbArtikel.Zusatz2, tbArtikel.Zusatz3, tbArtikel.VEEinheit, tbArtikel.VEMenge, tbArtikel.LangText, "
                       "tbArtikelLieferanten.EKPreis FROM tbArtikel INNER JOIN tbArtikelLieferanten ON "
                       "tbArtikel.EAN=tbArtikelLieferanten.EAN WHERE tbArtikelLieferanten.LieferantNr=? AND "
                       "tbArtikelLieferanten.%1=? ORDER BY tbArtikelLieferanten.ID;")
            .arg(QLatin1String(column)),
        {gKontaktAuswahl.Nr, value});
}

// A line's values from a row holding the article's columns and EKPreis: the supplier's price
// when given with BestellNr (lieferantenDaten), else the article's own.
LieferantenBestellung::Position position(const ado::Recordset &rs, bool lieferantenDaten)
{
    // The values are matched to Position by their order in the braces alone, so a change to that
    // struct has to be repeated here. BestellNr may be read only with lieferantenDaten, because
    // the query on tbArtikel alone does not select it.
    auto field = [&rs](const char *column) { return rs.Fields(QString::fromLatin1(column)).Value(); };
    return {TextOf(field("EAN")),
            lieferantenDaten ? TextOf(field("BestellNr")) : QString(),
            field("Bezeichnung"),
            field("LangText"),
            field("Zusatz1"),
            field("Zusatz2"),
            field("Zusatz3"),
            field("VEEinheit"),
            field("EKPreis")};
}

// The quantity dialog; nothing when cancelled.
std::optional<double> askMenge(QWidget *owner, const ado::Variant &preset)
{
    LieferantenBestellung::MengeAbfrage(preset);
    frmInputBox(owner).exec();
    if (!gInputBox.bOK)
        return std::nullopt;
    // OK with nothing entered yields 0, which callers can tell from a cancel because that gives no
    // value at all.
    return gInputBox.Value.isNull() || gInputBox.Value.isEmpty() ? 0.0 : gInputBox.Value.toDouble();
}

// Null counts as 0. Prices are compared as Currency, so differences that lie only in the binary
// representation of a double do not count as a price change.
Currency amountOf(const ado::Variant &value)
{
    return Currency::fromDouble(value.isNull() ? 0.0 : value.toDouble(), RoundingMode::HalfAwayFromZero);
}

} // namespace

// The path of one order number: find the supplier's article, ask for the quantity, ask again if
// the order already has the article, then write and refill the grid. A cancelled quantity returns
// before the field is cleared, so the number stays there.
void frmArtikelBestellung::cmdOrder_Click()
{
    try {
        const QString bestellNr = m_sevBestellNr->text();
        if (bestellNr.trimmed().isEmpty()) {
            information(QStringLiteral("Sie müssen die Bestell-Nr des Artikels eingeben."));
            m_sevBestellNr->SetFocus();
            return;
        }
        if (!hasHead())
            return;
        const auto artikel = lieferantenArtikel("BestellNr", bestellNr);
        if (!artikel || artikel->Eof()) {
            information(QStringLiteral("Es konnten keine Artikeldaten des Lieferanten mit dieser Bestellnummer gefunden "
                                       "werden."));
            m_sevBestellNr->setText(QString());
            m_sevBestellNr->SetFocus();
            return;
        }
        const std::optional<double> menge = askMenge(this, artikel->Fields(QStringLiteral("VEMenge")).Value());
        if (!menge)
            return;
        LieferantenBestellung::Auftrag auftrag;
        auftrag.position = position(*artikel, true);
        auftrag.menge = *menge;
        const qint64 id = bestellID();
        const qint32 lieferantNr = gKontaktAuswahl.Nr;
        qint64 erhoeht = 0;
        bool schreiben = true;
        // FindeZeile looks for a line with the same EAN and BestellNr. With 10 already ordered and
        // 5 entered, the user is asked whether to raise the quantity by 5; No leaves the line as
        // it is, and the grid is only read again.
        if (const auto zeile = LieferantenBestellung::FindeZeile(id, lieferantNr, auftrag.position.EAN,
                                                                 auftrag.position.BestellNr)) {
            schreiben = platform::ui::MsgBox(
                            QStringLiteral("Von diesen Artikel wurden bereits ") + GermanFormat::CStr(zeile->Menge)
                                + QLatin1Char(' ') + zeile->Einheit
                                + QStringLiteral(" bestellt. Möchten Sie die Bestellmenge um ") + GermanFormat::CStr(*menge)
                                + QLatin1Char(' ') + zeile->Einheit + QStringLiteral(" erhöhen?"),
                            platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Bestellung"))
                        == platform::ui::vbYes;
            erhoeht = schreiben ? zeile->ID : 0;
        }
        m_sevBestellNr->setText(QString());
        m_sevBestellNr->SetFocus();
        // After No the short circuit skips the write. False from Schreiben means that the order
        // was closed meanwhile, so the supplier's open order is loaded.
        if (schreiben && !LieferantenBestellung::Schreiben(id, lieferantNr, {auftrag})) {
            bestellungAbgeschlossen();
            return;
        }
        requeryLines(erhoeht);
        SUMBestellung();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.cmdOrder_Click"));
    }
}

// Two sources fill the line: the supplier's row for the article if there is one, else the article
// itself after a question whose preset answer is No. Unlike cmdOrder_Click, it does not ask before
// adding to an existing line.
void frmArtikelBestellung::FindArtikel()
{
    try {
        if (!hasHead())
            return;
        const std::optional<frmArtikelSearch::Auswahl> auswahl = frmArtikelSearch::Choose(this);
        if (!auswahl)
            return;
        LieferantenBestellung::Auftrag auftrag;
        const auto lieferant = lieferantenArtikel("EAN", auswahl->EAN);
        if (lieferant && !lieferant->Eof()) {
            auftrag.position = position(*lieferant, true);
        } else {
            if (platform::ui::MsgBox(QStringLiteral("Es konnten keine Bestellinformationen des Lieferanten für diesen "
                                                    "Artikel gefunden werden.\n\nMöchten Sie den Artikel dennoch in die "
                                                    "Bestellung aufnehmen?"),
                                     platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                     MessageTitle)
                != platform::ui::vbYes)
                return;
            const auto artikel = gConnection->Execute(
                QStringLiteral("SELECT EAN, Bezeichnung, Zusatz1, Zusatz2, Zusatz3, LangText, VEEinheit, EKPreis "
                               "FROM tbArtikel WHERE EAN=?;"),
                {auswahl->EAN});
            if (!artikel || artikel->Eof())
                return;
            auftrag.position = position(*artikel, false);
            // Without supplier data there is no order number to compare, so the existing line is
            // sought by EAN only; the FindeZeile call below leaves BestellNr out for the same
            // reason.
            auftrag.suche = LieferantenBestellung::Suche::NurEAN;
        }
        const std::optional<double> menge = askMenge(this, 1.0);
        if (!menge)
            return;
        auftrag.menge = *menge;
        const qint64 id = bestellID();
        const qint32 lieferantNr = gKontaktAuswahl.Nr;
        // Asked before Schreiben, since afterwards the new line would be found too. The result
        // serves only to choose the row: the raised line, or the last one for a new line.
        const auto zeile = LieferantenBestellung::FindeZeile(
            id, lieferantNr, auftrag.position.EAN,
            auftrag.suche == LieferantenBestellung::Suche::NurEAN ? std::nullopt
                                                                   : std::optional<QString>(auftrag.position.BestellNr));
        if (!LieferantenBestellung::Schreiben(id, lieferantNr, {auftrag})) {
            bestellungAbgeschlossen();
            return;
        }
        requeryLines(zeile ? zeile->ID : 0);
        SUMBestellung();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.FindArtikel"));
    }
}

// The device component works on the window's own connection and recordsets, so they are handed
// over before ShowDialog. A std::exception from any of the steps, the dialog included, leads to
// the same message and leaves the method without reloading.
void frmArtikelBestellung::AddArtikelFromMDE()
{
    try {
        const auto mde = platform::com::CreateObject<VyxMDEDaten::CBestellung>(QStringLiteral("VyxMDEDaten.CBestellung"));
        if (!mde)
            throw platform::Error(429, QStringLiteral("frmArtikelBestellung"), QStringLiteral("VyxMDEDaten.CBestellung"));
        mdlDezuzorurodu50::SetAddInFarben(mde->Color());
        mde->setConfigFileName(platform::ini::ResolveFileName(gFirmenPath + QStringLiteral("Config.ini")));
        mde->setADOConnection(gConnection);
        mde->setRS_Lieferant(m_rsLieferant);
        mde->setRS_Bestellung(m_rsBestellung);
        mde->ShowDialog();
    } catch (const std::exception &) {
        platform::ui::MsgBox(QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.\n\n"
                                            "Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, MessageTitle);
        return;
    }
    // Everything is read again because the dialog had the head recordset in its hands and lines
    // may have been added. Without a supplier row there is no order to load.
    if (m_rsLieferant && m_rsLieferant->State() == ado::adStateOpen && !m_rsLieferant->Eof())
        LoadBestellung();
}

// The database adds up the lines of the order, so the total does not depend on what the grid
// holds: 2 at 3.50 and 1 at 1.25 give 8.25. For an order without lines SUM yields Null, which
// amountOf turns into 0.
void frmArtikelBestellung::SUMBestellung()
{
    try {
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT SUM(EKPreis*Menge) AS Gesamt FROM tbArtikelBestellungDetail WHERE LieferantNr=? AND "
                           "BestellID=?;"),
            {gKontaktAuswahl.Nr, bestellID()});
        const ado::Variant summe = rs && !rs->Eof() ? rs->Fields(0).Value() : ado::Variant::null();
        m_lblBestellSumme->setText(QStringLiteral("Gesamtsumme der Bestellung: ")
                                   + GermanFormat::Format(amountOf(summe), u"#,##0.00 \u20AC")
                                   + QStringLiteral(" Netto"));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.SUMBestellung"));
    }
}

void frmArtikelBestellung::sevArtikel_BeforeEdit(int, int col, QString &, bool &cancel)
{
    const platform::ui::GridColumn *column = m_sevArtikel->Column(col);
    cancel = !column || column->locked() || !column->visible();
}

// The edited cell is written here, with the purchase price carried into the supplier's rows
// and the article's average when the price changed, all in one transaction.
void frmArtikelBestellung::sevArtikel_BeforeUpdate(int row, int col, QString &newText, bool &cancel)
{
    // Stays true on every path: the grid must not write the cell itself, because the new value is
    // stored by the statements below and reaches the grid through requeryLines.
    cancel = true;
    const platform::ui::GridColumn *column = m_sevArtikel->Column(col);
    if (!column)
        return;
    // The key is also the name of the database column and is inserted into the UPDATE further
    // down, so an editable grid column needs a key that exists in tbArtikelBestellungDetail.
    const QString key = column->key();
    ado::Variant value = newText;
    if (key == QLatin1String("Menge") || key == QLatin1String("EKPreis")) {
        const std::optional<double> number = GermanFormat::CDbl(newText);
        if (!number) {
            if (key == QLatin1String("Menge")) {
                information(QStringLiteral("Sie müssen eine gültige Bestellmenge eingeben."));
                newText.clear();
            } else {
                mdlDezuzorurodu50::ShowError(platform::Error(13, QStringLiteral("frmArtikelBestellung"),
                                                             QStringLiteral("Typen unverträglich")),
                                             QStringLiteral("frmArtikelBestellung.sevArtikel_AfterUpdate"));
            }
            return;
        }
        value = *number;
    }
    try {
        const qint64 id = m_sevArtikel->CellValue(row, QStringLiteral("ID")).toLongLong();
        bool abgeschlossen = false;
        // A lambda called on the spot limits the life of the transaction. An early return leaves
        // it without a commit, and it has ended before bestellungAbgeschlossen shows its message
        // and waits for the user.
        [&] {
            ado::TransactionGuard transaction(*gConnection);
            // Read before the UPDATE, as the old price is needed for the comparison below. The
            // fields are taken by position, so the numbers 0 to 3 depend on the order in the
            // SELECT.
            const auto alt = gConnection->Execute(
                QStringLiteral("SELECT LieferantNr, EAN, EKPreis, BestellID FROM tbArtikelBestellungDetail WHERE ID=?;"), {id});
            if (!alt || alt->Eof())
                throw platform::Error(3021, QStringLiteral("frmArtikelBestellung"),
                                      QStringLiteral("Die Position ist nicht mehr vorhanden."));
            // An order sent to the supplier meanwhile (another station printed it) keeps its lines.
            abgeschlossen = !LieferantenBestellung::IstOffen(alt->Fields(3).Value().toLongLong());
            if (abgeschlossen)
                return;
            gConnection->Execute(QStringLiteral("UPDATE tbArtikelBestellungDetail SET %1=? WHERE ID=?;").arg(key),
                                 {value, id});
            // A change from 2.50 to 2.80 goes on to the supplier's price; entering 2.50 again does
            // not.
            if (key == QLatin1String("EKPreis") && amountOf(alt->Fields(2).Value()) != amountOf(value)) {
                const ado::Variant lieferantNr = alt->Fields(0).Value();
                const QString ean = TextOf(alt->Fields(1).Value());
                qint64 lieferantenZeilen = 0;
                gConnection->Execute(
                    QStringLiteral("UPDATE tbArtikelLieferanten SET EKPreis=? WHERE LieferantNr=? AND EAN=?;"),
                    {value, lieferantNr, ean}, &lieferantenZeilen);
                // Zero rows means that the supplier has no price row for this article, as when
                // FindArtikel added it without supplier data. The article's own price is then left
                // alone.
                if (lieferantenZeilen > 0) {
                    // Taken after the UPDATE in the same transaction, so the new price is
                    // included: with 2.80 from this supplier and 3.20 from another the average is
                    // 3.00.
                    const auto avg = gConnection->Execute(
                        QStringLiteral("SELECT AVG(EKPreis) FROM tbArtikelLieferanten WHERE EAN=?;"), {ean});
                    const auto artikel = gConnection->Execute(
                        QStringLiteral("SELECT EKPreis, VKPreis1, VKPreis2, VKPreis3, SteuerSatz FROM tbArtikel WHERE "
                                       "EAN=?;"),
                        {ean});
                    if (avg && !avg->Eof() && !avg->Fields(0).Value().isNull() && artikel && !artikel->Eof()) {
                        const Currency neu = amountOf(avg->Fields(0).Value());
                        const Currency bisher = amountOf(artikel->Fields(0).Value());
                        // An average that is the same once rounded causes neither an update nor an
                        // entry in the price log.
                        if (neu != bisher) {
                            gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET EKPreis=? WHERE EAN=?;"),
                                                 {neu.toDouble(), ean});
                            const Currency vk[3] = {amountOf(artikel->Fields(1).Value()),
                                                    amountOf(artikel->Fields(2).Value()),
                                                    amountOf(artikel->Fields(3).Value())};
                            const ado::Variant satz = artikel->Fields(4).Value();
                            // Each sales price is passed twice, as old and as new, because only
                            // the purchase price changes here. If the log cannot be written, the
                            // exception prevents the commit, so the price changes and the edited
                            // cell are not stored either.
                            if (!mdlDezuzorurodu50::AddPreisProtokoll(QStringLiteral("Bestellung"), ean, bisher, neu,
                                                                       vk[0], vk[0], vk[1], vk[1], vk[2], vk[2],
                                                                       satz.isNull() ? 0.0 : satz.toDouble()))
                                throw platform::Error(3146, QStringLiteral("frmArtikelBestellung"),
                                                      QStringLiteral("Das Preisprotokoll konnte nicht geschrieben "
                                                                     "werden."));
                        }
                    }
                }
            }
            transaction.commit();
        }();
        if (abgeschlossen) {
            bestellungAbgeschlossen();
            return;
        }
        requeryLines(id);
        SUMBestellung();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.sevArtikel_AfterUpdate"));
        PassOver([this] { requeryLines(0); });
    }
}

void frmArtikelBestellung::sevArtikel_BeforeDelete(bool &cancel)
{
    // Stays true, so the grid does not delete anything itself; the selected lines are deleted by
    // ID here and disappear with the requery.
    cancel = true;
    if (!ConfirmDelete())
        return;
    bool abgeschlossen = false;
    PassOver([this, &abgeschlossen] {
        const QList<qint64> ids = SelectedIds(QStringLiteral("ID"));
        const qint64 bestellung = bestellID();
        ado::TransactionGuard transaction(*gConnection);
        // Lines of an order sent meanwhile stay as the supplier received them.
        abgeschlossen = !LieferantenBestellung::IstOffen(bestellung);
        if (abgeschlossen)
            return;
        // BestellID in the condition confines the deletion to this order. A line that another
        // station has already removed matches no row and does not stop the others, and one commit
        // covers them all.
        for (const qint64 id : std::as_const(ids))
            gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelBestellungDetail WHERE ID=? AND BestellID=?;"),
                                 {id, bestellung});
        transaction.commit();
    });
    if (abgeschlossen) {
        PassOver([this] { bestellungAbgeschlossen(); });
        return;
    }
    PassOver([this] {
        requeryLines(0);
        SUMBestellung();
    });
}

// Fills the column that the recordset does not have, row by row. A missing quantity or price
// leaves it blank rather than showing 0; a row of 4 at 2.50 comes to 10.00.
void frmArtikelBestellung::sevArtikel_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    PassOver([&] {
        const ado::Variant menge = rowObject.Value(QStringLiteral("Menge"));
        const ado::Variant preis = rowObject.Value(QStringLiteral("EKPreis"));
        if (menge.isNull() || menge.isEmpty() || preis.isNull() || preis.isEmpty()) {
            rowObject.SetText(QStringLiteral("Gesamt"), QString());
            return;
        }
        rowObject.SetText(QStringLiteral("Gesamt"),
                          GermanFormat::Format(Currency::fromDouble(menge.toDouble() * preis.toDouble(),
                                                                    RoundingMode::HalfAwayFromZero),
                                               u"#,##0.00 \u20AC"));
    });
}
