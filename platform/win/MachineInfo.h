#pragma once

#include "platform_win_export.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the system asked the Windows management service about the machine, read from /proc,
// sysfs, /etc/os-release and uname.
namespace platform::win {

struct ProcessorInfo
{
    QString name;        // "" when unknown
    QString maxClockMHz; // digits only; "" when unknown
};

struct OperatingSystemInfo
{
    QString name;    // "Debian GNU/Linux 12 (bookworm)"
    QString version; // the kernel release, "6.1.0-18-amd64"
};

enum class Memory { Total, Available };

PLATFORM_WIN_EXPORT ProcessorInfo ReadProcessorInfo();
PLATFORM_WIN_EXPORT OperatingSystemInfo ReadOperatingSystemInfo();
// Physical memory in bytes, read anew on every call; nothing when it cannot be read.
PLATFORM_WIN_EXPORT std::optional<qint64> PhysicalMemory(Memory which);

// The parsers behind the readers, on the files' text. On a machine with several processors
// the last one listed gives the name. maxFrequencyKHz is the text of sysfs'
// cpuinfo_max_freq (kHz); without it the clock of the last "cpu MHz" line is taken.
PLATFORM_WIN_EXPORT ProcessorInfo ParseProcessorInfo(const QByteArray &cpuinfo,
                                                     const QByteArray &maxFrequencyKHz);
PLATFORM_WIN_EXPORT OperatingSystemInfo ParseOperatingSystemInfo(const QByteArray &osRelease,
                                                                 const QString &kernelRelease);
PLATFORM_WIN_EXPORT std::optional<qint64> ParsePhysicalMemory(const QByteArray &meminfo,
                                                              Memory which);

} // namespace platform::win
