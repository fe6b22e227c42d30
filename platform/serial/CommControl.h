#pragma once

#include "LineSettings.h"
#include "platform_serial_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace platform::serial {

// A serial-port control in the manner of the communications control the device
// configurations were written for: CommPort (port COMn of the port table), Settings
// ("9600,n,8,0": baud rate, parity letter n, o, e, m or s, data bits, and a stop-bit field
// read as the stop-bit code of LineSettings.h), PortOpen and Output (bytes as they are).
// Errors are thrown as platform::Error with the control's numbers: 8002 no such port number,
// 8005 the port is already open, 380 a Settings text that cannot be read, 8012 the port is
// not open, 68 the port does not open (also for settings the line refuses), 57 a write that
// failed or timed out.
class PLATFORM_SERIAL_EXPORT CommControl : public QObject
{
public:
    explicit CommControl(QObject *parent = nullptr);
    ~CommControl() override;

    int CommPort() const;
    void setCommPort(int port);
    QString Settings() const;
    void setSettings(const QString &settings);
    bool PortOpen() const;
    void setPortOpen(bool open);
    void Output(const QByteArray &bytes);

    // The line that Settings stands for.
    LineSettings Line() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::serial
