#pragma once

#include "vyxzvtbase_export.h"

#include <Currency.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace VyxZVTBase {

class cUmsatzCardData;

// The end-of-day totals the terminal reported: the total (BMP 04), the currency (BMP 49) and
// the totals of seven card kinds with the receipt numbers of the period (BMP 60). Callers
// hold it by shared_ptr; it holds one cUmsatzCardData per card kind.
class VYXZVTBASE_EXPORT cUmsatzData
{
public:
    cUmsatzData();
    ~cUmsatzData();
    cUmsatzData(const cUmsatzData &) = delete;
    cUmsatzData &operator=(const cUmsatzData &) = delete;

    qint32 BelegBis() const;
    qint32 BelegVon() const;
    QString WKZ() const;
    Currency Gesamt() const;
    std::shared_ptr<cUmsatzCardData> Others() const;
    void setOthers(std::shared_ptr<cUmsatzCardData> data);
    std::shared_ptr<cUmsatzCardData> Diners() const;
    void setDiners(std::shared_ptr<cUmsatzCardData> data);
    std::shared_ptr<cUmsatzCardData> Visa() const;
    void setVisa(std::shared_ptr<cUmsatzCardData> data);
    std::shared_ptr<cUmsatzCardData> Amexco() const;
    void setAmexco(std::shared_ptr<cUmsatzCardData> data);
    std::shared_ptr<cUmsatzCardData> MasterCard() const;
    void setMasterCard(std::shared_ptr<cUmsatzCardData> data);
    std::shared_ptr<cUmsatzCardData> JCB() const;
    void setJCB(std::shared_ptr<cUmsatzCardData> data);
    std::shared_ptr<cUmsatzCardData> ECCard() const;
    void setECCard(std::shared_ptr<cUmsatzCardData> data);

    // Library-internal: walks the fields of message from its first data byte. No message at
    // all, a field that reaches past the end and a BMP 60 shorter than its two receipt
    // numbers throw platform::Error; what was filled before stays. A tag other than 04, 49
    // and 60 ends the walk.
    void TransferData(const std::optional<QByteArray> &message);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxZVTBase
