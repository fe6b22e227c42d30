#include "RestoreChecks.h"

#include "CompanyArchives.h"
#include "CompanyDatabases.h"
#include "ProfileAccess.h"
#include "ProgramSettings.h"
#include "common/BuchungSignatur.h"
#include "TableRepairs.h"
#include "rksv/DEPAblage.h"
#include "rksv/DEPSatz.h"

#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <FolderSwap.h>
#include <GermanFormat.h>
#include <InstallationSecret.h>
#include <ProfileString.h>
#include <Recordset.h>
#include <SoftwareSignatureUnit.h>
#include <TransactionGuard.h>
#include <ZipArchive.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <limits>

#include <unistd.h>

namespace RestoreChecks {

namespace {
const QString UnpackPrefix = QStringLiteral("vyx-wiederherstellung-");
} // namespace

// What a check unpacks lies outside the data root, in a folder of its own in the system's
// temporary folder, its owner's alone and held by a work lock while it lives: a start's clean-up
// (RemoveUnpackLeftovers) takes it only once the restore that made it ended or was killed.
class UnpackFolder
{
public:
    UnpackFolder()
        : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + UnpackPrefix + QStringLiteral("XXXXXX")))
    {
        if (m_dir->isValid())
            m_lock = std::make_unique<platform::file::WorkLock>(m_dir->path());
        // Taken by a clean-up in the moment before it was held: not the folder of this restore any more.
        if (!m_dir->isValid() || !QFileInfo(m_dir->path()).isDir())
            throw platform::Error(75, QStringLiteral("RestoreChecks"),
                                  QStringLiteral("Es kann kein temporärer Ordner angelegt werden: %1")
                                      .arg(m_dir->isValid() ? m_dir->path() : m_dir->errorString()));
    }
    ~UnpackFolder()
    {
        // The folder goes while it is still held.
        m_dir.reset();
        m_lock.reset();
    }
    UnpackFolder(const UnpackFolder &) = delete;
    UnpackFolder &operator=(const UnpackFolder &) = delete;
    QString path() const { return m_dir->path(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<platform::file::WorkLock> m_lock;
};

namespace {

Q_LOGGING_CATEGORY(lcRestoreChecks, "vyx.startup.restore")

const QString DepMask = QStringLiteral("dbDEP_*.mdb");
// The system protocol's note of a signed cancellation the restored books lack, for the next start.
const QString CancellationToBook = QStringLiteral("Signierte Stornierung nach Wiederherstellung zu buchen");

// A database file opened for reading only: no lock, nothing written.
std::unique_ptr<ado::Connection> reader(const QString &file)
{
    const QFileInfo info(file);
    auto connection = std::make_unique<ado::Connection>(
        mdlDezuzorurodu50::JetConnectionString(info.absolutePath() + u'/', info.fileName()) + QStringLiteral(";Mode=Read"));
    connection->Open();
    return connection;
}

std::shared_ptr<UnpackFolder> privateFolder()
{
    return std::make_shared<UnpackFolder>();
}

// The signed records of a DEP file: (register, RKSV number) → every column the register keeps
// of it (by name, upper case), its signature among them.
using Record = QHash<QString, QString>;
using Records = QHash<QPair<QString, qint64>, Record>;

Records recordsOf(const QString &dep)
{
    Records records;
    const auto connection = reader(dep);
    for (auto rows = connection->Execute(QStringLiteral("SELECT * FROM tbDEP")); !rows->Eof(); rows->MoveNext()) {
        Record record;
        for (int i = 0; i < rows->Fields().Count(); ++i) {
            const QString column = rows->Fields(i).Name().toUpper();
            // The row's place in the file is no part of what was signed.
            if (column == QLatin1String("ID"))
                continue;
            const ado::Variant value = rows->Fields(i).Value();
            record.insert(column, value.isNull() ? QStringLiteral("<leer>") : value.toString());
        }
        records.insert({record.value(QStringLiteral("RSVK_KASSENID")), record.value(QStringLiteral("RSVK_BELEGNR")).toLongLong()},
                       record);
    }
    connection->Close();
    return records;
}

// Two copies of a record are one where every column both files keep holds the same (a file of an
// older layout lacks the columns added since).
bool sameRecord(const Record &a, const Record &b)
{
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (const auto other = b.constFind(it.key()); other != b.cend() && other.value() != it.value())
            return false;
    }
    return true;
}

QString plural(int count, const char *one, const char *many)
{
    return QString::number(count) + u' ' + QString::fromUtf8(count == 1 ? one : many);
}

// A booking of a main database: its kind (BelegTyp, in upper case), whether it stands cancelled
// and, for an invoice, how many payments at the register the books hold of it: the receipts that
// stand for its cancelled payments, and its payment if it stands paid.
struct Booked
{
    QString kind;
    int payments = 0;
    bool cancelled = false; // IsStorniert
};

QHash<qint32, Booked> bookingsOf(const QString &mainDatabase)
{
    QHash<qint32, Booked> booked;
    QHash<qint32, qint32> invoices; // invoice number -> its booking
    QHash<qint32, int> cancelledPayments; // invoice number -> receipts of its cancelled payments
    const auto main = reader(mainDatabase);
    for (auto rows = main->Execute(QStringLiteral(
             "SELECT BuchungID, BelegTyp, BelegNr, IsVerbucht, SourceBelegTyp, SourceBelegNr, IsStorniert FROM tbBuchung"));
         !rows->Eof(); rows->MoveNext()) {
        const auto text = [&](int column) {
            const ado::Variant value = rows->Fields(column).Value();
            return value.isNull() ? QString() : value.toString().trimmed().toUpper();
        };
        const auto number = [&](int column) {
            const ado::Variant value = rows->Fields(column).Value();
            return value.isNull() ? 0 : value.toInt();
        };
        Booked row{text(1)};
        const ado::Variant cancelled = rows->Fields(6).Value();
        row.cancelled = !cancelled.isNull() && cancelled.toBool();
        if (row.kind == QLatin1String("RG")) {
            const ado::Variant paid = rows->Fields(3).Value();
            row.payments = !paid.isNull() && paid.toBool() ? 1 : 0;
            invoices.insert(number(2), number(0));
        } else if (row.kind == QLatin1String("BN") && text(4) == QLatin1String("RG")) {
            ++cancelledPayments[number(5)];
        }
        booked.insert(number(0), row);
    }
    main->Close();
    for (auto it = cancelledPayments.cbegin(); it != cancelledPayments.cend(); ++it) {
        if (const auto invoice = invoices.constFind(it.key()); invoice != invoices.cend())
            booked[invoice.value()].payments += it.value();
    }
    return booked;
}

// An amount of a DEP record, in cents: stored as whole cents, a double read back may sit a hair beside them.
qint64 centsOf(const ado::Variant &value)
{
    if (value.isNull())
        return 0;
    const qint64 raw = value.toCurrency().raw();
    return raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
}

} // namespace

