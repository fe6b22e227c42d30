#pragma once

#include "vyxmdedaten_export.h"

#include <ComObject.h>

#include <QString>

#include <memory>

namespace ado { class Connection; }
namespace VyxUtils { class CColor; }

namespace VyxMDEDaten {

// "VyxMDEDaten.CDruckAuftrag": fills this station's label queue (tbArtikelPrintContainer) from
// the scanner, created by ProgID for one job. The article window sets the colours, the main
// database and the company's Config.ini; ShowDialog reads the device, adds one queue row per
// record of a known article and reports the others.
class VYXMDEDATEN_EXPORT CDruckAuftrag : public platform::com::ComObject
{
public:
    ~CDruckAuftrag() override = default;

    // The object's own colour object, whose properties the host sets.
    virtual std::shared_ptr<VyxUtils::CColor> Color() const = 0;
    virtual void setColor(const std::shared_ptr<VyxUtils::CColor> &color) = 0;
    virtual std::shared_ptr<ado::Connection> ADOConnection() const = 0;
    // The main database: articles are read and the queue written through it.
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    // A second connection, only kept.
    virtual std::shared_ptr<ado::Connection> ADOConnectionSettings() const = 0;
    virtual void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual QString ConfigFileName() const = 0;
    // The company's Config.ini; its section MDEKonfig chooses the device.
    virtual void setConfigFileName(const QString &fileName) = 0;
    // Reads the device, queues the records and shows the closing message; returns when done.
    virtual void ShowDialog() = 0;
};

} // namespace VyxMDEDaten
