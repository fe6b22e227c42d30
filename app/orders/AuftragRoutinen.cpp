/*
 * Creates, copies, carries forward, opens and deletes order documents, each a head in tbBuchung
 * with lines in tbBuchungDetail. A new document is stored by NeuerBeleg before the user sees it;
 * BearbeiteNeuenBeleg then runs the editor and removes the document again unless it was saved. The
 * routines and the editor talk through the global gAuftragDetail, which has to be filled before
 * ZeigeAuftragEditor and gives up its recordset afterwards. The four routines that lead to the
 * editor catch platform::Error and show it, so their callers see a 0 or an unchanged state
 * instead.
 */
#include "AuftragRoutinen.h"

#include "common/AuftragStatus.h"
#include "common/BelegNummern.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "editor/frmAuftragDetail.h"
#include "partners/customerdialogs/frmKundenSearch.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QDate>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

namespace mdlDezuzorurodu50 {

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

void info(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
}

// The customer number the customer search hands back as "<text>|<number>"; 0 when none.
qint32 KundeAusSuche()
{
    // Reset first, so that a search closed without a choice is not mistaken for the previous
    // result.
    gSuche.bOK = false;
    gSuche.szValue.clear();
    {
        // The inner block destroys the search window before its result is used.
        frmKundenSearch search(frmMDIMain::instance());
        search.exec();
    }
    if (!gSuche.bOK)
        return 0;
    // "Text|1042" gives 1042. A text that itself contains "|" splits into three parts and counts
    // as no choice, as does a number CLng cannot convert.
    const QStringList parts = gSuche.szValue.split(QLatin1Char('|'));
    if (parts.size() != 2 || !GermanFormat::IsNumeric(parts[1]))
        return 0;
    const std::optional<qint32> nummer = GermanFormat::CLng(parts[1]);
    return nummer ? *nummer : 0;
}

ado::Variant feld(const ado::Recordset &rs, const char *column)
{
    return GetFieldValue(rs.Fields(QString::fromLatin1(column)));
}

// Tells NeuerBeleg which lines to copy and how. The default copies none, which is what a document
// made from a customer alone uses.
struct ZeilenKopie
{
    qint32 sourceID = 0;       // 0: no lines
    bool ohneSerie = false;    // the copy's serial numbers are empty
    bool preiseNegiert = false; // a credit note from an invoice
};

// A new document: number, head and copied lines in one transaction, the number read under
// the transaction's lock. fill sets the columns that come from the customer or the source;
// quellZeilen, when given, gets the source's lines as they were copied. The new head's
// recordset, or none when no number could be given (the user was told).
std::shared_ptr<ado::Recordset> NeuerBeleg(int nBelegTyp, const std::function<void(ado::Recordset &)> &fill,
                                           const ZeilenKopie &zeilen, BelegZeilen *quellZeilen = nullptr)
{
    auto head = std::make_shared<ado::Recordset>();
    ado::TransactionGuard transaction(*gConnection);
    // The number is fetched inside the transaction that also stores the head, so number and
    // document become permanent together or not at all.
    const qint32 belegNr = GetNewBelegNr(nBelegTyp, false);
    if (belegNr == 0) {
        info(QStringLiteral("Dieser Auftrag konnte nicht erstellt werden, da keine Beleg Nummer vergeben werden konnte."));
        return nullptr;
    }
    // Read once and used for the head and each copied line, so they all carry the same date and
    // time.
    const QDate heute = QDate::currentDate();
    const QTime jetzt = QTime::currentTime();
    // Opened for its columns, to have something to add the new row to; 0 stands for "no document"
    // throughout these routines.
    head->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=0;"), gConnection, ado::adOpenStatic,
               ado::adLockOptimistic);
    head->AddNew();
    const auto set = [&head](const char *column, const ado::Variant &value) {
        head->Fields(QString::fromLatin1(column)).setValue(value);
    };
    set("BelegNr", ado::Variant(belegNr));
    set("BelegTyp", ado::Variant(GetBelegTypCode(nBelegTyp)));
    set("Datum", ado::Variant(heute));
    set("Zeit", ado::Variant(jetzt));
    set("LieferDatum", nBelegTyp == BelegTyp::LS ? ado::Variant(heute) : ado::Variant::null());
    set("PersonalNr", gUser->Fields(QStringLiteral("PersonalNr")).Value());
    set("PersonalName", gUser->Fields(QStringLiteral("LoginName")).Value());
    set("Maschine", ado::Variant(gSystem ? gSystem->ComputerName() : QString()));
    for (const char *column : {"Brutto", "Netto", "Ust", "Gegeben", "RueckGeld", "MahnStufe", "AbschlussID",
                               "SourceBelegNr"})
        set(column, ado::Variant(0));
    for (const char *column : {"StornoGrund", "IsInBeleg", "SourceBelegTyp", "Beschreibung", "ProjektNr",
                               "SchlussText", "LieferArt", "KartenTyp", "ZahlungsBedingung"})
        set(column, ado::Variant(QString()));
    for (const char *column : {"ZahlungEingang", "MahnDatum", "ZahlungBis"})
        set(column, ado::Variant::null());
    for (const char *column : {"IsVerbucht", "IsStorniert", "IsGedruckt"})
        set(column, ado::Variant(false));
    // Runs after the defaults so that its values win: a document carried forward replaces the
    // empty SourceBelegTyp and the 0 in SourceBelegNr. A column that fill does not touch keeps its
    // default.
    fill(*head);
    head->Update();
    // The key is read after Update has stored the row, because the lines below need it.
    const ado::Variant buchungID = head->Fields(QStringLiteral("BuchungID")).Value();

