#include "ImportData.h"

namespace VyxDataConnector {

RowRefused::RowRefused(const QString &reason) : std::runtime_error(reason.toStdString()) {}

QString RowRefused::reason() const
{
    return QString::fromStdString(what());
}

} // namespace VyxDataConnector
