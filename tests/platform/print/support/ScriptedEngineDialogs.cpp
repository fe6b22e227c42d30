#include "ScriptedEngineDialogs.h"

#include <PageStore.h>

#include <gtest/gtest.h>

#include <QObject>

namespace vyxtest {

namespace {

class ScriptedBox final : public print::ProgressBox
{
public:
    explicit ScriptedBox(ScriptedEngineDialogs &owner) : m_owner(owner) { ++m_owner.boxesOpen; }
    ~ScriptedBox() override { --m_owner.boxesOpen; }
    void setProgress(const QString &text, int percent) override
    {
        m_owner.progress.append({text, percent});
        ++m_count;
    }
    bool cancelled() const override { return m_owner.cancelBoxAfter >= 0 && m_count >= m_owner.cancelBoxAfter; }

private:
    ScriptedEngineDialogs &m_owner;
    int m_count = 0;
};

} // namespace

ScriptedEngineDialogs::ScriptedEngineDialogs()
{
    print::SetEngineDialogs(this);
}

ScriptedEngineDialogs::~ScriptedEngineDialogs()
{
    print::SetEngineDialogs(nullptr);
    EXPECT_TRUE(m_outputs.empty()) << m_outputs.size() << " expected output dialog(s) never opened";
}

void ScriptedEngineDialogs::expectOutput(std::function<void(print::OutputChoice &)> answer)
{
    m_outputs.push_back(std::move(answer));
    m_outputConfirmed.push_back(true);
}

void ScriptedEngineDialogs::expectOutputCancelled()
{
    m_outputs.push_back(nullptr);
    m_outputConfirmed.push_back(false);
}

bool ScriptedEngineDialogs::chooseOutput(QWidget *, const QString &prompt, print::OutputChoice &choice)
{
    ++outputDialogs;
    prompts.append(prompt);
    lastOffered = choice;
    if (m_outputs.empty()) {
        ADD_FAILURE() << "unexpected output dialog: " << prompt.toStdString();
        return false;
    }
    auto answer = std::move(m_outputs.front());
    const bool confirmed = m_outputConfirmed.front();
    m_outputs.pop_front();
    m_outputConfirmed.pop_front();
    if (confirmed && answer)
        answer(choice);
    return confirmed;
}

std::unique_ptr<print::ProgressBox> ScriptedEngineDialogs::openProgressBox(QWidget *, const QString &title)
{
    ++boxesOpened;
    boxTitles.append(title);
    return std::make_unique<ScriptedBox>(*this);
}

void ScriptedEngineDialogs::showPreview(QWidget *, const QString &title, const print::PageSource &pages,
                                        const print::PreviewActions &actions)
{
    ++previews;
    lastPreviewPages = pages.pageCount();
    previewTitles.append(title);
    if (inPreview)
        inPreview(actions);
}

void ScriptedEngineDialogs::openDesigner(QWidget *, print::DesignerRequest &request)
{
    if (designer)
        designer(request);
    else
        ADD_FAILURE() << "unexpected designer: " << request.title.toStdString();
}

std::unique_ptr<QObject> ScriptedEngineDialogs::showWaitBox(QWidget *, const QString &)
{
    ++waitBoxes;
    return std::make_unique<QObject>();
}

} // namespace vyxtest
