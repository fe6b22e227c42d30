#pragma once

#include <SmtpSettings.h>

#include <QString>

#include <optional>

// The mail account printouts are mailed from: the company's mail settings, Config.ini
// section SerienMail as the serial mail reads them (mail::SerienMailConfig), the sender
// falling back to the company record's EMail and Firma1.
// Nothing when no server is entered: the desktop's mail program then takes the mail.
std::optional<mail::SmtpSettings> PrintMailSettings();

// The same from a given Config.ini and company values (the part that needs no globals).
mail::SmtpSettings MailSettingsFromConfig(const QString &configFile, const QString &companyName,
                                          const QString &companyEMail);
