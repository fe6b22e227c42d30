#pragma once

#include "platform_file_export.h"

#include <QString>

#include <functional>

// How tests reach the failures that a real disk gives only rarely (a flush or a rename that
// fails): the next call of the named step in any AtomicFile of this process fails with the
// given errno, as the system call would. Each armed failure fires once.
namespace platform::file::Internal {

enum class Step { Write, Flush, Close, Rename, FlushFolder };

PLATFORM_FILE_EXPORT void FailNextForTesting(Step step, int systemError);

// How tests see the temporary file of an AtomicFile in the moment it is made, and the complete
// file that ReplaceWithFile puts in place, each before it gets its owner, group and
// permissions: observer is called with its path. An empty function ends the watch.
PLATFORM_FILE_EXPORT void ObserveTemporaryForTesting(std::function<void(const QString &temporary)> observer);

} // namespace platform::file::Internal
