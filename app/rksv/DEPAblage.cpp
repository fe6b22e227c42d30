/*
 * Keeps one register's signed receipts as a numbered, linked chain and carries them from the main
 * database's outbox into the register's own DEP file. A booking writes through AddToOutbox in its
 * own transaction; Move later checks the waiting rows against the chain and copies them over,
 * while Append writes to the DEP directly. Open comes first: it sets m_dep, the open file, and
 * m_damage, the reason a broken chain may not grow, and both writers to tbDEP consult them. Last,
 * FindBuchung and All combine both tables, because a record may stand in either or, after a
 * half-finished move, in both.
 */
#include "DEPAblage.h"

#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/TableRepairs.h"

#include <Connection.h>
#include <Error.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QFile>
#include <AtomicFile.h>
#include <QFileInfo>
#include <QRegularExpression>

#include <RksvCrypto.h>

using mdlDezuzorurodu50::JetConnectionString;

namespace {

// The order here is the order of the values in parameters(), and the sixteen names match the
// sixteen marks in Placeholders. A new column has to be added in all three places, or values land
// in the wrong column or the insert fails. The outbox and tbDEP share this list.
const QString Columns = QStringLiteral(
    "Datum, Zeit, BelegNr, BuchungID, RSVK_BelegTyp, RSVK_BelegMonat, RSVK_BelegJahr, RSVK_KassenID, RSVK_BelegNr, "
    "RSVK_DEPCode, RSVK_Betrag_Normal, RSVK_Betrag_Ermaessigt1, RSVK_Betrag_Ermaessigt2, RSVK_Betrag_Null, "
    "RSVK_Betrag_Besonders, RSVK_Umsatz");
const QString Placeholders = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");

// The layout the signed records need, for a DEP made from an older template and for the main
// database's outbox; each statement runs only when its table or column is missing.
const QString OutboxDdl = QStringLiteral(
    "CREATE TABLE tbDEPAusgang (ID AUTOINCREMENT(1, 1) PRIMARY KEY, Datum DATETIME, Zeit DATETIME, "
    "BelegNr LONG DEFAULT 0, BuchungID LONG DEFAULT 0, RSVK_BelegTyp VARCHAR(2), RSVK_BelegMonat LONG, "
    "RSVK_BelegJahr LONG, RSVK_KassenID VARCHAR(50), RSVK_BelegNr LONG, RSVK_DEPCode MEMO, "
    "RSVK_Betrag_Normal DOUBLE, RSVK_Betrag_Ermaessigt1 DOUBLE, RSVK_Betrag_Ermaessigt2 DOUBLE, "
    "RSVK_Betrag_Null DOUBLE, RSVK_Betrag_Besonders DOUBLE, RSVK_Umsatz DOUBLE);"
    "CREATE UNIQUE INDEX ixDEPAusgangKasse ON tbDEPAusgang (RSVK_KassenID, RSVK_BelegNr);");
// The serial is the primary key, so a DEP holds one certificate per serial.
const QString CertificateDdl = QStringLiteral(
    "CREATE TABLE tbDEPZertifikat (Seriennummer VARCHAR(64) PRIMARY KEY, Zertifikat MEMO, "
    "Ausstellerzertifikat MEMO);");

// Amounts are whole cents in memory and euros in the tables: 1250 is stored as 12.5.
double euros(qint64 cents)
{
    return double(cents) / 100.0;
}

// Gives 0 for a null column.
qint64 cents(const ado::Variant &value)
{
    if (value.isNull())
        return 0;
    // The raw currency value counts ten-thousandths, so 100 of them make a cent. Adding 50 before
    // the division rounds to the nearest cent: 12.4999 has raw 124999, and 125049 / 100 gives
    // 1250. Integer division cuts toward zero, so a negative value is rounded on its positive
    // counterpart: -0.35 has raw -3500 and becomes -(3550 / 100) = -35.
    const qint64 raw = value.toCurrency().raw();
    // Stored amounts are whole cents; a double read back may sit a hair beside them.
    return raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
}

// Binds a record in the order of Columns. Month and year are derived from Datum here, which is why
// read() does not fetch those two columns back.
ado::ParameterList parameters(const DEPSatz &s)
{
    return {s.Datum,
            s.Zeit,
            s.BelegNr,
            s.BuchungID,
            s.BelegTyp,
            s.Datum.month(),
            s.Datum.year(),
            s.KassenID,
            qint32(s.RsvkBelegNr),
            s.DEPCode,
            euros(s.Betrag[DEPSatz::Normal]),
            euros(s.Betrag[DEPSatz::Ermaessigt1]),
            euros(s.Betrag[DEPSatz::Ermaessigt2]),
            euros(s.Betrag[DEPSatz::Null]),
            euros(s.Betrag[DEPSatz::Besonders]),
            euros(s.Umsatz)};
}

// The inverse of parameters() for the current row of tbDEP or tbDEPAusgang; it neither moves nor
// closes the recordset. Null columns become empty or zero values, so a null BuchungID reads as 0,
// which stands for no booking.
DEPSatz read(const ado::Recordset &row)
{
    const auto text = [&row](const char *name) {
        const ado::Variant v = row.Fields(QString::fromLatin1(name)).Value();
        return v.isNull() ? QString() : v.toString();
    };
    DEPSatz s;
    const ado::Variant datum = row.Fields(QStringLiteral("Datum")).Value();
    const ado::Variant zeit = row.Fields(QStringLiteral("Zeit")).Value();
    const ado::Variant buchung = row.Fields(QStringLiteral("BuchungID")).Value();
    const ado::Variant belegNr = row.Fields(QStringLiteral("BelegNr")).Value();
    s.Datum = datum.isNull() ? QDate() : datum.toDate();
    s.Zeit = zeit.isNull() ? QTime() : zeit.toTime();
    s.BelegNr = belegNr.isNull() ? 0 : belegNr.toInt();
    s.BuchungID = buchung.isNull() ? 0 : buchung.toInt();
    s.BelegTyp = text("RSVK_BelegTyp");
    s.KassenID = text("RSVK_KassenID");
    s.RsvkBelegNr = row.Fields(QStringLiteral("RSVK_BelegNr")).Value().toLongLong();
    s.DEPCode = text("RSVK_DEPCode");
    s.Betrag[DEPSatz::Normal] = cents(row.Fields(QStringLiteral("RSVK_Betrag_Normal")).Value());
    s.Betrag[DEPSatz::Ermaessigt1] = cents(row.Fields(QStringLiteral("RSVK_Betrag_Ermaessigt1")).Value());
    s.Betrag[DEPSatz::Ermaessigt2] = cents(row.Fields(QStringLiteral("RSVK_Betrag_Ermaessigt2")).Value());
    s.Betrag[DEPSatz::Null] = cents(row.Fields(QStringLiteral("RSVK_Betrag_Null")).Value());
    s.Betrag[DEPSatz::Besonders] = cents(row.Fields(QStringLiteral("RSVK_Betrag_Besonders")).Value());
    s.Umsatz = cents(row.Fields(QStringLiteral("RSVK_Umsatz")).Value());
    return s;
}

// Selects with a condition no row meets, so only the column list comes back, whatever the table's
// size. The table name goes into the SQL text unquoted and has to be a fixed name from the code.
bool hasColumn(ado::Connection &connection, const QString &table, const QString &column)
{
    const auto rows = connection.Execute(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    bool found = false;
    for (int i = 0; i < rows->Fields().Count(); ++i)
        found = found || rows->Fields(i).Name().compare(column, Qt::CaseInsensitive) == 0;
    rows->Close();
    return found;
}

// Prefers the description a database error carries over the plain what() text.
QString describe(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const platform::Error *>(&error))
        return e->description();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

// Only notes the register; until Open has run, Append and StoreCertificate refuse and the reading
// methods see the outbox alone.
DEPAblage::DEPAblage(QString kassenId)
    : m_kassenId(std::move(kassenId))
{
}

DEPAblage::~DEPAblage() = default;

QString DEPAblage::FileName(const QString &kassenId)
{
    return QStringLiteral("dbDEP_") + kassenId + QStringLiteral(".mdb");
}

// Works on the main database, not on the DEP, so it changes no state of this object.
void DEPAblage::ensureOutbox(ado::Connection &main) const
{
    if (!mdlDezuzorurodu50::TableExists(main, QStringLiteral("tbDEPAusgang")))
        main.executeScript(OutboxDdl);
}

// Can be called again: the old connection and the old damage are dropped first. A failure before
// m_dep is assigned leaves the object closed, with the reason only in the returned text. A broken
// chain leaves m_dep set, so the records stay readable while Move and Append refuse.
QString DEPAblage::Open()
{
    m_dep.reset();
    m_damage.clear();
    const QString file = gFirmenPath + FileName(m_kassenId);
    try {
        // The template is copied only when the register has no file yet; an existing DEP is not
        // overwritten.
        if (!QFileInfo::exists(file)) {
            const QString source = gAppPath + QStringLiteral("dbDEPTemplate.mdb");
            QString reason;
            if (!platform::file::CopyFile(source, file, &reason))
                return QStringLiteral("Die Vorlage '%1' kann nicht nach '%2' kopiert werden: %3").arg(source, file, reason);
        }
        // Held in a local until the file has passed its checks, so that an early return does not
        // leave m_dep pointing at a file that failed them.
        auto dep = std::make_shared<ado::Connection>(JetConnectionString(gFirmenPath, FileName(m_kassenId)));
        dep->Open();
        // Answers with the single row "ok" when no fault is found; otherwise the first row holds
        // the first message, which goes into the returned text.
        const auto check = dep->Execute(QStringLiteral("PRAGMA quick_check"));
        const QString verdict = check->Fields(0).Value().toString();
        check->Close();
        if (verdict != QLatin1String("ok"))
            return QStringLiteral("Die Datei '%1' ist beschädigt (%2).").arg(file, verdict);

        // The layout of older files, in one transaction.
        const bool buchungId = hasColumn(*dep, QStringLiteral("tbDEP"), QStringLiteral("BuchungID"));
        const bool certificates = mdlDezuzorurodu50::TableExists(*dep, QStringLiteral("tbDEPZertifikat"));
        if (!buchungId || !certificates) {
            ado::TransactionGuard guard(*dep);
            if (!buchungId) {
                dep->Execute(QStringLiteral("ALTER TABLE tbDEP ADD BuchungID LONG NULL"));
                // Existing rows get 0, the value for no booking, since nothing in an older file
                // tells which booking they belong to.
                dep->Execute(QStringLiteral("UPDATE tbDEP SET BuchungID = 0"));
                // Keeps a number from being entered twice for a register. Where old rows already
                // repeat one, creating the index fails and the whole layout change is not
                // committed.
                dep->Execute(QStringLiteral("CREATE UNIQUE INDEX ixDEPKassenBelegNr ON tbDEP (RSVK_KassenID, RSVK_BelegNr)"));
            }
            if (!certificates)
                dep->executeScript(CertificateDdl);
            guard.commit();
        }
        // Without a main database the DEP can still be opened; the outbox step and the move at the
        // end are then skipped.
        if (gConnection)
            ensureOutbox(*gConnection);
        // Has to precede checkChain, which reads through m_dep.
        m_dep = dep;
        m_damage = checkChain();
        if (!m_damage.isEmpty())
            return m_damage;
    } catch (const std::exception &error) {
        m_dep.reset();
        return QStringLiteral("Die Datei '%1' kann nicht geöffnet werden: %2").arg(file, describe(error));
    }
    return gConnection ? Move(*gConnection) : QString();
}

// Looks at numbering and at the presence of the last signed text; signatures are not verified
// here, that happens in Continues when a record is moved. An empty result means the chain can be
// extended.
QString DEPAblage::checkChain()
{
    // Numbers run 1…n without gap: the count equals the highest number and the lowest is 1.
    const auto rows = m_dep->Execute(
        QStringLiteral("SELECT COUNT(*) AS Anzahl, MIN(RSVK_BelegNr) AS Erste, MAX(RSVK_BelegNr) AS Letzte "
                       "FROM tbDEP WHERE RSVK_KassenID = ?"),
        {m_kassenId});
    const qint64 count = rows->Fields(QStringLiteral("Anzahl")).Value().toLongLong();
    const ado::Variant first = rows->Fields(QStringLiteral("Erste")).Value();
    const ado::Variant last = rows->Fields(QStringLiteral("Letzte")).Value();
    rows->Close();
    // A new register has no rows, and MIN and MAX are then null; an empty chain is valid.
    if (count == 0)
        return {};
    // Numbers 1, 2, 4 give count 3 but highest 4 and are refused. The conclusion rests on numbers
    // being distinct per register, since 1, 1, 3 would also give count 3, lowest 1 and highest 3.
    if (first.toLongLong() != 1 || last.toLongLong() != count)
        return QStringLiteral("Die Belegnummern des Datenerfassungsprotokolls laufen nicht lückenlos von 1 bis %1.")
            .arg(count);
    // The count is the highest number by now. This record's text matters most because the next
    // record's chain value is computed over it.
    const auto lastRow = m_dep->Execute(
        QStringLiteral("SELECT RSVK_DEPCode FROM tbDEP WHERE RSVK_KassenID = ? AND RSVK_BelegNr = ?"),
        {m_kassenId, qint32(count)});
    const ado::Variant code = lastRow->Fields(0).Value();
    lastRow->Close();
    if (code.isNull() || code.toString().isEmpty())
        return QStringLiteral("Dem letzten Beleg des Datenerfassungsprotokolls fehlt sein signierter Datensatz.");
    return {};
}

// Takes the row with the highest number from each table and keeps the higher one. A DEP marked
// damaged is still read.
DEPSatz DEPAblage::Last(ado::Connection &main) const
{
    DEPSatz last;
    const auto lastOf = [this, &last](ado::Connection &connection, const QString &table) {
        const auto rows = connection.Execute(
            QStringLiteral("SELECT * FROM %1 WHERE RSVK_KassenID = ? AND RSVK_BelegNr = "
                           "(SELECT MAX(RSVK_BelegNr) FROM %1 WHERE RSVK_KassenID = ?)")
                .arg(table),
            {m_kassenId, m_kassenId});
        if (!rows->Eof()) {
            DEPSatz s = read(*rows);
            // Strictly greater, so when a moved row still waits in the outbox under the same
            // number, the DEP's copy is kept.
            if (s.RsvkBelegNr > last.RsvkBelegNr)
                last = s;
        }
        rows->Close();
    };
    if (m_dep)
        lastOf(*m_dep, QStringLiteral("tbDEP"));
    if (mdlDezuzorurodu50::TableExists(main, QStringLiteral("tbDEPAusgang")))
        lastOf(main, QStringLiteral("tbDEPAusgang"));
    return last;
}

bool DEPAblage::HasRecord(ado::Connection &main) const
{
    return Last(main).exists();
}

// Opens no transaction and catches nothing: an insert that fails, for instance on a number the
// register already has in the outbox, throws to the caller, whose booking can then roll back as a
// whole.
void DEPAblage::AddToOutbox(ado::Connection &main, const DEPSatz &satz) const
{
    main.Execute(QStringLiteral("INSERT INTO tbDEPAusgang (%1) VALUES (%2)").arg(Columns, Placeholders),
                 parameters(satz));
}

// Works in two transactions, one per database: first the copies are committed to the DEP, then the
// rows are deleted from the outbox. If the second step fails, records stand twice but none is
// lost, and the next call recognises them. A refused record sets m_damage, which blocks further
// writes until Open runs again; a mere write error does not, so the move can be repeated.
QString DEPAblage::Move(ado::Connection &main)
{
    // With an open transaction the outbox may hold rows that are later rolled back, and the DEP
    // would keep them. Returns the known damage, or the empty text when there is none, so an empty
    // result does not prove that anything was moved.
    if (!m_dep || !m_damage.isEmpty() || main.transactionLevel() > 0
        || !mdlDezuzorurodu50::TableExists(main, QStringLiteral("tbDEPAusgang")))
        return m_damage;
    // The rows are read completely and the recordset closed before either database is written.
    QList<DEPSatz> waiting;
    {
        const auto rows = main.Execute(
            QStringLiteral("SELECT * FROM tbDEPAusgang WHERE RSVK_KassenID = ? ORDER BY RSVK_BelegNr"), {m_kassenId});
        for (; !rows->Eof(); rows->MoveNext())
            waiting << read(*rows);
        rows->Close();
    }
    if (waiting.isEmpty())
        return {};
    try {
        // Covers all waiting records: a return on a refused one skips the commit, so those
        // inserted earlier in the loop do not stay either.
        ado::TransactionGuard guard(*m_dep);
        // Read once for the whole batch. StoreCertificate therefore has to run before the move of
        // the first record signed with a new certificate; otherwise that record is refused and the
        // DEP marked damaged.
        const QHash<QString, QString> certificates = Certificates(*m_dep);
        for (const DEPSatz &s : waiting) {
            const auto present = m_dep->Execute(
                QStringLiteral("SELECT RSVK_DEPCode FROM tbDEP WHERE RSVK_KassenID = ? AND RSVK_BelegNr = ?"),
                {m_kassenId, qint32(s.RsvkBelegNr)});
            const bool there = !present->Eof();
            const QString code = there ? present->Fields(0).Value().toString() : QString();
            present->Close();
            // The same number with the same text is left from a move whose delete failed and is
            // passed over; with another text, two different receipts claim one place in the chain.
            if (there && code != s.DEPCode) {
                m_damage = QStringLiteral("Der Beleg %1 der Kasse %2 steht mit einem anderen signierten Datensatz im "
                                          "Datenerfassungsprotokoll: die Signaturkette ist unterbrochen.")
                               .arg(s.RsvkBelegNr)
                               .arg(m_kassenId);
                return m_damage;
            }
            if (!there) {
                // Fetched anew for each record, so one inserted a moment ago in this loop serves
                // as predecessor of the next. If the DEP ends at 7 and the outbox holds 9, number
                // 8 is not found, previous stays empty and Continues refuses the gap.
                DEPSatz previous;
                if (s.RsvkBelegNr > 1) {
                    const auto before = m_dep->Execute(
                        QStringLiteral("SELECT * FROM tbDEP WHERE RSVK_KassenID = ? AND RSVK_BelegNr = ?"),
                        {m_kassenId, qint32(s.RsvkBelegNr - 1)});
                    if (!before->Eof())
                        previous = read(*before);
                    before->Close();
                }
                QString why = Continues(previous, s, m_kassenId, certificates);
                // Needed in addition because Continues accepts the failure marker in place of a
                // signature; the books then have to vouch for the record.
                if (why.isEmpty())
                    why = FailedRecordRefusal(main, s);
                if (!why.isEmpty()) {
                    m_damage = QStringLiteral("Der Beleg %1 der Kasse %2 im Ausgang setzt die Signaturkette des "
                                              "Datenerfassungsprotokolls nicht fort (%3): er wird nicht übernommen.")
                                   .arg(s.RsvkBelegNr)
                                   .arg(m_kassenId, why);
                    return m_damage;
                }
                m_dep->Execute(QStringLiteral("INSERT INTO tbDEP (%1) VALUES (%2)").arg(Columns, Placeholders),
                               parameters(s));
            }
        }
        guard.commit();
    } catch (const std::exception &error) {
        return QStringLiteral("Das Datenerfassungsprotokoll kann nicht geschrieben werden: ") + describe(error);
    }
    try {
        ado::TransactionGuard guard(main);
        // Bounded by the highest number read above: if 8 to 10 were copied and 11 was added
        // meanwhile, 11 stays and waits for the next move.
        main.Execute(QStringLiteral("DELETE FROM tbDEPAusgang WHERE RSVK_KassenID = ? AND RSVK_BelegNr <= ?"),
                     {m_kassenId, qint32(waiting.last().RsvkBelegNr)});
        guard.commit();
    } catch (const std::exception &error) {
        // The records stand in the DEP; the next move only deletes them from the outbox.
        return QStringLiteral("Die übertragenen Belege können nicht aus dem Ausgang gelöscht werden: ")
               + describe(error);
    }
    return {};
}

QList<DEPSatz> DEPAblage::Records(ado::Connection &connection, const QString &table, const QString &kassenId)
{
    QList<DEPSatz> records;
    const auto rows = connection.Execute(
        QStringLiteral("SELECT * FROM %1 WHERE RSVK_KassenID = ? ORDER BY RSVK_BelegNr").arg(table), {kassenId});
    for (; !rows->Eof(); rows->MoveNext())
        records << read(*rows);
    rows->Close();
    return records;
}

// Serials are trimmed and put in upper case as keys, and Continues looks them up in the same form,
// so "1a2b" and "1A2B" meet. Without the table the result is empty, and then no record with a real
// signature passes.
QHash<QString, QString> DEPAblage::Certificates(ado::Connection &dep)
{
    QHash<QString, QString> certificates;
    if (!mdlDezuzorurodu50::TableExists(dep, QStringLiteral("tbDEPZertifikat")))
        return certificates;
    const auto rows = dep.Execute(QStringLiteral("SELECT Seriennummer, Zertifikat FROM tbDEPZertifikat"));
    for (; !rows->Eof(); rows->MoveNext()) {
        const ado::Variant serial = rows->Fields(0).Value();
        const ado::Variant certificate = rows->Fields(1).Value();
        if (!serial.isNull() && !certificate.isNull())
            certificates.insert(serial.toString().trimmed().toUpper(), certificate.toString().trimmed());
    }
    rows->Close();
    return certificates;
}

// Reads the amounts from the signed text itself, so that Continues can hold the table columns
// against them.
std::optional<std::array<qint64, DEPSatz::SlotCount>> DEPAblage::SignedAmounts(const QString &depCode)
{
    // The data string begins with an underscore, so field 0 is empty and the content fills 1 to
    // 12. Continues uses 2 for the register, 3 for the number, 4 for the moment, 11 for the
    // certificate's serial and 12 for the chain value. An underscore inside the register ID would
    // raise the count above 13, and the record would be refused.
    const QStringList fields = platform::signature::RksvCrypto::JwsPayload(depCode).split(QLatin1Char('_'));
    if (fields.size() != 13 || !fields.at(0).isEmpty())
        return std::nullopt;
    // "12,50", "-0,35": the data string's amounts, fields 5 to 9.
    static const QRegularExpression form(QStringLiteral("^-?[0-9]+,[0-9]{2}$"));
    std::array<qint64, DEPSatz::SlotCount> amounts{};
    int field = 5;
    // The order of the amounts in the data string; each is stored under its own slot, so the
    // result does not depend on how the enum is numbered.
    for (const DEPSatz::Slot slot :
         {DEPSatz::Normal, DEPSatz::Ermaessigt1, DEPSatz::Ermaessigt2, DEPSatz::Null, DEPSatz::Besonders}) {
        const QString text = fields.at(field++);
        if (!form.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        // With exactly two decimals assured, dropping the comma gives cents without passing
        // through a double: "12,50" becomes 1250 and "-0,35" becomes "-035", that is -35. The
        // conversion can then fail only on a number too large for 64 bits.
        amounts[slot] = QString(text).remove(QLatin1Char(',')).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return amounts;
}

// Compares the sum of the record's amounts with the sum booked, in cents and with matching sign.
QString DEPAblage::FailedRecordRefusal(ado::Connection &books, const DEPSatz &record)
{
    if (!platform::signature::RksvCrypto::IsFailedSignature(record.DEPCode))
        return {};
    const QString refusal = QStringLiteral("ein Beleg mit dem Vermerk \"Sicherheitseinrichtung ausgefallen\", zu dem die "
                                           "Daten keine Buchung seiner Beträge enthalten");
    // Only a booking's receipt can be backed by the books; any other type with the marker, such as
    // a start receipt, is refused.
    if (record.BelegTyp != QLatin1String("BB") || record.BuchungID <= 0)
        return refusal;
    const auto head = books.Execute(QStringLiteral("SELECT ZahlArt FROM tbBuchung WHERE BuchungID = ?"), {record.BuchungID});
    if (head->Eof()) {
        head->Close();
        return refusal;
    }
    const ado::Variant zahlArt = head->Fields(0).Value();
    head->Close();
    // Summed over all tax rates, because the comparison below is between totals.
    qint64 booked = 0;
    for (const auto &[rate, cents] : mdlDezuzorurodu50::SignedCentsByRate(books, record.BuchungID))
        booked += cents;
    if (!zahlArt.isNull() && zahlArt.toString().trimmed().toUpper() == QLatin1String("ENTNAHME"))
        booked = -booked;
    // Independent of the sign change above, so the two can cancel out: a booked 5000 counts as
    // -5000 for a withdrawal and as 5000 again for the cancellation of that withdrawal.
    if (IsCancellationOf(record.DEPCode))
        booked = -booked;
    qint64 signedSum = 0;
    for (const qint64 betrag : record.Betrag)
        signedSum += betrag;
    return signedSum == booked ? QString() : refusal;
}

// Runs the comparisons of plain values first and the signature check last; the first mismatch
// decides. The reasons are fragments without a full stop because Move sets them in brackets inside
// its own sentence.
QString DEPAblage::Continues(const DEPSatz &last, const DEPSatz &next, const QString &kassenId,
                             const QHash<QString, QString> &certificates)
{
    namespace RksvCrypto = platform::signature::RksvCrypto;
    if (next.KassenID != kassenId || next.RsvkBelegNr != last.RsvkBelegNr + 1)
        return QStringLiteral("nicht der nächste Beleg der Kasse");
    const QString payload = RksvCrypto::JwsPayload(next.DEPCode);
    const QStringList fields = payload.split(QLatin1Char('_'));
    const std::optional<std::array<qint64, DEPSatz::SlotCount>> amounts = SignedAmounts(next.DEPCode);
    if (fields.size() != 13 || !fields.at(0).isEmpty())
        return QStringLiteral("kein signierter Datensatz");
    // An empty optional differs from any array, so amounts that could not be read are refused here
    // too.
    if (amounts != next.Betrag)
        return QStringLiteral("andere Beträge als signiert");
    qint64 sum = 0;
    for (const qint64 betrag : next.Betrag)
        sum += betrag;
    // Built from the columns in the data string's own form, to the second, and compared as text.
    const QString moment = next.Datum.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
                           + next.Zeit.toString(QStringLiteral("HH:mm:ss"));
    if (fields.at(2) != kassenId || fields.at(3) != QString::number(next.RsvkBelegNr) || fields.at(4) != moment)
        return QStringLiteral("ein anderer Beleg als signiert");
    // The turnover counter runs on from record to record: after 100000, a record with 1250 and -35
    // has to hold 101215.
    if (next.Umsatz != last.Umsatz + sum)
        return QStringLiteral("ein anderer Umsatzzähler");
    // A start receipt has no signed text before it to link to, so its chain value is taken over
    // the register ID.
    const bool start = next.BelegTyp == QLatin1String("SB");
    if (fields.at(12) != RksvCrypto::ChainValue(start ? kassenId : last.DEPCode))
        return QStringLiteral("ein anderer Vorgängerbeleg");
    // Putting the decoded parts together again has to give the stored text character for
    // character, because the next record's chain value is taken over exactly this text.
    const QByteArray signature = RksvCrypto::JwsSignature(next.DEPCode);
    if (RksvCrypto::JwsCompact(payload, signature) != next.DEPCode)
        return QStringLiteral("kein signierter Datensatz");
    // Stands after the number, amount, turnover and chain tests, so a record with the marker is
    // excused from the certificate check alone.
    if (RksvCrypto::IsFailedSignature(next.DEPCode))
        return {};
    // A serial without a stored certificate yields an empty text and counts as a signature that is
    // not the register's.
    const QString certificate = certificates.value(fields.at(11).trimmed().toUpper());
    if (certificate.isEmpty() || !RksvCrypto::VerifyEs256(certificate, RksvCrypto::JwsSigningInput(payload), signature))
        return QStringLiteral("die Signatur ist nicht die der Kasse");
    return {};
}

// Does not call Continues: the caller has to pass records that already follow the chain, in number
// order. A number the DEP's unique index already holds makes the insert throw, and nothing of the
// list is kept.
QString DEPAblage::Append(const QList<DEPSatz> &records)
{
    if (!m_dep)
        return QStringLiteral("Das Datenerfassungsprotokoll ist nicht geöffnet.");
    if (!m_damage.isEmpty())
        return m_damage;
    try {
        ado::TransactionGuard guard(*m_dep);
        for (const DEPSatz &s : records)
            m_dep->Execute(QStringLiteral("INSERT INTO tbDEP (%1) VALUES (%2)").arg(Columns, Placeholders),
                           parameters(s));
        guard.commit();
    } catch (const std::exception &error) {
        return QStringLiteral("Das Datenerfassungsprotokoll kann nicht geschrieben werden: ") + describe(error);
    }
    return {};
}

// The type searched is whatever typ names. Each query sorts by descending number, so its first row
// is the latest match in that table, and the higher of the two is returned; none when neither
// table has one.
std::optional<DEPSatz> DEPAblage::FindBuchung(ado::Connection &main, qint32 buchungId, const QString &kassenId,
                                               const QString &typ) const
{
    std::optional<DEPSatz> found;
    const auto look = [&](ado::Connection &connection, const QString &table) {
        const auto rows = connection.Execute(
            QStringLiteral("SELECT * FROM %1 WHERE BuchungID = ? AND RSVK_KassenID = ? AND RSVK_BelegTyp = ? "
                           "ORDER BY RSVK_BelegNr DESC")
                .arg(table),
            {buchungId, kassenId, typ});
        if (!rows->Eof()) {
            DEPSatz s = read(*rows);
            if (!found || s.RsvkBelegNr > found->RsvkBelegNr)
                found = s;
        }
        rows->Close();
    };
    if (m_dep)
        look(*m_dep, QStringLiteral("tbDEP"));
    if (mdlDezuzorurodu50::TableExists(main, QStringLiteral("tbDEPAusgang")))
        look(main, QStringLiteral("tbDEPAusgang"));
    return found;
}

// Reads the DEP first and then only outbox rows above its last number, so rows left by an
// unfinished move do not appear twice: a DEP with 1 to 8 and an outbox with 8 and 9 give 1 to 9.
// Swapping the two calls would break this.
QList<DEPSatz> DEPAblage::All(ado::Connection &main) const
{
    QList<DEPSatz> all;
    qint64 lastNumber = 0;
    const auto collect = [&](ado::Connection &connection, const QString &table) {
        const auto rows = connection.Execute(
            QStringLiteral("SELECT * FROM %1 WHERE RSVK_KassenID = ? AND RSVK_BelegNr > ? ORDER BY RSVK_BelegNr")
                .arg(table),
            {m_kassenId, qint32(lastNumber)});
        for (; !rows->Eof(); rows->MoveNext())
            all << read(*rows);
        rows->Close();
        if (!all.isEmpty())
            lastNumber = all.last().RsvkBelegNr;
    };
    if (m_dep)
        collect(*m_dep, QStringLiteral("tbDEP"));
    if (mdlDezuzorurodu50::TableExists(main, QStringLiteral("tbDEPAusgang")))
        collect(main, QStringLiteral("tbDEPAusgang"));
    return all;
}

// A serial already present keeps its stored certificate, so repeated calls change nothing. It
// needs an open file but does not ask for m_damage, unlike Append.
QString DEPAblage::StoreCertificate(const QString &serialHex, const QString &certificate, const QString &issuer)
{
    if (!m_dep)
        return QStringLiteral("Das Datenerfassungsprotokoll ist nicht geöffnet.");
    try {
        const auto rows = m_dep->Execute(QStringLiteral("SELECT COUNT(*) FROM tbDEPZertifikat WHERE Seriennummer = ?"),
                                         {serialHex});
        const bool known = rows->Fields(0).Value().toInt() > 0;
        rows->Close();
        if (!known)
            m_dep->Execute(QStringLiteral("INSERT INTO tbDEPZertifikat (Seriennummer, Zertifikat, Ausstellerzertifikat) "
                                          "VALUES (?, ?, ?)"),
                           {serialHex, certificate, issuer});
    } catch (const std::exception &error) {
        return QStringLiteral("Das Zertifikat kann nicht im Datenerfassungsprotokoll gespeichert werden: ")
               + describe(error);
    }
    return {};
}
