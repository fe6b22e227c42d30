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

// The register-order object of the mobile data capture add-in ("VyxMDEDaten.CKasseBestellung"),
// created by ProgID for one use. The register sets its colours, the main database, the open
// sale, the company's Config.ini and the customer's price terms, then ShowDialog reads the
// device and adds one sale line per captured item to the sale's recordset.
class VYXMDEDATEN_EXPORT CKasseBestellung : public platform::com::ComObject
{
public:
    ~CKasseBestellung() override = default;

    // The object's own colour object, whose properties the register sets.
    virtual std::shared_ptr<VyxUtils::CColor> Color() const = 0;
    // The main database, where articles are looked up.
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    // The register's open recordset of the current sale (tbBestellung, Order.mdb).
    virtual void setRS_KasseBestellung(const std::shared_ptr<ado::Recordset> &recordset) = 0;
    // The company's Config.ini; reading it loads the device settings of section MDEKonfig.
    virtual void setConfigFileName(const QString &fileName) = 0;
    virtual void setKundenNr(qint32 kundenNr) = 0;
    virtual void setRabatt(double rabatt) = 0;
    virtual void setPreisGruppe(qint16 preisGruppe) = 0;
    // Reads the device and adds the captured items; returns when done.
    virtual void ShowDialog() = 0;
};

} // namespace VyxMDEDaten
