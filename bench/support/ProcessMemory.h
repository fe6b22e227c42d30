#pragma once

// The process's resident memory as the kernel counts it, for the benchmarks' peak_MB counters.

#include <QtGlobal>

#include <fstream>
#include <string>

namespace benchsupport {

namespace Internal {
inline qint64 statusValue(const char *key)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = key;
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size())) * 1024;
    return 0;
}
} // namespace Internal

// The peak resident memory since the last reset, in bytes.
inline qint64 peakMemory()
{
    return Internal::statusValue("VmHWM:");
}

inline qint64 currentMemory()
{
    return Internal::statusValue("VmRSS:");
}

// Starts a new peak from the memory resident now.
inline void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace benchsupport
