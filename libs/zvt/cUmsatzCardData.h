#pragma once

#include "vyxzvtbase_export.h"

#include <Currency.h>

#include <QByteArray>

namespace VyxZVTBase {

// The end-of-day totals of one card kind: number of transactions and turnover.
class VYXZVTBASE_EXPORT cUmsatzCardData
{
public:
    Currency Betrag() const { return m_betrag; }
    qint32 Count() const { return m_count; }

    // Library-internal: fills the record from one 7-byte card block of BMP 60 (the count,
    // then the turnover as a BCD amount).
    void TransferData(const QByteArray &block);

private:
    qint32 m_count = 0;
    Currency m_betrag;
};

} // namespace VyxZVTBase
