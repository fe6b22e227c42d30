#include "Folders.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform::file {

namespace {

bool isFolder(const QByteArray &path)
{
    struct stat status{};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool MakeFolder(const QString &folder, QString *reason, unsigned mode)
{
    const auto fail = [reason](int number) {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(number));
        return false;
    };
    if (folder.trimmed().isEmpty())
        return fail(ENOENT);
    const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
    if (isFolder(QFile::encodeName(absolute)))
        return true;
    // From the top down: each missing level made, each existing one required to be a folder.
    qsizetype at = 0;
    while (at >= 0) {
        at = absolute.indexOf(QLatin1Char('/'), at + 1);
        const QByteArray level = QFile::encodeName(at < 0 ? absolute : absolute.left(at));
        if (::mkdir(level.constData(), mode_t(mode)) == 0)
            continue;
        const int number = errno;
        if (number == EEXIST) {
            if (!isFolder(level))
                return fail(ENOTDIR);
            continue;
        }
        // A level above that exists but may not be listed or written still counts when the
        // folder below it is already there.
        if ((number == EACCES || number == EPERM || number == EROFS) && isFolder(level))
            continue;
        return fail(number);
    }
    return isFolder(QFile::encodeName(absolute)) || fail(ENOTDIR);
}

} // namespace platform::file
