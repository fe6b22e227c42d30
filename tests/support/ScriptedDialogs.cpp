/*
 * Answers the program's dialog requests from a queue of expected steps, in place of the provider
 * it displaces while it lives. The expect methods append steps and return the object, so calls can
 * be chained; exec compares each request with the front step and gives that step's answer.
 * Failures are reported through gtest without stopping the test, so the code under test still gets
 * an answer.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace vyxtest {

using platform::ui::DialogAnswer;
using platform::ui::DialogRequest;

namespace {

const char *kindName(DialogRequest::Kind kind)
{
    switch (kind) {
    case DialogRequest::Kind::Message:
        return "message box";
    case DialogRequest::Kind::Input:
        return "input box";
    case DialogRequest::Kind::OpenFile:
        return "open-file chooser";
    case DialogRequest::Kind::SaveFile:
        return "save-file chooser";
    case DialogRequest::Kind::Folder:
        return "folder chooser";
    case DialogRequest::Kind::Color:
        return "colour chooser";
    }
    return "dialog";
}

// No value means the user cancelled; an empty string is still a value and counts as OK.
DialogAnswer chosen(const std::optional<QString> &value)
{
    if (!value)
        return {platform::ui::vbCancel, QString()};
    return {platform::ui::vbOK, *value};
}

// What an unexpected request gets: the answer that backs out, so the code under test takes
// its most harmless path while the test is already marked failed.
DialogAnswer backOut(const DialogRequest &request)
{
    if (request.kind == DialogRequest::Kind::Message)
        return {platform::ui::EscapeAnswerOf(request.style), QString()};
    return {platform::ui::vbCancel, QString()};
}

} // namespace

QString describe(const DialogRequest &request)
{
    // The three texts go in with one arg call, so a "%1" inside a title or text is left as it is.
    return QStringLiteral("%1 titled \"%2\" with text \"%3\"")
        .arg(QString::fromLatin1(kindName(request.kind)), request.title, request.text);
}

ScriptedDialogs::ScriptedDialogs()
    : m_previous(&platform::ui::CurrentDialogProvider())
{
    platform::ui::SetDialogProvider(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // The earlier provider returns before the leftover steps are reported.
    platform::ui::SetDialogProvider(m_previous == this ? nullptr : m_previous);
    for (const Step &step : m_script) {
        ADD_FAILURE() << "expected " << kindName(step.kind) << " never came: \""
                      << step.textPart.toStdString() << "\"";
    }
}

ScriptedDialogs &ScriptedDialogs::add(Step step)
{
    m_script.push_back(std::move(step));
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectMessage(const QString &textPart, int answer)
{
    // Without a title the step accepts any title.
    return add({Kind::Message, std::nullopt, textPart, {answer, QString()}});
}

ScriptedDialogs &ScriptedDialogs::expectMessage(const QString &title, const QString &textPart,
                                                int answer)
{
    return add({Kind::Message, title, textPart, {answer, QString()}});
}

ScriptedDialogs &ScriptedDialogs::expectInput(const QString &promptPart,
                                              std::optional<QString> answer)
{
    return add({Kind::Input, std::nullopt, promptPart, chosen(answer)});
}

ScriptedDialogs &ScriptedDialogs::expectOpenFile(std::optional<QString> path, int filterIndex)
{
    DialogAnswer answer = chosen(path);
    answer.filterIndex = filterIndex;
    return add({Kind::OpenFile, std::nullopt, QString(), answer});
}

ScriptedDialogs &ScriptedDialogs::expectSaveFile(std::optional<QString> path, int filterIndex)
{
    DialogAnswer answer = chosen(path);
    answer.filterIndex = filterIndex;
    return add({Kind::SaveFile, std::nullopt, QString(), answer});
}

ScriptedDialogs &ScriptedDialogs::expectColor(std::optional<quint32> color)
{
    DialogAnswer answer{color ? platform::ui::vbOK : platform::ui::vbCancel, QString()};
    // A cancelled chooser carries colour 0, so only the button tells it from a chosen black.
    answer.color = color.value_or(0);
    return add({Kind::Color, std::nullopt, QString(), answer});
}

ScriptedDialogs &ScriptedDialogs::expectFolder(std::optional<QString> path)
{
    return add({Kind::Folder, std::nullopt, QString(), chosen(path)});
}

ScriptedDialogs &ScriptedDialogs::whileShown(std::function<void()> work)
{
    // The work is attached to the last step in the queue, so this must follow the expect call it
    // belongs to.
    if (m_script.empty())
        ADD_FAILURE() << "whileShown without a step to run it in";
    else
        m_script.back().meanwhile = std::move(work);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::useRealFileDialogs()
{
    // The order matters: clearing the provider makes CurrentDialogProvider give the program's own
    // one, whose address is kept before this double goes back in.
    platform::ui::SetDialogProvider(nullptr);
    m_realFileDialogs = &platform::ui::CurrentDialogProvider();
    platform::ui::SetDialogProvider(this);
    return *this;
}

DialogAnswer ScriptedDialogs::exec(const DialogRequest &request)
{
    // Recorded before any decision, so forwarded and unexpected requests show in requests() as
    // well.
    m_requests.push_back(request);
    if (m_realFileDialogs
        && (request.kind == Kind::OpenFile || request.kind == Kind::SaveFile || request.kind == Kind::Folder))
        return m_realFileDialogs->exec(request);
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected " << describe(request).toStdString();
        return backOut(request);
    }
    // A copy, because the step leaves the queue before its work runs and its answer is returned.
    const Step step = m_script.front();
    // The title must be equal, the text need only contain the part: "deleted" matches "The file
    // was deleted."
    const bool matches = step.kind == request.kind
                         && (!step.title || *step.title == request.title)
                         && request.text.contains(step.textPart);
    // The step stays at the front after a mismatch, so the next request is compared with it again,
    // and it is reported at destruction if nothing ever matches.
    if (!matches) {
        ADD_FAILURE() << "unexpected " << describe(request).toStdString() << "; the script expected a "
                      << kindName(step.kind)
                      << (step.title ? " titled \"" + step.title->toStdString() + "\"" : std::string())
                      << " containing \"" << step.textPart.toStdString() << "\"";
        return backOut(request);
    }
    // Removed before the work runs, so a dialog opened by that work meets the following step and
    // not this one again.
    m_script.pop_front();
    if (step.meanwhile)
        step.meanwhile();
    return step.answer;
}

} // namespace vyxtest
