/*
 * Turns the text of Linux system files into facts about processor, operating system and memory.
 * The readers fetch the text and hand it to parsers that open no file themselves, so these also
 * run on sample text. A file that cannot be opened arrives as empty text and is treated like
 * missing fields: strings stay empty or take a fallback, and memory gives nothing.
 */
#include "MachineInfo.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <cmath>
#include <sys/utsname.h>

namespace platform::win {

namespace {

QByteArray readFile(const char *path)
{
    // /proc and sysfs files report size 0; read them as a stream.
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// "key<blanks>: value" lines of /proc files; the last occurrence of a key wins.
QHash<QByteArray, QByteArray> colonFields(const QByteArray &text)
{
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Only the first colon separates, so a value may hold more of them; lines without a colon
        // or with nothing before it are skipped.
        if (colon > 0)
            fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return fields;
}

QString unquoted(QByteArray value)
{
    // Trimming comes first so that the quotes are the outermost characters. Only a matching pair
    // is removed; the size check keeps a lone quote from counting as both ends.
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return QString::fromUtf8(value);
}

} // namespace

ProcessorInfo ParseProcessorInfo(const QByteArray &cpuinfo, const QByteArray &maxFrequencyKHz)
{
    const QHash<QByteArray, QByteArray> fields = colonFields(cpuinfo);
    ProcessorInfo info;
    // The field's name differs between processor architectures. The order is the preference: the
    // first key present wins, even with an empty value.
    for (const char *key : {"model name", "Processor", "cpu model", "cpu"}) {
        if (fields.contains(key)) {
            info.name = QString::fromUtf8(fields.value(key));
            break;
        }
    }
    bool ok = false;
    const qint64 kHz = maxFrequencyKHz.trimmed().toLongLong(&ok);
    if (ok && kHz > 0) {
        // Whole MHz, cut off: 2400000 kHz gives "2400". The "cpu MHz" value below is rounded
        // instead, so 2399.998 also gives "2400".
        info.maxClockMHz = QString::number(kHz / 1000);
    } else if (fields.contains("cpu MHz")) {
        const double mhz = fields.value("cpu MHz").toDouble(&ok);
        if (ok && mhz > 0)
            info.maxClockMHz = QString::number(std::llround(mhz));
    }
    return info;
}

OperatingSystemInfo ParseOperatingSystemInfo(const QByteArray &osRelease,
                                             const QString &kernelRelease)
{
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray &line : osRelease.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Values keep their quotes and any further "=" here; unquoted strips the quotes when a
        // field is used.
        if (eq > 0 && !line.trimmed().startsWith('#'))
            fields.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    OperatingSystemInfo info;
    info.name = unquoted(fields.value("PRETTY_NAME"));
    if (info.name.isEmpty()) {
        // The outer trim removes the joining blank when NAME or VERSION is missing; with both
        // missing the name stays empty and the next fallback applies.
        info.name = (unquoted(fields.value("NAME")) + QLatin1Char(' ')
                     + unquoted(fields.value("VERSION")))
                        .trimmed();
    }
    if (info.name.isEmpty())
        info.name = QStringLiteral("Linux");
    info.version = kernelRelease;
    return info;
}

std::optional<qint64> ParsePhysicalMemory(const QByteArray &meminfo, Memory which)
{
    const QHash<QByteArray, QByteArray> fields = colonFields(meminfo);
    // Gives bytes, not kB: "16384 kB" is cut at the blank and 16384 * 1024 = 16777216 is returned.
    // A missing or non-numeric field gives nothing.
    auto kB = [&fields](const char *key) -> std::optional<qint64> {
        const auto it = fields.constFind(key);
        if (it == fields.constEnd())
            return std::nullopt;
        bool ok = false;
        const qint64 value = it->split(' ').constFirst().toLongLong(&ok);
        return ok ? std::optional<qint64>(value * 1024) : std::nullopt;
    };
    if (which == Memory::Total)
        return kB("MemTotal");
    if (const auto available = kB("MemAvailable"))
        return available;
    // Kernels before 3.14 lack MemAvailable.
    const auto free = kB("MemFree");
    if (!free)
        return std::nullopt;
    // An estimate that counts buffers and page cache as reclaimable. These two may be missing and
    // then add 0, while without MemFree there is no result.
    return *free + kB("Buffers").value_or(0) + kB("Cached").value_or(0);
}

ProcessorInfo ReadProcessorInfo()
{
    return ParseProcessorInfo(readFile("/proc/cpuinfo"),
                              readFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
}

OperatingSystemInfo ReadOperatingSystemInfo()
{
    QByteArray osRelease = readFile("/etc/os-release");
    if (osRelease.isEmpty())
        osRelease = readFile("/usr/lib/os-release");
    utsname uts{};
    const QString kernel = ::uname(&uts) == 0 ? QString::fromLocal8Bit(uts.release) : QString();
    return ParseOperatingSystemInfo(osRelease, kernel);
}

std::optional<qint64> PhysicalMemory(Memory which)
{
    return ParsePhysicalMemory(readFile("/proc/meminfo"), which);
}

} // namespace platform::win
