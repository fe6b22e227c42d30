// Finishing the order editor: head, lines with their DATEV columns, serial numbers and stock
// movements are written in one transaction, so a failure leaves the document as it was.
#include "frmAuftragDetail.h"

#include "common/AuftragStatus.h"
#include "common/BelegNummern.h"
#include "common/DatevKonten.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/InventurSpiegel.h"
#include "common/LagerBewegung.h"
#include "common/TouchInput.h"
#include "orders/AuftragRoutinen.h"

#include <AdoConstants.h>
#include <BuchungStand.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <WizardCtl.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

const char *const DatevColumns[] = {"Datev_IsActiv",    "Datev_IsExported", "Datev_Umsatz",      "Datev_SH",
                                    "Datev_BelegNr",    "Datev_BelegTyp",   "Datev_KontoNr",     "Datev_DebitorNr",
                                    "Datev_ErloesKonto", "Datev_GegenKonto", "Datev_SachKonto", "Datev_KostenStelle"};

// The save is refused with a message: the document or a source it is carried forward from no
// longer stands as the editor loaded it, or another station replaced its lines meanwhile.
struct Abgelehnt
{
    QString meldung;
};

QString lineSql()
{
    QString insert = QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit");
    QString values = QStringLiteral(") VALUES (?, ?, ?");
    for (const char *column : mdlDezuzorurodu50::ZeilenSpalten) {
        insert += QStringLiteral(", ") + QString::fromLatin1(column);
        values += QStringLiteral(", ?");
    }
    for (const char *column : DatevColumns) {
        insert += QStringLiteral(", ") + QString::fromLatin1(column);
        values += QStringLiteral(", ?");
    }
    return insert + values + QStringLiteral(");");
}

// The same columns written into a stored line by its key: ID and BuchungID last.
QString updateSql()
{
    QString sql = QStringLiteral("UPDATE tbBuchungDetail SET BuchungID=?, Datum=?, Zeit=?");
    for (const char *column : mdlDezuzorurodu50::ZeilenSpalten)
        sql += QStringLiteral(", ") + QString::fromLatin1(column) + QStringLiteral("=?");
    for (const char *column : DatevColumns)
        sql += QStringLiteral(", ") + QString::fromLatin1(column) + QStringLiteral("=?");
    return sql + QStringLiteral(" WHERE ID=? AND BuchungID=?;");
}

// The columns of a line that the exports book (VyxRegeln::BuchungStand), its position and the
// origin of a return aside: a stored line whose values in them all stay is booked as before.
QStringList gebuchteSpalten()
{
    QStringList columns = QString::fromLatin1(VyxRegeln::BuchungStand::ZeilenSpalten()).split(QStringLiteral(", "));
    columns.removeAll(QStringLiteral("Pos"));
    columns.removeAll(QStringLiteral("RetourDetailID"));
    return columns;
}

// Whether a column's stored value and the value saved book the same: an empty text is no
// value, as Null is; a Yes/No column by its truth, a number by its value.
bool gleichGebucht(const QString &column, const ado::Variant &stored, const ado::Variant &saved)
{
    const auto leer = [](const ado::Variant &v) {
        return v.isNull() || v.isEmpty() || (v.type() == ado::VarType::String && v.toString().isEmpty());
    };
    if (leer(stored) || leer(saved))
        return leer(stored) && leer(saved);
    if (column.startsWith(QLatin1String("Is")) || column == QLatin1String("Datev_IsActiv"))
        return stored.toBool() == saved.toBool();
    if (stored.isNumber() && saved.isNumber())
        return stored.toDouble() == saved.toDouble();
    return stored.toString() == saved.toString();
}

QString textOf(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::TextOf(rs.Fields(QString::fromLatin1(column)).Value());
}

double numberOf(const ado::Recordset &rs, const char *column)
{
    const ado::Variant v = rs.Fields(QString::fromLatin1(column)).Value();
    return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
}

