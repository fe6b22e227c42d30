/*
 * Installs itself as the system provider, notes each call in lists or a counter, and puts the
 * earlier provider back on destruction.
 */
#include "RecordingSystem.h"

namespace vyxtest {

RecordingSystem::RecordingSystem()
    : m_previous(&platform::ui::CurrentSystemProvider())
{
    platform::ui::SetSystemProvider(this);
}

RecordingSystem::~RecordingSystem()
{
    // Nested doubles must go in reverse order of creation, because each restores the provider it
    // found.
    platform::ui::SetSystemProvider(m_previous == this ? nullptr : m_previous);
}

void RecordingSystem::mouse(const QPoint &screenPixels, bool move, int button)
{
    m_mouse.push_back({screenPixels, move, button});
}

void RecordingSystem::playWave(const QString &path)
{
    m_waves << path;
}

void RecordingSystem::beep(int frequencyHz, int milliseconds)
{
    m_tones.push_back({frequencyHz, milliseconds});
}

void RecordingSystem::messageBeep(int)
{
    ++m_messageBeeps;
}

bool RecordingSystem::openExternally(const QUrl &target)
{
    m_opened.push_back(target);
    return m_openResult;
}

} // namespace vyxtest
