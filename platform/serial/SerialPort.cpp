#include "SerialPort.h"

#include "KernelTermios.h"
#include "PortTable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSerialPort>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform::serial {

namespace {

QSerialPort::Parity qtParity(int code)
{
    switch (code) {
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

// One and a half stop bits exist only with 5 data bits, where a UART gives them for the
// same line flag that means two stop bits with 6 to 8 data bits (CSTOPB). Qt's own value for
// one and a half stop bits sets nothing on Linux, so that case goes through its value for
// two stop bits, which sets the flag.
QSerialPort::StopBits qtStopBits(const LineSettings &settings)
{
    if (settings.stopBits == StopBits::Two)
        return QSerialPort::TwoStop;
    if (settings.stopBits == StopBits::OneAndHalf && settings.dataBits == 5)
        return QSerialPort::TwoStop;
    return QSerialPort::OneStop;
}

// The line settings applied last to each device by this process.
class LineMemory
{
public:
    void store(const QString &device, const LineSettings &settings)
    {
        const QMutexLocker lock(&m_mutex);
        m_lines.insert(key(device), settings);
    }
    std::optional<LineSettings> find(const QString &device)
    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_lines.constFind(key(device));
        if (it == m_lines.constEnd())
            return std::nullopt;
        return *it;
    }

private:
    static QString key(const QString &device)
    {
        const QString canonical = QFileInfo(device).canonicalFilePath();
        return canonical.isEmpty() ? device : canonical;
    }
    QMutex m_mutex;
    QHash<QString, LineSettings> m_lines;
};

LineMemory &lineMemory()
{
    static LineMemory memory;
    return memory;
}

} // namespace

class SerialPort::Private
{
public:
    // Applies settings; with current (what the open port holds) the parity only when it
    // differs, since a device may refuse it given again (a pseudo-terminal, which keeps no
    // parity, refuses odd parity asked for a second time).
    bool apply(const LineSettings &settings, const LineSettings *current = nullptr);
    bool fail(const QString &reason)
    {
        errorText = reason;
        return false;
    }