    if (zeilen.sourceID != 0) {
        // Column list, placeholders and parameters are built in the same order: three own values,
        // then ZeilenSpalten, 30 in all. Changing the order in one place alone would put values
        // into the wrong columns.
        QString insert = QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit");
        QString values = QStringLiteral(") VALUES (?, ?, ?");
        for (const char *column : ZeilenSpalten) {
            insert += QStringLiteral(", ") + QString::fromLatin1(column);
            values += QStringLiteral(", ?");
        }
        const QString sql = insert + values + QStringLiteral(");");
        ado::Recordset quelle;
        quelle.Open(QStringLiteral("SELECT * FROM tbBuchungDetail WHERE BuchungID=? ORDER BY Pos, ID;"), gConnection,
                    ado::adOpenStatic, ado::adLockReadOnly, {ado::Variant(zeilen.sourceID)});
        for (; !quelle.Eof(); quelle.MoveNext()) {
            ado::ParameterList params{buchungID, ado::Variant(heute), ado::Variant(jetzt)};
            for (const char *column : ZeilenSpalten) {
                const QString name = QString::fromLatin1(column);
                ado::Variant v = quelle.Fields(name).Value();
                // A credit note turns the sign of the four price columns and leaves the quantity
                // alone: 2 pieces at 10.00 become 2 at -10.00 with a total of -20.00. EKPreis and
                // OriginalPreis keep their sign, and a Null price stays Null.
                if (zeilen.ohneSerie && name == QLatin1String("SerienNummer"))
                    v = ado::Variant(QString());
                else if (zeilen.preiseNegiert && !v.isNull()
                         && (name == QLatin1String("EinzelPreis") || name == QLatin1String("EinzelPreisBrutto")
                             || name == QLatin1String("GesamtPreis") || name == QLatin1String("GesamtPreisBrutto")))
                    v = ado::Variant(-v.toDouble());
                params.push_back(v);
            }
            gConnection->Execute(sql, params);
        }
        // Read before the commit, in the transaction that copied the lines, so the caller's
        // picture of the source belongs to this copy.
        if (quellZeilen)
            *quellZeilen = LeseBelegZeilen(zeilen.sourceID);
    }
    // An error or return before this point leaves without a commit, so no head is stored without
    // its lines.
    transaction.commit();
    return head;
}

