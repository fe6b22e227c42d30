/*
 * Collects what an error report shows: the application and error details set by the caller, and
 * facts about the machine it runs on. Processor, operating system and user name are read once in
 * the constructor and kept, while the memory figures are queried anew at each call. ShowErrorDlg
 * hands the object itself to the dialog, which can then fetch the values from it.
 */
#include "CError.h"

#include "frmError.h"

#include <CColor.h>
#include <ComRegistry.h>
#include <Error.h>
#include <GermanFormat.h>
#include <MachineInfo.h>
#include <SystemInfo.h>

#include <QApplication>

#include <cmath>

namespace VyxErrObject {

namespace {

// Builds one display line from the label, a tab and the size in MB. When the system gives no
// figure it throws error 5 with a German message, so callers of MemTotal and MemFree must be ready
// for an exception.
QString memoryText(const QString &label, platform::win::Memory which)
{
    const std::optional<qint64> bytes = platform::win::PhysicalMemory(which);
    if (!bytes) {
        throw platform::Error(5, QStringLiteral("VyxErrObject.CError"),
                              QStringLiteral("Der Arbeitsspeicher kann nicht ermittelt werden."));
    }
    // Scaling by 100 around the rounding keeps two decimals: 1500000 bytes are 1.4305 MB, which
    // becomes 143.05, then 143, then 1.43.
    const double megabytes = std::round(static_cast<double>(*bytes) / 1048576.0 * 100.0) / 100.0;
    return label + QLatin1Char('\t') + GermanFormat::CStr(megabytes) + QStringLiteral(" MB");
}

} // namespace

// Holds the state behind the accessors, so that its layout stays out of the class's header.
class CError::Private
{
public:
    qint32 appId = 0;
    QString appName;
    QString appVersion;
    std::shared_ptr<VyxUtils::CColor> color;
    QString errorDescription;
    QString errorModul;
    QString errorNumber;
    QString errorSource;
    QString cpuSpeed;
    QString cpuType;
    QString organisation;
    QString osSystem;
    QString osVersion;
    QString registeredUser;
    QString serialNumber;
    QString servicePatch;
    // The send button is on unless the caller turns it off.
    bool showSendButton = true;
    ReportDatabase report;
};

// The values read here are a snapshot: the getters for them return the stored text and never ask
// the system again.
CError::CError()
    : d(std::make_unique<Private>())
{
    // A colour object exists from the start; setColor can replace it with one shared with the
    // caller.
    d->color = platform::com::CreateObject<VyxUtils::CColor>(QStringLiteral("VyxUtils.CColor"));
    const platform::win::ProcessorInfo cpu = platform::win::ReadProcessorInfo();
    d->cpuType = cpu.name;
    d->cpuSpeed = cpu.maxClockMHz;
    const platform::win::OperatingSystemInfo os = platform::win::ReadOperatingSystemInfo();
    d->osSystem = os.name;
    d->osVersion = os.version;
    d->registeredUser = platform::win::UserName();
}

// Defaulted here and not in the header because a unique_ptr can destroy Private only where that
// type is complete.
CError::~CError() = default;

qint32 CError::AppID() const { return d->appId; }
void CError::setAppID(qint32 id) { d->appId = id; }
QString CError::AppName() const { return d->appName; }
void CError::setAppName(const QString &name) { d->appName = name; }
QString CError::AppVersion() const { return d->appVersion; }
void CError::setAppVersion(const QString &version) { d->appVersion = version; }
std::shared_ptr<VyxUtils::CColor> CError::Color() const { return d->color; }
// The pointer is stored as given, so after a null one Color returns null too.
void CError::setColor(std::shared_ptr<VyxUtils::CColor> color) { d->color = std::move(color); }

QString CError::ErrorDescription() const { return d->errorDescription; }
void CError::setErrorDescription(const QString &description) { d->errorDescription = description; }
QString CError::ErrorModul() const { return d->errorModul; }
void CError::setErrorModul(const QString &modul) { d->errorModul = modul; }
QString CError::ErrorNumber() const { return d->errorNumber; }
void CError::setErrorNumber(const QString &number) { d->errorNumber = number; }
QString CError::ErrorSource() const { return d->errorSource; }
void CError::setErrorSource(const QString &source) { d->errorSource = source; }

QString CError::MemTotal() const
{
    return memoryText(QStringLiteral("Gesamter Arbeitsspeicher"), platform::win::Memory::Total);
}

// Queried at each call, so two calls may give different figures.
QString CError::MemFree() const
{
    return memoryText(QStringLiteral("Verfügbarer Arbeitsspeicher"),
                      platform::win::Memory::Available);
}

QString CError::CPUSpeed() const { return d->cpuSpeed; }
QString CError::CPUType() const { return d->cpuType; }
QString CError::Organisation() const { return d->organisation; }
QString CError::OSSystem() const { return d->osSystem; }
QString CError::OSVersion() const { return d->osVersion; }
QString CError::RegisteredUser() const { return d->registeredUser; }
QString CError::SerialNumber() const { return d->serialNumber; }
QString CError::ServicePatch() const { return d->servicePatch; }

// The dialog gets this object as a plain pointer before it is run, so the object has to outlive
// the call. The dialog itself lives on the stack and is gone on return. Its parent is the active
// window; without one, activeWindow gives null and the dialog has no parent.
void CError::ShowErrorDlg()
{
    frmError dialog(QApplication::activeWindow());
    dialog.setErrorObject(this);
    dialog.exec();
}

bool CError::ShowSendButton() const { return d->showSendButton; }
void CError::setShowSendButton(bool show) { d->showSendButton = show; }

// Returns a reference into this object: it is valid only as long as the object lives, and it shows
// the new settings after a later setReportDatabase. Copy the value to keep it.
const ReportDatabase &CError::reportDatabase() const { return d->report; }
void CError::setReportDatabase(const ReportDatabase &settings) { d->report = settings; }

} // namespace VyxErrObject

// The text is the name the class is registered under, in the same form as the one CreateObject is
// given for the colour object in the constructor.
VYX_REGISTER_COM_CLASS("VyxErrObject.CError", VyxErrObject::CError)