    QSerialPort port;
    LineSettings line;
    QString devicePath;
    QString errorText;
};

bool SerialPort::Private::apply(const LineSettings &settings, const LineSettings *current)
{
    const bool sameParity = current && qtParity(current->parity) == qtParity(settings.parity);
    const bool ok = port.setBaudRate(settings.baudRate)
                    && port.setDataBits(QSerialPort::DataBits(settings.dataBits))
                    && (sameParity || port.setParity(qtParity(settings.parity)))
                    && port.setStopBits(qtStopBits(settings));
    if (!ok)
        return fail(port.errorString());
    // Qt sets the flag of mark and space parity (CMSPAR) but does not clear it again for
    // none, even or odd parity, so after mark or space the line would keep sending mark or
    // space. That one flag is cleared here on the port's own handle.
    if (settings.parity != Parity::Mark && settings.parity != Parity::Space) {
        termios tio {};
        if (::tcgetattr(int(port.handle()), &tio) != 0)
            return fail(QStringLiteral("Die Leitungseinstellungen können nicht gelesen werden."));
        if (tio.c_cflag & CMSPAR) {
            tio.c_cflag &= ~tcflag_t(CMSPAR);
            if (::tcsetattr(int(port.handle()), TCSANOW, &tio) != 0)
                return fail(QStringLiteral("Die Parität kann nicht eingestellt werden."));
        }
    }
    return true;
}

SerialPort::SerialPort(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    connect(&d->port, &QSerialPort::readyRead, this, &SerialPort::DataReceived);
}

SerialPort::~SerialPort() = default;

bool SerialPort::Open(int portNumber)
{
    Close();
    const QString devicePath = PortTable::DevicePath(portNumber);
    if (devicePath.isEmpty()) {
        d->devicePath.clear();
        return d->fail(QStringLiteral("Die Schnittstellennummer %1 gibt es nicht.").arg(portNumber));
    }
    if (!OpenDevice(devicePath))
        return d->fail(QStringLiteral("Die Schnittstelle COM%1: %2").arg(portNumber).arg(d->errorText));
    return true;
}

bool SerialPort::OpenDevice(const QString &devicePath)
{
    Close();
    d->devicePath = devicePath;
    if (!QFileInfo::exists(d->devicePath))
        return d->fail(QStringLiteral("Das Gerät %1 ist nicht vorhanden.").arg(d->devicePath));
    d->port.setPortName(d->devicePath);
    d->port.setFlowControl(QSerialPort::NoFlowControl);
    if (!d->port.open(QIODevice::ReadWrite))
        return d->fail(QStringLiteral("Das Gerät %1 kann nicht geöffnet werden: %2")
                           .arg(d->devicePath, d->port.errorString()));
    if (!d->apply(d->line)) {
        const QString reason = d->errorText;
        d->port.close();
        return d->fail(reason);
    }
    lineMemory().store(d->devicePath, d->line);
    return true;
}

void SerialPort::Close()
{
    if (d->port.isOpen())
        d->port.close();
}

void SerialPort::CloseKeepingLine()
{
    if (!d->port.isOpen())
        return;
    termios2 line {};
    const bool read = ::ioctl(int(d->port.handle()), TCGETS2, &line) == 0;
    d->port.close();
    if (!read)
        return;
    // Qt has put the old settings back; the device takes the new ones again from a plain
    // descriptor, which leaves them when it closes.
    const int fd = ::open(QFile::encodeName(d->devicePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    ::ioctl(fd, TCSETS2, &line);
    ::close(fd);
}

bool SerialPort::IsOpen() const
{
    return d->port.isOpen();
}

QString SerialPort::DevicePath() const
{
    return d->devicePath;
}

bool SerialPort::SetLine(const LineSettings &settings)
{
    if (!IsValidLine(settings))
        return d->fail(QStringLiteral("Die Leitungseinstellungen %1,%2,%3,%4 sind nicht möglich.")
                           .arg(settings.baudRate)
                           .arg(settings.dataBits)
                           .arg(settings.parity)
                           .arg(settings.stopBits));
    if (d->port.isOpen() && !d->apply(settings, &d->line)) {
        const QString reason = d->errorText;
        d->apply(d->line);
        return d->fail(reason);
    }
    d->line = settings;
    if (d->port.isOpen())
        lineMemory().store(d->devicePath, settings);
    return true;
}

std::optional<LineSettings> SerialPort::LastLineOf(const QString &devicePath)
{
    return lineMemory().find(devicePath);
}

LineSettings SerialPort::Line() const
{
    return d->line;
}

bool SerialPort::SetRts(bool on)
{
    if (!d->port.isOpen())
        return d->fail(QStringLiteral("Die Schnittstelle ist nicht geöffnet."));
    if (!d->port.setRequestToSend(on))
        return d->fail(d->port.errorString());
    return true;
}

bool SerialPort::Write(const QByteArray &data)
{
    if (!d->port.isOpen())
        return d->fail(QStringLiteral("Die Schnittstelle ist nicht geöffnet."));
    if (d->port.write(data) != data.size())
        return d->fail(d->port.errorString());
    // Hand everything to the device now instead of from the event loop, waiting for room on
    // the device itself, so that no received data are handled inside a write.
    const int limit = PortTable::WriteTimeoutMs();
    QElapsedTimer elapsed;
    elapsed.start();
    while (d->port.bytesToWrite() > 0) {
        errno = 0;
        if (!d->port.flush() && d->port.bytesToWrite() > 0) {
            // A device that has no room now is waited for below; any other failure ends.
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return d->fail(d->port.errorString());
            d->port.clearError();
        }
        if (d->port.bytesToWrite() == 0)
            break;
        const qint64 left = limit - elapsed.elapsed();
        pollfd device {int(d->port.handle()), POLLOUT, 0};
        if (left <= 0 || ::poll(&device, 1, int(left)) <= 0)
            return d->fail(QStringLiteral("Die Schnittstelle nimmt keine Daten an."));
    }
    return true;
}

QByteArray SerialPort::ReadAll()
{
    if (!d->port.isOpen())
        return QByteArray();
    return d->port.readAll();
}

QByteArray SerialPort::Read(int timeoutMs)
{
    if (!d->port.isOpen())
        return QByteArray();
    if (d->port.bytesAvailable() == 0)
        d->port.waitForReadyRead(timeoutMs);
    return d->port.readAll();
}

QString SerialPort::ErrorText() const
{
    return d->errorText;
}

} // namespace platform::serial
