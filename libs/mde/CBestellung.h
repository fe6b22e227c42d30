#pragma once

#include "vyxmdedaten_export.h"

#include <ComObject.h>

#include <QString>

#include <memory>

namespace ado {
class Connection;
class Recordset;
} // namespace ado
namespace VyxUtils { class CColor; }

namespace VyxMDEDaten {

// The purchase-order object of the mobile data capture add-in ("VyxMDEDaten.CBestellung"),
// created by ProgID for one reading. The purchase-order window sets its colours, the company's
// Config.ini, the main database, the supplier's row and the open order's head row; ShowDialog
// reads the device and books each item into that order (the quantity added to the line of the
// supplier, EAN and BestellID, or a new line), so the lines are stored when it returns.
class VYXMDEDATEN_EXPORT CBestellung : public platform::com::ComObject
{
public:
    ~CBestellung() override = default;

    // The object's own colour object, whose properties the host sets.
    virtual std::shared_ptr<VyxUtils::CColor> Color() const = 0;
    // The company's Config.ini; the device settings are read from its section MDEKonfig.
    virtual void setConfigFileName(const QString &fileName) = 0;
    // The main database, where articles, supplier data and the order lines are.
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    // The supplier's row of tbLieferanten.
    virtual void setRS_Lieferant(const std::shared_ptr<ado::Recordset> &recordset) = 0;
    // The open order's head row of tbArtikelBestellung.
    virtual void setRS_Bestellung(const std::shared_ptr<ado::Recordset> &recordset) = 0;
    // Reads the device and books the items; returns when the add-in's dialogs close.
    virtual void ShowDialog() = 0;
};

} // namespace VyxMDEDaten
