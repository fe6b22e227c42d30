#pragma once

#include "platform_file_export.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// Folders replaced whole or not at all. Every folder that changes is made complete in a staging
// folder beside it, then moves into place by one exchange (or, where the file system cannot swap
// two folders, by moving the old one aside first), in the order given, the last one deciding: a
// journal beside the last folder tells the next start what to put right after a kill. Before the
// last folder carries the swap's mark, everything goes back to what was there before; once it
// does, the swap is kept whole.
namespace platform::file {

namespace SwapNames {
// The staging folder of folder "Daten" is ".entpacken-Daten-" + a suffix, beside it; the folder
// it replaces waits as ".vorher-Daten-" + the suffix where it could not be exchanged; the mark
// ".wiederhergestellt-" + the suffix lies in each folder moved in until the swap is done.
constexpr const char *StagingPrefix = ".entpacken-";
constexpr const char *BeforePrefix = ".vorher-";
constexpr const char *MarkPrefix = ".wiederhergestellt-";
} // namespace SwapNames

// A lock that work on path holds while it runs (a staging folder, a journal): an advisory lock
// on the file path + ".lock" beside it, so that the clean-up of another process, here or at
// another station, leaves it alone. Removed when the work ends.
class PLATFORM_FILE_EXPORT WorkLock
{
public:
    explicit WorkLock(const QString &path);
    // The same where path lies in the folder open as folder: the lock file is made and removed
    // there, never through a path resolved again.
    WorkLock(const QString &path, int folder);
    ~WorkLock();
    WorkLock(const WorkLock &) = delete;
    WorkLock &operator=(const WorkLock &) = delete;

private:
    QByteArray m_lock;
    int m_fd = -1;
    int m_folder = -1;
};

// True when work killed or ended long ago left path: nobody holds its WorkLock (the lock file,
// if any, is then removed).
PLATFORM_FILE_EXPORT bool WorkLeftBehind(const QString &path);

// Removes from folder the staging folders (SwapNames::StagingPrefix) that work killed while it
// ran left there, and the lock files of those already gone, except what work still holds and
// what kept names (StagesOfJournals: a stage that a journal still needs), by its path or, for
// an entry "-<suffix>", by the suffix its name ends in. Only folders of this account go (of
// any account where root runs it).
// Gives the names removed.
PLATFORM_FILE_EXPORT QStringList RemoveStagingLeftovers(const QString &folder, const QStringList &kept = {});

// Removes the folder and everything below it, each entry reached from its open folder
// descriptor and never through a link (a folder swapped for a link while it is removed leads
// nowhere); a symbolic link to a folder is left alone, and so is every folder of another file
// system below it (a share mounted there) with the folders that lead to it: nothing below
// another file system is deleted. True when everything went.
PLATFORM_FILE_EXPORT bool RemoveTree(const QString &path);

// The first folder strictly below folder where another file system is mounted (a share, a
// stick); empty when there is none.
PLATFORM_FILE_EXPORT QString MountBelow(const QString &folder);

// True when a folder can be made beside folder and renamed into its place: its parent is on the
// same file system (folder is no mount point, as a share mounted as a folder is) and may be
// written.
PLATFORM_FILE_EXPORT bool CanStageBeside(const QString &folder);

// Makes the file readable and writable by its owner alone (and by the group in a folder its
// group shares, SharedMode). False with a German reason naming the file.
PLATFORM_FILE_EXPORT bool MakeFilePrivate(const QString &file, QString *reason = nullptr);

// Makes the folder just made open to its owner alone, and to the group where its parent is
// shared by the group (SharedMode).
PLATFORM_FILE_EXPORT void MakePrivateFolder(const QString &folder);

// What folder holds besides what is already in stage: every file and folder not of the same
// name (and not one skip names), by a second link to the same file where the file system has
// links (no copy of the data), else copied; a folder of both takes what the stage's lacks. What
// is made keeps the mode of what it stands for, shared with the group in a stage the group
// shares. False with a German reason naming the file that could not be taken.
PLATFORM_FILE_EXPORT bool TakeTheRest(const QString &folder, const QString &stage,
                                      const std::function<bool(const QString &name)> &skip, QString *reason);

// What a swap the next start found interrupted came to.
struct SwapOutcome
{
    // The journal.
    QString journal;
    // Not empty when the journal was left alone as none of this program's swaps (a German
    // reason: the folders it names are not the ones its own names derive from, or not the
    // caller's, or it counts more than it holds): nothing was done.
    QString refused;
    // Not empty when a step of putting it right failed: the path it failed on. The journal then
    // stays for the next start, and so does every folder it names.
    QString failed;
    // The caller's own entries of the journal (FolderSwap's record).
    QMap<QString, QString> record;
    // Kept whole (true) or put back as it was before (false).
    bool completed = false;
    // Whether the last folder existed before the swap.
    bool lastExisted = false;
};

// One swap of one or more folders. begin() writes the journal and makes an empty staging folder
// for each folder (with the mode and group of the folder it replaces); the caller fills them;
// seal() marks and flushes them; commit() moves them into place. Any failure, and the object
// destroyed before commit() succeeded, puts everything back as it was.
class PLATFORM_FILE_EXPORT FolderSwap
{
public:
    struct Folder
    {
        // The folder replaced, or made where it is missing.
        QString path;
        // Names the steps of this folder for observers: label + " beiseite" once the old folder
        // is moved aside, label once the new one is in place.
        QString label;
        // The folder is empty and nothing can be made beside it (CanStageBeside): it is staged
        // inside itself and its entries move in one by one, the mark last; put back, it is
        // emptied again.
        bool inside = false;
    };

