#include "PortOutput.h"

#include "PortName.h"
#include "PortTable.h"
#include "SerialPort.h"

#include <FileFailure.h>
#include <Folders.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::serial {

class PortOutput::Private
{
public:
    bool fail(int number, const QString &text)
    {
        errorNumber = number;
        errorText = text;
        return false;
    }
    bool unavailable(const QString &reason)
    {
        return fail(ErrorUnavailable,
                    QStringLiteral("Der Anschluss '%1' ist nicht verfügbar (%2).").arg(portText, reason));
    }
    bool writeFailed(const QString &reason)
    {
        return fail(ErrorWrite,
                    QStringLiteral("Das Gerät am Anschluss '%1' hat die Daten nicht angenommen (%2).").arg(portText, reason));
    }
    bool writePlain(const QByteArray &bytes);

    QString portText;
    std::unique_ptr<SerialPort> tty;
    int fd = -1;
    int errorNumber = 0;
    QString errorText;
};

bool PortOutput::Private::writePlain(const QByteArray &bytes)
{
    const int limit = PortTable::WriteTimeoutMs();
    QElapsedTimer elapsed;
    elapsed.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return writeFailed(platform::file::SystemReason(errno));
        const qint64 left = limit - elapsed.elapsed();
        pollfd device {fd, POLLOUT, 0};
        if (left <= 0 || ::poll(&device, 1, int(left)) <= 0)
            return writeFailed(QStringLiteral("Zeitüberschreitung nach %1 ms").arg(limit));
    }
    return true;
}

PortOutput::PortOutput()
    : d(std::make_unique<Private>())
{
}

PortOutput::~PortOutput()
{
    Close();
}

bool PortOutput::Open(const QString &portName)
{
    Close();
    d->portText = portName;
    d->errorNumber = 0;
    d->errorText.clear();
    const PortName name(portName);
    const QString path = name.DevicePath();
    if (path.isEmpty())
        return d->unavailable(QStringLiteral("kein Gerät"));
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    const bool exists = ::stat(native.constData(), &st) == 0;
    // A port of the table must be there; only a file name may create its file.
    if (!exists && name.kind() != PortName::Kind::File)
        return d->unavailable(QStringLiteral("%1 ist nicht vorhanden").arg(path));
    if (exists && S_ISDIR(st.st_mode))
        return d->unavailable(QStringLiteral("%1 ist ein Ordner").arg(path));

    const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (exists && S_ISCHR(st.st_mode)) {
        const int probe = ::open(native.constData(), flags);
        if (probe < 0)
            return d->unavailable(platform::file::SystemReason(errno));
        if (::isatty(probe)) {
            ::close(probe);
            d->tty = std::make_unique<SerialPort>();
            if (const std::optional<LineSettings> line = SerialPort::LastLineOf(path))
                d->tty->SetLine(*line);
            if (!d->tty->OpenDevice(path)) {
                const QString reason = d->tty->ErrorText();
                d->tty.reset();
                return d->unavailable(reason);
            }
            return true;
        }
        d->fd = probe;
        return true;
    }
    // A new port file has its final permissions from its first byte.
    d->fd = ::open(native.constData(), flags | O_CREAT | O_TRUNC,
                   mode_t(platform::file::NewFileMode(QFileInfo(path).absolutePath())));
    if (d->fd < 0)
        return d->unavailable(platform::file::SystemReason(errno));
    // A port file new in a folder that its group shares is the group's too.
    if (!exists)
        platform::file::ShareAsFolder(d->fd, QFileInfo(path).absolutePath());
    return true;
}

bool PortOutput::Write(const QByteArray &bytes)
{
    if (d->tty) {
        if (!d->tty->Write(bytes))
            return d->writeFailed(d->tty->ErrorText());
        return true;
    }
    if (d->fd < 0)
        return d->writeFailed(QStringLiteral("nicht geöffnet"));
    return d->writePlain(bytes);
}

void PortOutput::Close()
{
    if (d->tty) {
        d->tty->Close();
        d->tty.reset();
    }
    if (d->fd >= 0) {
        ::close(d->fd);
        d->fd = -1;
    }
}

bool PortOutput::IsOpen() const
{
    return d->tty || d->fd >= 0;
}

QString PortOutput::PortText() const
{
    return d->portText;
}

int PortOutput::ErrorNumber() const
{
    return d->errorNumber;
}

QString PortOutput::ErrorText() const
{
    return d->errorText;
}

} // namespace platform::serial
