#pragma once

#include "CWarenEingang.h"
#include "CaptureTask.h"

#include <functional>

namespace VyxMDEDaten {

// The object registered as "VyxMDEDaten.CWarenEingang": each record of a known article becomes
// one new, unbooked line of the caller's working list (RS_WE), saved at once; the caller's
// recordset is never moved, requeried or closed. Branch-manager lines and the branch road book
// every record, found or not.
class VYXMDEDATEN_EXPORT WarenEingangTask : public CWarenEingang, public CaptureTask
{
public:
    WarenEingangTask();
    ~WarenEingangTask() override;

    std::shared_ptr<VyxUtils::CColor> Color() const override { return CaptureTask::Color(); }
    QString ConfigFileName() const override { return CaptureTask::ConfigFileName(); }
    void setConfigFileName(const QString &fileName) override { CaptureTask::setConfigFileName(fileName); }
    std::shared_ptr<ado::Connection> ADOConnection() const override { return CaptureTask::ADOConnection(); }
    void setADOConnection(const std::shared_ptr<ado::Connection> &connection) override
    {
        CaptureTask::setADOConnection(connection);
    }
    std::shared_ptr<ado::Connection> ADOConnectionTemp() const override { return m_temp; }
    void setADOConnectionTemp(const std::shared_ptr<ado::Connection> &connection) override { m_temp = connection; }
    std::shared_ptr<ado::Recordset> RS_WE() const override { return m_rsWE; }
    void setRS_WE(const std::shared_ptr<ado::Recordset> &recordset) override { m_rsWE = recordset; }
    qint32 FilialID() const override { return m_filialID; }
    void setFilialID(qint32 filialID) override { m_filialID = filialID; }
    bool IsFilialManager() const override { return m_isFilialManager; }
    void setIsFilialManager(bool isFilialManager) override { m_isFilialManager = isFilialManager; }
    void ShowDialog() override;
    void ShowFilialDialog() override;

    QString TaskName() const override;
    QString StatusDescription() const override;
    // The booking of the road taken: the store or branch-manager line, or the branch road's.
    bool SaveItem(const Item &item) override;
    // Books records on the branch road from now on (ShowFilialDialog does so for its capture).
    void setFilialRoad(bool filialRoad) { m_filialRoad = filialRoad; }

    // The branch road's code for a read one: its partner in tbTranslate, else itself.
    QString TranslateEAN(const QString &code) const;
    // The branch road's size text of an EAN: tbSizes' Size of its characters 10 to 12, else
    // those characters as a whole number.
    QString GetSize(const QString &ean) const;

private:
    bool saveStoreItem(const Item &item);
    bool saveManagerItem(const Item &item);
    bool saveFilialItem(const Item &item);
    // Adds and saves one row of RS_WE filled by fill; an unsaved row is cancelled on failure.
    void addRow(const std::function<void(ado::Recordset &)> &fill);

    std::shared_ptr<ado::Connection> m_temp;
    std::shared_ptr<ado::Recordset> m_rsWE;
    qint32 m_filialID = 0;
    bool m_isFilialManager = false;
    bool m_filialRoad = false;
};

} // namespace VyxMDEDaten
