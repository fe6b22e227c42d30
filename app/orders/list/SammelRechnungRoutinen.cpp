/*
 * Turns several open delivery notes into one invoice within a single transaction. It draws a
 * number, checks every note, creates the head from the customer row, copies the notes' lines under
 * it and returns the recordset standing on the new head. The head has to be stored before the
 * lines, because they need its BuchungID. Every early return or exception comes before the commit,
 * so no half-built invoice remains. The notes themselves are only read here, not marked.
 */
#include "SammelRechnungRoutinen.h"

#include "common/BelegNummern.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDate>
#include <QTime>

namespace SammelRechnungRoutinen {

namespace {

ado::Variant feld(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(QString::fromLatin1(column)));
}

} // namespace

std::shared_ptr<ado::Recordset> ErstelleRechnung(qint32 kundenNr, const QList<qint32> &lieferscheine, const QString &text,
                                                 qint32 *nichtOffen, QList<mdlDezuzorurodu50::BelegZeilen> *zeilen)
{
    ado::TransactionGuard transaction(*gConnection);
    const qint32 belegNr = mdlDezuzorurodu50::GetNewBelegNr(mdlDezuzorurodu50::BelegTyp::RG, false);

    // Each note still an open delivery note: not billed, not cancelled meanwhile.
    for (const qint32 id : lieferscheine) {
        // A count of 0 covers all reasons alike: the note is gone, is of another type, is
        // cancelled or is billed already. An empty and a Null IsInBeleg both mean not billed.
        const qint64 offen = gConnection
                                 ->Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BuchungID=? AND BelegTyp='LS' "
                                                          "AND IsStorniert=0 AND (IsInBeleg='' OR IsInBeleg IS NULL);"),
                                           {ado::Variant(id)})
                                 ->Fields(0)
                                 .Value()
                                 .toLongLong();
        if (offen == 0) {
            if (nichtOffen)
                *nichtOffen = id;
            // Leaves without a commit. The null pointer reports a note that is no longer open,
            // while real failures throw; only the first such note is named.
            return nullptr;
        }
    }

    ado::Recordset kunde;
    kunde.Open(QStringLiteral("SELECT * FROM tbKunden WHERE KundenNr=?;"), gConnection, ado::adOpenStatic, ado::adLockReadOnly,
               {ado::Variant(kundenNr)});
    if (kunde.Eof())
        throw platform::Error(3021, QStringLiteral("frmAuftragSammelRechnung"),
                              QStringLiteral("Die Kundendaten für diesen Auftrag konnten nicht gefunden werden."));

    // Day and time are taken once, so the head and all copied lines carry the same stamp even if
    // the copying takes a while.
    const QDate heute = QDate::currentDate();
    const QTime jetzt = QTime::currentTime();
    auto head = std::make_shared<ado::Recordset>();
    // Opened just for the table's columns: no row is expected under BuchungID 0, the value that
    // also counts as "not created" further down. The optimistic lock makes the recordset writable
    // for AddNew.
    head->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=0;"), gConnection, ado::adOpenStatic, ado::adLockOptimistic);
    head->AddNew();
    const auto set = [&head](const char *column, const ado::Variant &value) {
        head->Fields(QString::fromLatin1(column)).setValue(value);
    };
    set("BelegNr", ado::Variant(belegNr));
    set("BelegTyp", ado::Variant(QStringLiteral("RG")));
    set("Datum", ado::Variant(heute));
    set("Zeit", ado::Variant(jetzt));
    set("LieferDatum", ado::Variant::null());
    set("PersonalNr", gUser ? gUser->Fields(QStringLiteral("PersonalNr")).Value() : ado::Variant(0));
    set("PersonalName", gUser ? gUser->Fields(QStringLiteral("LoginName")).Value() : ado::Variant(QString()));
    set("Maschine", ado::Variant(gSystem ? gSystem->ComputerName() : QString()));
    set("KundenNr", kunde.Fields(QStringLiteral("KundenNr")).Value());
    // These columns have the same name in both tables. Rabatt and ZahlZiel are called KundenRabatt
    // and ZahlungsZiel in the head and are therefore set separately.
    for (const char *column : {"Anrede", "Name", "Vorname", "Firma", "Zusatz", "AnsprechPartner", "Strasse", "PLZ", "Ort", "Land",
                               "EMail", "BankName", "BLZ", "KontoNr", "IBAN", "BIC", "UstID", "IsSteuerBar", "PreisGruppe",
                               "ZahlArt"})
        set(column, feld(kunde, column));
    set("KundenRabatt", feld(kunde, "Rabatt"));
    // Used twice, as the stored term and for the due date: with 14 days, an invoice of 3 March is
    // due on 17 March.
    const qint32 zahlZiel = feld(kunde, "ZahlZiel").toInt();
    set("ZahlungsZiel", ado::Variant(zahlZiel));
    set("Beschreibung", ado::Variant(text));
    for (const char *column : {"ProjektNr", "ZahlungsBedingung", "SchlussText", "LieferArt", "KartenTyp", "StornoGrund", "IsInBeleg"})
        set(column, ado::Variant(QString()));
    // The totals start at 0, and nothing in this function adds up the copied lines.
    for (const char *column : {"Brutto", "Netto", "Ust", "Gegeben", "RueckGeld", "MahnStufe", "AbschlussID", "SourceBelegNr"})
        set(column, ado::Variant(0));
    set("ZahlungBis", ado::Variant(heute.addDays(zahlZiel)));
    set("ZahlungEingang", ado::Variant::null());
    set("MahnDatum", ado::Variant::null());
    // Neither paid nor cancelled, so the new invoice meets the condition of the open items list in
    // frmAuftrag.
    for (const char *column : {"IsVerbucht", "IsStorniert", "IsGedruckt"})
        set(column, ado::Variant(false));
    set("SourceBelegTyp", ado::Variant(QStringLiteral("SR")));
    head->Update();
    // Can only be read after Update, since the database assigns the number when the row is
    // inserted.
    const ado::Variant buchungID = head->Fields(QStringLiteral("BuchungID")).Value();
    if (buchungID.toInt() == 0)
        throw platform::Error(3021, QStringLiteral("frmAuftragSammelRechnung"),
                              QStringLiteral("Die Rechnung konnte nicht angelegt werden."));

    // One statement serves all lines: three fixed columns, then one column and one question mark
    // for each entry of ZeilenSpalten. The parameters below have to be pushed in exactly this
    // order.
    QString insert = QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit");
    QString values = QStringLiteral(") VALUES (?, ?, ?");
    for (const char *column : mdlDezuzorurodu50::ZeilenSpalten) {
        insert += QStringLiteral(", ") + QString::fromLatin1(column);
        values += QStringLiteral(", ?");
    }
    const QString sql = insert + values + QStringLiteral(");");
    // Declared outside the loop over the notes so that the count runs on: notes with 3 and 2 lines
    // give positions 1 to 5.
    qint32 pos = 0;
    QList<mdlDezuzorurodu50::BelegZeilen> kopiert;
    for (const qint32 id : lieferscheine) {
        ado::Recordset note;
        note.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=? ORDER BY Pos ASC, ID ASC;"), gConnection,
                  ado::adOpenStatic, ado::adLockReadOnly, {ado::Variant(id)});
        for (; !note.Eof(); note.MoveNext()) {
            ado::ParameterList params{buchungID, ado::Variant(heute), ado::Variant(jetzt)};
            for (const char *column : mdlDezuzorurodu50::ZeilenSpalten) {
                // QByteArray compares the characters; comparing the bare pointers would not
                // reliably find "Pos". This column gets the running number, the others the note's
                // own value.
                params.push_back(QByteArray(column) == "Pos" ? ado::Variant(++pos) : feld(note, column));
            }
            gConnection->Execute(sql, params);
        }
        // Read inside the same transaction as the copy. A note without lines still gets its entry,
        // so the list stays parallel to lieferscheine.
        kopiert.append(mdlDezuzorurodu50::LeseBelegZeilen(id));
    }
    transaction.commit();
    // Handed over only after the commit, so the caller's list stays as it was when something
    // fails.
    if (zeilen)
        *zeilen = kopiert;
    return head;
}

} // namespace SammelRechnungRoutinen
