#pragma once

#include <ComObject.h>
#include <ImportHost.h>

#include <QString>

#include <memory>

namespace ado { class Connection; }
namespace VyxUtils { class CColor; }

namespace articlefiles {

// The members both entry objects of the article-file imports offer the host: its connections,
// its colour object, whether the wizard offers the supplier option, the signed-in user for the
// protocol rows and whether the protocol writer shows its error box. ShowDialog shows the
// wizard modally and returns when it closes. Getters give what was set, unchanged.
class ArticleFileImport : public platform::com::ComObject, public VyxDataConnector::ImportHost
{
public:
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual void setColor(const std::shared_ptr<VyxUtils::CColor> &color) = 0;
    virtual void setEnabledLieferant(bool on) = 0;
    virtual void setPersonalNr(qint32 nr) = 0;
    virtual void setPersonalName(const QString &name) = 0;
    virtual void setShowErrorDialog(bool show) = 0;
    virtual void ShowDialog() = 0;

    std::shared_ptr<ado::Connection> ADOConnection() const override { return {}; }
    virtual std::shared_ptr<ado::Connection> ADOConnectionSettings() const { return {}; }
    std::shared_ptr<VyxUtils::CColor> Color() const override { return {}; }
    virtual bool EnabledLieferant() const { return false; }
    qint32 PersonalNr() const override { return 0; }
    QString PersonalName() const override { return {}; }
    bool ShowErrorDialog() const override { return false; }
};

} // namespace articlefiles
