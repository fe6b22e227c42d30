#pragma once

#include "CDruckAuftrag.h"
#include "CaptureTask.h"

namespace VyxMDEDaten {

// The object registered as "VyxMDEDaten.CDruckAuftrag": each record of a known article becomes
// one row of the label queue, a copy of the article as stored with the read quantity as the
// number of labels. Its closing message follows every booking and asks to refresh the view.
class VYXMDEDATEN_EXPORT DruckAuftragTask : public CDruckAuftrag, public CaptureTask
{
public:
    DruckAuftragTask();
    ~DruckAuftragTask() override;

    std::shared_ptr<VyxUtils::CColor> Color() const override { return CaptureTask::Color(); }
    void setColor(const std::shared_ptr<VyxUtils::CColor> &color) override { CaptureTask::setColor(color); }
    std::shared_ptr<ado::Connection> ADOConnection() const override { return CaptureTask::ADOConnection(); }
    void setADOConnection(const std::shared_ptr<ado::Connection> &connection) override
    {
        CaptureTask::setADOConnection(connection);
    }
    std::shared_ptr<ado::Connection> ADOConnectionSettings() const override { return m_settings; }
    void setADOConnectionSettings(const std::shared_ptr<ado::Connection> &connection) override { m_settings = connection; }
    QString ConfigFileName() const override { return CaptureTask::ConfigFileName(); }
    void setConfigFileName(const QString &fileName) override { CaptureTask::setConfigFileName(fileName); }
    void ShowDialog() override { CaptureTask::ShowDialog(); }

    QString TaskName() const override;
    QString StatusDescription() const override;
    bool SaveItem(const Item &item) override;
    void Report() override;

    // The closing message after a booking: its title and text.
    std::pair<QString, QString> ClosingMessageBox() const;

private:
    std::shared_ptr<ado::Connection> m_settings;
};

} // namespace VyxMDEDaten
