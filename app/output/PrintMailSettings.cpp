/*
 * Builds the SMTP account for mailed printouts from config.ini in the company folder and the
 * current company row. A platform::Error on the way is logged and ends in an empty value or no
 * account, so the print routine is not stopped by it.
 */
#include "PrintMailSettings.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include <SerienMailConfig.h>

#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrintMail, "vyx.output.mail")

namespace {

// A text column of the company row; "" for Null, a missing row or column.
QString companyValue(const QString &column)
{
    try {
        // Without a current row, reading a column would raise an error.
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
    mail::SerienMailConfig config = mail::SerienMailConfig::Read(configFile);
    // Has to follow Read, since the company values only stand in for what the file leaves open.
    config.fillFromCompany(companyName, companyEMail);
    return config.smtpSettings();
}

std::optional<mail::SmtpSettings> PrintMailSettings()
{
    // With an empty path, "config.ini" would be looked up in the working directory.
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
