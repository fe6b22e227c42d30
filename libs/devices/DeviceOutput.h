#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform::serial { class PortOutput; }

namespace VyxOposDllExt {

// An output of the library to a device port or a file, opened by the port's configured
// name (platform/serial's PortOutput). Every open output is entered in the library's one
// registry, so that CloseAll closes whatever the library holds open, as the devices' frames
// ask for (a direct print closes a customer display written as a file, too).
// Failures are thrown as platform::Error: 68 when the port does not open, 57 when a write
// fails or times out (also on an output that is not open).
class DeviceOutput
{
public:
    DeviceOutput();
    ~DeviceOutput();
    DeviceOutput(const DeviceOutput &) = delete;
    DeviceOutput &operator=(const DeviceOutput &) = delete;

    void Open(const QString &portName);
    void Write(const QByteArray &bytes);
    // bytes followed by CR LF.
    void WriteLine(const QByteArray &bytes);
    void Close();
    bool IsOpen() const;

    // Closes every output of the library.
    static void CloseAll();

private:
    std::unique_ptr<platform::serial::PortOutput> m_port;
};

} // namespace VyxOposDllExt
