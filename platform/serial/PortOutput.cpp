#include "PortOutput.h"

#include "PortName.h"
#include "PortTable.h"
#include "SerialPort.h"

#include <AtomicFile.h>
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
    QByteArray native = QFile::encodeName(path);
    struct stat st {};
    const bool exists = ::stat(native.constData(), &st) == 0;
    // A port of the table must be there; only a file name may create its file.
    if (!exists && name.kind() != PortName::Kind::File)
        return d->unavailable(QStringLiteral("%1 ist nicht vorhanden").arg(path));
    if (exists && S_ISDIR(st.st_mode))
        return d->unavailable(QStringLiteral("%1 ist ein Ordner").arg(path));

    const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (exists && S_ISCHR(st.st_mode)) {
        // A device is reached through its links (/dev/serial/by-id/...), and is opened as one:
        // what the name stands for by the time it opens is asked again.
        const int probe = ::open(native.constData(), flags);
        if (probe < 0)
            return d->unavailable(platform::file::SystemReason(errno));
        struct stat opened {};
        if (::fstat(probe, &opened) != 0 || !S_ISCHR(opened.st_mode)) {
            ::close(probe);
            return d->unavailable(QStringLiteral("%1 ist kein Gerät mehr").arg(path));
        }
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
    // A port file is written only as a plain file of one name, never through a link that a
    // member of the group may have planted (AtomicFile's rule: one in a folder only its owner
    // may write is followed), and emptied only once it is open as that.
    QString refused;
    const QString file = platform::file::WriteTargetOf(path, &refused);
    if (file.isEmpty())
        return d->unavailable(refused);
    native = QFile::encodeName(file);
    const QString folder = QFileInfo(file).absolutePath();
    // A new port file has its final permissions from its first byte.
    bool made = true;
    d->fd = ::open(native.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW,
                   mode_t(platform::file::NewFileMode(folder)));
    if (d->fd < 0 && errno == EEXIST) {
        made = false;
        d->fd = ::open(native.constData(), flags | O_NOFOLLOW);
    }
    if (d->fd < 0)
        return d->unavailable(errno == ELOOP ? QStringLiteral("%1 ist eine Verknüpfung").arg(path)
                                             : platform::file::SystemReason(errno));
    struct stat opened {};
    QString fault;
    if (::fstat(d->fd, &opened) != 0)
        fault = platform::file::SystemReason(errno);
    else if (!S_ISREG(opened.st_mode))
        fault = QStringLiteral("%1 ist keine gewöhnliche Datei").arg(path);
    else if (opened.st_nlink != 1)
        fault = QStringLiteral("%1 hat einen weiteren Namen").arg(path);
    else if (!made && ::ftruncate(d->fd, 0) != 0)
        fault = platform::file::SystemReason(errno);
    if (!fault.isEmpty()) {
        ::close(d->fd);
        d->fd = -1;
        return d->unavailable(fault);
    }
    // A port file new in a folder that its group shares is the group's too.
    if (made)
        platform::file::ShareAsFolder(d->fd, folder);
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
