#include "LineRecorder.h"

#include <dlfcn.h>

#include <mutex>

namespace {

std::mutex g_mutex;
std::vector<tcflag_t> g_requests;

} // namespace

namespace LineRecorder {

std::vector<tcflag_t> Requests()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_requests;
}

void Clear()
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_requests.clear();
}

} // namespace LineRecorder

extern "C" int tcsetattr(int fd, int optionalActions, const struct termios *settings)
{
    using Real = int (*)(int, int, const struct termios *);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "tcsetattr"));
    if (settings) {
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_requests.push_back(settings->c_cflag);
    }
    return real(fd, optionalActions, settings);
}
