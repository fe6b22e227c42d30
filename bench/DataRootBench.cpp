// What a start reads of what others may write into the data root, at the sizes a fuzzer fed it:
// the holders' notes of a lock file grown to a megabyte, and 32,000 names under the staging
// prefix beside a hundred journals' suffixes. Each against the raw reading of the same folder
// or file in the same run; the ratio is printed.
#include <DatabaseFile.h>
#include <FolderSwap.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/PairedBenchmark.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

namespace {

QTemporaryDir &tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A lock file with a megabyte of distinct holders' lines of other computers, beside a database
// name (the database itself is not needed to read its holders).
QString grownLockFile()
{
    static const QString database = [] {
        const QString path = tempDir().filePath(QStringLiteral("Kasse.mdb"));
        QFile lock(ado::lockFilePath(path));
        lock.open(QIODevice::WriteOnly);
        QByteArray lines;
        for (int i = 0; lines.size() < 1024 * 1024; ++i)
            lines += "fremd-pc-" + QByteArray::number(i) + "\tkasse" + QByteArray::number(i) + '\t' + QByteArray::number(i) + '\n';
        lock.write(lines);
        return path;
    }();
    return database;
}

// The holders a refused program names, against reading the whole file and splitting its lines.
void BM_LockHoldersOfAMegabyte(benchmark::State &state)
{
    const QString database = grownLockFile();
    const QString lock = ado::lockFilePath(database);
    benchsupport::Paired(
        state, [&] { return benchsupport::Seconds([&] { benchmark::DoNotOptimize(ado::lockHolders(database)); }); },
        [&] {
            return benchsupport::Seconds([&] {
                QFile file(lock);
                file.open(QIODevice::ReadOnly);
                benchmark::DoNotOptimize(file.readAll().split('\n').size());
            });
        });
}
BENCHMARK(BM_LockHoldersOfAMegabyte)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

constexpr int Leftovers = 32000;
constexpr int Journals = 100;

// A folder of plain files under staging names (none a stage: each stays as it is), and the
// suffixes of a hundred journals that keep their stages.
const QString &leftoverFolder()
{
    static const QString folder = [] {
        const QString path = tempDir().filePath(QStringLiteral("Reste"));
        QDir().mkpath(path);
        for (int i = 0; i < Leftovers; ++i) {
            QFile file(path + QStringLiteral("/.entpacken-Laden-%1").arg(i, 0, 36));
            file.open(QIODevice::WriteOnly);
        }
        return path;
    }();
    return folder;
}

// The clean-up of the leftovers, against listing the folder and looking at each entry.
void BM_StagingLeftovers(benchmark::State &state)
{
    const QString folder = leftoverFolder();
    QStringList kept;
    for (int i = 0; i < Journals; ++i)
        kept << QStringLiteral("-j%1").arg(i);
    const QByteArray native = QFile::encodeName(folder);
    benchsupport::Paired(
        state,
        [&] { return benchsupport::Seconds([&] { benchmark::DoNotOptimize(platform::file::RemoveStagingLeftovers(folder, kept)); }); },
        [&] {
            return benchsupport::Seconds([&] {
                int seen = 0;
                if (DIR *dir = ::opendir(native.constData())) {
                    while (const struct dirent *entry = ::readdir(dir)) {
                        struct stat info {};
                        seen += ::lstat((native + '/' + entry->d_name).constData(), &info) == 0 ? 1 : 0;
                    }
                    ::closedir(dir);
                }
                benchmark::DoNotOptimize(seen);
            });
        });
}
BENCHMARK(BM_StagingLeftovers)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
