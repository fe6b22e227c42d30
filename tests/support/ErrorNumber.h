#pragma once

#include <Error.h>

#include <functional>

namespace vyxtest {

// The number of the platform::Error a call throws; 0 when it throws none.
inline long ErrorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const platform::Error &e) {
        return e.number();
    }
    return 0;
}

} // namespace vyxtest