QString OwnerComment(const QString &company, const QString &computer)
{
    return QStringLiteral("Firma=%1\nComputer=%2\n").arg(company, computer);
}

std::optional<Owner> OwnerOf(const QString &archivePath)
{
    const std::optional<QString> comment = platform::zip::ArchiveComment(archivePath);
    if (!comment)
        return std::nullopt;
    Owner owner;
    bool named = false;
    for (const QString &line : comment->split(u'\n')) {
        if (line.startsWith(QLatin1String("Firma="))) {
            owner.company = line.mid(6).trimmed();
            named = true;
        } else if (line.startsWith(QLatin1String("Computer="))) {
            owner.computer = line.mid(9).trimmed();
        }
    }
    return named ? std::optional<Owner>(owner) : std::nullopt;
}

QString OtherCompanyRefusal(const QString &archivePath, const QString &company)
{
    const std::optional<Owner> owner = OwnerOf(archivePath);
    if (!owner || owner->company.compare(company, Qt::CaseInsensitive) == 0)
        return QString();
    return QStringLiteral("Diese Sicherung enthält die Firma '%1'. Sie kann nicht in die Firma '%2' wiederhergestellt "
                          "werden.")
        .arg(owner->company, company);
}

MissingReceipts SignedNotInBooks(const QString &companyFolder, const QString &mainDatabase, const QString &otherBooks)
{
    MissingReceipts missing;
    const QStringList deps = QDir(companyFolder).entryList({DepMask}, QDir::Files, QDir::Name);
    if (deps.isEmpty())
        return missing;
    const QHash<qint32, Booked> booked = bookingsOf(mainDatabase);
    QHash<qint32, Booked> bookedBefore;
    if (!otherBooks.isEmpty() && QFileInfo(otherBooks).isFile()) {
        try {
            bookedBefore = bookingsOf(otherBooks);
        } catch (const platform::Error &e) {
            qCWarning(lcRestoreChecks) << "books" << otherBooks << "not read:" << e.description();
        }
    }
    struct Record
    {
        qint32 buchungID = 0;
        qint32 belegNr = 0;
        QDate day;
        QTime time;
        Currency sum;
    };
    const auto add = [&missing](const Record &record) {
        ++missing.count;
        missing.belegNr << record.belegNr;
        missing.buchungID << record.buchungID;
        if (record.day.isValid() && (!missing.from.isValid() || record.day < missing.from))
            missing.from = record.day;
        if (record.day.isValid() && (!missing.to.isValid() || record.day > missing.to))
            missing.to = record.day;
        missing.sum += record.sum;
    };
    // The payments at the register the DEP signed of each invoice the books hold, of every
    // register: an invoice the books hold open, or paid fewer times than signed (paid again
    // after a cancelled payment), lacks the payments signed last.
    QHash<qint32, QList<Record>> payments;
    for (const QString &name : deps) {
        try {
            const auto dep = reader(QDir(companyFolder).filePath(name));
            auto rows = dep->Execute(QStringLiteral(
                "SELECT BuchungID, BelegNr, Datum, Zeit, RSVK_DEPCode, RSVK_Betrag_Normal, RSVK_Betrag_Ermaessigt1, "
                "RSVK_Betrag_Ermaessigt2, RSVK_Betrag_Null, RSVK_Betrag_Besonders FROM tbDEP WHERE RSVK_BelegTyp = 'BB' "
                "AND BuchungID > 0 ORDER BY RSVK_BelegNr"));
            for (; !rows->Eof(); rows->MoveNext()) {
                const auto value = [&](int column) { return rows->Fields(column).Value(); };
                Record record;
                record.buchungID = value(0).toInt();
                record.belegNr = value(1).isNull() ? 0 : value(1).toInt();
                record.day = value(2).isNull() ? QDate() : value(2).toDate();
                record.time = value(3).isNull() ? QTime() : value(3).toTime();
                for (int column = 5; column < 10; ++column) {
                    if (!value(column).isNull())
                        record.sum += value(column).toCurrency();
                }
                missing.lastBuchungID = std::max(missing.lastBuchungID, record.buchungID);
                // An invoice paid at the register is signed under the invoice's number, of a
                // series of its own; a booking that no books hold any more counts as a receipt,
                // so that no receipt number is given twice.
                const auto inBooks = booked.constFind(record.buchungID);
                const QString kind = inBooks != booked.cend() ? inBooks->kind : bookedBefore.value(record.buchungID).kind;
                if (kind.isEmpty() || kind == QLatin1String("BN"))
                    missing.lastBelegNr = std::max(missing.lastBelegNr, record.belegNr);
                // A signed cancellation is in the books only where they hold its booking
                // cancelled: books that show it standing would let it be cancelled and signed again.
                const bool cancellation = IsCancellationOf(value(4).toString());
                if (inBooks == booked.cend() || (cancellation && !inBooks->cancelled))
                    add(record);
                else if (inBooks->kind == QLatin1String("RG") && !cancellation)
                    payments[record.buchungID] << record;
                // Such a cancellation of a register receipt is booked as the DEP holds it.
                if (inBooks != booked.cend() && cancellation && !inBooks->cancelled && inBooks->kind != QLatin1String("RG")) {
                    missing.cancelledBuchungID << record.buchungID;
                    missing.cancelledBelegNr << record.belegNr;
                }
            }
            dep->Close();
        } catch (const platform::Error &e) {
            // A DEP of an older layout names no bookings: nothing to hold the books against.
            qCWarning(lcRestoreChecks) << "DEP" << name << "not read:" << e.description();
        }
    }
    for (auto it = payments.begin(); it != payments.end(); ++it) {
        QList<Record> &signedPayments = it.value();
        std::stable_sort(signedPayments.begin(), signedPayments.end(), [](const Record &a, const Record &b) {
            return std::pair(a.day, a.time) < std::pair(b.day, b.time);
        });
        for (qsizetype k = booked.value(it.key()).payments; k < signedPayments.size(); ++k)
            add(signedPayments.at(k));
    }
    std::sort(missing.belegNr.begin(), missing.belegNr.end());
    std::sort(missing.buchungID.begin(), missing.buchungID.end());
    return missing;
}

