#pragma once

#include <CColor.h>

#include <QString>

#include <memory>

namespace ado { class Connection; }

namespace articlefiles {

// The members both entry objects share, over the interface the host binds to (CBNNImport or
// CBuschDataImport). Color starts as a new CColor in the default scheme; the host replaces
// it with its own. No accessor checks or converts.
template<class Interface>
class ArticleFileEntry : public Interface
{
public:
    ArticleFileEntry() : m_color(std::make_shared<VyxUtils::CColor>()) {}

    void setADOConnection(const std::shared_ptr<ado::Connection> &connection) override { m_connection = connection; }
    std::shared_ptr<ado::Connection> ADOConnection() const override { return m_connection; }
    // Stored only.
    void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection) override { m_settings = connection; }
    std::shared_ptr<ado::Connection> ADOConnectionSettings() const override { return m_settings; }
    void setColor(const std::shared_ptr<VyxUtils::CColor> &color) override { m_color = color; }
    std::shared_ptr<VyxUtils::CColor> Color() const override { return m_color; }
    void setEnabledLieferant(bool on) override { m_enabledLieferant = on; }
    bool EnabledLieferant() const override { return m_enabledLieferant; }
    void setPersonalNr(qint32 nr) override { m_personalNr = nr; }
    qint32 PersonalNr() const override { return m_personalNr; }
    void setPersonalName(const QString &name) override { m_personalName = name; }
    QString PersonalName() const override { return m_personalName; }
    void setShowErrorDialog(bool show) override { m_showErrorDialog = show; }
    bool ShowErrorDialog() const override { return m_showErrorDialog; }

private:
    std::shared_ptr<ado::Connection> m_connection;
    std::shared_ptr<ado::Connection> m_settings;
    std::shared_ptr<VyxUtils::CColor> m_color;
    bool m_enabledLieferant = false;
    qint32 m_personalNr = 0;
    QString m_personalName;
    bool m_showErrorDialog = false;
};

} // namespace articlefiles
