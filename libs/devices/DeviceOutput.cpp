/*
 * Wraps a serial library port so that failures become exceptions and open outputs can be closed
 * together. Opening enters the object in a shared set, closing takes it out.
 */
#include "DeviceOutput.h"

#include <Error.h>
#include <PortOutput.h>

#include <QSet>

namespace VyxOposDllExt {

namespace {

// The library's open outputs. Devices are driven from the user-interface thread only.
QSet<DeviceOutput *> &registry()
{
    static QSet<DeviceOutput *> outputs;
    return outputs;
}

[[noreturn]] void raise(const platform::serial::PortOutput &port)
{
    throw platform::Error(port.ErrorNumber(), QStringLiteral("VyxOposDllExt"), port.ErrorText());
}

} // namespace

DeviceOutput::DeviceOutput()
    : m_port(std::make_unique<platform::serial::PortOutput>())
{
}

DeviceOutput::~DeviceOutput()
{
    // Leaves the registry before the object dies; otherwise CloseAll would call through a dangling
    // pointer.
    Close();
}

void DeviceOutput::Open(const QString &portName)
{
    // Closing first also unregisters the output, so a failed reopening leaves it out of the
    // registry.
    Close();
    if (!m_port->Open(portName))
        raise(*m_port);
    registry().insert(this);
}

void DeviceOutput::Write(const QByteArray &bytes)
{
    if (!m_port->Write(bytes))
        raise(*m_port);
}

void DeviceOutput::WriteLine(const QByteArray &bytes)
{
    Write(bytes + QByteArrayLiteral("\r\n"));
}

void DeviceOutput::Close()
{
    registry().remove(this);
    m_port->Close();
}

bool DeviceOutput::IsOpen() const
{
    return m_port->IsOpen();
}

void DeviceOutput::CloseAll()
{
    // Close removes entries from the registry, so the loop runs over a copy.
    const QSet<DeviceOutput *> open = registry();
    for (DeviceOutput *output : open)
        output->Close();
}

} // namespace VyxOposDllExt