QString Describe(const MissingReceipts &missing)
{
    QStringList numbers;
    for (const qint32 number : missing.belegNr.mid(0, 20))
        numbers << QString::number(number);
    if (missing.belegNr.size() > 20)
        numbers << QStringLiteral("…");
    const QString days = missing.from == missing.to
                             ? QStringLiteral("vom %1").arg(GermanFormat::formatDate(missing.from))
                             : QStringLiteral("vom %1 bis %2").arg(GermanFormat::formatDate(missing.from),
                                                                  GermanFormat::formatDate(missing.to));
    return QStringLiteral("%1 (Nr. %2 %3, zusammen %4 €)")
        .arg(plural(missing.count, "signierter Beleg", "signierte Belege"), numbers.join(QStringLiteral(", ")), days,
             GermanFormat::formatCurrency(missing.sum));
}

namespace {

// The main database of a data archive unpacked into folder; empty when it cannot be (the restore
// itself says why the archive cannot be read).
QString unpackMainDatabase(const QString &archivePath, const UnpackFolder &folder)
{
    const QString main = QString::fromLatin1(CompanyArchives::Constants::MainDatabaseEntry);
    if (!platform::zip::Extract(archivePath, folder.path(), main, CompanyArchives::ArchiveOptions({})))
        return QString();
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files)) {
        if (name.compare(main, Qt::CaseInsensitive) == 0)
            return QDir(folder.path()).filePath(name);
    }
    return QString();
}

struct CompanyData
{
    QString name;    // for the user
    QString key;     // what tells one shop from another
};

// The company row of a main database; nothing when it holds none.
std::optional<CompanyData> companyDataOf(ado::Connection &main)
{
    auto rows = main.Execute(QStringLiteral("SELECT Firma1, Ort, UstID, RSVKActive FROM tbFirmenDaten"));
    if (rows->Eof())
        return std::nullopt;
    const auto text = [&](int column) {
        const ado::Variant value = rows->Fields(column).Value();
        return value.isNull() ? QString() : value.toString().trimmed();
    };
    const ado::Variant rksv = rows->Fields(3).Value();
    CompanyData data;
    data.name = text(0) + (text(1).isEmpty() ? QString() : QStringLiteral(" (%1)").arg(text(1)));
    data.key = text(0).toCaseFolded() + u'|' + text(2).toCaseFolded().remove(u' ') + u'|'
               + QString::number(!rksv.isNull() && rksv.toInt() != 0);
    rows->Close();
    return data;
}

// The signed booking records of the DEP files of companyFolder that the books of main hold under
// the same booking otherwise: with another receipt number; with another date where the signing
// took the booking's own (not a cancellation, whose moment the books keep nowhere, nor an
// invoice's payment, signed on the day it was paid); with other amounts than the signing forms
// from the booking's lines, slot by slot as the register's rates (its Config.ini) put them, to
// the cent and with their sign (a withdrawal and a cancellation signed negative); or with a head
// (Brutto) that is not the sum of those lines, which is what the journal and the closings show;
// or, a receipt that the books in place (currentBooks, given) hold, with another payment kind.
QStringList bookedOtherwise(const QString &companyFolder, ado::Connection &main, const QString &currentBooks)
{
    QStringList found;
    std::unique_ptr<ado::Connection> current;
    if (!currentBooks.isEmpty() && QFileInfo(currentBooks).isFile()) {
        try {
            current = reader(currentBooks);
        } catch (const platform::Error &e) {
            qCWarning(lcRestoreChecks) << "books" << currentBooks << "not read:" << e.description();
        }
    }
    // The payment kind of a booking, as the books name it (upper case); empty for none.
    const auto paymentKind = [](ado::Connection &books, qint32 buchungID) -> std::optional<QString> {
        auto row = books.Execute(QStringLiteral("SELECT ZahlArt FROM tbBuchung WHERE BuchungID = ?"), {buchungID});
        std::optional<QString> kind;
        if (!row->Eof())
            kind = row->Fields(0).Value().isNull() ? QString() : row->Fields(0).Value().toString().trimmed().toUpper();
        row->Close();
        return kind;
    };
    const mdlDezuzorurodu50::RKSVSteuerSaetze saetze =
        mdlDezuzorurodu50::ReadRKSVSteuerSaetze(QDir(companyFolder).filePath(QStringLiteral("Config.ini")));
    std::array<double, DEPSatz::SlotCount> rates{};
    rates[DEPSatz::Null] = saetze.Null;
    rates[DEPSatz::Normal] = saetze.Normal;
    rates[DEPSatz::Ermaessigt1] = saetze.Ermaessigt1;
    rates[DEPSatz::Ermaessigt2] = saetze.Ermaessigt2;
    rates[DEPSatz::Besonders] = saetze.Besonders;
    for (const QString &name : QDir(companyFolder).entryList({DepMask}, QDir::Files, QDir::Name)) {
        try {
            const auto dep = reader(QDir(companyFolder).filePath(name));
            for (auto rows = dep->Execute(QStringLiteral(
                     "SELECT BuchungID, BelegNr, Datum, RSVK_Betrag_Normal, RSVK_Betrag_Ermaessigt1, "
                     "RSVK_Betrag_Ermaessigt2, RSVK_Betrag_Null, RSVK_Betrag_Besonders, RSVK_DEPCode FROM tbDEP "
                     "WHERE RSVK_BelegTyp = 'BB' AND BuchungID > 0 ORDER BY RSVK_BelegNr"));
                 !rows->Eof(); rows->MoveNext()) {
                const qint32 buchungID = rows->Fields(0).Value().toInt();
                auto head = main.Execute(
                    QStringLiteral("SELECT BelegNr, Datum, BelegTyp, ZahlArt, Brutto FROM tbBuchung WHERE BuchungID = ?"),
                    {buchungID});
                if (head->Eof())
                    continue; // missing from the books: SignedNotInBooks names it
                const ado::Variant signedNr = rows->Fields(1).Value();
                const ado::Variant signedDay = rows->Fields(2).Value();
                const ado::Variant depCode = rows->Fields(8).Value();
                const ado::Variant bookedNr = head->Fields(0).Value();
                const ado::Variant bookedDay = head->Fields(1).Value();
                const ado::Variant kind = head->Fields(2).Value();
                const ado::Variant zahlArt = head->Fields(3).Value();
                const ado::Variant brutto = head->Fields(4).Value();
                head->Close();
                const bool storno = !depCode.isNull() && IsCancellationOf(depCode.toString());
                const bool invoice = !kind.isNull() && kind.toString().trimmed().toUpper() == QLatin1String("RG");
                const bool withdrawal = !zahlArt.isNull() && zahlArt.toString().toUpper() == QLatin1String("ENTNAHME");

                // The amounts as signed, slot by slot, against those the signing forms from the
                // books now; a rate no slot has cannot be what was signed.
                std::array<qint64, DEPSatz::SlotCount> signedCents{};
                qint64 signedSum = 0;
                for (const auto &[column, slot] :
                     {std::pair{3, DEPSatz::Normal}, std::pair{4, DEPSatz::Ermaessigt1}, std::pair{5, DEPSatz::Ermaessigt2},
                      std::pair{6, DEPSatz::Null}, std::pair{7, DEPSatz::Besonders}}) {
                    signedCents[slot] = centsOf(rows->Fields(column).Value());
                    signedSum += signedCents[slot];
                }
                std::array<qint64, DEPSatz::SlotCount> bookedCents{};
                qint64 linesTotal = 0;
                bool rateWithoutSlot = false;
                for (const auto &[rate, cents] : mdlDezuzorurodu50::SignedCentsByRate(main, buchungID)) {
                    linesTotal += cents;
                    if (const std::optional<DEPSatz::Slot> slot = SlotOfRate(rate, rates))
                        bookedCents[*slot] += withdrawal != storno ? -cents : cents;
                    else
                        rateWithoutSlot = rateWithoutSlot || cents != 0;
                }
                // The head as the journal shows it: the sum of the lines, rounded per rate as signed
                // or once over all of them as a document sums them (an empty cell is no sum).
                bool sameHead = brutto.isNull() ? linesTotal == 0 : centsOf(brutto) == linesTotal;
                if (!sameHead && !brutto.isNull()) {
                    auto total = main.Execute(QStringLiteral("SELECT SUM(GesamtPreisBrutto) FROM tbBuchungDetail WHERE "
                                                             "BuchungID = ? AND (EAN IS NULL OR UCASE(TRIM(EAN)) <> 'ZWS')"),
                                              {buchungID});
                    sameHead = !total->Eof() && centsOf(total->Fields(0).Value()) == centsOf(brutto);
                    total->Close();
                }

                // A receipt's payment kind as the books in place hold it (an invoice's payment is
                // judged by the payments SignedNotInBooks counts).
                bool samePayment = true;
                if (current && !invoice) {
                    const std::optional<QString> before = paymentKind(*current, buchungID);
                    samePayment = !before
                                  || *before == (zahlArt.isNull() ? QString() : zahlArt.toString().trimmed().toUpper());
                }
                const bool sameNumber = !signedNr.isNull() && !bookedNr.isNull() && signedNr.toInt() == bookedNr.toInt();
                const bool sameDay = storno || invoice || signedDay.isNull() || bookedDay.isNull()
                                     || signedDay.toDate() == bookedDay.toDate();
                if (!sameNumber || !sameDay || rateWithoutSlot || signedCents != bookedCents || !sameHead || !samePayment)
                    found << QStringLiteral("Nr. %1 vom %2 (%3 €)")
                                 .arg(signedNr.isNull() ? QString() : QString::number(signedNr.toInt()),
                                      signedDay.isNull() ? QString() : GermanFormat::formatDate(signedDay.toDate()),
                                      GermanFormat::formatCurrency(Currency::fromRaw(signedSum * 100)));
            }
            dep->Close();
        } catch (const platform::Error &e) {
            qCWarning(lcRestoreChecks) << "DEP" << name << "not compared:" << e.description();
        }
    }
    return found;
}

