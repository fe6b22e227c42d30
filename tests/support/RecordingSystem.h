#pragma once

#include <SystemSeam.h>

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace vyxtest {

// The system seam's test double. While it lives, pointer moves and clicks, sounds and
// desktop openings are recorded instead of done; nothing waits. What openExternally answers
// is set by the test (true by default).
class RecordingSystem final : public platform::ui::SystemProvider
{
public:
    struct MouseCall
    {
        QPoint screenPixels;
        bool moved;
        int button;
    };
    struct Tone
    {
        int frequencyHz;
        int milliseconds;
    };

    RecordingSystem();
    ~RecordingSystem() override;
    RecordingSystem(const RecordingSystem &) = delete;
    RecordingSystem &operator=(const RecordingSystem &) = delete;

    void setOpenResult(bool result) { m_openResult = result; }

    const std::vector<MouseCall> &mouseCalls() const { return m_mouse; }
    const QStringList &waves() const { return m_waves; }
    const std::vector<Tone> &tones() const { return m_tones; }
    int messageBeeps() const { return m_messageBeeps; }
    const std::vector<QUrl> &opened() const { return m_opened; }

    void mouse(const QPoint &screenPixels, bool move, int button) override;
    void playWave(const QString &path) override;
    void beep(int frequencyHz, int milliseconds) override;
    void messageBeep(int type) override;
    bool openExternally(const QUrl &target) override;

private:
    platform::ui::SystemProvider *m_previous = nullptr;
    bool m_openResult = true;
    std::vector<MouseCall> m_mouse;
    QStringList m_waves;
    std::vector<Tone> m_tones;
    int m_messageBeeps = 0;
    std::vector<QUrl> m_opened;
};

} // namespace vyxtest
