/*
 * Passes the connection data of the main database to a separate program through an ini section,
 * and shows the RKSV notices about blocked register bookings. ExportTSEDaten writes the job,
 * restricts the file before a password goes in and starts the program. A shared record of running
 * programs and former permissions decides when closeJobIfIdle may empty the password and reopen
 * the file; it is tried when a program ends and when the hand-off fails. The notices are
 * independent of this and only read global state.
 */
#include "TseHandOff.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include <InstallationSettings.h>
#include "startup/DEPAT.h"
#include "startup/ProfileAccess.h"

#include <DialogSeam.h>
#include <Error.h>
#include <Process.h>
#include <ProfileString.h>

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace mdlDezuzorurodu50 {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString section()
{
    return QString::fromLatin1(TseConstants::JobSection);
}

// While a job holds the SQL Server password, Firmen.ini is readable by its owner only. The
// outside program reads its job while it runs; once every program started has ended the
// password is emptied and the file gets its former permissions back.
struct OpenJobs
{
    // Counts the programs started and not yet ended. It is raised before each start and lowered by
    // the end callback or, when the start failed, by ExportTSEDaten.
    int running = 0;
    // Holds a value only from the first restriction until the clean-up has succeeded; empty means
    // there is nothing to restore.
    std::optional<QFileDevice::Permissions> formerPermissions;
};

OpenJobs &openJobs()
{
    static OpenJobs jobs;
    return jobs;
}

// Must run before the password is written: if the file cannot be restricted, the exception ends
// the hand-off with the password still unwritten.
void restrictToOwner(const QString &iniFile)
{
    OpenJobs &jobs = openJobs();
    const QString file = platform::ini::ResolveFileName(iniFile);
    // Only the first open job records the permissions. A second export during the first would
    // otherwise record the owner-only state as the former one, and the file would never get its
    // real permissions back.
    if (!jobs.formerPermissions)
        jobs.formerPermissions = QFile::permissions(file);
    if (!QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw platform::Error(70, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Datei %1 kann nicht geschützt werden.").arg(file));
}

// Empties the password and gives the file its permissions back, unless a started program
// may still be reading it.
void closeJobIfIdle(const QString &iniFile)
{
    OpenJobs &jobs = openJobs();
    // With two programs running, the end of the first lowers the count to 1 and changes nothing;
    // the end of the second brings it to 0 and cleans up.
    if (jobs.running > 0 || !jobs.formerPermissions)
        return;
    try {
        // The password is emptied before the permissions widen. If the write throws,
        // formerPermissions keeps its value, so a later call tries again.
        WriteProfile(section(), QStringLiteral("PWD"), QString(), iniFile);
        QFile::setPermissions(platform::ini::ResolveFileName(iniFile), *jobs.formerPermissions);
        jobs.formerPermissions.reset();
    } catch (...) {
        // Without the system object the password stays in the owner-only file; the next
        // hand-off rewrites it.
    }
}

} // namespace

QString TSEJobDate(const QDateTime &moment)
{
    // "MM" is the month and "mm" the minutes; on 5 March at 14:07:09 the part after the year reads
    // "0503_140709".
    return moment.toString(QStringLiteral("yyyyddMM_HHmmss"));
}

QString TSEDataProgramPath()
{
    const QString setting = platform::ini::ReadProfileString(
        QString::fromLatin1(InstallationSettings::Constants::Section), QString::fromLatin1(TseConstants::ProgramSettingKey),
        InstallationSettings::DataRoot() + QLatin1String(InstallationSettings::Constants::FileName));
    // The setting is returned without a look at the disk; ExportTSEDaten checks that the path
    // names a file.
    if (!setting.isEmpty())
        return setting;
    return gAppPath + QLatin1String(TseConstants::ProgramFileName);
}

void ExportTSEDaten()
{
    const QString iniFile = InstallationSettings::DataRoot() + QStringLiteral("Firmen.ini");
    try {
        const QString program = TSEDataProgramPath();
        if (!QFileInfo(program).isFile()) {
            platform::ui::MsgBox(QStringLiteral("Die Anwendung zur TSE Datenbereitstellung konnte nicht gefunden werden."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Systemmeldung..."));
            return;
        }
        const bool sql = gSQLServerActive;
        auto write = [&](const char *key, const QString &value) {
            WriteProfile(section(), QString::fromLatin1(key), value, iniFile);
        };
        write("DSName", gFirmenName);
        write("DSDate", TSEJobDate(QDateTime::currentDateTime()));
        write("Type", sql ? QStringLiteral("SQL") : QStringLiteral("Access"));
        // Keys that do not apply to the current database kind are written empty, so nothing from
        // an earlier job of the other kind stays in the section.
        write("FileName", sql ? QString() : gDatabasePath + QStringLiteral("dbVyxKasse50.mdb"));
        write("Server", sql ? gSQLServer : QString());
        write("DBName", sql ? gSQLDatabaseName : QString());
        write("User", sql ? gSQLUser : QString());
        const QString password = sql ? gSQLPWD : QString();
        // Without a password the file keeps its permissions, and closeJobIfIdle finds nothing to
        // do unless an earlier job is still open.
        if (!password.isEmpty())
            restrictToOwner(iniFile);
        write("PWD", password);
        write("Auth", sql ? (gSQLTrustedConnection ? QStringLiteral("1") : QStringLiteral("0")) : QString());

        QString reason;
        // Counted before the start, so that the end callback finds its own program in the count
        // however soon it comes.
        ++openJobs().running;
        // The callback can run long after this function has returned, so it holds its own copy of
        // iniFile.
        const bool started = platform::win::StartProgram(program, {}, [iniFile] {
            --openJobs().running;
            closeJobIfIdle(iniFile);
        }, &reason);
        if (!started) {
            // A failed start takes its count back first; otherwise closeJobIfIdle in the handler
            // below would see a running program and leave the password in place.
            --openJobs().running;
            throw platform::Error(75, QStringLiteral("VyxGroupTessaro"),
                                  QStringLiteral("%1 konnte nicht gestartet werden: %2").arg(program, reason));
        }
    } catch (const platform::Error &e) {
        // Cleaning up comes before the report, so the password does not stay in the file until
        // ShowError returns.
        closeJobIfIdle(iniFile);
        ShowError(e, QStringLiteral("ExportTSEDaten"));
    }
}

namespace {

QString registerBlocked()
{
    return QStringLiteral("Der Kassenbetrieb ist eingeschränkt - es können keine Kassenbuchungen vorgenommen werden.")
           + CrLf + QStringLiteral("Alle anderen Funktionen stehen weiterhin zur Verfügung.");
}

} // namespace

bool IsAustrianCompany()
{
    // Surrounding blanks and case do not matter: " at " counts as Austria, an empty code does not.
    return gCountryCode.trimmed().compare(QLatin1String("AT"), Qt::CaseInsensitive) == 0;
}

void ShowRKSVNichtAktiviert()
{
    platform::ui::MsgBox(
        QStringLiteral("Die technische Sicherheitseinrichtung nach RKSV ist für diese Firma noch nicht aktiviert. In "
                       "Österreich dürfen Kassenbuchungen nur mit aktivierter RKSV Sicherheitseinrichtung vorgenommen "
                       "werden.")
            + CrLf + CrLf + registerBlocked() + CrLf + CrLf
            + QStringLiteral("Aktivieren Sie die RKSV unter 'Einstellungen' -> 'Firmendaten' mit 'RKSV -TSE für diese "
                             "Firma aktivieren' und starten Sie die Kassensoftware danach neu. Beim nächsten Start wird "
                             "der Startbeleg der Kasse erstellt."),
        platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("RKSV Meldung"));
}

void ShowRKSVMeldung(bool ausserBetrieb)
{
    const QString blocked = registerBlocked();
    if (ausserBetrieb) {
        platform::ui::MsgBox(QStringLiteral("Die RKSV Sicherheitseinrichtung wurde Ausser Betrieb genommen.") + CrLf
                                 + CrLf + blocked + CrLf + CrLf
                                 + QStringLiteral("Unter 'RKSV - TSE' -> DEP Datenprotokoll können Sie den Endbeleg "
                                                  "drucken und bei FinanzOnline einreichen. "),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("RKSV Meldung"));
    } else {
        // The unit's own reason, as the start tells it (its file gone, a card missing).
        QString grund;
        // The reason is optional: without gDEPAT, or when ErrorMessage throws a platform::Error,
        // grund stays empty and the notice ends after the text on blocked bookings.
        if (gDEPAT) {
            try {
                grund = gDEPAT->ErrorMessage().trimmed();
            } catch (const platform::Error &) {
            }
        }
        platform::ui::MsgBox(QStringLiteral("Die RKSV Sicherheitseinrichtung steht im Moment nicht zur Verfügung.") + CrLf
                                 + CrLf + blocked + (grund.isEmpty() ? QString() : CrLf + CrLf + grund),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("RKSV Meldung"));
    }
}

} // namespace mdlDezuzorurodu50