// Opens the editor on a document just made; keeps it when finished, removes it otherwise
// while it stands as the editor left it.
qint32 BearbeiteNeuenBeleg(const std::shared_ptr<ado::Recordset> &head, int nBelegTyp, bool positionenNeu,
                           const QList<qint32> &quellen = {}, const QList<BelegZeilen> &quellenZeilen = {})
{
    // Taken now, because the recordset is released after the editor while the key is still needed
    // for discarding and for the result.
    const qint32 buchungID = head->Fields(QStringLiteral("BuchungID")).Value().toInt();
    // A fresh record removes the flags, sources and contents of the previous editing, which would
    // otherwise be taken for this one's.
    gAuftragDetail = AuftragDetailRecord{};
    gAuftragDetail.bPositionenNeu = positionenNeu;
    gAuftragDetail.rsAuftrag = head;
    gAuftragDetail.nBelegTyp = nBelegTyp;
    gAuftragDetail.nKundenNr = GetFieldValue(head->Fields(QStringLiteral("KundenNr"))).toInt();
    gAuftragDetail.bBelegNrEdit = true;
    gAuftragDetail.SourceBuchungIDs = quellen;
    gAuftragDetail.SourceZeilen = quellenZeilen;
    EditorErgebnis ergebnis = EditorErgebnis::NichtGeladen;
    try {
        ergebnis = ZeigeAuftragEditor();
    } catch (...) {
        // An error in the editor must not leave the stored but unfinished document behind. It is
        // discarded here and the error goes on to the calling routine, which shows it.
        gAuftragDetail.rsAuftrag.reset();
        VerwerfeNeuenBeleg(buchungID, gAuftragDetail.Inhalt);
        throw;
    }
    gAuftragDetail.rsAuftrag.reset();
    if (ergebnis == EditorErgebnis::Gespeichert)
        return buchungID;
    // Reached after a cancel and also when the editor could not load. The result is 0 even if the
    // document has to stay because another station has used it; the user has been told so by then.
    VerwerfeNeuenBeleg(buchungID, gAuftragDetail.Inhalt);
    return 0;
}

} // namespace

// The line columns a copy takes over. BuchungID, Datum and Zeit are missing because the copy gets
// its own, and a column not named here, such as RetourDetailID, is not carried over. Keep the size
// in step with the names: too small does not compile, too large leaves null pointers at the end.
const std::array<const char *, 27> ZeilenSpalten = {
    "Pos",        "EAN",           "WarenGruppe", "Bezeichnung",       "LangText",     "Zusatz1",
    "Zusatz2",    "Zusatz3",       "SerienNummer", "Konto",            "BasisMenge",   "Menge",
    "Einheit",    "SteuerSatz",    "EKPreis",     "EinzelPreis",       "EinzelPreisBrutto", "GesamtPreis",
    "GesamtPreisBrutto", "IsLager", "IsPreisAktion", "IsRabatt",       "IsSNAngabe",   "IsNegativBuchung",
    "Rabatt",     "OriginalPreis", "AktionID"};

// Reloads the recordset and puts it back on the given document, since Requery loses the position.
// If the document is gone, the first row becomes current.
void ZurueckAufBuchung(ado::Recordset &rs, qint32 buchungID)
{
    rs.Requery();
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields(QStringLiteral("BuchungID")).Value().toInt() == buchungID)
            return;
    }
    // Without this test an empty result would reach MoveFirst, which is an error in ADO.
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
}

// Builds the message in two halves, source type and target. "AG" with "RG1234" gives "Dieses
// Angebot wurde bereits in eine Rechnung weitergeführt." and, after a blank line, "Rechnung Nr.
// 1234".
QString WeitergefuehrtMeldung(const QString &sourceBelegTyp, const QString &isInBeleg)
{
    QString meldung;
    const QString quelle = sourceBelegTyp.toUpper();
    if (quelle == QLatin1String("AG"))
        meldung = QStringLiteral("Dieses Angebot wurde bereits in ");
    else if (quelle == QLatin1String("BS"))
        meldung = QStringLiteral("Diese Bestellung wurde bereits in ");
    else if (quelle == QLatin1String("LS"))
        meldung = QStringLiteral("Dieser Lieferschein wurde bereits in ");
    else if (quelle == QLatin1String("RG"))
        meldung = QStringLiteral("Diese Rechnung wurde bereits in ");
    // The stored reference is a two-letter type code directly followed by the number.
    const QString ziel = isInBeleg.left(2).toUpper();
    const QString nummer = isInBeleg.mid(2);
    const std::pair<const char *, std::pair<const char *, const char *>> ziele[] = {
        {"BS", {"eine Kunden Bestellung umgewandelt.", "Bestellung Nr. "}},
        {"LS", {"einen Lieferschein weitergeführt.", "Lieferschein Nr. "}},
        {"RG", {"eine Rechnung weitergeführt.", "Rechnung Nr. "}},
        {"GS", {"eine Gutschrift weitergeführt.", "Gutschrift Nr. "}}};
    for (const auto &[code, texte] : ziele) {
        if (ziel == QLatin1String(code))
            return meldung + QString::fromUtf8(texte.first) + QStringLiteral("\r\n\r\n") + QString::fromUtf8(texte.second)
                   + nummer;
    }
    return meldung;
}

