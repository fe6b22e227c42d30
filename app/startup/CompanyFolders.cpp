#include "CompanyFolders.h"

#include "CompanyArchives.h"
#include "CompanyDatabases.h"
#include "CompanyDialogs.h"
#include "RestoreChecks.h"
#include "StartupDialogs_p.h"
#include <InstallationSettings.h>
#include "common/ErrorReport.h"
#include "ProfileAccess.h"
#include "ProgramSettings.h"
#include "StartupSupport.h"
#include "common/Globals.h"

#include <DialogSeam.h>
#include <Error.h>
#include <AtomicFile.h>
#include <FileFailure.h>
#include <Folders.h>
#include <SpecialFolders.h>

#include <TemplateFiles.h>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace mdlDezuzorurodu50 {

namespace {

CompanyDialogs &companyDialogs()
{
    static CompanyDialogs dialogs;
    return dialogs;
}

void showFirmenAssistent()
{
    if (companyDialogs().ShowFirmenAssistent)
        companyDialogs().ShowFirmenAssistent();
    else
        platform::ui::MsgBox(QStringLiteral("Der Firmenassistent steht in dieser Version noch nicht zur Verfügung."),
                             platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
}

void showSelectFirma()
{
    if (companyDialogs().ShowSelectFirma)
        companyDialogs().ShowSelectFirma();
    else
        platform::ui::MsgBox(QStringLiteral("Die Firmenauswahl steht in dieser Version noch nicht zur Verfügung."),
                             platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
}

void makeFolder(const QString &path)
{
    if (!path.isEmpty() && !DirExists(path))
        platform::file::MakeFolder(path);
}

// The first start of a company with this version makes the files an older one left open to
// other accounts the owner's alone (closed to others in a folder its group shares); the key
// marks it once none is left. Every later start still closes to others whatever is open to them
// again (judged from the files themselves, never from the mark), and leaves the group's rights
// as the user gave them. In a folder the group shares, the files of another account of the
// group stay as they are until that account starts the company.
void makeCompanyFilesPrivate()
{
    const QString config = gFirmenPath + QStringLiteral("Config.ini");
    // After the first start only others lose their rights: what the user gave the group since
    // stays.
    const bool marked = ReadProfile(QStringLiteral("GLOBAL"), QStringLiteral("DateiRechte"), config) == QLatin1String("privat");
    // Only the company's own folders below the data root: a database folder set elsewhere may
    // be a folder the user keeps more in.
    const auto below = [](const QString &folder, const QString &root) {
        return (QDir::cleanPath(folder) + QLatin1Char('/')).startsWith(QDir::cleanPath(root) + QLatin1Char('/'));
    };
    bool closed = true;
    for (const QString &folder : {gFirmenPath, gDatabasePath}) {
        if (!folder.isEmpty() && below(folder, gBasePath) && QDir::cleanPath(folder) != QDir::cleanPath(gBasePath))
            closed = platform::file::MakePrivate(folder, true, marked) && closed;
    }
    if (closed && !marked)
        WriteProfile(QStringLiteral("GLOBAL"), QStringLiteral("DateiRechte"), QStringLiteral("privat"), config);
}

// Why the settings file at config cannot be read, in German; empty where it can.
QString unreadableSettings(const QString &config)
{
    const QByteArray native = QFile::encodeName(config);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return platform::file::SystemReason(errno);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("sie ist keine gewöhnliche Datei");
    if (::access(native.constData(), R_OK) != 0)
        return platform::file::SystemReason(errno);
    return QString();
}

// The archives of the backup folder, the owner's alone as new ones are (closed to others in a
// folder its group shares): the whole folder where it is one of the data root's, the archives
// by their names where it is set elsewhere (a folder the user may keep more in).
void makeBackupsPrivate(const QString &backupFolder)
{
    if (!DirExists(backupFolder))
        return;
    if (QFileInfo(QDir::cleanPath(backupFolder)).absolutePath() == QDir::cleanPath(gBasePath)) {
        platform::file::MakePrivate(backupFolder);
        return;
    }
    const QDir folder(backupFolder);
    for (const QString &name : folder.entryList({QStringLiteral("Backup_*.zip"), QStringLiteral("Konfig_*.zip")},
                                                QDir::Files | QDir::Hidden, QDir::Name))
        platform::file::MakePrivate(folder.filePath(name));
}

QString firmenIni()
{
    return gBasePath + QStringLiteral("Firmen.ini");
}

bool chooseCompany()
{
    const QString defaultFirma = ReadProfile(QStringLiteral("GLOBAL"), QStringLiteral("DefaultFirma"), firmenIni());
    // A default that names no complete company (deleted, moved, half copied) would fail at
    // every start when its databases open; the user chooses instead.
    if (!defaultFirma.isEmpty() && IsCompleteCompany(gBasePath + defaultFirma)) {
        gSelectFirma = SelectFirmaRecord{false, false, defaultFirma};
        gShowFirmenDlg = ReadProfile(QStringLiteral("GLOBAL"), QStringLiteral("ShowDlg"), firmenIni())
                         == QLatin1String("1");
        if (gShowFirmenDlg)
            showSelectFirma();
        else
            gSelectFirma.bOK = true;
        return gSelectFirma.bOK;
    }
    gSelectFirma = SelectFirmaRecord{false, false, QString()};
    gShowFirmenDlg = true;
    showSelectFirma();
    return gSelectFirma.bOK;
}

// Where the company's files are, as its Config.ini says, read without writing anything: what a
// start refused the company (another program holds it) may know before it goes no further.
void readCompanyPaths()
{
    const QString config = gFirmenPath + QStringLiteral("Config.ini");
    gDatabasePath = AppendSlash(ReadProfile(QStringLiteral("PATH"), QStringLiteral("Database"), config));
    if (!gDatabasePath.isEmpty())
        gFormularPath = gDatabasePath + QStringLiteral("Formulare/");
    gInventurPath = gDatabasePath + QStringLiteral("Inventur/");
    gSQLServerActive = ReadProfile(QStringLiteral("DATABASE"), QStringLiteral("SQLServerActive"), config) == QLatin1String("1");
}

// The company's folders and templates, and its backup folder, once the company is this
// program's to open.
void fixCompanyPaths()
{
    const QString config = gFirmenPath + QStringLiteral("Config.ini");
    // Without a database folder the company cannot open; its folders are not made anywhere else.
    if (!gDatabasePath.isEmpty()) {
        MakeFormularFolders(gFormularPath);
        // The program's default templates reach the company where it has none of the name; a
        // template of the user's is never replaced.
        print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    }

    // A backup folder that is set stays set, also while it is not there (a stick not plugged
    // in): a backup then names it, rather than going to the data root unseen. The data root's
    // own folder of the company is the one where none is set, and is made again where it went.
    const QString backup = ReadProfile(QStringLiteral("PATH"), QStringLiteral("Backup"), config);
    const QString own = gBasePath + gSelectFirma.Firma + QStringLiteral("_Backup/");
    if (backup.isEmpty() || AppendSlash(backup) == own) {
        gBackupPath = own;
        makeFolder(gBackupPath);
        if (backup.isEmpty())
            WriteProfile(QStringLiteral("PATH"), QStringLiteral("Backup"), gBackupPath, config);
    } else {
        gBackupPath = AppendSlash(backup);
    }
    gBerichtToEMail = ReadProfile(QStringLiteral("PATH"), QStringLiteral("BerichtToEMail"), config);
}

} // namespace

void MakeDataRootPrivate()
{
    // The user's own, wherever the data root is.
    platform::ui::KeepDialogHistoryPrivate();
    const QString root = QDir::cleanPath(InstallationSettings::DataRoot());
    if (!DirExists(root))
        return;
    // The maker's folder above the data root and the data root itself; in it the installation's
    // key, the company selection and the other files of the root, its other folders, and every
    // backup folder with its archives. A company is made private whole at its own first start
    // with this version (makeCompanyFilesPrivate), and is left to it. A data root its group
    // shares stays the group's, and what is in it too: there others lose their rights.
    platform::file::MakePrivate(QFileInfo(root).absolutePath(), false);
    platform::file::MakePrivate(root, false);
    const QDir dir(root);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isSymLink() || (entry.isDir() && IsCompleteCompany(entry.filePath())))
            continue;
        const bool backups = entry.isDir() && entry.fileName().endsWith(QLatin1String("_Backup"), Qt::CaseInsensitive);
        platform::file::MakePrivate(entry.filePath(), backups || !entry.isDir());
    }
}

