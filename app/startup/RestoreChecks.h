#pragma once

#include <Currency.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace ado {
class Connection;
}

// What a restore over an existing company may bring back. An archive names the company it
// holds and the computer it was made on; a restore over another company is refused. A signed
// DEP record is never removed or replaced by an older one, and books that would lag behind
// the DEP of their register are named before anything changes.
namespace RestoreChecks {

class UnpackFolder;

// The comment a company's archive carries: "Firma=<company>" and "Computer=<computer>" lines.
QString OwnerComment(const QString &company, const QString &computer);

struct Owner
{
    QString company;
    QString computer;
};
// What the archive says of itself; nothing for one that says nothing (made by an older build)
// or cannot be read.
std::optional<Owner> OwnerOf(const QString &archivePath);

// Empty when the archive may go over the company; else the refusal naming both companies.
QString OtherCompanyRefusal(const QString &archivePath, const QString &company);

// The signed booking records of the DEP files in companyFolder whose booking the books of the
// main database file do not hold, and of an invoice's payments at the register those signed
// after the ones the books hold: an invoice holds one payment for each receipt of a cancelled
// payment of it and one more while it stands paid. Which series a record's receipt number is of
// (a receipt's, an invoice's) its booking tells, in the books or else in otherBooks (given: the
// books they replace); a record whose booking neither holds counts as a receipt. A signed
// cancellation of a booking the books hold standing (not cancelled) is missing as well.
struct MissingReceipts
{
    int count = 0;
    QList<qint32> belegNr;      // the receipts' numbers, in order
    QList<qint32> buchungID;    // their bookings, in order
    QDate from;
    QDate to;
    Currency sum;
    qint32 lastBuchungID = 0;   // the highest booking the DEP signed
    qint32 lastBelegNr = 0;     // the highest number of the receipt series the DEP signed
    // Of those, the signed cancellations of register receipts the books hold standing: their
    // bookings and receipt numbers, in the order of the DEP.
    QList<qint32> cancelledBuchungID;
    QList<qint32> cancelledBelegNr;
};
MissingReceipts SignedNotInBooks(const QString &companyFolder, const QString &mainDatabase,
                                 const QString &otherBooks = QString());
// The same for the books a data archive would bring back: the main database it holds against
// the company's DEP files (nothing is unpacked for a company without one).
MissingReceipts ArchiveBehindDep(const QString &archivePath, const QString &companyFolder,
                                 const QString &currentBooks = QString());
// A data archive against the company it would replace, by what it holds as it would be restored
// (no database log of the archive comes in): the company data of its books and of the company's
// (name, tax number, RKSV on or off), the signed receipts of the company's DEP files that its
// books hold under the same booking otherwise (books of another shop or register): with another
// receipt number, another date where the signing took the booking's, or amounts other than the
// signing formed from its lines (slot by slot, to the cent, with their sign) or a head (Brutto)
// that is not the sum of those lines, and whether its books
// would switch off the RKSV of a register that has signed.
struct ArchiveReview
{
    MissingReceipts missing;   // as ArchiveBehindDep
    QString archiveCompany;    // "Feinkost Sonnenschein (Kassel)" as its books name it; empty: none
    QString company;           // the same of the company's books
    bool otherCompany = false; // the company data differ
    QStringList otherReceipts; // "Nr. 3 vom 18.12.2026 (9,90 €)" of the receipts booked otherwise
    QString rksvOff;           // the refusal when its books have the RKSV off and the DEP holds signed receipts
};
ArchiveReview ReviewDataArchive(const QString &archivePath, const QString &companyFolder, const QString &mainDatabase);

// "4 signierte Belege (Nr. 5, 6, 7, 8 vom 18.12.2026 bis 19.12.2026, zusammen 35,00 €)".
QString Describe(const MissingReceipts &missing);

// After a restore the shop chose to go on with although its books lag behind the DEP: the
// restored main database numbers bookings after the DEP's last signed one and receipts after the
// last receipt it signed (an invoice's number is of another series), and its system protocol
// records which signed receipts the books lack and which signed cancellations of receipts they
// hold standing the register books at its next start (CancellationsToBook).
void ContinueAfterDep(const QString &mainDatabase, const MissingReceipts &missing);
// The line of a data restore's message that names those cancellations; empty without one.
QString DescribeCancellationsToBook(const MissingReceipts &missing);
// The bookings ContinueAfterDep noted for the cancellation the DEP signed that the books on
// main still hold standing (not cancelled), in the order noted.
QList<qint32> CancellationsToBook(ado::Connection &main);

// The work of a data restore on its staged main database (CompanyArchives::StagedWork), judged
// as it will move into place: books that hold a signed receipt of companyFolder's DEP otherwise,
// or switch the RKSV of its register off, refuse the restore, and so do books that lack a signed
// receipt the shop did not agree to go without (agreed); those it agreed to are numbered after
// (ContinueAfterDep). currentBooks: the main database the staged one replaces.
std::function<QString(const QString &stagedMainDatabase)> NumberAfterDep(const QString &companyFolder,
                                                                         const MissingReceipts &agreed,
                                                                         const QString &currentBooks);

// A settings archive's RKSV settings against the company's, by its Config.ini: the company signs
// nothing or the archive holds its AES key (Same); the archive holds no AES key, as before the
// register's RKSV was set up (WithoutKeys); it holds another key or one this installation cannot
// read (Other). A settings restore keeps the register's keys whatever the archive holds.
enum class RegisterSettings { Same, WithoutKeys, Other };
RegisterSettings RegisterSettingsOf(const QString &archivePath, const QString &companyFolder);

// A settings archive's DEP files against the company's. Each DEP of the archive that lacks
// records of the company's and holds none the company's lacks is left out (the company's, with
// its later records, stays); one that holds more is taken, as is one of a register whose unit the
// company holds without its DEP, but only where every further record continues the chain as the
// register signed it and every certificate it holds is the register's (its DEP's or its unit's).
// refusal names a DEP of the archive that parts from the company's (each holding signed records
// the other lacks) or holds what the register did not sign: nothing may be restored then.
struct SettingsPlan
{
    QString refusal;
    QStringList kept;        // DEP files of the company that stay as they are
    QString archivePath;     // the archive to restore: the one given, or a copy without kept
    std::shared_ptr<UnpackFolder> folder;   // holds the copy while the restore runs
};
SettingsPlan PlanSettingsRestore(const QString &archivePath, const QString &companyFolder);

// The Austrian registers whose DEP a data archive carries (its company folder's files), each as
// "'<KassenID>' (letzter signierter Beleg Nr. 7 vom 28.12.2026)": a company made from the archive
// continues them. Empty when it carries none with a signed record or cannot be read.
QStringList ContinuedRegisters(const QString &archivePath);

// Why the company folder may not take up the books of databaseFolder for the register kassenId:
// another company folder of its data root names the same database folder and keeps the signed
// records of that register (its DEP holds one), while companyFolder keeps none of it. A second
// unit and start receipt would begin a second chain of one register's numbers. The text names
// the folder that keeps them; empty where nothing stands against it.
QString SecondChainRefusal(const QString &companyFolder, const QString &databaseFolder, const QString &kassenId);

// Removes from the system's temporary folder what checks of restores killed while they ran
// unpacked there (their folders are their owner's and held while a restore uses them): the
// folders of this account that no running restore holds. Gives the paths removed.
QStringList RemoveUnpackLeftovers();

} // namespace RestoreChecks
