#pragma once

#include <functional>

// The end of the program from a window that is the run's last word (the backup dialog, the
// register-disabled notice after its acceptance): the event loop ends at once, without
// asking any other window.
namespace mdlDezuzorurodu50 {

void EndProgram();

// Tests watch the end instead of leaving their event loop; an empty handler restores the
// program's own end.
void SetProgramEndHandler(std::function<void()> handler);

} // namespace mdlDezuzorurodu50
