/*
 * Holds what the serial-mail wizard works with: the host's connections, the colours and the mail
 * account. ShowDialog loads the account with LoadConfig, hands this object to the wizard and
 * blocks until it closes. The settings live in m_config, which LoadConfig replaces as a whole and
 * SaveConfig writes back to the same file, so the host has to set the file name and connection
 * before ShowDialog.
 */
#include "CMail.h"

#include "frmDialogMail.h"

#include <CColor.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>
#include <Windows.h>

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcMail, "vyx.serienmail")

VYX_REGISTER_COM_CLASS("VyxSerienMail.CMail", VyxSerienMail::CMail)

namespace VyxSerienMail {

namespace {

// A text column of the current row; "" for Null.
QString textOf(ado::Recordset &rs, const QString &column)
{
    const ado::Variant v = rs.Fields(column).Value();
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

} // namespace

CMail::CMail()
    : m_color(std::make_shared<VyxUtils::CColor>())
{
}

CMail::~CMail() = default;

void CMail::setADOConnection(const std::shared_ptr<ado::Connection> &connection)
{
    m_connection = connection;
}

void CMail::setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection)
{
    m_settingsConnection = connection;
}

void CMail::setColor(const std::shared_ptr<VyxUtils::CColor> &color)
{
    m_color = color;
}

// Created on first use and kept, so the reference stays valid as long as this object lives.
VyxUtils::CSystem &CMail::System()
{
    if (!m_system)
        m_system = std::make_unique<VyxUtils::CSystem>();
    return *m_system;
}

void CMail::LoadConfig()
{
    System();
    mail::SerienMailConfig c = mail::SerienMailConfig::Read(m_configFileName);
    try {
        if (m_connection) {
            ado::Recordset rs;
            // In ADO a client-side cursor knows its row count; a forward-only server cursor
            // reports -1, and the test below would then skip the company record.
            rs.setCursorLocation(ado::adUseClient);
            rs.Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), m_connection);
            if (rs.RecordCount() > 0)
                c.fillFromCompany(textOf(rs, QStringLiteral("Firma1")), textOf(rs, QStringLiteral("EMail")));
            rs.Close();
        }
    } catch (const std::exception &e) {
        // Only logged, because the company record merely fills gaps: c still goes into m_config
        // below.
        qCInfo(lcMail) << "company record not readable:" << e.what();
    }
    m_config = c;
}

bool CMail::SaveConfig(QString *reason)
{
    return m_config.Write(m_configFileName, reason);
}

mail::SmtpSettings CMail::smtpSettings() const
{
    mail::SmtpSettings s = m_config.smtpSettings();
    // The certificate file is kept outside m_config, so loading the settings again does not lose
    // it.
    s.caFile = m_caFile;
    return s;
}

void CMail::ShowDialog()
{
    frmDialogMail wizard;
    {
        // The inner block ends the hourglass before exec(); otherwise it would last as long as the
        // modal wizard.
        platform::ui::Hourglass wait;
        LoadConfig();
        wizard.Init(this);
    }
    wizard.exec();
}

} // namespace VyxSerienMail
