/*
 * Keeps one table from ProgID to factory, shared by all callers and guarded by a mutex. Registrar
 * objects fill it while libraries load, and CreateObject looks a factory up and runs it. Lookups
 * go through keyOf, so letter case and surrounding blanks don't matter, while a second map keeps
 * the registered spelling for listings.
 */
#include "ComRegistry.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

#include <exception>

Q_LOGGING_CATEGORY(lcCom, "vyx.platform.com")

namespace platform::com {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, Factory> factories; // key: ProgID in lower case
    QHash<QString, QString> spelling;  // key: lower case, value: as registered
};

// Function-local so that libraries registering during their static initialisation always
// find it constructed, whatever the load order.
Registry &registry()
{
    static Registry instance;
    return instance;
}

QString keyOf(const QString &progId)
{
    return progId.trimmed().toLower();
}

} // namespace

void RegisterClass(const QString &progId, Factory factory)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    const QString key = keyOf(progId);
    r.factories.insert(key, std::move(factory));
    // Changed under the same lock as factories, so both maps hold the same keys; registering again
    // replaces the spelling too.
    r.spelling.insert(key, progId.trimmed());
}

void UnregisterClass(const QString &progId)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    const QString key = keyOf(progId);
    r.factories.remove(key);
    r.spelling.remove(key);
}

bool IsRegistered(const QString &progId)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    return r.factories.contains(keyOf(progId));
}

Factory RegisteredFactory(const QString &progId)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    return r.factories.value(keyOf(progId));
}

QStringList RegisteredProgIds()
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    QStringList ids = r.spelling.values();
    // QHash yields its values in no particular order.
    ids.sort(Qt::CaseInsensitive);
    return ids;
}

std::shared_ptr<ComObject> CreateObject(const QString &progId)
{
    Factory factory;
    {
        // The lock covers only the lookup: QMutex is not recursive, so a factory that itself calls
        // CreateObject would deadlock if run under it. The copy stays usable even if the ProgID is
        // unregistered meanwhile.
        Registry &r = registry();
        const QMutexLocker lock(&r.mutex);
        factory = r.factories.value(keyOf(progId));
    }
    // An unknown ProgID and one registered with an empty factory both end here.
    if (!factory) {
        qCInfo(lcCom) << "no component registered as" << progId;
        return {};
    }
    try {
        return factory();
    } catch (const std::exception &e) {
        qCWarning(lcCom) << "creating" << progId << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcCom) << "creating" << progId << "failed";
    }
    return {};
}

Registrar::Registrar(const char *progId, Factory factory)
{
    RegisterClass(QString::fromUtf8(progId), std::move(factory));
}

} // namespace platform::com