    // The journal is journalFolder + journalName + "-" + a suffix + ".ini"; record (the caller's
    // keys and values, kept in the journal) comes back from FinishInterruptedSwaps.
    FolderSwap(const QString &journalFolder, const QString &journalName, const QList<Folder> &folders,
               const QList<std::pair<QString, QString>> &record);
    ~FolderSwap();
    FolderSwap(const FolderSwap &) = delete;
    FolderSwap &operator=(const FolderSwap &) = delete;

    // Called with the name of each step as it is reached: "Journal" once the journal is written,
    // and those of each Folder. An empty function ends it.
    void observeSteps(std::function<void(const QString &step)> reached);

    // Writes the journal and makes the staging folders. False with a German reason (also when
    // one of the folders lies in another, or is another); nothing is left then.
    bool begin(QString *reason);
    // The staging folder of folders[index].
    QString stage(qsizetype index) const;
    // Marks each staging folder and makes it durable. False with the reason.
    bool seal(QString *reason);
    // Moves the staging folders into place in the given order. False with a German reason
    // naming the folder; everything is then back as before.
    bool commit(QString *reason);
    // Puts everything back as it was before.
    void undo();

private:
    class Private;
    std::unique_ptr<Private> d;
};

// A journal as the next start reads it, for the caller to judge the folders it names.
struct SwapJournal
{
    QString path;
    // What every name of the swap ends in (its staging folders, its mark).
    QString suffix;
    // The caller's own entries (FolderSwap's record).
    QMap<QString, QString> record;
};
// Whether the swap of journal may touch the folder at path (clean and absolute).
using OwnsFolder = std::function<bool(const SwapJournal &journal, const QString &path)>;

// The first symbolic link on the way to path (clean and absolute), its own last part included:
// from trusted down where path lies below trusted (a folder taken as the caller reaches it, the
// data root), from the top elsewhere. Empty when there is none up to where path ends or the
// first part that is missing.
PLATFORM_FILE_EXPORT QString LinkOnPath(const QString &path, const QString &trusted);

// Puts right what swaps killed while they ran left in folder (journals named journalMask,
// ".Wiederherstellung_*.ini"): a swap whose last folder carries its mark is kept whole, any other
// goes back to what was there before; then the staging folders no journal names, the lock files
// of journals already gone and what a write of a journal killed midway left go. A journal whose
// swap still runs stays. Only a journal this program can prove it wrote is acted on: at most a
// few folders, each one owns accepts (without owns: below folder), with the staging and waiting
// names and the mark derived from the journal's own name; any other stays untouched, refused.
// A journal whose putting right fails at a step stays too, with what it names. Gives what each
// swap came to.
PLATFORM_FILE_EXPORT QList<SwapOutcome> FinishInterruptedSwaps(const QString &folder, const QString &journalMask,
                                                               const OwnsFolder &owns = {});

// The staging folders (and what is set aside beside them) that the journals in folder name, and
// the suffixes ("-<suffix>") of the journals' own names, for RemoveStagingLeftovers.
PLATFORM_FILE_EXPORT QStringList StagesOfJournals(const QString &folder, const QString &journalMask);

namespace Internal {
// As on a file system that cannot swap two folders in one step (network shares): false makes
// every swap over an existing folder move the old one aside first.
PLATFORM_FILE_EXPORT void ExchangeFoldersForTesting(bool possible);
// How tests stop the putting right of a swap: reached("verwerfen") once what the swap moved in is
// set aside and before it is deleted. An empty function ends it.
PLATFORM_FILE_EXPORT void ObserveRepairForTesting(std::function<void(const QString &step)> reached);
} // namespace Internal

} // namespace platform::file
