#pragma once

// Runs one step of a sequence whose steps may each fail on their own: a failure is passed
// over without a report and the caller goes on with the next step.
namespace mdlDezuzorurodu50::Internal {

template<class Step>
void PassOver(Step &&run) noexcept
{
    try {
        run();
    } catch (...) {
    }
}

} // namespace mdlDezuzorurodu50::Internal