// Why books whose company row has the RKSV off may not replace those of a register whose DEP
// files in companyFolder hold signed records: the text naming the company of the books
// (company) and the registers; empty where the books keep the RKSV on or nothing was signed.
QString rksvOffRefusal(const QString &companyFolder, ado::Connection &books, const QString &company)
{
    {
        auto row = books.Execute(QStringLiteral("SELECT RSVKActive FROM tbFirmenDaten"));
        const bool on = !row->Eof() && !row->Fields(0).Value().isNull() && row->Fields(0).Value().toInt() == 1;
        row->Close();
        if (on)
            return QString();
    }
    QStringList registers;
    int count = 0;
    for (const QString &name : QDir(companyFolder).entryList({DepMask}, QDir::Files, QDir::Name)) {
        try {
            const auto dep = reader(QDir(companyFolder).filePath(name));
            for (auto rows = dep->Execute(
                     QStringLiteral("SELECT RSVK_KassenID, COUNT(*) FROM tbDEP GROUP BY RSVK_KassenID"));
                 !rows->Eof(); rows->MoveNext()) {
                const QString kasse = QStringLiteral("'%1'").arg(rows->Fields(0).Value().toString());
                count += rows->Fields(1).Value().toInt();
                if (!registers.contains(kasse))
                    registers << kasse;
            }
            dep->Close();
        } catch (const platform::Error &e) {
            qCWarning(lcRestoreChecks) << "DEP" << name << "not read:" << e.description();
        }
    }
    if (registers.isEmpty())
        return QString();
    return QStringLiteral("Diese Sicherung enthält die Firma '%1' ohne RKSV. Das Datenerfassungsprotokoll der Kasse %2 "
                          "enthält %3: die RKSV dieser Kasse darf nicht ausgeschaltet werden.")
        .arg(company.isEmpty() ? QStringLiteral("(ohne Firmendaten)") : company,
             registers.join(QStringLiteral(", ")), plural(count, "signierten Beleg", "signierte Belege"));
}

// The register a DEP file of a company folder is of ("dbDEP_<KassenID>.mdb").
QString kassenIdOf(const QString &depFile)
{
    const QString name = QFileInfo(depFile).fileName();
    return name.mid(6, name.size() - 10);
}

