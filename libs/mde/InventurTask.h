#pragma once

#include "CInventur.h"
#include "CaptureTask.h"

namespace VyxMDEDaten {

// The object registered as "VyxMDEDaten.CInventur": each record adds its quantity to the
// counted stock of its article in the stock-taking (a stored Null counting as 0), or, for a
// code the stock-taking has no article for, to that code's row of tbReadData. Only a failed
// booking goes to the unknown-article file.
class VYXMDEDATEN_EXPORT InventurTask : public CInventur, public CaptureTask
{
public:
    InventurTask();
    ~InventurTask() override;

    std::shared_ptr<VyxUtils::CColor> Color() const override { return CaptureTask::Color(); }
    void setADOConnection(const std::shared_ptr<ado::Connection> &connection) override
    {
        CaptureTask::setADOConnection(connection);
    }
    void setConfigFileName(const QString &fileName) override { CaptureTask::setConfigFileName(fileName); }
    qint32 InventurID() const { return m_inventurID; }
    void setInventurID(qint32 inventurID) override { m_inventurID = inventurID; }
    // The capture; the mouse pointer is the default one afterwards, whatever happened.
    void ShowDialog() override;

    QString TaskName() const override;
    QString StatusDescription() const override;
    bool SaveItem(const Item &item) override;
    // The count of a code without an article in this stock-taking.
    void SaveReadData(const Item &item);

private:
    qint32 m_inventurID = 0;
};

} // namespace VyxMDEDaten