QString StorniertMeldung()
{
    return QStringLiteral("Dieser Auftrag kann nicht weitergeführt werden, da er bereits storniert wurde.");
}

// Needs a gAuftragDetail freshly filled by the caller, because bLoaded and bOK are read from it
// afterwards.
EditorErgebnis ZeigeAuftragEditor()
{
    frmAuftragDetail editor(frmMDIMain::instance());
    // Loading is called by hand before exec(), so that a document that cannot be loaded never
    // appears on the screen.
    editor.Form_Load();
    if (!gAuftragDetail.bLoaded)
        return EditorErgebnis::NichtGeladen;
    editor.exec();
    return gAuftragDetail.bOK ? EditorErgebnis::Gespeichert : EditorErgebnis::Abgebrochen;
}

// Removes lines and head together, the lines first so that none is left without its head. The
// state of the document is not looked at, so the caller has to check it, as VerwerfeNeuenBeleg
// does from within its own transaction.
void DeleteAuftrag(qint32 buchungID)
{
    ado::TransactionGuard transaction(*gConnection);
    gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail WHERE BuchungID=?;"), {ado::Variant(buchungID)});
    gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung WHERE BuchungID=?;"), {ado::Variant(buchungID)});
    transaction.commit();
}

// Removes a new document if it still stands as the editor left it. True means it is gone, whether
// removed here or earlier by someone else; false means it stays and the user was told why.
bool VerwerfeNeuenBeleg(qint32 buchungID, const BelegInhalt &wieVerlassen)
{
    QString text;
    {
        ado::TransactionGuard transaction(*gConnection);
        const BelegStand jetzt = LeseBelegStand(buchungID);
        if (!jetzt.vorhanden) {
            transaction.commit();
            return true;
        }
        // A document paid, cancelled or carried forward elsewhere is that station's booking now,
        // and its number is taken: removing it would lose the payment or hand the number out
        // again.
        text = BelegNichtMehrWieGelesen(jetzt, wieVerlassen);
        // An empty text means nothing has changed. Check and removal share one transaction, so
        // they are not separate steps between which another station's booking could be lost.
        if (text.isEmpty()) {
            DeleteAuftrag(buchungID);
            transaction.commit();
            return true;
        }
        transaction.commit();
    }
    // Shown after the inner block has ended the transaction, so the database is not held while the
    // message waits for an answer.
    info(text + QStringLiteral("\r\n\r\nDer Auftrag wurde nicht gelöscht."));
    return false;
}

