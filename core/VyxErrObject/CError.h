#pragma once

#include "vyxerrobject_export.h"

#include <ComObject.h>

#include <QString>

#include <memory>

namespace VyxUtils {
class CColor;
}

namespace VyxErrObject {

// Where the send button of the error dialog delivers its report: the installation's report
// database on SQL Server (ODBC, "Driver={SQL Server}"). Nothing is built in; a host that
// offers the send button hands its installation's settings over. The password is used for
// the connection only and never shown or logged.
struct ReportDatabase
{
    QString server;
    QString database;
    QString user;
    QString password;
};

// The error object ("VyxErrObject.CError"): the host program's identity, the error being
// reported and a snapshot of the computer taken at creation, shown by ShowErrorDlg in the
// error dialog, which can send the report as a row of the remote table tbError.
//
// The snapshot comes from /proc, sysfs, /etc/os-release and uname. Of what the Windows
// management service reported, the service pack, the registered organisation and the
// installation's serial number have no counterpart and stay empty; RegisteredUser is the
// login name.
class VYXERROBJECT_EXPORT CError : public platform::com::ComObject
{
public:
    // Takes the snapshot and makes its own colour object; never fails (a part that cannot be
    // read stays empty).
    CError();
    ~CError() override;

    qint32 AppID() const;
    void setAppID(qint32 id);
    QString AppName() const;
    void setAppName(const QString &name);
    QString AppVersion() const;
    void setAppVersion(const QString &version);
    // The colour scheme the dialog draws with; shared with the host. May be null.
    std::shared_ptr<VyxUtils::CColor> Color() const;
    void setColor(std::shared_ptr<VyxUtils::CColor> color);

    QString ErrorDescription() const;
    void setErrorDescription(const QString &description);
    QString ErrorModul() const;
    void setErrorModul(const QString &modul);
    QString ErrorNumber() const;
    void setErrorNumber(const QString &number);
    QString ErrorSource() const;
    void setErrorSource(const QString &source);

    // "Gesamter Arbeitsspeicher" / "Verfügbarer Arbeitsspeicher", a tab, the megabytes in
    // German number form with at most two decimals, " MB"; read anew each time. Throw
    // platform::Error when the memory figures cannot be read.
    QString MemTotal() const;
    QString MemFree() const;

    // The snapshot.
    QString CPUSpeed() const; // MHz, digits only
    QString CPUType() const;
    QString Organisation() const;
    QString OSSystem() const;
    QString OSVersion() const;
    QString RegisteredUser() const;
    QString SerialNumber() const;
    QString ServicePatch() const;

    // Shows the error dialog modally, built afresh from this object's current values;
    // returns when the user has closed it.
    void ShowErrorDlg();
    bool ShowSendButton() const;
    void setShowSendButton(bool show);

    const ReportDatabase &reportDatabase() const;
    void setReportDatabase(const ReportDatabase &settings);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxErrObject
