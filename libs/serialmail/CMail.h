#pragma once

#include "ISerienMail.h"
#include "vyxserienmail_export.h"

#include <SerienMailConfig.h>

#include <QString>

namespace VyxUtils {
class CSystem;
}

namespace VyxSerienMail {

// The serial e-mail add-in's entry object ("VyxSerienMail.CMail") and the company's mail
// account (Config.ini section "SerienMail"), which the wizard, the settings dialog and the
// sending share while the wizard is open.
class VYXSERIENMAIL_EXPORT CMail : public ISerienMail
{
public:
    CMail();
    ~CMail() override;

    std::shared_ptr<ado::Connection> ADOConnection() const override { return m_connection; }
    void setADOConnection(const std::shared_ptr<ado::Connection> &connection) override;
    std::shared_ptr<ado::Connection> ADOConnectionSettings() const override { return m_settingsConnection; }
    void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection) override;
    std::shared_ptr<VyxUtils::CColor> Color() const override { return m_color; }
    void setColor(const std::shared_ptr<VyxUtils::CColor> &color) override;
    QString ConfigFileName() const override { return m_configFileName; }
    void setConfigFileName(const QString &fileName) override { m_configFileName = fileName; }
    void ShowDialog() override;

    // The settings, for the add-in's own windows.
    QString Server() const { return m_config.Server; }
    void setServer(const QString &v) { m_config.Server = v; }
    qint32 Port() const { return m_config.Port; }
    void setPort(qint32 v) { m_config.Port = v; }
    QString USR() const { return m_config.USR; }
    void setUSR(const QString &v) { m_config.USR = v; }
    QString PWD() const { return m_config.PWD; }
    void setPWD(const QString &v) { m_config.PWD = v; }
    QString Name() const { return m_config.Name; }
    void setName(const QString &v) { m_config.Name = v; }
    QString EMail() const { return m_config.EMail; }
    void setEMail(const QString &v) { m_config.EMail = v; }
    QString Firma() const { return m_config.Firma; }
    void setFirma(const QString &v) { m_config.Firma = v; }
    QString AntwortAdresse() const { return m_config.AntwortAdresse; }
    void setAntwortAdresse(const QString &v) { m_config.AntwortAdresse = v; }
    // TLS turned off by hand in the file (key TLS = "0"); only read.
    bool TlsOff() const { return m_config.tlsOff; }
    // All of them at once (a dialog puts back what a failed save had set).
    const mail::SerienMailConfig &config() const { return m_config; }
    void setConfig(const mail::SerienMailConfig &config) { m_config = config; }

    // An extra certificate authority to trust for the mail server (a company's own server);
    // empty: the system's store.
    QString CaFile() const { return m_caFile; }
    void setCaFile(const QString &file) { m_caFile = file; }
    // The account as the SMTP session takes it.
    mail::SmtpSettings smtpSettings() const;

    // Reads the section, then fills what is empty from the company record; writes nothing.
    void LoadConfig();
    // Writes the eight settings, the password in its protected form. False, with the German
    // reason, when that cannot be done; Config.ini is then as it was.
    bool SaveConfig(QString *reason = nullptr);

    VyxUtils::CSystem &System();

private:
    std::shared_ptr<ado::Connection> m_connection;
    std::shared_ptr<ado::Connection> m_settingsConnection;
    std::shared_ptr<VyxUtils::CColor> m_color;
    std::unique_ptr<VyxUtils::CSystem> m_system;
    // Empty settings and port 0 until LoadConfig.
    mail::SerienMailConfig m_config{{}, {}, {}, {}, {}, 0, {}, {}, false};
    QString m_configFileName;
    QString m_caFile;
};

} // namespace VyxSerienMail
