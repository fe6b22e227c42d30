#pragma once

#include "Items.h"
#include "vyxmdedaten_export.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace VyxUtils {
class CColor;
class CSystem;
} // namespace VyxUtils

namespace VyxMDEDaten {

// The scanner of a capture: the company's device settings (COM port and model, section
// MDEKonfig of its Config.ini) and the records read. Every task object owns one.
class VYXMDEDATEN_EXPORT CMDE
{
public:
    CMDE();
    ~CMDE();

    QString ConfigFileName() const { return m_configFileName; }
    void setConfigFileName(const QString &fileName) { m_configFileName = fileName; }
    // COM port 1 to 12; 0 while none has been chosen.
    qint32 Port() const { return m_port; }
    void setPort(qint32 port) { m_port = port; }
    // The model id of the model list; 1 when none is stored.
    qint32 DeviceType() const { return m_deviceType; }
    void setDeviceType(qint32 type) { m_deviceType = type; }

    std::shared_ptr<VyxUtils::CColor> Color() const { return m_color; }
    void setColor(const std::shared_ptr<VyxUtils::CColor> &color) { m_color = color; }
    Items &items() { return m_items; }
    const Items &items() const { return m_items; }
    // The lines of a file read that are no record (more or fewer than four fields), in reading
    // order; they stay with the records and are filed with the unknown articles at each booking.
    QStringList &unreadable() { return m_unreadable; }
    const QStringList &unreadable() const { return m_unreadable; }
    // The records read and the lines that are none.
    int readCount() const { return m_items.Count() + int(m_unreadable.size()); }
    VyxUtils::CSystem &Sys() const { return *m_sys; }

    // Port and model from the file (found in any letter case); missing, unreadable or not a
    // number: port 0 and model 1.
    void LoadConfig();
    // Writes Port, then DeviceType; failures are ignored.
    void SaveConfig();

private:
    QString m_configFileName;
    qint32 m_port = 0;
    qint32 m_deviceType = 1;
    std::shared_ptr<VyxUtils::CColor> m_color;
    std::unique_ptr<VyxUtils::CSystem> m_sys;
    Items m_items;
    QStringList m_unreadable;
};

} // namespace VyxMDEDaten