// Re-reads the head recordset after a rollback and puts it back on the document's row. A head
// its opener added to a recordset of no rows is read anew by its key: read again, that
// recordset holds none, and Finish could not be tried again.
void reReadHead(ado::Recordset &head, qint32 buchungID)
{
    if (head.EditMode() != ado::adEditNone)
        head.CancelUpdate();
    mdlDezuzorurodu50::ZurueckAufBuchung(head, buchungID);
    if (!head.Eof() && head.Fields(QStringLiteral("BuchungID")).Value().toInt() == buchungID)
        return;
    head.Close();
    head.Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
              ado::adLockOptimistic, {ado::Variant(buchungID)});
}


// A serial number a credit note took back, which its re-save no longer holds, was not
// returned after all: it is sold again as before the credit note, on the latest other
// document that sold it, unless it was sold again meanwhile.
void sellAgain(const QString &ean, const QString &sn, qint32 buchungID)
{
    using mdlDezuzorurodu50::GetBelegTypCode;
    namespace BelegTyp = mdlDezuzorurodu50::BelegTyp;
    const auto sale = gConnection->Execute(
        QStringLiteral("SELECT h.BelegTyp, h.BelegNr, h.Datum FROM tbBuchungDetail d INNER JOIN tbBuchung h ON "
                       "h.BuchungID=d.BuchungID WHERE d.EAN=? AND d.SerienNummer=? AND d.BuchungID<>? AND h.BelegTyp "
                       "NOT IN (?, ?, ?) ORDER BY h.BuchungID DESC;"),
        {ado::Variant(ean), ado::Variant(sn), ado::Variant(buchungID), ado::Variant(GetBelegTypCode(BelegTyp::GS)),
         ado::Variant(GetBelegTypCode(BelegTyp::AG)), ado::Variant(GetBelegTypCode(BelegTyp::BS))});
    if (sale->Eof())
        return;
    ado::Recordset serien;
    serien.Open(QStringLiteral("SELECT * FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=? ORDER BY ID;"),
                gConnection, ado::adOpenStatic, ado::adLockOptimistic, {ado::Variant(ean), ado::Variant(sn)});
    if (serien.Eof() || !serien.Fields(QStringLiteral("VKDatum")).Value().isNull()
        || !textOf(serien, "BelegTyp").isEmpty())
        return;
    serien.Fields(QStringLiteral("VKDatum")).setValue(sale->Fields(2).Value());
    serien.Fields(QStringLiteral("BelegTyp")).setValue(sale->Fields(0).Value());
    serien.Fields(QStringLiteral("BelegNr")).setValue(sale->Fields(1).Value());
    serien.Update();
}
} // namespace