// Returns the new document's BuchungID, or 0 when nothing was created or kept. A customer number
// of 0 opens the customer search first.
qint32 AddNewAuftrag(qint32 nBelegTyp, qint32 nKundenNr)
{
    try {
        if (nKundenNr == 0) {
            nKundenNr = KundeAusSuche();
            if (nKundenNr == 0)
                return 0;
        }
        ado::Recordset kunde;
        kunde.Open(QStringLiteral("SELECT * FROM tbKunden WHERE KundenNr=?;"), gConnection, ado::adOpenStatic,
                   ado::adLockReadOnly, {ado::Variant(nKundenNr)});
        if (kunde.Eof()) {
            info(QStringLiteral("Dieser Auftrag konnte nicht erstellt werden, da die benötigten Kundeninformationen "
                                "nicht gefunden wurden."));
            return 0;
        }
        if (feld(kunde, "IsGesperrt").toBool()) {
            info(QStringLiteral("Dieser Auftrag konnte nicht erstellt werden , da der Kunde im Moment als Gesperrt "
                                "gekennzeichnet wurde."));
            return 0;
        }
        const auto head = NeuerBeleg(
            nBelegTyp,
            [&kunde, nBelegTyp](ado::Recordset &rs) {
                const auto set = [&rs](const char *column, const ado::Variant &value) {
                    rs.Fields(QString::fromLatin1(column)).setValue(value);
                };
                // The customer's data is copied into the head, so the document keeps the address
                // and bank details of this day when the customer record changes later.
                for (const char *column : {"KundenNr", "Anrede", "Name", "Vorname", "Firma", "Zusatz",
                                           "AnsprechPartner", "Strasse", "PLZ", "Ort", "Land", "EMail", "BankName",
                                           "BLZ", "KontoNr", "IBAN", "BIC", "UstID", "IsSteuerBar", "PreisGruppe",
                                           "ZahlArt"})
                    set(column, feld(kunde, column));
                set("KundenRabatt", feld(kunde, "Rabatt"));
                const ado::Variant zahlZiel = feld(kunde, "ZahlZiel");
                set("ZahlungsZiel", zahlZiel);
                // With a ZahlZiel of 14 the payment is due 14 days from today. A delivery note
                // keeps the Null that NeuerBeleg set.
                if (nBelegTyp != BelegTyp::LS)
                    set("ZahlungBis", ado::Variant(QDate::currentDate().addDays(zahlZiel.toInt())));
            },
            {});
        // No message here, because NeuerBeleg has already given the reason.
        if (!head)
            return 0;
        kunde.Close();
        return BearbeiteNeuenBeleg(head, nBelegTyp, true);
    } catch (const platform::Error &e) {
        gAuftragDetail.rsAuftrag.reset();
        ShowError(e, QStringLiteral("mdlDezuzorurodu50.AddNewAuftrag"));
        return 0;
    }
}

// Makes a document of the same type from an existing one. Address, discount and terms come from
// the source's head and not from the customer record, so later changes to the customer do not show
// in the copy.
qint32 CopyAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag)
{
    try {
        const ado::Recordset &quelle = *rsAuftrag;
        const int kind = GetBelegTypIndex(quelle.Fields(QStringLiteral("BelegTyp")).Value().toString());
        const auto head = NeuerBeleg(
            kind,
            [&quelle, kind](ado::Recordset &rs) {
                for (const char *column : {"KundenNr", "Anrede", "Name", "Vorname", "Firma", "Zusatz",
                                           "AnsprechPartner", "Strasse", "PLZ", "Ort", "Land", "EMail", "KundenRabatt",
                                           "BankName", "BLZ", "KontoNr", "IBAN", "BIC", "UstID", "ZahlungsZiel",
                                           "IsSteuerBar", "PreisGruppe", "Beschreibung", "ProjektNr", "ZahlArt",
                                           "SchlussText", "LieferArt", "KartenTyp", "ZahlungsBedingung"})
                    rs.Fields(QString::fromLatin1(column)).setValue(feld(quelle, column));
                // The term is the source's but counts from today, so the copy of an old invoice is
                // not overdue at once.
                if (kind == BelegTyp::RG || kind == BelegTyp::GS)
                    rs.Fields(QStringLiteral("ZahlungBis"))
                        .setValue(ado::Variant(QDate::currentDate().addDays(feld(quelle, "ZahlungsZiel").toInt())));
            },
            ZeilenKopie{feld(quelle, "BuchungID").toInt(), true, false});
        if (!head)
            return 0;
        // No source is passed on: the copy stands on its own, and its SourceBelegNr stays 0.
        return BearbeiteNeuenBeleg(head, kind, true);
    } catch (const platform::Error &e) {
        gAuftragDetail.rsAuftrag.reset();
        ShowError(e, QStringLiteral("mdlDezuzorurodu50.CopyAuftrag"));
        return 0;
    }
}

