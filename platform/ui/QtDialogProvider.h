#pragma once

#include "DialogSeam.h"

namespace platform::ui {

// Answers requests with Qt's dialogs, German button texts, parented to the active window.
class QtDialogProvider final : public DialogProvider
{
public:
    DialogAnswer exec(const DialogRequest &request) override;
};

} // namespace platform::ui
