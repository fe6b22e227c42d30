#pragma once

#include <DialogSeam.h>

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace vyxtest {

// The dialog seam's test double. While it lives, every message box, input box and file or
// folder chooser of the program comes here instead of the screen: each request is recorded
// and answered by the next step of the script. A request the script does not expect, or
// one that does not match the next step, fails the test and shows its text; so do steps
// left unanswered when the double goes away.
class ScriptedDialogs final : public platform::ui::DialogProvider
{
public:
    using Kind = platform::ui::DialogRequest::Kind;

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // A message box whose text contains textPart, answered with answer (a MsgBoxResult).
    ScriptedDialogs &expectMessage(const QString &textPart, int answer = platform::ui::vbOK);
    // The same, also requiring the title to equal title.
    ScriptedDialogs &expectMessage(const QString &title, const QString &textPart, int answer);
    // An input box whose prompt contains promptPart: answered with text, or cancelled.
    ScriptedDialogs &expectInput(const QString &promptPart, std::optional<QString> answer);
    // File and folder choosers: answered with the path, or cancelled. A filter index other
    // than 0 is the filter the user picked (1-based).
    ScriptedDialogs &expectOpenFile(std::optional<QString> path, int filterIndex = 0);
    ScriptedDialogs &expectSaveFile(std::optional<QString> path, int filterIndex = 0);
    ScriptedDialogs &expectFolder(std::optional<QString> path);
    // A colour chooser: answered with an OLE colour, or cancelled.
    ScriptedDialogs &expectColor(std::optional<quint32> color);

    // Runs work while the dialog of the step added last is up, before it is answered: what
    // another station does while the user reads a question.
    ScriptedDialogs &whileShown(std::function<void()> work);

    // From now on file and folder choosers open the program's real dialog (Qt's, driven by
    // the test with whenModalOpens); they are recorded but take no step of the script.
    ScriptedDialogs &useRealFileDialogs();

    // Every request so far, in order, expected or not.
    const std::vector<platform::ui::DialogRequest> &requests() const { return m_requests; }
    // Steps not yet answered.
    std::size_t pending() const { return m_script.size(); }

    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override;

private:
    struct Step
    {
        Kind kind;
        std::optional<QString> title;
        QString textPart;
        platform::ui::DialogAnswer answer;
        std::function<void()> meanwhile = {};
    };

    ScriptedDialogs &add(Step step);

    std::deque<Step> m_script;
    std::vector<platform::ui::DialogRequest> m_requests;
    platform::ui::DialogProvider *m_previous = nullptr;
    platform::ui::DialogProvider *m_realFileDialogs = nullptr;
};

// "Meldung" / "Eingabe" / ... and the request's title and text, for failure messages.
QString describe(const platform::ui::DialogRequest &request);

} // namespace vyxtest
