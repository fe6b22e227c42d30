#pragma once

#include "LineSettings.h"
#include "platform_serial_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace platform::serial {

// One serial port, opened by its port number through the machine's port table (PortTable.h).
// The port is opened exclusively (a second opener fails, as on Windows), raw, without waiting
// for modem lines and without flow control. Received data arrive through the thread's event
// loop: DataReceived is raised when bytes came in; ReadAll takes what has arrived.
//
// Failures are results (false, or empty data) and leave a reason in ErrorText; nothing is
// thrown.
class PLATFORM_SERIAL_EXPORT SerialPort : public QObject
{
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // Opens port number portNumber (1 = COM1) with the line settings last given to SetLine.
    // Fails for a number below 1, a device that does not exist, a device that another opener
    // holds, and a device that cannot take the line settings. An open port is closed first.
    bool Open(int portNumber);
    // The same for a device given by its path (a terminal device).
    bool OpenDevice(const QString &devicePath);
    // Close puts back the settings the device had before Open; CloseKeepingLine leaves the
    // line as this port set it, for later openers that write to the device as to a file.
    void Close();
    void CloseKeepingLine();
    bool IsOpen() const;
    // The device path of the port opened last ("" before the first Open).
    QString DevicePath() const;

    // Sets the line settings; applied at once when the port is open, else at the next Open.
    // Settings a line cannot take (IsValidLine) or that the device refuses give false, and
    // the line keeps what it had. Settings applied to an open port are remembered for its
    // device for the rest of the run (LastLineOf).
    bool SetLine(const LineSettings &settings);
    LineSettings Line() const;

    // Raises or lowers the RTS line. False where the device has no modem lines (a
    // pseudo-terminal) or the port is not open.
    bool SetRts(bool on);

    // Writes all of data before it returns. False when the port is not open or the device
    // takes no data within the write limit of the port table (PortTable::WriteTimeoutMs).
    bool Write(const QByteArray &data);

    // Everything that has arrived and was not read yet; empty when nothing has.
    QByteArray ReadAll();
    // Waits up to timeoutMs for data when nothing has arrived yet, then gives everything
    // that has. The wait may raise DataReceived for the bytes it brings in.
    QByteArray Read(int timeoutMs);

    // The reason of the last failure.
    QString ErrorText() const;

    // The line settings this process last applied to the device, if any: a device that
    // forgets its settings (a re-plugged USB adapter) gets them again from its next opener.
    static std::optional<LineSettings> LastLineOf(const QString &devicePath);

signals:
    // Bytes have arrived. Not raised again while a receiver of this signal is still running
    // (the bytes that arrive meanwhile wait for ReadAll).
    void DataReceived();

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::serial
