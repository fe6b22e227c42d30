#pragma once

#include "SmtpSettings.h"
#include "platform_mail_export.h"

#include <QString>

namespace mail {

// The company's mail account, section "SerienMail" of its Config.ini: the serial mail's
// settings and the account the printouts are mailed from, read and written here only.
// Reading trims each value and takes a stored "DEF" as not set; a port that is no number is
// 25. PWD is stored in the installation's protected form; a value in clear still reads and
// is replaced by the protected form at the next save. TLS is required unless the key TLS is
// "0" (only read: it is set by hand).
struct PLATFORM_MAIL_EXPORT SerienMailConfig
{
    QString Name;
    QString EMail;
    QString Firma;
    QString AntwortAdresse;
    QString Server;
    qint32 Port = 25;
    QString USR;
    QString PWD;
    bool tlsOff = false;

    static SerienMailConfig Read(const QString &configFile);
    // Sender name and organisation from the company's name, sender and reply address from its
    // address, each only where still empty.
    void fillFromCompany(const QString &companyName, const QString &companyEMail);
    // Writes the eight keys in one rewrite of the file, the password protected first. False,
    // with the German reason, when the password cannot be protected (the installation's key
    // cannot be read or made) or the file cannot be written: the file is then as it was.
    bool Write(const QString &configFile, QString *reason = nullptr) const;
    SmtpSettings smtpSettings() const;
};

} // namespace mail
