#pragma once

#include "platform_com_export.h"

namespace platform::com {

// Base of every class that is created by ProgID. Objects are shared, as COM objects were:
// whoever holds a pointer keeps the object alive (the host hands its colour object to a
// library, and both use it).
class PLATFORM_COM_EXPORT ComObject
{
public:
    ComObject() = default;
    ComObject(const ComObject &) = delete;
    ComObject &operator=(const ComObject &) = delete;
    virtual ~ComObject();
};

} // namespace platform::com
