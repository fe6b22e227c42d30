#pragma once

#include "EngineDialogs.h"

namespace print {

// The engine's windows as Qt dialogs. An owner that is hidden (the device library's form)
// gives application-modal windows centred on the screen.
class QtEngineDialogs final : public EngineDialogs
{
public:
    bool chooseOutput(QWidget *owner, const QString &prompt, OutputChoice &choice) override;
    std::unique_ptr<ProgressBox> openProgressBox(QWidget *owner, const QString &title) override;
    void showPreview(QWidget *owner, const QString &title, const PageSource &pages,
                     const PreviewActions &actions) override;
    void openDesigner(QWidget *owner, DesignerRequest &request) override;
    std::unique_ptr<QObject> showWaitBox(QWidget *owner, const QString &text) override;
};

} // namespace print