// Carries a document forward into a new one of the given type. The source must still exist, be
// neither carried forward nor cancelled and, if it is an invoice, be posted. Returns the new
// BuchungID or 0.
qint32 AddToNewAuftrag(qint32 nBelegTyp, const std::shared_ptr<ado::Recordset> &rsAuftrag)
{
    try {
        ado::Recordset &quelle = *rsAuftrag;
        const qint32 quelleID = feld(quelle, "BuchungID").toInt();
        const QString quelleTyp = feld(quelle, "BelegTyp").toString().toUpper();
        // As stored now, by its key: a target cancelled since binds it no more, and another
        // station may have carried it forward or cancelled it meanwhile.
        const BelegStand gewaehlt = BelegStandAus([&quelle](const QString &column) { return GetFieldValue(quelle.Fields(column)); });
        // The decisions below rest on this fresh reading; the state in the caller's recordset
        // serves just the message about a document that has vanished.
        const BelegStand stand = LeseBelegStand(quelleID);
        if (!stand.vorhanden) {
            info(BelegGeaendert(gewaehlt, stand));
            return 0;
        }
        // Tested before the cancellation, so a source with both marks is reported as carried
        // forward.
        if (!stand.inBeleg.isEmpty()) {
            info(WeitergefuehrtMeldung(quelleTyp, stand.inBeleg));
            return 0;
        }
        if (stand.storniert) {
            info(StorniertMeldung());
            return 0;
        }
        if (quelleTyp == QLatin1String("RG") && !stand.verbucht) {
            info(QStringLiteral("Diese Rechnung wurde noch nicht verbucht.\r\n\r\nSie können diesen Auftrag erst "
                                "weiterfürhen, wenn dieser verbucht wurde."));
            return 0;
        }
        // Unlike a copy, the new document takes address, discount and terms from the customer
        // record as it is now, and only texts such as Beschreibung and SchlussText from the
        // source.
        ado::Recordset kunde;
        kunde.Open(QStringLiteral("SELECT * FROM tbKunden WHERE KundenNr=?;"), gConnection, ado::adOpenStatic,
                   ado::adLockReadOnly, {feld(quelle, "KundenNr")});
        if (kunde.Eof()) {
            platform::ui::MsgBox(QStringLiteral("Dieser Auftrag kann nicht weitergeführt werden, da die benötigten "
                                                "Kundendaten nicht verfügbar oder gelöscht sind."),
                                 platform::ui::vbOKCancel | platform::ui::vbExclamation, Systemmeldung);
            return 0;
        }
        const bool gutschrift = nBelegTyp == BelegTyp::GS;
        BelegZeilen kopiert;
        const auto head = NeuerBeleg(
            nBelegTyp,
            [&](ado::Recordset &rs) {
                const auto set = [&rs](const char *column, const ado::Variant &value) {
                    rs.Fields(QString::fromLatin1(column)).setValue(value);
                };
                // Invoice and credit note keep the source's delivery date, Null included. Other
                // types keep what NeuerBeleg set: today for a delivery note, otherwise Null.
                if (nBelegTyp == BelegTyp::RG || gutschrift)
                    set("LieferDatum", quelle.Fields(QStringLiteral("LieferDatum")).Value());
                set("KundenNr", feld(quelle, "KundenNr"));
                for (const char *column : {"Anrede", "Name", "Vorname", "Firma", "Zusatz", "AnsprechPartner", "Strasse",
                                           "PLZ", "Ort", "Land", "EMail", "BankName", "BLZ", "KontoNr", "IBAN", "BIC",
                                           "UstID", "IsSteuerBar", "PreisGruppe", "ZahlArt"})
                    set(column, feld(kunde, column));
                set("KundenRabatt", feld(kunde, "Rabatt"));
                const ado::Variant zahlZiel = feld(kunde, "ZahlZiel");
                set("ZahlungsZiel", zahlZiel);
                for (const char *column : {"Beschreibung", "ProjektNr", "SchlussText", "LieferArt", "KartenTyp",
                                           "ZahlungsBedingung"})
                    set(column, feld(quelle, column));
                if (nBelegTyp == BelegTyp::RG || gutschrift)
                    set("ZahlungBis", ado::Variant(QDate::currentDate().addDays(zahlZiel.toInt())));
                set("SourceBelegTyp", feld(quelle, "BelegTyp"));
                set("SourceBelegNr", feld(quelle, "BelegNr"));
            },
            ZeilenKopie{quelleID, false, gutschrift}, &kopiert);
        if (!head)
            return 0;
        kunde.Close();
        // Lines from an offer or a customer order have moved no stock; a credit note takes its
        // lines back in as its own movement.
        const bool positionenNeu =
            quelleTyp == QLatin1String("AG") || quelleTyp == QLatin1String("BS") || gutschrift;
        // Source key and copied lines go in as two lists whose entries belong together by
        // position.
        const qint32 neu = BearbeiteNeuenBeleg(head, nBelegTyp, positionenNeu, {quelleID}, {kopiert});
        // Done whether or not the new document was kept, so the caller's list shows the stored
        // state and still stands on the source.
        ZurueckAufBuchung(quelle, quelleID);
        return neu;
    } catch (const platform::Error &e) {
        gAuftragDetail.rsAuftrag.reset();
        ShowError(e, QStringLiteral("mdlDezuzorurodu50.AddToNewAuftrag"));
        return 0;
    }
}

