#include "DevicePause.h"

#include <Windows.h>

namespace VyxOposDllExt {

namespace {

std::function<void(int)> &pauseFunction()
{
    static std::function<void(int)> pause;
    return pause;
}

} // namespace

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

} // namespace Internal
} // namespace VyxOposDllExt
