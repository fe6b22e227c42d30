/*
 * Runs the installed end handler or, without one, leaves the event loop with code 0.
 */
#include "ProgramEnd.h"

#include <QCoreApplication>

namespace mdlDezuzorurodu50 {

namespace {

std::function<void()> &endHandler()
{
    // Created at first use, initially empty.
    static std::function<void()> handler;
    return handler;
}

} // namespace

void EndProgram()
{
    if (endHandler())
        endHandler()();
    else
        QCoreApplication::exit(0);
}

void SetProgramEndHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

} // namespace mdlDezuzorurodu50
