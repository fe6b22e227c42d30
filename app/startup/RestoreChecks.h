#pragma once

#include <Currency.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

// What a restore over an existing company may bring back. An archive names the company it
// holds and the computer it was made on; a restore over another company is refused. A signed
// DEP record is never removed or replaced by an older one, and books that would lag behind
// the DEP of their register are named before anything changes.
namespace RestoreChecks {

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
// main database file do not hold.
struct MissingReceipts
{
    int count = 0;
    QList<qint32> belegNr;      // the receipts' numbers, in order
    QDate from;
    QDate to;
    Currency sum;
    qint32 lastBuchungID = 0;   // the highest booking and receipt number the DEP signed
    qint32 lastBelegNr = 0;
};
MissingReceipts SignedNotInBooks(const QString &companyFolder, const QString &mainDatabase);
// The same for the books a data archive would bring back: the main database it holds against
// the company's DEP files (nothing is unpacked for a company without one).
MissingReceipts ArchiveBehindDep(const QString &archivePath, const QString &companyFolder);
// A data archive against the company it would replace, by what it holds: the company data of
// its books and of the company's (name, tax number, RKSV on or off), and the signed receipts of
// the company's DEP files that its books hold under the same booking with another receipt
// number, amount or date (books of another shop or register).
struct ArchiveReview
{
    MissingReceipts missing;   // as ArchiveBehindDep
    QString archiveCompany;    // "Feinkost Sonnenschein (Kassel)" as its books name it; empty: none
    QString company;           // the same of the company's books
    bool otherCompany = false; // the company data differ
    QStringList otherReceipts; // "Nr. 3 vom 18.12.2026 (9,90 €)" of the receipts booked otherwise
};
ArchiveReview ReviewDataArchive(const QString &archivePath, const QString &companyFolder, const QString &mainDatabase);

// "4 signierte Belege (Nr. 5, 6, 7, 8 vom 18.12.2026 bis 19.12.2026, zusammen 35,00 €)".
QString Describe(const MissingReceipts &missing);

// After a restore the shop chose to go on with although its books lag behind the DEP: the
// restored main database numbers bookings and receipts after the DEP's last signed ones,
// and its system protocol records which signed receipts the books lack.
void ContinueAfterDep(const QString &mainDatabase, const MissingReceipts &missing);

// The work of a data restore on its staged main database (CompanyArchives::StagedWork), so that
// it moves into place with the books: books behind the DEP of companyFolder by no more receipts
// than the shop agreed to go on numbering after it (ContinueAfterDep); books further behind refuse
// the restore.
std::function<QString(const QString &stagedMainDatabase)> NumberAfterDep(const QString &companyFolder, int agreed);

// Whether a settings archive holds another register's RKSV settings than the company's: the
// company signs with an AES key that the archive's Config.ini lacks or holds otherwise (or that
// this installation cannot read there). False for a company that signs nothing.
bool OtherRegisterSettings(const QString &archivePath, const QString &companyFolder);

// A settings archive's DEP files against the company's. Each DEP of the archive that lacks
// records of the company's and holds none the company's lacks is left out (the company's, with
// its later records, stays); one that holds more is taken. refusal names a DEP of the archive that parts from the
// company's (each holding signed records the other lacks): nothing may be restored then.
struct SettingsPlan
{
    QString refusal;
    QStringList kept;        // DEP files of the company that stay as they are
    QString archivePath;     // the archive to restore: the one given, or a copy without kept
    std::shared_ptr<QTemporaryDir> folder;   // holds the copy while the restore runs
};
SettingsPlan PlanSettingsRestore(const QString &archivePath, const QString &companyFolder);

} // namespace RestoreChecks
