#pragma once

#include "vyxdataconnector_export.h"

#include <QString>

#include <memory>

namespace ado { class Connection; }
namespace VyxUtils { class CColor; }

namespace VyxDataConnector {

// What the article imports' entry objects (the CSV import's CImport and the supplier
// article-file imports' entry objects) give the pieces they share: the quick supplier dialog,
// the supplier choice and the price protocol writer.
class VYXDATACONNECTOR_EXPORT ImportHost
{
public:
    virtual ~ImportHost() = default;

    virtual std::shared_ptr<ado::Connection> ADOConnection() const = 0;
    virtual std::shared_ptr<VyxUtils::CColor> Color() const = 0;
    virtual qint32 PersonalNr() const = 0;
    virtual QString PersonalName() const = 0;
    virtual bool ShowErrorDialog() const = 0;
};

} // namespace VyxDataConnector
