#pragma once

// Who owns a file and what it permits, and writing as another user: for the tests of the
// routines that replace files, which must leave a file as shared or as private as it was.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <ostream>
#include <utility>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyxtest {

struct FileOwnership
{
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0; // permission bits only

    friend bool operator==(const FileOwnership &, const FileOwnership &) = default;
    friend std::ostream &operator<<(std::ostream &out, const FileOwnership &o)
    {
        return out << o.uid << ':' << o.gid << " 0" << std::oct << o.mode << std::dec;
    }
};

// The owner, group and permissions of path; all 0 when it does not exist.
inline FileOwnership ownershipOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
}

// Gives path the owner, group and permissions (another owner or group needs root). False when
// the system refused.
inline bool setOwnership(const QString &path, const FileOwnership &o)
{
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), o.uid, o.gid) == 0 && ::chmod(native.constData(), o.mode) == 0;
}

// While it lives, the process acts as another user with the given groups (its effective ids);
// root only. The real and saved ids stay root's, which is how the destructor takes root's
// back. isActive() is false when the switch failed; the process is then unchanged.
class ActingAs
{
public:
    ActingAs(uid_t uid, gid_t gid, std::vector<gid_t> groups) : m_egid(::getegid())
    {
        const int count = ::getgroups(0, nullptr);
        m_groups.resize(size_t(count > 0 ? count : 0));
        if (count > 0)
            ::getgroups(count, m_groups.data());
        m_active = ::setgroups(groups.size(), groups.data()) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
        if (!m_active)
            restore();
    }
    ~ActingAs() { restore(); }
    ActingAs(const ActingAs &) = delete;
    ActingAs &operator=(const ActingAs &) = delete;

    bool isActive() const { return m_active; }

private:
    void restore()
    {
        if (::seteuid(0) != 0 || ::setegid(m_egid) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0)
            std::abort(); // a test that cannot become root again must not run on
    }

    gid_t m_egid;
    std::vector<gid_t> m_groups;
    bool m_active = false;
};

// While it lives, every user may pass through the folders that lead to path (the test's own
// temporary folders are their owner's alone): those of this process's user that deny others
// the search get it, and lose it again on destruction. Nothing can be listed or read through it.
class PassableFolders
{
public:
    explicit PassableFolders(const QString &path)
    {
        QByteArray folder = QFile::encodeName(path);
        while (!folder.isEmpty()) {
            struct stat st{};
            if (::stat(folder.constData(), &st) == 0 && st.st_uid == ::geteuid() && !(st.st_mode & S_IXOTH)
                && ::chmod(folder.constData(), (st.st_mode & 07777) | S_IXOTH) == 0)
                m_changed.push_back({folder, mode_t(st.st_mode & 07777)});
            folder.truncate(folder.lastIndexOf('/'));
        }
    }
    ~PassableFolders()
    {
        for (const auto &[folder, mode] : m_changed)
            ::chmod(folder.constData(), mode);
    }
    PassableFolders(const PassableFolders &) = delete;
    PassableFolders &operator=(const PassableFolders &) = delete;

private:
    std::vector<std::pair<QByteArray, mode_t>> m_changed;
};

} // namespace vyxtest
