/*
 * Keeps a replaceable pause function and a start delay in function-local statics, shared by all
 * callers.
 */
#include "DevicePause.h"

#include <Windows.h>

namespace VyxOposDllExt {

namespace {

std::function<void(int)> &pauseFunction()
{
    static std::function<void(int)> pause;
    return pause;
}

int &startDelay()
{
    static int delay = -1;
    return delay;
}

} // namespace

void SetStartDelay(int milliseconds)
{
    startDelay() = milliseconds;
}

void SetPause(std::function<void(int milliseconds)> pause)
{
    pauseFunction() = std::move(pause);
}

namespace Internal {

void Pause(int milliseconds)
{
    if (pauseFunction())
        pauseFunction()(milliseconds);
    else
        platform::ui::Sleep(milliseconds);
}

int StartDelay()
{
    // 0 is a real setting, no delay; a negative value, such as the initial -1, gives 500.
    return startDelay() < 0 ? 500 : startDelay();
}

} // namespace Internal
} // namespace VyxOposDllExt