void SetCompanyDialogs(CompanyDialogs dialogs)
{
    companyDialogs() = std::move(dialogs);
}

const CompanyDialogs &InstalledCompanyDialogs()
{
    return companyDialogs();
}

void MakeFormularFolders(const QString &formularPath)
{
    makeFolder(formularPath);
    for (const char *kind : {"Bestellung/", "Rechnung/", "Angebot/", "Gutschrift/", "Lieferschein/"})
        makeFolder(formularPath + QLatin1String(kind));
}

bool DirExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsCompleteCompany(const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return false;
    // Each file there under its name; what stands there is judged when the company opens (a
    // settings file that cannot be read is named then), so that a company never vanishes from
    // the list because something else was put in place of one of its files.
    for (const char *file : {"Order.mdb", "Settings.mdb", "Config.ini", "OposConfig.ini"}) {
        struct stat named {};
        if (::lstat(QFile::encodeName(dir.filePath(QLatin1String(file))).constData(), &named) != 0 || S_ISDIR(named.st_mode))
            return false;
    }
    return true;
}

int GetFirmenCount()
{
    if (!DirExists(gBasePath))
        return 0;
    int count = 0;
    const QStringList names = QDir(gBasePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (IsCompleteCompany(gBasePath + name))
            ++count;
    }
    return count;
}