// Opens an existing document in the editor, or one the caller has just made (bNeuerBeleg). For a
// new one the caller's own recordset is edited; otherwise the head is read afresh into a separate
// one, and the caller's list is not changed by the editor.
void OpenAuftrag(const std::shared_ptr<ado::Recordset> &rsAuftrag, bool bNeuerBeleg, bool bPositionenGebucht,
                 const QList<qint32> &quellen, const QList<BelegZeilen> &quellenZeilen)
{
    try {
        // The document chosen, read again by its key: one cancelled, deleted, paid or carried
        // forward since the caller read it is not opened, and the editor starts from the head
        // as stored, not from a list's row.
        const BelegStand gewaehlt =
            BelegStandAus([&rsAuftrag](const QString &column) { return GetFieldValue(rsAuftrag->Fields(column)); });
        if (const QString text = BelegNichtBearbeitbar(gewaehlt, LeseBelegStand(gewaehlt.buchungID)); !text.isEmpty()) {
            // The caller reads bOK afterwards, so a refusal must not leave the True of an earlier
            // editing there.
            gAuftragDetail.bOK = false;
            info(text);
            return;
        }
        std::shared_ptr<ado::Recordset> kopf = rsAuftrag;
        if (!bNeuerBeleg) {
            kopf = std::make_shared<ado::Recordset>();
            kopf->setCursorLocation(ado::adUseClient);
            kopf->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
                       ado::adLockOptimistic, {ado::Variant(gewaehlt.buchungID)});
        }
        // The second button, No, is the default, so pressing Enter without reading does not open a
        // printed document. Anything but Yes ends here.
        if (GetFieldValue(kopf->Fields(QStringLiteral("IsGedruckt"))).toBool()
            && platform::ui::MsgBox(
                   QStringLiteral("Dieser Auftrag wurde bereits gedruckt. Möchten Sie den Auftrag trotzdem bearbeiten?"),
                   platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                   QStringLiteral("Auftrag bearbeiten..."))
                   != platform::ui::vbYes)
            return;
        // True for a new document whose lines are not booked yet. An existing document, or a new
        // one with booked lines, gets false for both the line and the number flag.
        const bool neu = bNeuerBeleg && !bPositionenGebucht;
        gAuftragDetail = AuftragDetailRecord{};
        gAuftragDetail.bPositionenNeu = neu;
        gAuftragDetail.bBelegNrEdit = neu;
        gAuftragDetail.nBelegTyp = GetBelegTypIndex(GetFieldValue(kopf->Fields(QStringLiteral("BelegTyp"))).toString());
        gAuftragDetail.nKundenNr = GetFieldValue(kopf->Fields(QStringLiteral("KundenNr"))).toInt();
        gAuftragDetail.rsAuftrag = kopf;
        gAuftragDetail.SourceBuchungIDs = quellen;
        gAuftragDetail.SourceZeilen = quellenZeilen;
        // The result is not used: a cancelled editing leaves the document in place, unlike in
        // BearbeiteNeuenBeleg, and the outcome stays readable in gAuftragDetail.bOK.
        ZeigeAuftragEditor();
        gAuftragDetail.rsAuftrag.reset();
    } catch (const platform::Error &e) {
        // Released on the error path too, so the global does not keep a recordset of a failed
        // editing.
        gAuftragDetail.rsAuftrag.reset();
        ShowError(e, QStringLiteral("mdlDezuzorurodu50.OpenAuftrag"));
    }
}

} // namespace mdlDezuzorurodu50
