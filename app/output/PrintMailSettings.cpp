#include "PrintMailSettings.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include <InstallationSecret.h>
#include "startup/ProfileAccess.h"

#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrintMail, "vyx.output.mail")

namespace {

const QString Section = QStringLiteral("SerienMail");

QString setting(const QString &key, const QString &configFile)
{
    const QString value = mdlDezuzorurodu50::ReadProfile(Section, key, configFile).trimmed();
    return value == QLatin1String("DEF") ? QString() : value;
}

// A text column of the company row; "" for Null, a missing row or column.
QString companyValue(const QString &column)
{
    try {
        if (!gFirmenDaten || gFirmenDaten->Eof() || gFirmenDaten->Bof())
            return QString();
        return mdlDezuzorurodu50::TextOf(gFirmenDaten->Fields(column).Value());
    } catch (const platform::Error &e) {
        qCInfo(lcPrintMail) << "company value" << column << "not readable:" << e.what();
        return QString();
    }
}

} // namespace

mail::SmtpSettings MailSettingsFromConfig(const QString &configFile, const QString &companyName,
                                          const QString &companyEMail)
{
    mail::SmtpSettings s;
    s.server = setting(QStringLiteral("Server"), configFile);
    bool ok = false;
    const int port = setting(QStringLiteral("Port"), configFile).toInt(&ok);
    s.port = ok && port > 0 && port < 65536 ? port : 25;
    s.user = setting(QStringLiteral("USR"), configFile);
    s.password = InstallationSecret::Reveal(setting(QStringLiteral("PWD"), configFile));
    s.senderName = setting(QStringLiteral("Name"), configFile);
    s.senderAddress = setting(QStringLiteral("EMail"), configFile);
    s.replyTo = setting(QStringLiteral("AntwortAdresse"), configFile);
    if (s.senderName.isEmpty())
        s.senderName = companyName;
    if (s.senderAddress.isEmpty())
        s.senderAddress = companyEMail;
    if (s.replyTo.isEmpty())
        s.replyTo = companyEMail;
    const bool tlsOff = setting(QStringLiteral("TLS"), configFile) == QLatin1String("0");
    s.transport = mail::SmtpSettings::transportFor(s.port, tlsOff);
    return s;
}

std::optional<mail::SmtpSettings> PrintMailSettings()
{
    if (gFirmenPath.isEmpty())
        return std::nullopt;
    try {
        mail::SmtpSettings s = MailSettingsFromConfig(gFirmenPath + QStringLiteral("config.ini"),
                                                      companyValue(QStringLiteral("Firma1")),
                                                      companyValue(QStringLiteral("EMail")));
        if (!s.isConfigured())
            return std::nullopt;
        return s;
    } catch (const platform::Error &e) {
        qCWarning(lcPrintMail) << "mail settings not readable:" << e.what();
        return std::nullopt;
    }
}