// Why the outbox (tbDEPAusgang) of books may not move into the DEPs of companyFolder: a record
// the DEP holds under another signature, or one after the DEP's that does not continue its chain
// as the register signed it (DEPAblage::Continues with the DEP's certificates). Empty when every
// waiting record is the register's own.
QString outboxRefusal(const QString &companyFolder, ado::Connection &books)
{
    if (!mdlDezuzorurodu50::TableExists(books, QStringLiteral("tbDEPAusgang")))
        return QString();
    for (const QString &name : QDir(companyFolder).entryList({DepMask}, QDir::Files, QDir::Name)) {
        const QString kassenId = kassenIdOf(name);
        const QList<DEPSatz> waiting = DEPAblage::Records(books, QStringLiteral("tbDEPAusgang"), kassenId);
        if (waiting.isEmpty())
            continue;
        const auto dep = reader(QDir(companyFolder).filePath(name));
        const QList<DEPSatz> records = DEPAblage::Records(*dep, QStringLiteral("tbDEP"), kassenId);
        const QHash<QString, QString> certificates = DEPAblage::Certificates(*dep);
        dep->Close();
        QHash<qint64, QString> signedCodes;
        for (const DEPSatz &record : records)
            signedCodes.insert(record.RsvkBelegNr, record.DEPCode);
        DEPSatz previous = records.isEmpty() ? DEPSatz() : records.last();
        const qint64 lastSigned = previous.RsvkBelegNr;
        for (const DEPSatz &record : waiting) {
            QString why = record.RsvkBelegNr <= lastSigned
                              ? (signedCodes.value(record.RsvkBelegNr) == record.DEPCode
                                     ? QString()
                                     : QStringLiteral("das Datenerfassungsprotokoll enthält ihn anders"))
                              : DEPAblage::Continues(previous, record, kassenId, certificates);
            if (why.isEmpty() && record.RsvkBelegNr > lastSigned)
                why = DEPAblage::FailedRecordRefusal(books, record);
            if (!why.isEmpty())
                return QStringLiteral("Die wiederhergestellten Daten enthalten im Ausgang den Beleg %1 der Kasse %2, "
                                      "den die Kasse nicht so signiert hat (%3). Ein Beleg, den die Kasse nicht "
                                      "signiert hat, darf nicht in ihr Datenerfassungsprotokoll.")
                    .arg(record.RsvkBelegNr)
                    .arg(kassenId, why);
            if (record.RsvkBelegNr > lastSigned)
                previous = record;
        }
    }
    return QString();
}

} // namespace

MissingReceipts ArchiveBehindDep(const QString &archivePath, const QString &companyFolder, const QString &currentBooks)
{
    if (QDir(companyFolder).entryList({DepMask}, QDir::Files).isEmpty())
        return {};
    const auto folder = privateFolder();
    const QString main = unpackMainDatabase(archivePath, *folder);
    return main.isEmpty() ? MissingReceipts{} : SignedNotInBooks(companyFolder, main, currentBooks);
}

ArchiveReview ReviewDataArchive(const QString &archivePath, const QString &companyFolder, const QString &mainDatabase)
{
    ArchiveReview review;
    const auto folder = privateFolder();
    const QString unpacked = unpackMainDatabase(archivePath, *folder);
    if (unpacked.isEmpty())
        return review;
    std::optional<CompanyData> own;
    std::optional<CompanyData> theirs;
    try {
        review.missing = SignedNotInBooks(companyFolder, unpacked, mainDatabase);
        if (QFileInfo(mainDatabase).isFile()) {
            const auto current = reader(mainDatabase);
            own = companyDataOf(*current);
            current->Close();
        }
        const auto archived = reader(unpacked);
        theirs = companyDataOf(*archived);
        review.otherReceipts = bookedOtherwise(companyFolder, *archived, mainDatabase);
        review.rksvOff = rksvOffRefusal(companyFolder, *archived, theirs ? theirs->name : QString());
        archived->Close();
    } catch (const platform::Error &e) {
        // Books that cannot be read are no company's: the restore itself says why it refuses them.
        qCWarning(lcRestoreChecks) << "archive" << archivePath << "not compared:" << e.description();
        return ArchiveReview{};
    }
    review.archiveCompany = theirs ? theirs->name : QString();
    review.company = own ? own->name : QString();
    // A company without company data yet has nothing an archive could differ from.
    review.otherCompany = own && (!theirs || theirs->key != own->key);
    return review;
}

void ContinueAfterDep(const QString &mainDatabase, const MissingReceipts &missing)
{
    const QFileInfo info(mainDatabase);
    ado::Connection main(mdlDezuzorurodu50::JetConnectionString(info.absolutePath() + u'/', info.fileName()));
    main.Open();
    {
        ado::TransactionGuard guard(main);
        qint64 changed = 0;
        main.Execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = 'tbBuchung' AND seq < ?"),
                     {missing.lastBuchungID, missing.lastBuchungID}, &changed);
        if (changed == 0
            && main.Execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_sequence WHERE name = 'tbBuchung'"))
                       ->Fields(0)
                       .Value()
                       .toInt()
                   == 0)
            main.Execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('tbBuchung', ?)"),
                         {missing.lastBuchungID});
        main.Execute(QStringLiteral("UPDATE tbFirmenDaten SET NK_BN = ? WHERE NK_BN IS NULL OR NK_BN <= ?"),
                     {missing.lastBelegNr + 1, missing.lastBelegNr});
        const QDateTime now = QDateTime::currentDateTime();
        const auto protocol = [&](const QString &action, const QString &description) {
            main.Execute(QStringLiteral("INSERT INTO tbProtokoll (Datum, Maschine, PersonalNr, PersonalName, Modul, Aktion, "
                                        "Description) VALUES (?, ?, 0, '', ?, ?, ?)"),
                         {QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())),
                          mdlDezuzorurodu50::ComputerName(), QStringLiteral("Datensicherung"), action,
                          description.left(255)});
        };
        protocol(QStringLiteral("Daten hinter dem DEP wiederhergestellt"),
                 QStringLiteral("In den Büchern fehlen ") + Describe(missing)
                     + QStringLiteral("; die Nummern gehen nach Buchung %1 und Beleg %2 weiter.")
                           .arg(missing.lastBuchungID)
                           .arg(missing.lastBelegNr));
        for (qsizetype k = 0; k < missing.cancelledBuchungID.size(); ++k)
            protocol(CancellationToBook, QStringLiteral("Beleg Nr. %1, Buchung %2")
                                             .arg(missing.cancelledBelegNr.at(k))
                                             .arg(missing.cancelledBuchungID.at(k)));
        guard.commit();
    }
    main.Close();
}

QString DescribeCancellationsToBook(const MissingReceipts &missing)
{
    if (missing.cancelledBelegNr.isEmpty())
        return QString();
    QStringList numbers;
    for (const qint32 number : missing.cancelledBelegNr)
        numbers << QString::number(number);
    return (missing.cancelledBelegNr.size() == 1 ? QStringLiteral("Die signierte Stornierung des Belegs Nr. %1 wird")
                                                 : QStringLiteral("Die signierten Stornierungen der Belege Nr. %1 werden"))
               .arg(numbers.join(QStringLiteral(", ")))
           + QStringLiteral(" beim nächsten Start der Kasse so gebucht, wie das Datenerfassungsprotokoll sie enthält "
                            "(ohne neue Signatur).");
}