void frmAuftragDetail::mainWizard_FinishClick()
{
    if (m_saving)
        return;
    mdlDezuzorurodu50::HideKelvaneButton(cmdKelvane, this);
    if (sevZahlungBis->isVisibleTo(this) && !sevZahlungBis->text().trimmed().isEmpty()
        && sevZahlungBis->value().isNull()) {
        platform::ui::MsgBox(QStringLiteral("Sie müssen ein gültiges Datum eingeben."),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        sevZahlungBis->SetFocus();
        return;
    }
    m_saving = true;
    mainWizard->FinishClickOK();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool saved = false;
    try {
        SaveDocument();
        saved = true;
    } catch (const Abgelehnt &a) {
        reReadHead(*gAuftragDetail.rsAuftrag, nBuchungID);
        QApplication::restoreOverrideCursor();
        mainWizard->Error();
        platform::ui::MsgBox(a.meldung, platform::ui::vbOKOnly | platform::ui::vbInformation,
                             QStringLiteral("Systemmeldung..."));
        m_saving = false;
        return;
    } catch (const platform::Error &e) {
        try {
            reReadHead(*gAuftragDetail.rsAuftrag, nBuchungID);
        } catch (const platform::Error &) {
            // The report below names the first failure.
        }
        QApplication::restoreOverrideCursor();
        mainWizard->Error();
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.mainWizard_FinishClick"));
        m_saving = false;
        return;
    }
    QApplication::restoreOverrideCursor();
    m_saving = false;
    if (saved) {
        try {
            EmptyWorkingLines();
        } catch (const platform::Error &e) {
            // The document is saved; the next load empties the working lines before its copy.
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmAuftragDetail.mainWizard_FinishClick"));
        }
        gAuftragDetail.bOK = true;
        Unload(QDialog::Accepted);
    }
}

QString frmAuftragDetail::Verweigerung() const
{
    using namespace mdlDezuzorurodu50;
    if (QString text = BelegNichtMehrWieGelesen(m_geladen, m_inhalt); !text.isEmpty())
        return text;
    return QuellenGeaendert(m_quellen);
}

void frmAuftragDetail::MerkeInhalt(const mdlDezuzorurodu50::BelegInhalt &inhalt)
{
    m_inhalt = inhalt;
    gAuftragDetail.Inhalt = inhalt;
}

void frmAuftragDetail::SaveDocument()
{
    using namespace mdlDezuzorurodu50;
    ado::Recordset &head = *gAuftragDetail.rsAuftrag;
    const int kind = gAuftragDetail.nBelegTyp;
    const QString code = GetBelegTypCode(kind);
    const bool verkauf = kind == BelegTyp::RG || kind == BelegTyp::LS;
    const bool gutschrift = kind == BelegTyp::GS;
    const bool lager = verkauf || gutschrift;
    // One clock reading for every date and time of the save.
    const QDateTime jetzt = QDateTime::currentDateTime();
    const QDate heute = jetzt.date();
    const QTime zeit = jetzt.time();

    ado::TransactionGuard transaction(*gConnection);
    InventurSpiegel spiegel;

    // The document, head and lines, and its sources must still stand as the editor read them,
    // before anything is written.
    if (const QString text = Verweigerung(); !text.isEmpty())
        throw Abgelehnt{text + QStringLiteral("\r\n\r\nIhre Änderungen wurden nicht übernommen.")};

    const qint32 belegNr = GetFieldValue(head.Fields(QStringLiteral("BelegNr"))).toInt();
    const qint32 kundenNr = GetFieldValue(head.Fields(QStringLiteral("KundenNr"))).toInt();
    const int kopfTyp = GetBelegTypIndex(GetFieldValue(head.Fields(QStringLiteral("BelegTyp"))).toString());

    const auto set = [&head](const char *column, const ado::Variant &value) {
        head.Fields(QString::fromLatin1(column)).setValue(value);
    };
    set("Datum", sevDatum->value());
    set("Zeit", ado::Variant(zeit));
    set("LieferDatum", sevLieferDatum->text().trimmed().isEmpty() ? ado::Variant::null() : sevLieferDatum->value());
    set("PersonalNr", gUser->Fields(QStringLiteral("PersonalNr")).Value());
    set("PersonalName", gUser->Fields(QStringLiteral("LoginName")).Value());
    set("Maschine", ado::Variant(gSystem ? gSystem->ComputerName() : QString()));
    const std::pair<const char *, platform::ui::CaptionEdit *> texte[] = {
        {"Anrede", sevAnrede}, {"Name", sevName},     {"Vorname", sevVorname}, {"Firma", sevFirma},
        {"Zusatz", sevZusatz}, {"AnsprechPartner", sevAnsprechPartner},       {"Strasse", sevStrasse},
        {"Ort", sevOrt},       {"PLZ", sevPLZ},       {"Land", sevLand},       {"EMail", sevEMail}};
    for (const auto &[column, edit] : texte)
        set(column, ado::Variant(edit->text().trimmed()));
    set("PreisGruppe", ado::Variant(qint32(std::max(0, sevPreisGruppe->listIndex()) + 1)));
    set("Beschreibung", ado::Variant(sevAuftragBeschreibung->text().trimmed()));
    set("ProjektNr", ado::Variant(sevProjektNr->text().trimmed()));
    const ado::Variant brutto = sevGesamtBrutto->value();
    const ado::Variant netto = sevGesamtNetto->value();
    const ado::Variant ust = sevGesamtUst->value();
    set("Brutto", ado::Variant(brutto.isNull() ? 0.0 : brutto.toDouble()));
    set("Netto", ado::Variant(netto.isNull() ? 0.0 : netto.toDouble()));
    set("Ust", ado::Variant(ust.isNull() ? 0.0 : ust.toDouble()));
    set("Gegeben", ado::Variant(0));
    set("RueckGeld", ado::Variant(0));
    set("ZahlArt", ado::Variant(sevZahlungsBedingung->text()));
    set("ZahlungsBedingung", ado::Variant(lblZahlungsBedingung->text()));
    set("SchlussText", ado::Variant(sevSchlussText->text().trimmed()));
    set("LieferArt", ado::Variant(sevLieferArt->text().trimmed()));
    set("KartenTyp", ado::Variant(QString()));
    set("ZahlungBis", sevZahlungBis->isVisibleTo(this) ? sevZahlungBis->value() : ado::Variant::null());
    set("ZahlungEingang", ado::Variant::null());
    for (const char *column : {"TSE_SerienNummer", "TSE_Signatur", "TSE_ZeitFormat", "TSE_HashAlgorithmus",
                               "TSE_PublicKey", "TSE_Start", "TSE_Stop"})
        set(column, ado::Variant(QString()));
    set("TSE_TransaktionNummer", ado::Variant(0));
    set("TSE_SignaturCount", ado::Variant(0));
    // The head as the exports gave it before today stays determinable.
    if (kind == BelegTyp::RG || kind == BelegTyp::GS)
        VyxRegeln::BuchungStand::KopfErsetzen(*gConnection, nBuchungID, jetzt);
    head.Update();

    // The stock moves by what the save changes: per article, the stock lines saved less the
    // stored ones they replace, so an unchanged line moves nothing and writes no protocol row.
    QList<QPair<QString, double>> bewegung;
    const auto bewege = [&bewegung](const QString &ean, double menge) {
        for (auto &[artikel, summe] : bewegung) {
            if (artikel == ean) {
                summe += menge;
                return;
            }
        }
        bewegung.append({ean, menge});
    };
    if (lager) {
        for (const BuchungDetail &entry : colBuchung)
            bewege(entry.EAN(), -entry.Menge());
    }

    // Serial numbers the document no longer holds are unsold again.
    QSet<QPair<QString, QString>> neueSerien;
    for (rsAuftragDetail->Requery(); !rsAuftragDetail->Eof(); rsAuftragDetail->MoveNext()) {
        const QString sn = textOf(*rsAuftragDetail, "SerienNummer");
        if (!sn.isEmpty())
            neueSerien.insert({textOf(*rsAuftragDetail, "EAN"), sn});
    }
    if (verkauf) {
        const ado::Variant geladenNr = ado::Variant::fromQVariant(m_loadedBelegNr);
        for (const auto &serie : m_storedSerials) {
            if (neueSerien.contains(serie))
                continue;
            gConnection->Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=NULL, BelegTyp=?, BelegNr=0 "
                                                "WHERE EAN=? AND ArtikelSN=? AND BelegTyp=? AND BelegNr=?;"),
                                 {ado::Variant(QString()), ado::Variant(serie.first), ado::Variant(serie.second),
                                  ado::Variant(code), geladenNr});
        }
    }

    if (gutschrift && !gAuftragDetail.bPositionenNeu) {
        for (const auto &serie : m_storedSerials) {
            if (!neueSerien.contains(serie))
                sellAgain(serie.first, serie.second, nBuchungID);
        }
    }

    // The lines as stored, by key. An invoice's or a credit note's line booked on an earlier day
    // is never changed or removed in place: what the save changes in it, or its removal, keeps
    // the line as booked and books it back today, and the line as it stands now is booked today.
    const bool gebuchteArt = kind == BelegTyp::RG || kind == BelegTyp::GS;
    const QStringList spalten = gebuchteSpalten();
    QHash<qint64, QHash<QString, ado::Variant>> gespeichert;
    {
        ado::Recordset stored;
        stored.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                    ado::adLockReadOnly, {ado::Variant(nBuchungID)});
        for (; !stored.Eof(); stored.MoveNext()) {
            QHash<QString, ado::Variant> werte;
            werte.insert(QStringLiteral("Datum"), stored.Fields(QStringLiteral("Datum")).Value());
            for (const QString &column : spalten)
                werte.insert(column, stored.Fields(column).Value());
            gespeichert.insert(stored.Fields(QStringLiteral("ID")).Value().toLongLong(), werte);
        }
    }
    const auto frueherGebucht = [&](qint64 id) {
        const ado::Variant tag = gespeichert.value(id).value(QStringLiteral("Datum"));
        return gebuchteArt && !tag.isNull() && !tag.isEmpty() && tag.toDate() < heute;
    };

    const QString insert = lineSql();
    const QString update = updateSql();
    const QString zahlArt = sevZahlungsBedingung->text();
    QSet<qint64> bleibt;
    for (rsAuftragDetail->MoveFirst(); !rsAuftragDetail->Eof(); rsAuftragDetail->MoveNext()) {
        const ado::Recordset &line = *rsAuftragDetail;
        const QString ean = textOf(line, "EAN");
        const double menge = numberOf(line, "Menge");
        const DatevKontenResult datev = GetDatevKonten(
            kopfTyp, QString::number(belegNr), QString::number(kundenNr), ean, numberOf(line, "SteuerSatz"),
            Currency::fromDouble(numberOf(line, "GesamtPreisBrutto"), RoundingMode::HalfAwayFromZero), zahlArt);
        ado::ParameterList werte;
        werte.reserve(std::size(mdlDezuzorurodu50::ZeilenSpalten) + std::size(DatevColumns));
        QHash<QString, ado::Variant> gesichert;
        const auto wert = [&werte, &gesichert](const char *column, const ado::Variant &value) {
            werte.push_back(value);
            gesichert.insert(QString::fromLatin1(column), value);
        };
        for (const char *column : mdlDezuzorurodu50::ZeilenSpalten)
            wert(column, line.Fields(QString::fromLatin1(column)).Value());
        wert(DatevColumns[0], ado::Variant(datev.IsActiv));
        wert(DatevColumns[1], ado::Variant(false));
        wert(DatevColumns[2], ado::Variant(datev.Umsatz.toDouble()));
        const QString texte[] = {datev.SH,         datev.BelegNr,    datev.BelegTyp,  datev.KontoNr,     datev.DebitorNr,
                                 datev.ErloesKonto, datev.GegenKonto, datev.SachKonto, datev.KostenStelle};
        for (std::size_t i = 0; i < std::size(texte); ++i)
            wert(DatevColumns[3 + i], ado::Variant(texte[i]));

        // A line stored before keeps its row, its booking day and time; a new one is booked now.
        const auto gebucht = m_gebucht.constFind(line.Fields(QStringLiteral("ID")).Value().toLongLong());
        const qint64 id = gebucht != m_gebucht.cend() && gespeichert.contains(gebucht->id) && !bleibt.contains(gebucht->id)
                              ? gebucht->id
                              : 0;
        bool alt = id != 0 && !gebucht->datum.isNull();
        if (id != 0 && frueherGebucht(id)) {
            const QHash<QString, ado::Variant> &vorher = gespeichert[id];
            // The DATEV columns of a line DATEV takes neither before nor now book nothing.
            const QString aktiv = QString::fromLatin1(DatevColumns[0]);
            const bool ohneDatev = !gleichGebucht(aktiv, vorher.value(aktiv), ado::Variant(true))
                                   && !gesichert.value(aktiv).toBool();
            const bool gleich = std::all_of(spalten.cbegin(), spalten.cend(), [&](const QString &column) {
                if (!gesichert.contains(column) || (ohneDatev && column.startsWith(QLatin1String("Datev_"))))
                    return true;
                return gleichGebucht(column, vorher.value(column), gesichert.value(column));
            });
            if (!gleich) {
                VyxRegeln::BuchungStand::ZeileErsetzen(*gConnection, id, jetzt);
                alt = false;
            }
        }
        ado::ParameterList params;
        params.reserve(5 + werte.size());
        params.push_back(ado::Variant(nBuchungID));
        params.push_back(alt ? gebucht->datum : ado::Variant(heute));
        params.push_back(alt && !gebucht->zeit.isNull() ? gebucht->zeit : ado::Variant(zeit));
        params.insert(params.end(), werte.begin(), werte.end());
        if (id != 0) {
            bleibt.insert(id);
            params.push_back(ado::Variant(id));
            params.push_back(ado::Variant(nBuchungID));
            gConnection->Execute(update, params);
        } else {
            gConnection->Execute(insert, params);
        }

        const QString sn = textOf(line, "SerienNummer");
        if (!sn.isEmpty() && (verkauf || gutschrift)) {
            ado::Recordset serien;
            serien.Open(QStringLiteral("SELECT * FROM tbArtikelSerienNummern WHERE EAN=? AND ArtikelSN=? ORDER BY ID;"),
                        gConnection, ado::adOpenStatic, ado::adLockOptimistic, {ado::Variant(ean), ado::Variant(sn)});
            if (verkauf) {
                if (serien.Eof()) {
                    serien.AddNew();
                    serien.Fields(QStringLiteral("EAN")).setValue(ado::Variant(ean));
                    serien.Fields(QStringLiteral("ArtikelSN")).setValue(ado::Variant(sn));
                    serien.Fields(QStringLiteral("ErfDatum")).setValue(ado::Variant(heute));
                }
                serien.Fields(QStringLiteral("VKDatum")).setValue(ado::Variant(heute));
                serien.Fields(QStringLiteral("BelegTyp")).setValue(ado::Variant(code));
                serien.Fields(QStringLiteral("BelegNr")).setValue(ado::Variant(belegNr));
                serien.Update();
            } else if (!serien.Eof()) {
                serien.Fields(QStringLiteral("VKDatum")).setValue(ado::Variant::null());
                serien.Fields(QStringLiteral("BelegTyp")).setValue(ado::Variant(QString()));
                serien.Fields(QStringLiteral("BelegNr")).setValue(ado::Variant(0));
                serien.Update();
            }
        }

        const ado::Variant istLager = line.Fields(QStringLiteral("IsLager")).Value();
        if (lager && !istLager.isNull() && istLager.toBool())
            bewege(ean, menge);
    }
    // A line the document no longer holds: booked on an earlier day, it is booked back today.
    for (auto it = gespeichert.cbegin(); it != gespeichert.cend(); ++it) {
        if (bleibt.contains(it.key()))
            continue;
        if (frueherGebucht(it.key()))
            VyxRegeln::BuchungStand::ZeileErsetzen(*gConnection, it.key(), jetzt);
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail WHERE ID=? AND BuchungID=?;"),
                             {ado::Variant(it.key()), ado::Variant(nBuchungID)});
    }
    for (const auto &[ean, summe] : bewegung) {
        // Quantities carry three decimals: what the sums leave below that is no movement.
        const double menge = std::round(summe * 10000.0) / 10000.0;
        if (menge != 0)
            UpdateLagerBestand(QStringLiteral("Auftrag"), ean, std::abs(menge), gutschrift ? menge > 0 : menge < 0, false,
                               QString());
    }

    // The documents this one was carried forward from (checked above) are marked with it.
    MarkiereQuellen(m_quellen, code + QString::number(belegNr));

    transaction.commit();
    spiegel.Commit();
}
