#include "SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace mdlDezuzorurodu50 {

namespace {

std::unique_ptr<QLockFile> &heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString lockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/VyxGroupTessaro.instance.lock");
}

} // namespace

bool AcquireSingleInstance()
{
    if (heldLock())
        return true;
    auto lock = std::make_unique<QLockFile>(lockPath());
    // A live instance may run for days; only a dead holder makes the lock stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    heldLock() = std::move(lock);
    return true;
}

void ReleaseSingleInstance()
{
    heldLock().reset();
}

} // namespace mdlDezuzorurodu50
