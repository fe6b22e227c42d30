#pragma once

#include <SmtpSettings.h>

#include <QString>

#include <optional>

// The mail account printouts are mailed from: the company's mail settings, Config.ini
// section SerienMail (Server, Port, USR, PWD in its protected form, sender EMail and Name),
// the sender falling back to the company record's EMail and Firma1. A stored "DEF" counts
// as not set. TLS is required unless the key TLS of that section is "0".
// Nothing when no server is entered: the desktop's mail program then takes the mail.
std::optional<mail::SmtpSettings> PrintMailSettings();

// The same from a given Config.ini and company values (the part that needs no globals).
mail::SmtpSettings MailSettingsFromConfig(const QString &configFile, const QString &companyName,
                                          const QString &companyEMail);
