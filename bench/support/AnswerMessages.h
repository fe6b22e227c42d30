#pragma once

// Message boxes answered while the object lives: Yes where offered, else OK; each message's
// text kept, so that a benchmark that met one can report it. Afterwards a dialog stops the
// benchmark again.

#include "Dialogs.h"

#include <DialogSeam.h>

#include <QStringList>

namespace benchsupport {

class AnswerMessages final : public platform::ui::DialogProvider
{
public:
    AnswerMessages() { platform::ui::SetDialogProvider(this); }
    ~AnswerMessages() override { RestoreDialogs(); }
    AnswerMessages(const AnswerMessages &) = delete;
    AnswerMessages &operator=(const AnswerMessages &) = delete;

    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
    {
        platform::ui::DialogAnswer answer;
        answer.button = platform::ui::ButtonsOf(request.style).contains(platform::ui::vbYes) ? platform::ui::vbYes
                                                                                              : platform::ui::vbOK;
        if (request.kind == platform::ui::DialogRequest::Kind::Message)
            messages << request.text;
        return answer;
    }

    QStringList messages;
};

} // namespace benchsupport
