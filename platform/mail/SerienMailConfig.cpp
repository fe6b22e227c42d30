/*
 * Moves the mail account between the ini file and SerienMailConfig, and from there into the
 * SmtpSettings the senders work with. Read yields the stored values, fillFromCompany may then fill
 * the gaps, and smtpSettings or Write uses the fields as they stand at that moment. The password
 * is in clear in the struct and protected only on its way to the file.
 */
#include "SerienMailConfig.h"

#include "CurlSession.h"

#include <Error.h>
#include <InstallationSecret.h>
#include <ProfileString.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMailConfig, "vyx.mail.config")

namespace mail {

namespace {

const QString Section = QStringLiteral("SerienMail");

QString setting(const QString &key, const QString &configFile)
{
    const QString value = platform::ini::ReadProfileString(Section, key, configFile).trimmed();
    // Compared after trimming and with case: " DEF " counts as not set, "def" is an ordinary
    // value.
    return value == QLatin1String("DEF") ? QString() : value;
}

} // namespace

SerienMailConfig SerienMailConfig::Read(const QString &configFile)
{
    SerienMailConfig c;
    c.Name = setting(QStringLiteral("Name"), configFile);
    c.EMail = setting(QStringLiteral("EMail"), configFile);
    c.Firma = setting(QStringLiteral("Firma"), configFile);
    c.AntwortAdresse = setting(QStringLiteral("AntwortAdresse"), configFile);
    c.Server = setting(QStringLiteral("Server"), configFile);
    bool ok = false;
    const int port = setting(QStringLiteral("Port"), configFile).toInt(&ok);
    // An absent or empty port also fails the conversion and ends up as 25.
    c.Port = ok ? port : 25;
    c.USR = setting(QStringLiteral("USR"), configFile);
    c.PWD = InstallationSecret::Reveal(setting(QStringLiteral("PWD"), configFile));
    c.tlsOff = setting(QStringLiteral("TLS"), configFile) == QLatin1String("0");
    return c;
}

// Changes the fields only, but a later Write stores the filled values like entered ones, and they
// then no longer follow the company's data.
void SerienMailConfig::fillFromCompany(const QString &companyName, const QString &companyEMail)
{
    if (Name.isEmpty())
        Name = companyName;
    if (EMail.isEmpty())
        EMail = companyEMail;
    if (Firma.isEmpty())
        Firma = companyName;
    if (AntwortAdresse.isEmpty())
        AntwortAdresse = companyEMail;
}

bool SerienMailConfig::Write(const QString &configFile, QString *reason) const
{
    const auto entry = [](const char *key, const QString &value) {
        return platform::ini::ProfileEntry{Section, QString::fromLatin1(key), value};
    };
    QString password;
    try {
        // An empty password is stored empty and does not need the installation's key.
        password = PWD.isEmpty() ? QString() : InstallationSecret::Protect(PWD);
    } catch (const platform::Error &e) {
        // Never the password in clear instead, nor the other keys without it.
        qCWarning(lcMailConfig) << "password not protected, nothing written:" << e.description();
        if (reason)
            *reason = e.description();
        return false;
    }
    // tlsOff is not among the entries, so changing the field does not reach the file.
    return platform::ini::WriteProfileStrings({entry("Name", Name), entry("EMail", EMail), entry("Firma", Firma),
                                               entry("AntwortAdresse", AntwortAdresse), entry("Server", Server),
                                               entry("Port", QString::number(Port)), entry("USR", USR),
                                               entry("PWD", password)},
                                              configFile, reason);
}

// The order decides: TLS turned off wins even on port 465, and port 465 wins over the local relay.
// This machine on port 25 gives LocalRelay, on 465 ImplicitTls.
SmtpSettings::Transport SmtpSettings::transportFor(const QString &server, int port, bool tlsOff)
{
    if (tlsOff)
        return Transport::Plain;
    if (port == 465)
        return Transport::ImplicitTls;
    return IsThisMachine(server) ? Transport::LocalRelay : Transport::StartTls;
}

// caFile and timeoutSeconds have no key here and keep their defaults, the system's certificate
// store and 60 seconds.
SmtpSettings SerienMailConfig::smtpSettings() const
{
    SmtpSettings s;
    s.server = Server;
    s.port = Port;
    s.user = USR;
    s.password = PWD;
    s.senderName = Name;
    s.senderAddress = EMail;
    s.replyTo = AntwortAdresse;
    s.organization = Firma;
    s.transport = SmtpSettings::transportFor(Server, Port, tlsOff);
    return s;
}

} // namespace mail
