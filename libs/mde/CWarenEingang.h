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

// The goods-receipt object of the mobile data capture add-in ("VyxMDEDaten.CWarenEingang"),
// created by ProgID for one import. The goods receipt sets its colours, the company's
// Config.ini, the main database and the working list's recordset; ShowDialog reads the device
// and appends one saved row of tbArtikelWarenEingang per captured item whose EAN is an article.
// A branch caller may ask for its own line layout (IsFilialManager, FilialID) or take the
// branch road (ShowFilialDialog), which translates codes through the tables of
// ADOConnectionTemp and books every item, found or not.
class VYXMDEDATEN_EXPORT CWarenEingang : public platform::com::ComObject
{
public:
    ~CWarenEingang() override = default;

    // The object's own colour object, whose properties the host sets.
    virtual std::shared_ptr<VyxUtils::CColor> Color() const = 0;
    virtual QString ConfigFileName() const = 0;
    // The company's Config.ini; the device settings are read from its section MDEKonfig.
    virtual void setConfigFileName(const QString &fileName) = 0;
    virtual std::shared_ptr<ado::Connection> ADOConnection() const = 0;
    // The main database, where articles are looked up.
    virtual void setADOConnection(const std::shared_ptr<ado::Connection> &connection) = 0;
    // The database of the code and size tables of the branch road.
    virtual std::shared_ptr<ado::Connection> ADOConnectionTemp() const = 0;
    virtual void setADOConnectionTemp(const std::shared_ptr<ado::Connection> &connection) = 0;
    virtual std::shared_ptr<ado::Recordset> RS_WE() const = 0;
    // The open recordset of the working list, through which lines are appended.
    virtual void setRS_WE(const std::shared_ptr<ado::Recordset> &recordset) = 0;
    // The branch number of branch-manager lines.
    virtual qint32 FilialID() const = 0;
    virtual void setFilialID(qint32 filialID) = 0;
    // True: ShowDialog writes branch-manager lines (with branch, prices and a found flag).
    virtual bool IsFilialManager() const = 0;
    virtual void setIsFilialManager(bool isFilialManager) = 0;
    // Reads the device and appends the captured items; returns when the add-in's dialogs close.
    virtual void ShowDialog() = 0;
    // The branch road: codes translated, articles found by the beginning of their EAN.
    virtual void ShowFilialDialog() = 0;
};

} // namespace VyxMDEDaten
