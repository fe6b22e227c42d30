/*
 * Opens a raw pseudo-terminal pair and plays the device on the master side, while the program
 * opens the slave side by its path. A test enters that path in the port table with registerAs,
 * then exchanges bytes through write, read and readAvailable. The object owns both descriptors
 * until destruction, except that closeFarEnd can give up the master early.
 */
#include "PseudoTerminal.h"

#include <KernelTermios.h>
#include <PortTable.h>
#include <ProfileString.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vyxtest {

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    termios raw {};
    // Raw mode passes bytes through unchanged: no echo, no line buffering and no newline
    // translation.
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal pair");
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_devicePath = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

int PseudoTerminal::fillUntilBlocked() const
{
    const int flags = ::fcntl(m_slave, F_GETFL);
    ::fcntl(m_slave, F_SETFL, flags | O_NONBLOCK);
    // The slave is non-blocking only during this loop, so a full line ends it instead of hanging
    // the test; the old flags are put back afterwards.
    const QByteArray chunk(1024, 'x');
    int total = 0;
    for (;;) {
        const ssize_t n = ::write(m_slave, chunk.constData(), size_t(chunk.size()));
        if (n <= 0)
            break;
        total += int(n);
    }
    ::fcntl(m_slave, F_SETFL, flags);
    return total;
}

void PseudoTerminal::closeFarEnd()
{
    if (m_master >= 0)
        ::close(m_master);
    // The -1 keeps the destructor from closing the same descriptor twice and makes line() answer
    // with zeros.
    m_master = -1;
}

void PseudoTerminal::registerAs(int portNumber) const
{
    registerAs(QStringLiteral("COM%1").arg(portNumber));
}

void PseudoTerminal::registerAs(const QString &key) const
{
    namespace PortTable = platform::serial::PortTable;
    QDir().mkpath(QFileInfo(PortTable::FilePath()).absolutePath());
    if (!platform::ini::WriteProfileString(QString::fromLatin1(PortTable::Constants::Section), key, m_devicePath,
                                           PortTable::FilePath()))
        throw std::runtime_error("cannot write the port table");
}

PseudoTerminal::Line PseudoTerminal::line() const
{
    termios2 tio {};
    if (m_master < 0 || ::ioctl(m_master, TCGETS2, &tio) != 0)
        return {};
    return {unsigned(tio.c_ospeed), unsigned(tio.c_cflag)};
}

void PseudoTerminal::write(const QByteArray &bytes) const
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error("cannot write to the pseudo-terminal");
        // The master is non-blocking, so a full line gives EAGAIN; wait up to a second for room,
        // then try the rest from done.
        pollfd far {m_master, POLLOUT, 0};
        ::poll(&far, 1, 1000);
    }
}

int PseudoTerminal::pendingForProgram() const
{
    int pending = 0;
    if (::ioctl(m_slave, FIONREAD, &pending) != 0)
        return 0;
    return pending;
}

QByteArray PseudoTerminal::readAvailable() const
{
    QByteArray result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, n);
    }
    return result;
}

QByteArray PseudoTerminal::read(int count, int timeoutMs) const
{
    QByteArray result = readAvailable();
    QElapsedTimer elapsed;
    elapsed.start();
    // Each pass drains all that is there, so the result can exceed count; on timeout it is
    // shorter.
    while (result.size() < count) {
        const qint64 left = timeoutMs - elapsed.elapsed();
        pollfd far {m_master, POLLIN, 0};
        if (left <= 0 || ::poll(&far, 1, int(left)) <= 0)
            break;
        result += readAvailable();
    }
    return result;
}

} // namespace vyxtest