QList<qint32> CancellationsToBook(ado::Connection &main)
{
    static const QRegularExpression booking(QStringLiteral("^Beleg Nr\\. \\d+, Buchung (\\d+)$"));
    QList<qint32> noted;
    for (auto rows = main.Execute(QStringLiteral("SELECT p.Description FROM tbProtokoll p WHERE p.Modul = ? AND p.Aktion = ? "
                                                 "ORDER BY p.ID"),
                                  {QStringLiteral("Datensicherung"), CancellationToBook});
         !rows->Eof(); rows->MoveNext()) {
        const QRegularExpressionMatch match = booking.match(rows->Fields(0).Value().toString());
        if (match.hasMatch() && !noted.contains(match.captured(1).toInt()))
            noted << match.captured(1).toInt();
    }
    QList<qint32> standing;
    for (const qint32 id : noted) {
        const auto row = main.Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BuchungID = ? AND BelegTyp <> 'RG' "
                                                     "AND (IsStorniert = 0 OR IsStorniert IS NULL)"),
                                      {id});
        if (row->Fields(0).Value().toInt() > 0)
            standing << id;
        row->Close();
    }
    return standing;
}

std::function<QString(const QString &)> NumberAfterDep(const QString &companyFolder, const MissingReceipts &agreed,
                                                       const QString &currentBooks)
{
    return [companyFolder, agreed, currentBooks](const QString &staged) -> QString {
        // A company without a DEP has nothing its books could lag behind or book otherwise.
        if (QDir(companyFolder).entryList({DepMask}, QDir::Files).isEmpty())
            return QString();
        try {
            // The books as they move in, against the DEP: what the review saw in the archive may
            // have been another file's.
            {
                const auto books = reader(staged);
                const QStringList otherwise = bookedOtherwise(companyFolder, *books, currentBooks);
                const std::optional<CompanyData> company = companyDataOf(*books);
                const QString off = rksvOffRefusal(companyFolder, *books, company ? company->name : QString());
                const QString outbox = outboxRefusal(companyFolder, *books);
                books->Close();
                if (!outbox.isEmpty())
                    return outbox;
                if (!otherwise.isEmpty())
                    return QStringLiteral("Die wiederhergestellten Daten buchen die signierten Belege %1 des "
                                          "Datenerfassungsprotokolls anders. Ein signierter Beleg darf weder entfernt "
                                          "noch ersetzt werden.")
                        .arg(otherwise.mid(0, 10).join(QStringLiteral(", ")));
                if (!off.isEmpty())
                    return off;
            }
            const MissingReceipts missing = SignedNotInBooks(companyFolder, staged, currentBooks);
            const bool agreedTo = std::all_of(missing.buchungID.cbegin(), missing.buchungID.cend(),
                                              [&](qint32 id) { return agreed.buchungID.contains(id); });
            if (!agreedTo)
                return QStringLiteral("Den wiederhergestellten Daten fehlen %1 des Datenerfassungsprotokolls.")
                    .arg(Describe(missing));
            if (missing.count > 0)
                ContinueAfterDep(staged, missing);
        } catch (const platform::Error &e) {
            return QStringLiteral("Die Nummern der wiederhergestellten Daten können nicht nach dem "
                                  "Datenerfassungsprotokoll fortgesetzt werden: %1")
                .arg(e.description());
        }
        return QString();
    };
}

RegisterSettings RegisterSettingsOf(const QString &archivePath, const QString &companyFolder)
{
    const auto storedIn = [](const QString &config) {
        return platform::ini::ReadProfileString(QStringLiteral("RKSV"), QStringLiteral("AES-256"), config).trimmed();
    };
    const QString own = InstallationSecret::Reveal(storedIn(QDir(companyFolder).filePath(QStringLiteral("Config.ini"))));
    if (own.isEmpty())
        return RegisterSettings::Same;
    const auto folder = privateFolder();
    if (!platform::zip::Extract(archivePath, folder->path(), QStringLiteral("Config.ini"), CompanyArchives::ArchiveOptions({})))
        return RegisterSettings::Same; // the restore itself says why the archive cannot be read
    for (const QString &name : QDir(folder->path()).entryList(QDir::Files)) {
        if (name.compare(QLatin1String("Config.ini"), Qt::CaseInsensitive) != 0)
            continue;
        const QString stored = storedIn(QDir(folder->path()).filePath(name));
        if (stored.isEmpty())
            return RegisterSettings::WithoutKeys;
        return InstallationSecret::Reveal(stored) == own ? RegisterSettings::Same : RegisterSettings::Other;
    }
    return RegisterSettings::WithoutKeys;
}

