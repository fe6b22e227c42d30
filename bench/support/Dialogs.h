#pragma once

// The dialogs of a benchmark: none is shown. Outside a benchmark's own answers every message
// box, input box and file chooser stops the benchmark with its text instead of waiting for an
// answer nobody gives.

#include <DialogSeam.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace benchsupport {

class StopAtDialogs final : public platform::ui::DialogProvider
{
public:
    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
    {
        const std::string text = "the benchmark met a dialog: [" + request.title.toStdString() + "] "
                                 + request.text.toStdString();
        // Said at once: code that catches the failure still leaves it on the record.
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        throw std::runtime_error(text);
    }
};

// The benchmarks' own dialogs again: a dialog stops the benchmark.
inline void RestoreDialogs()
{
    static StopAtDialogs stop;
    platform::ui::SetDialogProvider(&stop);
}

// Answers dialogs through provider while the object lives, then stops at them again.
class AnsweredDialogs
{
public:
    explicit AnsweredDialogs(platform::ui::DialogProvider &provider) { platform::ui::SetDialogProvider(&provider); }
    ~AnsweredDialogs() { RestoreDialogs(); }
    AnsweredDialogs(const AnsweredDialogs &) = delete;
    AnsweredDialogs &operator=(const AnsweredDialogs &) = delete;
};

} // namespace benchsupport
