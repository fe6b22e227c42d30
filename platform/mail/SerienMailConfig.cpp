#include "SerienMailConfig.h"

#include "CurlSession.h"

#include <InstallationSecret.h>
#include <ProfileString.h>

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcMailConfig, "vyx.mail.config")

namespace mail {

namespace {

const QString Section = QStringLiteral("SerienMail");

QString setting(const QString &key, const QString &configFile)
{
    const QString value = platform::ini::ReadProfileString(Section, key, configFile).trimmed();
    return value == QLatin1String("DEF") ? QString() : value;
}

void write(const QString &key, const QString &value, const QString &configFile)
{
    if (!platform::ini::WriteProfileString(Section, key, value, configFile))
        qCWarning(lcMailConfig) << "key" << key << "not written to" << configFile;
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
    c.Port = ok ? port : 25;
    c.USR = setting(QStringLiteral("USR"), configFile);
    c.PWD = InstallationSecret::Reveal(setting(QStringLiteral("PWD"), configFile));
    c.tlsOff = setting(QStringLiteral("TLS"), configFile) == QLatin1String("0");
    return c;
}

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

void SerienMailConfig::Write(const QString &configFile) const
{
    write(QStringLiteral("Name"), Name, configFile);
    write(QStringLiteral("EMail"), EMail, configFile);
    write(QStringLiteral("Firma"), Firma, configFile);
    write(QStringLiteral("AntwortAdresse"), AntwortAdresse, configFile);
    write(QStringLiteral("Server"), Server, configFile);
    write(QStringLiteral("Port"), QString::number(Port), configFile);
    write(QStringLiteral("USR"), USR, configFile);
    try {
        write(QStringLiteral("PWD"), PWD.isEmpty() ? QString() : InstallationSecret::Protect(PWD),
              configFile);
    } catch (const std::exception &e) {
        // Never the password in clear instead: the key stays as it was.
        qCWarning(lcMailConfig) << "password not protected:" << e.what();
    }
}

SmtpSettings::Transport SmtpSettings::transportFor(const QString &server, int port, bool tlsOff)
{
    if (tlsOff)
        return Transport::Plain;
    if (port == 465)
        return Transport::ImplicitTls;
    return IsThisMachine(server) ? Transport::LocalRelay : Transport::StartTls;
}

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
