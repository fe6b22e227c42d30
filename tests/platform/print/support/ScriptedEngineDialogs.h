#pragma once

#include <EngineDialogs.h>

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace vyxtest {

// The report engine's windows answered by script while the object lives. An output dialog
// that the script does not expect fails the test.
class ScriptedEngineDialogs final : public print::EngineDialogs
{
public:
    ScriptedEngineDialogs();
    ~ScriptedEngineDialogs() override;
    ScriptedEngineDialogs(const ScriptedEngineDialogs &) = delete;
    ScriptedEngineDialogs &operator=(const ScriptedEngineDialogs &) = delete;

    // The next output dialog: confirmed with what answer makes of the offered choice, or
    // cancelled (nullptr).
    void expectOutput(std::function<void(print::OutputChoice &)> answer);
    void expectOutputCancelled();

    // Progress boxes cancel after this many progress texts (never when negative).
    int cancelBoxAfter = -1;
    // Called with the preview's actions while it is shown: what the user does in it.
    std::function<void(const print::PreviewActions &)> inPreview;
    // Called with each designer request instead of showing the designer.
    std::function<void(print::DesignerRequest &)> designer;

    int outputDialogs = 0;
    QStringList prompts;
    print::OutputChoice lastOffered;
    int boxesOpened = 0;
    int boxesOpen = 0;
    QStringList boxTitles;
    QList<std::pair<QString, int>> progress;
    int previews = 0;
    int lastPreviewPages = 0;
    QStringList previewTitles;
    int waitBoxes = 0;

    bool chooseOutput(QWidget *owner, const QString &prompt, print::OutputChoice &choice) override;
    std::unique_ptr<print::ProgressBox> openProgressBox(QWidget *owner, const QString &title) override;
    void showPreview(QWidget *owner, const QString &title, const print::PageSource &pages,
                     const print::PreviewActions &actions) override;
    void openDesigner(QWidget *owner, print::DesignerRequest &request) override;
    std::unique_ptr<QObject> showWaitBox(QWidget *owner, const QString &text) override;

private:
    std::deque<std::function<void(print::OutputChoice &)>> m_outputs;
    std::deque<bool> m_outputConfirmed;
};

} // namespace vyxtest