namespace {

// The certificate of the register's own signature unit in companyFolder, by its serial; nothing
// where the unit cannot be read with the password its Config.ini keeps.
QHash<QString, QString> unitCertificate(const QString &companyFolder, const QString &kassenId)
{
    QHash<QString, QString> certificate;
    const QString file = QDir(companyFolder).filePath(QStringLiteral("Signatur_%1.p12").arg(kassenId));
    if (!QFileInfo(file).isFile())
        return certificate;
    const QString password = InstallationSecret::Reveal(platform::ini::ReadProfileString(
        QStringLiteral("RKSV"), QStringLiteral("Signatur_") + kassenId, QDir(companyFolder).filePath(QStringLiteral("Config.ini"))));
    platform::signature::SoftwareSignatureUnit unit(file, password);
    if (unit.Initialize() == 0 && unit.CheckCard() == 0 && unit.LoadInfo() == 0)
        certificate.insert(unit.CertificateSerialHex().trimmed().toUpper(), unit.Certificate().trimmed());
    unit.Finalize();
    return certificate;
}

// Why the DEP file archived, which holds every record of the company's DEP file current (and
// perhaps more; none where the company lost it), may not take its place: a certificate that neither the company's DEP nor the
// register's own unit holds, or a record after the company's last that does not continue the
// chain as the register signed it (DEPAblage::Continues, with those certificates). Empty when
// every certificate and every further record is the register's.
QString extensionRefusal(const QString &archived, const QString &current)
{
    const QString kassenId = kassenIdOf(current);
    QList<DEPSatz> own;
    QHash<QString, QString> certificates = unitCertificate(QFileInfo(current).absolutePath(), kassenId);
    if (QFileInfo(current).isFile()) {
        const auto dep = reader(current);
        own = DEPAblage::Records(*dep, QStringLiteral("tbDEP"), kassenId);
        certificates.insert(DEPAblage::Certificates(*dep));
        dep->Close();
    }
    const auto dep = reader(archived);
    const QList<DEPSatz> records = DEPAblage::Records(*dep, QStringLiteral("tbDEP"), kassenId);
    const QHash<QString, QString> archivedCertificates = DEPAblage::Certificates(*dep);
    dep->Close();
    // A certificate the register does not know would vouch for records it never signed.
    for (auto it = archivedCertificates.cbegin(); it != archivedCertificates.cend(); ++it) {
        if (certificates.value(it.key()) != it.value())
            return QStringLiteral("ein Zertifikat (Seriennummer %1), das nicht das der Kasse %2 ist").arg(it.key(), kassenId);
    }
    DEPSatz previous = own.isEmpty() ? DEPSatz() : own.last();
    // The company's books, for a record the register could not sign.
    std::unique_ptr<ado::Connection> books;
    const auto failedRefusal = [&](const DEPSatz &record) -> QString {
        if (!platform::signature::RksvCrypto::IsFailedSignature(record.DEPCode))
            return QString();
        if (!books) {
            const QString folder = platform::ini::ReadProfileString(
                QStringLiteral("PATH"), QStringLiteral("Database"),
                QDir(QFileInfo(current).absolutePath()).filePath(QStringLiteral("Config.ini")));
            const QString main = QDir(folder).filePath(QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main));
            if (folder.trimmed().isEmpty() || !QFileInfo(main).isFile())
                return QStringLiteral("ein Beleg mit dem Vermerk \"Sicherheitseinrichtung ausgefallen\", zu dem keine "
                                      "Daten vorliegen");
            books = reader(main);
        }
        return DEPAblage::FailedRecordRefusal(*books, record);
    };
    for (const DEPSatz &record : records) {
        if (record.RsvkBelegNr <= previous.RsvkBelegNr)
            continue;
        QString why = DEPAblage::Continues(previous, record, kassenId, certificates);
        if (why.isEmpty())
            why = failedRefusal(record);
        if (!why.isEmpty())
            return QStringLiteral("den Beleg %1, den die Kasse %2 nicht so signiert hat (%3)")
                .arg(record.RsvkBelegNr)
                .arg(kassenId, why);
        previous = record;
    }
    return QString();
}

} // namespace

SettingsPlan PlanSettingsRestore(const QString &archivePath, const QString &companyFolder)
{
    SettingsPlan plan;
    plan.archivePath = archivePath;
    const auto entries = platform::zip::ListEntries(archivePath);
    if (!entries)
        return plan;
    QStringList deps;
    for (const platform::zip::ZipEntryInfo &entry : *entries) {
        if (!entry.isDirectory && !entry.name.contains(u'/') && platform::zip::MatchesMask(entry.name, DepMask))
            deps << entry.name;
    }
    // The DEPs of the company's registers: those it holds, and those of a register whose unit it
    // holds without its DEP (lost), which only records of that unit may make again.
    const QDir company(companyFolder);
    deps.erase(std::remove_if(deps.begin(), deps.end(),
                              [&](const QString &name) {
                                  return !company.exists(name)
                                         && !company.exists(QStringLiteral("Signatur_%1.p12").arg(kassenIdOf(name)));
                              }),
               deps.end());
    if (deps.isEmpty())
        return plan;

    const auto folder = privateFolder();
    const platform::zip::ZipOptions options = CompanyArchives::ArchiveOptions({});
    const QString unpacked = folder->path() + QStringLiteral("/Archiv");
    if (!platform::zip::Extract(archivePath, unpacked, QStringLiteral("*"), options))
        return plan; // the restore itself says why the archive cannot be read
    for (const QString &name : std::as_const(deps)) {
        const Records archived = recordsOf(QDir(unpacked).filePath(name));
        const Records current = company.exists(name) ? recordsOf(company.filePath(name)) : Records();
        bool archiveHasMore = false;
        bool currentHasMore = false;
        for (auto it = archived.cbegin(); it != archived.cend(); ++it) {
            const auto found = current.constFind(it.key());
            if (found == current.cend())
                archiveHasMore = true;
            else if (!sameRecord(found.value(), it.value()))
                archiveHasMore = currentHasMore = true;
        }
        for (auto it = current.cbegin(); it != current.cend(); ++it)
            currentHasMore = currentHasMore || !archived.contains(it.key());
        // The archive's DEP takes the place of the company's: only with every record and every
        // certificate the register's own.
        if (!currentHasMore) {
            if (const QString why = extensionRefusal(QDir(unpacked).filePath(name), company.filePath(name));
                !why.isEmpty()) {
                plan.refusal = QStringLiteral("Das Datenerfassungsprotokoll '%1' der Sicherung enthält %2. Es wird nicht "
                                              "übernommen: das Datenerfassungsprotokoll der Kasse bleibt.")
                                   .arg(name, why);
                return plan;
            }
        }
        if (archiveHasMore && currentHasMore) {
            plan.refusal = QStringLiteral("Das Datenerfassungsprotokoll '%1' der Sicherung und das der Kasse enthalten "
                                          "verschiedene signierte Belege. Ein signierter Beleg darf weder entfernt "
                                          "noch ersetzt werden.")
                               .arg(name);
            return plan;
        }
        if (currentHasMore)
            plan.kept << name;
    }
    if (plan.kept.isEmpty())
        return plan;

    // The archive again without the DEP files that stay, under its owner's comment.
    for (const QString &name : std::as_const(plan.kept))
        QFile::remove(QDir(unpacked).filePath(name));
    platform::zip::ZipOptions copy = options;
    copy.comment = platform::zip::ArchiveComment(archivePath).value_or(QString());
    const QString copyPath = folder->path() + u'/' + QFileInfo(archivePath).fileName();
    if (const platform::zip::ZipStatus status = platform::zip::CompressFolder(copyPath, unpacked, QStringLiteral("*"), false, copy);
        !status) {
        plan.refusal = status.message;
        return plan;
    }
    plan.archivePath = copyPath;
    plan.folder = folder;
    return plan;
}

