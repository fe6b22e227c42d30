#pragma once

#include "vyxutils_export.h"

#include <ComObject.h>

#include <QString>

#include <optional>

class QWidget;

namespace VyxUtils {

// The folder numbers GetSpecialFolder accepts (the Windows CSIDL numbers).
enum SpecialFolderIDs : qint32 {
    sfidDESKTOP = 0,
    sfidNTERNET = 1,
    sfidPROGRAMS = 2,
    sfidCONTROLS = 3,
    sfidPRINTERS = 4,
    sfidPERSONAL = 5,
    sfidFAVORITES = 6,
    sfidSTARTUP = 7,
    sfidRECENT = 8,
    sfidSENDTO = 9,
    sfidBITBUCKET = 10,
    sfidSTARTMENU = 11,
    sfidDESKTOPDIRECTORY = 16,
    sfidDRIVERS = 17,
    sfidNETWORK = 18,
    sfidNETHOOD = 19,
    sfidFONTS = 20,
    sfidTEMPLATES = 21,
    sfidCOMMON_STARTMENU = 22,
    sfidCOMMON_PROGRAMS = 23,
    sfidCOMMON_STARTUP = 24,
    sfidCOMMON_DESKTOPDIRECTORY = 25,
    sfidAPPDATA = 26,
    sfidPRINTHOOD = 27,
    sfidLOCAL_APPDATA = 28,
    sfidALTSTARTUP = 29,
    sfidCOMMON_ALTSTARTUP = 30,
    sfidCOMMON_FAVORITES = 31,
    sfidINTERNET_CACHE = 32,
    sfidCOOKIES = 33,
    sfidHISTORY = 34,
    sfidCOMMON_APPDATA = 35,
    sfidWINDOWS = 36,
    sfidSYSTEM = 37,
    sfidPROGRAM_FILES = 38,
    sfidMYPICTURES = 39,
    sfidPROFILE = 40,
    sfidSYSTEMX86 = 41,
    sfidPROGRAM_FILESX86 = 42,
    sfidPROGRAM_FILES_COMMON = 43,
    sfidPROGRAM_FILES_COMMONX86 = 44,
    sfidCOMMON_TEMPLATES = 45,
    sfidCOMMON_DOCUMENTS = 46,
    sfidCOMMON_ADMINTOOLS = 47,
    sfidADMINTOOLS = 48,
    sfidProgramFiles = 65536,
    sfidCommonFiles = 65537,
};

enum REBOOT_STYLE : qint32 { LOGOFF = 0, Shutdown = 1, REBOOT = 2 };

// System services ("VyxUtils.CSystem"): INI values, special folders, computer and user name,
// temporary files. Keeps no state; every member asks the platform afresh, so any number of
// objects behave alike. No member raises or shows a message.
class VYXUTILS_EXPORT CSystem : public platform::com::ComObject
{
public:
    CSystem();
    ~CSystem() override;

    // The folder's path without a trailing slash, or "" when nothing on this desktop
    // corresponds to the number. 5 is the documents folder, 35 the data root shared by the
    // machine's users, 43 the folder of shared program components.
    QString GetSpecialFolder(qint32 CSIDL) const;
    // Whether the host resolves and this machine has a route to it; False on any failure.
    // Blocks while the name is resolved.
    bool IsOnline(const QString &sHost) const;
    // Blocks the calling thread.
    void SleepApp(qint32 nMillisecond) const;
    QString ComputerName() const;

    // Session control has no place in a shop program on a Linux desktop: the machine's
    // session manager owns shutdown, restart, lock and the secure attention key. These
    // members do nothing, as a refused call did; no caller of the system uses them.
    void CtrlAltDel(bool bEnabled) const;
    void ShutdownWindows(REBOOT_STYLE Style, bool Wait) const;
    void LockComputer() const;
    void ShowRestartDialog(QWidget *hWnd, const QString &Message) const;

    // INI values with the semantics of the profile-string functions (see ProfileString.h):
    // at most 254 characters, missing and empty read alike. A missing Value removes the key,
    // a missing Item the whole section. Writes report nothing.
    void WriteProfileString(const QString &Section, const std::optional<QString> &Item,
                            const std::optional<QString> &Value, const QString &IniFileName) const;
    QString ReadProfileString(const QString &Section, const QString &Item,
                              const QString &IniFileName) const;

    // The machine's registered owner and organisation belong to Windows (WindowsVersion is
    // "" here): they read "" and writes change nothing.
    void setRegisteredOrganisation(const QString &organisation) const;
    void setRegisteredOwner(const QString &owner) const;
    QString RegisteredOwner() const;
    QString RegisteredOrganisation() const;

    // Creates a new empty file in TempPath and gives its full path ("" on failure).
    QString TempFileName(const QString &sID) const;
    // Ends with "/".
    QString TempPath() const;
    QString UserName() const;
    // There is no Windows folder: the folder of the machine's configuration ("/etc/") and of
    // its system libraries ("/usr/lib/") take their place, each with a trailing slash.
    QString WindowsDirectory() const;
    QString SystemDirectory() const;
    // "" on Linux: none of "Win95", "Win98", "WinNT", "W2K" applies.
    QString WindowsVersion() const;
};

} // namespace VyxUtils
