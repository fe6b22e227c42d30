#include "SystemInfo.h"

#include "SpecialFolders.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <netdb.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace platform::win {

QString ComputerName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QString(QLatin1String(""));
    return QString::fromLocal8Bit(name);
}

QString UserName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    const QString fromEnv = qEnvironmentVariable("USER");
    return fromEnv.isNull() ? QString(QLatin1String("")) : fromEnv;
}

QString TempPath()
{
    QString path = TempFolder();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString CreateTempFile(const QString &prefix)
{
    QString stem;
    for (const QChar c : prefix) {
        if (stem.size() == 3)
            break;
        if (c != QLatin1Char('/') && c != QChar(0))
            stem += c;
    }
    QByteArray pattern = QFile::encodeName(TempPath() + stem) + "XXXXXX.tmp";
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        return QString(QLatin1String(""));
    ::close(fd);
    return QFile::decodeName(pattern);
}

bool IsDestinationReachable(const QString &host)
{
    const QByteArray name = host.trimmed().toUtf8();
    if (name.isEmpty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *addresses = nullptr;
    if (::getaddrinfo(name.constData(), "9", &hints, &addresses) != 0)
        return false;
    bool reachable = false;
    for (addrinfo *a = addresses; a && !reachable; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // Connecting a datagram socket only picks a route; no packet leaves the machine.
        reachable = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(addresses);
    return reachable;
}

} // namespace platform::win
