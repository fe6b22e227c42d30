#pragma once

#include "vyxmdedaten_export.h"

#include <ComObject.h>

#include <QString>

#include <memory>

namespace ado { class Connection; }
namespace VyxUtils { class CColor; }

namespace VyxMDEDaten {

// The stock-taking object of the mobile data capture add-in ("VyxMDEDaten.CInventur"), created
// by ProgID for one reading. The stock-taking window sets its colours, the stock-taking
// database, the company's Config.ini and the stock-taking's number; ShowDialog reads the
// device and books each item: onto the stock-taking's row of its code (count raised, date and
// time of the reading, counted), or into tbReadData when the stock-taking has no such row.
// A record whose booking fails is counted, filed in "Error_Inventur.csv" and reported.
class VYXMDEDATEN_EXPORT CInventur : public platform::com::ComObject
{
public:
    ~CInventur() override = default;

    virtual std::shared_ptr<VyxUtils::CColor> Color() const = 0;
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    // The company's Config.ini; its section MDEKonfig chooses the device.
    virtual void setConfigFileName(const QString &fileName) = 0;
    virtual void setInventurID(qint32 inventurID) = 0;
    // Reads the device and books the items; returns when done.
    virtual void ShowDialog() = 0;
};

} // namespace VyxMDEDaten
