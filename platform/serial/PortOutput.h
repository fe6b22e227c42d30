#pragma once

#include "platform_serial_export.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform::serial {

// Output to a port by its name (PortName.h): a COM or LPT port of the port table, or a file.
// A terminal device is opened through SerialPort (exclusive, raw, without waiting for modem
// lines) with the line settings this process last applied to it; a printer device takes
// plain writes (reached through a link too, and opened only as the device it is); a file is
// created, or overwritten when it exists as a plain file of one name, never through a link in a
// folder others may write too (AtomicFile's rule), which is refused and named. Every write waits at most
// the port table's write limit (PortTable::WriteTimeoutMs) for the device to take the data.
//
// Failures are results (false) and leave an error number of the old runtime with a German
// text of ours: 68 when the port does not open, 57 when a write fails or times out.
class PLATFORM_SERIAL_EXPORT PortOutput
{
public:
    static constexpr int ErrorUnavailable = 68;
    static constexpr int ErrorWrite = 57;

    PortOutput();
    ~PortOutput();
    PortOutput(const PortOutput &) = delete;
    PortOutput &operator=(const PortOutput &) = delete;

    // Opens portName for output; an open output is closed first.
    bool Open(const QString &portName);
    // Writes all of bytes; false when not open or the device did not take them in time.
    bool Write(const QByteArray &bytes);
    void Close();
    bool IsOpen() const;
    // The port name of the last Open.
    QString PortText() const;

    int ErrorNumber() const;
    QString ErrorText() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::serial
