#pragma once

#include "ComObject.h"
#include "platform_com_export.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform::com {

using Factory = std::function<std::shared_ptr<ComObject>()>;

// Registers a factory under a ProgID ("VyxUtils.CSystem"). ProgIDs match regardless of
// letter case, as in the Windows registry. A second registration of the same ProgID
// replaces the first.
PLATFORM_COM_EXPORT void RegisterClass(const QString &progId, Factory factory);
PLATFORM_COM_EXPORT void UnregisterClass(const QString &progId);
PLATFORM_COM_EXPORT bool IsRegistered(const QString &progId);
// The factory registered under progId, or an empty one: whoever replaces a registration for a
// while (a test's double) puts the one it found back.
PLATFORM_COM_EXPORT Factory RegisteredFactory(const QString &progId);
PLATFORM_COM_EXPORT QStringList RegisteredProgIds();

// Creates the object registered under progId. Gives nothing (a null pointer) when no factory
// is registered or the factory fails, as a failed creation did, so callers keep their
// handling of a missing component. Never throws.
PLATFORM_COM_EXPORT std::shared_ptr<ComObject> CreateObject(const QString &progId);

// Typed form: nothing as well when the object is not of class T.
template<class T>
std::shared_ptr<T> CreateObject(const QString &progId)
{
    return std::dynamic_pointer_cast<T>(CreateObject(progId));
}

// Registers a class while its library loads. Use through VYX_REGISTER_COM_CLASS in one .cpp
// of the library, so that linking the library into a program is all it takes.
class PLATFORM_COM_EXPORT Registrar
{
public:
    Registrar(const char *progId, Factory factory);
};

} // namespace platform::com

#define VYX_COM_CONCAT_INNER(a, b) a##b
#define VYX_COM_CONCAT(a, b) VYX_COM_CONCAT_INNER(a, b)

// VYX_REGISTER_COM_CLASS("VyxUtils.CSystem", VyxUtils::CSystem)
#define VYX_REGISTER_COM_CLASS(progId, Class)                                                   \
    namespace {                                                                                 \
    const ::platform::com::Registrar VYX_COM_CONCAT(vyxComRegistrar_, __LINE__)(                \
        progId, [] { return std::shared_ptr<::platform::com::ComObject>(std::make_shared<Class>()); }); \
    }
