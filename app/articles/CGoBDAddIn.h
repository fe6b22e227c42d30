#pragma once

#include <ComObject.h>

#include <memory>

namespace ado { class Connection; }

namespace VyxGoBDAddIn {

// "VyxGoBDAddIn.Application": the optional outside viewer of the article protocols, created by
// ProgID for one call. It reads through the handed connection and leaves it open; DialogType 0
// is its stock-protocol dialog; ShowDialog returns when the user closed it.
class Application : public platform::com::ComObject
{
public:
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual void setDialogType(qint16 type) = 0;
    virtual void ShowDialog() = 0;
};

} // namespace VyxGoBDAddIn
