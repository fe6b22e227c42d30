#pragma once

#include <ComObject.h>

#include <QString>

#include <memory>

namespace ado {
class Connection;
class Recordset;
} // namespace ado
namespace VyxUtils { class CColor; }

namespace VyxMDEDaten {

// The goods-receipt object of the mobile data capture add-in ("VyxMDEDaten.CWarenEingang"),
// created by ProgID for one import. The goods receipt sets its colours, the company's
// Config.ini, the main database and the working list's recordset; ShowDialog reads the device
// and appends one saved row of tbArtikelWarenEingang per captured item whose EAN is an article.
class CWarenEingang : public platform::com::ComObject
{
public:
    ~CWarenEingang() override = default;

    // The object's own colour object, whose properties the host sets.
    virtual std::shared_ptr<VyxUtils::CColor> Color() const = 0;
    // The company's Config.ini; the device settings are read from its section MDEKonfig.
    virtual void setConfigFileName(const QString &fileName) = 0;
    // The main database, where articles are looked up.
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    // The open recordset of the working list, through which lines are appended.
    virtual void setRS_WE(const std::shared_ptr<ado::Recordset> &recordset) = 0;
    // Reads the device and appends the captured items; returns when the add-in's dialogs close.
    virtual void ShowDialog() = 0;
};

} // namespace VyxMDEDaten