QStringList ContinuedRegisters(const QString &archivePath)
{
    QStringList registers;
    try {
        const auto folder = privateFolder();
        const QString unitMask = QLatin1String(CompanyArchives::Constants::SecretMasks);
        if (const platform::zip::ZipStatus status =
                platform::zip::Extract(archivePath, folder->path(), DepMask + u';' + unitMask + QStringLiteral(";Config.ini"),
                                       CompanyArchives::ArchiveOptions({}));
            !status && status.code != platform::zip::ZipErrorNoFiles) {
            qCWarning(lcRestoreChecks) << "archive" << archivePath << "not read:" << status.message;
            return registers;
        }
        // The company folder's files lie in a hidden folder of the archive.
        QSet<QString> signing;
        QDirIterator it(folder->path(), {DepMask}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString kassenId = kassenIdOf(file);
            const auto dep = reader(file);
            const QList<DEPSatz> records = DEPAblage::Records(*dep, QStringLiteral("tbDEP"), kassenId);
            dep->Close();
            if (records.isEmpty())
                continue;
            signing.insert(kassenId);
            const QString named = QStringLiteral("'%1' (letzter signierter Beleg Nr. %2 vom %3)")
                                      .arg(kassenId)
                                      .arg(records.last().RsvkBelegNr)
                                      .arg(GermanFormat::formatDate(records.last().Datum));
            if (!registers.contains(named))
                registers << named;
        }
        // A register's unit or its key without its DEP: the company made from the archive would
        // sign under that register's certificate again, from receipt 1.
        QStringList withoutDep;
        QDirIterator units(folder->path(), {unitMask}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (units.hasNext()) {
            const QString name = QFileInfo(units.next()).completeBaseName();
            withoutDep << name.mid(name.indexOf(u'_') + 1);
        }
        QDirIterator configs(folder->path(), {QStringLiteral("Config.ini")}, QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (configs.hasNext()) {
            QFile config(configs.next());
            if (!config.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            static const QRegularExpression section(QStringLiteral("^\\s*\\[([^\\]]*)\\]"));
            static const QRegularExpression key(QStringLiteral("^\\s*Signatur_([^=\\s]+)\\s*=\\s*\\S"),
                                                QRegularExpression::CaseInsensitiveOption);
            bool rksv = false;
            for (const QString &line : QString::fromUtf8(config.readAll()).split(u'\n')) {
                if (const QRegularExpressionMatch head = section.match(line); head.hasMatch())
                    rksv = head.captured(1).trimmed().compare(QLatin1String("RKSV"), Qt::CaseInsensitive) == 0;
                else if (const QRegularExpressionMatch unit = key.match(line); rksv && unit.hasMatch())
                    withoutDep << unit.captured(1);
            }
        }
        for (const QString &kassenId : std::as_const(withoutDep)) {
            const QString named = QStringLiteral("'%1' (Signatureinheit ohne Datenerfassungsprotokoll)").arg(kassenId);
            if (!signing.contains(kassenId) && !registers.contains(named))
                registers << named;
        }
    } catch (const platform::Error &e) {
        qCWarning(lcRestoreChecks) << "archive" << archivePath << "not read:" << e.description();
    }
    return registers;
}

namespace {

// The number of records of the register in its DEP file in folder; 0 where there is none or it
// cannot be read.
qint64 recordsOfRegister(const QString &folder, const QString &kassenId)
{
    const QString file = QDir(folder).filePath(DEPAblage::FileName(kassenId));
    if (!QFileInfo(file).isFile())
        return 0;
    try {
        const auto dep = reader(file);
        const auto rows = dep->Execute(QStringLiteral("SELECT COUNT(*) FROM tbDEP WHERE RSVK_KassenID = ?"), {kassenId});
        const qint64 count = rows->Eof() ? 0 : rows->Fields(0).Value().toLongLong();
        rows->Close();
        dep->Close();
        return count;
    } catch (const platform::Error &e) {
        qCWarning(lcRestoreChecks) << "DEP" << file << "not read:" << e.description();
        return 0;
    }
}

QString canonicalFolder(const QString &folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath(path.isEmpty() ? QFileInfo(folder).absoluteFilePath() : path);
}

} // namespace

QString SecondChainRefusal(const QString &companyFolder, const QString &databaseFolder, const QString &kassenId)
{
    if (kassenId.isEmpty() || databaseFolder.isEmpty() || recordsOfRegister(companyFolder, kassenId) > 0)
        return QString();
    const QString own = canonicalFolder(companyFolder);
    const QString books = canonicalFolder(databaseFolder);
    const QDir root(QFileInfo(own).absolutePath());
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString other = canonicalFolder(root.filePath(name));
        if (other == own)
            continue;
        const QString named = platform::ini::ReadProfileString(QStringLiteral("PATH"), QStringLiteral("Database"),
                                                               QDir(other).filePath(QStringLiteral("Config.ini")))
                                  .trimmed();
        if (named.isEmpty() || canonicalFolder(named) != books)
            continue;
        if (const qint64 count = recordsOfRegister(other, kassenId); count > 0)
            return QStringLiteral("Die Daten im Ordner '%1' sind die der Firma im Ordner '%2': deren RKSV Kasse '%3' "
                                  "hat mit ihnen %4 signiert, ihr Datenerfassungsprotokoll und ihre Signatureinheit "
                                  "liegen dort. Eine weitere Firma mit diesen Daten begänne für dieselbe Kasse eine "
                                  "zweite Signaturkette. Bitte arbeiten Sie mit der Firma im Ordner '%2' weiter.")
                .arg(QDir::toNativeSeparators(books), QDir::toNativeSeparators(other), kassenId,
                     plural(int(std::min<qint64>(count, std::numeric_limits<int>::max())), "Beleg", "Belege"));
    }
    return QString();
}

QStringList RemoveUnpackLeftovers()
{
    QStringList removed;
    const QDir temp(QDir::tempPath());
    for (const QFileInfo &entry : temp.entryInfoList({UnpackPrefix + u'*'},
                                                     QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot,
                                                     QDir::Name)) {
        // Only this account's own: the temporary folder is everybody's.
        if (entry.isSymLink() || entry.ownerId() != uint(::geteuid()))
            continue;
        const QString path = entry.absoluteFilePath();
        if (entry.isDir()) {
            if (platform::file::WorkLeftBehind(path) && platform::file::RemoveTree(path)) {
                removed << path;
                qCInfo(lcRestoreChecks) << "removed what a killed restore unpacked:" << path;
            }
        } else if (path.endsWith(QLatin1String(".lock")) && !QFileInfo::exists(path.chopped(5))) {
            // The lock of a folder already gone; removed once nobody holds it.
            platform::file::WorkLeftBehind(path.chopped(5));
        }
    }
    return removed;
}

} // namespace RestoreChecks
