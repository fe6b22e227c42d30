/*
 * Starts a program in a session of its own and returns without waiting for it. A timer owned by
 * the application object then polls the child, so the end is noticed only while the event loop
 * runs, and whenEnded is called from that loop. StartProgram has to be called in the application
 * object's thread, since the timer becomes its child.
 */
#include "Process.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace platform::win {

namespace {

namespace Constants {
// How often a started program is asked whether it has ended.
constexpr int ReapIntervalMs = 200;
} // namespace Constants

// Polls the child until it has ended, reaps it and then runs whenEnded.
void watch(pid_t pid, std::function<void()> whenEnded)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    auto *timer = new QTimer(app);
    timer->setInterval(Constants::ReapIntervalMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pid, whenEnded = std::move(whenEnded)] {
        int status = 0;
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        // 0 means the child still runs. Any other error than an interruption ends the polling too,
        // as a later call would not find the child either.
        if (result == 0 || (result < 0 && errno == EINTR))
            return;
        // Stopped before the callback, so that an event loop run inside whenEnded cannot fire it
        // again. Deletion is deferred because this code runs within the timer's own signal.
        timer->stop();
        timer->deleteLater();
        if (whenEnded)
            whenEnded();
    });
    timer->start();
}

} // namespace

bool StartProgram(const QString &program, const QStringList &arguments, std::function<void()> whenEnded,
                  QString *error)
{
    std::vector<QByteArray> storage;
    storage.reserve(std::size_t(arguments.size()) + 1);
    storage.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    // Pointers are taken only once storage is complete; it must outlive the spawn call.
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    // A child inherits blocked and ignored signals, so it gets an empty mask and the default
    // SIGPIPE action.
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Its own session: a signal to this program's terminal or process group leaves it alone.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    const int result = ::posix_spawn(&pid, storage.front().constData(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself; errno is not used.
    if (result != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(result));
        return false;
    }
    watch(pid, std::move(whenEnded));
    return true;
}

} // namespace platform::win