void WriteCompanyChoice()
{
    if (gSelectFirma.Firma.isEmpty())
        return;
    WriteProfile(QStringLiteral("GLOBAL"), QStringLiteral("DefaultFirma"), gSelectFirma.Firma, firmenIni());
    WriteProfile(QStringLiteral("GLOBAL"), QStringLiteral("ShowDlg"), gShowFirmenDlg ? QStringLiteral("1") : QStringLiteral("0"),
                 firmenIni());
}

bool LoadFirmen()
{
    try {
        gAppPath = AppendSlash(platform::win::ProgramFolder());
        gBasePath = InstallationSettings::DataRoot();
        // Also in a data root that holds only the installation's key put back.
        platform::file::MakeFolder(gBasePath + QStringLiteral("Firmen"));

        // What a restore killed while it ran left is put right before the companies are
        // counted: the company whole, or as it was before.
        for (const QString &said : CompanyArchives::FinishInterruptedRestores(gBasePath))
            platform::ui::MsgBox(said, platform::ui::vbInformation, StartupDialogs::SystemTitle);
        // What a write of the INI files killed midway left (Firmen.ini, a company's Config.ini).
        platform::file::RemoveAbandonedTemporaries(gBasePath, QStringLiteral("*.ini"));
        for (const QString &folder : QDir(gBasePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            platform::file::RemoveAbandonedTemporaries(gBasePath + folder, QStringLiteral("*.ini"));
        // What the checks of a restore killed while it ran unpacked outside the data root.
        RestoreChecks::RemoveUnpackLeftovers();

        if (GetFirmenCount() == 0) {
            gFirmenDatenDlg = FirmenDatenDlgRecord{0, false};
            showFirmenAssistent();
            if (!gFirmenDatenDlg.bOK)
                return false;
        }

        if (!chooseCompany())
            return false;

        gFirmenPath = AppendSlash(gBasePath + gSelectFirma.Firma);
        gFirmenName = gSelectFirma.Firma;
        // Every step of the start reads the company's settings: where they cannot be read (no
        // plain file stands under the name, a FIFO, a device; no right to read), the company
        // is named and not opened, rather than opened with none of its settings.
        if (const QString why = unreadableSettings(gFirmenPath + QStringLiteral("Config.ini")); !why.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Die Einstellungen der Firma '%1' ('%2') können nicht gelesen werden: %3.")
                                     .arg(gFirmenName, QDir::toNativeSeparators(gFirmenPath + QStringLiteral("Config.ini")),
                                          why),
                                 platform::ui::vbCritical, StartupDialogs::SystemTitle);
            return false;
        }

        // One program at a time on a company: a second one goes no further and writes nothing
        // of it (no folder, template, setting or database made or changed).
        readCompanyPaths();
        if (const QString held = CompanyHeldMessage(gFirmenName); !held.isEmpty()) {
            platform::ui::MsgBox(held, platform::ui::vbInformation, StartupDialogs::SystemTitle);
            return false;
        }
        fixCompanyPaths();
        LoadDatabaseConfig();
        // Staging folders of a restore killed inside the company's folders or beside its
        // database folder.
        const QString databaseParent =
            gDatabasePath.isEmpty() ? QString() : QFileInfo(QDir::cleanPath(gDatabasePath)).absolutePath();
        for (const QString &folder : {gDatabasePath, gFirmenPath, databaseParent}) {
            if (!folder.isEmpty())
                CompanyArchives::RemoveStagingLeftovers(folder);
        }
        makeCompanyFilesPrivate();
        makeBackupsPrivate(gBackupPath);

        LoadFinanceConfig();
        LoadGlobalConfig();
        return true;
    } catch (const platform::Error &e) {
        ShowError(e, QStringLiteral("mdlDezuzorurodu50.LoadFirmen"));
        return false;
    }
}

} // namespace mdlDezuzorurodu50
