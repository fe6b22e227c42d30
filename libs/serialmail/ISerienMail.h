#pragma once

#include <ComObject.h>

#include <QString>

#include <memory>

namespace ado {
class Connection;
}
namespace VyxUtils {
class CColor;
}

namespace VyxSerienMail {

// What the customer window's "Tool zur Erstellung von Serienmails" (ExtraSerienMail) needs of
// the object it creates by the ProgID "VyxSerienMail.CMail": the add-in's own colour object to
// write the host's colours and VAT rates into, the two database connections, the company's
// config.ini, and the modal wizard. The host owns the connections; the object only holds them.
class ISerienMail : public platform::com::ComObject
{
public:
    static constexpr const char *ProgId = "VyxSerienMail.CMail";

    virtual std::shared_ptr<ado::Connection> ADOConnection() const = 0;
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual std::shared_ptr<ado::Connection> ADOConnectionSettings() const = 0;
    virtual void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual std::shared_ptr<VyxUtils::CColor> Color() const = 0;
    virtual void setColor(const std::shared_ptr<VyxUtils::CColor> &color) = 0;
    virtual QString ConfigFileName() const = 0;
    virtual void setConfigFileName(const QString &fileName) = 0;
    // Loads the mail settings and shows the serial-mail wizard; returns when it is closed.
    virtual void ShowDialog() = 0;
};

} // namespace VyxSerienMail
