#include "RegistryStore.h"

#include <AtomicFile.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcRegistry, "vyx.platform.registry")

namespace platform::win::registry {

namespace {

struct Key
{
    QString name;
    QList<Key> keys;
    QList<NamedValue> values;
};

QString rootName(quint32 root)
{
    switch (root) {
    case Roots::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case Roots::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case Roots::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Roots::Users: return QStringLiteral("HKEY_USERS");
    case Roots::PerformanceData: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case Roots::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case Roots::DynData: return QStringLiteral("HKEY_DYN_DATA");
    default: return QString();
    }
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList segments(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

Key keyFromJson(const QJsonObject &o)
{
    Key key;
    key.name = o.value(QLatin1String("name")).toString();
    for (const QJsonValue &k : o.value(QLatin1String("keys")).toArray())
        key.keys.append(keyFromJson(k.toObject()));
    for (const QJsonValue &v : o.value(QLatin1String("values")).toArray()) {
        const QJsonObject vo = v.toObject();
        NamedValue value;
        value.name = vo.value(QLatin1String("name")).toString();
        value.value.type = static_cast<ValueType>(vo.value(QLatin1String("type")).toInt(1));
        if (vo.contains(QLatin1String("text")))
            value.value.data = vo.value(QLatin1String("text")).toString().toUtf8();
        else
            value.value.data = QByteArray::fromHex(vo.value(QLatin1String("hex")).toString().toLatin1());
        key.values.append(value);
    }
    return key;
}

QJsonObject keyToJson(const Key &key)
{
    QJsonArray keys;
    for (const Key &k : key.keys)
        keys.append(keyToJson(k));
    QJsonArray values;
    for (const NamedValue &v : key.values) {
        QJsonObject vo{{QLatin1String("name"), v.name},
                       {QLatin1String("type"), static_cast<int>(v.value.type)}};
        if (v.value.type == ValueType::String)
            vo.insert(QLatin1String("text"), QString::fromUtf8(v.value.data));
        else
            vo.insert(QLatin1String("hex"), QString::fromLatin1(v.value.data.toHex()));
        values.append(vo);
    }
    return {{QLatin1String("name"), key.name}, {QLatin1String("keys"), keys},
            {QLatin1String("values"), values}};
}

// The whole store: one key per root. A store file that exists but cannot be read or is no
// JSON reads as empty and is reported through damaged.
Key loadStore(bool *damaged = nullptr)
{
    QFile file(StoreFileName());
    Key store;
    if (!file.exists())
        return store;
    QJsonParseError error{};
    QJsonDocument doc;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (bytes.trimmed().isEmpty())
            return store;
        doc = QJsonDocument::fromJson(bytes, &error);
    }
    if (!file.isOpen() || error.error != QJsonParseError::NoError) {
        if (damaged)
            *damaged = true;
        return store;
    }
    for (const QJsonValue &root : doc.object().value(QLatin1String("roots")).toArray())
        store.keys.append(keyFromJson(root.toObject()));
    return store;
}

// Before a write replaces a store file that could not be read, the file is moved aside, so
// the values it holds are not lost with it.
bool setDamagedStoreAside()
{
    const QString fileName = StoreFileName();
    const QString aside = fileName.chopped(int(qstrlen(".json")))
                          + QDateTime::currentDateTime().toString(QStringLiteral("-'defekt'-yyyyMMdd-HHmmss'.json'"));
    if (!QFile::rename(fileName, aside)) {
        qCWarning(lcRegistry) << "cannot read" << fileName << "and cannot move it aside; nothing written";
        return false;
    }
    qCWarning(lcRegistry) << "cannot read" << fileName << "- kept as" << aside;
    return true;
}

bool saveStore(const Key &store)
{
    QJsonArray roots;
    for (const Key &root : store.keys)
        roots.append(keyToJson(root));
    const QString fileName = StoreFileName();
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString reason;
    if (!platform::file::WriteFileAtomically(
            fileName, QJsonDocument(QJsonObject{{QLatin1String("roots"), roots}}).toJson(), &reason)) {
        qCWarning(lcRegistry) << "cannot write" << fileName << reason;
        return false;
    }
    return true;
}

Key *child(Key &parent, const QString &name, bool create)
{
    for (Key &k : parent.keys) {
        if (sameName(k.name, name))
            return &k;
    }
    if (!create)
        return nullptr;
    parent.keys.append(Key{name, {}, {}});
    return &parent.keys.last();
}

// The key at path below root; created on the way when create is set.
Key *find(Key &store, quint32 root, const QString &path, bool create)
{
    const QString name = rootName(root);
    if (name.isEmpty())
        return nullptr;
    Key *key = child(store, name, create);
    for (const QString &segment : segments(path)) {
        if (!key)
            return nullptr;
        key = child(*key, segment, create);
    }
    return key;
}

} // namespace

QString StoreFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QLatin1String("/Vyx Group/Registry.json");
}

std::optional<QStringList> SubKeys(quint32 root, const QString &path)
{
    Key store = loadStore();
    const Key *key = find(store, root, path, false);
    if (!key)
        return std::nullopt;
    QStringList names;
    for (const Key &k : key->keys)
        names.append(k.name);
    // The registry lists sub-keys in alphabetical order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

std::optional<QList<NamedValue>> Values(quint32 root, const QString &path)
{
    Key store = loadStore();
    const Key *key = find(store, root, path, false);
    if (!key)
        return std::nullopt;
    return key->values;
}

std::optional<Value> ReadValue(quint32 root, const QString &path, const QString &name)
{
    Key store = loadStore();
    const Key *key = find(store, root, path, false);
    if (!key)
        return std::nullopt;
    for (const NamedValue &v : key->values) {
        if (sameName(v.name, name))
            return v.value;
    }
    return std::nullopt;
}

bool WriteValue(quint32 root, const QString &path, const QString &name, const Value &value)
{
    bool damaged = false;
    Key store = loadStore(&damaged);
    Key *key = find(store, root, path, true);
    if (!key)
        return false;
    bool replaced = false;
    for (NamedValue &v : key->values) {
        if (sameName(v.name, name)) {
            v.value = value;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        key->values.append(NamedValue{name, value});
    if (damaged && !setDamagedStoreAside())
        return false;
    return saveStore(store);
}

bool DeleteValue(quint32 root, const QString &path, const QString &name)
{
    Key store = loadStore();
    Key *key = find(store, root, path, false);
    if (!key)
        return false;
    const qsizetype removed = key->values.removeIf(
        [&name](const NamedValue &v) { return sameName(v.name, name); });
    return removed > 0 && saveStore(store);
}

} // namespace platform::win::registry
